// lumeth_test.cpp: the sound-effect library on the real mixer: loading the
// slot table from the working directory, the ignored slots, clamped
// volumes, lock, stop and restart, load failures reported once, lost
// buffers restored within a bound, and the status timing without a device.
#include "Lumeth.h"

#include "PlatformAudio.h"
#include "PlatformCounter.h"

#include "DiskAudio.h"
#include "TempDir.h"
#include "WavWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// A stereo 16-bit sound of frames frames at the output rate, never silent.
std::string SoundFile(size_t frames)
{
    std::vector<int16_t> s(frames * 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(1000 + i % 1000);
    return qxt_Wav16(s, 2, 22050);
}

// The output buffer of a loaded slot.
int BufferOf(unsigned slot)
{
    return g_SoundTable[slot].pClip ? g_SoundTable[slot].pClip->GetBuffer(0) : 0;
}

// Counts the lines of text that contain needle.
int CountLines(const std::string& text, const std::string& needle)
{
    int n = 0;
    for (size_t p = text.find(needle); p != std::string::npos; p = text.find(needle, p + 1)) ++n;
    return n;
}

// On the dummy driver, a working directory with a few sound files.
class LumethTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override
    {
        m_sound.closeManager();
        TempDirTest::TearDown();
    }
    // Writes long sounds for slots 0 (narration 01), 62 (Marisk 01) and 350
    // (effect 001), in other letter cases on disk, then opens.
    void OpenWithSounds()
    {
        WriteFile("sound/narration/01.wav", SoundFile(220500));
        WriteFile("sound/player/marisk/01.wav", SoundFile(220500));
        WriteFile("sound/Effect/001.WAV", SoundFile(220500));
        testing::internal::CaptureStderr();
        EXPECT_EQ(m_sound.openManager(nullptr), 0);
        m_log = testing::internal::GetCapturedStderr();
    }
    // Waits (bounded) until a slot's position has moved past frames.
    void WaitPast(unsigned slot, size_t frames)
    {
        for (int i = 0; i < 2000 && qxp_SoundGetPosition(BufferOf(slot)) <= frames; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Lumeth m_sound;
    std::string m_log;
};

// With no sound files at all, every slot is empty and each named file is
// reported missing once.
TEST_F(LumethTest, OpenWithoutFilesLeavesEverySlotEmpty)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_sound.openManager(nullptr), 0);
    std::string log = testing::internal::GetCapturedStderr();
    for (unsigned i = 0; i < LUMETH_SLOT_COUNT; ++i) {
        EXPECT_EQ(g_SoundTable[i].pClip, nullptr) << i;
        EXPECT_EQ(m_sound.isPlaySound(i), 0);
        m_sound.playSound(i, 0);
    }
    EXPECT_EQ(CountLines(log, "file not found"), 375);
    EXPECT_EQ(CountLines(log, "\"sound\\narration\\01.wav\""), 1);
    EXPECT_EQ(CountLines(log, "slot 163 "), 0);
}

// Files are found through the path resolver whatever their letter case;
// the gaps of the voice blocks stay empty even when a file would fit.
TEST_F(LumethTest, SlotsLoadFromTheirPaths)
{
    WriteFile("sound/etc/teens_boy/06.wav", SoundFile(100));
    OpenWithSounds();
    EXPECT_NE(g_SoundTable[0].pClip, nullptr);
    EXPECT_NE(g_SoundTable[62].pClip, nullptr);
    EXPECT_NE(g_SoundTable[350].pClip, nullptr);
    EXPECT_EQ(g_SoundTable[1].pClip, nullptr);
    EXPECT_EQ(g_SoundTable[163].pClip, nullptr);
    EXPECT_EQ(g_SoundTable[62].pClip->m_dwNumBuffers, 1u);
    EXPECT_EQ(g_SoundTable[62].pClip->m_dwDSBufferSize, 220500u * 4);
    EXPECT_EQ(qxp_SoundGetVolume(BufferOf(62)), 0);
    for (unsigned gap : {163u, 179u, 195u, 211u, 227u, 243u, 259u, 275u, 323u, 339u}) {
        m_sound.playSound(gap, 0);
        EXPECT_EQ(m_sound.isPlaySound(gap), 0) << gap;
    }
    m_sound.playSound(62, 0);
    EXPECT_EQ(m_sound.isPlaySound(62), 1);
}

// Slots above 459 are ignored by every operation.
TEST_F(LumethTest, SlotsOutOfRangeAreIgnored)
{
    OpenWithSounds();
    m_sound.playSound(460, 0);
    m_sound.setVolume(1000, 0);
    m_sound.stopSound(460);
    m_sound.stopSound(0xFFFFFFFFu);
    EXPECT_EQ(m_sound.isPlaySound(460), 0);
    EXPECT_EQ(m_sound.isPlaySound(0xFFFFFFFFu), 0);
}

// Levels are clamped to -10000..0 before they are set.
TEST_F(LumethTest, VolumesAreClamped)
{
    OpenWithSounds();
    const long cases[][2] = {{500, 0}, {-20000, -10000}, {-2500, -2500}, {0, 0}, {-10000, -10000}, {2147483647L, 0}, {-2147483647L, -10000}};
    for (const auto& c : cases) {
        m_sound.setVolume(350, c[0]);
        EXPECT_EQ(qxp_SoundGetVolume(BufferOf(350)), c[1]) << c[0];
    }
}

// A locked object plays nothing but still stops; unlocking plays again. The
// lock belongs to the object, not to the library.
TEST_F(LumethTest, LockMutesPlayOnly)
{
    OpenWithSounds();
    Lumeth other;
    m_sound.lock(1);
    m_sound.playSound(0, 0);
    EXPECT_EQ(m_sound.isPlaySound(0), 0);
    other.playSound(0, 1);
    other.playSound(62, 0);
    EXPECT_EQ(m_sound.isPlaySound(0), 1);
    m_sound.stopSound(0);
    EXPECT_EQ(m_sound.isPlaySound(0), 0);
    EXPECT_EQ(m_sound.isPlaySound(62), 1);
    m_sound.stopSoundAll();
    EXPECT_EQ(m_sound.isPlaySound(62), 0);
    m_sound.lock(0);
    m_sound.playSound(0, 0);
    EXPECT_EQ(m_sound.isPlaySound(0), 1);

    // Assignment copies the lock flag only.
    Lumeth copy;
    m_sound.lock(1);
    copy = m_sound;
    EXPECT_EQ(copy.m_nLock, 1);
    copy.playSound(62, 0);
    EXPECT_EQ(m_sound.isPlaySound(62), 0);
}

// Stop keeps the position and answers "not playing"; play restarts from the
// beginning, also while the slot is playing.
TEST_F(LumethTest, StopAndRestart)
{
    OpenWithSounds();
    m_sound.playSound(350, 0);
    WaitPast(350, 2048);
    m_sound.stopSound(350);
    size_t held = qxp_SoundGetPosition(BufferOf(350));
    EXPECT_GT(held, 2048u);
    EXPECT_EQ(m_sound.isPlaySound(350), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(qxp_SoundGetPosition(BufferOf(350)), held);

    m_sound.playSound(350, 0);
    EXPECT_EQ(m_sound.isPlaySound(350), 1);
    EXPECT_LT(qxp_SoundGetPosition(BufferOf(350)), held);

    WaitPast(350, 2048);
    size_t before = qxp_SoundGetPosition(BufferOf(350));
    m_sound.playSound(350, 0);
    EXPECT_LT(qxp_SoundGetPosition(BufferOf(350)), before);
    EXPECT_EQ(m_sound.isPlaySound(350), 1);
}

// Before openManager and after closeManager every slot is empty.
TEST_F(LumethTest, NothingPlaysOutsideOpenAndClose)
{
    WriteFile("sound/narration/01.wav", SoundFile(1000));
    Lumeth idle;
    idle.playSound(0, 0);
    EXPECT_EQ(idle.isPlaySound(0), 0);
    EXPECT_FALSE(qxp_AudioIsOpen());
    {
        Lumeth opened(nullptr);
        EXPECT_NE(g_SoundTable[0].pClip, nullptr);
        EXPECT_TRUE(qxp_AudioIsOpen());
    }
    EXPECT_EQ(g_SoundTable[0].pClip, nullptr);
    EXPECT_FALSE(qxp_AudioIsOpen());
    idle.playSound(0, 0);
    idle.setVolume(0, -100);
    idle.stopSoundAll();
    EXPECT_EQ(idle.isPlaySound(0), 0);
}

// Each missing or damaged file is reported once; loading goes on past it,
// and a second open does not report the same files again.
TEST_F(LumethTest, LoadFailuresAreReportedOnce)
{
    WriteFile("sound/narration/02.wav", "RIFF");
    WriteFile("sound/narration/03.wav", qxt_Wav16({}, 2, 22050));
    qxt_WavOptions adpcm;
    adpcm.formatTag = 2;
    adpcm.fmtSize = 18;
    WriteFile("sound/narration/04.wav", qxt_WavBytes(adpcm, std::string(64, 'x')));
    OpenWithSounds();
    EXPECT_EQ(CountLines(m_log, "slot 1 \"sound\\narration\\02.wav\": too short for a RIFF header"), 1);
    EXPECT_EQ(CountLines(m_log, "slot 2 \"sound\\narration\\03.wav\": no sample data"), 1);
    EXPECT_EQ(CountLines(m_log, "slot 3 \"sound\\narration\\04.wav\": unsupported sample format"), 1);
    EXPECT_EQ(CountLines(m_log, "slot 4 \"sound\\narration\\05.wav\": file not found"), 1);
    EXPECT_EQ(CountLines(m_log, "\"sound\\narration\\01.wav\""), 0);
    EXPECT_EQ(CountLines(m_log, "Lumeth: "), 375 - 3);
    EXPECT_NE(g_SoundTable[350].pClip, nullptr);   // loaded after the failures
    for (unsigned slot : {1u, 2u, 3u, 4u}) EXPECT_EQ(g_SoundTable[slot].pClip, nullptr);

    testing::internal::CaptureStderr();
    m_sound.openManager(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(g_SoundTable[0].pClip, nullptr);
}

// A buffer lost with its output (the output closed under it) is not
// restored while the output stays away: play gives up after a few tries
// instead of waiting for ever. Once the output is back, play makes the
// buffer again, refills it and plays from the start.
TEST_F(LumethTest, LostBufferRestoreIsBounded)
{
    OpenWithSounds();
    int lost = BufferOf(0);
    qxp_AudioClose();   // the library's own reference: the output closes
    EXPECT_FALSE(qxp_SoundExists(lost));
    m_sound.playSound(0, 0);   // returns: a bounded number of tries
    EXPECT_EQ(m_sound.isPlaySound(0), 0);
    bool restored = true;
    EXPECT_FALSE(g_SoundTable[0].pClip->RestoreBuffer(0, &restored));
    EXPECT_FALSE(restored);

    ASSERT_TRUE(qxp_AudioOpen());   // given back to the library by closeManager
    m_sound.playSound(0, 0);
    EXPECT_EQ(m_sound.isPlaySound(0), 1);
    EXPECT_NE(BufferOf(0), lost);
    EXPECT_TRUE(qxp_SoundExists(BufferOf(0)));
    EXPECT_LT(qxp_SoundGetPosition(BufferOf(0)), 220500u);
}

// Without a device the sounds still load and keep their timing, driven by
// the performance counter (one tick per output frame here).
class LumethNoDeviceTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        qxt_UseNoAudioDriver();
        qxp_SetTestCounter(0, 22050);
    }
    void TearDown() override
    {
        m_sound.closeManager();
        qxp_UseRealCounter();
        TempDirTest::TearDown();
    }
    Lumeth m_sound;
};

// openManager answers E_FAIL, but a one-shot sound plays for its length and
// a looping one keeps playing.
TEST_F(LumethNoDeviceTest, StatusTimingWithoutADevice)
{
    WriteFile("sound/effect/001.wav", SoundFile(1000));
    WriteFile("sound/effect/002.wav", qxt_Wav16(std::vector<int16_t>(500, 3), 1, 11025));   // 1000 frames
    testing::internal::CaptureStderr();
    EXPECT_EQ(m_sound.openManager(nullptr), E_FAIL);
    testing::internal::GetCapturedStderr();
    m_sound.playSound(350, 0);
    m_sound.playSound(351, 1);
    qxp_AdvanceTestCounter(999);
    EXPECT_EQ(m_sound.isPlaySound(350), 1);
    qxp_AdvanceTestCounter(1);
    EXPECT_EQ(m_sound.isPlaySound(350), 0);
    qxp_AdvanceTestCounter(5000);
    EXPECT_EQ(m_sound.isPlaySound(351), 1);
    EXPECT_EQ(qxp_SoundGetPosition(BufferOf(351)), 0u);
}

// A data chunk that declares more than the file holds is loaded and played
// at the size the file holds (not allocated at the declared size), and said
// so once.
TEST_F(LumethNoDeviceTest, OversizedDataChunkPlaysWhatTheFileHolds)
{
    std::vector<int16_t> s(1000 * 2, 1234);
    qxt_WavOptions o;
    o.declaredDataSize = 0x7FFFFFF0;
    WriteFile("sound/effect/001.wav", qxt_WavBytes(o, qxt_SampleBytes16(s)));
    testing::internal::CaptureStderr();
    m_sound.openManager(nullptr);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(log, "slot 350 \"sound\\effect\\001.wav\": data chunk declares 2147483632 bytes, "
                              "the file holds 4000; playing what it holds"),
              1);
    ASSERT_NE(g_SoundTable[350].pClip, nullptr);
    EXPECT_EQ(g_SoundTable[350].pClip->m_dwDSBufferSize, 4000u);
    EXPECT_EQ(g_SoundTable[350].pClip->GetBufferFrames(), 1000u);
    m_sound.playSound(350, 0);
    qxp_AdvanceTestCounter(999);
    EXPECT_EQ(m_sound.isPlaySound(350), 1);
    qxp_AdvanceTestCounter(1);
    EXPECT_EQ(m_sound.isPlaySound(350), 0);
}

}   // namespace
