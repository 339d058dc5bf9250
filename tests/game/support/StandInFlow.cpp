// StandInFlow.cpp: the stand-in flow-call table of the play tests.
#include "StandInFlow.h"

namespace {

StandInFlow* s_pFlow = nullptr;   // the stand-in registered now

uint32_t CoinSeen() { return s_pFlow->coinSeen; }

int PayContinue(uint32_t)
{
    // Counted before the check, so refused payments count too: with continues at 1, two calls
    // answer 1 then 0 and leave payCalls at 2.
    s_pFlow->payCalls++;
    if (s_pFlow->continues <= 0) return 0;
    s_pFlow->continues--;
    return 1;
}

void BlinkSelectLamp(uint32_t, int on)
{
    s_pFlow->lampCalls++;
    s_pFlow->selectLamp = on;
}

int GetChoice(int choice) { return s_pFlow->selectScreen ? s_pFlow->choices[choice] : 0; }

void SetChoice(int choice, int value)
{
    if (s_pFlow->selectScreen) s_pFlow->choices[choice] = value;
}

const PlayFlowCalls_t s_Calls = {CoinSeen, PayContinue, BlinkSelectLamp, GetChoice, SetChoice};

}   // namespace

StandInFlow::StandInFlow()
{
    s_pFlow = this;
    SetPlayFlowCalls(&s_Calls);
}

StandInFlow::~StandInFlow()
{
    SetPlayFlowCalls(nullptr);
    s_pFlow = nullptr;
}

void StandInFlow::Choose(int character, int skin, int foot)
{
    selectScreen = true;
    choices[CHOICE_CHARACTER] = character;
    choices[CHOICE_SKIN] = skin;
    choices[CHOICE_FOOT] = foot;
}
