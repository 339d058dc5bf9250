// PlayObjects.cpp: the small free functions through which the play objects reach each other.
//
// The play scene makes every play object in its constructor, so the play
// objects and the play scene call one another directly through the global
// pointers. The few questions and requests the objects put to the rider
// and to the head-up display go through the functions below; the rider's
// delivery state is 0 (free) while there is no rider.
#include "PlayGlobals.h"

#include "Hud.h"
#include "Player.h"

// ---- the rider -------------------------------------------------------------------

// The rider's delivery state word.
int32_t GetRiderState() { return g_pPlayer ? g_pPlayer->m_nDeliveryState : 0; }
// The rider's hand-over request on the current order's side.
uint32_t StartHandOverAnimation() { return g_pPlayer->StartHandOver(); }

// ---- the head-up display -----------------------------------------------------------

void SetHudGiftPhase(uint32_t phase) { g_pHud->m_nGiftPhase = phase; }
void ResetHudArrow() { g_pHud->ResetArrow(); }
void SetHudExclamation(int32_t picture) { g_pHud->m_nExclamation = picture; }
