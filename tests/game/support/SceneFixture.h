// SceneFixture.h: the front-end screens run frame by frame in a test.
//
// SceneTest makes, in a fresh temporary working directory with a real GL
// context and through the program's services, what the screens work with:
// the engine with its texture cache, fonts, fade and 2.5D overlay, the
// settings store, the sound library with a long sound in every slot the
// screens use, the music library with a short clip for each of theirs, the
// I/O board on a scripted input, the game flow (its sprite camera and
// lamps) and the frame clock.
// The audio output has no device, so sounds and music run on the injected
// performance counter (1000 counts a second, one count a millisecond), which
// each frame moves on with the screens' time: a sound's play position then
// tells when it was last started.
#ifndef SCENE_FIXTURE_H
#define SCENE_FIXTURE_H

#include "DiskAudio.h"
#include "MessageCapture.h"
#include "Mp3Fixture.h"
#include "NewProcess.h"
#include "ScreenPictureWriter.h"
#include "ProgramFixture.h"
#include "WavWriter.h"

#include "GameConfig.h"
#include "GameFlow.h"

#include "Dashen.h"
#include "Lumeth.h"
#include "MusicClip.h"
#include "PlatformAudio.h"
#include "PlatformCounter.h"
#include "QXEffFade.h"
#include "Sarrik.h"
#include "SarrikScript.h"
#include "SoundClip.h"
#include "SoundTable.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class SceneTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        qxt_StartAsNewProcess();
        qxp_SetTestCounter(m_now, 1000);
        WriteSounds();
        WriteMusic();
        // The missing font images and the empty sound slots are reported
        // here; the tests look only at what the screens say.
        testing::internal::CaptureStderr();
        MakeProgramObjects(SERVICES_ENGINE | SERVICE_SETTINGS | SERVICE_DEVICES);
        g_pSound->openManager(nullptr);
        g_pMusic->openInterfaces(nullptr);
        testing::internal::GetCapturedStderr();
        g_pIO->openInterface();
        qxp_SarrikRunScript({});
        g_nStartLampTime = 0;
        g_nSelectLampTime = 0;
        MakeGameFlow();
        MakeProgramObjects(SERVICE_CLOCK);
        // The fade every screen starts from: finished, revealed.
        g_pFade->QxFadeClose();
        CQXEffFade::s_iStepCount = 0;
    }

    void TearDown() override
    {
        qxp_SarrikEndScript();
        // The game flow deletes the scenes it holds.
        FreeGameFlow();
        FreeProgramObjects();
        qxp_UseRealCounter();
        ProgramTest::TearDown();
    }

    // A path of the game's tables ("sound\x.wav") as a file of the working directory.
    static std::string OnDisk(const char* path)
    {
        std::string s(path);
        std::replace(s.begin(), s.end(), '\\', '/');
        return s;
    }

    // Four seconds of sound in every slot a front-end screen plays.
    void WriteSounds()
    {
        static const unsigned slots[] = {0, 2, 3, 4, 7, 8, 9, 10, 11, 352, 353, 357, 359, 360, 361, 362, 364, 448};
        std::vector<int16_t> samples(11025 * 4);
        for (size_t i = 0; i < samples.size(); i++) samples[i] = static_cast<int16_t>(500 + i % 700);
        const std::string wav = qxt_Wav16(samples, 1, 11025);
        for (unsigned slot : slots) WriteFile(OnDisk(g_SoundTable[slot].pszPath), wav);
    }

    // A one-second clip for every music clip a front-end screen plays.
    void WriteMusic()
    {
        ASSERT_TRUE(qxt_WriteMp3("tone.mp3", qxt_ToneSamples(22050, 2, 440.0, 22050, 3000), 2, 22050));
        const std::string mp3 = ReadFile("tone.mp3");
        for (int clip : {0, 1, 2, 3, 6, 10}) WriteFile(OnDisk(g_MusicTable[clip].pPath), mp3);
    }

    // One game frame at m_now: the board's update, the screen's step, the
    // lamps sent; then the clock and the counter move on by a 16 ms tick.
    int Frame(const std::function<int(uint32_t)>& step)
    {
        g_pIO->update();
        const int answer = step(m_now);
        g_pIO->updateLampState();
        m_now += 16;
        qxp_AdvanceTestCounter(16);
        return answer;
    }

    // Frames until the screen answers non-zero or limit frames have run;
    // answers the frames run (limit + 1 when it never answered).
    int RunUntilDone(const std::function<int(uint32_t)>& step, int limit)
    {
        for (int n = 1; n <= limit; n++)
            if (Frame(step)) return n;
        return limit + 1;
    }

    // 1 while the sound of a slot plays.
    static int Playing(unsigned slot) { return g_pSound->isPlaySound(slot); }

    // Milliseconds the sound of a slot has played since it was last started.
    static size_t PlayedMs(unsigned slot)
    {
        const CSoundClip* clip = g_SoundTable[slot].pClip;
        if (!clip) return 0;
        return qxp_SoundGetPosition(clip->GetBuffer(0)) * 1000 / 22050;
    }

    // Stops a slot so that a later start shows as playing again.
    static void Silence(unsigned slot) { g_pSound->stopSound(slot); }

    // 1 while a music clip runs (started and not stopped).
    static int MusicRunning(int clip)
    {
        const CMusicClip* c = g_MusicTable[clip].pClip;
        return c && c->m_bRunning ? 1 : 0;
    }

    static GameSettings_t* Settings() { return g_pConfig->GetSettings(); }

    uint32_t m_now = 100000;   // the time of the next frame (ms)
};

#endif
