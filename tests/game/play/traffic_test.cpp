// Tests of the moving traffic on the road network, frame by frame on the
// play scene's stages: the per-run reset, spawning out of the rider's
// sight and its timing, driving along a road, the spacing of a queue, the
// wait at a red junction and the turn through the current branch on green,
// the signal groups switching over time (an empty phase lasting one frame,
// a busy junction holding its group), cars taken off far from the rider,
// gates on slopes, the steering across 360 degrees, engine-loop volumes by
// distance, horns and collisions with the rider, the car queue's ring, and
// each row drawn in its own skin.
#include <gtest/gtest.h>

#include "CarsFixture.h"

#include "GLContext.h"
#include "QXGL.h"
#include "QXMath.h"
#include "QXModel.h"
#include "QXObjControl.h"
#include "ScreenPictureWriter.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <set>

namespace {

class TrafficTest : public CarsTest {
protected:
    // Only the routes listed run their lanes.
    static void OnlyRoutes(const std::set<int>& routes)
    {
        for (int r = 0; r < TRAFFIC_ROUTE_COUNT; r++) g_aTrafficRoutes[r].active = routes.count(r) ? 1 : 0;
    }

    // No road may start a car (until AllowSpawn).
    void NoSpawns()
    {
        for (int r = 0; r < TRAFFIC_ROAD_COUNT; r++) {
            g_aTrafficSegments[r].lastSpawn = m_now;
            g_aTrafficSegments[r].spawnDelay = 0xFFFFFFFFu;
        }
    }

    static void AllowSpawn(int road)
    {
        g_aTrafficSegments[road].lastSpawn = 0;
        g_aTrafficSegments[road].spawnDelay = 0;
    }

    static CarQueue_t* Queue(int road) { return g_aTrafficSegments[road].queue; }

    // A point of a road's polyline.
    static CQXVector Point(int road, uint32_t i)
    {
        const float* p = g_aTrafficSegments[road].points + 3 * i;
        return CQXVector(p[0], p[1], p[2]);
    }
    static uint32_t Points(int road) { return CountTrafficPoints(g_aTrafficSegments[road].points); }

    // A car of a row put on a road's queue, then moved to pos with the given
    // heading and speed, aiming far ahead along the heading.
    static TrafficCar_t* Place(int row, int road, const CQXVector& pos, float heading, float speed)
    {
        TrafficCar_t* car = TakeFreeCar(g_aTrafficRows[row].list, &g_aTrafficSegments[road]);
        EXPECT_NE(car, nullptr);
        if (car == nullptr) return nullptr;
        car->position = pos;
        car->rotation = CQXVector(0, 0, heading);
        car->targetRotation = car->rotation;
        car->waypoint = CQXVector(pos.x + 1000 * dsin(heading), pos.y - 1000 * dcos(heading), pos.z);
        car->speed = speed;
        return car;
    }

    // A car near the end of a road: the cursor at the polyline's end and
    // the last point as its waypoint, back units before it.
    static TrafficCar_t* PlaceAtEnd(int row, int road, float back)
    {
        const uint32_t n = Points(road);
        const CQXVector last = Point(road, n - 1), before = Point(road, n - 2);
        CQXVector d = last - before;
        d.Normalize();
        TrafficCar_t* car = TakeFreeCar(g_aTrafficRows[row].list, &g_aTrafficSegments[road]);
        if (car == nullptr) return nullptr;
        car->position = last - d * back;
        car->waypoint = last;
        car->cursor = g_aTrafficSegments[road].points + 3 * n;   // the ending zeros
        g_pObjControl->SetPosition(car->position, last);
        car->rotation = CQXVector(0, 0, g_pObjControl->GetRotZDegree());
        car->targetRotation = car->rotation;
        return car;
    }

    // One traffic frame, then the clock moves on.
    void Frame()
    {
        g_pTraffic->Frame(m_now);
        Tick();
    }

    // Frames until done answers true (at most limit); answers the frames run.
    template <class F>
    int FramesUntil(F done, int limit)
    {
        for (int i = 1; i <= limit; i++) {
            Frame();
            if (done()) return i;
        }
        return limit + 1;
    }

    static float Flat(const CQXVector& a, const CQXVector& b)
    {
        return std::hypot(a.x - b.x, a.y - b.y);
    }
};

}   // namespace

// ---- reset ------------------------------------------------------------------------------

TEST_F(TrafficTest, ResetMakesEmptyQueuesFreeCarsAndTheStageRoutesActive)
{
    g_aSignalGroups[3].phase = 2;   // signal state runs on across runs
    g_aSignalGroups[3].phaseStart = 1234;
    StartStage(1, CQXVector(0, 0, 0));
    EXPECT_EQ(g_pTraffic->m_nCarsPerRow, 5u);
    EXPECT_EQ(g_pTraffic->m_nQueueLength, 7u);
    for (int r = 0; r < TRAFFIC_ROAD_COUNT; r++) {
        SCOPED_TRACE(r);
        CarQueue_t* q = Queue(r);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->capacity, 7u);
        EXPECT_EQ(q->count, 0u);
        EXPECT_EQ(q->head, 0u);
        EXPECT_EQ(q->tail, 6u);
    }
    for (int r = 0; r < TRAFFIC_ROUTE_COUNT; r++) EXPECT_EQ(g_aTrafficRoutes[r].active, r < 22 ? 1u : 0u) << r;
    uint32_t cars = 0;
    const float lengths[7] = {13.4f, 13.0f, 13.0f, 15.0f, 15.0f, 12.6f, 15.4f};
    for (uint32_t r = 0; r < TRAFFIC_ROW_COUNT; r++) {
        ObjectList_t<TrafficCar_t>* list = g_aTrafficRows[r].list;
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count, 5u);
        for (uint32_t i = 0; i < list->count; i++, cars++) {
            EXPECT_EQ(list->records[i].state, 0u);
            EXPECT_EQ(list->records[i].length, lengths[g_aTrafficRows[r].modelIndex]);
        }
    }
    EXPECT_EQ(cars, 120u);
    EXPECT_EQ(g_pTraffic->m_nHornSlot, 438u);
    EXPECT_EQ(g_pTraffic->m_bHornPlaying, 0u);
    EXPECT_GE(g_pTraffic->m_nEngineSlotA, 410u);
    EXPECT_LT(g_pTraffic->m_nEngineSlotA, 414u);
    EXPECT_GE(g_pTraffic->m_nEngineSlotB, 404u);
    EXPECT_LT(g_pTraffic->m_nEngineSlotB, 410u);
    EXPECT_GE(g_pTraffic->m_nEngineSlotC, 400u);
    EXPECT_LT(g_pTraffic->m_nEngineSlotC, 404u);
    ASSERT_NE(g_pTraffic->m_pPool, nullptr);
    EXPECT_EQ(g_pTraffic->m_pPool->rowCount, 24u);
    EXPECT_EQ(g_aSignalGroups[3].phase, 2u);
    EXPECT_EQ(g_aSignalGroups[3].phaseStart, 1234u);

    // A car on the road, then stage 2: everything free and empty again, the
    // other stage's routes active.
    Frame();
    g_pPlayScene->StartStage2();
    for (int r = 0; r < TRAFFIC_ROAD_COUNT; r++) EXPECT_EQ(Queue(r)->count, 0u) << r;
    for (int r = 0; r < TRAFFIC_ROUTE_COUNT; r++) EXPECT_EQ(g_aTrafficRoutes[r].active, r < 22 ? 0u : 1u) << r;
    for (uint32_t r = 0; r < TRAFFIC_ROW_COUNT; r++)
        for (uint32_t i = 0; i < 5; i++) EXPECT_EQ(g_aTrafficRows[r].list->records[i].state, 0u);
}

// ---- spawning and driving --------------------------------------------------------------------

TEST_F(TrafficTest, NoCarStartsOnARoadWhoseFirstPointIsInsideTheRiderBox)
{
    const CQXVector first56 = Point(56, 0);
    StartStage(1, CQXVector(first56.x + 299.9f, first56.y, first56.z));
    OnlyRoutes({0});                         // roads 56 and 78
    for (int i = 0; i < 500; i++) Frame();   // 8 seconds
    EXPECT_EQ(Queue(56)->count, 0u);
    EXPECT_NE(g_aTrafficSegments[78].lastSpawn, 0u);   // its first point lies outside the box

    PutRider(CQXVector(first56.x + 300.0f, first56.y, first56.z));   // on the box's edge: outside
    Frame();
    ASSERT_EQ(Queue(56)->count, 1u);
    const TrafficCar_t* car = Queue(56)->Front();
    EXPECT_EQ(car->state, 3u);
    EXPECT_EQ(car->speed, 0.5f);
    EXPECT_EQ(car->position, first56);
    EXPECT_EQ(car->waypoint, Point(56, 1));
    EXPECT_EQ(car->cursor, g_aTrafficSegments[56].points + 6);
}

TEST_F(TrafficTest, ACarStartsAtTheFirstPointAndDrivesAlongItsRoad)
{
    const CQXVector first = Point(63, 0);   // a level road without signal
    const CQXVector end = Point(63, Points(63) - 1);
    // The rider stands beside the road's middle: outside the start box, and
    // near enough to the junction that the car is not taken off there.
    StartStage(1, CQXVector(0.5f * (first.x + end.x), 0.5f * (first.y + end.y) + 350.0f, first.z));
    OnlyRoutes({7});
    NoSpawns();
    AllowSpawn(63);
    Frame();
    ASSERT_EQ(Queue(63)->count, 1u);
    TrafficCar_t* car = Queue(63)->Front();
    const uint32_t start = m_now - m_step;
    EXPECT_EQ(g_aTrafficSegments[63].lastSpawn, start);
    EXPECT_GE(g_aTrafficSegments[63].spawnDelay, 2000u);
    EXPECT_LT(g_aTrafficSegments[63].spawnDelay, 7000u);
    // Heading and pitch toward the second point from the start.
    g_pObjControl->SetPosition(Point(63, 0), Point(63, 1));
    EXPECT_FLOAT_EQ(car->rotation.z, g_pObjControl->GetRotZDegree());
    // It starts at the end of the frame: the first point, not moved yet.
    EXPECT_EQ(car->position, first);

    // Half a unit a frame, waypoint after waypoint, no gates on the level.
    // A second car waits for the spawn delay and for 30 units of room.
    const uint32_t delay = g_aTrafficSegments[63].spawnDelay;
    uint32_t second = 0;
    CQXVector last = car->position;
    uint32_t reached = 1;
    for (int i = 0; i < 4000 && car->state == 3; i++) {
        const uint32_t t = m_now;
        Frame();
        EXPECT_NEAR(Flat(car->position, last), 0.5f, 1e-3f);
        EXPECT_EQ(car->ring->count, 0u);
        last = car->position;
        if (car->waypoint == Point(63, reached + 1)) reached++;
        if (second == 0 && Queue(63)->count == 2) {
            second = t;
            EXPECT_EQ(Queue(63)->Back()->position, first);
        }
    }
    EXPECT_EQ(reached, Points(63) - 1);
    // At the end of its road the junction (no signal: always green) let it
    // turn into road 65 in the same frame.
    EXPECT_EQ(car->state, 5u);
    EXPECT_EQ(Queue(65)->Back(), car);
    ASSERT_NE(second, 0u);
    EXPECT_GE(second - start, delay);
    EXPECT_LT(second - start, delay + m_step);
}

TEST_F(TrafficTest, AFollowerStandsCreepsOrDrivesByItsGapToTheCarAhead)
{
    StartStage(1, CQXVector(0, 0, 0));
    OnlyRoutes({});
    NoSpawns();
    TrafficLane_t* lane = GetTrafficLane(63);
    const CQXVector p(3000, 3000, 410.728f);
    TrafficCar_t* front = Place(0, 63, p, 0, 0.5f);   // length 13.4
    TrafficCar_t* back = Place(11, 63, p, 0, 0.5f);   // length 15.0
    ASSERT_NE(front, nullptr);
    ASSERT_NE(back, nullptr);
    const struct {
        float gap;
        float speed;
    } cases[] = {{10.0f, 0.0f}, {29.9f, 0.0f}, {30.0f, 0.1f}, {34.9f, 0.1f}, {35.0f, 0.5f}, {80.0f, 0.5f}};
    for (const auto& c : cases) {
        back->position = CQXVector(p.x, p.y + c.gap, p.z);
        g_pTraffic->UpdateLaneSpeeds(lane);
        EXPECT_EQ(back->speed, c.speed) << c.gap;
        EXPECT_EQ(front->speed, 0.5f);   // nothing ahead of the front car
        EXPECT_EQ(front->gap, 100.0f);
    }
    // A hit car stands; a waiting one too; one through a connector drives
    // its new road.
    back->position = CQXVector(p.x, p.y + 80, p.z);
    back->hit = 1;
    g_pTraffic->UpdateLaneSpeeds(lane);
    EXPECT_EQ(back->speed, 0.0f);
    back->hit = 0;
    front->state = 2;
    back->state = 4;
    g_pTraffic->UpdateLaneSpeeds(lane);
    EXPECT_EQ(front->speed, 0.0f);
    EXPECT_EQ(back->state, 3u);
    EXPECT_EQ(back->speed, 0.5f);
    EXPECT_EQ(back->cursor, g_aTrafficSegments[63].points);
}

TEST_F(TrafficTest, ACarWaitsAtRedAndTurnsIntoTheCurrentBranchOnGreen)
{
    // Road 59 ends at a junction of group 14 (phase 2) with branches to
    // roads 97 and 60; its first green takes branch 1 (road 97).
    TrafficJunction_t* j = GetTrafficJunction(59);
    ASSERT_EQ(j->count, 2u);
    EXPECT_EQ(j->current, 2u);
    EXPECT_EQ(j->enabled, 0u);
    const CQXVector end = Point(59, Points(59) - 1);
    StartStage(1, CQXVector(end.x + 400, end.y, end.z));
    OnlyRoutes({3, 19});   // roads 59, 81 and 97, 75
    NoSpawns();
    TrafficSignalGroup_t& g = g_aSignalGroups[14];
    g.phase = 0;
    g.phaseStart = m_now;   // phase 2 comes in 10 s
    TrafficCar_t* car = PlaceAtEnd(0, 59, 40.0f);
    ASSERT_NE(car, nullptr);

    int n = FramesUntil([&] { return car->state == 2; }, 200);
    ASSERT_LE(n, 200);
    EXPECT_LT(car->waypointDistance, car->length);
    Frame();
    EXPECT_EQ(car->speed, 0.0f);
    const CQXVector waiting = car->position;
    for (int i = 0; i < 100; i++) Frame();
    EXPECT_EQ(car->state, 2u);
    EXPECT_EQ(car->position, waiting);
    EXPECT_EQ(Queue(59)->Front(), car);

    // Green: the car leaves road 59 for road 97 through the connector.
    n = FramesUntil([&] { return j->enabled == 1; }, 1000);
    ASSERT_LE(n, 1000);
    EXPECT_EQ(g.phase, 2u);
    EXPECT_EQ(j->current, 1u);
    EXPECT_EQ(car->state, 5u);
    EXPECT_EQ(Queue(59)->count, 0u);
    ASSERT_EQ(Queue(97)->count, 1u);
    EXPECT_EQ(Queue(97)->Back(), car);
    EXPECT_EQ(car->cursor, j->branch[0].points);

    // Through the connector, then driving road 97.
    n = FramesUntil([&] { return car->state == 3; }, 1000);
    ASSERT_LE(n, 1000);
    EXPECT_EQ(car->cursor, g_aTrafficSegments[97].points);
    EXPECT_LT(Flat(car->position, Point(97, 0)), car->length + 1.0f);
    Frame();
    EXPECT_EQ(car->speed, 0.5f);
}

TEST_F(TrafficTest, ACarAtAJunctionWithoutBranchesWaitsUntilTheRiderIsFarAway)
{
    // Road 78 has no branches and no signal: always green, never a way on.
    TrafficJunction_t* j = GetTrafficJunction(78);
    EXPECT_EQ(j->count, 0u);
    EXPECT_EQ(j->enabled, 1u);
    const CQXVector end = Point(78, Points(78) - 1);
    StartStage(1, CQXVector(end.x + 500, end.y, end.z));
    OnlyRoutes({0});
    NoSpawns();
    TrafficCar_t* car = PlaceAtEnd(3, 78, 30.0f);
    ASSERT_NE(car, nullptr);
    ASSERT_LE(FramesUntil([&] { return car->state == 2; }, 200), 200);
    for (int i = 0; i < 400; i++) Frame();
    EXPECT_EQ(car->state, 2u);
    EXPECT_EQ(car->speed, 0.0f);
    EXPECT_EQ(Queue(78)->count, 1u);

    // Within 1000 it stays; beyond 1000 it leaves the road.
    const CQXVector at = car->position;
    PutRider(CQXVector(at.x + 999.0f, at.y, at.z));
    Frame();
    Frame();
    EXPECT_EQ(car->state, 2u);
    PutRider(CQXVector(at.x + 1001.0f, at.y, at.z));
    Frame();
    Frame();
    EXPECT_EQ(car->state, 0u);
    EXPECT_EQ(Queue(78)->count, 0u);
    EXPECT_EQ(car->ring->count, 0u);
}

TEST_F(TrafficTest, AFarCarStaysOnTheRoadWhileItsJunctionIsRed)
{
    StartStage(1, CQXVector(0, 0, 0));   // far from every road of stage 1
    OnlyRoutes({0});
    NoSpawns();
    TrafficSignalGroup_t& g = g_aSignalGroups[11];
    g.phase = 1;   // road 56 red for a while
    g.phaseStart = m_now;
    GetTrafficJunction(56)->enabled = 0;
    TrafficCar_t* car = Place(0, 56, Point(56, 0), 0, 0.5f);
    ASSERT_NE(car, nullptr);
    for (int i = 0; i < 100; i++) Frame();
    EXPECT_EQ(car->state, 3u);
    EXPECT_GT(car->playerDistance, 1000.0f);
    // Green: taken off at the next lane update.
    ASSERT_LE(FramesUntil([&] { return GetTrafficJunction(56)->enabled == 1; }, 1000), 1000);
    EXPECT_EQ(car->state, 0u);
    EXPECT_EQ(Queue(56)->count, 0u);
}

// ---- signals ------------------------------------------------------------------------------

TEST_F(TrafficTest, SignalGroupsSwitchPhasesEveryFiveSecondsAndAdvanceTheBranch)
{
    StartStage(1, CQXVector(0, 0, 0));
    OnlyRoutes({});
    TrafficJunction_t* j56 = GetTrafficJunction(56);   // group 11 phase 0, branches 57, 59
    TrafficJunction_t* j81 = GetTrafficJunction(81);   // group 11 phase 1
    TrafficJunction_t* j79 = GetTrafficJunction(79);   // group 11 phase 2; phase 3 has none
    TrafficJunction_t* j90 = GetTrafficJunction(90);   // group 5 phase 3
    TrafficJunction_t* j23 = GetTrafficJunction(23);   // group 0 phase 0, a stage 2 road
    TrafficSignalGroup_t& g11 = g_aSignalGroups[11];
    ASSERT_EQ(j56->current, 2u);
    const uint32_t t0 = m_now;   // the groups start at phase 0, time 0

    // Phase changes of group 11 and the greens of junction 56, frame by frame.
    std::vector<std::pair<uint32_t, uint32_t>> phases;   // (time, new phase)
    std::vector<std::pair<uint32_t, uint32_t>> greens;   // (time, current branch)
    uint32_t phase = g11.phase, was56 = j56->enabled;
    uint32_t j90Green = 0, j90Red = 0;
    uint32_t was90 = j90->enabled;
    while (m_now < t0 + 41000) {
        const uint32_t t = m_now;
        Frame();
        if (g11.phase != phase) phases.push_back({t - t0, phase = g11.phase});
        if (j56->enabled != was56 && (was56 = j56->enabled) == 1) greens.push_back({t - t0, j56->current});
        // Only the junctions of the group's current phase are green.
        EXPECT_EQ(j56->enabled, g11.phase == 0 ? 1u : 0u) << t - t0;
        EXPECT_EQ(j81->enabled, g11.phase == 1 ? 1u : 0u) << t - t0;
        EXPECT_EQ(j79->enabled, g11.phase == 2 ? 1u : 0u) << t - t0;
        if (j90->enabled != was90) {
            if ((was90 = j90->enabled) == 1) j90Green = t;
            else j90Red = t;
        }
    }
    // 16 ms frames from t0: a phase ends at the first frame 5000 ms after
    // it began; the empty phase 3 keeps the start of phase 2, so it ends
    // at the very next frame.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {0, 1},
        {5008, 2},
        {10016, 3},
        {10032, 0},
        {15040, 1},
        {20048, 2},
        {25056, 3},
        {25072, 0},
        {30080, 1},
        {35088, 2},
        {40096, 3},
        {40112, 0},
    };
    EXPECT_EQ(phases, expected);
    // Two branches, current 2 at the start: 1, 2, 1 on its greens.
    EXPECT_EQ(greens, (std::vector<std::pair<uint32_t, uint32_t>>{{10032, 1}, {25072, 2}, {40112, 1}}));
    // A phase with a junction lasts its full five seconds.
    ASSERT_NE(j90Green, 0u);
    ASSERT_NE(j90Red, 0u);
    EXPECT_GE(j90Red - j90Green, 5000u);
    // The other stage's groups switch too.
    EXPECT_NE(g_aSignalGroups[0].phaseStart, 0u);
    EXPECT_EQ(j23->current, 1u);   // one branch: it stays on it
}

TEST_F(TrafficTest, AGroupKeepsItsPhaseWhileACarStillTurnsOutOfOneOfItsJunctions)
{
    StartStage(1, CQXVector(0, 0, 0));
    OnlyRoutes({});
    NoSpawns();
    TrafficSignalGroup_t& g = g_aSignalGroups[11];
    TrafficJunction_t* j56 = GetTrafficJunction(56);   // branches to 57 and 59
    g.phase = 0;
    g.phaseStart = m_now;
    j56->enabled = 1;
    TrafficCar_t* turning = Place(0, 57, Point(57, 0), 0, 0.0f);
    ASSERT_NE(turning, nullptr);
    turning->state = 5;
    EXPECT_EQ(IsJunctionBusy(j56), 1);

    Wait(5000);
    const uint32_t start = g.phaseStart;
    for (int i = 0; i < 20; i++) Frame();
    EXPECT_EQ(g.phase, 0u);
    EXPECT_EQ(g.phaseStart, start);
    EXPECT_EQ(j56->enabled, 0u);   // red while it holds

    turning->state = 3;
    EXPECT_EQ(IsJunctionBusy(j56), 0);
    const uint32_t t = m_now;
    Frame();
    EXPECT_EQ(g.phase, 1u);
    EXPECT_EQ(g.phaseStart, t);
}

TEST_F(TrafficTest, AdvanceBranchWrapsAndLeavesAJunctionWithoutBranches)
{
    TrafficJunction_t j = {};
    j.count = 3;
    j.current = 3;
    AdvanceBranch(&j);
    EXPECT_EQ(j.current, 1u);
    AdvanceBranch(&j);
    EXPECT_EQ(j.current, 2u);
    j.count = 0;
    j.current = 0;
    AdvanceBranch(&j);
    EXPECT_EQ(j.current, 0u);
}

// ---- steering and gates ---------------------------------------------------------------------

TEST_F(TrafficTest, SlopedWaypointsGetGatesThatTheCarCrossesLevelOnesDoNot)
{
    StartStage(1, CQXVector(-5000, -5000, 0));
    OnlyRoutes({});
    NoSpawns();
    // Waypoints rising by 1 each: a gate at each new one.
    const float sloped[] = {40, 60, 2, 80, 100, 3, 120, 140, 4, 0, 0, 0};
    const float level[] = {40, 60, 0, 80, 100, 0, 120, 140, 0, 0, 0, 0};
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass);
        TrafficCar_t* car = Place(0, 63, CQXVector(0, 0, 0), 180, 0.5f);
        ASSERT_NE(car, nullptr);
        car->waypoint = CQXVector(0, 20, pass == 0 ? 1.0f : 0.0f);
        car->cursor = pass == 0 ? sloped : level;
        uint32_t most = 0, pops = 0, before = 0;
        for (int i = 0; i < 600 && car->state == 3; i++) {
            g_pTraffic->MoveCar(*car, m_now);
            Tick();
            if (car->ring->count < before) pops++;
            before = car->ring->count;
            if (before > most) most = before;
        }
        EXPECT_EQ(car->state, 2u);   // reached the end of the polyline
        if (pass == 0) {
            EXPECT_GE(most, 1u);
            EXPECT_GE(pops, 2u);                              // gates crossed and dropped
            EXPECT_GT(car->position.z, 2.5f);                 // it climbed toward the last waypoint
            const PathPoint_t& gate = car->ring->points[0];   // the first gate, at (40, 60)
            EXPECT_EQ(gate.from, CQXVector(0, 20, 1));
            EXPECT_EQ(gate.to, CQXVector(40, 60, 2));
            // 50 either side, square to the way from (0, 20) to (40, 60).
            EXPECT_NEAR(Flat(gate.gateEnd1, gate.to), 50.0f, 0.05f);
            EXPECT_NEAR(Flat(gate.gateEnd2, gate.to), 50.0f, 0.05f);
            EXPECT_NEAR((gate.gateEnd1.x - gate.gateEnd2.x) + (gate.gateEnd1.y - gate.gateEnd2.y), 0.0f, 0.1f);
        } else {
            EXPECT_EQ(most, 0u);
            EXPECT_FLOAT_EQ(car->position.z, 0.0f);
        }
        car->state = 0;
        car->ring->Clear();
    }
}

TEST_F(TrafficTest, AGateAlongTheWayIsNeverCrossedAndLeavesNoNaN)
{
    StartStage(1, CQXVector(-5000, -5000, 0));
    OnlyRoutes({});
    TrafficCar_t* car = Place(0, 63, CQXVector(0, 0, 0), 180, 0.5f);   // driving +y
    ASSERT_NE(car, nullptr);
    PathPoint_t gate;
    gate.from = CQXVector(0, 0, 0);
    gate.to = CQXVector(0, 100, 0);
    gate.gateEnd1 = CQXVector(0, 5, 0);   // on the car's own line: parallel to its move
    gate.gateEnd2 = CQXVector(0, 50, 0);
    ASSERT_EQ(car->ring->Push(gate), 1);
    for (int i = 0; i < 40; i++) {
        g_pTraffic->MoveCar(*car, m_now);
        Tick();
    }
    EXPECT_EQ(car->ring->count, 1u);
    EXPECT_TRUE(std::isfinite(car->position.x) && std::isfinite(car->position.y) && std::isfinite(car->position.z));
    EXPECT_NEAR(car->position.y, 20.0f, 0.05f);
}

TEST_F(TrafficTest, SteeringTakesTheShorterWayAcrossThreeHundredSixtyDegrees)
{
    StartStage(1, CQXVector(-5000, -5000, 0));
    TrafficCar_t car;
    car.position = CQXVector(0, 0, 0);
    const struct {
        float heading;   // car heading before
        float toward;    // heading of the waypoint
        float after;     // car heading after
        float target;    // target heading
    } cases[] = {
        {350, 10, 350, 370},   // turning right through 360
        {10, 350, 370, 350},   // turning left through 360
        {720, 10, 360, 370},   // a heading wound up past 360
        {90, 100, 90, 100},
    };
    for (const auto& c : cases) {
        car.rotation = CQXVector(0, 0, c.heading);
        car.waypoint = CQXVector(100 * dsin(c.toward), -100 * dcos(c.toward), 0);
        AimAtWaypoint(car);
        EXPECT_NEAR(car.rotation.z, c.after, 0.05f) << c.heading << " to " << c.toward;
        EXPECT_NEAR(car.targetRotation.z, c.target, 0.05f) << c.heading << " to " << c.toward;
    }
}

// ---- sounds ----------------------------------------------------------------------------------

TEST_F(TrafficTest, EngineVolumeIsSevenHundredthsOfADecibelPerUnitFlooredAtSilence)
{
    const struct {
        float d;
        long v;
    } cases[] = {{0, 0}, {1.5f, -10}, {100, -700}, {1428.5f, -9999}, {1428.6f, -10000}, {10000, -10000}};
    for (const auto& c : cases) EXPECT_EQ(EngineVolume(c.d), c.v) << c.d;
}

TEST_F(TrafficTest, EachCarClassLoopsOneEngineAtTheVolumeOfItsNearestCar)
{
    const CQXVector r(3000, 3000, 410.728f);
    StartStage(1, r);
    OnlyRoutes({});
    NoSpawns();
    TrafficCar_t* a = Place(4, 63, CQXVector(r.x + 60, r.y, r.z), 0, 0.0f);      // kind 1: class A
    TrafficCar_t* b1 = Place(0, 63, CQXVector(r.x, r.y + 150, r.z), 0, 0.0f);    // kind 0: class B
    TrafficCar_t* b2 = Place(20, 63, CQXVector(r.x - 250, r.y, r.z), 0, 0.0f);   // kind 5: class B
    ASSERT_TRUE(a && b1 && b2);

    qx_MatrixMode(1);
    qx_LoadIdentity();
    glOrtho(r.x - 400, r.x + 400, r.y - 400, r.y + 400, -2000, 2000);
    qx_MatrixMode(0);
    qx_LoadIdentity();
    qxt_BeginFeedback();
    Frame();
    int polygons = 0;
    for (const qxt_FeedbackItem& item : qxt_EndFeedback()) polygons += item.token == GL_POLYGON_TOKEN ? 1 : 0;
    EXPECT_EQ(polygons, 3 * 2);   // the three near cars, seen
    EXPECT_EQ(a->near, 1u);
    EXPECT_EQ(a->lodLevel, 0u);
    EXPECT_EQ(b2->lodLevel, 1u);   // beyond 200

    const int slotA = PlayingIn(410, 414), slotB = PlayingIn(404, 410);
    ASSERT_NE(slotA, -1);
    ASSERT_NE(slotB, -1);
    EXPECT_EQ(CountPlaying(400, 414), 2);   // no class C car: its loop is stopped
    EXPECT_NEAR(Volume(slotA), -420, 1);
    EXPECT_NEAR(Volume(slotB), -1050, 1);
    EXPECT_NEAR(g_pTraffic->m_fNearestA, 60.0f, 0.01f);
    EXPECT_EQ(g_pTraffic->m_fNearestC, 10000.0f);

    // The loop goes on in its slot while the nearest car moves.
    a->position = CQXVector(r.x + 299, r.y, r.z);
    Wait(5000);   // longer than the sound: a loop still plays
    Frame();
    EXPECT_EQ(PlayingIn(410, 414), slotA);
    EXPECT_NEAR(Volume(slotA), -2093, 1);

    // 300 away the car is not near: its class falls silent.
    a->position = CQXVector(r.x + 300, r.y, r.z);
    Frame();
    EXPECT_EQ(a->near, 0u);
    EXPECT_EQ(CountPlaying(410, 414), 0);
    EXPECT_EQ(g_pTraffic->m_fNearestA, 10000.0f);
}

// ---- collisions --------------------------------------------------------------------------------

TEST_F(TrafficTest, AMovingCarHitsTheRiderHonksAndStandsUntilTheRiderHasGone)
{
    const CQXVector c(3000, 3000, 410.728f);
    StartStage(1, CQXVector(c.x + 3.5f, c.y, c.z + 2));   // just off the car's right side
    OnlyRoutes({7});
    NoSpawns();
    TrafficCar_t* car = Place(11, 63, c, 0, 0.5f);   // kind 3, heading 0: 3 to either side in x
    ASSERT_NE(car, nullptr);
    g_pPlayScene->m_fLastDistance = 0.7f;
    car->speed = 0.5f;
    Frame();
    EXPECT_EQ(car->hit, 1u);
    EXPECT_NE(g_pModelControl->GetCollisionDirection(), 0);
    EXPECT_EQ(g_pModelControl->m_eSlideProcess,
              g_pModelControl->GetCollisionDirection() == 1 ? MAP_COL_PROCESS_REVERSE : MAP_COL_PROCESS_ROTATE);
    EXPECT_EQ(g_pModelControl->m_fBackProcessAngle, 80.0f);
    EXPECT_NEAR(g_pModelControl->m_pSlide->normal.x, 1.0f, 1e-3f);   // pushed off the side
    EXPECT_EQ(Playing(439), 1);                                      // the collision horn: kind 3, moved 0.7
    EXPECT_NE(PlayingIn(391, 394), -1);                              // it was moving: a blocked honk of kind 3
    EXPECT_EQ(car->speed, 0.0f);                                     // the lane update stops a hit car

    // It stands while the rider is near, and moves again once the rider is
    // between 50 and 200 away.
    const CQXVector stood = car->position;
    for (int i = 0; i < 20; i++) Frame();
    EXPECT_EQ(car->position, stood);
    EXPECT_EQ(car->hit, 1u);
    PutRider(CQXVector(c.x + 100, c.y, c.z));
    Frame();
    EXPECT_EQ(car->hit, 0u);
    EXPECT_EQ(car->speed, 0.5f);
    Frame();
    EXPECT_NE(car->position, stood);
}

TEST_F(TrafficTest, AStandingCarTestsTheRiderOwnMove)
{
    const CQXVector c(3000, 3000, 410.728f);
    StartStage(1, CQXVector(c.x + 20, c.y, c.z + 2));
    OnlyRoutes({});
    NoSpawns();
    TrafficCar_t* car = Place(0, 63, c, 0, 0.0f);   // kind 0
    ASSERT_NE(car, nullptr);
    // Standing still next to it: no hit.
    PutRider(CQXVector(c.x + 3.5f, c.y, c.z + 2));
    Frame();
    EXPECT_EQ(car->hit, 0u);
    // Riding into its side: a hit, the horn of kind 0, no blocked honk.
    MoveRider(CQXVector(c.x + 10, c.y, c.z + 2), CQXVector(c.x + 2.5f, c.y, c.z + 2));
    Frame();
    EXPECT_EQ(car->hit, 1u);
    EXPECT_EQ(CountPlaying(435, 438), 1);
    EXPECT_EQ(PlayingIn(391, 400), -1);
}

// ---- the car queue -------------------------------------------------------------------------------

TEST_F(TrafficTest, TheCarQueueIsARingThatRefusesAnEighthCar)
{
    CarQueue_t q(7);
    TrafficCar_t cars[9];
    EXPECT_EQ(q.Front(), nullptr);
    EXPECT_EQ(q.Back(), nullptr);
    EXPECT_EQ(q.Pop(), 0);
    for (int i = 0; i < 7; i++) EXPECT_EQ(q.Push(&cars[i]), 1);
    EXPECT_EQ(q.IsFull(), 1);
    EXPECT_EQ(q.Push(&cars[7]), 0);
    EXPECT_EQ(q.count, 7u);
    EXPECT_EQ(q.Back(), &cars[6]);
    // Pop three, push two: the ring wraps and keeps the order.
    for (int i = 0; i < 3; i++) EXPECT_EQ(q.Pop(), 1);
    EXPECT_EQ(q.Push(&cars[7]), 1);
    EXPECT_EQ(q.Push(&cars[8]), 1);
    EXPECT_EQ(q.tail, 1u);
    for (uint32_t k = 0; k < q.count; k++) EXPECT_EQ(q.At(k), &cars[3 + k]);
    EXPECT_EQ(q.At(q.count), nullptr);
}

TEST_F(TrafficTest, AFullRoadTakesNoCarFromTheJunctionNorAnewStart)
{
    StartStage(1, CQXVector(0, 0, 0));
    OnlyRoutes({});
    NoSpawns();
    // Road 65 full; road 63 ends at a junction whose only branch leads there.
    for (int i = 0; i < 7; i++) ASSERT_NE(Place(i, 65, Point(65, 0), 0, 0.0f), nullptr);
    ASSERT_EQ(Queue(65)->IsFull(), 1);
    EXPECT_EQ(TakeFreeCar(g_aTrafficRows[10].list, &g_aTrafficSegments[65]), nullptr);
    EXPECT_EQ(g_aTrafficRows[10].list->records[0].state, 0u);   // left free

    TrafficCar_t* waiting = PlaceAtEnd(10, 63, 0.0f);
    ASSERT_NE(waiting, nullptr);
    waiting->state = 2;
    waiting->playerDistance = 500;
    TrafficJunction_t* j63 = GetTrafficJunction(63);
    ASSERT_EQ(j63->current, 1u);
    g_pTraffic->PassJunction(GetTrafficLane(63));
    EXPECT_EQ(waiting->state, 2u);
    EXPECT_EQ(Queue(63)->Front(), waiting);
    EXPECT_EQ(Queue(65)->count, 7u);

    // With room, but the back car of road 65 closer than length + 15: still waiting.
    Queue(65)->Clear();
    TrafficCar_t* back = Place(11, 65, waiting->position + CQXVector(0, 27.9f, 0), 0, 0.0f);
    ASSERT_NE(back, nullptr);
    g_pTraffic->PassJunction(GetTrafficLane(63));
    EXPECT_EQ(waiting->state, 2u);
    back->position = waiting->position + CQXVector(0, 28.1f, 0);   // length 13.0 + 15 = 28
    g_pTraffic->PassJunction(GetTrafficLane(63));
    EXPECT_EQ(waiting->state, 5u);
    EXPECT_EQ(Queue(65)->Back(), waiting);
}

// The demonstrations' frames leave the moving traffic out: a road free to
// start a car starts one in a stage frame's world update, never in a
// demonstration frame, and a car on the road does not move there.
TEST_F(TrafficTest, DemonstrationFramesLeaveTheTrafficOut)
{
    const CQXVector first = Point(63, 0);
    const CQXVector end = Point(63, Points(63) - 1);
    const CQXVector rider(0.5f * (first.x + end.x), 0.5f * (first.y + end.y) + 350.0f, first.z);
    StartStage(1, rider);
    OnlyRoutes({7});
    NoSpawns();
    AllowSpawn(63);
    const uint8_t sample[6] = {0, 0, 0, 0, 0x80, 0};
    g_fSpeed = 0.0f;
    for (int i = 0; i < 10; i++) {
        g_pPlayScene->RunDemoStep(sample, m_now);
        Tick();
    }
    EXPECT_EQ(Queue(63)->count, 0u);
    PutRider(rider);
    g_pPlayScene->UpdateWorld(m_now);
    Tick();
    ASSERT_EQ(Queue(63)->count, 1u) << "the stage frame's world update runs it";
    TrafficCar_t* car = Queue(63)->Front();
    const CQXVector at = car->position;
    for (int i = 0; i < 10; i++) {
        g_pPlayScene->RunDemoStep(sample, m_now);
        Tick();
    }
    EXPECT_EQ(car->position, at);
}

// A road starts no car while the back car of its queue is still coming in
// through a connector (states 4 and 5) or stands within 30 units (x and y)
// of the road's first point; a back car waiting or driving far enough away
// lets the next one start.
TEST_F(TrafficTest, ACarStartIsRefusedWhileTheBackCarComesInThroughAConnector)
{
    const CQXVector first = Point(63, 0);
    const CQXVector end = Point(63, Points(63) - 1);
    const CQXVector rider(0.5f * (first.x + end.x), 0.5f * (first.y + end.y) + 350.0f, first.z);
    CQXVector along = Point(63, 1) - first;
    along.z = 0.0f;
    along.Normalize();
    struct Case {
        uint32_t state;
        float distance;   // of the back car from the first point, along the road
        bool starts;
    } cases[] = {
        {TRAFFIC_CAR_WAITING, 40.0f, true},
        {TRAFFIC_CAR_DRIVING, 40.0f, true},
        {TRAFFIC_CAR_THROUGH, 40.0f, false},
        {TRAFFIC_CAR_TURNING, 40.0f, false},
        {TRAFFIC_CAR_DRIVING, 29.5f, false},
        {TRAFFIC_CAR_DRIVING, 30.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " at " << c.distance);
        StartStage(1, rider);
        OnlyRoutes({});
        NoSpawns();
        Frame();   // the pool counts its free cars
        TrafficCar_t* back = Place(3, 63, first + along * c.distance, 0, 0.0f);
        ASSERT_NE(back, nullptr);
        back->state = c.state;
        AllowSpawn(63);
        g_pTraffic->SpawnCar(&g_aTrafficSegments[63], m_now);
        EXPECT_EQ(Queue(63)->count, c.starts ? 2u : 1u);
        EXPECT_EQ(g_aTrafficSegments[63].lastSpawn == m_now, c.starts);
        Tick();
    }
}

// ---- the exact times and the order of the lanes -----------------------------------------

TEST_F(TrafficTest, AGroupChangesPhaseAtTheUpdateExactlyFiveSecondsAfterItsPhaseBegan)
{
    StartStage(1, CQXVector(0, 0, 0));
    OnlyRoutes({});
    NoSpawns();
    // Group 11 lets junction 56 go in phase 0 and junction 81 in phase 1;
    // group 0 (a stage 2 group) switches all the same.
    for (int group : {11, 0}) {
        SCOPED_TRACE(group);
        TrafficSignalGroup_t& g = g_aSignalGroups[group];
        g.phase = 0;
        g.phaseStart = m_now;
        const uint32_t began = m_now;
        Wait(4999);
        g_pTraffic->Frame(m_now);
        EXPECT_EQ(g.phase, 0u);
        EXPECT_EQ(g.phaseStart, began);
        Wait(1);
        g_pTraffic->Frame(m_now);
        EXPECT_EQ(g.phase, 1u);
        EXPECT_EQ(g.phaseStart, m_now);
        Wait(16);
    }
}

TEST_F(TrafficTest, ARouteServesItsLanesInTheSlotOrderThreeFourOneTwo)
{
    // Route 29 (stage 2): slot 1 road 14, slot 2 road 38, slot 3 road 26,
    // slot 4 road 47. With every lane able to start a car and only so many
    // free cars, the cars go to the lanes in the order 3, 4, 1, 2.
    struct Case {
        uint32_t freeCars;
        std::vector<int> started;   // the roads that get a car
    };
    const Case cases[] = {
        {1, {26}},
        {2, {26, 47}},
        {3, {26, 47, 14}},
        {4, {26, 47, 14, 38}},
    };
    const int roads[] = {14, 38, 26, 47};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.freeCars);
        // The rider far from every road's first point.
        StartStage(2, CQXVector(-50000, -50000, 0));
        OnlyRoutes({29});
        NoSpawns();
        for (int road : roads) {
            ASSERT_GE(Flat(Point(road, 0), g_vPlayerPos), 300.0f) << road;
            AllowSpawn(road);
        }
        // Every car but the first freeCars of row 0 parked off the network.
        for (uint32_t r = 0; r < TRAFFIC_ROW_COUNT; r++) {
            ObjectList_t<TrafficCar_t>* list = g_aTrafficRows[r].list;
            for (uint32_t i = 0; i < list->count; i++) {
                if (r == 0 && i < k.freeCars) continue;
                TrafficCar_t& car = list->records[i];
                car.state = 2;
                car.speed = 0.0f;
                car.position = car.waypoint = CQXVector(50000, 50000, 0);
            }
        }
        Frame();
        std::vector<int> started;
        for (int road : {26, 47, 14, 38}) {
            ASSERT_LE(Queue(road)->count, 1u) << road;
            if (Queue(road)->count == 1) started.push_back(road);
        }
        EXPECT_EQ(started, k.started);
    }
}

// ---- drawing ----------------------------------------------------------------------------

// Every row of car model 0 (skins 0 to 3) with all its cars in view draws
// them in its own skin, with batched drawing on (where rows with nothing in
// view skip their skins) as with it off, whatever skin the row before
// left set. The model is a square standing face on to a camera on -y.
TEST_F(TrafficTest, ARowWithEveryCarInViewDrawsItsCarsInItsOwnSkin)
{
    ASSERT_TRUE(qxt_WriteScreenPicture("gl/car/CAR_01.QX3", 2, 3, 6.0f));
    MakeProgramObjects(SERVICE_TEXTURES);   // the skins' textures go through the cache
    StartStage();
    NoSpawns();
    CQXModel* model = g_aCarModels[0].model;
    ASSERT_NE(model, nullptr);
    const uint32_t cars = g_aTrafficRows[0].list->count;
    ASSERT_GT(cars, 1u);
    // The camera: an orthographic box 64 x 48 about the origin, seen from -y
    // with z up, so a world unit is ten pixels.
    auto camera = [] {
        glViewport(0, 0, 640, 480);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-32, 32, -24, 24, 1, 200);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        qxu_LookAt(0, -100, 0, 0, 0, 0, 0, 0, 1);
        glDisable(GL_LIGHTING);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    // Car i of a row stands at x = 8i - 16; the pixel a quarter of the way
    // into its lower right triangle.
    auto carX = [](uint32_t i) { return 8.0f * static_cast<float>(i) - 16.0f; };
    auto pixelOf = [](float x) { return qxt_ReadPixel(static_cast<int>((x + 1.5f + 32.0f) * 10.0f), 240 - 15); };
    // The pixel of the model drawn alone in each skin.
    qxt_Pixel skin[4];
    for (unsigned short s = 0; s < 4; s++) {
        camera();
        model->SetTexture(s);
        model->m_uiCurFrame = 0;
        model->Draw();
        skin[s] = pixelOf(0.0f);
    }
    // Skin 0 draws the materials' colours and the skins of the file their
    // textures: the rows of skins 0 and 1, each drawn after the other's,
    // tell a skin left over from the row before.
    ASSERT_NE(std::memcmp(&skin[0], &skin[1], sizeof(qxt_Pixel)), 0);
    for (int batched = 0; batched <= 1; batched++) {
        qx_SetBatchedDrawing(batched);
        for (uint32_t r = 0; r < 4; r++) {
            SCOPED_TRACE(testing::Message() << "row " << r << (batched ? ", batched" : ", mesh by mesh"));
            ASSERT_EQ(g_aTrafficRows[r].modelIndex, 0u);
            // Row r on the road, every car of it in view; nothing else.
            for (uint32_t k = 0; k < TRAFFIC_ROW_COUNT; k++) {
                ObjectList_t<TrafficCar_t>* list = g_aTrafficRows[k].list;
                for (uint32_t i = 0; list != nullptr && i < list->count; i++) {
                    TrafficCar_t& car = list->records[i];
                    car.visible = k == r ? 1 : 0;
                    car.position = CQXVector(carX(i), 0, 0);
                    car.rotation = CQXVector(0, 0, 0);
                    car.lodLevel = 0;
                    car.frame = 0;
                }
            }
            // The row before it drew last, in its own skin.
            model->SetTexture(static_cast<unsigned short>((r + 3) % 4));
            camera();
            g_pTraffic->DrawRows();
            const qxt_Pixel& want = skin[g_aTrafficRows[r].skin];
            for (uint32_t i = 0; i < cars; i++) {
                const qxt_Pixel got = pixelOf(carX(i));
                EXPECT_EQ(std::memcmp(&got, &want, sizeof(qxt_Pixel)), 0)
                    << "car " << i << ": " << int(got.r) << " " << int(got.g) << " " << int(got.b) << ", skin "
                    << g_aTrafficRows[r].skin << " draws " << int(want.r) << " " << int(want.g) << " " << int(want.b);
            }
        }
    }
    qx_SetBatchedDrawing(1);
}
