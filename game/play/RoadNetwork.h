// RoadNetwork.h: the built-in road network of the moving traffic.
//
// 100 roads, each a polyline segment that ends at a junction; a junction has
// up to three branches, each a connector polyline into the next road. Roads
// 0 to 55 lie on the stage 2 map, roads 56 to 99 on the stage 1 map, and no
// branch leads from one set into the other. Road k owns segment k, junction
// k and lane k; the 41 spawn routes list the lanes (every road in exactly
// one route) and the 15 traffic-signal groups switch 58 of the junctions.
//
// The tables are constant-initialised data, complete before any code of the
// program runs (the static objects of other files may read them). Their
// shape never changes; the traffic writes only the per-run car queues and
// spawn times of the segments, the junction states, the routes' active flags
// and the signal groups' phases.
#ifndef ROAD_NETWORK_H
#define ROAD_NETWORK_H

#include <cstdint>

// ---- constants -----------------------------------------------------------------

const int TRAFFIC_ROAD_COUNT = 100;           // segments, junctions and lanes
const int TRAFFIC_ROUTE_COUNT = 41;           // spawn routes
const int TRAFFIC_SIGNAL_GROUP_COUNT = 15;    // traffic-signal groups
const int TRAFFIC_BRANCH_COUNT = 3;           // branches of a junction, at most
const int TRAFFIC_ROUTE_LANE_COUNT = 4;       // lane slots of a route
const int TRAFFIC_SIGNAL_PHASE_COUNT = 4;     // phases of a signal group
const int TRAFFIC_PHASE_JUNCTION_COUNT = 2;   // junctions a phase switches, at most
const int TRAFFIC_STAGE1_FIRST_ROAD = 56;     // roads 56..99: stage 1 map; 0..55: stage 2
const int TRAFFIC_STAGE1_ROUTE_COUNT = 22;    // routes 0..21: stage 1; 22..40: stage 2
const int TRAFFIC_STAGE1_FIRST_GROUP = 5;     // groups 5..14: stage 1; 0..4: stage 2

// ---- records -------------------------------------------------------------------

struct CarQueue_t;   // the cars on a road, front first (the traffic's own ring)

// One road: its polyline and spawn timing.
struct TrafficSegment_t {
    uint32_t lastSpawn;    // ms of the last car started on this road (0 at start)
    uint32_t spawnDelay;   // ms to wait before the next car may start (0 at start)
    CarQueue_t* queue;     // the cars on the road; made at every run start
    const float* points;   // x, y, z points, ended by an x of exactly 0.0
};

// One way on from a junction.
struct TrafficBranch_t {
    TrafficSegment_t* next;   // the next road; null when the branch is absent
    const float* points;      // connector from this road's last point to next's first
};

// The junction at the end of one road.
struct TrafficJunction_t {
    TrafficSegment_t* segment;                      // the road's own segment
    const float* points;                            // and its polyline (the traffic does not read them)
    TrafficBranch_t branch[TRAFFIC_BRANCH_COUNT];   // branches 1 to 3 in order
    uint32_t enabled;                               // 1: cars may leave (green); 0: they wait (red)
    uint32_t current;                               // the branch cars take now: 0 none, else 1..count
    uint32_t count;                                 // number of branches, 0 to 3
};

// A road as the routes list it: lane k holds segment k and junction k.
struct TrafficLane_t {
    TrafficSegment_t* segment;
    TrafficJunction_t* junction;
};

// A spawn route: up to four lanes that the traffic serves together.
struct TrafficRoute_t {
    uint32_t active;                                 // 1 while the route's stage is played
    TrafficLane_t* lane[TRAFFIC_ROUTE_LANE_COUNT];   // slots 1 to 4, null where absent
};

// A traffic-signal group: the junctions each phase lets go, two per phase.
struct TrafficSignalGroup_t {
    TrafficJunction_t* junction[TRAFFIC_SIGNAL_PHASE_COUNT * TRAFFIC_PHASE_JUNCTION_COUNT];
    // phase p: elements 2p and 2p + 1, null where absent
    uint32_t phase;        // the phase now green, 0 to 3 (0 at start)
    uint32_t phaseStart;   // ms the phase began (0 at start)
};

// ---- tables --------------------------------------------------------------------

extern TrafficSegment_t g_aTrafficSegments[TRAFFIC_ROAD_COUNT];
extern TrafficJunction_t g_aTrafficJunctions[TRAFFIC_ROAD_COUNT];
extern TrafficLane_t g_aTrafficLanes[TRAFFIC_ROAD_COUNT];
extern TrafficRoute_t g_aTrafficRoutes[TRAFFIC_ROUTE_COUNT];
extern TrafficSignalGroup_t g_aSignalGroups[TRAFFIC_SIGNAL_GROUP_COUNT];

// ---- look-ups ------------------------------------------------------------------

// The segment of a road number; null outside 0..99.
TrafficSegment_t* GetTrafficSegment(int road);
// The junction of a road number; null outside 0..99.
TrafficJunction_t* GetTrafficJunction(int road);
// The lane of a road number; null outside 0..99.
TrafficLane_t* GetTrafficLane(int road);
// A route by number; null outside 0..40.
TrafficRoute_t* GetTrafficRoute(int route);
// A signal group by number; null outside 0..14.
TrafficSignalGroup_t* GetSignalGroup(int group);
// The road number of a segment of the table; -1 for null or any other object.
int GetTrafficRoad(const TrafficSegment_t* segment);
// The number of points of a polyline before its ending x of 0.0; 0 for null.
uint32_t CountTrafficPoints(const float* points);

#endif   // ROAD_NETWORK_H
