// MainWindow.h: the game program's process entry, its window and OpenGL
// context, the message loop with its frame tick, and the shutdown.
//
// Start-up brings the display mode, the window and its GL context up and
// makes every long-lived object of the program in a fixed order; the loop
// dispatches window messages and, while the window is not minimised, runs
// the frame tick whenever no message waits; the window's destruction takes
// everything down again in a fixed order and ends the loop.
#ifndef MAIN_WINDOW_H
#define MAIN_WINDOW_H

#include "FrameClock.h"
#include "PlatformGL.h"       // HDC, HGLRC
#include "PlatformWindow.h"   // HWND, window messages
#include "Services.h"         // the devices and the frame clock the start-up makes

#include <cstdint>

// ---- process-wide state ------------------------------------------------------

extern HWND g_hWnd;               // the one game window
extern HDC g_hDC;                 // its device context, taken when it is made
extern HGLRC g_hRC;               // the one GL context, current on the main thread
extern uint32_t g_bAppActive;     // 1 while the window is not minimised (last WM_ACTIVATE); 0 before it
extern uint32_t g_bComOk;         // 1: the thread's component system is up
extern uint32_t g_bDisplayOk;     // 1: the display switched to 640 x 480
extern uint32_t g_nLastFrameMs;   // clock reading at which the last frame ran; 0 at start
// The device objects, their open answers and the frame clock (g_pMixer,
// g_pSound, g_pMusic, g_pIO, g_nMixerOk, g_nSoundResult, g_nMusicResult,
// g_nIoOk, g_pFrameTimer) are the services' (Services.h).

// ---- functions ---------------------------------------------------------------

// The whole program: start-up, the message loop and the final clean-up.
// Answers the quit message's code, or 1 when the window could not be made
// or another program already runs in the working directory (it holds the
// directory's lock; this one then touches nothing and says so on stderr).
int WinMain();

// Start-up up to the message loop. Answers 0, with the display mode put
// back, when the window could not be made; else 1.
int StartGame();

// The message loop: dispatches messages; while no message waits, runs the
// frame tick when the window is not minimised and then sleeps until the
// next frame is due or a message comes; minimised, it waits for a message.
// Answers the quit message's code.
int RunMessageLoop();

// Switches the display to 640 x 480 full-screen, the colour depth kept;
// answers 1 on success, else 0.
int SetDisplayMode();

// Makes the game window over the whole screen and shows it; answers 1, or
// 0 when the window could not be made.
int CreateMainWindow();

// The window procedure.
LRESULT MainWndProc(HWND hWnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam);

// Takes the window's device context, sets its pixel format, makes the GL
// context and makes it current; failures are not acted on.
void CreateGLContext(HWND hWnd);

// Gives the device context the pixel format nearest to double-buffered
// RGBA with 24 colour and 32 depth bits.
void SetupPixelFormat(HDC hDC);

// The 45-degree perspective projection and a width x height viewport.
void ResizeView(int width, int height);

// The window's maximised size and its tracking sizes: 640 x 480 each.
void OnGetMinMaxInfo(qxp_MinMaxInfo* info);

// Releases the GL context and the device context (the engine objects and
// the engine itself have gone through the services before).
void ReleaseGLContext();

// One pass of the idle loop: the clock, the 16 ms gate, the I/O poll and
// one frame of the boot sequence.
void FrameTick();

#endif
