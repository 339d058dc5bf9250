// PlayGlobals.h: the shared state of the play module and its object pointers.
//
// The play objects reach the play scene and each other through the global
// object pointers below (made by CPlayScene's constructor, deleted and
// nulled by its destructor) and through a few small free functions. The
// rider's and the camera's shared state lives here too: position, camera
// arm, eye and target, speed, heading, the freeze flag and the smoothed
// camera values of the stage frame.
#ifndef PLAY_GLOBALS_H
#define PLAY_GLOBALS_H

#include "FlowCalls.h"   // the calls to the game flow: coins, continues, lamp, choices
#include "QXVector.h"

#include <cstdint>

// ---- the play objects (each made by the play scene) --------------------------

class CDeliveryQueue;   // the delivery orders of a run
class CWorld;           // the three maps, sky and trains
class CTriggerCars;     // parked cars that pull out
class CTraffic;         // moving traffic and signals
class CPeople;          // passers-by, senders and receivers
class CProps;           // trees, items, street objects and landmarks
class CPlayer;          // the rider
class CRanking;         // the five-entry ranking and its name entry
class CHud;             // the head-up display
class CInputHistory;    // a recorded-input player
class CPlayScene;       // the play scene itself (g_pPlayScene, made by the game flow)
class CPlayerEffect;    // the rider's effects (g_pPlayerEffect, made by the game flow)

extern CDeliveryQueue* g_pDeliveryQueue;
extern CWorld* g_pWorld;
extern CTriggerCars* g_pTriggerCars;
extern CTraffic* g_pTraffic;
extern CPeople* g_pPeople;
extern CProps* g_pProps;
extern CPlayer* g_pPlayer;
extern CRanking* g_pRanking;
extern CHud* g_pHud;

// The play scene and the rider's effects: made and deleted through
// MakePlayScene, FreePlayScene, MakePlayerEffect and FreePlayerEffect
// (PlayScene.h), which the game flow calls when it loads and unloads its
// scenes.
extern CPlayScene* g_pPlayScene;
extern CPlayerEffect* g_pPlayerEffect;

// ---- shared rider and camera state ---------------------------------------------

extern CQXVector g_vPlayerPos;      // rider position
extern CQXVector g_vPlayerDir;      // camera arm (eye offset) the movement control hands back
extern CQXVector g_vCameraEye;      // eye of the frame's camera
extern CQXVector g_vCameraTarget;   // point the camera looks at
extern float g_fSpeed;              // rider speed in map units per frame, never below 0
extern float g_fHeading;            // rider heading in degrees (wrapped by the game flow)
extern uint32_t g_bFreeze;          // 1: the rider stands (the how-to panels)

extern CQXVector g_vCameraOffset;    // smoothed camera arm, follows g_vPlayerDir
extern CQXVector g_vPrevPlayerPos;   // rider position of the previous frame
extern int32_t g_nTargetHeight;      // camera target above the rider (camera set-up)
extern int32_t g_nEyeHeight;         // eye above the target (camera set-up)
extern float g_fCameraFollow;        // share of the way the offset moves to the arm per frame

// ---- free functions of the play module -------------------------------------------

// ORs bits into a flag word; answers the bits.
uint32_t SetFlagBits(uint32_t* flags, uint32_t bits);

// The head-up display's gift picture phase (0 off, 1..6).
void SetHudGiftPhase(uint32_t phase);
// The head-up display's direction arrow off and reset.
void ResetHudArrow();
// The head-up display's exclamation picture number (-1 none).
void SetHudExclamation(int32_t picture);

// The rider's delivery state: 0 free, 1 carrying, 2 delivery failed,
// 3 waiting after time over, 4 time over or game over; 0 without a rider.
int32_t GetRiderState();

// Heading in degrees from the rider to the current order's destination;
// 0 when there is no order.
float GetDestinationHeading();
// The current order's destination, or (0, 0, 0) when the queue is empty.
CQXVector GetDestination();
// Distance from the rider to the current order's destination, 0 when the
// queue is empty.
float GetDestinationDistance();

// Asks the rider for the hand-over animation on the current order's side;
// answers the request.
uint32_t StartHandOverAnimation();
// Writes a collision result code into the movement control's hit direction,
// which the rider reads as its recoil type.
void SetPlayerRecoil(int code);

// Stops the looping sounds 448 (bonus count) and 454 (fountain).
void StopPlayLoopSounds();

#endif
