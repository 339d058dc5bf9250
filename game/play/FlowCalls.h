// FlowCalls.h: the calls through which the play scene reaches the game flow.
//
// The play scene needs only a few things of the game flow above it: whether
// a coin came this frame, paying a continue, the SELECT lamp, and the
// select screen's three choices. The game flow registers a table of them
// when it is made and takes it back when it goes; the play module's free
// functions below (GetCoinSeen, FlowPayContinue, FlowBlinkSelectLamp, the
// Get/SetSelected* choices) call through it, and without a table each
// answers as if nothing happened. Tests of the play scene register a
// stand-in table of their own.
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
    uint32_t (*coinSeen)();                          // 1 when a coin or SERVICE came in this frame
    int (*payContinue)(uint32_t now);                // pays a continue; 1 when it was paid
    void (*blinkSelectLamp)(uint32_t now, int on);   // blinks the SELECT lamp (1) or puts it out (0)
    int (*getChoice)(int choice);                    // one choice; 0 while there is no select screen
    void (*setChoice)(int choice, int value);        // writes one choice; nothing without a select screen
};

// Registers the game flow's calls (null: none, every call answers as if
// nothing happened). The table is not copied.
void SetPlayFlowCalls(const PlayFlowCalls_t* calls);

// ---- the calls, as the play objects make them ------------------------------------
// Each goes through the registered table and answers as if nothing
// happened while there is none.

// The game flow's coin-seen flag: 1 when a coin or SERVICE came in this frame.
uint32_t GetCoinSeen();
// Pays a continue; 1 when it was paid.
int FlowPayContinue(uint32_t now);
// Blinks the SELECT lamp (on 1) or puts it out (on 0).
void FlowBlinkSelectLamp(uint32_t now, int on);

// The select screen's three choices: character 0..3, skin 0 or 1, starting
// foot (0 left, 1 right); 0 while there is no select screen or game flow.
int GetSelectedCharacter();
int GetSelectedSkin();
int GetSelectedFoot();
// Writes the starting-foot choice (the rider changed foot).
void SetSelectedFoot(int foot);
// Writes all three choices (the demonstration starts).
void SetSelectedChoices(int character, int skin, int foot);

#endif
