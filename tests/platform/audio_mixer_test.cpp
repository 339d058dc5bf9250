// audio_mixer_test.cpp: what the mixer sends to the device, captured by
// SDL's disk driver: gains, loops, stops, clipping, streams and line gains.
#include "PlatformAudio.h"

#include "DiskAudio.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// A sound whose every sample is audible and differs from its neighbours.
std::vector<int16_t> MakeSound(size_t frames)
{
    std::vector<int16_t> s(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        s[i * 2] = static_cast<int16_t>(1000 + i % 3000);
        s[i * 2 + 1] = static_cast<int16_t>(-1000 - (i * 7) % 3000);
    }
    return s;
}

// The bound of a wait: open for ten seconds from when it is made. The disk
// driver's output runs in real time, so a wait counted in yields alone
// ends sooner on a machine whose yields are cheap.
class Deadline {
public:
    bool Open() const { return std::chrono::steady_clock::now() < m_end; }

private:
    std::chrono::steady_clock::time_point m_end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
};

// Waits (bounded) until a sound stops.
void WaitStopped(int h)
{
    for (int i = 0; i < 20000 && qxp_SoundIsPlaying(h); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
}

class AudioDiskTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        m_file = m_dir + "/out.raw";
        qxt_UseDiskAudio(m_file);
    }
    void TearDown() override
    {
        qxt_RestoreLineGains();
        TempDirTest::TearDown();
    }
    // Opens the output on the disk driver.
    void Open() { ASSERT_TRUE(qxp_AudioOpen()); }
    // Closes the output and answers what it wrote.
    std::vector<int16_t> CloseAndRead()
    {
        qxp_AudioClose();
        return qxt_ReadDiskAudio(m_file);
    }
    std::string m_file;
};

// A played sound reaches the output scaled by 10^(v/2000); -10000 is silence.
TEST_F(AudioDiskTest, PlayedSamplesAreScaledByTheVolume)
{
    const std::vector<int16_t> sound = MakeSound(3000);
    for (int volume : {0, -600, -2000, -4000, -10000}) {
        SCOPED_TRACE(volume);
        Open();
        int h = qxp_SoundCreate(sound.data(), 3000);
        ASSERT_GT(h, 0);
        qxp_SoundSetVolume(h, volume);
        qxp_SoundPlay(h, false);
        WaitStopped(h);
        EXPECT_FALSE(qxp_SoundIsPlaying(h));
        std::vector<int16_t> heard = qxt_AudibleFrames(CloseAndRead());
        if (volume == -10000) {
            EXPECT_TRUE(heard.empty());
            continue;
        }
        ASSERT_EQ(heard.size(), sound.size());
        double g = std::pow(10.0, volume / 2000.0);
        for (size_t i = 0; i < sound.size(); ++i)
            ASSERT_NEAR(heard[i], sound[i] * g, 1.0) << "sample " << i;
    }
}

// A looping sound wraps from its end to its start without a gap.
TEST_F(AudioDiskTest, LoopWrapsToTheStart)
{
    const size_t n = 1000;
    const std::vector<int16_t> sound = MakeSound(n);
    Open();
    int h = qxp_SoundCreate(sound.data(), n);
    qxp_SoundPlay(h, true);
    int wraps = 0;
    size_t last = 0;
    for (Deadline d; d.Open() && wraps < 3;) {
        size_t pos = qxp_SoundGetPosition(h);
        if (pos < last) ++wraps;
        last = pos;
        std::this_thread::yield();
    }
    EXPECT_TRUE(qxp_SoundIsPlaying(h));
    qxp_SoundStop(h);
    std::vector<int16_t> out = CloseAndRead();
    std::vector<int16_t> heard = qxt_AudibleFrames(out);
    ASSERT_GE(wraps, 3);
    ASSERT_GT(heard.size(), 3 * sound.size());
    for (size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], sound[i % sound.size()]) << "sample " << i;
    EXPECT_EQ(qxt_AudibleRuns(out), 1u);
}

// Stop keeps the position: playing again continues where it stopped, so
// every frame is heard once, in two stretches.
TEST_F(AudioDiskTest, StopHoldsThePosition)
{
    const size_t n = 220500;
    const std::vector<int16_t> sound = MakeSound(n);
    Open();
    int h = qxp_SoundCreate(sound.data(), n);
    qxp_SoundPlay(h, false);
    for (Deadline d; d.Open() && qxp_SoundGetPosition(h) == 0;) std::this_thread::yield();
    qxp_SoundStop(h);
    size_t held = qxp_SoundGetPosition(h);
    ASSERT_GT(held, 0u);
    ASSERT_LT(held, n);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(qxp_SoundIsPlaying(h));
    EXPECT_EQ(qxp_SoundGetPosition(h), held);
    qxp_SoundPlay(h, false);
    WaitStopped(h);
    std::vector<int16_t> out = CloseAndRead();
    EXPECT_EQ(qxt_AudibleFrames(out), sound);
    EXPECT_EQ(qxt_AudibleRuns(out), 2u);
}

// Rewinding while playing restarts the sound; a one-shot sound ends at 0.
TEST_F(AudioDiskTest, SetPositionRewinds)
{
    const size_t n = 50000;
    const std::vector<int16_t> sound = MakeSound(n);
    Open();
    int h = qxp_SoundCreate(sound.data(), n);
    qxp_SoundSetPosition(h, n - 100);
    EXPECT_EQ(qxp_SoundGetPosition(h), n - 100);
    qxp_SoundPlay(h, false);
    WaitStopped(h);
    EXPECT_EQ(qxp_SoundGetPosition(h), 0u);
    std::vector<int16_t> heard = qxt_AudibleFrames(CloseAndRead());
    EXPECT_EQ(heard, std::vector<int16_t>(sound.end() - 200, sound.end()));
}

// Two loud sounds at once clip at the 16-bit limits instead of wrapping.
TEST_F(AudioDiskTest, SumsAreClipped)
{
    std::vector<int16_t> loud(2000 * 2);
    for (size_t i = 0; i < loud.size(); i += 2) {
        loud[i] = 30000;
        loud[i + 1] = -30000;
    }
    Open();
    int a = qxp_SoundCreate(loud.data(), 2000);
    int b = qxp_SoundCreate(loud.data(), 2000);
    qxp_AudioLock();   // both start in the same mixed block
    qxp_SoundPlay(a, false);
    qxp_SoundPlay(b, false);
    qxp_AudioUnlock();
    WaitStopped(a);
    WaitStopped(b);
    std::vector<int16_t> heard = qxt_AudibleFrames(CloseAndRead());
    ASSERT_EQ(heard.size(), loud.size());
    for (size_t i = 0; i < heard.size(); i += 2) {
        ASSERT_EQ(heard[i], 32767);
        ASSERT_EQ(heard[i + 1], -32768);
    }
}

// The master and wave lines scale sound buffers and streams; gains are clamped.
TEST_F(AudioDiskTest, LineGainsScaleTheOutput)
{
    qxp_AudioSetLineGain(QXP_LINE_MASTER, 0.5f);
    qxp_AudioSetLineGain(QXP_LINE_WAVE, 0.5f);
    qxp_AudioSetLineGain(QXP_LINE_SYNTH, 0.25f);
    qxp_AudioSetLineGain(QXP_LINE_CD, 2.0f);
    EXPECT_FLOAT_EQ(qxp_AudioGetLineGain(QXP_LINE_SYNTH), 0.25f);
    EXPECT_FLOAT_EQ(qxp_AudioGetLineGain(QXP_LINE_CD), 1.0f);
    qxp_AudioSetLineGain(QXP_LINE_CD, -1.0f);
    EXPECT_FLOAT_EQ(qxp_AudioGetLineGain(QXP_LINE_CD), 0.0f);
    EXPECT_FLOAT_EQ(qxp_AudioGetLineGain(99), 0.0f);

    const std::vector<int16_t> sound = MakeSound(2000);
    Open();
    int h = qxp_SoundCreate(sound.data(), 2000);
    qxp_SoundPlay(h, false);
    WaitStopped(h);
    std::vector<int16_t> heard = qxt_AudibleFrames(CloseAndRead());
    ASSERT_EQ(heard.size(), sound.size());
    for (size_t i = 0; i < sound.size(); ++i) ASSERT_NEAR(heard[i], sound[i] * 0.25, 1.0);
}

// A stream source: a ramp handed out in pieces of at most 100 frames.
struct Ramp {
    size_t total = 0;
    size_t done = 0;
    std::atomic<int> ends{0};
};

size_t PullRamp(void* user, int16_t* out, size_t maxFrames)
{
    Ramp* r = static_cast<Ramp*>(user);
    size_t n = std::min(std::min(maxFrames, r->total - r->done), size_t(100));
    for (size_t i = 0; i < n; ++i) {
        out[i * 2] = static_cast<int16_t>(10 + (r->done + i) % 20000);
        out[i * 2 + 1] = static_cast<int16_t>(-10 - static_cast<int>((r->done + i) % 20000));
    }
    r->done += n;
    return n;
}

void RampEnded(void* user)
{
    ++static_cast<Ramp*>(user)->ends;
}

// A stream is pulled while it plays, scaled by the wave line, and tells its
// end once when its source runs dry.
TEST_F(AudioDiskTest, StreamPlaysToItsEndAndTellsIt)
{
    Ramp ramp;
    ramp.total = 30000;
    qxp_AudioSetLineGain(QXP_LINE_WAVE, 0.5f);
    Open();
    int s = qxp_StreamCreate(PullRamp, &ramp);
    ASSERT_GT(s, 0);
    qxp_StreamSetEndCallback(s, RampEnded, &ramp);
    EXPECT_FALSE(qxp_StreamIsPlaying(s));
    qxp_StreamPlay(s);
    for (int i = 0; i < 20000 && qxp_StreamIsPlaying(s); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    EXPECT_FALSE(qxp_StreamIsPlaying(s));
    EXPECT_EQ(ramp.ends.load(), 1);
    qxp_StreamDestroy(s);
    std::vector<int16_t> heard = qxt_AudibleFrames(CloseAndRead());
    ASSERT_EQ(heard.size(), 30000u * 2);
    for (size_t i = 0; i < 30000; ++i) {
        ASSERT_NEAR(heard[i * 2], (10 + i % 20000) * 0.5, 1.0);
        ASSERT_NEAR(heard[i * 2 + 1], (-10.0 - i % 20000) * 0.5, 1.0);
    }
}

// The output is reference-counted; its last close destroys what is left.
TEST_F(AudioDiskTest, OpenIsReferenceCounted)
{
    const std::vector<int16_t> sound = MakeSound(100);
    EXPECT_FALSE(qxp_AudioIsOpen());
    EXPECT_EQ(qxp_SoundCreate(sound.data(), 100), 0);
    Open();
    Open();
    EXPECT_TRUE(qxp_AudioHasDevice());
    int h = qxp_SoundCreate(sound.data(), 100);
    ASSERT_GT(h, 0);
    EXPECT_EQ(qxp_SoundCreate(sound.data(), 0), 0);
    qxp_AudioClose();
    EXPECT_TRUE(qxp_AudioIsOpen());
    EXPECT_TRUE(qxp_SoundExists(h));
    qxp_AudioClose();
    EXPECT_FALSE(qxp_AudioIsOpen());
    EXPECT_FALSE(qxp_AudioHasDevice());
    EXPECT_FALSE(qxp_SoundExists(h));
    qxp_AudioClose();   // unmatched: ignored
    Open();
    EXPECT_FALSE(qxp_SoundExists(h));   // handles are not reused
    EXPECT_NE(qxp_SoundCreate(sound.data(), 100), h);
    qxp_AudioClose();
}

}   // namespace
