// Boot.cpp: the engine's start-up and the boot sequence's frames.
#include "Boot.h"

#include "MainWindow.h"      // g_hDC
#include "QXGL.h"            // qx_Game_init, qx_LightingDisable, the frame bracket
#include "QXMath.h"          // init_math
#include "QXTextureData.h"   // CQXTextureData

// ---- globals -------------------------------------------------------------

uint32_t g_nBootState = BOOT_LOADING;
CQXTextureData* g_pTextureData = nullptr;

// ---- functions -----------------------------------------------------------

void InitEngine()
{
    qx_Game_init();
    init_math();
    qx_LightingDisable();
    g_pTextureData = new CQXTextureData;
}

// The program has no boot screen yet, so the sequence stays in its loading
// state and each frame is the bare frame bracket: cleared and shown.
void BootFrame(uint32_t)
{
    qxu_LoopStart();
    qxu_LoopEnd(g_hDC);
}
