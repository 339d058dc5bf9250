// SoundSlots.h: the sound slots the game plays for one purpose each, named.
//
// A slot is a plain number into the sound library's table; the meaning of
// each number is the game's. The scenes, the play objects and the
// demonstration tree's generator (which makes each slot sound like its use)
// take the numbers from here.
#ifndef DORVANE_SOUND_SLOTS_H
#define DORVANE_SOUND_SLOTS_H

enum SoundSlot_e {
    // narration (slots 0 to 29)
    SND_TITLE_CALL = 0,        // the title screen's call
    SND_SKIN_CALL_FIRST = 2,   // a skin confirmed: one of slots 2 and 3
    SND_SKIN_CALL_END = 4,
    SND_SELECT_OPEN = 4,            // the select screen opens
    SND_CHARACTER_CALL_FIRST = 7,   // a character confirmed: one of slots 7 to 11
    SND_CHARACTER_CALL_END = 12,
    SND_HURRY_UP = 13,          // the hurry-up sign
    SND_TIME_OVER = 14,         // a delivery failed, the time ran out
    SND_GAME_OVER = 15,         // the game-over picture starts
    SND_WRONG_WAY_FIRST = 24,   // the wrong-way warnings, slots 24 to 26
    SND_WRONG_WAY_END = 27,
    // effects
    SND_COIN = 350,            // the coin chime
    SND_DELIVERED = 351,       // a delivery done
    SND_SELECT_MOVE = 352,     // the selection moves
    SND_CONFIRM = 353,         // a choice confirmed, a continue paid
    SND_CONTINUE_TICK = 354,   // one second off the continue countdown
    SND_RANK_LETTER = 355,     // a letter of the name changes
    SND_RANK_CONFIRM = 356,    // a letter confirmed
    SND_LOGO = 357,            // the logo
    SND_INTRO_CUE1 = 359,      // the stage intros' four narration cues, 359 to 362
    SND_INTRO_CUE2 = 360,
    SND_INTRO_CUE3 = 361,
    SND_INTRO_CUE4 = 362,
    SND_RESULT_MARKER = 364,   // a result marker is set
    SND_CRASH = 414,           // the rider crashes
    SND_GLANCE = 415,          // a glancing hit
    SND_BUMP = 416,            // a bump
    SND_BOX = 430,             // a box struck
    SND_BONUS_COUNT = 448,     // the bonus counting in (looping)
    SND_FOUNTAIN = 454,        // near a fountain (looping)
    SND_BIRD = 455,            // now and then near the bird
    SND_TRAINS = 458           // the trains (looping)
};

#endif
