// PlayObjects.h: the one call through which the play scene reaches each play object.
//
// The play scene makes, resets, steps, draws and asks every play object
// only through the functions below, one per use, so each object is wired in
// at one place. An object that is not there (not built into the program,
// or its allocation failed) is skipped: its step does nothing and its
// question gets the answer that lets the run go on (a voice line that has
// ended, a picture that has run out, no ranking slot taken).
#ifndef PLAY_OBJECTS_H
#define PLAY_OBJECTS_H

#include <cstdint>

class CDeliveryQueue;
class CTriggerCars;
class CTraffic;
class CPeople;
class CProps;
class CPlayer;
class CRanking;
class CHud;
class CInputHistory;

// ---- making and deleting ------------------------------------------------------

CDeliveryQueue* NewDeliveryQueue(uint32_t capacity);
void DeleteDeliveryQueue(CDeliveryQueue* queue);
CTriggerCars* NewTriggerCars();
void DeleteTriggerCars(CTriggerCars* cars);
CTraffic* NewTraffic(uint32_t carsPerRow, uint32_t queueLength);
void DeleteTraffic(CTraffic* traffic);
CPeople* NewPeople();
void DeletePeople(CPeople* people);
CProps* NewProps();
void DeleteProps(CProps* props);
CPlayer* NewPlayer();
void DeletePlayer(CPlayer* player);
CRanking* NewRanking();
void DeleteRanking(CRanking* ranking);
CHud* NewHud();
void DeleteHud(CHud* hud);
// A recorded-input player with its file loaded.
CInputHistory* NewInputHistory(const char* path);
void DeleteInputHistory(CInputHistory* history);

// ---- per run ---------------------------------------------------------------------

void ResetTriggerCars();
void ResetTraffic();
void ResetPeople();
void ResetProps();
void ResetPlayer();
void ResetHud();
void ResetDeliveryQueue();
// Rewinds a recorded-input player.
void RewindInputHistory(CInputHistory* history);

// ---- per frame, in the order of the world update -----------------------------

void TriggerCarsFrame(uint32_t t);
void TrafficFrame(uint32_t t);
void PeopleFrame(uint32_t t);
void PropsFrame(uint32_t t);
void PlayerFrame(uint32_t t);
void PeopleDrawMarkers(uint32_t t);
void PropsDrawNear(uint32_t t);
void HudDrawAll(uint32_t t);
void PlayerEffectFrame(uint32_t t);
// The steering-wheel force and vibration of a stage frame.
void WheelFeedbackFrame(uint32_t t);

// ---- the rider -------------------------------------------------------------------

void PlayerLockInput();
void PlayerUnlockInput();
void PlayerSetCarrying();
// The rider's delivery ends: done 1 (free) or 0 (failed).
void PlayerEndDelivery(int done);
void PlayerStopForHandOver();
void PlayerEndHandOver();
void PlayerTimeOver();
void PlayerGameOver();
// The rider's delivery line of a voice kind; 1 while it plays (0 without a rider).
int PlayerPlayDeliveryLine(int kind);

// ---- the people ------------------------------------------------------------------

// The talk partner's reaction line; 1 while it plays (0 without people).
int PeoplePlayTalkVoice(int kind);
void PeopleCancelDelivery();

// ---- the head-up display -----------------------------------------------------------

// A delivery started: arrow in colour mode 1, wrong-way and hurry-up
// elements restarted, value panel shown.
void HudStartDelivery();
// The value panel hidden (a tally ended, a delivery failed).
void HudHideValuePanel();
// The score burst starts.
void HudStartScoreBurst();
// The mission picture (-1 none).
void HudSetMission(int32_t picture);
// The bonus seconds shown.
void HudSetBonusSeconds(int32_t seconds);
// The stage-start message off (the demonstration starts).
void HudStartMessageOff();
// The continue element back at its start (countdown 15).
void HudResetContinue();
// The continue screen; 1 when its countdown has ended and the picture has
// run out (1 at once without a head-up display).
int HudDrawContinue(uint32_t t);
// The game-over picture; 1 when it has run out (1 at once without one).
int HudDrawGameOver(uint32_t t);

// ---- the ranking ---------------------------------------------------------------------

// Offers a score; 1 when a slot was taken (0 without a ranking).
int RankingTryInsert(int character, int skin, uint32_t score);
void RankingStartNameEntry();
// One name-entry frame; 1 when the entry and its screen have ended (1 at
// once without a ranking).
int RankingUpdate(uint32_t t);

#endif
