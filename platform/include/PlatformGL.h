// PlatformGL.h: the window with an OpenGL context, and its buffer swap.
//
// The engine draws with OpenGL 1.1 (compatibility profile) into one context
// on one window. A window here is what the engine's Windows heritage calls a
// device context (HDC); a GL context is an HGLRC. The layer remembers the
// window whose context was made current last, so the engine's frame end can
// swap it without being handed the window again.
//
// Extension support is answered from the GL_EXTENSIONS string only: the
// proc-address lookup hands back a non-null pointer even for a made-up name.
#ifndef QX_PLATFORM_GL_H
#define QX_PLATFORM_GL_H

// ---- types ---------------------------------------------------------------

struct qxp_GLWindow;    // a window that can carry a GL context
struct qxp_GLContext;   // a GL context

typedef qxp_GLWindow* HDC;      // device context: the window drawn into
typedef qxp_GLContext* HGLRC;   // GL rendering context

// Window flags for qxp_GLCreateWindow / qxp_GLOpen.
enum {
    QXP_GL_HIDDEN = 1,       // never shown (tests, CI)
    QXP_GL_FULLSCREEN = 2,   // full-screen at the given size
};

// ---- window and context --------------------------------------------------

// Opens a window of width x height that can carry a GL context (starts the
// video subsystem when needed). Answers NULL on failure (see qxp_GLError).
HDC qxp_GLCreateWindow(const char* title, int width, int height, unsigned flags);

// Closes a window made by qxp_GLCreateWindow (NULL is ignored). A window
// that is current is released from being current first.
void qxp_GLDestroyWindow(HDC dc);

// Creates an OpenGL compatibility context on the window and makes it
// current on it. Answers NULL on failure (see qxp_GLError).
HGLRC qxp_GLCreateContext(HDC dc);

// Makes rc current on dc; (NULL, NULL) releases the current context.
// Answers false on failure, keeping what was current.
bool qxp_GLMakeCurrent(HDC dc, HGLRC rc);

// Deletes a context (NULL is ignored); a current context is released first.
void qxp_GLDeleteContext(HGLRC rc);

// The window and context made current last (NULL when none).
HDC qxp_GLCurrentWindow();
HGLRC qxp_GLCurrentContext();

// One call for the common case: a window with a current context. The
// hidden 640 x 480 window of the tests is qxp_GLOpen(640, 480, QXP_GL_HIDDEN).
// Answers NULL on failure, with nothing left open.
HDC qxp_GLOpen(int width, int height, unsigned flags);

// Closes what qxp_GLOpen opened: the window's context, then the window.
void qxp_GLClose(HDC dc);

// ---- drawing -------------------------------------------------------------

// Swaps the front and back buffers of dc and waits until the driver has
// drawn everything sent before; answers false for NULL.
bool qxp_GLSwapWindow(HDC dc);

// Swaps the buffers of the current window; answers false when none.
bool qxp_GLSwap();

// ---- extensions ----------------------------------------------------------

// The entry point of a GL function by name (may be non-NULL for a name the
// driver does not have; never use it to decide support). NULL without a
// current context or for a NULL name.
void* qxp_GLGetProcAddress(const char* name);

// True when name is one of the space-separated names of the current
// context's GL_EXTENSIONS (whole names only). False without a context.
bool qxp_GLHasExtension(const char* name);

// ---- pixel format ----------------------------------------------------------

// The frame-buffer format a window's GL context is made with.
struct qxp_GLPixelFormat {
    int colourBits;      // red + green + blue bits (24: 8 each)
    int alphaBits;       // 0: no alpha channel
    int depthBits;       // depth-buffer bits
    int stencilBits;     // 0: no stencil buffer
    bool doubleBuffer;   // front and back buffer
};

// Gives dc the frame-buffer format nearest to pf. The driver fixes a
// window's format when the window is made, so the window is made anew with
// it (title, size, position, full-screen mode and shown or hidden kept),
// asking for 24 and then 16 depth bits when the driver has none with as
// many as pf asks for. Only before a context is made on dc. Answers false,
// with the window as it was, when no format was accepted.
bool qxp_GLSetPixelFormat(HDC dc, const qxp_GLPixelFormat& pf);

// ---- errors --------------------------------------------------------------

// The text of the last failure of this module ("" when none).
const char* qxp_GLError();

#endif
