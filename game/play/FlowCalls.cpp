// FlowCalls.cpp: the play module's calls to the game flow, through the table
// the game flow registers.
#include "FlowCalls.h"

// ---- state -----------------------------------------------------------------

static const PlayFlowCalls_t* s_pCalls = nullptr;   // the game flow's calls, or none

// ---- functions -----------------------------------------------------------------

void SetPlayFlowCalls(const PlayFlowCalls_t* calls) { s_pCalls = calls; }

uint32_t GetCoinSeen() { return s_pCalls ? s_pCalls->coinSeen() : 0; }

int FlowPayContinue(uint32_t now) { return s_pCalls ? s_pCalls->payContinue(now) : 0; }

void FlowBlinkSelectLamp(uint32_t now, int on)
{
    if (s_pCalls) s_pCalls->blinkSelectLamp(now, on);
}

int GetSelectedCharacter() { return s_pCalls ? s_pCalls->getChoice(CHOICE_CHARACTER) : 0; }
int GetSelectedSkin() { return s_pCalls ? s_pCalls->getChoice(CHOICE_SKIN) : 0; }
int GetSelectedFoot() { return s_pCalls ? s_pCalls->getChoice(CHOICE_FOOT) : 0; }

void SetSelectedFoot(int foot)
{
    if (s_pCalls) s_pCalls->setChoice(CHOICE_FOOT, foot);
}

void SetSelectedChoices(int character, int skin, int foot)
{
    if (s_pCalls == nullptr) return;
    s_pCalls->setChoice(CHOICE_CHARACTER, character);
    s_pCalls->setChoice(CHOICE_SKIN, skin);
    s_pCalls->setChoice(CHOICE_FOOT, foot);
}
