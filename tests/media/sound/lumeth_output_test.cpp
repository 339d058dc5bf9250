// lumeth_output_test.cpp: what the sound-effect library sends to the audio
// output, captured by SDL's disk driver: slots scaled by their volume, a
// looping slot wrapping, a locked object playing nothing, a converted file
// and a restored buffer playing the right samples.
#include "Lumeth.h"

#include "PlatformAudio.h"

#include "DiskAudio.h"
#include "TempDir.h"
#include "WavWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// Stereo samples that are never silent and differ from frame to frame.
std::vector<int16_t> Samples(size_t frames)
{
    std::vector<int16_t> s(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        s[i * 2] = static_cast<int16_t>(2000 + i % 4000);
        s[i * 2 + 1] = static_cast<int16_t>(-2000 - (i * 3) % 4000);
    }
    return s;
}

class LumethOutputTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        m_file = m_dir + "/out.raw";
        qxt_UseDiskAudio(m_file);
        m_samples = Samples(3000);
        WriteFile("sound/effect/001.wav", qxt_Wav16(m_samples, 2, 22050));
        testing::internal::CaptureStderr();
        EXPECT_EQ(m_sound.openManager(nullptr), 0);
        testing::internal::GetCapturedStderr();
    }
    // Waits (bounded) until slot stops.
    void WaitStopped(unsigned slot)
    {
        for (int i = 0; i < 20000 && m_sound.isPlaySound(slot); ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Closes the library and answers what the output wrote.
    std::vector<int16_t> CloseAndRead()
    {
        m_sound.closeManager();
        return qxt_ReadDiskAudio(m_file);
    }
    Lumeth m_sound;
    std::string m_file;
    std::vector<int16_t> m_samples;
};

// A slot plays its file once, scaled by the volume set on it.
TEST_F(LumethOutputTest, PlayedSlotIsScaledByItsVolume)
{
    m_sound.setVolume(350, -1200);
    m_sound.playSound(350, 0);
    WaitStopped(350);
    std::vector<int16_t> heard = qxt_AudibleFrames(CloseAndRead());
    ASSERT_EQ(heard.size(), m_samples.size());
    const double g = std::pow(10.0, -1200 / 2000.0);
    for (size_t i = 0; i < heard.size(); ++i) ASSERT_NEAR(heard[i], m_samples[i] * g, 1.0) << i;
}

// A looping slot wraps to its start until it is stopped.
TEST_F(LumethOutputTest, LoopingSlotWraps)
{
    m_sound.playSound(350, 1);
    int wraps = 0;
    size_t last = 0;
    int h = g_SoundTable[350].pClip->GetBuffer(0);
    for (int i = 0; i < 200000 && wraps < 2; ++i) {
        size_t pos = qxp_SoundGetPosition(h);
        if (pos < last) ++wraps;
        last = pos;
        std::this_thread::yield();
    }
    EXPECT_EQ(m_sound.isPlaySound(350), 1);
    m_sound.stopSound(350);
    std::vector<int16_t> heard = qxt_AudibleFrames(CloseAndRead());
    ASSERT_GT(heard.size(), 2 * m_samples.size());
    for (size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(heard[i], m_samples[i % m_samples.size()]) << i;
}

// A locked object plays nothing at all.
TEST_F(LumethOutputTest, LockedObjectPlaysNothing)
{
    m_sound.lock(1);
    m_sound.playSound(350, 0);
    m_sound.playSound(350, 1);
    // The output has run for a while (bounded: a loaded machine may take
    // longer than a few milliseconds to start the device's thread).
    for (int i = 0; i < 5000 && qxt_ReadDiskAudio(m_file).size() < 4096; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::vector<int16_t> out = CloseAndRead();
    EXPECT_FALSE(out.empty());
    EXPECT_TRUE(qxt_AudibleFrames(out).empty());
}

// An 8-bit mono file at 11025 Hz is heard converted to the output format.
TEST_F(LumethOutputTest, ConvertedFilePlays)
{
    WriteFile("sound/effect/002.wav", qxt_Wav8({0xC0, 0xC0, 0x40, 0x40}, 1, 11025));
    testing::internal::CaptureStderr();
    m_sound.openManager(nullptr);
    testing::internal::GetCapturedStderr();
    m_sound.playSound(351, 0);
    WaitStopped(351);
    std::vector<int16_t> heard = qxt_AudibleFrames(CloseAndRead());
    // 64 * 256 twice, the ramp down through 0 (silent, so not heard), then -64 * 256.
    const std::vector<int16_t> want = {16384, 16384, 16384, 16384, 16384, 16384, -16384, -16384,
                                       -16384, -16384, -16384, -16384, -16384, -16384};
    EXPECT_EQ(heard, want);
}

// A buffer lost with its output is made again and refilled with the file's
// samples when the output is back.
TEST_F(LumethOutputTest, RestoredBufferPlaysTheFile)
{
    qxp_AudioClose();   // the library's reference: the output closes, buffers are lost
    qxt_UseDiskAudio(m_file);
    ASSERT_TRUE(qxp_AudioOpen());   // closeManager gives this reference back
    m_sound.playSound(350, 0);
    WaitStopped(350);
    std::vector<int16_t> heard = qxt_AudibleFrames(CloseAndRead());
    EXPECT_EQ(heard, m_samples);
}

}   // namespace
