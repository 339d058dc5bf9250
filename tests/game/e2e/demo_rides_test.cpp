// End-to-end test of the recorded rides on the demonstration tree: the
// attract cycle, run as it runs after power-on, replays the how-to run on
// map 0 and the demonstration game on map 1 from the tree's recordings, and
// in both the rider rides the streets: never inside a building, on the
// roadway nearly all the time, and a long way.
#include "GameCycleFixture.h"

#include "CityLayout.h"
#include "DemoTreeLines.h"
#include "PlayGlobals.h"

#include <cmath>

class DemoRidesReplayTest : public GameCycleTest {};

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
        const std::vector<qxd_Building> buildings = qxd_CityBuildings(static_cast<int>(run.map));
        CQXVector last = g_vPlayerPos;
        float ridden = 0.0f;
        int frames = 0, offRoad = 0;
        for (; frames < 4000 && g_pGameFlow->m_nAttractState == run.state; frames++) {
            Frame();
            const CQXVector& p = g_vPlayerPos;
            ridden += std::hypot(p.x - last.x, p.y - last.y);
            last = p;
            EXPECT_FALSE(qxd_InBuilding(buildings, p.x, p.y)) << "map " << run.map << " frame " << frames << " at "
                                                                << p.x << ", " << p.y;
            offRoad += !qxd_OnRoadway(static_cast<int>(run.map), p.x, p.y);
        }
        EXPECT_LT(frames, 4000) << "the run did not end";
        EXPECT_GT(ridden, run.distance) << "map " << run.map;
        EXPECT_LT(offRoad, frames / 50) << "map " << run.map;
    }
    Close();
}
