// FlowCalls.h: the calls through which the play scene reaches the game flow.
//
// The play scene needs only a few things of the game flow above it: whether
// a coin came this frame, paying a continue, the SELECT lamp, and the
// select screen's three choices. The game flow registers a table of them
// when it is made and takes it back when it goes; the play module's free
// functions (GetCoinSeen, FlowPayContinue, FlowBlinkSelectLamp, the
// Get/SetSelected* choices, PlayGlobals.h) call through it, and without a
// table each answers as if nothing happened.
#ifndef FLOW_CALLS_H
#define FLOW_CALLS_H

#include <cstdint>

// The select screen's choices, as the play scene names them.
enum PlayChoice_e {
    CHOICE_CHARACTER = 0,   // 0..3
    CHOICE_SKIN = 1,        // 0 or 1
    CHOICE_FOOT = 2         // 0 left, 1 right
};

// The game flow's side of the seam.
struct PlayFlowCalls_t {
    uint32_t (*coinSeen)();                         // 1 when a coin or SERVICE came in this frame
    int (*payContinue)(uint32_t now);               // pays a continue; 1 when it was paid
    void (*blinkSelectLamp)(uint32_t now, int on);  // blinks the SELECT lamp (1) or puts it out (0)
    int (*getChoice)(int choice);                   // one choice; 0 while there is no select screen
    void (*setChoice)(int choice, int value);       // writes one choice; nothing without a select screen
};

// Registers the game flow's calls (null: none, every call answers as if
// nothing happened). The table is not copied.
void SetPlayFlowCalls(const PlayFlowCalls_t* calls);

#endif
