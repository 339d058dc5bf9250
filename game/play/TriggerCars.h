// TriggerCars.h: the parked cars that pull out when the rider comes close.
//
// Trigger cars stand on the option layers of the current map. When the
// rider comes within the 50 box of one that links to another placement, it
// drives a fixed distance along its own heading (forward or in reverse,
// with its wheels turning) towards the linked placement, and bumps the
// rider when they touch. A car the rider has left behind (outside the 200
// box but still inside the 900 box) is put back where it was placed. The
// play scene's option layer grows by one per delivery, so more layers of
// cars appear as a run goes on: the lists of layers L, L - 1, ..., 0 are
// the active ones.
//
// CTriggerCars (one instance, g_pTriggerCars) also owns the car model
// table, which the moving traffic shares. The demonstrations run without
// trigger cars.
#ifndef TRIGGER_CARS_H
#define TRIGGER_CARS_H

#include "ModelTable.h"
#include "PlacementSets.h"
#include "QXVector.h"

#include <cstdint>

// ---- constants -----------------------------------------------------------

const uint32_t CAR_MODEL_COUNT = 7;          // car kinds 0..6 ("CAR_01.QX3" .. "CAR_07.QX3")
const uint32_t TRIGGER_CAR_ROW_COUNT = 24;   // option types 2000 .. 2060

// ---- tables --------------------------------------------------------------

// The car models, directory "gl\car\"; a car's model index is its kind.
extern ModelEntry_t g_aCarModels[CAR_MODEL_COUNT];
extern const char g_szCarDirectory[];   // the folder of the car models
// The trigger-car rows: option type, model index and skin.
extern OptObjectRow_t<TriggerCar_t> g_aTriggerCarRows[TRIGGER_CAR_ROW_COUNT];

// ---- functions -------------------------------------------------------------

// 1 when p lies strictly inside the box of half size r around the rider in
// x and y (|dx| < r and |dy| < r), else 0.
int InPlayerBox(const CQXVector& p, float r);

// The horn slot of a car kind for the distance the rider moved in the last
// frame: kinds 0, 5, 6 give 437 / 436 / 435, kinds 1, 2, 4 443 / 442 / 441,
// kind 3 440 / 439 / 438 (above 1.0 / above 0.5 / else).
unsigned int CarHornSlot(uint32_t kind, float moved);

// The horn of a car kind for the rider's last move, played once: nothing
// while the last horn (in slot) still plays; playing says whether it did.
void PlayCarHorn(uint32_t kind, uint32_t& playing, uint32_t& slot);

// ---- the trigger cars --------------------------------------------------------

class CTriggerCars {
public:
    // Loads the car model table.
    CTriggerCars();
    // Frees the trigger-car sets and the car model table.
    ~CTriggerCars();

    // Per run, after the map was selected: the sets built anew from the
    // current map's option layers, the horn state cleared.
    void Reset();
    // Per stage frame: update every active list, then draw them.
    void Frame(uint32_t now);

    // Updates the active lists of every row.
    void UpdateAll(uint32_t now);
    // Starts, moves, puts back and collides the cars of one list.
    void UpdateList(TriggerCar_t* cars, uint32_t count, uint32_t now);
    // Tests the rider's last move against one car and acts on a hit.
    void CollidePlayer(TriggerCar_t& car);
    // Draws the visible cars of one list with the row's model.
    void DrawList(TriggerCar_t* cars, uint32_t count, CQXModel* model);

    uint32_t m_bHornPlaying;   // the last horn was still playing at the last hit
    uint32_t m_nHornSlot;      // slot of the last horn

private:
    CTriggerCars(const CTriggerCars&);   // owns the model table: never copied
    CTriggerCars& operator=(const CTriggerCars&);
};

#endif
