// The MP3 decoder: exact lengths, conversion to the output format, rewind,
// and failure answers for missing and damaged files.
#include "FileWrite.h"
#include "Mp3Fixture.h"
#include "PlatformAudio.h"
#include "PlatformMp3.h"
#include "TempDir.h"
#include "WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

class Mp3Test : public TempDirTest {};

// Decodes the whole file in blocks of blockFrames.
static std::vector<int16_t> DecodeAll(qxp_Mp3* mp3, size_t blockFrames)
{
    std::vector<int16_t> all;
    std::vector<int16_t> block(blockFrames * 2);
    for (;;) {
        size_t n = qxp_Mp3Read(mp3, block.data(), blockFrames);
        all.insert(all.end(), block.begin(), block.begin() + n * 2);
        if (n < blockFrames) break;
    }
    return all;
}

// Root mean square of one channel.
static double Rms(const std::vector<int16_t>& s, size_t from, size_t to, int channel)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i * 2 + channel]) * s[i * 2 + channel];
    return std::sqrt(sum / double(to - from));
}

TEST_F(Mp3Test, DecodesToTheEncodedLengthInTheOutputFormat)
{
    struct Case {
        int channels;
        int rate;
        size_t frames;     // encoded
        size_t expected;   // decoded at the output rate
    } cases[] = {
        {2, 22050, 11025, 11025},   // the output format as it is
        {1, 22050, 4000, 4000},     // mono becomes two equal channels
        {2, 44100, 22050, 11025},   // twice the rate is halved
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate);
        ASSERT_TRUE(qxt_WriteMp3("a.mp3", qxt_ToneSamples(c.frames, c.channels, 441.0, c.rate, 12000),
                                 c.channels, c.rate));
        qxp_Mp3* mp3 = qxp_Mp3Create();
        ASSERT_NE(mp3, nullptr);
        ASSERT_EQ(qxp_Mp3Open(mp3, "A.MP3"), QXP_MP3_OK);
        std::vector<int16_t> pcm = DecodeAll(mp3, 1000);
        EXPECT_EQ(pcm.size() / 2, c.expected);
        EXPECT_EQ(qxp_Mp3Position(mp3), c.expected);
        // The tone is there, on both channels.
        size_t mid = pcm.size() / 4;
        EXPECT_NEAR(Rms(pcm, mid - 500, mid + 500, 0), 12000 / std::sqrt(2.0), 1500);
        EXPECT_NEAR(Rms(pcm, mid - 500, mid + 500, 1), 12000 / std::sqrt(2.0), 1500);
        // At the end it keeps answering 0.
        int16_t more[8];
        EXPECT_EQ(qxp_Mp3Read(mp3, more, 4), 0u);
        qxp_Mp3Destroy(mp3);
    }
}

TEST_F(Mp3Test, RewindStartsTheSameFramesAgain)
{
    ASSERT_TRUE(qxt_WriteMp3("show/t.mp3", qxt_ToneSamples(8000, 2, 300.0, 22050, 9000), 2, 22050));
    qxp_Mp3* mp3 = qxp_Mp3Create();
    ASSERT_EQ(qxp_Mp3Open(mp3, "SHOW\\T.MP3"), QXP_MP3_OK);
    std::vector<int16_t> first = DecodeAll(mp3, 512);
    ASSERT_EQ(first.size(), 8000u * 2);
    ASSERT_TRUE(qxp_Mp3Rewind(mp3));
    EXPECT_EQ(qxp_Mp3Position(mp3), 0u);
    EXPECT_EQ(DecodeAll(mp3, 777), first);
    qxp_Mp3Destroy(mp3);
}

// A clip behind an ID3v2 tag (as tagging tools write them) gives the same
// frames as without it.
TEST_F(Mp3Test, ATaggedClipDecodesAsTheUntaggedOne)
{
    ASSERT_TRUE(qxt_WriteMp3("plain.mp3", qxt_ToneSamples(6000, 2, 400.0, 22050, 9000), 2, 22050));
    std::string plain;
    ASSERT_TRUE(qxt_ReadFile("plain.mp3", plain));
    ASSERT_TRUE(qxt_WriteFile("tagged.mp3",
                              qxt_Id3v2Tag({{"TIT2", "Stage 1"}, {"TPE1", "Dorvane"}}, 300) + plain));
    std::vector<int16_t> frames[2];
    const char* const names[2] = {"plain.mp3", "tagged.mp3"};
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(names[i]);
        qxp_Mp3* mp3 = qxp_Mp3Create();
        ASSERT_EQ(qxp_Mp3Open(mp3, names[i]), QXP_MP3_OK);
        frames[i] = DecodeAll(mp3, 512);
        qxp_Mp3Destroy(mp3);
    }
    EXPECT_EQ(frames[0].size(), 6000u * 2);
    EXPECT_EQ(frames[1], frames[0]);
}

TEST_F(Mp3Test, MissingAndDamagedFilesFailWithTheirReason)
{
    qxp_Mp3* mp3 = qxp_Mp3Create();
    ASSERT_NE(mp3, nullptr);
    EXPECT_EQ(qxp_Mp3Open(mp3, "none.mp3"), QXP_MP3_NOT_FOUND);
    EXPECT_EQ(qxp_Mp3Open(mp3, nullptr), QXP_MP3_NOT_FOUND);
    EXPECT_EQ(qxp_Mp3Open(nullptr, "none.mp3"), QXP_MP3_NO_DECODER);

    WriteFile("empty.mp3", "");
    WriteFile("text.mp3", std::string(5000, 'x'));
    std::string noise;
    for (int i = 0; i < 20000; ++i) noise += char((i * 7919) >> 3);
    WriteFile("noise.mp3", noise);
    for (const char* name : {"empty.mp3", "text.mp3", "noise.mp3"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(qxp_Mp3Open(mp3, name), QXP_MP3_BAD_FILE);
        int16_t buf[16];
        EXPECT_EQ(qxp_Mp3Read(mp3, buf, 8), 0u);
        EXPECT_FALSE(qxp_Mp3Rewind(mp3));
    }

    // A file cut short decodes what is there and then ends; it says where
    // it was cut.
    ASSERT_TRUE(qxt_WriteMp3("whole.mp3", qxt_ToneSamples(22050, 2, 500.0, 22050, 9000), 2, 22050));
    std::string whole = ReadFile("whole.mp3");
    ASSERT_EQ(qxp_Mp3Open(mp3, "whole.mp3"), QXP_MP3_OK);
    EXPECT_STREQ(qxp_Mp3Problem(mp3), "");
    WriteFile("cut.mp3", whole.substr(0, whole.size() / 2));
    ASSERT_EQ(qxp_Mp3Open(mp3, "cut.mp3"), QXP_MP3_OK);
    EXPECT_EQ(std::string(qxp_Mp3Problem(mp3)).rfind("cut short: the file ends inside ", 0), 0u)
        << qxp_Mp3Problem(mp3);
    size_t n = DecodeAll(mp3, 1024).size() / 2;
    EXPECT_GT(n, 5000u);
    EXPECT_LT(n, 22050u);
    qxp_Mp3Destroy(mp3);
}

// Why a file is refused, or what is wrong with one that plays: the
// decoder's own reason, what the file holds instead of frames, where it was
// cut; tags before and after the frames are no fault.
TEST_F(Mp3Test, TheProblemOfAFileSaysWhatIsWrong)
{
    ASSERT_TRUE(qxt_WriteMp3("whole.mp3", qxt_ToneSamples(11025, 2, 500.0, 22050, 9000), 2, 22050));
    const std::string whole = ReadFile("whole.mp3");
    ASSERT_GT(whole.size(), 1000u);
    const std::string silentWav = qxt_Wav16(std::vector<int16_t>(4000, 0), 2, 22050);
    const std::string toneWav = qxt_Wav16(qxt_ToneSamples(11025, 2, 500.0, 22050, 9000), 2, 22050);
    const struct {
        const char* what;
        std::string bytes;
        int answer;
        const char* problem;   // what the problem says; "" none
    } cases[] = {
        {"whole", whole, QXP_MP3_OK, ""},
        {"tags before and after", qxt_Id3v2Tag({{"TIT2", "Stage 1"}}, 16) + whole + "TAG" + std::string(125, ' '),
         QXP_MP3_OK, ""},
        // Frames are some 200 bytes long, and lame writes no tag at the end.
        {"cut inside the last frame", whole.substr(0, whole.size() - 100), QXP_MP3_OK,
         "cut short: the file ends inside frame "},
        // The decoder finds frames in the samples of a tone, not in silence;
        // either way the file is no MP3 stream, and says what it is.
        {"a WAV file of a tone", toneWav, QXP_MP3_BAD_FILE,
         "no MPEG audio frame at byte 0 (it begins 52 49 46 46, \"RIFF\" ... \"WAVE\": a WAV file)"},
        {"a WAV file of silence", silentWav, QXP_MP3_BAD_FILE,
         "; no MPEG audio frame at byte 0 (it begins 52 49 46 46, \"RIFF\" ... \"WAVE\": a WAV file)"},
        {"bytes before the first frame", std::string(3, 'x') + whole, QXP_MP3_BAD_FILE,
         "no MPEG audio frame at byte 0 (it begins 78 78 78 ff)"},
        {"a tag and nothing else", qxt_Id3v2Tag({{"TIT2", "Stage 1"}}, 16), QXP_MP3_BAD_FILE,
         "; no audio frame after its ID3 tag"},
        // A tag whose size runs far past the end, then bytes that look like
        // a frame: nothing is read past the file.
        {"a tag past the end",
         std::string("ID3X\xff\xff\x00\x3a\x02\x00\x03\x00\xff\xff\x00\x03\xb1\xc0\x89\xff\xff", 21),
         QXP_MP3_BAD_FILE, "; its ID3 tag runs past the end of the file, and no audio frame comes"},
        {"words", std::string(5000, 'x'), QXP_MP3_BAD_FILE, ""},
    };
    qxp_Mp3* mp3 = qxp_Mp3Create();
    ASSERT_NE(mp3, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("t.mp3", c.bytes);
        EXPECT_EQ(qxp_Mp3Open(mp3, "t.mp3"), c.answer);
        const std::string problem = qxp_Mp3Problem(mp3);
        if (*c.problem != '\0') {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        } else if (c.answer == QXP_MP3_OK) {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem, "");   // the decoder's own words
        }
    }
    qxp_Mp3Destroy(mp3);
}
