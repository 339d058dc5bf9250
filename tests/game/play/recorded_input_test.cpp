// Tests of the recorded-input player: ".his" files read through the
// bounded reader, samples handed out frame by frame with their repeats,
// the 2400-frame limit, and missing, short and damaged recordings.
#include "InputHistory.h"

#include "HistoryWriter.h"
#include "MessageCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using Sample = std::array<uint8_t, 6>;

class RecordedInputTest : public TempDirTest {
protected:
    // Every sample GetNext gives until it answers 0 (at most limit calls),
    // starting from the bytes in start.
    static std::vector<Sample> Drain(CInputHistory& h, Sample start, size_t limit = 3000)
    {
        std::vector<Sample> out;
        Sample s = start;
        while (out.size() < limit && h.GetNext(s.data()) == 1) out.push_back(s);
        return out;
    }
};

const Sample kFilled = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};

}  // namespace

// Record k holds for repeat + 1 frames; bytes go out in file order; past the
// last record the sample stays as it was, up to frame 2400.
TEST_F(RecordedInputTest, RecordsHoldForTheirRepeatsUntilFrame2400)
{
    WriteFile("history/demogame.his", qxt_HisBytes({{1, 2, 3, 4, 5, 6, 0},
                                                    {10, 1, 20, 0, 0x90, 7, 9},
                                                    {0, 0, 30, 1, 0x40, 0xFF, 2}}));
    CInputHistory h;
    ASSERT_EQ(h.Load("history\\demogame.his"), 1);
    EXPECT_EQ(h.m_uiCount, 3u);
    h.Rewind();
    const std::vector<Sample> s = Drain(h, kFilled);
    ASSERT_EQ(s.size(), 2400u);
    EXPECT_EQ(s[0], (Sample{1, 2, 3, 4, 5, 6}));
    for (size_t f = 1; f <= 10; f++) EXPECT_EQ(s[f], (Sample{10, 1, 20, 0, 0x90, 7})) << f;
    for (size_t f = 11; f <= 13; f++) EXPECT_EQ(s[f], (Sample{0, 0, 30, 1, 0x40, 0xFF})) << f;
    // Past the recording: the output keeps the last sample, no read past it.
    for (size_t f = 14; f < s.size(); f++) ASSERT_EQ(s[f], s[13]) << f;
    EXPECT_EQ(h.m_uiIndex, 3u);
    EXPECT_EQ(h.m_uiFrame, 2400u);
    Sample after = kFilled;
    EXPECT_EQ(h.GetNext(after.data()), 0);
    EXPECT_EQ(after, kFilled);
}

// A rewind starts the recording over; a record longer than the playback is
// cut at frame 2400.
TEST_F(RecordedInputTest, RewindStartsOverAndLongRecordsStopAt2400)
{
    WriteFile("h.his", qxt_HisBytes({{1, 1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2, 65535}}));
    CInputHistory h;
    ASSERT_EQ(h.Load("h.his"), 1);
    h.Rewind();
    Sample s = kFilled;
    for (int i = 0; i < 5; i++) h.GetNext(s.data());
    EXPECT_EQ(s[0], 2);
    h.Rewind();
    EXPECT_EQ(h.m_uiFrame, 0u);
    h.GetNext(s.data());
    EXPECT_EQ(s[0], 1);
    const std::vector<Sample> rest = Drain(h, s);
    EXPECT_EQ(rest.size(), 2399u);
    EXPECT_EQ(rest.back()[0], 2);
}

// A file that cannot be opened: answer 0 and a message; the rewind then
// makes 2400 all-zero records (pedals idle, brake released, wheel byte 0).
TEST_F(RecordedInputTest, MissingFileRewindsToZeroRecords)
{
    MessageCapture messages;
    CInputHistory h;
    EXPECT_EQ(h.Load("history\\howtogame.his"), 0);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "history\\howtogame.his : Can't open File!!!");
    EXPECT_EQ(h.m_pRecords, nullptr);
    h.Rewind();
    EXPECT_EQ(h.m_uiCount, 2400u);
    const std::vector<Sample> s = Drain(h, kFilled);
    ASSERT_EQ(s.size(), 2400u);
    for (const Sample& x : s) ASSERT_EQ(x, (Sample{0, 0, 0, 0, 0, 0}));
}

// Short and damaged files give the reader's failure answer with a message
// naming the file, hold no records afterwards (even when an earlier file
// was loaded) and allocate nothing the file does not hold.
TEST_F(RecordedInputTest, ShortOrDamagedFilesAreRefused)
{
    const std::vector<qxt_HisRecord> three = {{1, 1, 1, 1, 1, 1, 0}, {2, 2, 2, 2, 2, 2, 0}, {3, 3, 3, 3, 3, 3, 0}};
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"empty", std::string(), "no record count"},
        {"cut count", std::string("\x05\x00", 2), "no record count"},
        {"fewer records than counted", qxt_HisBytes(three, 5), "5 records announced, room for 3"},
        {"a cut last record", qxt_HisBytes(three).substr(0, 4 + 8 * 2 + 5), "3 records announced, room for 2"},
        {"a count past any file", qxt_HisBytes(three, 0xFFFFFFFFll), "4294967295 records announced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("good.his", qxt_HisBytes(three));
        WriteFile("bad.his", c.bytes);
        CInputHistory h;
        ASSERT_EQ(h.Load("good.his"), 1);
        MessageCapture messages;
        EXPECT_EQ(h.Load("bad.his"), 0);
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_NE(messages.Texts()[0].find("bad.his : Damaged File!!!"), std::string::npos) << messages.Texts()[0];
        EXPECT_NE(messages.Texts()[0].find(c.says), std::string::npos) << messages.Texts()[0];
        EXPECT_EQ(h.m_pRecords, nullptr);
        EXPECT_EQ(h.m_uiCount, 0u);
        EXPECT_EQ(h.m_pFile, nullptr);
        h.Rewind();
        Sample s = kFilled;
        EXPECT_EQ(h.GetNext(s.data()), 1);
        EXPECT_EQ(s, (Sample{0, 0, 0, 0, 0, 0}));
    }
}

// A recording of no records loads; its samples never change the output.
// Bytes after the counted records are not read.
TEST_F(RecordedInputTest, EmptyRecordingAndTrailingBytes)
{
    WriteFile("none.his", qxt_HisBytes({}));
    CInputHistory h;
    ASSERT_EQ(h.Load("none.his"), 1);
    h.Rewind();
    const std::vector<Sample> s = Drain(h, kFilled);
    ASSERT_EQ(s.size(), 2400u);
    EXPECT_EQ(s.back(), kFilled);

    WriteFile("extra.his", qxt_HisBytes({{9, 9, 9, 9, 9, 9, 0}}) + std::string("\x01\x02\x03", 3));
    ASSERT_EQ(h.Load("extra.his"), 1);
    EXPECT_EQ(h.m_uiCount, 1u);
    h.Rewind();
    Sample x = kFilled;
    h.GetNext(x.data());
    EXPECT_EQ(x, (Sample{9, 9, 9, 9, 9, 9}));
}

// The asset path is found whatever the letter case of its components.
TEST_F(RecordedInputTest, PathsAreFoundWithoutRegardToCase)
{
    WriteFile("History/DemoGame.HIS", qxt_HisBytes({{7, 0, 0, 0, 0x80, 0, 0}}));
    CInputHistory h;
    EXPECT_EQ(h.Load("history\\demogame.his"), 1);
    EXPECT_EQ(h.m_uiCount, 1u);
}
