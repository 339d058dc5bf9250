// The demonstration tree's music: every clip of the music table is an MP3
// that the music library opens without a message and that the platform's
// decoder gives back exactly one loop long (10 to 30 seconds, a tempo of its
// own), and whose end runs on into its start without a click.
#include "DemoAssets.h"
#include "Music.h"

#include "Dashen.h"
#include "MessageCapture.h"
#include "PlatformMp3.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

// The largest step between neighbouring frames of interleaved stereo samples.
int LargestStep(const std::vector<int16_t>& s)
{
    int most = 0;
    for (size_t i = 2; i < s.size(); i++) most = std::max(most, std::abs(s[i] - s[i - 2]));
    return most;
}

// Every frame of an MP3 through the platform's decoder.
std::vector<int16_t> Decode(const char* path)
{
    std::vector<int16_t> all;
    qxp_Mp3* mp3 = qxp_Mp3Create();
    if (mp3 == nullptr) return all;
    if (qxp_Mp3Open(mp3, path) == QXP_MP3_OK) {
        std::vector<int16_t> chunk(2 * 4096);
        size_t n;
        while ((n = qxp_Mp3Read(mp3, chunk.data(), 4096)) > 0) all.insert(all.end(), chunk.begin(), chunk.begin() + 2 * n);
    }
    qxp_Mp3Destroy(mp3);
    return all;
}

class DemoMusicTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

}   // namespace

TEST_F(DemoMusicTest, EveryClipOpensWithoutAMessage)
{
    ASSERT_TRUE(qxd_WriteMusic());
    MessageCapture capture;
    Dashen music;
    music.openInterfaces(nullptr);
    EXPECT_TRUE(capture.Texts().empty()) << capture.Texts().front();
    for (const MusicTable_t& entry : g_MusicTable) EXPECT_NE(entry.pClip, nullptr) << entry.pPath;
    music.closeInterfaces();
}

TEST_F(DemoMusicTest, EveryClipDecodesToExactlyItsLoopOfItsOwnLength)
{
    ASSERT_TRUE(qxd_WriteMusic());
    std::set<size_t> lengths;
    for (const MusicTable_t& entry : g_MusicTable) {
        const std::vector<int16_t> loop = qxd_MusicSamples(entry.nClip);
        const std::vector<int16_t> decoded = Decode(entry.pPath);
        ASSERT_EQ(decoded.size(), loop.size()) << entry.pPath;
        const double seconds = decoded.size() / 2 / 22050.0;
        EXPECT_GE(seconds, 10.0) << entry.pPath;
        EXPECT_LE(seconds, 30.0) << entry.pPath;
        lengths.insert(decoded.size());
        // The encoded loop still runs on from its end into its start.
        const int seam = std::max(std::abs(decoded[0] - decoded[decoded.size() - 2]),
                                  std::abs(decoded[1] - decoded[decoded.size() - 1]));
        EXPECT_LE(seam, LargestStep(decoded)) << entry.pPath;
        EXPECT_LE(std::max(std::abs(loop[0] - loop[loop.size() - 2]), std::abs(loop[1] - loop[loop.size() - 1])),
                  LargestStep(loop) / 2)
            << entry.pPath;
    }
    EXPECT_EQ(lengths.size(), static_cast<size_t>(QX_MUSIC_CLIPS));   // each its own tempo and bars
}
