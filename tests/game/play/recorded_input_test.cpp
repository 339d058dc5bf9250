// Tests of the recorded-input player: ".his" files read through the
// bounded reader, samples handed out frame by frame with their repeats,
// the 2400-frame limit, and missing, short and damaged recordings.
#include "InputHistory.h"

#include "HistoryWriter.h"
#include "MessageCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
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

}   // namespace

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
// makes 2400 stand-in records: pedals idle, brake released and the wheel
// at its factory centre 0x80, so the rider goes straight.
TEST_F(RecordedInputTest, MissingFileRewindsToIdleRecordsWithTheWheelCentred)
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
    for (const Sample& x : s) ASSERT_EQ(x, (Sample{0, 0, 0, 0, 0x80, 0}));
}

// A file without its record count is refused: the reader's failure answer
// with a message naming the file, no records afterwards (even when an
// earlier file was loaded). A file that announces more records than it
// holds, its last one cut or missing, keeps its complete records with the
// count lowered to them, and says so; nothing is allocated that the file
// does not hold.
TEST_F(RecordedInputTest, ShortOrDamagedFilesKeepTheirCompleteRecords)
{
    const std::vector<qxt_HisRecord> three = {{1, 1, 1, 1, 1, 1, 0}, {2, 2, 2, 2, 2, 2, 0}, {3, 3, 3, 3, 3, 3, 0}};
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
        uint32_t kept;   // complete records kept; 0 with a refused file
        int answer;
    };
    const std::vector<Case> cases = {
        {"empty", std::string(), "no record count", 0, 0},
        {"cut count", std::string("\x05\x00", 2), "no record count", 0, 0},
        {"fewer records than counted", qxt_HisBytes(three, 5), "(5 records announced, room for 3 in its 28 bytes)", 3,
         1},
        {"a cut last record", qxt_HisBytes(three).substr(0, 4 + 8 * 2 + 5),
         "(3 records announced, room for 2 in its 25 bytes and part of the next)", 2, 1},
        {"a cut only record", qxt_HisBytes(three, 1).substr(0, 4 + 7), "1 records announced, room for 0", 0, 1},
        {"a count past any file", qxt_HisBytes(three, 0xFFFFFFFFll), "4294967295 records announced", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("good.his", qxt_HisBytes({{7, 7, 7, 7, 7, 7, 0}}));
        WriteFile("bad.his", c.bytes);
        CInputHistory h;
        ASSERT_EQ(h.Load("good.his"), 1);
        MessageCapture messages;
        EXPECT_EQ(h.Load("bad.his"), c.answer);
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_NE(messages.Texts()[0].find("bad.his : Damaged File!!!"), std::string::npos) << messages.Texts()[0];
        EXPECT_NE(messages.Texts()[0].find(c.says), std::string::npos) << messages.Texts()[0];
        EXPECT_EQ(h.m_uiCount, c.kept);
        EXPECT_EQ(h.m_pFile, nullptr);
        if (c.answer == 0) {
            EXPECT_EQ(h.m_pRecords, nullptr);
        }
        h.Rewind();
        const std::vector<Sample> s = Drain(h, kFilled);
        ASSERT_EQ(s.size(), 2400u);
        if (c.answer == 0) {
            // The stand-in records of a recording that could not be read.
            EXPECT_EQ(s[0], (Sample{0, 0, 0, 0, 0x80, 0}));
            continue;
        }
        // The complete records play in order, then the last one stays.
        for (uint32_t k = 0; k < c.kept; k++) {
            const uint8_t v = static_cast<uint8_t>(k + 1);
            EXPECT_EQ(s[k], (Sample{v, v, v, v, v, v})) << k;
        }
        EXPECT_EQ(s.back(), c.kept > 0 ? s[c.kept - 1] : kFilled);
    }
}

// A recording of no records loads; its samples never change the output.
// Bytes after the counted records are not read, and said to be there.
TEST_F(RecordedInputTest, EmptyRecordingAndTrailingBytes)
{
    WriteFile("none.his", qxt_HisBytes({}));
    CInputHistory h;
    MessageCapture messages;
    ASSERT_EQ(h.Load("none.his"), 1);
    EXPECT_TRUE(messages.Texts().empty());
    h.Rewind();
    const std::vector<Sample> s = Drain(h, kFilled);
    ASSERT_EQ(s.size(), 2400u);
    EXPECT_EQ(s.back(), kFilled);

    WriteFile("extra.his", qxt_HisBytes({{9, 9, 9, 9, 9, 9, 0}}) + std::string("\x01\x02\x03", 3));
    ASSERT_EQ(h.Load("extra.his"), 1);
    EXPECT_EQ(h.m_uiCount, 1u);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"extra.his : Damaged File!!! (3 bytes past the 12 its record "
                                                         "count gives, from byte 12: 01 02 03; not read)"});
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

// ---- the two demonstrations of the play scene ------------------------------------

#include "PlayObjectsFixture.h"

#include "Player.h"

namespace {

class DemoRunTest : public PlayObjectsTest {
protected:
    // The board's six input bytes as the demonstration left them.
    static Sample BoardBytes() { return {g_bLAccelDif, g_bLAccel, g_bRAccelDif, g_bRAccel, g_bHandle, g_bBrake}; }

    // The select choices the game flow holds.
    void MakeSelect(int character, int skin, int foot) { m_flow.Choose(character, skin, foot); }

    // A stored calibration and tuning far from the factory ones.
    static const Calibration_t kCustomCalibration;
    static CharacterTuning_t CustomTuning()
    {
        CharacterTuning_t t = g_DefaultCharacterTuning[0];
        t.speedDecay = 0.5f;
        t.kickDivisor = 2.0f;
        t.brakeDivisor = 10.0f;
        t.steerSpeedTerm = 5.0f;
        t.topSpeed = 3.0f;
        return t;
    }
};

const Calibration_t DemoRunTest::kCustomCalibration = {0x10, 0x70, 0xE0, 0x05, 0xD0};

const Sample kRecorded = {40, 1, 50, 0, 0x90, 7};
const Sample kRest = {0, 0, 0, 0, 0x80, 0};

}   // namespace

// The how-to run: after its fade-in it replays the recording into the
// board's bytes; the accelerator panel shows after the 70th and 600th
// samples, the brake panel after the 240th and 870th, each until it has run
// out, with the rider frozen, the rest sample in the bytes and the sample
// count standing still; from the 1200th sample it fades out and ends.
TEST_F(DemoRunTest, HowToRunShowsItsPanelsAndEnds)
{
    WriteFile("history/howtogame.his", qxt_HisBytes({{40, 1, 50, 0, 0x90, 7, 2399}}));
    MakeObjects();
    CPlayScene* s = g_pPlayScene;
    s->StartHowToDemo();
    CInputHistory* h = s->m_pHowToHistory;
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->m_uiCount, 1u);

    std::vector<uint32_t> panelStarts;
    uint32_t lastPanel = 0, panelFrames = 0;
    int answer = 0, frames = 0, fadeInFrames = 0;
    while (answer == 0 && frames < 5000) {
        if (s->m_nHowToPhase == 0) fadeInFrames++;
        answer = s->UpdateHowToDemo(m_now);
        m_now += 16;
        frames++;
        if (s->m_nHowToPanel != 0 && lastPanel == 0) panelStarts.push_back(h->m_uiFrame * 10 + s->m_nHowToPanel);
        if (s->m_nHowToPanel != 0 && lastPanel != 0) {
            panelFrames++;
            EXPECT_EQ(g_bFreeze, 1u);
            EXPECT_EQ(BoardBytes(), kRest);
        }
        if (s->m_nHowToPhase == 1 && s->m_nHowToPanel == 0 && lastPanel == 0 && h->m_uiFrame > 0) {
            EXPECT_EQ(g_bFreeze, 0u);
            EXPECT_EQ(BoardBytes(), kRecorded) << h->m_uiFrame;
        }
        lastPanel = s->m_nHowToPanel;
    }
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(panelStarts, (std::vector<uint32_t>{701, 2402, 6001, 8702}));
    EXPECT_GT(panelFrames, 4u * 6u);   // each panel runs its 7 steps of 33 ms
    EXPECT_EQ(h->m_uiFrame, 1200u);
    EXPECT_EQ(s->m_nHowToPhase, 2u);
    EXPECT_GT(fadeInFrames, 1);
    EXPECT_EQ(h->m_uiFrame, 1200u);   // no sample is taken while fading out
}

// The demonstration game replays its recording from its 1st to its 2400th
// sample, fades out from the 2330th and ends at the call after the 2400th;
// a recording shorter than that leaves the last input in the bytes.
TEST_F(DemoRunTest, DemonstrationGameFadesOutAndEnds)
{
    WriteFile("history/demogame.his",
              qxt_HisBytes({{1, 0, 2, 0, 0x70, 0, 9}, {40, 1, 50, 0, 0x90, 7, 99}}));   // 110 frames
    MakeObjects();
    CPlayScene* s = g_pPlayScene;
    s->StartDemoGame();
    CInputHistory* h = s->m_pDemoHistory;
    int answer = 0, frames = 0;
    while (s->m_nDemoPhase == 0 && frames < 200) {
        answer = s->UpdateDemoGame(m_now);
        m_now += 16;
        frames++;
    }
    ASSERT_EQ(s->m_nDemoPhase, 1u);
    EXPECT_EQ(h->m_uiFrame, 0u);
    int fadeStart = -1;
    while (answer == 0 && frames < 5000) {
        answer = s->UpdateDemoGame(m_now);
        m_now += 16;
        frames++;
        if (answer != 0) break;
        if (h->m_uiFrame == 5) {
            EXPECT_EQ(BoardBytes(), (Sample{1, 0, 2, 0, 0x70, 0}));
        }
        if (h->m_uiFrame == 11 || h->m_uiFrame == 2000) {
            EXPECT_EQ(BoardBytes(), kRecorded) << h->m_uiFrame;
        }
        if (fadeStart < 0 && g_pFade->m_sDirection == 1 && g_pFade->m_sFinished == 0) fadeStart = (int)h->m_uiFrame;
    }
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(fadeStart, 2330);
    EXPECT_EQ(h->m_uiFrame, 2400u);
}

// Without its recording the demonstration game plays the stand-in records:
// pedals idle and the wheel at its centre, so the rider keeps its heading.
TEST_F(DemoRunTest, MissingRecordingKeepsTheRiderStraight)
{
    MessageCapture messages;   // the missing file is reported
    MakeObjects();
    CPlayScene* s = g_pPlayScene;
    s->StartDemoGame();
    CInputHistory* h = s->m_pDemoHistory;
    ASSERT_NE(h, nullptr);
    int frames = 0;
    while (s->m_nDemoPhase == 0 && frames < 200) {
        s->UpdateDemoGame(m_now);
        m_now += 16;
        frames++;
    }
    ASSERT_EQ(s->m_nDemoPhase, 1u);
    const float heading = g_fHeading;
    for (int f = 0; f < 300; f++) {
        ASSERT_EQ(s->UpdateDemoGame(m_now), 0);
        m_now += 16;
        EXPECT_EQ(BoardBytes(), kRest) << f;
    }
    EXPECT_EQ(h->m_uiFrame, 300u);
    EXPECT_NEAR(g_fHeading, heading, 0.01f);
}

// A demonstration frame lays the factory calibration and the character's
// default tuning over the stored ones only for the frame; a frozen rider
// keeps its speed.
TEST_F(DemoRunTest, StoredCalibrationAndTuningSurviveAFrame)
{
    MakeObjects();
    MakeSelect(0, 1, 0);
    CPlayScene* s = g_pPlayScene;
    s->StartHowToDemo();
    ASSERT_EQ(GetSelectedCharacter(), 3) << "the demonstrations ride Tovik";
    const Calibration_t custom = kCustomCalibration;
    *g_pConfig->GetCalibration() = custom;
    CharacterTuning_t tunings[4];
    for (int c = 0; c < 4; c++) {
        tunings[c] = *g_pConfig->GetCharacterTuning(c);
        tunings[c].topSpeed = 7.25f + c;
        tunings[c].kickDivisor = 3.5f + c;
        *g_pConfig->GetCharacterTuning(c) = tunings[c];
    }
    const MotionTuning_t motion = *g_pConfig->GetMotionTuning(3, 1);

    g_bFreeze = 1;
    g_fSpeed = 2.5f;
    s->RunDemoStep(kRecorded.data(), m_now);
    EXPECT_EQ(std::memcmp(g_pConfig->GetCalibration(), &custom, sizeof(custom)), 0);
    for (int c = 0; c < 4; c++)
        EXPECT_EQ(std::memcmp(g_pConfig->GetCharacterTuning(c), &tunings[c], sizeof(tunings[c])), 0) << c;
    EXPECT_EQ(std::memcmp(g_pConfig->GetMotionTuning(3, 1), &motion, sizeof(motion)), 0);
    EXPECT_FLOAT_EQ(g_fSpeed, 2.5f);
    EXPECT_EQ(BoardBytes(), kRecorded);
    for (int i = 0; i < 50; i++) {
        s->UpdateHowToDemo(m_now);
        m_now += 16;
    }
    EXPECT_EQ(std::memcmp(g_pConfig->GetCalibration(), &custom, sizeof(custom)), 0);
    for (int c = 0; c < 4; c++)
        EXPECT_EQ(std::memcmp(g_pConfig->GetCharacterTuning(c), &tunings[c], sizeof(tunings[c])), 0) << c;
}

// Both demonstrations write their rider into the select screen's choices:
// Tovik, skin 0, the right foot; the rider takes them at its reset.
TEST_F(DemoRunTest, DemonstrationsWriteTheSelectChoices)
{
    MakeObjects();
    CPlayScene* s = g_pPlayScene;
    for (int run = 0; run < 2; run++) {
        SCOPED_TRACE(run == 0 ? "how-to run" : "demonstration game");
        MakeSelect(1, 2, 0);
        if (run == 0)
            s->StartHowToDemo();
        else
            s->StartDemoGame();
        EXPECT_EQ(m_flow.choices[CHOICE_CHARACTER], 3);
        EXPECT_EQ(m_flow.choices[CHOICE_SKIN], 0);
        EXPECT_EQ(m_flow.choices[CHOICE_FOOT], 1);
        ASSERT_NE(g_pPlayer, nullptr);
        EXPECT_EQ(g_pPlayer->m_nCharacter, 3);
        EXPECT_EQ(g_pPlayer->m_nFoot, 1);
    }
}

// A demonstration frame rides on the factory calibration and Tovik's
// default tuning whatever is stored: a step from the same start turns and
// speeds the rider alike with the factory values stored and with values far
// from them.
TEST_F(DemoRunTest, DemonstrationFramesRideOnTheFactoryCalibrationAndTheDefaultTuning)
{
    MakeObjects();
    MakeSelect(0, 0, 0);
    CPlayScene* s = g_pPlayScene;
    const Sample sample = {60, 1, 0, 0, 0xC0, 0};   // a stroke on the left pedal, the wheel right
    struct Ride {
        float speed, heading;
    };
    auto ride = [&](const Calibration_t& calibration, const CharacterTuning_t& tuning) {
        *g_pConfig->GetCalibration() = calibration;
        for (int c = 0; c < 4; c++) *g_pConfig->GetCharacterTuning(c) = tuning;
        s->StartHowToDemo();
        g_bFreeze = 0;
        g_fSpeed = 1.0f;
        g_fHeading = 90.0f;
        for (int i = 0; i < 3; i++) {
            s->RunDemoStep(sample.data(), m_now);
            m_now += 16;
        }
        return Ride{g_fSpeed, g_fHeading};
    };
    const Ride factory = ride(g_DefaultCalibration, g_DefaultCharacterTuning[3]);
    ASSERT_NE(factory.heading, 90.0f) << "the wheel turns the rider";
    ASSERT_NE(factory.speed, 1.0f) << "the ride changes the speed";
    const Ride custom = ride(kCustomCalibration, CustomTuning());
    EXPECT_FLOAT_EQ(custom.speed, factory.speed);
    EXPECT_FLOAT_EQ(custom.heading, factory.heading);
    // The stored values are back after the frames.
    EXPECT_EQ(std::memcmp(g_pConfig->GetCalibration(), &kCustomCalibration, sizeof(Calibration_t)), 0);
    const CharacterTuning_t t = CustomTuning();
    EXPECT_EQ(std::memcmp(g_pConfig->GetCharacterTuning(3), &t, sizeof(t)), 0);
}
