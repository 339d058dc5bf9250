// TriggerCars.cpp: parked cars that start, drive, honk and bump the rider.
//
// Each stage frame walks the active lists of every row (option layers L
// down to 0, L the play scene's option layer): a car inside the 200 box
// that the view shows is drawn; one that has a link starts when the rider
// comes inside its 50 box and then drives half a unit per frame along its
// heading until it has covered the distance to its linked placement; inside
// the 20 box its collision planes are tested against the rider's last move.
// When the rider has left the 200 box (but not the 900 box) a started car
// goes back to where it was placed.
#include "TriggerCars.h"

#include "PlayGlobals.h"
#include "PlayScene.h"
#include "PlaySounds.h"   // the horn slots
#include "Services.h"     // g_pModelControl, g_pOptControl, g_pSound
#include "World.h"

#include "Lumeth.h"
#include "QXMath.h"   // dsin, dcos, fastsqrt
#include "QXModel.h"
#include "QXModelControl.h"
#include "QXModelPlane.h"
#include "QXOptControl.h"

#include <cmath>

// ---- tables --------------------------------------------------------------

ModelEntry_t g_aCarModels[CAR_MODEL_COUNT] = {
    {0, "CAR_01.QX3", 0.0f, nullptr},
    {1, "CAR_02.QX3", 0.0f, nullptr},
    {2, "CAR_03.QX3", 0.0f, nullptr},
    {3, "CAR_04.QX3", 0.0f, nullptr},
    {4, "CAR_05.QX3", 0.0f, nullptr},
    {5, "CAR_06.QX3", 0.0f, nullptr},
    {6, "CAR_07.QX3", 0.0f, nullptr},
};

#define TRIGGER_ROW(type, model, skin)                                                     \
    {                                                                                      \
        type, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, model, skin, nullptr \
    }

OptObjectRow_t<TriggerCar_t> g_aTriggerCarRows[TRIGGER_CAR_ROW_COUNT] = {
    TRIGGER_ROW(2000, 0, 0),
    TRIGGER_ROW(2001, 0, 1),
    TRIGGER_ROW(2002, 0, 2),
    TRIGGER_ROW(2003, 0, 3),
    TRIGGER_ROW(2010, 1, 0),
    TRIGGER_ROW(2011, 1, 1),
    TRIGGER_ROW(2012, 1, 2),
    TRIGGER_ROW(2013, 1, 3),
    TRIGGER_ROW(2020, 2, 0),
    TRIGGER_ROW(2021, 2, 1),
    TRIGGER_ROW(2022, 2, 2),
    TRIGGER_ROW(2030, 3, 0),
    TRIGGER_ROW(2031, 3, 1),
    TRIGGER_ROW(2032, 3, 2),
    TRIGGER_ROW(2033, 3, 3),
    TRIGGER_ROW(2040, 4, 0),
    TRIGGER_ROW(2041, 4, 1),
    TRIGGER_ROW(2042, 4, 2),
    TRIGGER_ROW(2050, 5, 0),
    TRIGGER_ROW(2051, 5, 1),
    TRIGGER_ROW(2052, 5, 2),
    TRIGGER_ROW(2053, 5, 3),
    TRIGGER_ROW(2054, 5, 4),
    TRIGGER_ROW(2060, 6, 0),
};

#undef TRIGGER_ROW

// ---- constants -----------------------------------------------------------

const char g_szCarDirectory[] = "gl\\car\\";
static const float kVisibleBox = 200.0f;          // updated and drawn inside this box
static const float kPutBackBox = 900.0f;          // put back when left for this box
static const float kStartBox = 50.0f;             // a car with a link starts inside this box
static const float kNearLodBox = 100.0f;          // full detail inside this box
static const float kCollideBox = 20.0f;           // collision planes tested inside this box
static const float kStep = 0.5f;                  // units driven per frame
static const uint32_t kWheelPeriod = 32;          // ms between wheel frames (strictly more)
static const uint32_t kForwardLinkOffset = 100;   // link type - type of a car that drives forward
static const uint32_t kDriveForward = 1;
static const uint32_t kDriveReverse = 2;
static const int32_t kTopLayer = 5;   // option layers 0..5

// ---- helpers ---------------------------------------------------------------

int InPlayerBox(const CQXVector& p, float r)
{
    return (fabsf(p.x - g_vPlayerPos.x) < r && fabsf(p.y - g_vPlayerPos.y) < r) ? 1 : 0;
}

unsigned int CarHornSlot(uint32_t kind, float moved)
{
    unsigned int base;
    switch (kind) {
    case 1:
    case 2:
    case 4:
        base = SND_HORN_SCOOTER;
        break;
    case 3:
        base = SND_HORN_LORRY;
        break;
    default:   // kinds 0, 5 and 6
        base = SND_HORN_CAR;
        break;
    }
    if (moved > 1.0f) return base + 2;
    if (moved > 0.5f) return base + 1;
    return base;
}

void PlayCarHorn(uint32_t kind, uint32_t& playing, uint32_t& slot)
{
    if (g_pSound == nullptr) return;
    playing = g_pSound->isPlaySound(slot) ? 1 : 0;
    if (playing != 0) return;
    playing = 1;
    const float moved = g_pPlayScene != nullptr ? g_pPlayScene->m_fLastDistance : 0.0f;
    slot = CarHornSlot(kind, moved);
    g_pSound->playSound(slot, 0);
}

// The play scene's option layer (0 without a play scene).
static int32_t CurrentOptionLayer()
{
    return g_pPlayScene != nullptr ? g_pPlayScene->m_nOptionLayer : 0;
}

// ---- life cycle ------------------------------------------------------------

CTriggerCars::CTriggerCars() : m_bHornPlaying(0), m_nHornSlot(0)
{
    LoadModelTable(g_aCarModels, CAR_MODEL_COUNT, g_szCarDirectory);
}

CTriggerCars::~CTriggerCars()
{
    FreeTriggerCarSets(g_aTriggerCarRows, TRIGGER_CAR_ROW_COUNT);
    FreeModelTable(g_aCarModels, CAR_MODEL_COUNT);
}

// The sets of the map just selected.
void CTriggerCars::Reset()
{
    FreeTriggerCarSets(g_aTriggerCarRows, TRIGGER_CAR_ROW_COUNT);
    if (g_pWorld != nullptr) {
        uint32_t layers = 0;
        CQXOption* options = g_pWorld->GetOptionLayers(&layers);
        BuildTriggerCarSets(g_aTriggerCarRows, g_aCarModels, options, layers, TRIGGER_CAR_ROW_COUNT);
    }
    m_bHornPlaying = 0;
    m_nHornSlot = 0;
}

// ---- per frame -------------------------------------------------------------

// Update, then draw every active list.
void CTriggerCars::Frame(uint32_t now)
{
    UpdateAll(now);

    const int32_t top = CurrentOptionLayer();
    if (top > kTopLayer) return;
    for (uint32_t r = 0; r < TRIGGER_CAR_ROW_COUNT; r++) {
        OptObjectRow_t<TriggerCar_t>& row = g_aTriggerCarRows[r];
        if (row.model != nullptr) row.model->SetTexture(row.skin);
        for (int32_t L = top; L >= 0; L--) {
            ObjectList_t<TriggerCar_t>* list = row.lists[L];
            if (list != nullptr) DrawList(list->records, list->count, row.model);
        }
    }
}

// The active lists of every row, highest layer first.
void CTriggerCars::UpdateAll(uint32_t now)
{
    if (g_pOptControl != nullptr) g_pOptControl->UpdateInitilize();
    const int32_t top = CurrentOptionLayer();
    if (top > kTopLayer) return;
    for (uint32_t r = 0; r < TRIGGER_CAR_ROW_COUNT; r++) {
        OptObjectRow_t<TriggerCar_t>& row = g_aTriggerCarRows[r];
        for (int32_t L = top; L >= 0; L--) {
            ObjectList_t<TriggerCar_t>* list = row.lists[L];
            if (list != nullptr) UpdateList(list->records, list->count, now);
        }
    }
}

// Each car of a list: put back, start, detail level, collision and drive.
void CTriggerCars::UpdateList(TriggerCar_t* cars, uint32_t count, uint32_t now)
{
    for (uint32_t i = 0; i < count; i++) {
        TriggerCar_t& car = cars[i];
        car.visible = 0;

        if (!InPlayerBox(car.position, kVisibleBox)) {
            // Left behind: a started car goes back to its place and stands
            // there parked (the rest of its drive is dropped with it).
            if (InPlayerBox(car.position, kPutBackBox) && car.started != 0) {
                car.position = car.home;
                car.started = 0;
                car.stepsLeft = 0;
            }
            continue;
        }

        if (g_pWorld != nullptr && g_pWorld->IsVisible(car.position) == 1) {
            car.visible = 1;
            if (car.started == 0 && InPlayerBox(car.position, kStartBox) &&
                car.linkType != PLACEMENT_NO_LINK) {
                car.started = 1;
                car.pathTarget = car.target;
                car.direction = (car.linkType - car.type == kForwardLinkOffset) ? kDriveForward
                                                                                : kDriveReverse;
                const float dx = car.pathTarget.x - car.position.x;
                const float dy = car.pathTarget.y - car.position.y;
                car.stepsLeft = static_cast<uint32_t>(2.0f * fastsqrt(dx * dx + dy * dy));
            }
            if (InPlayerBox(car.position, kNearLodBox)) {
                car.lodLevel = 0;
                if (InPlayerBox(car.position, kCollideBox)) CollidePlayer(car);
            } else {
                car.lodLevel = 1;
            }
        }

        if (car.stepsLeft != 0) {
            car.stepsLeft--;
            const float h = car.rotation.z;
            if (car.direction == kDriveForward) {
                car.position.x += kStep * dsin(h);
                car.position.y -= kStep * dcos(h);
            } else {
                car.position.x -= kStep * dsin(h);
                car.position.y += kStep * dcos(h);
            }
            if (now - car.animTime > kWheelPeriod) {
                car.animTime = now;
                const int32_t last = car.model != nullptr ? car.model->GetLength() : 0;
                int32_t frame = static_cast<int32_t>(car.frame);
                if (car.direction == kDriveForward) {
                    frame++;
                    if (frame > last) frame = 0;
                } else {
                    frame--;
                    if (frame < 0) frame = last < 0 ? 0 : last;
                }
                car.frame = static_cast<uint32_t>(frame);
            }
        }
    }
}

// The rider's last move against the car's planes at its current place.
void CTriggerCars::CollidePlayer(TriggerCar_t& car)
{
    if (g_pOptControl == nullptr || g_pModelControl == nullptr || car.plane == nullptr) return;
    g_pOptControl->UpdateInitilize();
    car.plane->UpdateModel(car.model, car.position, car.rotation);
    CQXVector previous, current;
    g_pModelControl->GetTarget(previous, current);

    OPTControl_Init_t init = {car.plane, &current, &previous};
    g_pOptControl->CheckCollision(&init);
    const int result = g_pOptControl->GetCollision();
    if (result == 0 || g_pOptControl->GetCollisionSlide() == nullptr) return;

    CQXVector push = g_pOptControl->GetCollisionSlide()->push;
    const int d = static_cast<int>(g_vPlayerDir.DotProduct(push));
    g_pModelControl->SetCollisionSlide(d >= 0 ? 1 : 0, push);
    PlayCarHorn(car.modelIndex, m_bHornPlaying, m_nHornSlot);
    SetPlayerRecoil(result);
    if (car.started != 0) car.stepsLeft = 0;
}

// Visible cars at their place and rotation, at their level and wheel frame.
void CTriggerCars::DrawList(TriggerCar_t* cars, uint32_t count, CQXModel* model)
{
    if (model == nullptr) return;
    for (uint32_t i = 0; i < count; i++) {
        TriggerCar_t& car = cars[i];
        if (car.visible == 0) continue;
        DrawPlacedModel(model, car.position, car.rotation, car.lodLevel, car.frame);
    }
}
