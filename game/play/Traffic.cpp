// Traffic.cpp: the moving cars: reset, per-frame update, drawing, engine
// sounds, horns and collisions with the rider.
//
// A car on the road steers towards its waypoint, turning its heading and
// pitch by a 35th of what is left each frame, and drives forward by its
// speed. Where consecutive waypoints differ in height (a road on a slope)
// the car also keeps gates: a 100-unit line across the road at each new
// waypoint, which the car must cross before it aims past it. The roads,
// junctions and signals are in TrafficRoads.cpp.
#include "Traffic.h"

#include "PlayGlobals.h"
#include "PlayScene.h"
#include "PlaySounds.h"    // the engine, honk and horn slots
#include "Services.h"      // g_pModelControl, g_pObjControl, g_pOptControl, g_pSound
#include "TriggerCars.h"   // g_aCarModels, PlayCarHorn
#include "World.h"

#include "Lumeth.h"
#include "QXGL.h"
#include "QXMath.h"   // dsin, dcos, fastsqrt, fastRandom
#include "QXModel.h"
#include "QXModelControl.h"
#include "QXModelPlane.h"
#include "QXObjControl.h"
#include "QXOptControl.h"

#include <cmath>

// ---- tables --------------------------------------------------------------

#define TRAFFIC_ROW(type, model, length, skin)      \
    {                                               \
        type, nullptr, model, length, skin, nullptr \
    }

TrafficRow_t g_aTrafficRows[TRAFFIC_ROW_COUNT] = {
    TRAFFIC_ROW(2000, 0, 13.4f, 0),
    TRAFFIC_ROW(2001, 0, 13.4f, 1),
    TRAFFIC_ROW(2002, 0, 13.4f, 2),
    TRAFFIC_ROW(2003, 0, 13.4f, 3),
    TRAFFIC_ROW(2010, 1, 13.0f, 0),
    TRAFFIC_ROW(2011, 1, 13.0f, 1),
    TRAFFIC_ROW(2012, 1, 13.0f, 2),
    TRAFFIC_ROW(2013, 1, 13.0f, 3),
    TRAFFIC_ROW(2020, 2, 13.0f, 0),
    TRAFFIC_ROW(2021, 2, 13.0f, 1),
    TRAFFIC_ROW(2022, 2, 13.0f, 2),
    TRAFFIC_ROW(2030, 3, 15.0f, 0),
    TRAFFIC_ROW(2031, 3, 15.0f, 1),
    TRAFFIC_ROW(2032, 3, 15.0f, 2),
    TRAFFIC_ROW(2033, 3, 15.0f, 3),
    TRAFFIC_ROW(2040, 4, 15.0f, 0),
    TRAFFIC_ROW(2041, 4, 15.0f, 1),
    TRAFFIC_ROW(2042, 4, 15.0f, 2),
    TRAFFIC_ROW(2050, 5, 12.6f, 0),
    TRAFFIC_ROW(2051, 5, 12.6f, 1),
    TRAFFIC_ROW(2052, 5, 12.6f, 2),
    TRAFFIC_ROW(2053, 5, 12.6f, 3),
    TRAFFIC_ROW(2054, 5, 12.6f, 4),
    TRAFFIC_ROW(2060, 6, 15.4f, 0),
};

#undef TRAFFIC_ROW

// ---- constants -----------------------------------------------------------

static const float kNearDistance = 300.0f;      // near (engine sound, visible) below this
static const float kLod0Distance = 200.0f;      // full detail below this; hit flag cleared beyond 50
static const float kCollideDistance = 50.0f;    // collision planes tested below this
static const float kGateDistance = 35.0f;       // the next waypoint is taken this near
static const float kGateHalfWidth = 50.0f;      // half the width of a gate across the road
static const float kTurnDivisor = 35.0f;        // heading and pitch close a 35th of the gap a frame
static const float kHitProbe = 3.0f;            // length of the tested move of a moving car
static const float kSlideMaxZ = 0.5f;           // pushes steeper than this are no wall slide
static const float kBackProcessAngle = 80.0f;   // extra turn of a rotate slide
static const float kNoCar = 10000.0f;           // nearest distance when no car is near
static const long kSilence = -10000;
static const float kVolumePerUnit = -7.0f;                    // hundredths of a decibel per unit
static const unsigned kFirstCollisionHorn = SND_HORN_LORRY;   // the collision horn after a reset

// ---- engine sound classes ----------------------------------------------------

// The sound class of a car kind: 0 (A) kinds 1, 2, 4; 1 (B) kinds 0, 5, 6;
// 2 (C) kind 3.
static int EngineClass(uint32_t kind)
{
    switch (kind) {
    case 1:
    case 2:
    case 4:
        return 0;
    case 3:
        return 2;
    default:
        return 1;
    }
}

// Slot ranges [lo, hi) of the engine loops and the blocked honks by class.
static const int kEngineSlotLo[3] = {SND_ENGINE_SCOOTER, SND_ENGINE_CAR, SND_ENGINE_LORRY};
static const int kEngineSlotHi[3] = {SND_ENGINE_END, SND_ENGINE_SCOOTER, SND_ENGINE_CAR};
static const int kBlockedHornLo[3] = {SND_BLOCKED_SCOOTER, SND_BLOCKED_CAR, SND_BLOCKED_LORRY};
static const int kBlockedHornHi[3] = {SND_BLOCKED_END, SND_BLOCKED_SCOOTER, SND_BLOCKED_CAR};

// ---- car queue -------------------------------------------------------------

CarQueue_t::CarQueue_t(uint32_t size)
    : cars(nullptr), head(0), tail(0), capacity(size != 0 ? size : 1), count(0)
{
    cars = new TrafficCar_t*[capacity];
    for (uint32_t i = 0; i < capacity; i++) cars[i] = nullptr;
    Clear();
}

CarQueue_t::~CarQueue_t()
{
    delete[] cars;
}

void CarQueue_t::Clear()
{
    head = 0;
    tail = capacity - 1;
    count = 0;
}

int CarQueue_t::Push(TrafficCar_t* car)
{
    if (count >= capacity) return 0;
    tail = (tail + 1 >= capacity) ? 0 : tail + 1;
    cars[tail] = car;
    count++;
    return 1;
}

int CarQueue_t::Pop()
{
    if (count == 0) return 0;
    head = (head + 1 >= capacity) ? 0 : head + 1;
    count--;
    return 1;
}

TrafficCar_t* CarQueue_t::Front() const
{
    return count != 0 ? cars[head] : nullptr;
}

TrafficCar_t* CarQueue_t::Back() const
{
    return count != 0 ? cars[tail] : nullptr;
}

TrafficCar_t* CarQueue_t::At(uint32_t k) const
{
    if (k >= count) return nullptr;
    return cars[(head + k) % capacity];
}

// ---- free functions ----------------------------------------------------------

long EngineVolume(float distance)
{
    const float v = kVolumePerUnit * distance;
    return v < static_cast<float>(kSilence) ? kSilence : static_cast<long>(v);
}

void NextWaypoint(TrafficCar_t& car)
{
    if (car.cursor != nullptr && car.cursor[0] != 0.0f) {
        car.waypoint = CQXVector(car.cursor[0], car.cursor[1], car.cursor[2]);
        car.cursor += 3;
        return;
    }
    if (car.state == TRAFFIC_CAR_DRIVING)
        car.state = TRAFFIC_CAR_WAITING;
    else if (car.state == TRAFFIC_CAR_TURNING)
        car.state = TRAFFIC_CAR_THROUGH;
}

void AimAtWaypoint(TrafficCar_t& car)
{
    if (g_pObjControl == nullptr) return;
    g_pObjControl->SetPosition(car.position, car.waypoint);
    car.direction = g_pObjControl->GetTarget();
    car.targetRotation.x = g_pObjControl->GetRotXDegree();
    const float t = g_pObjControl->GetRotZDegree();

    float& heading = car.rotation.z;
    if (t + 360.0f < heading) heading -= 360.0f;
    const float target = (fabsf(t - heading) < fabsf(t + 360.0f - heading)) ? t : t + 360.0f;
    car.targetRotation.z = target;
    if (fabsf(heading + 360.0f - target) <= fabsf(heading - target)) heading += 360.0f;
}

// Moves value a 35th of the way to target, never past it.
static void TurnToward(float& value, float target)
{
    const float gap = target - value;
    value += gap / kTurnDivisor;
    if ((gap > 0.0f && value > target) || (gap < 0.0f && value < target)) value = target;
}

// 1 when the move from o to n crosses the gate g1-g2 (both parameters in
// [0, 1]); a move parallel to the gate never crosses it.
static int CrossesGate(const CQXVector& o, const CQXVector& n, const CQXVector& g1, const CQXVector& g2)
{
    const float d = (n.x - o.x) * (g2.y - g1.y) - (n.y - o.y) * (g2.x - g1.x);
    if (d == 0.0f) return 0;
    const float u = ((o.y - g1.y) * (n.x - o.x) - (o.x - g1.x) * (n.y - o.y)) / d;
    const float v = ((o.y - g1.y) * (g2.x - g1.x) - (o.x - g1.x) * (g2.y - g1.y)) / d;
    return (u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f) ? 1 : 0;
}

// ---- life cycle ------------------------------------------------------------

CTraffic::CTraffic(uint32_t carsPerRow, uint32_t queueLength)
    : m_bBlockedHornPlaying(0), m_nBlockedHornSlot(0), m_nEngineSlotA(0), m_fNearestA(kNoCar),
      m_nEngineSlotB(0), m_fNearestB(kNoCar), m_nEngineSlotC(0), m_fNearestC(kNoCar),
      m_bHornPlaying(0), m_nHornSlot(0), m_nCarsPerRow(carsPerRow), m_nQueueLength(queueLength),
      m_pPool(nullptr)
{
    BuildTrafficCarSets(g_aTrafficRows, g_aCarModels, m_nCarsPerRow, TRAFFIC_ROW_COUNT);
}

CTraffic::~CTraffic()
{
    FreeTrafficCarSets(g_aTrafficRows, TRAFFIC_ROW_COUNT);
    FreeRoadQueues();
    delete m_pPool;
    m_pPool = nullptr;
}

// The queue of every road a route lists, freed and cleared.
void CTraffic::FreeRoadQueues()
{
    for (int r = 0; r < TRAFFIC_ROUTE_COUNT; r++)
        for (int k = 0; k < TRAFFIC_ROUTE_LANE_COUNT; k++) {
            TrafficLane_t* lane = g_aTrafficRoutes[r].lane[k];
            if (lane == nullptr || lane->segment == nullptr) continue;
            delete lane->segment->queue;
            lane->segment->queue = nullptr;
        }
}

// Every car free, new queues and pool, sounds chosen, the stage's routes on.
void CTraffic::Reset()
{
    ResetTrafficCarSets(g_aTrafficRows, TRAFFIC_ROW_COUNT);

    FreeRoadQueues();
    for (int r = 0; r < TRAFFIC_ROUTE_COUNT; r++)
        for (int k = 0; k < TRAFFIC_ROUTE_LANE_COUNT; k++) {
            TrafficLane_t* lane = g_aTrafficRoutes[r].lane[k];
            if (lane == nullptr || lane->segment == nullptr) continue;
            lane->segment->queue = new CarQueue_t(m_nQueueLength);
        }

    delete m_pPool;
    m_pPool = new TrafficPool_t;
    m_pPool->rowCount = TRAFFIC_ROW_COUNT;
    for (uint32_t i = 0; i < TRAFFIC_ROW_COUNT; i++) {
        m_pPool->candidates[i].pick = nullptr;
        m_pPool->candidates[i].freeCount = nullptr;
        m_pPool->pick[i] = 0;
        m_pPool->freeCount[i] = 0;
    }

    m_bBlockedHornPlaying = 0;
    m_nBlockedHornSlot = 0;
    m_bHornPlaying = 0;
    m_nHornSlot = kFirstCollisionHorn;
    m_nEngineSlotA = static_cast<uint32_t>(fastRandom(kEngineSlotLo[0], kEngineSlotHi[0]));
    m_nEngineSlotB = static_cast<uint32_t>(fastRandom(kEngineSlotLo[1], kEngineSlotHi[1]));
    m_nEngineSlotC = static_cast<uint32_t>(fastRandom(kEngineSlotLo[2], kEngineSlotHi[2]));

    const bool stage1 = g_pPlayScene == nullptr || g_pPlayScene->m_nStageIndex == PLAYSTAGE_1;
    for (int r = 0; r < TRAFFIC_ROUTE_COUNT; r++) {
        const bool firstSet = r < TRAFFIC_STAGE1_ROUTE_COUNT;
        g_aTrafficRoutes[r].active = (firstSet == stage1) ? 1 : 0;
    }
}

// ---- per frame -------------------------------------------------------------

// Cars, drawing, engine sounds, then signals (which end with the roads).
void CTraffic::Frame(uint32_t now)
{
    UpdateAllLists(now);
    DrawRows();
    UpdateEngineSounds();
    UpdateSignals(now);
}

// Whether a list has a car to draw.
static bool AnyInView(const ObjectList_t<TrafficCar_t>* list)
{
    for (uint32_t i = 0; list != nullptr && i < list->count; i++)
        if (list->records[i].visible != 0) return true;
    return false;
}

// With batched drawing on, a row with no car in view skips its skin (its
// model draws nothing until the next row of the model sets its own); the
// last row sets its skin all the same, so the frame leaves texturing and
// the bound texture as drawing every row's skin does.
void CTraffic::DrawRows()
{
    const bool skip = qx_GetBatchedDrawing() != 0;
    for (uint32_t r = 0; r < TRAFFIC_ROW_COUNT; r++) {
        TrafficRow_t& row = g_aTrafficRows[r];
        if (skip && r + 1 < TRAFFIC_ROW_COUNT && !AnyInView(row.list)) continue;
        if (row.model != nullptr) row.model->SetTexture(static_cast<unsigned short>(row.skin));
        DrawList(row.list, row.model);
    }
}

// Every row's free count from zero, then its list.
void CTraffic::UpdateAllLists(uint32_t now)
{
    for (uint32_t r = 0; r < TRAFFIC_ROW_COUNT; r++) {
        if (m_pPool != nullptr) m_pPool->freeCount[r] = 0;
        UpdateList(g_aTrafficRows[r].list, r, now);
    }
}

// Free cars counted; cars on the road moved, detail-levelled and collided.
void CTraffic::UpdateList(ObjectList_t<TrafficCar_t>* list, uint32_t row, uint32_t now)
{
    if (list == nullptr) return;
    for (uint32_t i = 0; i < list->count; i++) {
        TrafficCar_t& car = list->records[i];
        if (car.state == TRAFFIC_CAR_FREE) {
            if (m_pPool != nullptr && row < TRAFFIC_ROW_COUNT) m_pPool->freeCount[row]++;
            car.visible = 0;
            car.animTime = now;
            continue;
        }

        const float dx = car.position.x - g_vPlayerPos.x;
        const float dy = car.position.y - g_vPlayerPos.y;
        car.playerDistance = fastsqrt(dx * dx + dy * dy);
        MoveCar(car, now);
        car.visible = 0;
        car.near = 0;
        if (car.playerDistance >= kNearDistance) continue;
        car.near = 1;
        if (g_pWorld == nullptr || g_pWorld->IsVisible(car.position) == 0) continue;
        car.visible = 1;
        car.lodLevel = 1;
        if (car.playerDistance >= kLod0Distance) continue;
        car.lodLevel = 0;
        if (car.playerDistance < kCollideDistance) {
            CollidePlayer(car.model, car);
            if (car.hit == 1 && car.speed != 0.0f) PlayBlockedHorn(car.modelIndex);
        } else if (car.hit != 0) {
            car.hit = 0;
        }
    }
}

// Wheels, waypoints and gates, steering, then the move.
void CTraffic::MoveCar(TrafficCar_t& car, uint32_t now)
{
    const float dx = car.position.x - car.waypoint.x;
    const float dy = car.position.y - car.waypoint.y;

    if (car.speed != 0.0f &&
        static_cast<float>(now - car.animTime) >= 100.0f - 100.0f * car.speed) {
        car.animTime = now;
        car.frame++;
        const int32_t last = car.model != nullptr ? car.model->GetLength() : 0;
        if (static_cast<int32_t>(car.frame) >= last) car.frame = 0;
    }

    car.waypointDistance = fastsqrt(dx * dx + dy * dy);

    if (car.cursor == nullptr || car.cursor[0] == 0.0f) {
        if (car.waypointDistance < car.length) NextWaypoint(car);
    } else if (car.waypointDistance < kGateDistance) {
        const CQXVector a = car.waypoint;
        NextWaypoint(car);
        const CQXVector b = car.waypoint;
        if (a.x != b.x && a.y != b.y && a.z != b.z && car.ring != nullptr && g_pObjControl != nullptr) {
            g_pObjControl->SetPosition(a, b);
            const float h = g_pObjControl->GetRotZDegree() + 90.0f;
            const float ox = kGateHalfWidth * -dsin(h);
            const float oy = kGateHalfWidth * dcos(h);
            PathPoint_t gate;
            gate.from = a;
            gate.to = b;
            gate.gateEnd1 = CQXVector(b.x + ox, b.y + oy, b.z);
            gate.gateEnd2 = CQXVector(b.x - ox, b.y - oy, b.z);
            car.ring->Push(gate);   // a full ring keeps its gates
        }
    }

    if (car.speed == 0.0f) return;
    AimAtWaypoint(car);
    TurnToward(car.rotation.z, car.targetRotation.z);
    TurnToward(car.rotation.x, car.targetRotation.x);

    const float s = dsin(car.rotation.z);
    const float c = dcos(car.rotation.z);
    const CQXVector old = car.position;
    const CQXVector next(old.x + s * car.speed, old.y - c * car.speed, old.z);
    if (car.ring != nullptr && car.ring->count != 0) {
        const PathPoint_t& gate = car.ring->points[car.ring->head];
        if (CrossesGate(old, next, gate.gateEnd1, gate.gateEnd2))
            car.ring->Pop();
        else if (g_pObjControl != nullptr)
            g_pObjControl->SetPosition(next, gate.to);
        if (g_pObjControl != nullptr) car.direction = g_pObjControl->GetTarget();
    }
    car.position.x = next.x;
    car.position.y = next.y;
    car.position.z += car.direction.z * car.speed;
}

// Each visible car at its place, heading and pitch.
void CTraffic::DrawList(ObjectList_t<TrafficCar_t>* list, CQXModel* model)
{
    if (list == nullptr || model == nullptr) return;
    for (uint32_t i = 0; i < list->count; i++) {
        TrafficCar_t& car = list->records[i];
        if (car.visible == 0) continue;
        qx_PushMatrix();
        qx_Translate(car.position.x, car.position.y, car.position.z);
        qx_Rotate(car.rotation.z, 0.0f, 0.0f, 1.0f);
        qx_Rotate(car.rotation.x, 1.0f, 0.0f, 0.0f);
        model->SetLodLevel(static_cast<unsigned char>(car.lodLevel));
        model->m_uiCurFrame = car.frame;
        model->Draw();
        qx_PopMatrix();
    }
}

// ---- sounds ------------------------------------------------------------------

// The nearest near car of each class sets its class's engine loop.
void CTraffic::UpdateEngineSounds()
{
    float* nearest[3] = {&m_fNearestA, &m_fNearestB, &m_fNearestC};
    uint32_t* slot[3] = {&m_nEngineSlotA, &m_nEngineSlotB, &m_nEngineSlotC};
    for (int k = 0; k < 3; k++) *nearest[k] = kNoCar;

    for (uint32_t r = 0; r < TRAFFIC_ROW_COUNT; r++) {
        ObjectList_t<TrafficCar_t>* list = g_aTrafficRows[r].list;
        if (list == nullptr) continue;
        for (uint32_t i = 0; i < list->count; i++) {
            const TrafficCar_t& car = list->records[i];
            if (car.near == 0 || car.playerDistance >= kNearDistance) continue;
            float& n = *nearest[EngineClass(car.modelIndex)];
            if (car.playerDistance < n) n = car.playerDistance;
        }
    }

    if (g_pSound == nullptr) return;
    for (int k = 0; k < 3; k++) {
        const long volume = EngineVolume(*nearest[k]);
        if (volume == kSilence) {
            g_pSound->stopSound(*slot[k]);
            continue;
        }
        if (!g_pSound->isPlaySound(*slot[k])) {
            *slot[k] = static_cast<uint32_t>(fastRandom(kEngineSlotLo[k], kEngineSlotHi[k]));
            g_pSound->playSound(*slot[k], 1);
        }
        g_pSound->setVolume(*slot[k], volume);
    }
}

void CTraffic::PlayBlockedHorn(uint32_t kind)
{
    if (g_pSound == nullptr) return;
    m_bBlockedHornPlaying = g_pSound->isPlaySound(m_nBlockedHornSlot) ? 1 : 0;
    if (m_bBlockedHornPlaying != 0) return;
    m_bBlockedHornPlaying = 1;
    const int k = EngineClass(kind);
    m_nBlockedHornSlot = static_cast<uint32_t>(fastRandom(kBlockedHornLo[k], kBlockedHornHi[k]));
    g_pSound->playSound(m_nBlockedHornSlot, 0);
}

// ---- collision -----------------------------------------------------------------

// A moving car tests a short move of the rider towards it; a standing car
// the rider's own last move.
void CTraffic::CollidePlayer(CQXModel* model, TrafficCar_t& car)
{
    if (g_pOptControl == nullptr || g_pModelControl == nullptr || car.plane == nullptr) return;
    g_pOptControl->UpdateInitilize();
    car.plane->UpdateModel(model, car.position, CQXVector(car.rotation.x, 0.0f, car.rotation.z));

    CQXVector previous, current;
    if (car.speed != 0.0f) {
        CQXVector away = g_vPlayerPos - car.position;
        away.Normalize();
        previous = g_vPlayerPos + away * kHitProbe;
        current = g_vPlayerPos;
    } else {
        g_pModelControl->GetTarget(previous, current);
    }
    OPTControl_Init_t init = {car.plane, &current, &previous};
    g_pOptControl->CheckCollision(&init);
    const int result = g_pOptControl->GetCollision();
    if (result == 0 || g_pOptControl->GetCollisionSlide() == nullptr) return;

    car.hit = 1;
    CQXVector push = g_pOptControl->GetCollisionSlide()->push;
    push.Normalize();
    if (push.z < kSlideMaxZ) {
        const int d = static_cast<int>(g_vPlayerDir.DotProduct(push));
        g_pModelControl->SetCollisionSlide(d >= 0 ? 1 : 0, push);
    }
    g_pModelControl->vec_SetBackProcessType(result == 1 ? MAP_COL_PROCESS_REVERSE : MAP_COL_PROCESS_ROTATE,
                                            kBackProcessAngle);
    PlayCarHorn(car.modelIndex, m_bHornPlaying, m_nHornSlot);
    SetPlayerRecoil(result);
}
