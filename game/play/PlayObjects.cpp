// PlayObjects.cpp: the one call through which the play scene reaches each play object.
//
// Each function is the single place where the play scene (and the free
// functions of the play module) touch one play object. A function whose
// object is not built into the program yet has an empty body that gives
// the "object not there" answer; the comment beside it is the line that
// wires the object in (with the object's header included above).
#include "PlayObjects.h"

#include "PlayGlobals.h"

// ---- making and deleting ------------------------------------------------------

CDeliveryQueue* NewDeliveryQueue(uint32_t) { return nullptr; }   // wire: return new CDeliveryQueue(capacity);
void DeleteDeliveryQueue(CDeliveryQueue*) {}                      // wire: delete queue;
CTriggerCars* NewTriggerCars() { return nullptr; }                // wire: return new CTriggerCars;
void DeleteTriggerCars(CTriggerCars*) {}                          // wire: delete cars;
CTraffic* NewTraffic(uint32_t, uint32_t) { return nullptr; }      // wire: return new CTraffic(carsPerRow, queueLength);
void DeleteTraffic(CTraffic*) {}                                  // wire: delete traffic;
CPeople* NewPeople() { return nullptr; }                          // wire: return new CPeople;
void DeletePeople(CPeople*) {}                                    // wire: delete people;
CProps* NewProps() { return nullptr; }                            // wire: return new CProps;
void DeleteProps(CProps*) {}                                      // wire: delete props;
CPlayer* NewPlayer() { return nullptr; }                          // wire: return new CPlayer;
void DeletePlayer(CPlayer*) {}                                    // wire: delete player;
CRanking* NewRanking() { return nullptr; }                        // wire: return new CRanking;
void DeleteRanking(CRanking*) {}                                  // wire: delete ranking;
CHud* NewHud() { return nullptr; }                                // wire: return new CHud;
void DeleteHud(CHud*) {}                                          // wire: delete hud;
// wire: CInputHistory* h = new CInputHistory; h->Load(path); return h;
CInputHistory* NewInputHistory(const char*) { return nullptr; }
void DeleteInputHistory(CInputHistory*) {}                        // wire: delete history;

// ---- per run ---------------------------------------------------------------------

void ResetTriggerCars() {}        // wire: if (g_pTriggerCars) g_pTriggerCars->Reset();
void ResetTraffic() {}            // wire: if (g_pTraffic) g_pTraffic->Reset();
void ResetPeople() {}             // wire: if (g_pPeople) g_pPeople->Reset();
void ResetProps() {}              // wire: if (g_pProps) g_pProps->Reset();
void ResetPlayer() {}             // wire: if (g_pPlayer) g_pPlayer->Reset();
void ResetHud() {}                // wire: if (g_pHud) g_pHud->Reset();
void ResetDeliveryQueue() {}      // wire: if (g_pDeliveryQueue) g_pDeliveryQueue->Reset();
void RewindInputHistory(CInputHistory*) {}   // wire: if (history) history->Rewind();

// ---- per frame ---------------------------------------------------------------------

void TriggerCarsFrame(uint32_t) {}    // wire: if (g_pTriggerCars) g_pTriggerCars->Frame(t);
void TrafficFrame(uint32_t) {}        // wire: if (g_pTraffic) g_pTraffic->Frame(t);
void PeopleFrame(uint32_t) {}         // wire: if (g_pPeople) g_pPeople->Frame(t);
void PropsFrame(uint32_t) {}          // wire: if (g_pProps) g_pProps->Frame(t);
void PlayerFrame(uint32_t) {}         // wire: if (g_pPlayer) g_pPlayer->Frame(t);
void PeopleDrawMarkers(uint32_t) {}   // wire: if (g_pPeople) g_pPeople->DrawMarkers(t);
void PropsDrawNear(uint32_t) {}       // wire: if (g_pProps) g_pProps->DrawNear(t);
void HudDrawAll(uint32_t) {}          // wire: if (g_pHud) g_pHud->DrawAll(t);
void PlayerEffectFrame(uint32_t) {}   // wire: if (g_pPlayerEffect) g_pPlayerEffect->Frame(t);
void WheelFeedbackFrame(uint32_t) {}  // wire: if (g_pPlayScene) g_pPlayScene->UpdateWheelFeedback(t);

// ---- the rider -------------------------------------------------------------------

void PlayerLockInput() {}             // wire: if (g_pPlayer) g_pPlayer->LockInput();
void PlayerUnlockInput() {}           // wire: if (g_pPlayer) g_pPlayer->UnlockInput();
void PlayerSetCarrying() {}           // wire: if (g_pPlayer) g_pPlayer->SetCarrying();
void PlayerEndDelivery(int) {}        // wire: if (g_pPlayer) g_pPlayer->EndDelivery(done);
void PlayerStopForHandOver() {}       // wire: if (g_pPlayer) g_pPlayer->StopForHandOver();
void PlayerEndHandOver() {}           // wire: if (g_pPlayer) g_pPlayer->EndHandOver();
void PlayerTimeOver() {}              // wire: if (g_pPlayer) g_pPlayer->TimeOver();
void PlayerGameOver() {}              // wire: if (g_pPlayer) g_pPlayer->GameOver();
int PlayerPlayDeliveryLine(int) { return 0; }   // wire: return g_pPlayer ? g_pPlayer->PlayDeliveryLine(kind) : 0;

// The rider's delivery state word.
int32_t GetRiderState() { return 0; }           // wire: return g_pPlayer ? g_pPlayer->m_nDeliveryState : 0;
// The rider's hand-over request on the current order's side.
uint32_t StartHandOverAnimation() { return 0; } // wire: return g_pPlayer ? g_pPlayer->StartHandOver() : 0;

// ---- the people ------------------------------------------------------------------

int PeoplePlayTalkVoice(int) { return 0; }      // wire: return g_pPeople ? g_pPeople->PlayTalkVoice(kind) : 0;
void PeopleCancelDelivery() {}                  // wire: if (g_pPeople) g_pPeople->CancelDelivery();

// ---- the delivery queue -------------------------------------------------------------

// The order at the tail while the queue holds any.
DeliveryOrder_t* GetCurrentOrder() { return nullptr; }   // wire: return g_pDeliveryQueue ? g_pDeliveryQueue->Current() : nullptr;

// ---- the head-up display -----------------------------------------------------------

void HudStartDelivery() {}                 // wire: if (g_pHud) g_pHud->StartDelivery();
void HudHideValuePanel() {}                // wire: if (g_pHud) g_pHud->m_bValueHidden = 1;
void HudStartScoreBurst() {}               // wire: if (g_pHud) g_pHud->m_bScoreBurst = 1;
void HudSetMission(int32_t) {}             // wire: if (g_pHud) g_pHud->m_nMission = picture;
void HudSetBonusSeconds(int32_t) {}        // wire: if (g_pHud) g_pHud->m_nBonusSeconds = seconds;
void HudStartMessageOff() {}               // wire: if (g_pHud) g_pHud->m_bStartMessage = 0;
void HudResetContinue() {}                 // wire: if (g_pHud) g_pHud->ResetContinue();
int HudDrawContinue(uint32_t) { return 1; }   // wire: return g_pHud ? g_pHud->DrawContinue(t) : 1;
int HudDrawGameOver(uint32_t) { return 1; }   // wire: return g_pHud ? g_pHud->DrawGameOver(t) : 1;
void SetHudGiftPhase(uint32_t) {}          // wire: if (g_pHud) g_pHud->m_nGiftPhase = phase;
void ResetHudArrow() {}                    // wire: if (g_pHud) g_pHud->ResetArrow();
void SetHudExclamation(int32_t) {}         // wire: if (g_pHud) g_pHud->m_nExclamation = picture;

// ---- the ranking ---------------------------------------------------------------------

// The score with an empty name and mark picture 0.
int RankingTryInsert(int, int, uint32_t) { return 0; }   // wire: char name[4] = {0, 0, 0, 0}; return g_pRanking ? g_pRanking->TryInsert(character, skin, score, name, 0) : 0;
void RankingStartNameEntry() {}            // wire: if (g_pRanking) g_pRanking->StartNameEntry();
int RankingUpdate(uint32_t) { return 1; }  // wire: return g_pRanking ? g_pRanking->Update(t) : 1;

// ---- the select screen's choices ---------------------------------------------------------

int GetSelectedCharacter() { return 0; }   // wire: return g_pSelect ? g_pSelect->m_nCharacter : 0;
int GetSelectedSkin() { return 0; }        // wire: return g_pSelect ? g_pSelect->m_nSkin : 0;
int GetSelectedFoot() { return 0; }        // wire: return g_pSelect ? g_pSelect->m_nFoot : 0;
void SetSelectedFoot(int) {}               // wire: if (g_pSelect) g_pSelect->m_nFoot = foot;
// wire: if (g_pSelect) { character, skin and foot fields = the three values; }
void SetSelectedChoices(int, int, int) {}
