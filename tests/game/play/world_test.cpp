// Tests of the world on the real GL context: the three small maps written
// by the play-world writer, their option layers, the start points and
// what a start sets (rider, camera state, projection), the intro camera
// walk, the per-frame hand-over to the scene map, the view test, and the
// trains of map 2 on their built-in paths.
#include <gtest/gtest.h>

#include "PlayFixture.h"

#include "DiskAudio.h"
#include "PlatformAudio.h"
#include "PlatformCounter.h"
#include "SoundClip.h"
#include "SoundTable.h"
#include "WavWriter.h"

#include "QXCameraWalk.h"
#include "QXObjControl.h"
#include "QXOption.h"
#include "QXSceneMap.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

class WorldTest : public PlayTest {
protected:
    // The index of the start point the rider stands at (camera n at x = 10 n).
    static int StartIndex() { return (int)std::lround(g_vPlayerPos.x / 10.0f); }

    void TearDown() override
    {
        PlayTest::TearDown();
        qxp_UseRealCounter();
    }

    // The trains' looping sound on disk and loaded, on an output without a
    // device whose clock stands still.
    void LoadTrainSound()
    {
        qxt_UseNoAudioDriver();
        qxp_SetTestCounter(m_now, 1000);
        std::vector<int16_t> samples(11025);
        for (size_t i = 0; i < samples.size(); i++) samples[i] = static_cast<int16_t>(200 + i % 300);
        std::string path = g_SoundTable[WORLD_TRAIN_SOUND].pszPath;
        std::replace(path.begin(), path.end(), '\\', '/');
        WriteFile(path, qxt_Wav16(samples, 1, 11025));
        g_pSound->openManager(nullptr);
        ASSERT_NE(g_SoundTable[WORLD_TRAIN_SOUND].pClip, nullptr);
    }

    // The volume last set on the trains' sound (hundredths of a decibel).
    static int TrainVolume()
    {
        const CSoundClip* clip = g_SoundTable[WORLD_TRAIN_SOUND].pClip;
        return clip != nullptr ? qxp_SoundGetVolume(clip->GetBuffer(0)) : 1;
    }

    // Number of points of a train path before its end mark.
    static int PathLength(const float* p)
    {
        int n = 0;
        while (p[n * 3] != 0.0f) n++;
        return n;
    }
};

}   // namespace

// ---- loading ---------------------------------------------------------------------

TEST_F(WorldTest, EveryMapLoadsItsLayersInOrder)
{
    MakeScene();
    const uint32_t layers[3] = {1, 6, 5};
    for (uint32_t m = 0; m < 3; m++) {
        SCOPED_TRACE(m);
        g_pWorld->m_nCurrentMap = m;
        uint32_t count = 0;
        CQXOption* options = g_pWorld->GetOptionLayers(&count);
        EXPECT_EQ(count, layers[m]);
        EXPECT_EQ(g_pWorld->GetBaseOption(), &options[0]);
        for (uint32_t k = 0; k < count; k++) {
            QX_OPT_POS_t* trees = options[k].GetTypePosition(40);
            ASSERT_NE(trees, nullptr);
            ASSERT_EQ(trees->count, 1);
            EXPECT_EQ(trees->pos[0].x, (float)k);   // layer k has its own file
        }
        EXPECT_EQ(g_aWorldMaps[m].walk->GetCameraLength(), 6);
    }
    EXPECT_NE(g_pWorld->m_pSky, nullptr);
    EXPECT_NE(g_pWorld->m_pTrain, nullptr);
}

TEST_F(WorldTest, ASecondWorldReadsEachOptionFileOnce)
{
    // The option arrays live for the whole program; a world made again
    // must not add the files' placements a second time.
    MakeScene();
    MakePlayScene();
    QX_OPT_POS_t* trees = g_aMap1Options[3].GetTypePosition(40);
    ASSERT_NE(trees, nullptr);
    EXPECT_EQ(trees->count, 1);
}

// ---- start points ------------------------------------------------------------------

TEST_F(WorldTest, StartPlacesRiderControlCameraAndProjection)
{
    MakeScene();
    CameraSetup_t* cam = g_pConfig->GetCameraSetup();
    cam->fov = 50.0f;
    cam->targetLength = 40;
    cam->eyeHeight = 3;
    cam->targetHeight = 7;
    g_fSpeed = 0.5f;
    g_pWorld->SelectMap1();

    int index = g_aWorldMaps[1].walk->m_iCameraIndex;
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 6);
    EXPECT_EQ(StartIndex(), index);   // the map's camera of the same index
    EXPECT_NEAR(g_vPlayerPos.y, 0.0f, 1e-3);
    EXPECT_NEAR(g_vPlayerPos.z, 0.0f, 1e-3);
    EXPECT_NEAR(g_fHeading, 180.0f, 0.05);
    EXPECT_EQ(g_fSpeed, 0.0f);
    EXPECT_EQ(g_nTargetHeight, 7);
    EXPECT_EQ(g_nEyeHeight, 3);
    EXPECT_EQ(g_vCameraOffset, g_vPlayerDir);
    EXPECT_EQ(g_vPrevPlayerPos, g_vPlayerPos);
    EXPECT_EQ(g_fCameraFollow, 0.1f);
    EXPECT_EQ(g_pModelControl->m_pMap, g_aWorldMaps[1].map);

    std::vector<float> p = qxt_GetFloats(GL_PROJECTION_MATRIX, 16);
    const float f = 1.0f / std::tan(25.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(p[5], f, 1e-4);
    EXPECT_NEAR(p[0], f / 1.3334f, 1e-4);
    EXPECT_NEAR(p[10], -(2000.0f + 1.0f) / (2000.0f - 1.0f), 1e-4);
    EXPECT_EQ(qxt_GetInt(GL_MATRIX_MODE), GL_MODELVIEW);
    std::vector<float> mv = qxt_GetFloats(GL_MODELVIEW_MATRIX, 16);
    EXPECT_EQ(mv[0], 1.0f);
    EXPECT_EQ(mv[12], 0.0f);
}

TEST_F(WorldTest, StartAtAPointTheWalkHasOrElseAtRandom)
{
    MakeScene();
    g_pWorld->m_nCurrentMap = 1;
    g_pWorld->SetupStartAt(4);
    EXPECT_EQ(g_aWorldMaps[1].walk->m_iCameraIndex, 4);
    EXPECT_EQ(StartIndex(), 4);

    // Four scripts: index 4 and -1 are not there, a random one is taken.
    FreePlayScene();
    qxt_WritePlayMap("map10", 6, 4);
    MakePlayScene();
    g_pWorld->m_nCurrentMap = 1;
    std::set<int> seen;
    for (int i = 0; i < 40; i++) {
        g_pWorld->SetupStartAt(i % 2 ? 4 : -1);
        int index = g_aWorldMaps[1].walk->m_iCameraIndex;
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 4);
        EXPECT_EQ(StartIndex(), index);
        seen.insert(index);
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(WorldTest, AMapWithoutScriptsStartsAtItsFirstPoint)
{
    qxt_WritePlayWorld();
    qxt_WritePlayMap("map20", 3, 0);
    MakeScene(false);
    g_pWorld->SelectMap2();
    EXPECT_EQ(StartIndex(), 0);
    int frames = 0;   // nothing to walk: only the blend back
    while (!g_pWorld->PlayIntroCamera() && frames < 100) frames++;
    EXPECT_LE(frames, 12);
}

// ---- per frame -----------------------------------------------------------------------

TEST_F(WorldTest, IntroCameraWalksThenBlendsBack)
{
    MakeScene();
    g_pWorld->SelectMap0();
    int frames = 0;
    while (!g_pWorld->PlayIntroCamera() && frames < 100) frames++;
    EXPECT_GT(frames, 1);
    EXPECT_LT(frames, 100);
}

TEST_F(WorldTest, DrawRaisesTheEyeAndHandsTheFrameToTheMap)
{
    CPlayScene* s = MakeScene();
    s->StartStage1();
    g_vCameraOffset.z = 4.0f;
    g_vCameraEye = CQXVector(1, 2, 10);
    g_pWorld->Draw();
    EXPECT_EQ(g_vCameraEye.z, 14.0f);
    MAP_UPDATA_t* u = g_aWorldMaps[1].map->m_pUpdate;
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->cameraPos, &g_vCameraEye);
    EXPECT_EQ(u->cameraTarget, &g_vCameraTarget);
    EXPECT_EQ(u->playerPos, &g_vPlayerPos);
    EXPECT_EQ(u->ahead, 1200.0f);
    EXPECT_EQ(u->side, 500.0f);
    EXPECT_EQ(u->behind, 250.0f);
}

TEST_F(WorldTest, ViewTestFollowsTheStageCamera)
{
    CPlayScene* s = MakeScene();
    s->StartStage1();
    for (int i = 0; i < 3; i++) s->UpdatePlay(m_now + 16 * i);
    // The camera stands behind the rider (towards -y) and looks along +y.
    CQXVector ahead(g_vPlayerPos.x, g_vPlayerPos.y + 100.0f, g_vPlayerPos.z);
    CQXVector behind(g_vPlayerPos.x, g_vPlayerPos.y - 400.0f, g_vPlayerPos.z);
    EXPECT_EQ(g_pWorld->IsVisible(ahead), 1);
    EXPECT_EQ(g_pWorld->IsVisible(behind), 0);
    EXPECT_EQ(g_pWorld->GetWayType(), 0);
}

// ---- trains ---------------------------------------------------------------------------

TEST_F(WorldTest, TrainPathsRunStraightTwoUnitsApart)
{
    const float* paths[2] = {g_aTrain1Path, g_aTrain2Path};
    const int counts[2] = {494, 493};
    const float ends[2][4] = {{4296.28f, 1545.75f, 3729.10f, 738.45f},
                              {3751.90f, 726.90f, 4317.68f, 1532.75f}};
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        const float* p = paths[i];
        ASSERT_EQ(PathLength(p), counts[i]);
        int last = counts[i] - 1;
        EXPECT_NEAR(p[0], ends[i][0], 1e-3);
        EXPECT_NEAR(p[1], ends[i][1], 1e-3);
        EXPECT_NEAR(p[last * 3], ends[i][2], 1e-2);
        EXPECT_NEAR(p[last * 3 + 1], ends[i][3], 1e-2);
        for (int k = 1; k < counts[i]; k++) {
            float dx = p[k * 3] - p[k * 3 - 3], dy = p[k * 3 + 1] - p[k * 3 - 2];
            EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 2.0f, 0.01f);
            EXPECT_EQ(p[k * 3 + 2], 393.622f);
        }
    }
}

TEST_F(WorldTest, TrainsMoveOnePointPerFrameAndRestartAfterTheirEnd)
{
    CPlayScene* s = MakeScene();
    LoadTrainSound();
    s->StartStage2();
    Train_t& t1 = g_aTrains[0];
    EXPECT_EQ(*t1.start, CQXVector(g_aTrain1Path[0], g_aTrain1Path[1], g_aTrain1Path[2]));
    EXPECT_EQ(*t1.position, CQXVector(g_aTrain1Path[3], g_aTrain1Path[4], g_aTrain1Path[5]));
    g_pObjControl->SetPosition(*t1.start, *t1.position);
    EXPECT_EQ(t1.heading, g_pObjControl->GetRotZDegree());

    // Next to the first train: it is drawn and its sound follows it.
    g_vPlayerPos = CQXVector(4296.0f, 1545.0f, 393.0f);
    for (int frame = 1; frame <= 492; frame++) {
        g_pWorld->DrawTrains();
        const float* p = g_aTrain1Path + (frame + 1) * 3;
        ASSERT_EQ(*t1.position, CQXVector(p[0], p[1], p[2])) << frame;
    }
    // The end mark: one frame neither moved nor drawn, then the first point.
    CQXVector last = *t1.position;
    g_pWorld->DrawTrains();
    EXPECT_EQ(*t1.position, last);
    g_pWorld->DrawTrains();
    EXPECT_EQ(*t1.position, CQXVector(g_aTrain1Path[0], g_aTrain1Path[1], g_aTrain1Path[2]));

    // Far from both trains nothing is drawn and the sound is stopped.
    ASSERT_EQ(g_pSound->isPlaySound(WORLD_TRAIN_SOUND), 1) << "the sound plays while a train is near";
    g_vPlayerPos = CQXVector(0, 0, 0);
    g_pWorld->DrawTrains();
    EXPECT_EQ(g_pSound->isPlaySound(WORLD_TRAIN_SOUND), 0);

    // A new stage 2 puts both trains back at their starts.
    s->StartStage2();
    EXPECT_EQ(*g_aTrains[1].position,
              CQXVector(g_aTrain2Path[3], g_aTrain2Path[4], g_aTrain2Path[5]));
}

TEST_F(WorldTest, TrainSoundFollowsTheNearestDrawnTrain)
{
    // Started looping while a train is drawn; its volume is -7 hundredths
    // of a decibel per unit of the nearest drawn train's distance (three
    // dimensions, truncated toward zero), at most -10000; stopped when no
    // train is drawn.
    CPlayScene* s = MakeScene();
    LoadTrainSound();
    s->StartStage2();
    struct Case {
        CQXVector offset;   // rider minus the first train's next point
        int volume;
    };
    const Case cases[] = {
        {CQXVector(0.0f, 0.0f, 0.0f), 0},
        {CQXVector(10.0f, 0.0f, 0.0f), -70},
        {CQXVector(0.0f, 0.0f, -100.5f), -703},     // -703.5 truncated toward zero
        {CQXVector(30.0f, 0.0f, 40.0f), -350},      // the distance is three-dimensional
        {CQXVector(0.0f, 480.0f, 0.0f), -3360},     // inside the box
        {CQXVector(0.0f, 0.0f, 2000.0f), -10000},   // the box is flat: drawn, at silence
    };
    int frame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        frame++;
        const float* p = g_aTrain1Path + (frame + 1) * 3;
        g_vPlayerPos = CQXVector(p[0] + c.offset.x, p[1] + c.offset.y, p[2] + c.offset.z);
        g_pSound->setVolume(WORLD_TRAIN_SOUND, -1234);
        g_pWorld->DrawTrains();
        ASSERT_EQ(*g_aTrains[0].position, CQXVector(p[0], p[1], p[2]));
        EXPECT_EQ(g_pSound->isPlaySound(WORLD_TRAIN_SOUND), 1);
        EXPECT_EQ(TrainVolume(), c.volume);
    }

    // Just outside the box (x and y apart by 500 or more): nothing drawn,
    // the sound stopped and its volume left alone.
    for (const CQXVector& off : {CQXVector(500.0f, 0.0f, 0.0f), CQXVector(0.0f, -500.0f, 0.0f)}) {
        frame++;
        const float* p = g_aTrain1Path + (frame + 1) * 3;
        g_vPlayerPos = CQXVector(p[0] + off.x, p[1] + off.y, p[2]);
        g_pSound->playSound(WORLD_TRAIN_SOUND, 1);
        g_pSound->setVolume(WORLD_TRAIN_SOUND, -1234);
        g_pWorld->DrawTrains();
        EXPECT_EQ(g_pSound->isPlaySound(WORLD_TRAIN_SOUND), 0) << off.x << " " << off.y;
        EXPECT_EQ(TrainVolume(), -1234);
    }

    // Where the two trains pass each other both are drawn: the nearer one
    // sets the volume.
    while (true) {
        frame++;
        const float* a = g_aTrain1Path + (frame + 1) * 3;
        const float* b = g_aTrain2Path + (frame + 1) * 3;
        if (std::fabs(a[0] - b[0]) < 100.0f && std::fabs(a[1] - b[1]) < 100.0f) break;
        ASSERT_LT(frame, 480);
        g_pWorld->DrawTrains();
    }
    const float* a = g_aTrain1Path + (frame + 1) * 3;
    const float* b = g_aTrain2Path + (frame + 1) * 3;
    // The rider 20 units beyond the first train, away from the second: the
    // first is the nearer though the second is measured after it.
    CQXVector ab(b[0] - a[0], b[1] - a[1], 0.0f);
    const float len = std::sqrt(ab.x * ab.x + ab.y * ab.y);
    ASSERT_GT(len, 25.0f);
    g_vPlayerPos = CQXVector(a[0] - ab.x / len * 20.0f, a[1] - ab.y / len * 20.0f, a[2]);
    g_pWorld->DrawTrains();
    EXPECT_EQ(*g_aTrains[0].position, CQXVector(a[0], a[1], a[2]));
    EXPECT_EQ(*g_aTrains[1].position, CQXVector(b[0], b[1], b[2]));
    const float nearer = CPlayScene::DistanceToPlayer(*g_aTrains[0].position);
    EXPECT_LT(nearer, CPlayScene::DistanceToPlayer(*g_aTrains[1].position));
    EXPECT_EQ(TrainVolume(), static_cast<int>(-7.0f * nearer));
}
