// Boot.cpp: the engine's start-up and the boot sequence's frames.
//
// The boot sequence runs once per power-on through its screens: the loading
// screen (the scenes load after it is shown), the unattended steering
// calibration, the system check that shows the six open results line by
// line, and the warning picture; then one reset frame and the game. TEST is
// looked at only in the game frame; the test mode returns to the game
// through the reset frame.
#include "Boot.h"

#include "GameFlow.h"        // CGameFlow, g_pGameFlow
#include "MainWindow.h"      // g_hDC, g_bComOk, g_bDisplayOk
#include "Services.h"        // the open results, g_pIO, g_pSound, g_pMusic, the engine objects
#include "ScenePictures.h"   // g_szScenePictures
#include "TestMode.h"        // CTestMode, g_pTestMode

#include "Dashen.h"
#include "Lumeth.h"
#include "QXEffDraw2D.h"
#include "QXFont.h"
#include "QXGL.h"   // the frame bracket
#include "Sarrik.h"

#include <string>

// ---- globals -------------------------------------------------------------

uint32_t g_nBootState = BOOT_LOADING;

// ---- constants -----------------------------------------------------------

static const uint32_t kCheckFirstStepMs = 30;   // step length of the first check lines
static const uint32_t kCheckLateStepMs = 100;   // from step 11 on
static const int32_t kCheckLateStep = 11;
static const int32_t kCheckLastStep = 30;   // the screen ends past this step
static const uint32_t kWarningMs = 5000;    // the warning's length without START

// One line of the system-check screen.
struct CheckLine_t {
    int32_t step;   // shown once the step counter has reached this
    int x, y;
    const char* text;   // a fixed text, or null for a result
    int result;         // which result (CHECK_*) when text is null
};

// The results the check shows.
enum { CHECK_NONE,
       CHECK_COM,
       CHECK_MIXER,
       CHECK_SOUND,
       CHECK_MUSIC,
       CHECK_ALWAYS,
       CHECK_IO,
       CHECK_DISPLAY };

static const CheckLine_t s_CheckLines[] = {
    {2, 10, 375, "CORE SYSTEM", CHECK_NONE},
    {3, 50, 350, "CO:", CHECK_NONE},
    {4, 50, 325, "MIXER:", CHECK_NONE},
    {5, 50, 300, "SOUND:", CHECK_NONE},
    {6, 50, 275, "MPEG:", CHECK_NONE},
    {8, 330, 375, "HARDWARE", CHECK_NONE},
    {9, 370, 350, "RAM TEST:", CHECK_NONE},
    {10, 370, 325, "I/O PORT:", CHECK_NONE},
    {11, 370, 300, "SCREEN:", CHECK_NONE},
    {12, 10, 0, "SYSTEM RESULT:", CHECK_NONE},
    {13, 200, 350, nullptr, CHECK_COM},
    {14, 200, 325, nullptr, CHECK_MIXER},
    {15, 200, 300, nullptr, CHECK_SOUND},
    {16, 200, 275, nullptr, CHECK_MUSIC},
    {17, 520, 350, nullptr, CHECK_ALWAYS},   // the RAM test
    {18, 520, 325, nullptr, CHECK_IO},
    {19, 520, 300, nullptr, CHECK_DISPLAY},
    {20, 220, 0, nullptr, CHECK_ALWAYS},   // the system result
};

// ---- boot screen state ---------------------------------------------------

static bool s_bCheckStarted = false;   // the check screen's first frame has run
static int32_t s_nCheckStep = 0;       // lines shown so far
static uint32_t s_nCheckStart = 0;     // start of the current step (ms)
static uint32_t s_nCheckLength = kCheckFirstStepMs;

static bool s_bWarningStarted = false;       // the warning's first frame has run
static CQXEffDraw2D* s_pWarning = nullptr;   // the warning picture while it shows
static uint32_t s_nWarningStart = 0;         // its first frame (ms)

// ---- the sequence's start and end -----------------------------------------

void BootBegin()
{
    g_nBootState = BOOT_LOADING;
    s_bCheckStarted = false;
    s_nCheckStep = 0;
    s_nCheckStart = 0;
    s_nCheckLength = kCheckFirstStepMs;
    s_bWarningStarted = false;
    s_nWarningStart = 0;
}

void BootEnd()
{
    if (s_pWarning) {
        s_pWarning->DeleteTex();
        delete s_pWarning;
        s_pWarning = nullptr;
    }
}

// ---- engine start-up -----------------------------------------------------

void InitEngine()
{
    ServicesMake(SERVICES_ENGINE);
}

// The text goes through "%s": a '%' in it is drawn, never taken as a
// conversion.
int DrawGridText(int x, int y, const char* text, int format, int size)
{
    g_pFont->fontSetFormat(format);
    g_pFont->fontSize(size);
    g_pFont->fontSetGap(size);
    return g_pFont->fontDrawString(x, y, "%s", text);
}

// ---- the boot screens ----------------------------------------------------

int BootLoading()
{
    qxu_LoopStart();
    DrawGridText(320, 240, "NOW LOADING", 1, 25);
    qxu_LoopEnd(g_hDC);
    // Loading takes long; the frame above stays on the screen meanwhile.
    return g_pGameFlow->LoadScenes();
}

int BootSteeringInit()
{
    qxu_LoopStart();
    const int done = g_pTestMode->CalibrateSteering();
    if (done) g_pTestMode->StoreToConfig();
    qxu_LoopEnd(g_hDC);
    return done;
}

// "OK" or "FALSE" for one result of the check.
static const char* CheckResult(int result)
{
    bool ok = true;
    switch (result) {
    case CHECK_COM: ok = g_bComOk != 0; break;
    case CHECK_MIXER: ok = g_nMixerOk != 0; break;
    case CHECK_SOUND: ok = g_nSoundResult == 0; break;
    case CHECK_MUSIC: ok = g_nMusicResult == 0; break;
    case CHECK_IO: ok = g_nIoOk != 0; break;
    case CHECK_DISPLAY: ok = g_bDisplayOk != 0; break;
    default: break;
    }
    return ok ? "OK" : "FALSE";
}

int BootSystemCheck(uint32_t now)
{
    if (!s_bCheckStarted) {
        s_bCheckStarted = true;
        s_nCheckStart = now;
    }

    qxu_LoopStart();
    if (s_nCheckStep >= 1) DrawGridText(320, 440, "INITIALIZE", 1, 25);
    for (const CheckLine_t& line : s_CheckLines) {
        if (s_nCheckStep < line.step) continue;
        DrawGridText(line.x, line.y, line.text ? line.text : CheckResult(line.result), 0, 20);
    }
    qxu_LoopEnd(g_hDC);

    if (now - s_nCheckStart < s_nCheckLength) return 0;
    s_nCheckStart = now;
    s_nCheckStep++;
    if (s_nCheckStep > kCheckLastStep) {
        s_nCheckStep = 0;
        s_nCheckLength = kCheckFirstStepMs;
        s_bCheckStarted = false;
        return 1;
    }
    if (s_nCheckStep >= kCheckLateStep) s_nCheckLength = kCheckLateStepMs;
    return 0;
}

int BootWarning(uint32_t now)
{
    if (!s_bWarningStarted) {
        s_bWarningStarted = true;
        s_nWarningStart = now;
        if (!s_pWarning) {
            std::string path = g_szScenePictures[SCENE_PIC_WARNING];
            s_pWarning = new CQXEffDraw2D(&path[0]);
        }
    }

    qxu_LoopStart();
    if (s_pWarning) s_pWarning->Draw(0, 0, 640, 480);
    qxu_LoopEnd(g_hDC);

    if (now - s_nWarningStart < kWarningMs && !(g_bKeyExc & SARRIK_KEY_START)) return 0;
    s_nWarningStart = now;
    if (s_pWarning) {
        s_pWarning->DeleteTex();
        delete s_pWarning;
        s_pWarning = nullptr;
    }
    s_bWarningStarted = false;
    return 1;
}

int TestModeFrame(uint32_t now)
{
    qxu_LoopStart();
    const int leave = g_pTestMode->Update(now);
    qxu_LoopEnd(g_hDC);
    return leave;
}

int GameFrame(uint32_t now)
{
    qxu_LoopStart();
    g_pGameFlow->Update(now);
    qxu_LoopEnd(g_hDC);
    return 1;
}

// ---- the state machine ---------------------------------------------------

void BootFrame(uint32_t now)
{
    switch (g_nBootState) {
    case BOOT_LOADING:
        if (BootLoading() == 1) g_nBootState = BOOT_STEERING_INIT;
        break;
    case BOOT_STEERING_INIT:
        if (BootSteeringInit()) g_nBootState = BOOT_SYSTEM_CHECK;
        break;
    case BOOT_SYSTEM_CHECK:
        if (BootSystemCheck(now) == 1) g_nBootState = BOOT_WARNING;
        break;
    case BOOT_WARNING:
        if (BootWarning(now) == 1) g_nBootState = BOOT_RESET;
        break;
    case BOOT_TEST_MODE:
        if (TestModeFrame(now) == 1) g_nBootState = BOOT_RESET;
        break;
    case BOOT_RESET:
        // Nothing is drawn: the last frame stays on the screen.
        g_pGameFlow->ResetAll();
        g_nBootState = BOOT_GAME;
        break;
    case BOOT_GAME:
        GameFrame(now);
        if (g_bKeyExc & SARRIK_KEY_TEST) {
            g_nBootState = BOOT_TEST_MODE;
            g_pTestMode->LoadFromConfig();
            g_pMusic->stopAll();
            g_pSound->stopSoundAll();
            g_pIO->initialize();
        }
        g_pIO->updateLampState();
        break;
    default:
        break;
    }
}
