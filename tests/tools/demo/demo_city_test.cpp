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
#include "DeliveryQueue.h"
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

#include <algorithm>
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

}   // namespace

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
        // Its points stand on the street's ground (the raised road's too).
        const float* p = g_aTrafficSegments[road].points;
        for (uint32_t k = 0; k < CountTrafficPoints(p); k++)
            EXPECT_NEAR(p[3 * k + 2], qxd_GroundZ(map, p[3 * k], p[3 * k + 1]), 0.01f) << "road " << road << " point " << k;
    }
}

TEST(CityLayout, BuildingsStandClearOfStreetsAndSidewalksAndFillTheBlocks)
{
    for (int m = 0; m < QXD_CITY_MAPS; m++) {
        SCOPED_TRACE("map " + std::to_string(m));
        const qxd_City& c = qxd_CityOf(m);
        const std::vector<qxd_Building>& buildings = qxd_CityBuildings(m);
        ASSERT_GT(buildings.size(), 20u);
        for (const qxd_Building& b : buildings) {
            EXPECT_GT(b.height, 50.0f);
            // No corner or edge middle on a roadway or within a sidewalk of one.
            for (int k = 0; k < 4; k++) {
                const float* p = b.corner[k];
                const float* q = b.corner[(k + 1) % 4];
                // Counter-clockwise seen from above.
                const float* r = b.corner[(k + 2) % 4];
                EXPECT_GT((q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]), 0.0f);
                for (float f : {0.0f, 0.5f}) {
                    const float x = p[0] + f * (q[0] - p[0]), y = p[1] + f * (q[1] - p[1]);
                    EXPECT_FALSE(qxd_OnRoadway(m, x, y)) << x << ", " << y;
                    for (float dx : {-QXD_SIDEWALK, QXD_SIDEWALK})
                        for (float dy : {-QXD_SIDEWALK, QXD_SIDEWALK})
                            EXPECT_FALSE(qxd_OnRoadway(m, x + dx, y + dy)) << x << ", " << y;
                }
            }
        }
        // Every crossing's middle is a roadway and no building; half-way
        // between a street's middle line and the next street across, a
        // block is built over.
        int blocksBuilt = 0, blocks = 0;
        for (const qxd_Crossing& k : c.crossings) {
            EXPECT_TRUE(qxd_OnRoadway(m, k.x, k.y));
            EXPECT_FALSE(qxd_InBuilding(buildings, k.x, k.y, QXD_STREET_HALF));
        }
        for (const qxd_Street& st : c.streets) {
            float dx, dy;
            const float len = qxd_StreetLength(c, st, &dx, &dy);
            const qxd_Crossing& a = c.crossings[st.a];
            const float mx = a.x + 0.5f * len * dx, my = a.y + 0.5f * len * dy;
            EXPECT_TRUE(qxd_OnRoadway(m, mx, my));
            for (int side = -1; side <= 1; side += 2) {
                const float x = mx + side * dy * 120.0f, y = my - side * dx * 120.0f;
                if (qxd_OnRoadway(m, x, y)) continue;
                ++blocks;
                blocksBuilt += qxd_InBuilding(buildings, x, y);
            }
        }
        EXPECT_GT(blocksBuilt, blocks * 8 / 10) << blocksBuilt << " of " << blocks;
    }
}

TEST(CityLayout, TheCityIsBuiltOverAllRoundItsEdge)
{
    // From the middle of the city outwards in every direction a building
    // stands in the way before the city's edge.
    for (int m = 0; m < QXD_CITY_MAPS; m++) {
        const qxd_City& c = qxd_CityOf(m);
        const std::vector<qxd_Building>& buildings = qxd_CityBuildings(m);
        float cx = 0.0f, cy = 0.0f;
        for (const qxd_Crossing& k : c.crossings) {
            cx += k.x / c.crossings.size();
            cy += k.y / c.crossings.size();
        }
        for (int a = 0; a < 72; a++) {
            const float dx = std::cos(a * 5.0f * 3.14159265f / 180.0f), dy = std::sin(a * 5.0f * 3.14159265f / 180.0f);
            bool blocked = false;
            for (float r = 0.0f; r < 8000.0f && !blocked; r += 4.0f) {
                const float x = cx + r * dx, y = cy + r * dy;
                // Map 2's railway lies behind its fence.
                blocked = qxd_InBuilding(buildings, x, y) || (c.railX > 0 && x >= c.railX);
                if (x < c.edge[0] || x > c.edge[2] || y < c.edge[1] || y > c.edge[3]) break;
            }
            EXPECT_TRUE(blocked) << "map " << m << ": the way out at " << a * 5 << " degrees is open";
        }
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
        "gl/map/map00.map",
        "gl/map/map00.bin",
        "gl/map/map00.cam",
        "gl/map/map00.opt",
        "gl/map/map10.map",
        "gl/map/map10.bin",
        "gl/map/map10.cam",
        "gl/map/map10.opt",
        "gl/map/map11.opt",
        "gl/map/map12.opt",
        "gl/map/map13.opt",
        "gl/map/map14.opt",
        "gl/map/map15.opt",
        "gl/map/map20.map",
        "gl/map/map20.bin",
        "gl/map/map20.cam",
        "gl/map/map20.opt",
        "gl/map/map21.opt",
        "gl/map/map22.opt",
        "gl/map/map23.opt",
        "gl/map/map24.opt",
        "gl/map/media/sky.qx3",
        "gl/map/media/train.qx3",
        "gl/map/Image/road_ew.tga",
        "gl/map/Image/wall0.tga",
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
    // The first ramp of the map; the rider stands 100 before its foot on
    // the street's middle line, facing up it.
    const std::vector<qxd_Ramp> ramps = qxd_CityRamps(1);
    ASSERT_FALSE(ramps.empty());
    const qxd_Ramp ramp = ramps[0];
    g_vPlayerPos = CQXVector(ramp.x - 100.0f * ramp.dx, ramp.y - 100.0f * ramp.dy, QXD_GROUND_Z);
    g_fHeading = std::atan2(ramp.dx, -ramp.dy) * 180.0f / 3.14159265f;
    const float arm = std::hypot(g_vPlayerDir.x, g_vPlayerDir.y);
    g_vPlayerDir = CQXVector(-ramp.dx * arm, -ramp.dy * arm, g_vPlayerDir.z);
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
    for (int f = 0; f < 400 && (g_vPlayerPos.x - ramp.x) * ramp.dx + (g_vPlayerPos.y - ramp.y) * ramp.dy < 300.0f; f++) {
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
    PutRiderInCity(CQXVector(sender->home.x, sender->home.y, QXD_GROUND_Z));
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
    ASSERT_TRUE(frames(600, [] { return g_pDeliveryQueue->GetCurrentOrder() != nullptr; })) << "the sender gave no parcel";
    ASSERT_TRUE(frames(1200, [] { return g_pPlayScene->m_bDeliveryCountdown != 0; })) << "the delivery never started";
    // The order names a receiver placed on the map, a block or more away.
    const CQXVector to = g_pDeliveryQueue->GetCurrentOrder()->destination;
    EXPECT_GT(std::fabs(to.x - sender->home.x) + std::fabs(to.y - sender->home.y), 350.0f);
    EXPECT_FALSE(qxd_InBuilding(qxd_CityBuildings(1), to.x, to.y));

    // At the receiver: it takes the parcel and the delivery counts.
    PutRiderInCity(CQXVector(to.x, to.y, QXD_GROUND_Z));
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

// ---- deliveries a keyboard rider can make -------------------------------------------

namespace {

// The speed (units a second) a rider reaches on a long straight street with
// the pedals alternated every `apart` frames, starting with the foot chosen
// on the select screen, as the keyboard gives them (the stroke strength of
// keys that far apart).
float KeyboardSpeed(uint32_t& now, int apart)
{
    const int centre = g_pConfig->GetCalibration()->steerCentre;
    const uint8_t strength = static_cast<uint8_t>(255 - (apart - 8) * 223 / 52);
    const int first = GetSelectedFoot();
    std::vector<float> steps;
    CQXVector last = g_vPlayerPos;
    for (int f = 0; f < 700; f++) {
        SarrikInput_t in;
        in.handle = static_cast<int16_t>(centre);
        if (f % apart == 0) {
            const bool left = ((f / apart) % 2 == 0) == (first == 0);
            (left ? in.lStep : in.rStep) = 1;
            (left ? in.lDif : in.rDif) = strength;
        }
        qxp_SarrikRunScript({in});
        g_pIO->update();
        g_pPlayScene->UpdatePlay(now);
        now += 16;
        if (f >= 400) steps.push_back(std::hypot(g_vPlayerPos.x - last.x, g_vPlayerPos.y - last.y));
        last = g_vPlayerPos;
    }
    std::sort(steps.begin(), steps.end());
    return steps[steps.size() / 2] * 1000.0f / 16.0f;
}

}   // namespace

TEST_F(CityRide, EveryDeliveryCanBeMadeAlongTheStreetsInItsTime)
{
    // The speed, on stage 2's long south street (the ring road's row),
    // heading east.
    g_pPlayScene->StartStage2();
    g_pPlayScene->m_bIntroWalk = 0;
    const qxd_City& c2 = qxd_CityOf(2);
    const qxd_Crossing& from = c2.crossings[qxd_CityCrossing(2, 0, 1)];
    uint32_t now = 100000;
    float slowest = 1e9f;
    for (int apart : {8, 12}) {
        PutRiderInCity(CQXVector(from.x + 80.0f, from.y - 12.0f, QXD_GROUND_Z));
        g_fHeading = 90.0f;
        const float arm = std::hypot(g_vPlayerDir.x, g_vPlayerDir.y);
        g_vPlayerDir = CQXVector(-arm, 0.0f, g_vPlayerDir.z);
        g_pModelControl->Set(g_vPlayerDir, g_vPlayerPos);
        const float speed = KeyboardSpeed(now, apart);
        std::printf("pedals %d frames apart: %.1f units a second\n", apart, speed);
        slowest = std::fmin(slowest, speed);
    }
    EXPECT_GE(slowest, QXD_KEYBOARD_SPEED);

    // Every sender's parcel reaches its receiver along the streets at that
    // speed within three quarters of its clock (the value's seconds and the
    // base the stage gives, less what a run of deliveries takes off it).
    for (int stage : {1, 2}) {
        if (stage == 1) g_pPlayScene->StartStage1();
        else g_pPlayScene->StartStage2();
        const int32_t base = std::max(0, g_pPlayScene->m_nDeliveryTimeBase - 10);
        int checked = 0;
        for (uint32_t r = 0; r < PEOPLE_SENDER_ROWS; r++)
            for (uint32_t i = 0; g_aSenderRows[r].list != nullptr && i < g_aSenderRows[r].list->count; i++) {
                const Pedestrian_t& s = g_aSenderRows[r].list->records[i];
                const ObjectList_t<Pedestrian_t>* receivers = g_aReceiverRows[s.linkType - 9001].list;
                ASSERT_NE(receivers, nullptr);
                const Pedestrian_t& to = receivers->records[s.linkIndex];
                const float way = qxd_StreetDistance(stage, s.home.x, s.home.y, to.home.x, to.home.y);
                const float clock = s.value / 100.0f + base;
                EXPECT_LT(way / QXD_KEYBOARD_SPEED, 0.75f * clock)
                    << "stage " << stage << ": " << way << " along the streets with " << clock << " s on the clock";
                ++checked;
            }
        EXPECT_GE(checked, 8) << "stage " << stage;
    }
}

TEST_F(CityRide, ARiderDrivenAtTheCityEdgeStaysInside)
{
    // From the outermost crossing towards each side of each stage map, the
    // rider pedals straight for the edge: the buildings (and map 2's
    // railway fence) hold it inside the city, out of every building.
    const int centre = g_pConfig->GetCalibration()->steerCentre;
    uint32_t now = 100000;
    for (int stage : {1, 2}) {
        if (stage == 1) g_pPlayScene->StartStage1();
        else g_pPlayScene->StartStage2();
        g_pPlayScene->m_bIntroWalk = 0;
        const qxd_City& c = qxd_CityOf(stage);
        const std::vector<qxd_Building>& buildings = qxd_CityBuildings(stage);
        const float ways[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (const auto& w : ways) {
            const qxd_Crossing* far = nullptr;
            for (const qxd_Crossing& k : c.crossings)
                if (far == nullptr || k.x * w[0] + k.y * w[1] > far->x * w[0] + far->y * w[1]) far = &k;
            if (far->z > QXD_GROUND_Z + 1.0f) continue;
            PutRiderInCity(CQXVector(far->x, far->y, QXD_GROUND_Z));
            g_fHeading = std::atan2(w[0], -w[1]) * 180.0f / 3.14159265f;
            const float arm = std::hypot(g_vPlayerDir.x, g_vPlayerDir.y);
            g_vPlayerDir = CQXVector(-w[0] * arm, -w[1] * arm, g_vPlayerDir.z);
            g_pModelControl->Set(g_vPlayerDir, g_vPlayerPos);
            for (int f = 0; f < 500; f++) {
                qxp_SarrikRunScript({Ride(f, centre)});
                g_pIO->update();
                g_pPlayScene->UpdatePlay(now);
                now += 16;
                const float x = g_vPlayerPos.x, y = g_vPlayerPos.y;
                ASSERT_TRUE(x > c.edge[0] && x < (c.railX > 0 ? c.railX : c.edge[2]) && y > c.edge[1] && y < c.edge[3])
                    << "stage " << stage << ": the rider left the city towards (" << w[0] << ", " << w[1] << ") at "
                    << x << ", " << y;
                ASSERT_FALSE(qxd_InBuilding(buildings, x, y)) << "stage " << stage << " at " << x << ", " << y;
            }
        }
    }
}
