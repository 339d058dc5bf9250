// FuzzGL.cpp: the one GL context of a drawing fuzz target.
#include "FuzzGL.h"

#include <cstdio>
#include <cstdlib>

#include <GL/gl.h>

#include "PlatformGL.h"

void qxf_OpenGL()
{
    static HDC dc = nullptr;
    // Later inputs reuse the context and leave the viewport as it stands.
    if (dc != nullptr)
        return;
    dc = qxp_GLOpen(640, 480, QXP_GL_HIDDEN);
    // glGetString answers null when no context is current, so a window handle alone does not pass.
    if (dc == nullptr || glGetString(GL_VERSION) == nullptr) {
        std::fprintf(stderr, "cannot open a GL context (SDL_VIDEODRIVER=offscreen where there is no display): %s\n",
                     qxp_GLError());
        std::abort();
    }
    glViewport(0, 0, 640, 480);
}
