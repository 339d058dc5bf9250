// PlayerAnimTable.h: the rider's animation rows.
//
// Each character has, for each driving foot, 46 rows that name a range of
// frames of its foot model, how the range is stepped and how strongly the
// row holds against a request for another one. The rider's state machine
// (PlayerAnimation.cpp) picks one row per frame; play modes and priorities
// are the same for every character and foot, only the frames differ.
#ifndef PLAYER_ANIM_TABLE_H
#define PLAYER_ANIM_TABLE_H

#include <cstdint>

// ---- types -------------------------------------------------------------------

// One animation row.
struct PlayerAnimRow_t {
    int32_t row;        // the row's own index
    int32_t start;      // first frame
    int32_t end;        // last frame (below start for mode 3)
    int32_t mode;       // PlayerAnimMode_e
    int32_t priority;   // 0 strongest .. 255 weakest
};

// How a row's frame is stepped (PlayerAnimRow_t::mode).
enum PlayerAnimMode_e : int32_t {
    PLAYER_ANIM_ONCE = 0,        // forward, stays at the end frame
    PLAYER_ANIM_ONCE_HOLD = 1,   // the same; the stand request leaves these rows alone
    PLAYER_ANIM_LOOP = 2,        // forward, back to the start frame past the end
    PLAYER_ANIM_BACK = 3         // backward (start above end), stays at the end frame
};

// The rows the state machine asks for.
enum PlayerAnimRowIndex_e : int32_t {
    PLAYER_ROW_RISE = 0,        // rise after time over
    PLAYER_ROW_TIME_OVER = 1,   // stop at time over
    PLAYER_ROW_STAND = 2,
    PLAYER_ROW_RIDE = 3,
    PLAYER_ROW_COAST = 4,        // coast downhill
    PLAYER_ROW_COAST_BACK = 5,   // back from coasting
    PLAYER_ROW_STROKE = 6,       // pedal stroke
    PLAYER_ROW_FOOT_CHANGE = 7,
    PLAYER_ROW_LEAN_RIGHT = 8,
    PLAYER_ROW_RIGHT_BACK = 9,
    PLAYER_ROW_LEAN_LEFT = 10,
    PLAYER_ROW_LEFT_BACK = 11,
    PLAYER_ROW_BRAKE = 12,
    PLAYER_ROW_HANDOVER0 = 14,   // hand-over, side 0
    PLAYER_ROW_HANDOVER0_END = 15,
    PLAYER_ROW_HANDOVER1 = 17,   // hand-over, side 1
    PLAYER_ROW_HANDOVER1_END = 18,
    PLAYER_ROW_FAILED = 19,       // delivery failed, first part
    PLAYER_ROW_FAILED_END = 20,   // and second part
    PLAYER_ROW_BUMP = 21,
    PLAYER_ROW_CRASH = 22,
    PLAYER_ROW_GLANCE3 = 23,    // glancing hit, type 3
    PLAYER_ROW_GLANCE2 = 24,    // glancing hit, type 2
    PLAYER_ROW_JUMP = 29,       // plain jump
    PLAYER_ROW_PLATFORM = 30,   // on a jump platform
    PLAYER_ROW_JUMP_LAND = 31,
    PLAYER_ROW_TRICK_A = 32,   // trick A in the air; +1 on the platform, +2 landing
    PLAYER_ROW_TRICK_B = 35,
    PLAYER_ROW_TRICK_C = 38,
    PLAYER_ROW_TRICK_D = 41,
    PLAYER_ROW_GAME_OVER = 44
};

const int PLAYER_ANIM_ROWS = 46;

// ---- tables --------------------------------------------------------------------

// For each character, its two row arrays: [0] left foot, [1] right foot.
extern const PlayerAnimRow_t (*const g_apPlayerAnimRows[4])[PLAYER_ANIM_ROWS];

#endif
