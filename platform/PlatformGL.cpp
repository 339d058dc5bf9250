// PlatformGL.cpp: SDL windows with OpenGL compatibility contexts.
//
// SDL's video subsystem is started by the first window and stopped with the
// last. The window and context made current last are remembered so the
// engine's frame end can swap without being handed the window.
#include "PlatformGL.h"
#include "PlatformGLLocal.h"

#include <SDL.h>     // windows, GL contexts, proc addresses, buffer swap
#include <GL/gl.h>   // glGetString for the extension list, glFinish after a swap

#include <cstring>
#include <string>

// ---- types ---------------------------------------------------------------

struct qxp_GLWindow {
    SDL_Window* window;
    HGLRC opened;   // the context qxp_GLOpen made for it, else NULL
};

struct qxp_GLContext {
    SDL_GLContext context;
    HDC madeOn;   // the window it was created on
};

// ---- globals -------------------------------------------------------------

static HDC s_currentWindow = nullptr;
static HGLRC s_currentContext = nullptr;
static std::string s_error;

// ---- functions -----------------------------------------------------------

// Records a failure text, with SDL's own reason after it.
static void SetError(const char* what)
{
    s_error = what;
    const char* why = SDL_GetError();
    if (why && *why) {
        s_error += ": ";
        s_error += why;
    }
}

// The attributes of the engine's frame buffer: RGBA 8 bits each, a 24-bit
// depth buffer, double buffering, GL 1.1 in the compatibility profile. With
// plain set to true only the defaults SDL needs are kept (fallback).
static void SetContextAttributes(bool plain)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (plain) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

bool qxp_InitVideo()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // SDL falls back to its offscreen driver when no display answers,
        // and the game would then run unseen. Its stand-ins (offscreen,
        // dummy and the dummy with evdev input) are taken only when
        // SDL_VIDEODRIVER names them; otherwise only real displays are
        // tried, and SDL's reason tells why none opened.
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if (!asked || !*asked) {
            std::string real;
            for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) {
                const char* name = SDL_GetVideoDriver(i);
                if (!name || !std::strcmp(name, "offscreen") || !std::strcmp(name, "dummy") ||
                    !std::strcmp(name, "evdev"))
                    continue;
                if (!real.empty()) real += ',';
                real += name;
            }
            SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, real.c_str(), SDL_HINT_OVERRIDE);
        }
    }
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

HDC qxp_GLCreateWindow(const char* title, int width, int height, unsigned flags)
{
    s_error.clear();
    if (width <= 0 || height <= 0) {
        s_error = "window size must be positive";
        return nullptr;
    }
    if (!qxp_InitVideo()) {
        SetError("no display could be opened");
        return nullptr;
    }
    Uint32 sdlFlags = SDL_WINDOW_OPENGL;
    sdlFlags |= (flags & QXP_GL_HIDDEN) ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (flags & QXP_GL_FULLSCREEN) sdlFlags |= SDL_WINDOW_FULLSCREEN;

    SetContextAttributes(false);
    SDL_Window* w = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, width, height, sdlFlags);
    if (!w) {
        // Some drivers refuse the explicit attributes: take what they offer.
        SetContextAttributes(true);
        w = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, width, height, sdlFlags);
    }
    if (!w) {
        SetError("cannot open a GL window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    HDC dc = new qxp_GLWindow;
    dc->window = w;
    dc->opened = nullptr;
    return dc;
}

void qxp_GLDestroyWindow(HDC dc)
{
    if (!dc) return;
    if (s_currentWindow == dc) qxp_GLMakeCurrent(nullptr, nullptr);
    SDL_DestroyWindow(dc->window);
    delete dc;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

HGLRC qxp_GLCreateContext(HDC dc)
{
    s_error.clear();
    if (!dc) {
        s_error = "no window for the GL context";
        return nullptr;
    }
    SDL_GLContext c = SDL_GL_CreateContext(dc->window);
    if (!c) {
        // The window's attributes were fixed when it opened; a refused
        // version request is retried with the driver's default version.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        c = SDL_GL_CreateContext(dc->window);
    }
    if (!c) {
        SetError("cannot create a GL context");
        return nullptr;
    }
    HGLRC rc = new qxp_GLContext;
    rc->context = c;
    rc->madeOn = dc;
    // SDL makes a new context current.
    s_currentWindow = dc;
    s_currentContext = rc;
    return rc;
}

bool qxp_GLMakeCurrent(HDC dc, HGLRC rc)
{
    s_error.clear();
    if (!rc) {
        if (s_currentContext) SDL_GL_MakeCurrent(nullptr, nullptr);
        s_currentWindow = nullptr;
        s_currentContext = nullptr;
        return true;
    }
    if (!dc) {
        s_error = "no window to make the GL context current on";
        return false;
    }
    if (SDL_GL_MakeCurrent(dc->window, rc->context) != 0) {
        SetError("cannot make the GL context current");
        return false;
    }
    s_currentWindow = dc;
    s_currentContext = rc;
    return true;
}

void qxp_GLDeleteContext(HGLRC rc)
{
    if (!rc) return;
    if (s_currentContext == rc) qxp_GLMakeCurrent(nullptr, nullptr);
    if (rc->madeOn && rc->madeOn->opened == rc) rc->madeOn->opened = nullptr;
    SDL_GL_DeleteContext(rc->context);
    delete rc;
}

HDC qxp_GLCurrentWindow()
{
    return s_currentWindow;
}

HGLRC qxp_GLCurrentContext()
{
    return s_currentContext;
}

HDC qxp_GLOpen(int width, int height, unsigned flags)
{
    HDC dc = qxp_GLCreateWindow("Quaxvale3D", width, height, flags);
    if (!dc) return nullptr;
    HGLRC rc = qxp_GLCreateContext(dc);
    if (!rc) {
        std::string why = s_error;
        qxp_GLDestroyWindow(dc);
        s_error = why;
        return nullptr;
    }
    dc->opened = rc;
    return dc;
}

void qxp_GLClose(HDC dc)
{
    if (!dc) return;
    qxp_GLDeleteContext(dc->opened);
    qxp_GLDestroyWindow(dc);
}

bool qxp_GLSwapWindow(HDC dc)
{
    if (!dc) return false;
    SDL_GL_SwapWindow(dc->window);
    // The driver queues frames it has not drawn yet. When nothing paces the
    // swaps (no vertical sync, an offscreen window, frames run faster than
    // real time) that queue, and the memory its frames hold, grows without
    // end; waiting for the frame here keeps at most one in the driver.
    glFinish();
    return true;
}

bool qxp_GLSwap()
{
    return qxp_GLSwapWindow(s_currentWindow);
}

void* qxp_GLGetProcAddress(const char* name)
{
    if (!name || !s_currentContext) return nullptr;
    return SDL_GL_GetProcAddress(name);
}

bool qxp_GLHasExtension(const char* name)
{
    if (!name || !*name || std::strchr(name, ' ') || !s_currentContext) return false;
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!list) return false;
    const size_t n = std::strlen(name);
    // Whole space-separated names only: "GL_EXT_texture" must not match
    // "GL_EXT_texture3D".
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        bool startOk = (p == list) || p[-1] == ' ';
        bool endOk = p[n] == ' ' || p[n] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

const char* qxp_GLError()
{
    return s_error.c_str();
}

SDL_Window* qxp_GLSdlWindow(HDC dc)
{
    return dc ? dc->window : nullptr;
}

// ---- pixel format ----------------------------------------------------------

// The attributes of pf, with depthBits in place of its depth.
static void SetPixelFormatAttributes(const qxp_GLPixelFormat& pf, int depthBits)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, pf.doubleBuffer ? 1 : 0);
    const int channel = pf.colourBits / 3;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channel);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, pf.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, pf.stencilBits);
}

bool qxp_GLSetPixelFormat(HDC dc, const qxp_GLPixelFormat& pf)
{
    s_error.clear();
    if (!dc || dc->opened || s_currentWindow == dc) {
        s_error = "the pixel format is set before a GL context is made on the window";
        return false;
    }
    SDL_Window* old = dc->window;
    const std::string title = SDL_GetWindowTitle(old);
    const Uint32 keep = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_HIDDEN |
                        SDL_WINDOW_BORDERLESS | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALWAYS_ON_TOP;
    Uint32 flags = (SDL_GetWindowFlags(old) & keep) | SDL_WINDOW_OPENGL;
    if (!(flags & SDL_WINDOW_HIDDEN)) flags |= SDL_WINDOW_SHOWN;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(old, &x, &y);
    SDL_GetWindowSize(old, &w, &h);
    SDL_DisplayMode mode;
    const bool hasMode = SDL_GetWindowDisplayMode(old, &mode) == 0;

    // The depth asked for, then the usual smaller depths.
    const int depths[3] = {pf.depthBits, 24, 16};
    SDL_Window* made = nullptr;
    for (int i = 0; i < 3 && !made; i++) {
        if (i > 0 && (depths[i] >= pf.depthBits || depths[i] == depths[i - 1])) continue;
        SetPixelFormatAttributes(pf, depths[i]);
        made = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
    }
    if (!made) {
        SetError("no pixel format near the one asked for");
        return false;
    }
    if (hasMode) SDL_SetWindowDisplayMode(made, &mode);
    SDL_DestroyWindow(old);
    dc->window = made;
    return true;
}
