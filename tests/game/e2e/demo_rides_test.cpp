// End-to-end test of the recorded rides on the demonstration tree: the
// attract cycle, run as it runs after power-on, replays the how-to run on
// map 0 and the demonstration game on map 1 from the tree's recordings, and
// in both the rider rides the streets: never inside a building, on the
// roadway (not the kerb) at least nine frames in ten, and a long way. The
// how-to run starts at a random start point of map 0, so it is also
// replayed from every one.
#include "GameCycleFixture.h"

#include "CityLayout.h"
#include "DemoTreeLines.h"
#include "PlayGlobals.h"
#include "QXCameraWalk.h"

#include <cmath>

class DemoRidesReplayTest : public GameCycleTest {
protected:
    // Runs frames while the attract cycle stays in state, at most 4000,
    // checking the rider on map's streets each frame; answers the distance
    // ridden.
    float RideWhile(uint32_t state, uint32_t map, const std::string& what)
    {
        const std::vector<qxd_Building> buildings = qxd_CityBuildings(static_cast<int>(map));
        CQXVector last = g_vPlayerPos;
        float ridden = 0.0f;
        int frames = 0, offRoad = 0;
        for (; frames < 4000 && g_pGameFlow->m_nAttractState == state; frames++) {
            Frame();
            const CQXVector& p = g_vPlayerPos;
            ridden += std::hypot(p.x - last.x, p.y - last.y);
            last = p;
            EXPECT_FALSE(qxd_InBuilding(buildings, p.x, p.y)) << what << " frame " << frames << " at " << p.x << ", "
                                                              << p.y;
            offRoad += !qxd_OnRoadway(static_cast<int>(map), p.x, p.y);
        }
        EXPECT_LT(frames, 4000) << what << ": the run did not end";
        EXPECT_LT(offRoad, frames / 10) << what;   // the kerb now and then, from a start the ride was not recorded at
        return ridden;
    }
};

TEST_F(DemoRidesReplayTest, TheAttractCycleRidesBothRecordedRunsOnTheStreets)
{
    ASSERT_TRUE(qxt_LinkDemoTree(QX_DEMO_TREE)) << "no demonstration tree at " << QX_DEMO_TREE;
    ASSERT_TRUE(Start());
    glEnable(GL_SCISSOR_TEST);   // nothing here looks at the pixels
    glScissor(0, 0, 1, 1);
    ASSERT_TRUE(RunUntil([] { return g_nBootState == BOOT_GAME; }, 3000)) << Log();

    const struct {
        uint32_t state;
        uint32_t map;
        float distance;   // at least this far along the ride
    } runs[] = {{ATTRACT_HOWTO_RUN, 0, 1000.0f}, {ATTRACT_DEMO_GAME, 1, 2500.0f}};
    for (const auto& run : runs) {
        ASSERT_TRUE(RunUntil([&] { return g_pGameFlow->m_nAttractState == run.state; }, 20000)) << Log();
        ASSERT_EQ(g_pWorld->m_nCurrentMap, run.map);
        EXPECT_GT(RideWhile(run.state, run.map, "map " + std::to_string(run.map)), run.distance);
    }
    Close();
}

TEST_F(DemoRidesReplayTest, TheHowToRunKeepsToTheStreetsFromEveryStartPoint)
{
    ASSERT_TRUE(qxt_LinkDemoTree(QX_DEMO_TREE)) << "no demonstration tree at " << QX_DEMO_TREE;
    ASSERT_TRUE(Start());
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    ASSERT_TRUE(RunUntil([] { return g_nBootState == BOOT_GAME; }, 3000)) << Log();
    ASSERT_NE(g_aWorldMaps[0].walk, nullptr);
    const int starts = g_aWorldMaps[0].walk->GetCameraLength();
    ASSERT_GT(starts, 1);
    for (int k = 0; k < starts; k++) {
        // The run as the attract cycle starts it, then put at start point k.
        g_pGameFlow->m_nAttractState = ATTRACT_HOWTO_RUN;
        g_pPlayScene->StartHowToDemo();
        g_pWorld->SetupStartAt(k);
        EXPECT_GT(RideWhile(ATTRACT_HOWTO_RUN, 0, "start point " + std::to_string(k)), 1000.0f) << k;
    }
    Close();
}

// Both recorded runs replay the same on a slow machine: with frames 40 ms
// apart (the frame tick runs late) the rider takes the same path, sample by
// sample, as with frames 16 ms apart. The rider moves by the recorded bytes
// and its speed per frame; what runs on real milliseconds (the rider's and
// the people's animation steps, the clocks, the how-to run's panels, which
// hold the rider and the recording while they show) must not change where
// it rides.
TEST_F(DemoRidesReplayTest, BothRecordedRunsRideTheSamePathOnSlowFrames)
{
    ASSERT_TRUE(qxt_LinkDemoTree(QX_DEMO_TREE)) << "no demonstration tree at " << QX_DEMO_TREE;
    ASSERT_TRUE(Start());
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    ASSERT_TRUE(RunUntil([] { return g_nBootState == BOOT_GAME; }, 3000)) << Log();
    const struct {
        uint32_t state;
        const char* name;
    } runs[] = {{ATTRACT_HOWTO_RUN, "the how-to run"}, {ATTRACT_DEMO_GAME, "the demonstration game"}};
    for (const auto& run : runs) {
        std::vector<CQXVector> paths[2];
        const uint32_t steps[2] = {16, 40};
        for (int k = 0; k < 2; k++) {
            m_nFrameMs = steps[k];
            // The run as the attract cycle starts it (the how-to run at its
            // first start point both times).
            g_pGameFlow->m_nAttractState = run.state;
            if (run.state == ATTRACT_HOWTO_RUN) {
                g_pPlayScene->StartHowToDemo();
                g_pWorld->SetupStartAt(0);
            } else {
                g_pPlayScene->StartDemoGame();
            }
            for (int frames = 0; frames < 6000 && g_pGameFlow->m_nAttractState == run.state; frames++) {
                Frame();
                // Sample by sample: once the fade-in is over (its length may
                // differ), in the frames the recording moves on.
                const uint32_t phase =
                    run.state == ATTRACT_HOWTO_RUN ? g_pPlayScene->m_nHowToPhase : g_pPlayScene->m_nDemoPhase;
                if (phase == 1 && g_bFreeze == 0) paths[k].push_back(g_vPlayerPos);
            }
            ASSERT_NE(g_pGameFlow->m_nAttractState, run.state) << run.name << ": the run did not end";
        }
        m_nFrameMs = 16;
        ASSERT_GT(paths[0].size(), 1000u) << run.name;
        EXPECT_EQ(paths[0].size(), paths[1].size()) << run.name;
        size_t first = paths[0].size();
        float worst = 0.0f;
        for (size_t i = 0; i < paths[0].size() && i < paths[1].size(); i++) {
            const float d = std::hypot(paths[0][i].x - paths[1][i].x, paths[0][i].y - paths[1][i].y);
            if (d > 0.5f && first == paths[0].size()) first = i;
            worst = std::max(worst, d);
        }
        EXPECT_LT(worst, 0.5f) << run.name << ": the paths part at sample " << first;
    }
    Close();
}
