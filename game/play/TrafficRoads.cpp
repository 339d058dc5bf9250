// TrafficRoads.cpp: the traffic on the road network: junctions, car
// spacing, spawning and the traffic signals.
//
// Each frame every lane of the active routes lets its front car through a
// green junction into the current branch (or takes it off the road when
// the rider is far away), sets every car's speed by its gap to the car
// ahead, and may start a new car at the road's first point when the rider
// cannot see it. The signal groups switch their phases every five seconds,
// turning the junctions of the old phase red and those of the new phase
// green with their next branch; a group waits while a car is still turning
// out of one of its junctions.
#include "Traffic.h"

#include "PlayGlobals.h"
#include "Services.h"      // g_pObjControl
#include "TriggerCars.h"   // InPlayerBox

#include "QXMath.h"   // fastsqrt, fastRandom
#include "QXObjControl.h"

// ---- constants -----------------------------------------------------------

static const float kTakeOffDistance = 1000.0f;   // the front car leaves the road beyond this
static const float kQueueSpace = 15.0f;          // room kept behind a car beyond its length
static const float kCreepSpace = 20.0f;          // beyond length + 15 and below this: creep
static const float kCreepSpeed = 0.1f;
static const float kCruiseSpeed = 0.5f;
static const float kFrontGap = 100.0f;                                  // gap of the front car with nothing ahead
static const float kSpawnHiddenBox = 300.0f;                            // no car starts at a first point inside this box
static const float kSpawnSpace = 30.0f;                                 // room the last started car must have made
static const int kSpawnDelayLo = 2000;                                  // ms between two starts on a road, drawn
static const int kSpawnDelayHi = 7000;                                  //   from [2000, 7000)
static const uint32_t kPhaseTime = 5000;                                // ms a signal phase lasts at least
static const int kLaneOrder[TRAFFIC_ROUTE_LANE_COUNT] = {2, 3, 0, 1};   // slots 3, 4, 1, 2

// ---- helpers ---------------------------------------------------------------

// Straight distance of two points (three axes).
static float Distance3(const CQXVector& a, const CQXVector& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return fastsqrt(dx * dx + dy * dy + dz * dz);
}

// The branch a junction's cars take now, or null (no branch chosen, or one
// the junction does not have).
static const TrafficBranch_t* CurrentBranch(const TrafficJunction_t* junction)
{
    const uint32_t b = junction->current;
    if (b == 0 || b > junction->count || b > static_cast<uint32_t>(TRAFFIC_BRANCH_COUNT)) return nullptr;
    const TrafficBranch_t* branch = &junction->branch[b - 1];
    return branch->next != nullptr ? branch : nullptr;
}

// ---- free functions ----------------------------------------------------------

TrafficCar_t* TakeFreeCar(ObjectList_t<TrafficCar_t>* list, TrafficSegment_t* road)
{
    if (list == nullptr || road == nullptr || road->points == nullptr || road->queue == nullptr ||
        road->queue->IsFull())
        return nullptr;
    for (uint32_t i = 0; i < list->count; i++) {
        TrafficCar_t& car = list->records[i];
        if (car.state != TRAFFIC_CAR_FREE) continue;
        const float* p = road->points;
        car.state = TRAFFIC_CAR_DRIVING;
        car.speed = kCruiseSpeed;
        car.position = CQXVector(p[0], p[1], p[2]);
        car.waypoint = CQXVector(p[3], p[4], p[5]);
        car.cursor = p + 6;
        if (g_pObjControl != nullptr) {
            g_pObjControl->SetPosition(car.position, car.waypoint);
            car.direction = g_pObjControl->GetTarget();
            car.targetRotation.x = g_pObjControl->GetRotXDegree();
            car.targetRotation.z = g_pObjControl->GetRotZDegree();
        }
        car.rotation.x = car.targetRotation.x;
        car.rotation.z = car.targetRotation.z;
        road->queue->Push(&car);
        return &car;
    }
    return nullptr;
}

int IsJunctionBusy(const TrafficJunction_t* junction)
{
    if (junction == nullptr) return 0;
    for (int b = 0; b < TRAFFIC_BRANCH_COUNT; b++) {
        const TrafficSegment_t* next = junction->branch[b].next;
        if (next == nullptr || next->queue == nullptr) continue;
        const TrafficCar_t* back = next->queue->Back();
        if (back != nullptr && back->state == TRAFFIC_CAR_TURNING) return 1;
    }
    return 0;
}

void AdvanceBranch(TrafficJunction_t* junction)
{
    if (junction == nullptr || junction->count == 0) return;
    junction->current++;
    if (junction->current > junction->count) junction->current = 1;
}

// ---- signals -------------------------------------------------------------------

// Groups whose phase has lasted 5 s move on unless a car still turns out.
void CTraffic::UpdateSignals(uint32_t now)
{
    for (int g = 0; g < TRAFFIC_SIGNAL_GROUP_COUNT; g++) {
        TrafficSignalGroup_t& group = g_aSignalGroups[g];
        if (now - group.phaseStart < kPhaseTime) continue;

        const uint32_t phase = group.phase % TRAFFIC_SIGNAL_PHASE_COUNT;
        bool busy = false;
        for (int k = 0; k < TRAFFIC_PHASE_JUNCTION_COUNT; k++) {
            TrafficJunction_t* j = group.junction[phase * TRAFFIC_PHASE_JUNCTION_COUNT + k];
            if (j == nullptr) continue;
            j->enabled = 0;
            if (IsJunctionBusy(j)) busy = true;
        }
        if (busy) continue;

        group.phase = (phase + 1 >= static_cast<uint32_t>(TRAFFIC_SIGNAL_PHASE_COUNT)) ? 0 : phase + 1;
        bool any = false;
        for (int k = 0; k < TRAFFIC_PHASE_JUNCTION_COUNT; k++) {
            TrafficJunction_t* j = group.junction[group.phase * TRAFFIC_PHASE_JUNCTION_COUNT + k];
            if (j == nullptr) continue;
            j->enabled = 1;
            AdvanceBranch(j);
            any = true;
        }
        if (any) group.phaseStart = now;
    }
    UpdateRoutes(now);
}

// ---- roads ------------------------------------------------------------------------

// The lanes of every active route in the order 3, 4, 1, 2.
void CTraffic::UpdateRoutes(uint32_t now)
{
    for (int r = 0; r < TRAFFIC_ROUTE_COUNT; r++) {
        TrafficRoute_t& route = g_aTrafficRoutes[r];
        if (route.active == 0) continue;
        for (int k = 0; k < TRAFFIC_ROUTE_LANE_COUNT; k++) {
            TrafficLane_t* lane = route.lane[kLaneOrder[k]];
            if (lane == nullptr) continue;
            PassJunction(lane);
            UpdateLaneSpeeds(lane);
            SpawnCar(lane->segment, now);
        }
    }
}

// The front car at a green junction: off the road, or into the branch.
void CTraffic::PassJunction(TrafficLane_t* lane)
{
    TrafficJunction_t* junction = lane->junction;
    TrafficSegment_t* road = lane->segment;
    if (junction == nullptr || road == nullptr || junction->enabled == 0) return;
    CarQueue_t* queue = road->queue;
    if (queue == nullptr || queue->IsEmpty()) return;
    TrafficCar_t* front = queue->Front();

    if (front->playerDistance > kTakeOffDistance && front->state != TRAFFIC_CAR_FREE) {
        front->state = TRAFFIC_CAR_FREE;
        if (front->ring != nullptr) front->ring->Clear();
        queue->Pop();
        return;
    }
    if (front->state != TRAFFIC_CAR_WAITING) return;

    const TrafficBranch_t* branch = CurrentBranch(junction);
    if (branch == nullptr) return;
    CarQueue_t* nextQueue = branch->next->queue;
    if (nextQueue == nullptr || nextQueue->IsFull()) return;
    const TrafficCar_t* back = nextQueue->Back();
    if (back != nullptr && Distance3(back->position, front->position) < front->length + kQueueSpace)
        return;

    queue->Pop();
    front->state = TRAFFIC_CAR_TURNING;
    front->cursor = branch->points;
    nextQueue->Push(front);
}

// Each car's speed by the room to the car ahead (the front car looks at
// the back car of the road its branch leads to).
void CTraffic::UpdateLaneSpeeds(TrafficLane_t* lane)
{
    TrafficSegment_t* road = lane->segment;
    if (road == nullptr || road->queue == nullptr || road->queue->IsEmpty()) return;
    CarQueue_t* queue = road->queue;
    TrafficCar_t* front = queue->Front();

    front->gap = kFrontGap;
    CQXVector reference(0.0f, 0.0f, 0.0f);
    const TrafficBranch_t* branch = lane->junction != nullptr ? CurrentBranch(lane->junction) : nullptr;
    if (branch != nullptr && branch->next->queue != nullptr && !branch->next->queue->IsEmpty()) {
        const TrafficCar_t* back = branch->next->queue->Back();
        const float d = Distance3(back->position, front->position);
        if (d < front->gap) {
            front->gap = d;
            reference = back->position;
        }
    }

    for (uint32_t k = 0; k < queue->count; k++) {
        TrafficCar_t* car = queue->At(k);
        CQXVector between = reference - car->position;
        const float d = between.GetSize();
        if (car->state == TRAFFIC_CAR_WAITING) {
            car->speed = 0.0f;
        } else if (car->state == TRAFFIC_CAR_THROUGH) {
            car->state = TRAFFIC_CAR_DRIVING;
            car->speed = kCruiseSpeed;
            car->cursor = road->points;
        } else if (d < car->length + kQueueSpace) {
            car->speed = 0.0f;
        } else if (d < car->length + kCreepSpace) {
            car->speed = kCreepSpeed;
        } else {
            car->speed = kCruiseSpeed;
        }
        if (car->hit == 1) car->speed = 0.0f;
        reference = car->position;
    }
}

// A new car at the road's first point, out of the rider's sight.
void CTraffic::SpawnCar(TrafficSegment_t* road, uint32_t now)
{
    if (road == nullptr || road->points == nullptr) return;
    const float* p = road->points;
    if (InPlayerBox(CQXVector(p[0], p[1], p[2]), kSpawnHiddenBox)) return;
    CarQueue_t* queue = road->queue;
    if (queue == nullptr || queue->IsFull()) return;
    if (now - road->lastSpawn < road->spawnDelay) return;
    const TrafficCar_t* back = queue->Back();
    if (back != nullptr) {
        if (back->state == TRAFFIC_CAR_THROUGH || back->state == TRAFFIC_CAR_TURNING) return;
        const float dx = back->position.x - p[0];
        const float dy = back->position.y - p[1];
        if (fastsqrt(dx * dx + dy * dy) < kSpawnSpace) return;
    }
    road->lastSpawn = now;
    road->spawnDelay = static_cast<uint32_t>(fastRandom(kSpawnDelayLo, kSpawnDelayHi));

    if (m_pPool == nullptr) return;
    uint32_t n = 0;
    for (uint32_t r = 0; r < m_pPool->rowCount && r < TRAFFIC_ROW_COUNT; r++) {
        m_pPool->pick[r] = m_pPool->freeCount[r] > 0 ? 1 : 0;
        if (m_pPool->pick[r] == 0) continue;
        m_pPool->candidates[n].pick = &m_pPool->pick[r];
        m_pPool->candidates[n].freeCount = &m_pPool->freeCount[r];
        n++;
    }
    if (n == 0) return;
    const uint32_t chosen = static_cast<uint32_t>(fastRandom(0, static_cast<int>(n)));
    TrafficCandidate_t& c = m_pPool->candidates[chosen < n ? chosen : n - 1];
    (*c.freeCount)--;
    const uint32_t row = static_cast<uint32_t>(c.freeCount - m_pPool->freeCount);
    TakeFreeCar(g_aTrafficRows[row].list, road);
}
