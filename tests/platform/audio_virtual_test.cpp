// audio_virtual_test.cpp: the output without a device keeps the status
// timing of a real one, driven by the performance counter; the dummy
// driver plays sounds to their end in real time.
#include "PlatformAudio.h"
#include "PlatformCounter.h"

#include "DiskAudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

// Without a driver: one counter tick is one output frame.
class AudioVirtualTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qxt_UseNoAudioDriver();
        qxp_SetTestCounter(1000, QXP_AUDIO_RATE);
        EXPECT_FALSE(qxp_AudioOpen());
        m_sound.assign(1000 * 2, 100);
    }
    void TearDown() override
    {
        qxp_AudioClose();
        qxp_UseRealCounter();
    }
    std::vector<int16_t> m_sound;
};

// The output opens without a device and a one-shot sound plays for exactly
// its length.
TEST_F(AudioVirtualTest, OneShotPlaysForItsLength)
{
    EXPECT_TRUE(qxp_AudioIsOpen());
    EXPECT_FALSE(qxp_AudioHasDevice());
    int h = qxp_SoundCreate(m_sound.data(), 1000);
    ASSERT_GT(h, 0);
    qxp_SoundPlay(h, false);
    qxp_AdvanceTestCounter(999);
    EXPECT_TRUE(qxp_SoundIsPlaying(h));
    EXPECT_EQ(qxp_SoundGetPosition(h), 999u);
    qxp_AdvanceTestCounter(1);
    EXPECT_FALSE(qxp_SoundIsPlaying(h));
    EXPECT_EQ(qxp_SoundGetPosition(h), 0u);
}

// Looping wraps; stop holds the position while time goes on; play resumes.
TEST_F(AudioVirtualTest, LoopAndStopKeepTheirTiming)
{
    int h = qxp_SoundCreate(m_sound.data(), 1000);
    qxp_SoundPlay(h, true);
    qxp_AdvanceTestCounter(2500);
    EXPECT_TRUE(qxp_SoundIsPlaying(h));
    EXPECT_EQ(qxp_SoundGetPosition(h), 500u);
    qxp_SoundStop(h);
    qxp_AdvanceTestCounter(5000);
    EXPECT_FALSE(qxp_SoundIsPlaying(h));
    EXPECT_EQ(qxp_SoundGetPosition(h), 500u);
    qxp_SoundPlay(h, false);
    qxp_AdvanceTestCounter(499);
    EXPECT_TRUE(qxp_SoundIsPlaying(h));
    qxp_AdvanceTestCounter(1);
    EXPECT_FALSE(qxp_SoundIsPlaying(h));
}

// Volumes are clamped to -10000..0.
TEST_F(AudioVirtualTest, VolumeIsClamped)
{
    int h = qxp_SoundCreate(m_sound.data(), 1000);
    const int cases[][2] = {{500, 0}, {0, 0}, {-1234, -1234}, {-10000, -10000}, {-20000, -10000}};
    for (const auto& c : cases) {
        qxp_SoundSetVolume(h, c[0]);
        EXPECT_EQ(qxp_SoundGetVolume(h), c[1]) << c[0];
    }
}

// A stream source of a fixed length.
struct Source {
    size_t left = 0;
    int ends = 0;
};

size_t PullSource(void* user, int16_t* out, size_t maxFrames)
{
    Source* s = static_cast<Source*>(user);
    size_t n = std::min(maxFrames, s->left);
    std::fill(out, out + n * 2, int16_t(7));
    s->left -= n;
    return n;
}

void SourceEnded(void* user)
{
    ++static_cast<Source*>(user)->ends;
}

// A stream's end is told when the frame after its last one is needed.
TEST_F(AudioVirtualTest, StreamEndComesOnTime)
{
    Source src;
    src.left = 300;
    int s = qxp_StreamCreate(PullSource, &src);
    qxp_StreamSetEndCallback(s, SourceEnded, &src);
    qxp_AdvanceTestCounter(100);   // a stopped stream is not pulled
    EXPECT_EQ(src.left, 300u);
    qxp_StreamPlay(s);
    qxp_AdvanceTestCounter(300);
    EXPECT_TRUE(qxp_StreamIsPlaying(s));
    EXPECT_EQ(src.ends, 0);
    qxp_AdvanceTestCounter(1);
    EXPECT_FALSE(qxp_StreamIsPlaying(s));
    EXPECT_EQ(src.ends, 1);
    qxp_AdvanceTestCounter(1000);
    EXPECT_EQ(src.ends, 1);
}

// The dummy driver is a device: a short sound plays and ends by itself.
TEST(AudioDummyTest, SoundEndsOnTheDummyDevice)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(qxp_AudioOpen());
    EXPECT_TRUE(qxp_AudioHasDevice());
    std::vector<int16_t> sound(2205 * 2, 500);   // 0.1 s
    int h = qxp_SoundCreate(sound.data(), 2205);
    qxp_SoundPlay(h, false);
    EXPECT_TRUE(qxp_SoundIsPlaying(h));
    for (int i = 0; i < 1000 && qxp_SoundIsPlaying(h); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(qxp_SoundIsPlaying(h));
    qxp_AudioClose();
}

}   // namespace
