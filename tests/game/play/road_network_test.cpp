// Tests of the traffic's built-in road network: the tables against the road,
// route and signal-group tables the network is made from, every link inside
// the tables, connectors joining their roads exactly, the start state, the
// telling roads and the look-ups' edge cases.
#include "RoadNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <climits>
#include <iterator>
#include <set>
#include <string>

namespace {

// ---- expected tables -----------------------------------------------------------

struct ExpectedBranch {
    // Index of the road the branch leads to. Any negative value makes the tests expect null for
    // both the link and the connector.
    int next;     // next road, -1 when absent
    // Both ends are counted: the first point repeats the end of this road and the last one the
    // start of the next. It is 15 for a curve, 2 for a straight link and ignored when next is -1.
    int points;   // points of the connector
};

// One row of the road table: points, branches, signal group and phase
// (-1 when none) and the route that lists the road.
struct ExpectedRoad {
    // The tests index the network by this number, not by the row's position in the table.
    int road;
    int points;
    // Filled from the front without gaps, because a junction reads only its first count slots; a
    // -1 ahead of a real branch would contradict that.
    ExpectedBranch branch[3];
    // Also decides the expected start light: -1 means enabled is 1 from the start, any group
    // number means it starts at 0.
    int group;
    // Phase p owns the slots 2 * p and 2 * p + 1 of the group's junction array.
    int phase;
    int route;
};

// Reading road 18 as an example: 12 points, a straight link to road 47, a curve to road 33,
// switched by group 1 in phase 2, listed by route 33. The group and route columns repeat what
// kGroups and kRoutes say, so a change to one table has to be made in the other as well.
const ExpectedRoad kRoads[] = {
    {0, 12, {{6, 2}, {-1, 0}, {-1, 0}}, -1, -1, 22},
    {1, 11, {{2, 2}, {-1, 0}, {-1, 0}}, -1, -1, 23},
    {2, 9, {{10, 15}, {-1, 0}, {-1, 0}}, -1, -1, 24},
    {3, 11, {{9, 15}, {-1, 0}, {-1, 0}}, -1, -1, 25},
    {4, 3, {{3, 2}, {-1, 0}, {-1, 0}}, -1, -1, 26},
    {5, 4, {{4, 2}, {-1, 0}, {-1, 0}}, -1, -1, 27},
    {6, 7, {{1, 2}, {-1, 0}, {-1, 0}}, -1, -1, 28},
    {7, 12, {{5, 15}, {-1, 0}, {-1, 0}}, -1, -1, 22},
    {8, 11, {{13, 2}, {-1, 0}, {-1, 0}}, -1, -1, 23},
    {9, 9, {{8, 2}, {-1, 0}, {-1, 0}}, -1, -1, 24},
    {10, 11, {{11, 2}, {-1, 0}, {-1, 0}}, -1, -1, 25},
    {11, 3, {{12, 2}, {-1, 0}, {-1, 0}}, -1, -1, 26},
    {12, 4, {{0, 15}, {-1, 0}, {-1, 0}}, -1, -1, 27},
    {13, 7, {{7, 2}, {-1, 0}, {-1, 0}}, -1, -1, 28},
    {14, 18, {{15, 15}, {-1, 0}, {-1, 0}}, 1, 0, 29},
    {15, 26, {{16, 15}, {-1, 0}, {-1, 0}}, 2, 0, 30},
    {16, 17, {{-1, 0}, {-1, 0}, {-1, 0}}, -1, -1, 31},
    {17, 10, {{18, 15}, {19, 2}, {-1, 0}}, 3, 2, 32},
    {18, 12, {{47, 2}, {33, 15}, {-1, 0}}, 1, 2, 33},
    {19, 8, {{20, 15}, {-1, 0}, {-1, 0}}, -1, -1, 34},
    {20, 6, {{34, 15}, {-1, 0}, {-1, 0}}, 4, 2, 35},
    {21, 13, {{26, 15}, {-1, 0}, {-1, 0}}, 1, 1, 36},
    {22, 6, {{21, 15}, {-1, 0}, {-1, 0}}, 4, 1, 37},
    {23, 8, {{22, 15}, {-1, 0}, {-1, 0}}, 0, 0, 38},
    {24, 7, {{23, 15}, {-1, 0}, {-1, 0}}, -1, -1, 39},
    {25, 16, {{-1, 0}, {-1, 0}, {-1, 0}}, -1, -1, 40},
    {26, 18, {{24, 15}, {-1, 0}, {-1, 0}}, -1, -1, 29},
    {27, 26, {{30, 15}, {-1, 0}, {-1, 0}}, 1, 3, 30},
    {28, 17, {{48, 15}, {17, 15}, {-1, 0}}, 2, 2, 31},
    {29, 10, {{27, 15}, {16, 15}, {-1, 0}}, 2, 1, 32},
    {30, 12, {{29, 15}, {40, 15}, {-1, 0}}, 3, 0, 33},
    {31, 8, {{18, 15}, {-1, 0}, {-1, 0}}, 3, 1, 34},
    {32, 6, {{31, 15}, {-1, 0}, {-1, 0}}, -1, -1, 35},
    {33, 13, {{32, 2}, {-1, 0}, {-1, 0}}, 4, 0, 36},
    {34, 6, {{25, 15}, {-1, 0}, {-1, 0}}, 0, 2, 37},
    {35, 8, {{36, 15}, {-1, 0}, {-1, 0}}, -1, -1, 38},
    {36, 7, {{14, 15}, {-1, 0}, {-1, 0}}, -1, -1, 39},
    {37, 16, {{35, 2}, {-1, 0}, {-1, 0}}, 0, 1, 40},
    {38, 18, {{30, 2}, {51, 15}, {-1, 0}}, 1, 0, 29},
    {39, 26, {{17, 15}, {-1, 0}, {-1, 0}}, 2, 0, 30},
    {40, 8, {{41, 15}, {-1, 0}, {-1, 0}}, -1, -1, 34},
    {41, 6, {{42, 2}, {-1, 0}, {-1, 0}}, 4, 2, 35},
    {42, 13, {{39, 2}, {30, 15}, {-1, 0}}, 1, 1, 36},
    {43, 6, {{50, 15}, {-1, 0}, {-1, 0}}, 4, 1, 37},
    {44, 8, {{46, 2}, {-1, 0}, {-1, 0}}, 0, 0, 38},
    {45, 7, {{44, 15}, {-1, 0}, {-1, 0}}, -1, -1, 39},
    {46, 16, {{-1, 0}, {-1, 0}, {-1, 0}}, -1, -1, 40},
    {47, 18, {{45, 15}, {-1, 0}, {-1, 0}}, -1, -1, 29},
    {48, 26, {{47, 15}, {51, 2}, {-1, 0}}, 1, 3, 30},
    {49, 8, {{29, 2}, {-1, 0}, {-1, 0}}, 3, 1, 34},
    {50, 6, {{49, 15}, {-1, 0}, {-1, 0}}, -1, -1, 35},
    {51, 13, {{52, 15}, {-1, 0}, {-1, 0}}, 4, 0, 36},
    {52, 6, {{53, 15}, {-1, 0}, {-1, 0}}, 0, 2, 37},
    {53, 8, {{54, 15}, {-1, 0}, {-1, 0}}, -1, -1, 38},
    {54, 7, {{38, 15}, {-1, 0}, {-1, 0}}, -1, -1, 39},
    {55, 16, {{43, 15}, {-1, 0}, {-1, 0}}, 0, 1, 40},
    {56, 17, {{57, 2}, {59, 15}, {-1, 0}}, 11, 0, 0},
    {57, 22, {{58, 15}, {-1, 0}, {-1, 0}}, -1, -1, 1},
    {58, 6, {{82, 15}, {62, 15}, {-1, 0}}, 10, 1, 2},
    {59, 4, {{97, 15}, {60, 15}, {-1, 0}}, 14, 2, 3},
    {60, 9, {{62, 2}, {80, 15}, {-1, 0}}, 10, 2, 4},
    {61, 24, {{67, 15}, {98, 15}, {-1, 0}}, 8, 2, 5},
    {62, 12, {{63, 2}, {64, 15}, {-1, 0}}, 9, 2, 6},
    {63, 5, {{65, 15}, {-1, 0}, {-1, 0}}, -1, -1, 7},
    {64, 9, {{76, 2}, {66, 15}, {-1, 0}}, 13, 2, 8},
    {65, 10, {{88, 15}, {77, 2}, {-1, 0}}, 12, 2, 9},
    {66, 18, {{77, 15}, {87, 15}, {-1, 0}}, 12, 0, 10},
    {67, 15, {{68, 15}, {74, 2}, {95, 15}}, 5, 2, 11},
    {68, 5, {{69, 15}, {-1, 0}, {-1, 0}}, -1, -1, 12},
    {69, 6, {{96, 15}, {-1, 0}, {-1, 0}}, -1, -1, 13},
    {70, 5, {{71, 15}, {-1, 0}, {-1, 0}}, -1, -1, 14},
    {71, 14, {{94, 15}, {73, 2}, {-1, 0}}, 6, 1, 15},
    {72, 9, {{73, 15}, {93, 15}, {-1, 0}}, 6, 2, 16},
    {73, 10, {{89, 15}, {68, 2}, {74, 15}}, 5, 1, 17},
    {74, 19, {{91, 15}, {-1, 0}, {-1, 0}}, -1, -1, 18},
    {75, 6, {{60, 2}, {81, 15}, {-1, 0}}, 14, 0, 19},
    {76, 4, {{67, 2}, {83, 15}, {-1, 0}}, 8, 1, 20},
    {77, 9, {{72, 2}, {70, 15}, {-1, 0}}, 7, 2, 21},
    {78, 17, {{-1, 0}, {-1, 0}, {-1, 0}}, -1, -1, 0},
    {79, 22, {{78, 2}, {59, 15}, {-1, 0}}, 11, 2, 1},
    {80, 6, {{79, 15}, {-1, 0}, {-1, 0}}, -1, -1, 2},
    {81, 4, {{57, 15}, {78, 15}, {-1, 0}}, 11, 1, 3},
    {82, 9, {{81, 15}, {97, 2}, {-1, 0}}, 14, 1, 4},
    {83, 24, {{75, 15}, {-1, 0}, {-1, 0}}, -1, -1, 5},
    {84, 12, {{80, 15}, {82, 2}, {-1, 0}}, 10, 0, 6},
    {85, 5, {{84, 2}, {64, 15}, {-1, 0}}, 9, 1, 7},
    {86, 9, {{63, 15}, {84, 15}, {-1, 0}}, 9, 0, 8},
    {87, 10, {{85, 15}, {-1, 0}, {-1, 0}}, -1, -1, 9},
    {88, 18, {{86, 15}, {76, 15}, {-1, 0}}, 13, 1, 10},
    {89, 15, {{98, 2}, {83, 15}, {-1, 0}}, 8, 0, 11},
    {90, 5, {{95, 2}, {74, 15}, {89, 15}}, 5, 3, 12},
    {91, 6, {{90, 15}, {-1, 0}, {-1, 0}}, -1, -1, 13},
    {92, 5, {{99, 15}, {72, 15}, {-1, 0}}, 7, 1, 14},
    {93, 14, {{92, 15}, {-1, 0}, {-1, 0}}, -1, -1, 15},
    {94, 9, {{70, 15}, {99, 2}, {-1, 0}}, 7, 0, 16},
    {95, 10, {{93, 2}, {94, 15}, {-1, 0}}, 6, 0, 17},
    {96, 19, {{95, 15}, {89, 2}, {68, 15}}, 5, 0, 18},
    {97, 6, {{61, 15}, {-1, 0}, {-1, 0}}, -1, -1, 19},
    {98, 4, {{66, 15}, {86, 2}, {-1, 0}}, 13, 0, 20},
    {99, 9, {{87, 2}, {88, 15}, {-1, 0}}, 12, 1, 21},
};

// Route, stage of its map, roads of its four slots (-1 empty).
struct ExpectedRoute {
    int route;
    // Tied to the route number too: the test expects 1 below TRAFFIC_STAGE1_ROUTE_COUNT and 2 from
    // there on.
    int stage;
    // Position matters. A route with two roads keeps them in the first and third slot, and the
    // empty ones between and after must be null in the network.
    int roads[4];
};

// Each road from 0 to 99 stands here exactly once. Nine routes fill all four slots and the other
// 32 fill two, which gives 36 + 64 = 100 lanes.
const ExpectedRoute kRoutes[] = {
    {0, 1, {56, -1, 78, -1}},
    {1, 1, {57, -1, 79, -1}},
    {2, 1, {58, -1, 80, -1}},
    {3, 1, {59, -1, 81, -1}},
    {4, 1, {60, -1, 82, -1}},
    {5, 1, {61, -1, 83, -1}},
    {6, 1, {62, -1, 84, -1}},
    {7, 1, {63, -1, 85, -1}},
    {8, 1, {64, -1, 86, -1}},
    {9, 1, {65, -1, 87, -1}},
    {10, 1, {66, -1, 88, -1}},
    {11, 1, {67, -1, 89, -1}},
    {12, 1, {68, -1, 90, -1}},
    {13, 1, {69, -1, 91, -1}},
    {14, 1, {70, -1, 92, -1}},
    {15, 1, {71, -1, 93, -1}},
    {16, 1, {72, -1, 94, -1}},
    {17, 1, {73, -1, 95, -1}},
    {18, 1, {74, -1, 96, -1}},
    {19, 1, {75, -1, 97, -1}},
    {20, 1, {76, -1, 98, -1}},
    {21, 1, {77, -1, 99, -1}},
    {22, 2, {0, -1, 7, -1}},
    {23, 2, {1, -1, 8, -1}},
    {24, 2, {2, -1, 9, -1}},
    {25, 2, {3, -1, 10, -1}},
    {26, 2, {4, -1, 11, -1}},
    {27, 2, {5, -1, 12, -1}},
    {28, 2, {6, -1, 13, -1}},
    {29, 2, {14, 38, 26, 47}},
    {30, 2, {15, 39, 27, 48}},
    {31, 2, {16, -1, 28, -1}},
    {32, 2, {17, -1, 29, -1}},
    {33, 2, {18, -1, 30, -1}},
    {34, 2, {19, 40, 31, 49}},
    {35, 2, {20, 41, 32, 50}},
    {36, 2, {21, 42, 33, 51}},
    {37, 2, {22, 43, 34, 52}},
    {38, 2, {23, 44, 35, 53}},
    {39, 2, {24, 45, 36, 54}},
    {40, 2, {25, 46, 37, 55}},
};

// Group, stage of its roads, two roads per phase (-1 empty).
struct ExpectedGroup {
    int group;
    int stage;
    // First index is the phase, second the slot within it. Two roads in one row share their phase,
    // as 14 and 38 do in phase 0 of group 1.
    int roads[4][2];
};

// Groups 1 and 5 use all four phases, the others three with the last row empty. Together they name
// 58 roads, the number of junctions that start red.
const ExpectedGroup kGroups[] = {
    {0, 2, {{23, 44}, {37, 55}, {34, 52}, {-1, -1}}},
    {1, 2, {{14, 38}, {21, 42}, {18, -1}, {27, 48}}},
    {2, 2, {{15, 39}, {29, -1}, {28, -1}, {-1, -1}}},
    {3, 2, {{30, -1}, {31, 49}, {17, -1}, {-1, -1}}},
    {4, 2, {{33, 51}, {22, 43}, {20, 41}, {-1, -1}}},
    {5, 1, {{96, -1}, {73, -1}, {67, -1}, {90, -1}}},
    {6, 1, {{95, -1}, {71, -1}, {72, -1}, {-1, -1}}},
    {7, 1, {{94, -1}, {92, -1}, {77, -1}, {-1, -1}}},
    {8, 1, {{89, -1}, {76, -1}, {61, -1}, {-1, -1}}},
    {9, 1, {{86, -1}, {85, -1}, {62, -1}, {-1, -1}}},
    {10, 1, {{84, -1}, {58, -1}, {60, -1}, {-1, -1}}},
    {11, 1, {{56, -1}, {81, -1}, {79, -1}, {-1, -1}}},
    {12, 1, {{66, -1}, {99, -1}, {65, -1}, {-1, -1}}},
    {13, 1, {{98, -1}, {88, -1}, {64, -1}, {-1, -1}}},
    {14, 1, {{75, -1}, {82, -1}, {59, -1}, {-1, -1}}},
};

// ---- helpers -------------------------------------------------------------------

// The stage whose map holds a road.
int StageOfRoad(int road)
{
    // The road numbers are split in one place: 55 gives stage 2 and 56 gives stage 1. There is no
    // range check, so -1 from a failed look-up also gives 2; callers need a valid road number.
    return road >= TRAFFIC_STAGE1_FIRST_ROAD ? 1 : 2;
}

// The junction's index in the table, -1 for any other pointer.
int JunctionIndex(const TrafficJunction_t* junction)
{
    // Compares addresses one by one instead of subtracting pointers, since subtraction is only
    // defined within one array and the argument may point anywhere or be null.
    for (int k = 0; k < TRAFFIC_ROAD_COUNT; ++k)
        if (junction == &g_aTrafficJunctions[k])
            return k;
    return -1;
}

// The lane's index in the table, -1 for any other pointer.
int LaneIndex(const TrafficLane_t* lane)
{
    // Same search as JunctionIndex, so a copy of a lane with equal contents still gives -1.
    for (int k = 0; k < TRAFFIC_ROAD_COUNT; ++k)
        if (lane == &g_aTrafficLanes[k])
            return k;
    return -1;
}

// Distance between two points of three floats.
float PointDistance(const float* a, const float* b)
{
    float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// What a static object of another file sees while the program starts: the
// network must be complete before any static constructor runs.
struct StartUpReading {
    // Road 18 is the switched case with two branches, road 0 the unswitched one, so both start
    // lights are sampled.
    uint32_t countOf18, currentOf18, enabledOf18, enabledOf0;
    // Reached by following route, lane and segment in turn, which shows that the links between the
    // tables are set too. A null lane is stored as -1, so a failure shows up in the test instead
    // of crashing before main.
    int routeLaneRoad;
    StartUpReading()
        : countOf18(g_aTrafficJunctions[18].count),
          currentOf18(g_aTrafficJunctions[18].current),
          enabledOf18(g_aTrafficJunctions[18].enabled),
          enabledOf0(g_aTrafficJunctions[0].enabled),
          routeLaneRoad(g_aTrafficRoutes[29].lane[1]
                            ? GetTrafficRoad(g_aTrafficRoutes[29].lane[1]->segment)
                            : -1)
    {
    }
};
// The order in which static objects of different files are built is not fixed by the language.
// Reading the tables here gives the right values in every link order only if they need no
// constructor run of their own. The values are kept because the assertions can only run later,
// inside a test.
const StartUpReading s_startUp;

}   // namespace

// ---- table shape ---------------------------------------------------------------

TEST(RoadNetwork, TablesHaveTheirSizes)
{
    // Every entry of every table is in use: 100 roads with their polylines,
    // junctions and lanes, 41 routes that list the 100 lanes between them,
    // 15 signal groups each switching junctions in every phase.
    int roads = 0, junctions = 0, lanes = 0;
    // Each condition adds 0 or 1, so one bad road shows as 99 instead of 100. Which road it is
    // comes out of RoadsMatchTheRoadTable.
    for (int k = 0; k < TRAFFIC_ROAD_COUNT; ++k) {
        roads += g_aTrafficSegments[k].points != nullptr &&
                 CountTrafficPoints(g_aTrafficSegments[k].points) >= 2;
        const TrafficJunction_t& j = g_aTrafficJunctions[k];
        // The junction must share the segment's own point array, not hold an equal copy. The limit
        // of 3 is the number of branch slots.
        junctions += j.segment == &g_aTrafficSegments[k] && j.points == g_aTrafficSegments[k].points &&
                     j.count <= 3;
        lanes += g_aTrafficLanes[k].segment == &g_aTrafficSegments[k] &&
                 g_aTrafficLanes[k].junction == &g_aTrafficJunctions[k];
    }
    EXPECT_EQ(roads, 100);
    EXPECT_EQ(junctions, 100);
    EXPECT_EQ(lanes, 100);

    // A road listed twice while another is left out would still add up to 100 here;
    // RoutesMatchTheRouteTable catches that case.
    int routes = 0, listed = 0;
    for (const TrafficRoute_t& r : g_aTrafficRoutes) {
        int n = 0;
        for (const TrafficLane_t* lane : r.lane) n += lane != nullptr;
        routes += n > 0;
        listed += n;
    }
    EXPECT_EQ(routes, 41);
    EXPECT_EQ(listed, 100) << "every road in one route";

    int groups = 0;
    for (const TrafficSignalGroup_t& g : g_aSignalGroups) {
        int phases = 0;
        // A phase counts when either of its two slots is filled, as many phases switch a single
        // junction.
        for (int p = 0; p < TRAFFIC_SIGNAL_PHASE_COUNT; ++p)
            phases += g.junction[2 * p] != nullptr || g.junction[2 * p + 1] != nullptr;
        groups += phases > 0;
    }
    EXPECT_EQ(groups, 15);

    // The loops above run to the header's constants, so the arrays' real extents are compared with
    // plain numbers here. A constant changed together with its array would otherwise go unnoticed.
    EXPECT_EQ(std::size(g_aTrafficSegments), 100u);
    EXPECT_EQ(std::size(g_aTrafficJunctions), 100u);
    EXPECT_EQ(std::size(g_aTrafficLanes), 100u);
    EXPECT_EQ(std::size(g_aTrafficRoutes), 41u);
    EXPECT_EQ(std::size(g_aSignalGroups), 15u);
    // The expected tables themselves are whole.
    ASSERT_EQ(std::size(kRoads), 100u);
    // The later tests loop over these tables by range, so a lost row would quietly check less
    // instead of failing.
    ASSERT_EQ(std::size(kRoutes), 41u);
    ASSERT_EQ(std::size(kGroups), 15u);
}

// Checks sums over the whole network without using the expected tables, so a wrong value entered
// both in the network and in kRoads can still show up.
TEST(RoadNetwork, PointCountsAddUp)
{
    // fewest starts at the largest value and most at zero, so the first road replaces both.
    uint32_t segmentPoints = 0, fewest = UINT32_MAX, most = 0;
    uint32_t connectors = 0, curves = 0, links = 0, connectorPoints = 0;
    for (int road = 0; road < TRAFFIC_ROAD_COUNT; ++road) {
        uint32_t n = CountTrafficPoints(g_aTrafficSegments[road].points);
        segmentPoints += n;
        fewest = std::min(fewest, n);
        most = std::max(most, n);
        const TrafficJunction_t& j = g_aTrafficJunctions[road];
        for (uint32_t b = 0; b < j.count; ++b) {
            uint32_t c = CountTrafficPoints(j.branch[b].points);
            ++connectors;
            connectorPoints += c;
            // Only the lengths 15 and 2 are sorted out. Because 97 + 42 equals the 139 connectors,
            // no connector can have another length, and the point sum follows as 97 * 15 + 42 * 2
            // = 1539.
            curves += c == 15;
            links += c == 2;
        }
    }
    EXPECT_EQ(segmentPoints, 1100u);
    EXPECT_EQ(fewest, 3u);
    EXPECT_EQ(most, 26u);
    EXPECT_EQ(connectors, 139u);
    EXPECT_EQ(curves, 97u);
    EXPECT_EQ(links, 42u);
    EXPECT_EQ(connectorPoints, 1539u);
}

// ---- roads, routes and signal groups -------------------------------------------

TEST(RoadNetwork, RoadsMatchTheRoadTable)
{
    // The checks are all EXPECT, so one run reports every differing road, and the trace adds the
    // road number to each message.
    for (const ExpectedRoad& e : kRoads) {
        SCOPED_TRACE("road " + std::to_string(e.road));
        const TrafficSegment_t& s = g_aTrafficSegments[e.road];
        const TrafficJunction_t& j = g_aTrafficJunctions[e.road];
        const TrafficLane_t& l = g_aTrafficLanes[e.road];
        EXPECT_EQ(CountTrafficPoints(s.points), uint32_t(e.points));
        EXPECT_EQ(j.segment, &s);
        EXPECT_EQ(j.points, s.points);
        EXPECT_EQ(l.segment, &s);
        EXPECT_EQ(l.junction, &j);

        // Derived from the filled slots of the row instead of being stored: road 67 gives 3, road
        // 16 gives 0.
        uint32_t count = 0;
        for (int b = 0; b < 3; ++b) {
            if (e.branch[b].next < 0) {
                EXPECT_EQ(j.branch[b].next, nullptr);
                EXPECT_EQ(j.branch[b].points, nullptr);
                continue;
            }
            ++count;
            // Compares addresses, so the branch has to point at the table entry itself. Messages
            // number branches from 1, the way current does.
            EXPECT_EQ(j.branch[b].next, &g_aTrafficSegments[e.branch[b].next]) << "branch " << b + 1;
            EXPECT_EQ(CountTrafficPoints(j.branch[b].points), uint32_t(e.branch[b].points))
                << "branch " << b + 1;
        }
        EXPECT_EQ(j.count, count);
        // Every junction starts on its last branch, red when a group switches it.
        EXPECT_EQ(j.current, count);
        EXPECT_EQ(j.enabled, e.group < 0 ? 1u : 0u);
    }
}

TEST(RoadNetwork, RoutesMatchTheRouteTable)
{
    // Filled while walking the routes and read back at the end; -1 marks a road no route has
    // listed yet.
    int routeOfRoad[TRAFFIC_ROAD_COUNT];
    std::fill(std::begin(routeOfRoad), std::end(routeOfRoad), -1);
    for (const ExpectedRoute& e : kRoutes) {
        SCOPED_TRACE("route " + std::to_string(e.route));
        const TrafficRoute_t& r = g_aTrafficRoutes[e.route];
        for (int slot = 0; slot < 4; ++slot) {
            int road = e.roads[slot];
            if (road < 0) {
                EXPECT_EQ(r.lane[slot], nullptr) << "slot " << slot + 1;
                continue;
            }
            // The lane's address is checked against the slot, so two lanes swapped within one
            // route fail even though the route still lists the same roads.
            EXPECT_EQ(r.lane[slot], &g_aTrafficLanes[road]) << "slot " << slot + 1;
            EXPECT_EQ(StageOfRoad(road), e.stage) << "slot " << slot + 1;
            EXPECT_EQ(e.stage, e.route < TRAFFIC_STAGE1_ROUTE_COUNT ? 1 : 2);
            // Has to come before the assignment below, which would overwrite the trace of an
            // earlier route.
            EXPECT_EQ(routeOfRoad[road], -1) << "road " << road << " is in two routes";
            routeOfRoad[road] = e.route;
        }
    }
    // The route column of the road table agrees: every road in exactly one route.
    for (const ExpectedRoad& e : kRoads)
        EXPECT_EQ(routeOfRoad[e.road], e.route) << "road " << e.road;
}

TEST(RoadNetwork, SignalGroupsMatchTheGroupTable)
{
    // Both arrays work like routeOfRoad above: -1 until a group names the road, which is also the
    // value kRoads holds for an unswitched road.
    int groupOfRoad[TRAFFIC_ROAD_COUNT], phaseOfRoad[TRAFFIC_ROAD_COUNT];
    std::fill(std::begin(groupOfRoad), std::end(groupOfRoad), -1);
    std::fill(std::begin(phaseOfRoad), std::end(phaseOfRoad), -1);
    for (const ExpectedGroup& e : kGroups) {
        SCOPED_TRACE("group " + std::to_string(e.group));
        const TrafficSignalGroup_t& g = g_aSignalGroups[e.group];
        EXPECT_EQ(e.stage, e.group >= TRAFFIC_STAGE1_FIRST_GROUP ? 1 : 2);
        for (int phase = 0; phase < 4; ++phase) {
            for (int k = 0; k < 2; ++k) {
                int road = e.roads[phase][k];
                // The network keeps the pairs in one flat array, so phase 1 slot 1 is entry 3 and
                // phase 3 slot 1 is entry 7.
                const TrafficJunction_t* j = g.junction[2 * phase + k];
                if (road < 0) {
                    EXPECT_EQ(j, nullptr) << "phase " << phase << " slot " << k;
                    continue;
                }
                EXPECT_EQ(j, &g_aTrafficJunctions[road]) << "phase " << phase << " slot " << k;
                EXPECT_EQ(StageOfRoad(road), e.stage);
                // A junction named by two groups, or twice by one, would be switched by two phases
                // that know nothing of each other.
                EXPECT_EQ(groupOfRoad[road], -1) << "road " << road << " is switched twice";
                groupOfRoad[road] = e.group;
                phaseOfRoad[road] = phase;
            }
        }
    }
    // The signal column of the road table agrees, and only signalled
    // junctions have more than one branch.
    int red = 0, green = 0;
    for (const ExpectedRoad& e : kRoads) {
        EXPECT_EQ(groupOfRoad[e.road], e.group) << "road " << e.road;
        EXPECT_EQ(phaseOfRoad[e.road], e.phase) << "road " << e.road;
        const TrafficJunction_t& j = g_aTrafficJunctions[e.road];
        (j.enabled ? green : red) += 1;
        // The rule runs one way only: a switched junction may well have a single branch, as road
        // 14 in group 1 does.
        if (e.group < 0) {
            EXPECT_LE(j.count, 1u) << "road " << e.road;
        }
    }
    // These two add up to all 100 junctions, and the 58 equals the number of roads named in
    // kGroups.
    EXPECT_EQ(red, 58);
    EXPECT_EQ(green, 42);
}

// Needs none of the expected tables: it only asks that each pointer leads to an entry of the
// network, so it keeps its worth when roads are added or renumbered.
TEST(RoadNetwork, EveryLinkPointsIntoTheTables)
{
    for (int road = 0; road < TRAFFIC_ROAD_COUNT; ++road) {
        const TrafficJunction_t& j = g_aTrafficJunctions[road];
        // Looks the road number up from the pointer, which proves that entry number road in each
        // table refers to the same road.
        EXPECT_EQ(GetTrafficRoad(j.segment), road);
        EXPECT_EQ(GetTrafficRoad(g_aTrafficLanes[road].segment), road);
        EXPECT_EQ(JunctionIndex(g_aTrafficLanes[road].junction), road);
        // Other tests use count as the loop limit over the three branch slots, so a larger value
        // would make them read past the array.
        ASSERT_LE(j.count, 3u);
        // current counts from 1, so it may equal count; it is 0 only where there is no branch.
        EXPECT_LE(j.current, j.count);
        for (uint32_t b = 0; b < 3; ++b) {
            if (b < j.count) {
                EXPECT_GE(GetTrafficRoad(j.branch[b].next), 0) << "road " << road;
                EXPECT_NE(j.branch[b].points, nullptr) << "road " << road;
            } else {
                // Slots beyond count must be empty, so that count and the null pointers never tell
                // different stories.
                EXPECT_EQ(j.branch[b].next, nullptr) << "road " << road;
            }
        }
    }
    for (const TrafficRoute_t& r : g_aTrafficRoutes) {
        for (const TrafficLane_t* lane : r.lane) {
            if (lane) {
                EXPECT_GE(LaneIndex(lane), 0);
            }
        }
    }
    for (const TrafficSignalGroup_t& g : g_aSignalGroups) {
        int named = 0;
        for (const TrafficJunction_t* j : g.junction)
            if (j) {
                EXPECT_GE(JunctionIndex(j), 0);
                ++named;
            }
        EXPECT_GE(named, 3);   // every group switches junctions in at least three phases
    }
}

TEST(RoadNetwork, ConnectorsJoinTheirRoadsExactly)
{
    for (int road = 0; road < TRAFFIC_ROAD_COUNT; ++road) {
        const TrafficJunction_t& j = g_aTrafficJunctions[road];
        const float* own = g_aTrafficSegments[road].points;
        // Points are stored as x, y, z in a row, so this is the x of the last point: for road 0
        // with 12 points, entry 33.
        const float* last = own + 3 * (CountTrafficPoints(own) - 1);
        for (uint32_t b = 0; b < j.count; ++b) {
            SCOPED_TRACE("road " + std::to_string(road) + " branch " + std::to_string(b + 1));
            const float* link = j.branch[b].points;
            // For a 15-point curve this is entry 42, for a two-point link entry 3.
            const float* linkEnd = link + 3 * (CountTrafficPoints(link) - 1);
            const float* next = j.branch[b].next->points;
            for (int c = 0; c < 3; ++c) {
                // Exact equality, with no tolerance, on all three coordinates. The joint must be
                // the very same point, so even a last-digit difference between two tables fails.
                EXPECT_EQ(link[c], last[c]);
                EXPECT_EQ(linkEnd[c], next[c]);
            }
        }
    }
}

// A car that follows the branches can therefore never get from one stage's roads to the other's.
TEST(RoadNetwork, NoBranchLeavesItsStageMap)
{
    for (int road = 0; road < TRAFFIC_ROAD_COUNT; ++road) {
        const TrafficJunction_t& j = g_aTrafficJunctions[road];
        for (uint32_t b = 0; b < j.count; ++b)
            EXPECT_EQ(StageOfRoad(GetTrafficRoad(j.branch[b].next)), StageOfRoad(road))
                << "road " << road << " branch " << b + 1;
    }
}

// ---- point data ----------------------------------------------------------------

TEST(RoadNetwork, PolylinesAreDrivable)
{
    // Summed in double, as adding a thousand floats would build up rounding error. The 1100 points
    // of 100 roads leave 1000 gaps, so the sum is near 68900.
    double total = 0.0;
    int gaps = 0;
    float shortest = 1e9f, longest = 0.0f;
    // Holds addresses, not contents, so an array used twice is stored once and the size falls
    // below 100 + 139.
    std::set<const float*> polylines;
    for (int road = 0; road < TRAFFIC_ROAD_COUNT; ++road) {
        polylines.insert(g_aTrafficSegments[road].points);
        const TrafficJunction_t& j = g_aTrafficJunctions[road];
        for (uint32_t b = 0; b < j.count; ++b)
            polylines.insert(j.branch[b].points);
        // The distance figures come from the roads alone; connector steps are checked further
        // down, where only a minimum length applies.
        const float* p = g_aTrafficSegments[road].points;
        uint32_t n = CountTrafficPoints(p);
        for (uint32_t i = 1; i < n; ++i) {
            float d = PointDistance(p + 3 * (i - 1), p + 3 * i);
            shortest = std::min(shortest, d);
            longest = std::max(longest, d);
            total += d;
            ++gaps;
        }
    }
    // Points of the roads lie 7.7 to 413.8 apart, 68.9 on average.
    EXPECT_GE(shortest, 7.7f);
    EXPECT_LE(longest, 413.8f);
    EXPECT_NEAR(total / gaps, 68.9, 0.5);
    // Each polyline is its own array: 100 roads and 139 connectors.
    EXPECT_EQ(polylines.size(), 239u);
    // No step of any polyline has zero length (a car aims along each step),
    // and each ends with a whole zero point.
    for (const float* p : polylines) {
        uint32_t n = CountTrafficPoints(p);
        // Stops the test here, since a null or empty polyline gives 0 and the reads below would
        // make no sense.
        ASSERT_GE(n, 2u);
        for (uint32_t i = 1; i < n; ++i)
            EXPECT_GT(PointDistance(p + 3 * (i - 1), p + 3 * i), 1.0f);
        // Counting stopped because x at 3 * n is zero, so only y and z are left to check. With n =
        // 2 they are entries 7 and 8, and the array has to be that long.
        EXPECT_EQ(p[3 * n + 1], 0.0f);
        EXPECT_EQ(p[3 * n + 2], 0.0f);
    }
}

TEST(RoadNetwork, TellingRoads)
{
    // The rows the network's design gives: road 0 a diagonal avenue on the
    // stage 2 map, road 56 rising slightly on the stage 1 map, road 67 on
    // the stage 1 map's raised road.
    struct Row {
        int road;
        uint32_t points;
        float first[3];
        float last[3];
    };
    // The values are float literals like those compared with them, so equal decimals give equal
    // floats and no tolerance is needed.
    const Row rows[] = {
        {0, 12, {900.89f, 2627.23f, 410.728f}, {260.48f, 1874.57f, 410.728f}},
        {56, 17, {5031.24f, 4219.03f, 410.728f}, {4823.21f, 5228.17f, 412.437f}},
        {67, 15, {2797.25f, 4855.30f, 585.937f}, {2500.53f, 4121.13f, 585.937f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("road " + std::to_string(r.road));
        const float* p = g_aTrafficSegments[r.road].points;
        // Fatal on a mismatch, because the index of the last point below is worked out from
        // r.points.
        ASSERT_EQ(CountTrafficPoints(p), r.points);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(p[c], r.first[c]);
            EXPECT_EQ(p[3 * (r.points - 1) + c], r.last[c]);
        }
    }
    // Road 0's straight link to road 6 ends at road 6's start.
    const TrafficBranch_t& link = g_aTrafficJunctions[0].branch[0];
    ASSERT_EQ(link.next, &g_aTrafficSegments[6]);
    ASSERT_EQ(CountTrafficPoints(link.points), 2u);
    // Entries 3 to 5 are the second and last point of the link, its x, y and z.
    EXPECT_EQ(link.points[3], 248.98f);
    EXPECT_EQ(link.points[4], 1682.35f);
    EXPECT_EQ(link.points[5], 410.728f);
    // Road 67 runs at the raised road's height all along and has three
    // branches; no other road of stage 2 leaves the ground's height.
    const float* p = g_aTrafficSegments[67].points;
    // Runs to the 15 points that the row for road 67 has already confirmed above.
    for (uint32_t i = 0; i < 15; ++i)
        EXPECT_EQ(p[3 * i + 2], 585.937f) << "point " << i;
    EXPECT_EQ(g_aTrafficJunctions[67].count, 3u);
    // Covers roads 0 to 55, so the whole stage 2 map is flat at one height and any road there with
    // a slope fails.
    for (int road = 0; road < TRAFFIC_STAGE1_FIRST_ROAD; ++road) {
        const float* q = g_aTrafficSegments[road].points;
        for (uint32_t i = 0; i < CountTrafficPoints(q); ++i)
            EXPECT_EQ(q[3 * i + 2], 410.728f) << "road " << road << " point " << i;
    }
    // Road 0 turns off its diagonal: its first step runs neither along x
    // nor along y.
    const float* r0 = g_aTrafficSegments[0].points;
    const float dx = r0[3] - r0[0], dy = r0[4] - r0[1];
    // Each part must exceed 0.3 of the step's length, which keeps the direction more than about 17
    // degrees away from both axes.
    EXPECT_GT(std::fabs(dx), 0.3f * std::hypot(dx, dy));
    EXPECT_GT(std::fabs(dy), 0.3f * std::hypot(dx, dy));
}

// The angle in degrees between the directions a -> b and b -> c (x and y).
static float TurnAngle(const float* a, const float* b, const float* c)
{
    // Takes atan2 of the cross and dot product, so the lengths of the steps cancel out. Steps (1,
    // 0) and (0, 1) give cross 1 and dot 0, hence 90 degrees. The absolute value treats left and
    // right turns alike, straight on is 0 and turning back is 180. A step of zero length would
    // also give 0, so the points must differ.
    const float ux = b[0] - a[0], uy = b[1] - a[1];
    const float vx = c[0] - b[0], vy = c[1] - b[1];
    return std::fabs(std::atan2(ux * vy - uy * vx, ux * vx + uy * vy)) * 57.29578f;
}

TEST(RoadNetwork, StraightLinksCarryOnWithoutTurningBack)
{
    // A two-point link goes on where its road ends: the road's last step,
    // the link and the next road's first step differ by a lane change at
    // most, never by a turn (a car crosses the junction straight on).
    int links = 0;
    for (int road = 0; road < TRAFFIC_ROAD_COUNT; ++road) {
        const TrafficJunction_t& j = g_aTrafficJunctions[road];
        const float* own = g_aTrafficSegments[road].points;
        const float* last = own + 3 * (CountTrafficPoints(own) - 1);
        for (uint32_t b = 0; b < j.count; ++b) {
            const float* link = j.branch[b].points;
            // Curves are meant to turn, so they are left to CurvesTurnSmoothly.
            if (CountTrafficPoints(link) != 2)
                continue;
            ++links;
            const float* next = j.branch[b].next->points;
            SCOPED_TRACE("road " + std::to_string(road) + " to road " +
                         std::to_string(GetTrafficRoad(j.branch[b].next)));
            // Angle on entering the link. last - 3 is the road's second to last point, which
            // exists because the shortest road has three points; link + 3 is the link's end.
            EXPECT_LT(TurnAngle(last - 3, last, link + 3), 30.0f);
            // Angle on leaving the link. The link's end equals the next road's first point, so
            // next + 3 is the end of that road's first step.
            EXPECT_LT(TurnAngle(link, link + 3, next + 3), 30.0f);
        }
    }
    // Guards against passing with nothing checked, and matches the number of two-point connectors
    // in PointCountsAddUp.
    EXPECT_EQ(links, 42);
}

TEST(RoadNetwork, CurvesTurnSmoothly)
{
    // A curve bends by less than a right angle from one point to the next.
    for (int road = 0; road < TRAFFIC_ROAD_COUNT; ++road) {
        const TrafficJunction_t& j = g_aTrafficJunctions[road];
        for (uint32_t b = 0; b < j.count; ++b) {
            const float* link = j.branch[b].points;
            const uint32_t n = CountTrafficPoints(link);
            // Starts at 2 because a corner takes three points: a 15-point curve has 13 corners,
            // while a two-point link has none and drops out. The corners where the curve meets its
            // roads are not measured here.
            for (uint32_t i = 2; i < n; ++i)
                EXPECT_LT(TurnAngle(link + 3 * (i - 2), link + 3 * (i - 1), link + 3 * i), 90.0f)
                    << "road " << road << " branch " << b + 1 << " point " << i;
        }
    }
}

// ---- start state ---------------------------------------------------------------

TEST(RoadNetwork, StartsWithEmptyRoadsAndPhaseZero)
{
    // Reads the live global tables as they are when the test runs, not a fresh copy. It therefore
    // holds only as long as nothing run earlier in the same program has changed them.
    for (const TrafficSegment_t& s : g_aTrafficSegments) {
        EXPECT_EQ(s.lastSpawn, 0u);
        EXPECT_EQ(s.spawnDelay, 0u);
        EXPECT_EQ(s.queue, nullptr);
    }
    for (const TrafficRoute_t& r : g_aTrafficRoutes)
        EXPECT_EQ(r.active, 0u);
    // Phase 0 does not mean that its junctions are green: all switched junctions still start with
    // enabled at 0.
    for (const TrafficSignalGroup_t& g : g_aSignalGroups) {
        EXPECT_EQ(g.phase, 0u);
        EXPECT_EQ(g.phaseStart, 0u);
    }
}

TEST(RoadNetwork, IsCompleteWhileStaticObjectsAreBuilt)
{
    // The expected values follow the tables above: kRoads gives road 18 two branches and group 1,
    // and kRoutes puts road 38 in the second slot of route 29.
    EXPECT_EQ(s_startUp.countOf18, 2u);
    EXPECT_EQ(s_startUp.currentOf18, 2u);
    EXPECT_EQ(s_startUp.enabledOf18, 0u);   // already set red by group 1
    EXPECT_EQ(s_startUp.enabledOf0, 1u);
    EXPECT_EQ(s_startUp.routeLaneRoad, 38);
}

TEST(RoadNetwork, DeadEndRoadsHaveNoBranch)
{
    // These are the four rows of kRoads with three empty branches. They belong to no signal group,
    // which is why enabled is 1 although there is nowhere to go on.
    for (int road : {16, 25, 46, 78}) {
        const TrafficJunction_t& j = g_aTrafficJunctions[road];
        EXPECT_EQ(j.count, 0u) << "road " << road;
        EXPECT_EQ(j.current, 0u) << "road " << road;
        EXPECT_EQ(j.enabled, 1u) << "road " << road;
        for (const TrafficBranch_t& b : j.branch) {
            EXPECT_EQ(b.next, nullptr);
            EXPECT_EQ(b.points, nullptr);
        }
    }
    // Counts over the whole table, so a fifth road that loses its branches is noticed even though
    // it is not in the list above.
    int deadEnds = 0;
    for (const TrafficJunction_t& j : g_aTrafficJunctions)
        deadEnds += j.count == 0;
    EXPECT_EQ(deadEnds, 4);
}

TEST(RoadNetwork, SignalledTwoBranchJunctionsWaitOnTheirSecondBranch)
{
    // Red at start on branch 2, so the first green (current + 1, back to 1
    // after count) sends the first cars down branch 1.
    int seen = 0;
    for (const ExpectedRoad& e : kRoads) {
        const TrafficJunction_t& j = g_aTrafficJunctions[e.road];
        // Junctions with one branch would have current at 1 and those with three at 3, so only the
        // two-branch case is picked out.
        if (e.group < 0 || j.count != 2)
            continue;
        ++seen;
        EXPECT_EQ(j.enabled, 0u) << "road " << e.road;
        EXPECT_EQ(j.current, 2u) << "road " << e.road;
    }
    // Without this the test would pass if the condition above skipped every road.
    EXPECT_GT(seen, 0);
}

// ---- look-ups ------------------------------------------------------------------

TEST(RoadNetworkLookup, NumbersInsideTheTablesGiveTheirEntries)
{
    // The first and last entry, and the two roads on either side of the border between the stages.
    for (int k : {0, 55, 56, 99}) {
        EXPECT_EQ(GetTrafficSegment(k), &g_aTrafficSegments[k]);
        EXPECT_EQ(GetTrafficJunction(k), &g_aTrafficJunctions[k]);
        EXPECT_EQ(GetTrafficLane(k), &g_aTrafficLanes[k]);
        // Goes from number to pointer and back, so the two look-ups have to undo each other.
        EXPECT_EQ(GetTrafficRoad(GetTrafficSegment(k)), k);
    }
    EXPECT_EQ(GetTrafficRoute(0), &g_aTrafficRoutes[0]);
    EXPECT_EQ(GetTrafficRoute(40), &g_aTrafficRoutes[40]);
    EXPECT_EQ(GetSignalGroup(0), &g_aSignalGroups[0]);
    EXPECT_EQ(GetSignalGroup(14), &g_aSignalGroups[14]);
}

TEST(RoadNetworkLookup, NumbersOutsideTheTablesGiveNull)
{
    // -1 and 100 are the nearest numbers outside the table and catch a limit that is off by one;
    // the extreme values show that the number is tested before it is used as an index.
    for (int k : {INT_MIN, -1, 100, 101, INT_MAX}) {
        EXPECT_EQ(GetTrafficSegment(k), nullptr) << k;
        EXPECT_EQ(GetTrafficJunction(k), nullptr) << k;
        EXPECT_EQ(GetTrafficLane(k), nullptr) << k;
    }
    // The routes end at 40, so 41 is the first number outside; for the groups below it is 15.
    for (int k : {INT_MIN, -1, 41, INT_MAX})
        EXPECT_EQ(GetTrafficRoute(k), nullptr) << k;
    for (int k : {INT_MIN, -1, 15, INT_MAX})
        EXPECT_EQ(GetSignalGroup(k), nullptr) << k;
}

TEST(RoadNetworkLookup, SegmentsFromElsewhereHaveNoRoad)
{
    // Has the same contents as road 3, so the -1 expected for it shows that a segment is known by
    // its address alone.
    TrafficSegment_t local = g_aTrafficSegments[3];
    EXPECT_EQ(GetTrafficRoad(nullptr), -1);
    EXPECT_EQ(GetTrafficRoad(&local), -1);
    // One past the end may be formed as a pointer but is no entry; an upper limit that included it
    // would return 100.
    EXPECT_EQ(GetTrafficRoad(g_aTrafficSegments + TRAFFIC_ROAD_COUNT), -1);
}

TEST(RoadNetworkLookup, CountTrafficPointsStopsAtTheZeroX)
{
    const float none[] = {0.0f, 0.0f, 0.0f};
    // The negative x must count as a point: only an x of zero ends the list, not any value at or
    // below it.
    const float one[] = {-12.5f, 3.0f, 410.728f, 0.0f, 0.0f, 0.0f};
    // The first point has y and z at zero and still counts. The third has x at zero and ends the
    // list although its y and z are 5 and 6, which leaves two points.
    const float two[] = {1.0f, 0.0f, 0.0f, 2.0f, -0.0f, 7.0f, 0.0f, 5.0f, 6.0f};   // only x ends it
    // Null gives 0, the same as an empty list, so a count of 0 does not tell the two apart.
    EXPECT_EQ(CountTrafficPoints(nullptr), 0u);
    EXPECT_EQ(CountTrafficPoints(none), 0u);
    EXPECT_EQ(CountTrafficPoints(one), 1u);
    EXPECT_EQ(CountTrafficPoints(two), 2u);
}
