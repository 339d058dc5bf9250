// Boot.h: the engine's start-up inside the game program and the boot
// sequence that the frame tick steps once per frame.
//
// InitEngine runs once the window's GL context is current: the engine's GL
// defaults and extension entry points, the maths tables, the shared texture
// cache, the grid font, the three texture fonts, the fade and the 2.5D
// overlay. The boot sequence runs from its loading state through the
// power-on steering calibration, the system check, the warning and a reset
// frame to the game frame; TEST in the game frame enters the operator test
// mode, which goes back to the game through the same reset frame.
#ifndef BOOT_H
#define BOOT_H

#include "Services.h"   // the engine objects InitEngine makes

#include <cstdint>

// ---- types ---------------------------------------------------------------

// States of the boot sequence (g_nBootState).
enum BootState_e {
    BOOT_LOADING = 0,         // loading screen and scene loading
    BOOT_STEERING_INIT = 1,   // power-on steering calibration
    BOOT_SYSTEM_CHECK = 2,    // the system-check screen
    BOOT_WARNING = 3,         // the warning picture
    BOOT_TEST_MODE = 4,       // the operator test mode
    BOOT_RESET = 5,           // one frame resetting all scenes and the credits
    BOOT_GAME = 6             // the game frame
};

// ---- globals -------------------------------------------------------------

extern uint32_t g_nBootState;   // the boot state; BOOT_LOADING at start
// The engine objects InitEngine makes (g_pTextureData, g_pFont,
// g_pFontText, g_pFontNum, g_pFontDigit, g_pFade, g_pDraw25D) are the
// services' (Services.h).

// ---- functions -----------------------------------------------------------

// Brings the engine up through the services: qx_Game_init, init_math,
// lighting off, then the texture cache, the fonts, the fade and the 2.5D
// overlay.
void InitEngine();

// One line of grid-font text at (x, y): format 0 starts at x, 1 is centred
// on x, 2 ends at x; size is the glyph size and the gap. Answers the font's
// result (0 when nothing could be drawn).
int DrawGridText(int x, int y, const char* text, int format, int size);

// Puts the boot sequence at its start: the loading screen next, the
// system check and the warning not begun (the program's start-up).
void BootBegin();

// Frees the warning picture when the program ends while it shows (the
// program's shutdown, before the GL context goes).
void BootEnd();

// One frame of the boot sequence at time now (ms).
void BootFrame(uint32_t now);

// The boot sequence's frames. Each draws between the frame bracket's
// clear and swap.
// "NOW LOADING", then the scenes are loaded; answers 1.
int BootLoading();
// One frame of the power-on steering calibration; once it is done the
// calibration is stored and "x.cfg" saved. Non-zero when done.
int BootSteeringInit();
// One frame of the system-check screen; 1 when it is over.
int BootSystemCheck(uint32_t now);
// One frame of the warning picture; 1 when it is over.
int BootWarning(uint32_t now);
// One frame of the test mode; 1 when the operator leaves it.
int TestModeFrame(uint32_t now);
// One frame of the game flow; answers 1.
int GameFrame(uint32_t now);

#endif
