// PlatformWindow.cpp: the game window on SDL, SDL's events turned into
// window messages, and the display mode of full-screen windows.
//
// SDL changes the display mode through a full-screen window, so switching
// the mode records it and hands it to the full-screen window, which takes
// it while shown; restoring takes the window out of full-screen. The video
// subsystem stays started while the display is switched.
#include "PlatformWindow.h"
#include "PlatformGLLocal.h"
#include "PlatformKeys.h"

#include <SDL.h>   // windows, display modes, events, cursor

#include <algorithm>
#include <atomic>
#include <string>

// ---------------------------------------------------------------------------
// types

struct qxp_Window {
    HDC dc;             // the GL window behind it
    qxp_WndProc proc;   // its window procedure
    bool destroying;    // WM_DESTROY has been sent
    bool minimised;     // as the last minimise or restore event said
};

// ---------------------------------------------------------------------------
// globals

static HWND s_window = nullptr;                       // the one window
static bool s_switched = false;                       // the display is switched
static SDL_DisplayMode s_mode;                        // the mode it is switched to
static std::string s_error;                           // last failure of qxp_CreateWindow
static std::atomic<bool> s_waitingForEvents{false};   // the main thread sleeps in SDL's event wait

// ---------------------------------------------------------------------------
// display mode

bool qxp_ChangeDisplayMode(int width, int height)
{
    if (width <= 0 || height <= 0) return false;
    if (!qxp_InitVideo()) return false;
    SDL_DisplayMode desktop;
    SDL_DisplayMode want;
    SDL_DisplayMode got;
    bool ok = SDL_GetDesktopDisplayMode(0, &desktop) == 0;
    if (ok) {
        // Width and height only: the colour format and rate stay the desktop's.
        want = desktop;
        want.w = width;
        want.h = height;
        want.refresh_rate = 0;
        ok = SDL_GetClosestDisplayMode(0, &want, &got) != nullptr && got.w == width &&
             got.h == height;
    }
    if (!ok) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (s_switched) SDL_QuitSubSystem(SDL_INIT_VIDEO);   // one hold while switched
    s_mode = got;
    s_switched = true;
    if (s_window) SDL_SetWindowDisplayMode(qxp_GLSdlWindow(s_window->dc), &s_mode);
    return true;
}

void qxp_RestoreDisplayMode()
{
    if (!s_switched) return;
    s_switched = false;
    if (s_window) {
        SDL_Window* w = qxp_GLSdlWindow(s_window->dc);
        if (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(w, 0);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool qxp_DisplayModeSwitched()
{
    return s_switched;
}

bool qxp_GetScreenSize(int& width, int& height)
{
    width = height = 0;
    if (s_switched) {
        width = s_mode.w;
        height = s_mode.h;
        return true;
    }
    if (!qxp_InitVideo()) return false;
    SDL_DisplayMode desktop;
    const bool ok = SDL_GetDesktopDisplayMode(0, &desktop) == 0;
    if (ok) {
        width = desktop.w;
        height = desktop.h;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

// ---------------------------------------------------------------------------
// the window

// width and height packed into a message parameter.
static LPARAM PackSize(int width, int height)
{
    return static_cast<LPARAM>((static_cast<uint32_t>(width) & 0xFFFF) |
                               ((static_cast<uint32_t>(height) & 0xFFFF) << 16));
}

HWND qxp_CreateWindow(const char* title, int width, int height, unsigned flags, qxp_WndProc proc)
{
    s_error.clear();
    if (s_window) {
        s_error = "the game window exists already";
        return nullptr;
    }
    if (!proc) {
        s_error = "a window needs a window procedure";
        return nullptr;
    }
    const bool fullscreen = (flags & QXP_WINDOW_FULLSCREEN) != 0;
    HDC dc = qxp_GLCreateWindow(title, width, height,
                                QXP_GL_HIDDEN | (fullscreen ? QXP_GL_FULLSCREEN : 0));
    if (!dc) {
        s_error = qxp_GLError();
        return nullptr;
    }
    if (fullscreen && s_switched) SDL_SetWindowDisplayMode(qxp_GLSdlWindow(dc), &s_mode);

    HWND hWnd = new qxp_Window{dc, proc, false, false};
    s_window = hWnd;

    int screenW = 0, screenH = 0;
    qxp_GetScreenSize(screenW, screenH);
    qxp_MinMaxInfo limits = {{screenW, screenH}, {0, 0}, {1, 1}, {screenW, screenH}};
    proc(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));

    if (proc(hWnd, WM_CREATE, 0, 0) == -1) {
        s_error = "the window procedure refused the window";
        qxp_DestroyWindow(hWnd);
        return nullptr;
    }
    // WM_CREATE may have made the SDL window anew (its pixel format).
    SDL_Window* w = qxp_GLSdlWindow(dc);
    if (limits.minTrackSize.x > 0 && limits.minTrackSize.y > 0)
        SDL_SetWindowMinimumSize(w, limits.minTrackSize.x, limits.minTrackSize.y);
    if (limits.maxTrackSize.x > 0 && limits.maxTrackSize.y > 0)
        SDL_SetWindowMaximumSize(w, limits.maxTrackSize.x, limits.maxTrackSize.y);
    int cw = 0, ch = 0;
    SDL_GetWindowSize(w, &cw, &ch);
    proc(hWnd, WM_SIZE, SIZE_RESTORED, PackSize(cw, ch));
    return hWnd;
}

void qxp_ShowWindow(HWND hWnd)
{
    if (!hWnd) return;
    SDL_Window* w = qxp_GLSdlWindow(hWnd->dc);
    SDL_ShowWindow(w);
    SDL_RaiseWindow(w);
}

bool qxp_DestroyWindow(HWND hWnd)
{
    if (!hWnd || hWnd->destroying) return false;
    hWnd->destroying = true;
    hWnd->proc(hWnd, WM_DESTROY, 0, 0);
    qxp_GLDestroyWindow(hWnd->dc);
    if (s_window == hWnd) s_window = nullptr;
    delete hWnd;
    // The key-ups of keys held now went with the window: the next window
    // starts with every key up, as the first one does.
    qxp_ReleaseAllKeys();
    return true;
}

HDC qxp_GetDC(HWND hWnd)
{
    return hWnd ? hWnd->dc : nullptr;
}

HWND qxp_GetWindow()
{
    return s_window;
}

LRESULT qxp_SendMessage(HWND hWnd, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    return hWnd ? hWnd->proc(hWnd, message, wParam, lParam) : 0;
}

LRESULT qxp_DefWindowProc(HWND hWnd, uint32_t message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_CLOSE:
        qxp_DestroyWindow(hWnd);
        break;
    case WM_SETCURSOR:
        qxp_ShowCursor(true);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT qxp_DispatchMessage(const qxp_Msg& msg)
{
    if (!s_window || msg.message == WM_QUIT) return 0;
    return s_window->proc(s_window, msg.message, msg.wParam, msg.lParam);
}

void qxp_PostQuitMessage(int exitCode)
{
    qxp_PostMessage(WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

void qxp_ShowCursor(bool show)
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

const char* qxp_WindowError()
{
    return s_error.c_str();
}

// ---------------------------------------------------------------------------
// the message loop

// The virtual-key code of an SDL key: Escape, F12, letters and digits.
static WPARAM VirtualKey(SDL_Keycode key)
{
    if (key == SDLK_ESCAPE) return VK_ESCAPE;
    if (key == SDLK_F12) return VK_F12;
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<WPARAM>(key - SDLK_a + 'A');
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<WPARAM>(key);
    return 0;
}

// WM_ACTIVATE's wParam: the activation state with the minimised word above.
static WPARAM ActivateParam(WPARAM state, bool minimised)
{
    return state | (minimised ? 0x10000u : 0u);
}

// The messages of one window event of the game window.
static void TranslateWindowEvent(const SDL_WindowEvent& e)
{
    SDL_Window* w = qxp_GLSdlWindow(s_window->dc);
    int cw = 0, ch = 0;
    switch (e.event) {
    case SDL_WINDOWEVENT_SHOWN:
        qxp_PostMessage(WM_ACTIVATE, ActivateParam(WA_ACTIVE, false), 0);
        qxp_PostMessage(WM_SETCURSOR, 0, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        qxp_PostMessage(WM_SIZE, SIZE_RESTORED, PackSize(e.data1, e.data2));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        s_window->minimised = true;
        qxp_PostMessage(WM_SIZE, SIZE_MINIMIZED, 0);
        qxp_PostMessage(WM_ACTIVATE, ActivateParam(WA_INACTIVE, true), 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        s_window->minimised = false;
        SDL_GetWindowSize(w, &cw, &ch);
        qxp_PostMessage(WM_SIZE, SIZE_RESTORED, PackSize(cw, ch));
        qxp_PostMessage(WM_ACTIVATE, ActivateParam(WA_ACTIVE, false), 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        qxp_PostMessage(WM_ACTIVATE, ActivateParam(WA_ACTIVE, s_window->minimised), 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // The key-ups of keys held now go to another window.
        qxp_ReleaseAllKeys();
        qxp_PostMessage(WM_ACTIVATE, ActivateParam(WA_INACTIVE, s_window->minimised), 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        qxp_PostMessage(WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
}

// The mouse buttons of an SDL button state as WM_MOUSEMOVE's flags.
static WPARAM MouseFlags(Uint32 state)
{
    WPARAM flags = 0;
    if (state & SDL_BUTTON_LMASK) flags |= MK_LBUTTON;
    if (state & SDL_BUTTON_RMASK) flags |= MK_RBUTTON;
    if (state & SDL_BUTTON_MMASK) flags |= MK_MBUTTON;
    return flags;
}

// The messages of one SDL event.
static void TranslateEvent(const SDL_Event& e, Uint32 id)
{
    switch (e.type) {
    case SDL_WINDOWEVENT:
        if (e.window.windowID == id) TranslateWindowEvent(e.window);
        break;
    case SDL_QUIT:
        qxp_PostMessage(WM_CLOSE, 0, 0);
        break;
    case SDL_KEYDOWN:
        qxp_SetKeyDown(e.key.keysym.sym, true);
        qxp_PostMessage(WM_KEYDOWN, VirtualKey(e.key.keysym.sym), e.key.repeat ? (1 | (1 << 30)) : 1);
        break;
    case SDL_KEYUP:
        qxp_SetKeyDown(e.key.keysym.sym, false);
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.windowID != id) break;
        qxp_PostMessage(WM_SETCURSOR, 0, 0);
        qxp_PostMessage(WM_MOUSEMOVE, MouseFlags(e.motion.state), PackSize(e.motion.x, e.motion.y));
        break;
    default:
        // The wake-up of a post (below) and everything the game has no use for.
        break;
    }
}

void qxp_PumpWindowEvents()
{
    if (!s_window) return;
    const Uint32 id = SDL_GetWindowID(qxp_GLSdlWindow(s_window->dc));
    SDL_Event e;
    while (s_window && SDL_PollEvent(&e)) TranslateEvent(e, id);
}

bool qxp_PeekWindowMessage(qxp_Msg& msg, bool remove)
{
    qxp_PumpWindowEvents();
    return qxp_PeekMessage(msg, remove);
}

// Window events and posted messages arrive by different ways. The main
// thread sleeps in SDL's event wait; while it does, a post from another
// thread pushes an event of no meaning that ends the wait.
static void WakeEventWait()
{
    if (!s_waitingForEvents.load()) return;
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
}

// True when the queue holds a message (it stays there).
static bool MessageWaiting()
{
    qxp_Msg msg;
    return qxp_PeekMessage(msg, false);
}

bool qxp_WaitWindowMessage(uint32_t timeoutMs)
{
    const Uint64 start = SDL_GetTicks64();
    for (;;) {
        qxp_PumpWindowEvents();
        if (MessageWaiting()) return true;
        const Uint64 passed = SDL_GetTicks64() - start;
        if (passed >= timeoutMs) return false;
        // (SDL takes an int: past 24 days the wait is cut, and begins again.)
        const Uint32 left = static_cast<Uint32>(std::min<Uint64>(timeoutMs - passed, 0x7FFFFFFF));
        if (!s_window || !SDL_WasInit(SDL_INIT_EVENTS)) {
            // No window events to wait for: the queue alone.
            return qxp_WaitMessage(left);
        }
        qxp_SetPostHook(WakeEventWait);
        s_waitingForEvents.store(true);
        SDL_Event e;
        int got = 0;
        // A post between the look above and the flag is seen here; one
        // after it wakes the wait.
        if (!MessageWaiting()) got = SDL_WaitEventTimeout(&e, static_cast<int>(left));
        s_waitingForEvents.store(false);
        if (got && s_window) TranslateEvent(e, SDL_GetWindowID(qxp_GLSdlWindow(s_window->dc)));
    }
}

void qxp_WaitWindowMessage()
{
    for (;;)
        if (qxp_WaitWindowMessage(1000)) return;
}

void qxp_PushKeyEvent(int key, bool down)
{
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.timestamp = SDL_GetTicks();
    e.key.windowID = s_window ? SDL_GetWindowID(qxp_GLSdlWindow(s_window->dc)) : 0;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}
