// The demonstration cities: the layout against the road network (every road
// and connector on a roadway, clear of every building), the files the world
// loads for each map, and scripted rides on the tree the generator wrote,
// played headless through the play scene's stage frame: neither the rider
// nor any moving car ever stands inside a building, a ramp throws the rider
// into a jump, and a parcel goes from a sender to its receiver.
#include "GLContext.h"
#include "DemoTreeLines.h"
#include "DemoCityRide.h"

#include "CityLayout.h"
#include "CityPlaces.h"
#include "DemoAssets.h"
#include "FileWrite.h"

#include "Boot.h"
#include "Dashen.h"
#include "GameConfig.h"
#include "GameFlow.h"
#include "Lumeth.h"
#include "MainWindow.h"
#include "PlayGlobals.h"
#include "DeliveryOrder.h"
#include "People.h"
#include "PlayScene.h"
#include "QXEffFade.h"
#include "QXGL.h"
#include "QXMath.h"
#include "QXModelControl.h"
#include "RoadNetwork.h"
#include "Sarrik.h"
#include "SarrikScript.h"
#include "Traffic.h"
#include "World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The map a road lies on.
int MapOfRoad(int road)
{
    return road >= TRAFFIC_STAGE1_FIRST_ROAD ? 1 : 2;
}

// Calls visit(x, y) at every point of a polyline and every 4 units between.
template <class Visit>
void WalkPolyline(const float* p, Visit visit)
{
    const uint32_t n = CountTrafficPoints(p);
    for (uint32_t i = 0; i < n; i++) {
        visit(p[3 * i], p[3 * i + 1]);
        if (i + 1 == n) break;
        const float dx = p[3 * i + 3] - p[3 * i], dy = p[3 * i + 4] - p[3 * i + 1];
        const int steps = static_cast<int>(std::sqrt(dx * dx + dy * dy) / 4.0f);
        for (int s = 1; s < steps; s++)
            visit(p[3 * i] + dx * s / steps, p[3 * i + 1] + dy * s / steps);
    }
}

} // namespace

// ---- the layout ------------------------------------------------------------------

TEST(CityLayout, EveryRoadAndConnectorRunsOnTheRoadwayOfItsMap)
{
    std::vector<qxd_Building> buildings[QXD_CITY_MAPS];
    for (int m = 0; m < QXD_CITY_MAPS; m++) buildings[m] = qxd_CityBuildings(m);
    for (int road = 0; road < TRAFFIC_ROAD_COUNT; road++) {
        const int map = MapOfRoad(road);
        std::vector<const float*> lines = {g_aTrafficSegments[road].points};
        const TrafficJunction_t& j = g_aTrafficJunctions[road];
        for (uint32_t b = 0; b < j.count; b++) lines.push_back(j.branch[b].points);
        int off = 0, inside = 0;
        for (const float* p : lines)
            WalkPolyline(p, [&](float x, float y) {
                off += !qxd_OnRoadway(map, x, y);
                // A car is up to 8 wide: its middle keeps that far from a wall.
                inside += qxd_InBuilding(buildings[map], x, y, 8.0f);
            });
        EXPECT_EQ(off, 0) << "road " << road << " leaves the roadway";
        EXPECT_EQ(inside, 0) << "road " << road << " touches a building";
        // Its points stand on the street's ground.
        const float* p = g_aTrafficSegments[road].points;
        EXPECT_FLOAT_EQ(p[2], QXD_GROUND_Z) << "road " << road;
    }
}

TEST(CityLayout, BuildingsStandInTheirBlocksClearOfStreetsAndSidewalks)
{
    for (int m = 0; m < QXD_CITY_MAPS; m++) {
        const std::vector<qxd_Building> buildings = qxd_CityBuildings(m);
        ASSERT_GT(buildings.size(), 20u) << "map " << m;
        const qxd_CityGrid& g = qxd_CityMap(m);
        for (const qxd_Building& b : buildings) {
            EXPECT_LT(b.x0, b.x1);
            EXPECT_LT(b.y0, b.y1);
            EXPECT_GT(b.height, 50.0f);
            // No corner or edge middle on a roadway, and the sidewalk kept.
            const float xs[3] = {b.x0, 0.5f * (b.x0 + b.x1), b.x1}, ys[3] = {b.y0, 0.5f * (b.y0 + b.y1), b.y1};
            for (float x : xs)
                for (float y : ys) {
                    EXPECT_FALSE(qxd_OnRoadway(m, x, y)) << "map " << m << " at " << x << ", " << y;
                    for (float d : {-QXD_SIDEWALK + 0.5f, QXD_SIDEWALK - 0.5f}) {
                        EXPECT_FALSE(qxd_OnRoadway(m, x + d, y)) << "map " << m;
                        EXPECT_FALSE(qxd_OnRoadway(m, x, y + d)) << "map " << m;
                    }
                }
        }
        // Every crossing's middle is a roadway, and a block's middle is not.
        EXPECT_TRUE(qxd_OnRoadway(m, qxd_CrossingX(g, 1), qxd_CrossingY(g, 1)));
        EXPECT_FALSE(qxd_OnRoadway(m, qxd_CrossingX(g, 1) + 0.5f * g.pitch, qxd_CrossingY(g, 1) + 0.5f * g.pitch));
        EXPECT_TRUE(qxd_InBuilding(buildings, qxd_CrossingX(g, 1) + 0.5f * g.pitch,
                                   qxd_CrossingY(g, 1) + 0.5f * g.pitch));
    }
}

TEST(CityLayout, StartPointsLieInALaneClearOfBuildings)
{
    for (int m = 0; m < QXD_CITY_MAPS; m++) {
        const std::vector<qxd_Building> buildings = qxd_CityBuildings(m);
        const std::vector<qxd_StartPoint> starts = qxd_CityStarts(m, 8);
        ASSERT_EQ(starts.size(), 8u);
        for (const qxd_StartPoint& s : starts) {
            EXPECT_TRUE(qxd_OnRoadway(m, s.x, s.y));
            EXPECT_TRUE(qxd_OnRoadway(m, s.x + 60.0f * s.dx, s.y + 60.0f * s.dy));
            EXPECT_FALSE(qxd_InBuilding(buildings, s.x, s.y, 20.0f));
        }
    }
}

// ---- the written maps ------------------------------------------------------------

class CityFiles : public TempDirTest {};

TEST_F(CityFiles, EveryFileTheWorldOpensIsWritten)
{
    ASSERT_TRUE(qxd_WriteCity());
    const char* files[] = {
        "gl/map/map00.map", "gl/map/map00.bin", "gl/map/map00.cam", "gl/map/map00.opt",
        "gl/map/map10.map", "gl/map/map10.bin", "gl/map/map10.cam", "gl/map/map10.opt", "gl/map/map11.opt",
        "gl/map/map12.opt", "gl/map/map13.opt", "gl/map/map14.opt", "gl/map/map15.opt",
        "gl/map/map20.map", "gl/map/map20.bin", "gl/map/map20.cam", "gl/map/map20.opt", "gl/map/map21.opt",
        "gl/map/map22.opt", "gl/map/map23.opt", "gl/map/map24.opt",
        "gl/map/media/sky.qx3", "gl/map/media/train.qx3", "gl/map/Image/road_ew.tga", "gl/map/Image/wall0.tga",
    };
    for (const char* f : files) {
        std::string bytes;
        EXPECT_TRUE(qxt_ReadFile(f, bytes)) << f;
        EXPECT_GT(bytes.size(), 100u) << f;
    }
}

// ---- a ride on the written tree ----------------------------------------------------

TEST_F(CityRide, ARampThrowsTheRiderIntoTheAir)
{
    g_pPlayScene->StartStage1();
    g_pPlayScene->m_bIntroWalk = 0;
    // The first ramp of the map on a street along x; the rider faces +x as
    // at every start point and stands 100 before its foot on the middle line.
    qxd_Ramp ramp{};
    bool found = false;
    const qxd_CityGrid& g = qxd_CityMap(1);
    for (int j = 1; j < g.ny && !found; j++)
        for (int i = 1; i + 1 < g.nx && !found; i++)
            found = qxd_CityRamp(1, i, j, true, &ramp);
    ASSERT_TRUE(found);
    g_vPlayerPos = CQXVector(ramp.x - 100.0f, ramp.y, QXD_GROUND_Z);
    g_pModelControl->Set(g_vPlayerDir, g_vPlayerPos);
    g_pModelControl->SetTarget_Clear(g_vPlayerPos);
    // The map follows the rider from its drawing: one draw at the new place
    // before the first move, so the ground probe finds the street there.
    g_vCameraEye = CQXVector(g_vPlayerPos.x - 60.0f, g_vPlayerPos.y, g_vPlayerPos.z + 40.0f);
    g_vCameraTarget = g_vPlayerPos;
    g_pWorld->Draw();
    const int centre = g_pConfig->GetCalibration()->steerCentre;
    uint32_t now = 100000;
    int onPlatform = 0, inAir = 0;
    float highest = 0.0f;
    for (int f = 0; f < 400 && g_vPlayerPos.x < ramp.x + 300.0f; f++) {
        qxp_SarrikRunScript({Ride(f, centre)});
        g_pIO->update();
        g_pPlayScene->UpdatePlay(now);
        now += 16;
        onPlatform += g_pModelControl->GetFlagJumpFlatForm() != 0;
        inAir += g_pModelControl->GetFlagJump() != 0;
        highest = std::fmax(highest, g_vPlayerPos.z - QXD_GROUND_Z);
    }
    EXPECT_GT(onPlatform, 0) << "the rider never stood on the ramp";
    EXPECT_GT(inAir, 0) << "the ramp's end threw no jump";
    EXPECT_GT(highest, QXD_RAMP_HEIGHT * 0.5f);
}

TEST_F(CityRide, AParcelIsPickedUpFromASenderAndDeliveredToItsReceiver)
{
    g_pPlayScene->StartStage1();
    g_pPlayScene->m_bIntroWalk = 0;
    // The first sender of the map; it links to a receiver of its layer.
    const Pedestrian_t* sender = nullptr;
    for (uint32_t r = 0; r < PEOPLE_SENDER_ROWS && sender == nullptr; r++)
        if (g_aSenderRows[r].list != nullptr && g_aSenderRows[r].list->count > 0)
            sender = &g_aSenderRows[r].list->records[0];
    ASSERT_NE(sender, nullptr) << "the map has no sender";
    ASSERT_GE(sender->linkType, 9001u);
    ASSERT_LE(sender->linkType, 9036u);
    const ObjectList_t<Pedestrian_t>* receivers = g_aReceiverRows[sender->linkType - 9001].list;
    ASSERT_NE(receivers, nullptr) << "no receiver of type " << sender->linkType;
    ASSERT_LT(sender->linkIndex, receivers->count);
    EXPECT_GT(sender->value, 0.0f);
    // No two senders wait at one spot (both would hand over at once).
    std::vector<CQXVector> homes;
    for (uint32_t r = 0; r < PEOPLE_SENDER_ROWS; r++)
        for (uint32_t i = 0; g_aSenderRows[r].list != nullptr && i < g_aSenderRows[r].list->count; i++)
            homes.push_back(g_aSenderRows[r].list->records[i].home);
    EXPECT_GE(homes.size(), 8u);
    for (size_t a = 0; a < homes.size(); a++)
        for (size_t b = a + 1; b < homes.size(); b++)
            EXPECT_GT(std::fabs(homes[a].x - homes[b].x) + std::fabs(homes[a].y - homes[b].y), 40.0f);

    // Standing still at the kerb beside the sender: it hands a parcel over
    // and walks off, and the rider carries the order.
    PutRider(CQXVector(sender->home.x, sender->home.y, QXD_GROUND_Z));
    const int centre = g_pConfig->GetCalibration()->steerCentre;
    SarrikInput_t still;
    still.handle = static_cast<int16_t>(centre);
    uint32_t now = 100000;
    auto frames = [&](int n, auto until) {
        for (int f = 0; f < n && !until(); f++) {
            qxp_SarrikRunScript({still});
            g_pIO->update();
            g_pPlayScene->UpdatePlay(now);
            now += 16;
        }
        return until();
    };
    ASSERT_TRUE(frames(600, [] { return GetCurrentOrder() != nullptr; })) << "the sender gave no parcel";
    ASSERT_TRUE(frames(1200, [] { return g_pPlayScene->m_bDeliveryCountdown != 0; })) << "the delivery never started";
    // The order names a receiver placed on the map, three blocks or more away.
    const CQXVector to = GetCurrentOrder()->destination;
    EXPECT_GT(std::fabs(to.x - sender->home.x) + std::fabs(to.y - sender->home.y), 2.5f * qxd_CityMap(1).pitch);
    EXPECT_FALSE(qxd_InBuilding(qxd_CityBuildings(1), to.x, to.y));

    // At the receiver: it takes the parcel and the delivery counts.
    PutRider(CQXVector(to.x, to.y, QXD_GROUND_Z));
    ASSERT_TRUE(frames(1500, [] { return g_pPlayScene->m_nDeliveries > 0; })) << "the receiver took no parcel";
    frames(600, [] { return g_pPlayScene->m_nScore > 0; });
    EXPECT_GT(g_pPlayScene->m_nScore, 0);
}

TEST_F(CityRide, Stage1RiderAndCarsStayOutOfTheBuildings)
{
    g_pPlayScene->StartStage1();
    g_pPlayScene->m_bIntroWalk = 0;
    RideStage(1, 1000);
}

TEST_F(CityRide, Stage2RiderAndCarsStayOutOfTheBuildings)
{
    g_pPlayScene->StartStage2();
    g_pPlayScene->m_bIntroWalk = 0;
    RideStage(2, 1000);
}
