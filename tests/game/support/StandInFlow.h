// StandInFlow.h: the game flow's calls, as the play scene makes them, answered
// by a test.
//
// The play tests run the play scene without the shell above it. StandInFlow
// registers a flow-call table (FlowCalls.h) whose answers are the fields
// below, which a test sets, and which records what the play scene asked for:
// the payments tried and the SELECT lamp's last state. As the game flow does
// before its select screen is made, it answers the select choices 0 and
// drops their writes until a test chooses (Choose); from then on it holds
// them as the select screen does. Only one stand-in is registered at a
// time; its destruction takes the table back.
#ifndef STAND_IN_FLOW_H
#define STAND_IN_FLOW_H

#include "FlowCalls.h"

#include <cstdint>

struct StandInFlow {
    StandInFlow();
    ~StandInFlow();
    StandInFlow(const StandInFlow&) = delete;
    StandInFlow& operator=(const StandInFlow&) = delete;

    // The three select choices (PlayChoice_e order) for the next start;
    // the choices are held from now on.
    void Choose(int character, int skin, int foot);

    uint32_t coinSeen = 0;        // answered by the coin-seen call
    int continues = 0;            // continues the flow pays, one per payment call
    int payCalls = 0;             // payment calls made
    int lampCalls = 0;            // SELECT lamp calls made
    int selectLamp = 0;           // the SELECT lamp's last state (1 on, 0 out)
    bool selectScreen = false;    // the choices are held (a select screen stands)
    int choices[3] = {0, 0, 0};   // character, skin, foot
};

#endif
