// RoadNetwork.cpp: the tables of the traffic's road network.
//
// Everything here is constant-initialised: the tables hold their finished
// contents in the program image, before any static constructor of any file
// runs, so no start-up order can show a half-built network. They are laid
// out in building order (segments, junctions, lanes, routes, signal groups),
// each referring only to tables above it.
//
// A junction starts with enabled = 1 and current = count; every junction a
// signal group names then starts red (enabled = 0). The route and signal
// group tables are kept as road numbers, checked against the road table
// when this file compiles, and turned into pointers from them.
#include "RoadNetwork.h"
#include "RoadPoints.h"

#include <cstddef>

// ---- road numbers of the routes and signal groups ------------------------------

namespace {

// The roads in the four lane slots of each route; -1 where a slot is empty.
constexpr int kRouteRoads[TRAFFIC_ROUTE_COUNT][TRAFFIC_ROUTE_LANE_COUNT] = {
    {56, -1, 78, -1},   // route 0, stage 1
    {57, -1, 79, -1},   // route 1, stage 1
    {58, -1, 80, -1},   // route 2, stage 1
    {59, -1, 81, -1},   // route 3, stage 1
    {60, -1, 82, -1},   // route 4, stage 1
    {61, -1, 83, -1},   // route 5, stage 1
    {62, -1, 84, -1},   // route 6, stage 1
    {63, -1, 85, -1},   // route 7, stage 1
    {64, -1, 86, -1},   // route 8, stage 1
    {65, -1, 87, -1},   // route 9, stage 1
    {66, -1, 88, -1},   // route 10, stage 1
    {67, -1, 89, -1},   // route 11, stage 1
    {68, -1, 90, -1},   // route 12, stage 1
    {69, -1, 91, -1},   // route 13, stage 1
    {70, -1, 92, -1},   // route 14, stage 1
    {71, -1, 93, -1},   // route 15, stage 1
    {72, -1, 94, -1},   // route 16, stage 1
    {73, -1, 95, -1},   // route 17, stage 1
    {74, -1, 96, -1},   // route 18, stage 1
    {75, -1, 97, -1},   // route 19, stage 1
    {76, -1, 98, -1},   // route 20, stage 1
    {77, -1, 99, -1},   // route 21, stage 1
    {0, -1, 7, -1},     // route 22, stage 2
    {1, -1, 8, -1},     // route 23, stage 2
    {2, -1, 9, -1},     // route 24, stage 2
    {3, -1, 10, -1},    // route 25, stage 2
    {4, -1, 11, -1},    // route 26, stage 2
    {5, -1, 12, -1},    // route 27, stage 2
    {6, -1, 13, -1},    // route 28, stage 2
    {14, 38, 26, 47},   // route 29, stage 2
    {15, 39, 27, 48},   // route 30, stage 2
    {16, -1, 28, -1},   // route 31, stage 2
    {17, -1, 29, -1},   // route 32, stage 2
    {18, -1, 30, -1},   // route 33, stage 2
    {19, 40, 31, 49},   // route 34, stage 2
    {20, 41, 32, 50},   // route 35, stage 2
    {21, 42, 33, 51},   // route 36, stage 2
    {22, 43, 34, 52},   // route 37, stage 2
    {23, 44, 35, 53},   // route 38, stage 2
    {24, 45, 36, 54},   // route 39, stage 2
    {25, 46, 37, 55},   // route 40, stage 2
};

// The roads whose junctions each phase of a group switches, two slots per
// phase (phase 0 first); -1 where a slot is empty.
constexpr int kSignalGroupRoads[TRAFFIC_SIGNAL_GROUP_COUNT]
                               [TRAFFIC_SIGNAL_PHASE_COUNT * TRAFFIC_PHASE_JUNCTION_COUNT] = {
                                   {23, 44, 37, 55, 34, 52, -1, -1},   // group 0, stage 2
                                   {14, 38, 21, 42, 18, -1, 27, 48},   // group 1, stage 2
                                   {15, 39, 29, -1, 28, -1, -1, -1},   // group 2, stage 2
                                   {30, -1, 31, 49, 17, -1, -1, -1},   // group 3, stage 2
                                   {33, 51, 22, 43, 20, 41, -1, -1},   // group 4, stage 2
                                   {96, -1, 73, -1, 67, -1, 90, -1},   // group 5, stage 1
                                   {95, -1, 71, -1, 72, -1, -1, -1},   // group 6, stage 1
                                   {94, -1, 92, -1, 77, -1, -1, -1},   // group 7, stage 1
                                   {89, -1, 76, -1, 61, -1, -1, -1},   // group 8, stage 1
                                   {86, -1, 85, -1, 62, -1, -1, -1},   // group 9, stage 1
                                   {84, -1, 58, -1, 60, -1, -1, -1},   // group 10, stage 1
                                   {56, -1, 81, -1, 79, -1, -1, -1},   // group 11, stage 1
                                   {66, -1, 99, -1, 65, -1, -1, -1},   // group 12, stage 1
                                   {98, -1, 88, -1, 64, -1, -1, -1},   // group 13, stage 1
                                   {75, -1, 82, -1, 59, -1, -1, -1},   // group 14, stage 1
};

// True when every entry of a road-number table is -1 or a road of the network.
template <int Rows, int Cols>
constexpr bool RoadNumbersInRange(const int (&table)[Rows][Cols])
{
    for (int i = 0; i < Rows; ++i)
        for (int k = 0; k < Cols; ++k)
            if (table[i][k] < -1 || table[i][k] >= TRAFFIC_ROAD_COUNT)
                return false;
    return true;
}

// How often a road appears in a road-number table.
template <int Rows, int Cols>
constexpr int RoadUses(const int (&table)[Rows][Cols], int road)
{
    int uses = 0;
    for (int i = 0; i < Rows; ++i)
        for (int k = 0; k < Cols; ++k)
            if (table[i][k] == road)
                ++uses;
    return uses;
}

// True when no road appears in the table more than maxUses times and, with
// minUses 1, every road appears at least once.
template <int Rows, int Cols>
constexpr bool RoadUsesWithin(const int (&table)[Rows][Cols], int minUses, int maxUses)
{
    for (int road = 0; road < TRAFFIC_ROAD_COUNT; ++road) {
        int n = RoadUses(table, road);
        if (n < minUses || n > maxUses)
            return false;
    }
    return true;
}

static_assert(RoadNumbersInRange(kRouteRoads), "a route names a road outside the network");
static_assert(RoadNumbersInRange(kSignalGroupRoads), "a signal group names a road outside the network");
static_assert(RoadUsesWithin(kRouteRoads, 1, 1), "every road belongs to exactly one route");
static_assert(RoadUsesWithin(kSignalGroupRoads, 0, 1), "a junction is switched by one phase of one group at most");

// A junction starts green unless a signal group names it.
constexpr uint32_t InitialEnabled(int road)
{
    return RoadUses(kSignalGroupRoads, road) == 0 ? 1u : 0u;
}

}   // namespace

// ---- segments ------------------------------------------------------------------

// lastSpawn and spawnDelay start at 0; the queue is made at every run start.
#define SEGMENT(points)         \
    {                           \
        0u, 0u, nullptr, points \
    }

TrafficSegment_t g_aTrafficSegments[TRAFFIC_ROAD_COUNT] = {
    SEGMENT(g_aRoadPoints_00),
    SEGMENT(g_aRoadPoints_01),
    SEGMENT(g_aRoadPoints_02),
    SEGMENT(g_aRoadPoints_03),
    SEGMENT(g_aRoadPoints_04),
    SEGMENT(g_aRoadPoints_05),
    SEGMENT(g_aRoadPoints_06),
    SEGMENT(g_aRoadPoints_07),
    SEGMENT(g_aRoadPoints_08),
    SEGMENT(g_aRoadPoints_09),
    SEGMENT(g_aRoadPoints_10),
    SEGMENT(g_aRoadPoints_11),
    SEGMENT(g_aRoadPoints_12),
    SEGMENT(g_aRoadPoints_13),
    SEGMENT(g_aRoadPoints_14),
    SEGMENT(g_aRoadPoints_15),
    SEGMENT(g_aRoadPoints_16),
    SEGMENT(g_aRoadPoints_17),
    SEGMENT(g_aRoadPoints_18),
    SEGMENT(g_aRoadPoints_19),
    SEGMENT(g_aRoadPoints_20),
    SEGMENT(g_aRoadPoints_21),
    SEGMENT(g_aRoadPoints_22),
    SEGMENT(g_aRoadPoints_23),
    SEGMENT(g_aRoadPoints_24),
    SEGMENT(g_aRoadPoints_25),
    SEGMENT(g_aRoadPoints_26),
    SEGMENT(g_aRoadPoints_27),
    SEGMENT(g_aRoadPoints_28),
    SEGMENT(g_aRoadPoints_29),
    SEGMENT(g_aRoadPoints_30),
    SEGMENT(g_aRoadPoints_31),
    SEGMENT(g_aRoadPoints_32),
    SEGMENT(g_aRoadPoints_33),
    SEGMENT(g_aRoadPoints_34),
    SEGMENT(g_aRoadPoints_35),
    SEGMENT(g_aRoadPoints_36),
    SEGMENT(g_aRoadPoints_37),
    SEGMENT(g_aRoadPoints_38),
    SEGMENT(g_aRoadPoints_39),
    SEGMENT(g_aRoadPoints_40),
    SEGMENT(g_aRoadPoints_41),
    SEGMENT(g_aRoadPoints_42),
    SEGMENT(g_aRoadPoints_43),
    SEGMENT(g_aRoadPoints_44),
    SEGMENT(g_aRoadPoints_45),
    SEGMENT(g_aRoadPoints_46),
    SEGMENT(g_aRoadPoints_47),
    SEGMENT(g_aRoadPoints_48),
    SEGMENT(g_aRoadPoints_49),
    SEGMENT(g_aRoadPoints_50),
    SEGMENT(g_aRoadPoints_51),
    SEGMENT(g_aRoadPoints_52),
    SEGMENT(g_aRoadPoints_53),
    SEGMENT(g_aRoadPoints_54),
    SEGMENT(g_aRoadPoints_55),
    SEGMENT(g_aRoadPoints_56),
    SEGMENT(g_aRoadPoints_57),
    SEGMENT(g_aRoadPoints_58),
    SEGMENT(g_aRoadPoints_59),
    SEGMENT(g_aRoadPoints_60),
    SEGMENT(g_aRoadPoints_61),
    SEGMENT(g_aRoadPoints_62),
    SEGMENT(g_aRoadPoints_63),
    SEGMENT(g_aRoadPoints_64),
    SEGMENT(g_aRoadPoints_65),
    SEGMENT(g_aRoadPoints_66),
    SEGMENT(g_aRoadPoints_67),
    SEGMENT(g_aRoadPoints_68),
    SEGMENT(g_aRoadPoints_69),
    SEGMENT(g_aRoadPoints_70),
    SEGMENT(g_aRoadPoints_71),
    SEGMENT(g_aRoadPoints_72),
    SEGMENT(g_aRoadPoints_73),
    SEGMENT(g_aRoadPoints_74),
    SEGMENT(g_aRoadPoints_75),
    SEGMENT(g_aRoadPoints_76),
    SEGMENT(g_aRoadPoints_77),
    SEGMENT(g_aRoadPoints_78),
    SEGMENT(g_aRoadPoints_79),
    SEGMENT(g_aRoadPoints_80),
    SEGMENT(g_aRoadPoints_81),
    SEGMENT(g_aRoadPoints_82),
    SEGMENT(g_aRoadPoints_83),
    SEGMENT(g_aRoadPoints_84),
    SEGMENT(g_aRoadPoints_85),
    SEGMENT(g_aRoadPoints_86),
    SEGMENT(g_aRoadPoints_87),
    SEGMENT(g_aRoadPoints_88),
    SEGMENT(g_aRoadPoints_89),
    SEGMENT(g_aRoadPoints_90),
    SEGMENT(g_aRoadPoints_91),
    SEGMENT(g_aRoadPoints_92),
    SEGMENT(g_aRoadPoints_93),
    SEGMENT(g_aRoadPoints_94),
    SEGMENT(g_aRoadPoints_95),
    SEGMENT(g_aRoadPoints_96),
    SEGMENT(g_aRoadPoints_97),
    SEGMENT(g_aRoadPoints_98),
    SEGMENT(g_aRoadPoints_99),
};

#undef SEGMENT

// ---- junctions -----------------------------------------------------------------

// Road n's junction with `count` branches. It starts at its last branch, so
// the first green of a signalled junction moves it on to branch 1.
#define JUNCTION(n, points, count, b1, b2, b3)                                        \
    {                                                                                 \
        &g_aTrafficSegments[n], points, {b1, b2, b3}, InitialEnabled(n), count, count \
    }
#define BRANCH(next, link) \
    TrafficBranch_t { &g_aTrafficSegments[next], link }
#define NO_BRANCH \
    TrafficBranch_t { nullptr, nullptr }

TrafficJunction_t g_aTrafficJunctions[TRAFFIC_ROAD_COUNT] = {
    JUNCTION(0, g_aRoadPoints_00, 1,
             BRANCH(6, g_aLinkPoints_00_06), NO_BRANCH, NO_BRANCH),
    JUNCTION(1, g_aRoadPoints_01, 1,
             BRANCH(2, g_aLinkPoints_01_02), NO_BRANCH, NO_BRANCH),
    JUNCTION(2, g_aRoadPoints_02, 1,
             BRANCH(10, g_aLinkPoints_02_10), NO_BRANCH, NO_BRANCH),
    JUNCTION(3, g_aRoadPoints_03, 1,
             BRANCH(9, g_aLinkPoints_03_09), NO_BRANCH, NO_BRANCH),
    JUNCTION(4, g_aRoadPoints_04, 1,
             BRANCH(3, g_aLinkPoints_04_03), NO_BRANCH, NO_BRANCH),
    JUNCTION(5, g_aRoadPoints_05, 1,
             BRANCH(4, g_aLinkPoints_05_04), NO_BRANCH, NO_BRANCH),
    JUNCTION(6, g_aRoadPoints_06, 1,
             BRANCH(1, g_aLinkPoints_06_01), NO_BRANCH, NO_BRANCH),
    JUNCTION(7, g_aRoadPoints_07, 1,
             BRANCH(5, g_aLinkPoints_07_05), NO_BRANCH, NO_BRANCH),
    JUNCTION(8, g_aRoadPoints_08, 1,
             BRANCH(13, g_aLinkPoints_08_13), NO_BRANCH, NO_BRANCH),
    JUNCTION(9, g_aRoadPoints_09, 1,
             BRANCH(8, g_aLinkPoints_09_08), NO_BRANCH, NO_BRANCH),
    JUNCTION(10, g_aRoadPoints_10, 1,
             BRANCH(11, g_aLinkPoints_10_11), NO_BRANCH, NO_BRANCH),
    JUNCTION(11, g_aRoadPoints_11, 1,
             BRANCH(12, g_aLinkPoints_11_12), NO_BRANCH, NO_BRANCH),
    JUNCTION(12, g_aRoadPoints_12, 1,
             BRANCH(0, g_aLinkPoints_12_00), NO_BRANCH, NO_BRANCH),
    JUNCTION(13, g_aRoadPoints_13, 1,
             BRANCH(7, g_aLinkPoints_13_07), NO_BRANCH, NO_BRANCH),
    JUNCTION(14, g_aRoadPoints_14, 1,
             BRANCH(15, g_aLinkPoints_14_15), NO_BRANCH, NO_BRANCH),
    JUNCTION(15, g_aRoadPoints_15, 1,
             BRANCH(16, g_aLinkPoints_15_16), NO_BRANCH, NO_BRANCH),
    JUNCTION(16, g_aRoadPoints_16, 0,
             NO_BRANCH, NO_BRANCH, NO_BRANCH),
    JUNCTION(17, g_aRoadPoints_17, 2,
             BRANCH(18, g_aLinkPoints_17_18), BRANCH(19, g_aLinkPoints_17_19), NO_BRANCH),
    JUNCTION(18, g_aRoadPoints_18, 2,
             BRANCH(47, g_aLinkPoints_18_47), BRANCH(33, g_aLinkPoints_18_33), NO_BRANCH),
    JUNCTION(19, g_aRoadPoints_19, 1,
             BRANCH(20, g_aLinkPoints_19_20), NO_BRANCH, NO_BRANCH),
    JUNCTION(20, g_aRoadPoints_20, 1,
             BRANCH(34, g_aLinkPoints_20_34), NO_BRANCH, NO_BRANCH),
    JUNCTION(21, g_aRoadPoints_21, 1,
             BRANCH(26, g_aLinkPoints_21_26), NO_BRANCH, NO_BRANCH),
    JUNCTION(22, g_aRoadPoints_22, 1,
             BRANCH(21, g_aLinkPoints_22_21), NO_BRANCH, NO_BRANCH),
    JUNCTION(23, g_aRoadPoints_23, 1,
             BRANCH(22, g_aLinkPoints_23_22), NO_BRANCH, NO_BRANCH),
    JUNCTION(24, g_aRoadPoints_24, 1,
             BRANCH(23, g_aLinkPoints_24_23), NO_BRANCH, NO_BRANCH),
    JUNCTION(25, g_aRoadPoints_25, 0,
             NO_BRANCH, NO_BRANCH, NO_BRANCH),
    JUNCTION(26, g_aRoadPoints_26, 1,
             BRANCH(24, g_aLinkPoints_26_24), NO_BRANCH, NO_BRANCH),
    JUNCTION(27, g_aRoadPoints_27, 1,
             BRANCH(30, g_aLinkPoints_27_30), NO_BRANCH, NO_BRANCH),
    JUNCTION(28, g_aRoadPoints_28, 2,
             BRANCH(48, g_aLinkPoints_28_48), BRANCH(17, g_aLinkPoints_28_17), NO_BRANCH),
    JUNCTION(29, g_aRoadPoints_29, 2,
             BRANCH(27, g_aLinkPoints_29_27), BRANCH(16, g_aLinkPoints_29_16), NO_BRANCH),
    JUNCTION(30, g_aRoadPoints_30, 2,
             BRANCH(29, g_aLinkPoints_30_29), BRANCH(40, g_aLinkPoints_30_40), NO_BRANCH),
    JUNCTION(31, g_aRoadPoints_31, 1,
             BRANCH(18, g_aLinkPoints_31_18), NO_BRANCH, NO_BRANCH),
    JUNCTION(32, g_aRoadPoints_32, 1,
             BRANCH(31, g_aLinkPoints_32_31), NO_BRANCH, NO_BRANCH),
    JUNCTION(33, g_aRoadPoints_33, 1,
             BRANCH(32, g_aLinkPoints_33_32), NO_BRANCH, NO_BRANCH),
    JUNCTION(34, g_aRoadPoints_34, 1,
             BRANCH(25, g_aLinkPoints_34_25), NO_BRANCH, NO_BRANCH),
    JUNCTION(35, g_aRoadPoints_35, 1,
             BRANCH(36, g_aLinkPoints_35_36), NO_BRANCH, NO_BRANCH),
    JUNCTION(36, g_aRoadPoints_36, 1,
             BRANCH(14, g_aLinkPoints_36_14), NO_BRANCH, NO_BRANCH),
    JUNCTION(37, g_aRoadPoints_37, 1,
             BRANCH(35, g_aLinkPoints_37_35), NO_BRANCH, NO_BRANCH),
    JUNCTION(38, g_aRoadPoints_38, 2,
             BRANCH(30, g_aLinkPoints_38_30), BRANCH(51, g_aLinkPoints_38_51), NO_BRANCH),
    JUNCTION(39, g_aRoadPoints_39, 1,
             BRANCH(17, g_aLinkPoints_39_17), NO_BRANCH, NO_BRANCH),
    JUNCTION(40, g_aRoadPoints_40, 1,
             BRANCH(41, g_aLinkPoints_40_41), NO_BRANCH, NO_BRANCH),
    JUNCTION(41, g_aRoadPoints_41, 1,
             BRANCH(42, g_aLinkPoints_41_42), NO_BRANCH, NO_BRANCH),
    JUNCTION(42, g_aRoadPoints_42, 2,
             BRANCH(39, g_aLinkPoints_42_39), BRANCH(30, g_aLinkPoints_42_30), NO_BRANCH),
    JUNCTION(43, g_aRoadPoints_43, 1,
             BRANCH(50, g_aLinkPoints_43_50), NO_BRANCH, NO_BRANCH),
    JUNCTION(44, g_aRoadPoints_44, 1,
             BRANCH(46, g_aLinkPoints_44_46), NO_BRANCH, NO_BRANCH),
    JUNCTION(45, g_aRoadPoints_45, 1,
             BRANCH(44, g_aLinkPoints_45_44), NO_BRANCH, NO_BRANCH),
    JUNCTION(46, g_aRoadPoints_46, 0,
             NO_BRANCH, NO_BRANCH, NO_BRANCH),
    JUNCTION(47, g_aRoadPoints_47, 1,
             BRANCH(45, g_aLinkPoints_47_45), NO_BRANCH, NO_BRANCH),
    JUNCTION(48, g_aRoadPoints_48, 2,
             BRANCH(47, g_aLinkPoints_48_47), BRANCH(51, g_aLinkPoints_48_51), NO_BRANCH),
    JUNCTION(49, g_aRoadPoints_49, 1,
             BRANCH(29, g_aLinkPoints_49_29), NO_BRANCH, NO_BRANCH),
    JUNCTION(50, g_aRoadPoints_50, 1,
             BRANCH(49, g_aLinkPoints_50_49), NO_BRANCH, NO_BRANCH),
    JUNCTION(51, g_aRoadPoints_51, 1,
             BRANCH(52, g_aLinkPoints_51_52), NO_BRANCH, NO_BRANCH),
    JUNCTION(52, g_aRoadPoints_52, 1,
             BRANCH(53, g_aLinkPoints_52_53), NO_BRANCH, NO_BRANCH),
    JUNCTION(53, g_aRoadPoints_53, 1,
             BRANCH(54, g_aLinkPoints_53_54), NO_BRANCH, NO_BRANCH),
    JUNCTION(54, g_aRoadPoints_54, 1,
             BRANCH(38, g_aLinkPoints_54_38), NO_BRANCH, NO_BRANCH),
    JUNCTION(55, g_aRoadPoints_55, 1,
             BRANCH(43, g_aLinkPoints_55_43), NO_BRANCH, NO_BRANCH),
    JUNCTION(56, g_aRoadPoints_56, 2,
             BRANCH(57, g_aLinkPoints_56_57), BRANCH(59, g_aLinkPoints_56_59), NO_BRANCH),
    JUNCTION(57, g_aRoadPoints_57, 1,
             BRANCH(58, g_aLinkPoints_57_58), NO_BRANCH, NO_BRANCH),
    JUNCTION(58, g_aRoadPoints_58, 2,
             BRANCH(82, g_aLinkPoints_58_82), BRANCH(62, g_aLinkPoints_58_62), NO_BRANCH),
    JUNCTION(59, g_aRoadPoints_59, 2,
             BRANCH(97, g_aLinkPoints_59_97), BRANCH(60, g_aLinkPoints_59_60), NO_BRANCH),
    JUNCTION(60, g_aRoadPoints_60, 2,
             BRANCH(62, g_aLinkPoints_60_62), BRANCH(80, g_aLinkPoints_60_80), NO_BRANCH),
    JUNCTION(61, g_aRoadPoints_61, 2,
             BRANCH(67, g_aLinkPoints_61_67), BRANCH(98, g_aLinkPoints_61_98), NO_BRANCH),
    JUNCTION(62, g_aRoadPoints_62, 2,
             BRANCH(63, g_aLinkPoints_62_63), BRANCH(64, g_aLinkPoints_62_64), NO_BRANCH),
    JUNCTION(63, g_aRoadPoints_63, 1,
             BRANCH(65, g_aLinkPoints_63_65), NO_BRANCH, NO_BRANCH),
    JUNCTION(64, g_aRoadPoints_64, 2,
             BRANCH(76, g_aLinkPoints_64_76), BRANCH(66, g_aLinkPoints_64_66), NO_BRANCH),
    JUNCTION(65, g_aRoadPoints_65, 2,
             BRANCH(88, g_aLinkPoints_65_88), BRANCH(77, g_aLinkPoints_65_77), NO_BRANCH),
    JUNCTION(66, g_aRoadPoints_66, 2,
             BRANCH(77, g_aLinkPoints_66_77), BRANCH(87, g_aLinkPoints_66_87), NO_BRANCH),
    JUNCTION(67, g_aRoadPoints_67, 3,
             BRANCH(68, g_aLinkPoints_67_68), BRANCH(74, g_aLinkPoints_67_74), BRANCH(95, g_aLinkPoints_67_95)),
    JUNCTION(68, g_aRoadPoints_68, 1,
             BRANCH(69, g_aLinkPoints_68_69), NO_BRANCH, NO_BRANCH),
    JUNCTION(69, g_aRoadPoints_69, 1,
             BRANCH(96, g_aLinkPoints_69_96), NO_BRANCH, NO_BRANCH),
    JUNCTION(70, g_aRoadPoints_70, 1,
             BRANCH(71, g_aLinkPoints_70_71), NO_BRANCH, NO_BRANCH),
    JUNCTION(71, g_aRoadPoints_71, 2,
             BRANCH(94, g_aLinkPoints_71_94), BRANCH(73, g_aLinkPoints_71_73), NO_BRANCH),
    JUNCTION(72, g_aRoadPoints_72, 2,
             BRANCH(73, g_aLinkPoints_72_73), BRANCH(93, g_aLinkPoints_72_93), NO_BRANCH),
    JUNCTION(73, g_aRoadPoints_73, 3,
             BRANCH(89, g_aLinkPoints_73_89), BRANCH(68, g_aLinkPoints_73_68), BRANCH(74, g_aLinkPoints_73_74)),
    JUNCTION(74, g_aRoadPoints_74, 1,
             BRANCH(91, g_aLinkPoints_74_91), NO_BRANCH, NO_BRANCH),
    JUNCTION(75, g_aRoadPoints_75, 2,
             BRANCH(60, g_aLinkPoints_75_60), BRANCH(81, g_aLinkPoints_75_81), NO_BRANCH),
    JUNCTION(76, g_aRoadPoints_76, 2,
             BRANCH(67, g_aLinkPoints_76_67), BRANCH(83, g_aLinkPoints_76_83), NO_BRANCH),
    JUNCTION(77, g_aRoadPoints_77, 2,
             BRANCH(72, g_aLinkPoints_77_72), BRANCH(70, g_aLinkPoints_77_70), NO_BRANCH),
    JUNCTION(78, g_aRoadPoints_78, 0,
             NO_BRANCH, NO_BRANCH, NO_BRANCH),
    JUNCTION(79, g_aRoadPoints_79, 2,
             BRANCH(78, g_aLinkPoints_79_78), BRANCH(59, g_aLinkPoints_79_59), NO_BRANCH),
    JUNCTION(80, g_aRoadPoints_80, 1,
             BRANCH(79, g_aLinkPoints_80_79), NO_BRANCH, NO_BRANCH),
    JUNCTION(81, g_aRoadPoints_81, 2,
             BRANCH(57, g_aLinkPoints_81_57), BRANCH(78, g_aLinkPoints_81_78), NO_BRANCH),
    JUNCTION(82, g_aRoadPoints_82, 2,
             BRANCH(81, g_aLinkPoints_82_81), BRANCH(97, g_aLinkPoints_82_97), NO_BRANCH),
    JUNCTION(83, g_aRoadPoints_83, 1,
             BRANCH(75, g_aLinkPoints_83_75), NO_BRANCH, NO_BRANCH),
    JUNCTION(84, g_aRoadPoints_84, 2,
             BRANCH(80, g_aLinkPoints_84_80), BRANCH(82, g_aLinkPoints_84_82), NO_BRANCH),
    JUNCTION(85, g_aRoadPoints_85, 2,
             BRANCH(84, g_aLinkPoints_85_84), BRANCH(64, g_aLinkPoints_85_64), NO_BRANCH),
    JUNCTION(86, g_aRoadPoints_86, 2,
             BRANCH(63, g_aLinkPoints_86_63), BRANCH(84, g_aLinkPoints_86_84), NO_BRANCH),
    JUNCTION(87, g_aRoadPoints_87, 1,
             BRANCH(85, g_aLinkPoints_87_85), NO_BRANCH, NO_BRANCH),
    JUNCTION(88, g_aRoadPoints_88, 2,
             BRANCH(86, g_aLinkPoints_88_86), BRANCH(76, g_aLinkPoints_88_76), NO_BRANCH),
    JUNCTION(89, g_aRoadPoints_89, 2,
             BRANCH(98, g_aLinkPoints_89_98), BRANCH(83, g_aLinkPoints_89_83), NO_BRANCH),
    JUNCTION(90, g_aRoadPoints_90, 3,
             BRANCH(95, g_aLinkPoints_90_95), BRANCH(74, g_aLinkPoints_90_74), BRANCH(89, g_aLinkPoints_90_89)),
    JUNCTION(91, g_aRoadPoints_91, 1,
             BRANCH(90, g_aLinkPoints_91_90), NO_BRANCH, NO_BRANCH),
    JUNCTION(92, g_aRoadPoints_92, 2,
             BRANCH(99, g_aLinkPoints_92_99), BRANCH(72, g_aLinkPoints_92_72), NO_BRANCH),
    JUNCTION(93, g_aRoadPoints_93, 1,
             BRANCH(92, g_aLinkPoints_93_92), NO_BRANCH, NO_BRANCH),
    JUNCTION(94, g_aRoadPoints_94, 2,
             BRANCH(70, g_aLinkPoints_94_70), BRANCH(99, g_aLinkPoints_94_99), NO_BRANCH),
    JUNCTION(95, g_aRoadPoints_95, 2,
             BRANCH(93, g_aLinkPoints_95_93), BRANCH(94, g_aLinkPoints_95_94), NO_BRANCH),
    JUNCTION(96, g_aRoadPoints_96, 3,
             BRANCH(95, g_aLinkPoints_96_95), BRANCH(89, g_aLinkPoints_96_89), BRANCH(68, g_aLinkPoints_96_68)),
    JUNCTION(97, g_aRoadPoints_97, 1,
             BRANCH(61, g_aLinkPoints_97_61), NO_BRANCH, NO_BRANCH),
    JUNCTION(98, g_aRoadPoints_98, 2,
             BRANCH(66, g_aLinkPoints_98_66), BRANCH(86, g_aLinkPoints_98_86), NO_BRANCH),
    JUNCTION(99, g_aRoadPoints_99, 2,
             BRANCH(87, g_aLinkPoints_99_87), BRANCH(88, g_aLinkPoints_99_88), NO_BRANCH),
};

#undef JUNCTION
#undef BRANCH
#undef NO_BRANCH

// ---- lanes ---------------------------------------------------------------------

#define LANE(n)                                         \
    {                                                   \
        &g_aTrafficSegments[n], &g_aTrafficJunctions[n] \
    }

TrafficLane_t g_aTrafficLanes[TRAFFIC_ROAD_COUNT] = {
    LANE(0),
    LANE(1),
    LANE(2),
    LANE(3),
    LANE(4),
    LANE(5),
    LANE(6),
    LANE(7),
    LANE(8),
    LANE(9),
    LANE(10),
    LANE(11),
    LANE(12),
    LANE(13),
    LANE(14),
    LANE(15),
    LANE(16),
    LANE(17),
    LANE(18),
    LANE(19),
    LANE(20),
    LANE(21),
    LANE(22),
    LANE(23),
    LANE(24),
    LANE(25),
    LANE(26),
    LANE(27),
    LANE(28),
    LANE(29),
    LANE(30),
    LANE(31),
    LANE(32),
    LANE(33),
    LANE(34),
    LANE(35),
    LANE(36),
    LANE(37),
    LANE(38),
    LANE(39),
    LANE(40),
    LANE(41),
    LANE(42),
    LANE(43),
    LANE(44),
    LANE(45),
    LANE(46),
    LANE(47),
    LANE(48),
    LANE(49),
    LANE(50),
    LANE(51),
    LANE(52),
    LANE(53),
    LANE(54),
    LANE(55),
    LANE(56),
    LANE(57),
    LANE(58),
    LANE(59),
    LANE(60),
    LANE(61),
    LANE(62),
    LANE(63),
    LANE(64),
    LANE(65),
    LANE(66),
    LANE(67),
    LANE(68),
    LANE(69),
    LANE(70),
    LANE(71),
    LANE(72),
    LANE(73),
    LANE(74),
    LANE(75),
    LANE(76),
    LANE(77),
    LANE(78),
    LANE(79),
    LANE(80),
    LANE(81),
    LANE(82),
    LANE(83),
    LANE(84),
    LANE(85),
    LANE(86),
    LANE(87),
    LANE(88),
    LANE(89),
    LANE(90),
    LANE(91),
    LANE(92),
    LANE(93),
    LANE(94),
    LANE(95),
    LANE(96),
    LANE(97),
    LANE(98),
    LANE(99),
};

#undef LANE

// ---- routes --------------------------------------------------------------------

namespace {

// The lane of a road number of the tables above; null for an empty slot.
constexpr TrafficLane_t* LaneOf(int road)
{
    return road < 0 ? nullptr : &g_aTrafficLanes[road];
}

// The junction of a road number of the tables above; null for an empty slot.
constexpr TrafficJunction_t* JunctionOf(int road)
{
    return road < 0 ? nullptr : &g_aTrafficJunctions[road];
}

}   // namespace

// Routes start inactive; the traffic activates the current stage's routes.
#define ROUTE(k)                                                     \
    {                                                                \
        0u, { LaneOf(kRouteRoads[k][0]), LaneOf(kRouteRoads[k][1]),  \
              LaneOf(kRouteRoads[k][2]), LaneOf(kRouteRoads[k][3]) } \
    }

TrafficRoute_t g_aTrafficRoutes[TRAFFIC_ROUTE_COUNT] = {
    ROUTE(0),
    ROUTE(1),
    ROUTE(2),
    ROUTE(3),
    ROUTE(4),
    ROUTE(5),
    ROUTE(6),
    ROUTE(7),
    ROUTE(8),
    ROUTE(9),
    ROUTE(10),
    ROUTE(11),
    ROUTE(12),
    ROUTE(13),
    ROUTE(14),
    ROUTE(15),
    ROUTE(16),
    ROUTE(17),
    ROUTE(18),
    ROUTE(19),
    ROUTE(20),
    ROUTE(21),
    ROUTE(22),
    ROUTE(23),
    ROUTE(24),
    ROUTE(25),
    ROUTE(26),
    ROUTE(27),
    ROUTE(28),
    ROUTE(29),
    ROUTE(30),
    ROUTE(31),
    ROUTE(32),
    ROUTE(33),
    ROUTE(34),
    ROUTE(35),
    ROUTE(36),
    ROUTE(37),
    ROUTE(38),
    ROUTE(39),
    ROUTE(40),
};

#undef ROUTE

// ---- signal groups -------------------------------------------------------------

// Every group starts in phase 0 with its start time 0.
#define SIGNAL_GROUP(g)                                                             \
    {                                                                               \
        {JunctionOf(kSignalGroupRoads[g][0]), JunctionOf(kSignalGroupRoads[g][1]),  \
         JunctionOf(kSignalGroupRoads[g][2]), JunctionOf(kSignalGroupRoads[g][3]),  \
         JunctionOf(kSignalGroupRoads[g][4]), JunctionOf(kSignalGroupRoads[g][5]),  \
         JunctionOf(kSignalGroupRoads[g][6]), JunctionOf(kSignalGroupRoads[g][7])}, \
            0u, 0u                                                                  \
    }

TrafficSignalGroup_t g_aSignalGroups[TRAFFIC_SIGNAL_GROUP_COUNT] = {
    SIGNAL_GROUP(0),
    SIGNAL_GROUP(1),
    SIGNAL_GROUP(2),
    SIGNAL_GROUP(3),
    SIGNAL_GROUP(4),
    SIGNAL_GROUP(5),
    SIGNAL_GROUP(6),
    SIGNAL_GROUP(7),
    SIGNAL_GROUP(8),
    SIGNAL_GROUP(9),
    SIGNAL_GROUP(10),
    SIGNAL_GROUP(11),
    SIGNAL_GROUP(12),
    SIGNAL_GROUP(13),
    SIGNAL_GROUP(14),
};

#undef SIGNAL_GROUP

// ---- look-ups ------------------------------------------------------------------

// Entry i of a table; null outside it.
template <class T, size_t N>
static T* TableEntry(T (&table)[N], int i)
{
    if (i < 0 || i >= static_cast<int>(N))
        return nullptr;
    return &table[i];
}

// The segment of a road number; null outside 0..99.
TrafficSegment_t* GetTrafficSegment(int road) { return TableEntry(g_aTrafficSegments, road); }

// The junction of a road number; null outside 0..99.
TrafficJunction_t* GetTrafficJunction(int road) { return TableEntry(g_aTrafficJunctions, road); }

// The lane of a road number; null outside 0..99.
TrafficLane_t* GetTrafficLane(int road) { return TableEntry(g_aTrafficLanes, road); }

// A route by number; null outside 0..40.
TrafficRoute_t* GetTrafficRoute(int route) { return TableEntry(g_aTrafficRoutes, route); }

// A signal group by number; null outside 0..14.
TrafficSignalGroup_t* GetSignalGroup(int group) { return TableEntry(g_aSignalGroups, group); }

// The road number of a segment of the table; -1 for null or any other object.
// Addresses are compared one by one, so a pointer from elsewhere is never
// used in arithmetic with the table.
int GetTrafficRoad(const TrafficSegment_t* segment)
{
    for (int road = 0; road < TRAFFIC_ROAD_COUNT; ++road)
        if (segment == &g_aTrafficSegments[road])
            return road;
    return -1;
}

// The number of points of a polyline before its ending x of 0.0; 0 for null.
uint32_t CountTrafficPoints(const float* points)
{
    if (points == nullptr)
        return 0;
    uint32_t count = 0;
    while (points[3 * count] != 0.0f)
        ++count;
    return count;
}
