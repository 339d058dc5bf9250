// Boot.h: the engine's start-up inside the game program and the boot
// sequence that the frame tick steps once per frame.
//
// InitEngine runs once the window's GL context is current: the engine's GL
// defaults and extension entry points, the maths tables and the shared
// texture cache. The boot sequence runs from its loading state through the
// power-on calibration, the system check, the warning and a reset frame to
// the game frame, with the operator's test mode beside the game.
#ifndef BOOT_H
#define BOOT_H

#include <cstdint>

class CQXTextureData;

// ---- types ---------------------------------------------------------------

// States of the boot sequence (g_nBootState).
enum BootState_e {
    BOOT_LOADING = 0,        // loading screen and scene loading
    BOOT_STEERING_INIT = 1,  // power-on steering calibration
    BOOT_SYSTEM_CHECK = 2,   // the system-check screen
    BOOT_WARNING = 3,        // the warning picture
    BOOT_TEST_MODE = 4,      // the operator test mode
    BOOT_RESET = 5,          // one frame resetting all scenes and the credits
    BOOT_GAME = 6            // the game frame
};

// ---- globals -------------------------------------------------------------

extern uint32_t g_nBootState;              // the boot state; BOOT_LOADING at start
extern CQXTextureData* g_pTextureData;     // the texture cache every model and map is given

// ---- functions -----------------------------------------------------------

// Brings the engine up: qx_Game_init, init_math, lighting off, then the
// texture cache.
void InitEngine();

// One frame of the boot sequence at time now (ms).
void BootFrame(uint32_t now);

#endif
