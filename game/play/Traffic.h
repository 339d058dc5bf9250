// Traffic.h: the moving cars of the stages and the traffic signals.
//
// CTraffic (one instance, g_pTraffic) runs a fixed pool of cars per car
// type on the built-in road network (RoadNetwork.h). Cars start at the
// first point of a road out of the rider's sight, follow the road's
// polyline with smoothed steering, queue behind slower cars, wait at the
// junction at the road's end until it is green and turn onto the next road
// through the current branch's connector; far from the rider they are taken
// off the road again. CTraffic also switches the signal groups, plays one
// engine loop per car class from the nearest car, and handles collisions
// with the rider. Only the stage frames run it; it shares the car models of
// the trigger cars (g_aCarModels), which are made before it.
//
// Car states (TrafficCar_t::state): 0 free, 3 driving along its road, 2
// waiting at the road's end, 5 turning through a connector into the next
// road, 4 through the connector (it drives the new road from the next lane
// update on).
#ifndef TRAFFIC_H
#define TRAFFIC_H

#include "PlacementSets.h"
#include "RoadNetwork.h"

#include <cstdint>

class CQXModel;

// ---- constants -----------------------------------------------------------

const uint32_t TRAFFIC_ROW_COUNT = 24;   // one row per car type (types 2000 .. 2060)

// Car states.
enum TrafficCarState_e : uint32_t {
    TRAFFIC_CAR_FREE = 0,      // not on the road
    TRAFFIC_CAR_WAITING = 2,   // at the end of its road, waiting for the junction
    TRAFFIC_CAR_DRIVING = 3,   // along its road's polyline
    TRAFFIC_CAR_THROUGH = 4,   // through the connector, about to drive the new road
    TRAFFIC_CAR_TURNING = 5    // through a connector into the next road
};

// ---- records -------------------------------------------------------------

// The cars on one road, front first: a ring of car pointers, empty with
// head 0 and tail capacity - 1. Push at the back, pop at the front.
struct CarQueue_t {
    TrafficCar_t** cars;   // capacity slots, owned
    uint32_t head;         // index of the front car
    uint32_t tail;         // index of the back car
    uint32_t capacity;
    uint32_t count;

    // An empty queue of the given capacity (at least 1).
    explicit CarQueue_t(uint32_t size);
    ~CarQueue_t();

    // Empties the queue.
    void Clear();
    // Appends a car at the back; 0 (nothing stored) when the queue is full.
    int Push(TrafficCar_t* car);
    // Drops the front car; 0 when the queue is empty.
    int Pop();
    // The front and back cars; null when the queue is empty.
    TrafficCar_t* Front() const;
    TrafficCar_t* Back() const;
    // The k-th car from the front (k < count).
    TrafficCar_t* At(uint32_t k) const;
    int IsFull() const { return count >= capacity ? 1 : 0; }
    int IsEmpty() const { return count == 0 ? 1 : 0; }

private:
    CarQueue_t(const CarQueue_t&);   // owns its slots: never copied
    CarQueue_t& operator=(const CarQueue_t&);
};

// One row that may give a car to a road this frame.
struct TrafficCandidate_t {
    uint32_t* pick;        // the row's pick flag
    uint32_t* freeCount;   // the row's free count
};

// The spawn pool: the free cars of every row counted this frame.
struct TrafficPool_t {
    TrafficCandidate_t candidates[TRAFFIC_ROW_COUNT];
    uint32_t pick[TRAFFIC_ROW_COUNT];        // 1 while the row is a candidate
    uint32_t freeCount[TRAFFIC_ROW_COUNT];   // free cars of each row this frame
    uint32_t rowCount;                       // TRAFFIC_ROW_COUNT
};

// ---- tables --------------------------------------------------------------

// The traffic rows: the trigger-car types, models and skins, with the car
// lengths of each model.
extern TrafficRow_t g_aTrafficRows[TRAFFIC_ROW_COUNT];

// ---- functions -------------------------------------------------------------

// Engine and horn volume of a distance in hundredths of a decibel:
// -(7 x distance), floored at -10000, truncated.
long EngineVolume(float distance);
// The next waypoint from the car's cursor; at the end of the polyline a
// driving car starts waiting and a turning car is through.
void NextWaypoint(TrafficCar_t& car);
// Direction, pitch and heading towards the waypoint, the heading taken on
// the side of the turn nearest the car's heading.
void AimAtWaypoint(TrafficCar_t& car);
// Starts the first free car of a list at the first point of a road and
// queues it there; null when the list has no free car.
TrafficCar_t* TakeFreeCar(ObjectList_t<TrafficCar_t>* list, TrafficSegment_t* road);
// 1 when the back car of the queue of one of the junction's branch roads is
// still turning in, else 0.
int IsJunctionBusy(const TrafficJunction_t* junction);
// The junction's next branch: current + 1, back to 1 after count
// (unchanged without branches).
void AdvanceBranch(TrafficJunction_t* junction);

// ---- the traffic -------------------------------------------------------------

class CTraffic {
public:
    // A pool of carsPerRow cars for every row; road queues of queueLength
    // cars are made by each reset.
    CTraffic(uint32_t carsPerRow, uint32_t queueLength);
    // Frees the car pools, the road queues and the spawn pool.
    ~CTraffic();

    // Per run: every car free, new empty road queues and spawn pool, the
    // sounds chosen, the routes of the stage played made active.
    void Reset();
    // Per stage frame: cars, drawing, engine sounds, signals and roads.
    void Frame(uint32_t now);
    // Draws every row's visible cars, each row in its skin.
    void DrawRows();

    // Counts each row's free cars and moves, detail-levels and collides the
    // cars on the road.
    void UpdateAllLists(uint32_t now);
    void UpdateList(ObjectList_t<TrafficCar_t>* list, uint32_t row, uint32_t now);
    // Steers and moves one car along its waypoints and gates.
    void MoveCar(TrafficCar_t& car, uint32_t now);
    // Draws the visible cars of one list with the row's model.
    void DrawList(ObjectList_t<TrafficCar_t>* list, CQXModel* model);
    // One engine loop per car class at the volume of its nearest car.
    void UpdateEngineSounds();
    // Switches the signal groups whose phase has run out, then the roads.
    void UpdateSignals(uint32_t now);
    // Junction, speeds and spawning of every lane of the active routes.
    void UpdateRoutes(uint32_t now);
    // Takes the road's front car off far from the rider, or lets a waiting
    // one into the current branch when the junction is green.
    void PassJunction(TrafficLane_t* lane);
    // The speed of every car of the road by its gap to the car ahead.
    void UpdateLaneSpeeds(TrafficLane_t* lane);
    // Starts a car at the road's first point when the road allows it.
    void SpawnCar(TrafficSegment_t* road, uint32_t now);
    // Tests the rider against one car and acts on a hit.
    void CollidePlayer(CQXModel* model, TrafficCar_t& car);
    // The honk of a hit car that keeps moving, once, unless the last one plays.
    void PlayBlockedHorn(uint32_t kind);

    uint32_t m_bBlockedHornPlaying;   // the last blocked honk still played at the last hit
    uint32_t m_nBlockedHornSlot;      // its slot
    uint32_t m_nEngineSlotA;          // engine loop of car kinds 1, 2, 4 (410 .. 413)
    float m_fNearestA;                // nearest car of that class this frame
    uint32_t m_nEngineSlotB;          // car kinds 0, 5, 6 (404 .. 409)
    float m_fNearestB;
    uint32_t m_nEngineSlotC;   // car kind 3 (400 .. 403)
    float m_fNearestC;
    uint32_t m_bHornPlaying;   // the last collision horn still played at the last hit
    uint32_t m_nHornSlot;      // its slot (438 after a reset)
    uint32_t m_nCarsPerRow;    // 5
    uint32_t m_nQueueLength;   // 7
    TrafficPool_t* m_pPool;    // made at every reset; owned

private:
    // Frees the queue of every road a route lists.
    void FreeRoadQueues();

    CTraffic(const CTraffic&);   // owns the pools: never copied
    CTraffic& operator=(const CTraffic&);
};

#endif
