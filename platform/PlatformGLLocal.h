// PlatformGLLocal.h: what other platform modules (the game window's event
// loop) need of a GL window, kept out of the public header so nothing
// outside platform/ sees SDL.
#ifndef QX_PLATFORM_GL_LOCAL_H
#define QX_PLATFORM_GL_LOCAL_H

#include "PlatformGL.h"

struct SDL_Window;

// The SDL window behind dc (NULL for NULL).
SDL_Window* qxp_GLSdlWindow(HDC dc);

// Starts (or holds once more) SDL's video subsystem on a real display, or
// on the stand-in driver SDL_VIDEODRIVER names. Answers false with SDL's
// reason in SDL_GetError.
bool qxp_InitVideo();

#endif
