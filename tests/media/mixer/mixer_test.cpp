// The mixer library: volumes set on the audio output's lines, saved at
// open and written back at close, clamping, the status byte without a
// device, and copies that own their records.
#include "DiskAudio.h"
#include "Dashen.h"
#include "Mirolt.h"
#include "Mp3Fixture.h"
#include "PlatformMessageQueue.h"
#include "TempDir.h"
#include "PlatformAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The volume a line gain stands for.
static uint32_t VolumeOf(int line)
{
    // Rounds to nearest, because a gain kept as a fraction can land just below the whole volume it
    // came from; a gain of 0.25 gives 16383.75 and so 16384.
    return uint32_t(std::lrint(qxp_AudioGetLineGain(line) * 65535.0));
}

class MixerTest : public testing::Test {
protected:
    // SDL reads the variable when its audio starts, so it must be set before a test body opens a
    // mixer; the final 1 replaces a value already in the environment.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    // The gains exist without a mixer and outlast it. WithoutADeviceOpenFailsAndEveryLineIsMissing
    // expects the master gain to be 1.0 without setting it, so a gain left by an earlier test
    // would break it.
    void TearDown() override { qxt_RestoreLineGains(); }
};

TEST_F(MixerTest, CloseWritesBackTheVolumesOpenFound)
{
    // Four different gains, read as 32768, 16384, 49151 and 8192, so a value saved from or written
    // back to the wrong line shows.
    qxp_AudioSetLineGain(QXP_LINE_MASTER, 0.5f);
    qxp_AudioSetLineGain(QXP_LINE_WAVE, 0.25f);
    qxp_AudioSetLineGain(QXP_LINE_SYNTH, 0.75f);
    qxp_AudioSetLineGain(QXP_LINE_CD, 0.125f);
    const uint32_t before[4] = {VolumeOf(QXP_LINE_MASTER), VolumeOf(QXP_LINE_WAVE),
                                VolumeOf(QXP_LINE_SYNTH), VolumeOf(QXP_LINE_CD)};

    Mirolt mixer;
    EXPECT_EQ(mixer.openMix(nullptr), 1);
    EXPECT_EQ(mixer.getStatus(), 0);
    EXPECT_EQ(mixer.m_nSavedMaster, before[0]);
    EXPECT_EQ(mixer.m_nSavedWave, before[1]);
    EXPECT_EQ(mixer.m_nSavedMidi, before[2]);
    EXPECT_EQ(mixer.m_nSavedCD, before[3]);

    // The game's start-up: full master, the factory volume 80 on wave.
    EXPECT_EQ(mixer.setMasterVolume(65535), 1);
    // Multiplying first keeps the integer arithmetic exact: 80 * 65535 is 5242800, and / 100 gives
    // the 52428 expected below.
    EXPECT_EQ(mixer.setWaveVolume(80 * 65535 / 100), 1);
    EXPECT_EQ(mixer.setMidiVolume(1), 1);
    EXPECT_EQ(mixer.setCDVolume(0), 1);
    EXPECT_EQ(VolumeOf(QXP_LINE_MASTER), 65535u);
    EXPECT_EQ(VolumeOf(QXP_LINE_WAVE), 52428u);
    EXPECT_EQ(VolumeOf(QXP_LINE_SYNTH), 1u);
    EXPECT_EQ(VolumeOf(QXP_LINE_CD), 0u);
    uint32_t v = 0;
    EXPECT_EQ(mixer.getWaveVolume(v), 1);
    EXPECT_EQ(v, 52428u);
    EXPECT_EQ(mixer.m_pWave->nValue, 52428u);

    // The test mode changes the wave volume live.
    EXPECT_EQ(mixer.setWaveVolume(0xCCCC), 1);
    EXPECT_EQ(mixer.getWaveVolume(v), 1);
    EXPECT_EQ(v, 0xCCCCu);

    EXPECT_EQ(mixer.closeMix(), 1);
    EXPECT_EQ(VolumeOf(QXP_LINE_MASTER), before[0]);
    EXPECT_EQ(VolumeOf(QXP_LINE_WAVE), before[1]);
    EXPECT_EQ(VolumeOf(QXP_LINE_SYNTH), before[2]);
    EXPECT_EQ(VolumeOf(QXP_LINE_CD), before[3]);
    EXPECT_FALSE(qxp_AudioIsOpen());
}

TEST_F(MixerTest, EveryVolumeReadsBackAsWrittenAndAboveTheTopIsClamped)
{
    Mirolt mixer(nullptr);   // the constructor with a window opens
    // 65535 is the top of the range. 65536 is the first value past it and must store 65535, where
    // keeping only its low 16 bits would give 0.
    struct Case {
        uint32_t set;
        uint32_t stored;
    } cases[] = {{0, 0}, {1, 1}, {32768, 32768}, {65534, 65534}, {65535, 65535}, {65536, 65535}, {70000, 65535}, {0xFFFFFFFFu, 65535}};
    // Index l picks the setter, the getter and the line together, so the three arrays must keep
    // the same order.
    int (Mirolt::*setters[4])(uint32_t) = {&Mirolt::setMasterVolume, &Mirolt::setWaveVolume,
                                           &Mirolt::setMidiVolume, &Mirolt::setCDVolume};
    int (Mirolt::*getters[4])(uint32_t&) = {&Mirolt::getMasterVolume, &Mirolt::getWaveVolume,
                                            &Mirolt::getMidiVolume, &Mirolt::getCDVolume};
    const int lines[4] = {QXP_LINE_MASTER, QXP_LINE_WAVE, QXP_LINE_SYNTH, QXP_LINE_CD};
    for (int l = 0; l < 4; ++l) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "line " << l << " volume " << c.set);
            EXPECT_EQ((mixer.*setters[l])(c.set), 1);
            EXPECT_EQ(VolumeOf(lines[l]), c.stored);
            uint32_t v = 12345;
            EXPECT_EQ((mixer.*getters[l])(v), 1);
            EXPECT_EQ(v, c.stored);
        }
    }
    // Every volume in the range survives the trip through the gain.
    for (uint32_t v = 0; v <= 65535; ++v) {
        mixer.setWaveVolume(v);
        uint32_t back = 0;
        mixer.getWaveVolume(back);
        ASSERT_EQ(back, v);
    }
}

TEST_F(MixerTest, WithoutADeviceOpenFailsAndEveryLineIsMissing)
{
    qxt_UseNoAudioDriver();
    qxp_AudioSetLineGain(QXP_LINE_WAVE, 0.5f);
    Mirolt mixer;
    EXPECT_EQ(mixer.openMix(nullptr), 0);   // the system check shows the failure
    EXPECT_EQ(mixer.getStatus(), 15);
    EXPECT_EQ(mixer.m_pDevice->nNumDevs, 0u);
    EXPECT_EQ(mixer.m_pDevice->hMixer, 0);
    EXPECT_EQ(mixer.setMasterVolume(65535), 0);
    // The call answers 0 and leaves the gain at 0.5, yet the record takes the 100, which
    // getWaveVolume hands out below while answering 0 too.
    EXPECT_EQ(mixer.setWaveVolume(100), 0);
    uint32_t v = 7;
    EXPECT_EQ(mixer.getWaveVolume(v), 0);
    EXPECT_EQ(v, 100u);   // the record's value: the last one written
    EXPECT_FLOAT_EQ(qxp_AudioGetLineGain(QXP_LINE_MASTER), 1.0f);
    EXPECT_FLOAT_EQ(qxp_AudioGetLineGain(QXP_LINE_WAVE), 0.5f);
    EXPECT_EQ(mixer.closeMix(), 1);
    EXPECT_FLOAT_EQ(qxp_AudioGetLineGain(QXP_LINE_WAVE), 0.5f);
    EXPECT_FALSE(qxp_AudioIsOpen());
}

TEST_F(MixerTest, AfterCloseEveryCallAnswersZeroAndChangesNothing)
{
    Mirolt mixer;
    ASSERT_EQ(mixer.openMix(nullptr), 1);
    ASSERT_EQ(mixer.closeMix(), 1);
    EXPECT_EQ(mixer.m_pWave, nullptr);
    qxp_AudioSetLineGain(QXP_LINE_WAVE, 0.5f);
    uint32_t v = 77;
    EXPECT_EQ(mixer.getWaveVolume(v), 0);
    // With the record gone there is no value to hand out, so v keeps its 77, unlike the case of a
    // missing device, where the record still supplies one.
    EXPECT_EQ(v, 77u);
    EXPECT_EQ(mixer.setWaveVolume(1000), 0);
    EXPECT_EQ(mixer.getMasterVolume(v), 0);
    EXPECT_EQ(mixer.setCDVolume(1000), 0);
    EXPECT_EQ(mixer.closeMix(), 0);
    EXPECT_EQ(mixer.openMix(nullptr), 0);   // no records left to open with
    EXPECT_FLOAT_EQ(qxp_AudioGetLineGain(QXP_LINE_WAVE), 0.5f);
    EXPECT_FALSE(qxp_AudioIsOpen());
}

TEST_F(MixerTest, CopiesOwnTheirRecords)
{
    Mirolt original(nullptr);
    ASSERT_EQ(original.setWaveVolume(1234), 1);
    Mirolt assigned;
    // Assigned in a separate statement so that operator= runs on an object already built; written
    // as an initialiser it would call the copy constructor, which the next line covers.
    assigned = original;
    Mirolt constructed(original);
    for (const Mirolt* copy : {&assigned, &constructed}) {
        EXPECT_NE(copy->m_pDevice, original.m_pDevice);
        EXPECT_NE(copy->m_pMaster, original.m_pMaster);
        EXPECT_NE(copy->m_pWave, original.m_pWave);
        EXPECT_NE(copy->m_pMidi, original.m_pMidi);
        EXPECT_NE(copy->m_pCD, original.m_pCD);
        EXPECT_EQ(copy->m_pWave->nValue, 1234u);
        EXPECT_EQ(copy->m_pWave->nKey, original.m_pWave->nKey);
        EXPECT_EQ(copy->m_nSavedWave, original.m_nSavedWave);
        EXPECT_EQ(copy->getStatus(), original.getStatus());
    }

    // Closing the original leaves the copies whole and working.
    EXPECT_EQ(original.closeMix(), 1);
    EXPECT_TRUE(qxp_AudioIsOpen());
    EXPECT_EQ(assigned.setWaveVolume(999), 1);
    uint32_t v = 0;
    EXPECT_EQ(assigned.getWaveVolume(v), 1);
    EXPECT_EQ(v, 999u);
    EXPECT_EQ(constructed.closeMix(), 1);
    EXPECT_EQ(assigned.closeMix(), 1);
    EXPECT_FALSE(qxp_AudioIsOpen());   // every copy let its own reference go

    // Assigning a closed object drops the records, as on the original.
    Mirolt open(nullptr);
    // The assignment also has to give up the hold on the output that this object took when it was
    // built, since closeMix then answers 0 and the output must be closed all the same.
    open = original;
    EXPECT_EQ(open.m_pWave, nullptr);
    EXPECT_EQ(open.closeMix(), 0);
    EXPECT_FALSE(qxp_AudioIsOpen());
}

class MixerOutputTest : public TempDirTest {};

TEST_F(MixerOutputTest, TheWaveVolumeScalesTheMusicAndTheOtherLinesDoNot)
{
    const std::string out = m_dir + "/out.raw";
    qxt_UseDiskAudio(out);
    ASSERT_TRUE(qxt_WriteMp3("show/title.mp3", qxt_ToneSamples(4410, 2, 441.0, 22050, 16000), 2, 22050));
    Mirolt mixer;
    ASSERT_EQ(mixer.openMix(nullptr), 1);
    mixer.setMasterVolume(65535);
    mixer.setWaveVolume(65535 / 4);
    // Set to 0 so that the peak tells: if either of these two lines scaled the music, the peak
    // would be 0 and miss the lower bound.
    mixer.setMidiVolume(0);
    mixer.setCDVolume(0);
    Dashen music;
    music.openInterfaces(this);   // only the title clip is there
    music.play(0);
    ASSERT_TRUE(qxp_WaitMessage(10000)) << "the clip did not end";
    music.closeInterfaces();
    // Closed only after the clip has ended, because closeMix writes the old gains back and would
    // change the volume of music still playing.
    mixer.closeMix();

    std::vector<int16_t> s = qxt_ReadDiskAudio(out);
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    // A quarter of the tone's 16000 is 4000, so the peak must lie between 3400 and 4600; the
    // margin leaves room for the lossy MP3 coding.
    EXPECT_GT(peak, 16000 / 4 - 600);
    EXPECT_LT(peak, 16000 / 4 + 600);
}
