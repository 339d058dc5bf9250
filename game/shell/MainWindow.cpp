// MainWindow.cpp: the game program's start-up, window procedure, message
// loop, frame tick and shutdown.
//
// Start-up order: the display mode; the window, whose creation makes the GL
// context current; the engine; the settings store (which loads "x.cfg");
// the game flow with the engine controls every scene shares; the test mode
// (which takes its values from the settings) with its power-on steering
// calibration reset; the mixer, sound, music and I/O-board objects, made
// and then opened in that order with each answer kept for the system
// check; the frame clock; the master volume to full and the wave volume to
// the configured percent.
// Shutdown, on the window's destruction, goes the other way: every object
// that keeps values in the settings store goes before the store itself
// (the test mode saves "x.cfg" as it goes, the store once more); then the
// devices are closed, the engine and its GL context taken down and the
// display mode put back. The shared objects themselves are made and deleted
// by the services (Services.h); this file says when.
#include "MainWindow.h"

#include "Boot.h"         // InitEngine, BootFrame, BootEnd
#include "GameConfig.h"   // g_pConfig's settings: the volume
#include "GameFlow.h"     // CGameFlow, g_pGameFlow
#include "Services.h"     // the program's shared objects, made and deleted
#include "TestMode.h"     // CTestMode, g_pTestMode
#include "PlatformCounter.h"
#include "PlatformKeys.h"      // QXP_KEY_ESCAPE for the test close
#include "PlatformLock.h"      // qxp_LockDirectory: one program per directory
#include "PlatformMessage.h"   // qxp_MessageBox
#include "QXGL.h"              // matrix modes, viewport, perspective

#include "Dashen.h"
#include "Mirolt.h"
#include "Sarrik.h"

#include <unistd.h>   // getcwd, to name the directory

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// ---- process-wide state ------------------------------------------------------

HWND g_hWnd = nullptr;
HDC g_hDC = nullptr;
HGLRC g_hRC = nullptr;
uint32_t g_bAppActive = 0;
uint32_t g_bComOk = 1;
uint32_t g_bDisplayOk = 0;
uint32_t g_nLastFrameMs = 0;

// ---- constants ---------------------------------------------------------------

static const int SCREEN_WIDTH = 640;   // the game's screen
static const int SCREEN_HEIGHT = 480;
static const uint32_t FRAME_MS = 16;   // shortest time from one frame's start to the next

// Test runs only: QX_AUTOCLOSE_FRAMES=N in the environment makes the
// program press and let go of Escape, through the window's key events as a
// player would, after its Nth frame. 0 (or unset) never.
static uint32_t s_nAutoCloseFrames = 0;
static uint32_t s_nFramesRun = 0;   // frames run so far

// ---- start-up ----------------------------------------------------------------

int SetDisplayMode()
{
    return qxp_ChangeDisplayMode(SCREEN_WIDTH, SCREEN_HEIGHT) ? 1 : 0;
}

int CreateMainWindow()
{
    int width = SCREEN_WIDTH;
    int height = SCREEN_HEIGHT;
    // Without a display the window's creation says why none opened.
    if (!qxp_GetScreenSize(width, height)) {
        width = SCREEN_WIDTH;
        height = SCREEN_HEIGHT;
    }
    g_hWnd = qxp_CreateWindow("DORVANE", width, height, QXP_WINDOW_FULLSCREEN, MainWndProc);
    if (!g_hWnd) return 0;
    qxp_ShowWindow(g_hWnd);
    return 1;
}

void SetupPixelFormat(HDC hDC)
{
    const qxp_GLPixelFormat pf = {24, 0, 32, 0, true};
    qxp_GLSetPixelFormat(hDC, pf);
}

void CreateGLContext(HWND hWnd)
{
    g_hDC = qxp_GetDC(hWnd);
    SetupPixelFormat(g_hDC);
    g_hRC = qxp_GLCreateContext(g_hDC);
    qxp_GLMakeCurrent(g_hDC, g_hRC);
}

// The test close's frame count from the environment.
static uint32_t AutoCloseFrames()
{
    const char* text = std::getenv("QX_AUTOCLOSE_FRAMES");
    if (!text || !*text) return 0;
    char* end = nullptr;
    const unsigned long n = std::strtoul(text, &end, 10);
    return (*end == '\0' && n <= 0xFFFFFFFFul) ? static_cast<uint32_t>(n) : 0;
}

int StartGame()
{
    // The boot sequence and the frame gate as the process starts with them.
    BootBegin();
    g_nLastFrameMs = 0;
    g_bDisplayOk = SetDisplayMode();
    if (!CreateMainWindow()) {
        std::string text = "The game window cannot be opened: ";
        text += qxp_WindowError();
        qxp_MessageBox(text.c_str(), "DORVANE");
        qxp_RestoreDisplayMode();
        return 0;
    }
    InitEngine();
    // Its constructor loads "x.cfg".
    ServicesMake(SERVICE_SETTINGS);
    // The game flow makes the engine controls every scene shares.
    MakeGameFlow();
    // The test mode takes its values from the settings; the power-on
    // steering calibration starts afresh.
    g_pTestMode = new CTestMode;
    g_pTestMode->ResetCalibration();

    // The mixer, sound, music and I/O-board objects, made and then opened
    // in that order, each answer kept for the system check.
    ServicesMake(SERVICE_DEVICES);
    ServicesOpenDevices(g_hWnd);

    ServicesMake(SERVICE_CLOCK);

    g_pMixer->setMasterVolume(65535);
    g_pMixer->setWaveVolume(g_pConfig->GetSettings()->volume * 65535 / 100);

    s_nAutoCloseFrames = AutoCloseFrames();
    s_nFramesRun = 0;
    return 1;
}

// ---- the window --------------------------------------------------------------

void ResizeView(int width, int height)
{
    qx_MatrixMode(1);
    qx_LoadIdentity();
    qxu_Perspective(45.0, 1.3334, 1.0, 7000.0);
    qx_Viewport(0, 0, width, height);
    qx_MatrixMode(0);
    qx_LoadIdentity();
}

void OnGetMinMaxInfo(qxp_MinMaxInfo* info)
{
    info->maxSize = {SCREEN_WIDTH, SCREEN_HEIGHT};
    info->minTrackSize = {SCREEN_WIDTH, SCREEN_HEIGHT};
    info->maxTrackSize = {SCREEN_WIDTH, SCREEN_HEIGHT};
}

void ReleaseGLContext()
{
    qxp_GLMakeCurrent(nullptr, nullptr);
    qxp_GLDeleteContext(g_hRC);
    g_hRC = nullptr;
    g_hDC = nullptr;
}

// Takes the program down when its window is destroyed.
static void Shutdown()
{
    // The test mode stores its values into the settings and saves "x.cfg".
    delete g_pTestMode;
    g_pTestMode = nullptr;
    // Deletes the shared engine controls and every scene.
    FreeGameFlow();
    // The warning picture, when the program ends while it shows.
    BootEnd();

    // The settings store (saving "x.cfg" once more), the devices (closed,
    // the mixer's volumes put back), the engine objects (the texture cache
    // with every texture registered in it last) and the engine, then the
    // frame clock. A start-up after this one (in the same process) makes
    // them anew.
    ServicesFree(SERVICE_SETTINGS);
    ServicesFree(SERVICE_DEVICES);
    ServicesFree(SERVICES_ENGINE);
    ServicesFree(SERVICES_ALL);
    ReleaseGLContext();
    qxp_RestoreDisplayMode();
    qxp_PostQuitMessage(0);
}

LRESULT MainWndProc(HWND hWnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_CREATE:
        CreateGLContext(hWnd);
        return 0;
    case WM_DESTROY:
        Shutdown();
        g_hWnd = nullptr;
        return 0;
    case WM_SIZE:
        // The game always draws 640 x 480, whatever size the window has.
        ResizeView(SCREEN_WIDTH, SCREEN_HEIGHT);
        return 0;
    case WM_ACTIVATE:
        // Only the minimised word counts: an inactive window keeps running.
        g_bAppActive = wParam < 0x10000 ? 1 : 0;
        return 0;
    case WM_SETCURSOR:
        qxp_ShowCursor(false);
        return 1;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(reinterpret_cast<qxp_MinMaxInfo*>(lParam));
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE || wParam == VK_F12) {
            qxp_PostMessage(WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
        // Dragging with the left button alone moves the window by its caption.
        if (wParam == MK_LBUTTON) qxp_SendMessage(hWnd, WM_NCLBUTTONDOWN, HTCAPTION, lParam);
        qxp_DefWindowProc(hWnd, uMsg, wParam, lParam);
        return 0;
    case WM_GRAPHNOTIFY:
        g_pMusic->handleGraphEvent();
        return 0;
    default:
        break;
    }
    return qxp_DefWindowProc(hWnd, uMsg, wParam, lParam);
}

// ---- the loop ----------------------------------------------------------------

void FrameTick()
{
    const uint32_t now = FrameClock_Tick(*g_pFrameTimer);
    if (now - g_nLastFrameMs < FRAME_MS) return;
    g_nLastFrameMs = now;
    g_pIO->update();
    BootFrame(now);

    s_nFramesRun++;
    if (s_nAutoCloseFrames != 0 && s_nFramesRun == s_nAutoCloseFrames) {
        qxp_PushKeyEvent(QXP_KEY_ESCAPE, true);
        qxp_PushKeyEvent(QXP_KEY_ESCAPE, false);
    }
}

// Sleeps until the next frame is due or a message comes. Most of the time
// goes in the message wait, which SDL ends on whole milliseconds and a
// little late; the last two or three milliseconds in a sleep on the counter
// itself, so the frame starts on its 16 ms mark.
static void WaitForNextFrame()
{
    const uint64_t due = static_cast<uint64_t>(FrameClock_ReadingAt(*g_pFrameTimer, g_nLastFrameMs + FRAME_MS));
    const uint64_t perSecond = qxp_QueryPerformanceFrequency();
    for (;;) {
        const uint64_t now = qxp_QueryPerformanceCounter();
        if (now >= due || perSecond == 0) return;
        const uint64_t leftUs = (due - now) * 1000000 / perSecond;
        if (leftUs < 3000) break;
        if (qxp_WaitWindowMessage(static_cast<uint32_t>(leftUs / 1000 - 2))) return;
    }
    qxp_SleepUntilCounter(due);
}

int RunMessageLoop()
{
    qxp_Msg msg = {0, 0, 0};
    for (;;) {
        if (qxp_PeekWindowMessage(msg, false)) {
            qxp_PeekMessage(msg, true);
            if (msg.message == WM_QUIT) break;
            qxp_DispatchMessage(msg);
        } else if (g_bAppActive) {
            FrameTick();
            WaitForNextFrame();
        } else {
            qxp_WaitWindowMessage();
        }
    }
    return static_cast<int>(msg.wParam);
}

// The working directory's full path, for messages.
static std::string WorkingDirectory()
{
    char buf[4096];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

// One program per directory: two would share "x.cfg", each saving over
// what the other counted. Answers false when another program already runs
// here; a directory that cannot be locked at all is reported and the game
// runs without the lock.
static bool TakeDirectoryLock()
{
    const int lock = qxp_LockDirectory(".");
    if (lock == QXP_LOCK_TAKEN) return true;
    if (lock == QXP_LOCK_BUSY) {
        std::fprintf(stderr, "Dorvane: another Dorvane already runs in \"%s\"; this one ends and leaves x.cfg to it\n",
                     WorkingDirectory().c_str());
        return false;
    }
    std::fprintf(stderr, "Dorvane: \"%s\" cannot be locked against a second program: %s; running without the lock\n",
                 WorkingDirectory().c_str(), std::strerror(errno));
    return true;
}

int WinMain()
{
    // A second program in this directory ends before it reads or writes
    // anything; the lock goes with this program however it ends.
    if (!TakeDirectoryLock()) return 1;
    // A program that could not open its window has failed, and says so in
    // its exit status as well as on stderr.
    const int code = StartGame() ? RunMessageLoop() : 1;
    qxp_UnlockDirectory();
    return code;
}
