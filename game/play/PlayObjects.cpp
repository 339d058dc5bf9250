// PlayObjects.cpp: the one call through which the play scene reaches each play object.
//
// Each function is the single place where the play scene (and the free
// functions of the play module) touch one play object. A function whose
// object is not built into the program yet has an empty body that gives
// the "object not there" answer; the comment beside it is the line that
// wires the object in (with the object's header included above).
#include "PlayObjects.h"

#include "PlayGlobals.h"

#include "DeliveryQueue.h"
#include "Hud.h"
#include "InputHistory.h"
#include "People.h"
#include "Props.h"
#include "Ranking.h"
#include "Traffic.h"
#include "TriggerCars.h"

#include "PlayScene.h"
#include "Player.h"
#include "PlayerEffect.h"

// ---- making and deleting ------------------------------------------------------

CDeliveryQueue* NewDeliveryQueue(uint32_t capacity) { return new CDeliveryQueue(capacity); }
void DeleteDeliveryQueue(CDeliveryQueue* queue) { delete queue; }
CTriggerCars* NewTriggerCars() { return new CTriggerCars; }
void DeleteTriggerCars(CTriggerCars* cars) { delete cars; }
CTraffic* NewTraffic(uint32_t carsPerRow, uint32_t queueLength) { return new CTraffic(carsPerRow, queueLength); }
void DeleteTraffic(CTraffic* traffic) { delete traffic; }
CPeople* NewPeople() { return new CPeople; }
void DeletePeople(CPeople* people) { delete people; }
CProps* NewProps() { return new CProps; }
void DeleteProps(CProps* props) { delete props; }
CPlayer* NewPlayer() { return new CPlayer; }
void DeletePlayer(CPlayer* player) { delete player; }
CRanking* NewRanking() { return new CRanking; }
void DeleteRanking(CRanking* ranking) { delete ranking; }
CHud* NewHud() { return new CHud; }
void DeleteHud(CHud* hud) { delete hud; }
// The player is made even when its file cannot be read: it then plays
// 2400 idle frames.
CInputHistory* NewInputHistory(const char* path)
{
    CInputHistory* history = new CInputHistory;
    history->Load(path);
    return history;
}
void DeleteInputHistory(CInputHistory* history) { delete history; }

// ---- per run ---------------------------------------------------------------------

void ResetTriggerCars() { if (g_pTriggerCars) g_pTriggerCars->Reset(); }
void ResetTraffic() { if (g_pTraffic) g_pTraffic->Reset(); }
void ResetPeople() { if (g_pPeople) g_pPeople->Reset(); }
void ResetProps() { if (g_pProps) g_pProps->Reset(); }
void ResetPlayer() { if (g_pPlayer) g_pPlayer->Reset(); }
void ResetHud() { if (g_pHud) g_pHud->Reset(); }
void ResetDeliveryQueue() { if (g_pDeliveryQueue) g_pDeliveryQueue->Reset(); }
void RewindInputHistory(CInputHistory* history) { if (history) history->Rewind(); }

// ---- per frame ---------------------------------------------------------------------

void TriggerCarsFrame(uint32_t t) { if (g_pTriggerCars) g_pTriggerCars->Frame(t); }
void TrafficFrame(uint32_t t) { if (g_pTraffic) g_pTraffic->Frame(t); }
void PeopleFrame(uint32_t t) { if (g_pPeople) g_pPeople->Frame(t); }
void PropsFrame(uint32_t t) { if (g_pProps) g_pProps->Frame(t); }
void PlayerFrame(uint32_t t) { if (g_pPlayer) g_pPlayer->Frame(t); }
void PeopleDrawMarkers(uint32_t t) { if (g_pPeople) g_pPeople->DrawMarkers(t); }
void PropsDrawNear(uint32_t t) { if (g_pProps) g_pProps->DrawNear(t); }
void HudDrawAll(uint32_t t) { if (g_pHud) g_pHud->DrawAll(t); }
void PlayerEffectFrame(uint32_t t) { if (g_pPlayerEffect) g_pPlayerEffect->Frame(t); }
void WheelFeedbackFrame(uint32_t t) { if (g_pPlayScene) g_pPlayScene->UpdateWheelFeedback(t); }

// ---- the rider -------------------------------------------------------------------

void PlayerLockInput() { if (g_pPlayer) g_pPlayer->LockInput(); }
void PlayerUnlockInput() { if (g_pPlayer) g_pPlayer->UnlockInput(); }
void PlayerSetCarrying() { if (g_pPlayer) g_pPlayer->SetCarrying(); }
void PlayerEndDelivery(int done) { if (g_pPlayer) g_pPlayer->EndDelivery(done); }
void PlayerStopForHandOver() { if (g_pPlayer) g_pPlayer->StopForHandOver(); }
void PlayerEndHandOver() { if (g_pPlayer) g_pPlayer->EndHandOver(); }
void PlayerTimeOver() { if (g_pPlayer) g_pPlayer->TimeOver(); }
void PlayerGameOver() { if (g_pPlayer) g_pPlayer->GameOver(); }
int PlayerPlayDeliveryLine(int kind) { return g_pPlayer ? g_pPlayer->PlayDeliveryLine(kind) : 0; }

// The rider's delivery state word.
int32_t GetRiderState() { return g_pPlayer ? g_pPlayer->m_nDeliveryState : 0; }
// The rider's hand-over request on the current order's side.
uint32_t StartHandOverAnimation() { return g_pPlayer ? g_pPlayer->StartHandOver() : 0; }

// ---- the people ------------------------------------------------------------------

int PeoplePlayTalkVoice(int kind) { return g_pPeople ? g_pPeople->PlayTalkVoice(kind) : 0; }
void PeopleCancelDelivery() { if (g_pPeople) g_pPeople->CancelDelivery(); }

// ---- the delivery queue -------------------------------------------------------------

// The order at the tail while the queue holds any.
DeliveryOrder_t* GetCurrentOrder() { return g_pDeliveryQueue ? g_pDeliveryQueue->GetCurrentOrder() : nullptr; }

// ---- the head-up display -----------------------------------------------------------

void HudStartDelivery() { if (g_pHud) g_pHud->StartDelivery(); }
void HudHideValuePanel() { if (g_pHud) g_pHud->m_bValueHidden = 1; }
void HudStartScoreBurst() { if (g_pHud) g_pHud->m_bScoreBurst = 1; }
void HudSetMission(int32_t picture) { if (g_pHud) g_pHud->m_nMission = picture; }
void HudSetBonusSeconds(int32_t seconds) { if (g_pHud) g_pHud->m_nBonusSeconds = seconds; }
void HudStartMessageOff() { if (g_pHud) g_pHud->m_bStartMessage = 0; }
void HudResetContinue() { if (g_pHud) g_pHud->ResetContinue(); }
int HudDrawContinue(uint32_t t) { return g_pHud ? g_pHud->DrawContinue(t) : 1; }
int HudDrawGameOver(uint32_t t) { return g_pHud ? g_pHud->DrawGameOver(t) : 1; }
void SetHudGiftPhase(uint32_t phase) { if (g_pHud) g_pHud->m_nGiftPhase = phase; }
void ResetHudArrow() { if (g_pHud) g_pHud->ResetArrow(); }
void SetHudExclamation(int32_t picture) { if (g_pHud) g_pHud->m_nExclamation = picture; }

// ---- the ranking ---------------------------------------------------------------------

// The score with an empty name and mark picture 0.
int RankingTryInsert(int character, int skin, uint32_t score)
{
    const char name[4] = {0, 0, 0, 0};
    return g_pRanking ? g_pRanking->TryInsert((uint32_t)character, (uint32_t)skin, score, name, 0) : 0;
}
void RankingStartNameEntry() { if (g_pRanking) g_pRanking->StartNameEntry(); }
int RankingUpdate(uint32_t t) { return g_pRanking ? g_pRanking->Update(t) : 1; }
