// CarsFixture.h: the trigger cars and the moving traffic run frame by frame.
//
// CarsTest is the play test (PlayFixture.h) with what the cars work with:
// the seven small car models under "gl/car/", a sound in every horn and
// engine slot (391 to 443) on the sound library opened without a device,
// so sounds run on the injected performance counter (one count a
// millisecond, moved on with each frame), and the play world on disk.
// StartStage makes the play scene (which makes the trigger cars and the
// traffic) and starts a stage on it.
#ifndef CARS_FIXTURE_H
#define CARS_FIXTURE_H

#include "PlayFixture.h"

#include "CarModelWriter.h"
#include "DiskAudio.h"
#include "WavWriter.h"

#include "PlatformAudio.h"
#include "PlatformCounter.h"
#include "SoundClip.h"
#include "SoundTable.h"
#include "Traffic.h"
#include "TriggerCars.h"

#include "QXModelControl.h"
#include "QXSceneMap.h"

#include <algorithm>
#include <string>
#include <vector>


class CarsTest : public PlayTest {
protected:
    static const unsigned kFirstSlot = 391;   // blocked honks, engines, horns: 391..443
    static const unsigned kLastSlot = 443;

    void SetUp() override
    {
        PlayTest::SetUp();
        if (HasFatalFailure()) return;
        qxt_StartAsNewProcess();
        qxp_SetTestCounter(m_now, 1000);
        std::vector<int16_t> samples(11025 * 2);   // two seconds
        for (size_t i = 0; i < samples.size(); i++) samples[i] = static_cast<int16_t>(300 + i % 500);
        const std::string wav = qxt_Wav16(samples, 1, 11025);
        for (unsigned slot = kFirstSlot; slot <= kLastSlot; slot++)
            WriteFile(OnDisk(g_SoundTable[slot].pszPath), wav);
        g_pSound->openManager(nullptr);
        ASSERT_TRUE(qxt_WriteCarModels());
        qxt_WritePlayWorld();
    }

    void TearDown() override
    {
        PlayTest::TearDown();
        qxp_UseRealCounter();
    }

    // A path of the game's tables ("sound\x.wav") as a file of the working directory.
    static std::string OnDisk(const char* path)
    {
        std::string s(path);
        std::replace(s.begin(), s.end(), '\\', '/');
        return s;
    }

    // The play scene and a start of stage 1 (or 2), with the rider put at
    // rider afterwards (standing: its last move ends where it started).
    void StartStage(int stage = 1, CQXVector rider = CQXVector(0, 0, 0))
    {
        MakeScene(false);
        ASSERT_NE(g_pTriggerCars, nullptr);
        ASSERT_NE(g_pTraffic, nullptr);
        if (stage == 1)
            g_pPlayScene->StartStage1();
        else
            g_pPlayScene->StartStage2();
        PutRider(rider);
    }

    // Moves the clock and the sound counter on by one 16 ms frame.
    void Tick()
    {
        m_now += m_step;
        qxp_AdvanceTestCounter(m_step);
    }

    // 1 while a slot plays.
    static int Playing(unsigned slot) { return g_pSound->isPlaySound(slot); }

    // The slot among lo..hi - 1 that plays, or -1 (the first when several do).
    static int PlayingIn(unsigned lo, unsigned hi)
    {
        for (unsigned s = lo; s < hi; s++)
            if (g_pSound->isPlaySound(s)) return static_cast<int>(s);
        return -1;
    }

    // Number of slots among lo..hi - 1 that play.
    static int CountPlaying(unsigned lo, unsigned hi)
    {
        int n = 0;
        for (unsigned s = lo; s < hi; s++) n += g_pSound->isPlaySound(s) ? 1 : 0;
        return n;
    }

    // The volume last set on a slot (hundredths of a decibel).
    static int Volume(unsigned slot)
    {
        const CSoundClip* clip = g_SoundTable[slot].pClip;
        return clip != nullptr ? qxp_SoundGetVolume(clip->GetBuffer(0)) : 1;
    }

    // Stops every sound of the car slots.
    static void SilenceAll()
    {
        for (unsigned s = kFirstSlot; s <= kLastSlot; s++) g_pSound->stopSound(s);
    }

    // The current map's culling frustum made to take only points with x
    // below maxX (the map has not drawn, so no other plane limits it).
    static void SeeOnlyBelowX(int map, float maxX)
    {
        float* plane = g_aWorldMaps[map].map->m_pViewVolume->m_fPlane[0];
        plane[0] = -1.0f;
        plane[1] = 0.0f;
        plane[2] = 0.0f;
        plane[3] = maxX;
    }
};

#endif
