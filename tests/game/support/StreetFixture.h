// StreetFixture.h: the props and the people run frame by frame.
//
// StreetTest is the play-objects test (PlayObjectsFixture.h: texture cache,
// fonts and every picture of the queue and the head-up display) with what
// the props and the people load: a blocking prop model for every prop row
// under "gl/etc/" (frames 0..3, a 4 x 4 collision box), the item effects
// and the item text, the 18 people models, their shadow, the gift and the
// two zones. Sounds are loaded into the prop and voice slots on the sound
// library opened without a device, so they run on the injected performance
// counter (one count a millisecond, moved on with the frame clock). Start
// writes the play world with the given placements on the layers of map 1,
// makes the play scene and starts stage 1.
#ifndef STREET_FIXTURE_H
#define STREET_FIXTURE_H

#include "PlayObjectsFixture.h"

#include "DiskAudio.h"
#include "PropModelWriter.h"

#include "PlatformAudio.h"
#include "PlatformCounter.h"
#include "SoundClip.h"

#include "People.h"
#include "Props.h"
#include "QXMatrix.h"
#include "QXObjControl.h"
#include "QXSceneMap.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

class StreetTest : public PlayObjectsTest {
protected:
    // Last frames of the item effects (the can and the shoes loop from 52).
    static const int kEffectLastFrame = 60;
    static const int kShortLastFrame = 3;
    static const int kTextLastFrame = 5;
    static const int kPersonLastFrame = 230;

    void SetUp() override
    {
        PlayObjectsTest::SetUp();
        if (HasFatalFailure()) return;
        qxt_StartAsNewProcess();
        qxp_SetTestCounter(m_now, 1000);
        WriteSounds();
        g_pSound->openManager(nullptr);
        WritePictures();
        WriteModels();
        qxt_WritePlayWorld();
    }

    void TearDown() override
    {
        PlayObjectsTest::TearDown();
        qxp_UseRealCounter();
    }

    // A two-second sound in every prop slot and in the voice set at 286
    // (people of models 0, 1, 3, 13 and 17).
    void WriteSounds()
    {
        std::vector<int16_t> samples(11025 * 2);
        for (size_t i = 0; i < samples.size(); i++) samples[i] = static_cast<int16_t>(300 + i % 500);
        const std::string wav = qxt_Wav16(samples, 1, 11025);
        std::vector<unsigned> slots = {417, 418, 419, 420, 421, 422, 423, 424, 426, 427, 429, 430,
                                       431, 432, 433, 434, 446, 447, 449, 450, 451, 454, 455};
        for (unsigned s = 286; s < 318; s++) slots.push_back(s);
        for (unsigned slot : slots) WriteFile(OnDisk(g_SoundTable[slot].pszPath), wav);
    }

    // Every model the props and the people load.
    void WriteModels()
    {
        const ModelEntry_t* tables[] = {g_aTreeModels, g_aItemModels, g_aStreetModels, g_aLandmarkModels};
        const uint32_t counts[] = {PROPS_TREE_ROWS, PROPS_ITEM_ROWS, PROPS_STREET_ROWS, PROPS_LANDMARK_ROWS};
        for (int t = 0; t < 4; t++)
            for (uint32_t r = 0; r < counts[t]; r++)
                ASSERT_TRUE(qxt_WritePropModel("gl/etc/" + OnDisk(tables[t][r].file), kShortLastFrame));
        for (uint32_t i = 0; i < PROPS_ITEM_EFFECTS; i++) {
            const int last = (i == 0 || i == 5) ? kEffectLastFrame : kShortLastFrame;
            ASSERT_TRUE(qxt_WriteScreenPicture("gl/etc/" + OnDisk(g_aItemEffects[i].file), last));
        }
        ASSERT_TRUE(qxt_WriteScreenPicture("gl/etc/item/i_text_ani.qx3", kTextLastFrame, 6));
        for (uint32_t m = 0; m < PEOPLE_MODEL_COUNT; m++)
            ASSERT_TRUE(qxt_WriteScreenPicture("gl/char/man/" + std::string(g_aPeopleModels[m].file),
                                               kPersonLastFrame));
        ASSERT_TRUE(qxt_WriteScreenPicture("gl/char/man/shadow.qx3", 0, 0, 3));
        ASSERT_TRUE(qxt_WriteScreenPicture("gl/mission/gift/gift.qx3", kShortLastFrame, 0, 5));
        ASSERT_TRUE(qxt_WriteScreenPicture("gl/etc/zone/sendzone.qx3", kShortLastFrame, 0, 7));
        ASSERT_TRUE(qxt_WriteScreenPicture("gl/etc/zone/receivezone.qx3", kShortLastFrame, 0, 9));
    }

    // The placements of map 1's layers (layer 0 first; layers not given are
    // empty), the play scene and a start of stage 1 with the rider standing
    // at the origin, heading 180 (facing +y), arm behind it.
    void Start(const std::vector<std::vector<qxt_Placement>>& layers)
    {
        for (int k = 0; k < 6; k++)
            qxt_WritePlayOption("map1" + std::to_string(k),
                                k < static_cast<int>(layers.size()) ? layers[k] : std::vector<qxt_Placement>());
        MakeScene(false);
        ASSERT_NE(g_pProps, nullptr);
        ASSERT_NE(g_pPeople, nullptr);
        g_pPlayScene->StartStage1();
        g_fHeading = 180.0f;
        g_vPlayerDir = CQXVector(0, -30, 0);
        PutRider(CQXVector(0, 0, 0));
    }

    // A path of the game's tables ("sound\x.wav") as a file of the working directory.
    static std::string OnDisk(const char* path)
    {
        std::string s(path);
        std::replace(s.begin(), s.end(), '\\', '/');
        return s;
    }

    // A placement's extra word holding a float.
    static uint32_t FloatBits(float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, sizeof(u));
        return u;
    }

    // One props frame (update and drawing, then the near pass) at the
    // clock, then the clock one frame on.
    void PropsStep()
    {
        g_pProps->Frame(m_now);
        g_pProps->DrawNear(m_now);
        Wait(m_step);
    }

    // One people frame (update, drawing, markers), then the clock one frame on.
    void PeopleStep()
    {
        g_pPeople->Frame(m_now);
        g_pPeople->DrawMarkers(m_now);
        Wait(m_step);
    }

    // 1 while a slot plays.
    static int Playing(unsigned slot) { return g_pSound->isPlaySound(slot); }

    // Stops every slot that may play in these tests.
    static void Silence()
    {
        for (unsigned s = 280; s < 460; s++) g_pSound->stopSound(s);
    }

    // The volume last set on a slot (hundredths of a decibel).
    static int Volume(unsigned slot)
    {
        const CSoundClip* clip = g_SoundTable[slot].pClip;
        return clip != nullptr ? qxp_SoundGetVolume(clip->GetBuffer(0)) : 1;
    }

    // Record i of a prop row's list on layer L.
    static Prop_t& PropOf(OptObjectRow_t<Prop_t>* rows, uint32_t row, int layer = 0, uint32_t i = 0)
    {
        return rows[row].lists[layer]->records[i];
    }

    // Record i of a people row's list.
    static Pedestrian_t& PersonOf(PeopleRow_t* rows, uint32_t row, uint32_t i = 0)
    {
        return rows[row].list->records[i];
    }

    // The current map's culling frustum made to take only points with x
    // below maxX (the map has not drawn, so no other plane limits it).
    static void SeeOnlyBelowX(float maxX)
    {
        float* plane = g_aWorldMaps[1].map->m_pViewVolume->m_fPlane[0];
        plane[0] = -1.0f;
        plane[1] = 0.0f;
        plane[2] = 0.0f;
        plane[3] = maxX;
    }
};

#endif
