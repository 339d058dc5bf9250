// PlatformWindow.h: the game's window, its window procedure and the display
// mode it runs in.
//
// The game is written as a window procedure fed with window messages. Here
// the window is an SDL window with a GL context on it, and its events become
// those messages: each pump turns the waiting SDL events into messages in
// the window's queue (PlatformMessageQueue.h) and fills the keyboard table
// (PlatformKeys.h) on the way. Creating the window sends the procedure its
// min/max query, its creation message and its first size at once, as
// destroying it sends the destruction message. Other threads (the music
// library) post to the same queue.
//
// There is one window at a time: queued messages go to it.
//
// What the SDL events become:
//   shown                 WM_ACTIVATE (active, not minimised), WM_SETCURSOR
//   size changed          WM_SIZE (SIZE_RESTORED, width and height in lParam)
//   minimised             WM_SIZE (SIZE_MINIMIZED), WM_ACTIVATE (inactive, minimised)
//   restored / maximised  WM_SIZE (SIZE_RESTORED), WM_ACTIVATE (active, not minimised)
//   focus gained / lost   WM_ACTIVATE (active / inactive, minimised word as it stands);
//                         a lost focus also lets every key of the keyboard table up
//   close request, quit   WM_CLOSE (a quit comes from the window system or SIGINT/SIGTERM)
//   key down / up         the keyboard table; a key down also WM_KEYDOWN with
//                         its virtual-key code (VK_ESCAPE, VK_F12, letters and
//                         digits as their upper-case ASCII codes, else 0)
//   mouse motion          WM_SETCURSOR, then WM_MOUSEMOVE (button flags in
//                         wParam, x and y in lParam)
#ifndef QX_PLATFORM_WINDOW_H
#define QX_PLATFORM_WINDOW_H

#include "PlatformGL.h"
#include "PlatformMessageQueue.h"

#include <cstdint>

// ---------------------------------------------------------------------------
// types

typedef uintptr_t WPARAM;   // first message parameter
typedef intptr_t LPARAM;    // second message parameter
typedef intptr_t LRESULT;   // a window procedure's answer

struct qxp_Window;   // a window with a window procedure
typedef qxp_Window* HWND;

// A window procedure: answers a message sent or dispatched to the window.
typedef LRESULT (*qxp_WndProc)(HWND hWnd, uint32_t message, WPARAM wParam, LPARAM lParam);

// A point in pixels.
struct qxp_Point {
    int32_t x;
    int32_t y;
};

// The size limits a window asks for (WM_GETMINMAXINFO's lParam points to
// one, filled with the screen's size; the procedure changes what it wants).
struct qxp_MinMaxInfo {
    qxp_Point maxSize;        // size of the maximised window
    qxp_Point maxPosition;    // position of the maximised window
    qxp_Point minTrackSize;   // smallest size the window may be given
    qxp_Point maxTrackSize;   // largest size the window may be given
};

// ---------------------------------------------------------------------------
// message numbers and their parameter values

constexpr uint32_t WM_CREATE = 0x0001;          // the window is being made
constexpr uint32_t WM_DESTROY = 0x0002;         // the window is being destroyed
constexpr uint32_t WM_SIZE = 0x0005;            // wParam SIZE_*, lParam width | height << 16
constexpr uint32_t WM_ACTIVATE = 0x0006;        // wParam WA_* | minimised << 16
constexpr uint32_t WM_CLOSE = 0x0010;           // asked to close
constexpr uint32_t WM_QUIT = 0x0012;            // ends the message loop; wParam the exit code
constexpr uint32_t WM_SETCURSOR = 0x0020;       // the mouse is over the window
constexpr uint32_t WM_GETMINMAXINFO = 0x0024;   // lParam points to a qxp_MinMaxInfo
constexpr uint32_t WM_NCLBUTTONDOWN = 0x00A1;   // left button on a frame part; wParam HT*
constexpr uint32_t WM_KEYDOWN = 0x0100;         // wParam the virtual-key code
constexpr uint32_t WM_MOUSEMOVE = 0x0200;       // wParam MK_* flags, lParam x | y << 16

constexpr WPARAM SIZE_RESTORED = 0;     // WM_SIZE: a normal size
constexpr WPARAM SIZE_MINIMIZED = 1;    // WM_SIZE: minimised
constexpr WPARAM WA_INACTIVE = 0;       // WM_ACTIVATE: deactivated
constexpr WPARAM WA_ACTIVE = 1;         // WM_ACTIVATE: activated
constexpr WPARAM MK_LBUTTON = 0x0001;   // WM_MOUSEMOVE: left button down
constexpr WPARAM MK_RBUTTON = 0x0002;   // WM_MOUSEMOVE: right button down
constexpr WPARAM MK_MBUTTON = 0x0010;   // WM_MOUSEMOVE: middle button down
constexpr WPARAM HTCAPTION = 2;         // WM_NCLBUTTONDOWN: on the caption

constexpr WPARAM VK_ESCAPE = 0x1B;   // virtual-key code of Escape
constexpr WPARAM VK_F12 = 0x7B;      // virtual-key code of F12

// Window flags for qxp_CreateWindow.
enum {
    QXP_WINDOW_FULLSCREEN = 1   // full-screen in the display mode in force
};

// The low and high 16-bit words of a message parameter.
inline uint32_t qxp_LoWord(uintptr_t v) { return static_cast<uint32_t>(v & 0xFFFF); }
inline uint32_t qxp_HiWord(uintptr_t v) { return static_cast<uint32_t>((v >> 16) & 0xFFFF); }

// ---------------------------------------------------------------------------
// display mode

// Switches the display to width x height for full-screen windows, the
// colour depth as it is. Answers true when the display has that mode;
// false leaves the display as it is. A full-screen window takes the mode
// while it is shown.
bool qxp_ChangeDisplayMode(int width, int height);

// Puts the display back to its own mode (a full-screen window leaves
// full-screen). Nothing when it was not switched.
void qxp_RestoreDisplayMode();

// True while the display is switched by qxp_ChangeDisplayMode.
bool qxp_DisplayModeSwitched();

// The screen's size: the switched mode while switched, else the display's
// own. Answers false, with width and height 0, when there is no display.
bool qxp_GetScreenSize(int& width, int& height);

// ---------------------------------------------------------------------------
// the window

// Makes the window, hidden, with a window procedure: a window of
// width x height that can carry a GL context, full-screen with
// QXP_WINDOW_FULLSCREEN. It sends proc WM_GETMINMAXINFO (the track sizes it
// gives become the window's limits), then WM_CREATE, then WM_SIZE with the
// window's size. Answers NULL, with nothing left open, when the window
// cannot be made (qxp_WindowError says why) or WM_CREATE answers -1, or
// while another window exists.
HWND qxp_CreateWindow(const char* title, int width, int height, unsigned flags, qxp_WndProc proc);

// Shows the window, raises it and gives it the keyboard focus.
void qxp_ShowWindow(HWND hWnd);

// Sends WM_DESTROY to the window's procedure, then closes the window.
// Answers false for NULL or a window that is already being destroyed.
bool qxp_DestroyWindow(HWND hWnd);

// The window's device context: the GL window drawn into.
HDC qxp_GetDC(HWND hWnd);

// The one window (NULL when there is none).
HWND qxp_GetWindow();

// Calls the window procedure at once and answers its answer (0 for NULL).
LRESULT qxp_SendMessage(HWND hWnd, uint32_t message, WPARAM wParam, LPARAM lParam);

// What a window does with a message its procedure leaves alone: WM_CLOSE
// destroys the window; WM_SETCURSOR shows the arrow cursor. Everything
// else, and a caption press (a full-screen window cannot be dragged), does
// nothing. Answers 0.
LRESULT qxp_DefWindowProc(HWND hWnd, uint32_t message, WPARAM wParam, LPARAM lParam);

// Hands a message taken from the queue to the window's procedure and
// answers its answer (0 when there is no window).
LRESULT qxp_DispatchMessage(const qxp_Msg& msg);

// Posts WM_QUIT with the exit code.
void qxp_PostQuitMessage(int exitCode);

// Shows or hides the mouse cursor.
void qxp_ShowCursor(bool show);

// The reason of the last failure of qxp_CreateWindow ("" when none).
const char* qxp_WindowError();

// ---------------------------------------------------------------------------
// the message loop

// Turns the waiting window events into messages (see the table above).
// Main thread only.
void qxp_PumpWindowEvents();

// Pumps the window events, then peeks at the queue (qxp_PeekMessage).
bool qxp_PeekWindowMessage(qxp_Msg& msg, bool remove);

// Waits until a message is in the queue, pumping the window events
// meanwhile. The thread sleeps while nothing comes: in SDL's event wait,
// from which a post of another thread wakes it.
void qxp_WaitWindowMessage();

// The same for at most timeoutMs milliseconds (told on SDL's millisecond
// clock, so up to one less): answers true when a message is in the queue,
// false when the time ran out.
bool qxp_WaitWindowMessage(uint32_t timeoutMs);

// Puts a key event into the window's events as the keyboard would (key is
// a PlatformKeys.h key code); the next pump reads it.
void qxp_PushKeyEvent(int key, bool down);

#endif
