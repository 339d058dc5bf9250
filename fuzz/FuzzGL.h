// FuzzGL.h: the GL context of the fuzz targets that draw what they load.
#ifndef QX_FUZZ_GL_H
#define QX_FUZZ_GL_H

// Opens the hidden 640 x 480 window and its GL context (SDL's offscreen
// driver where there is no display), once per process, and leaves it
// current for every input; aborts when it cannot (the run would draw
// nothing and prove nothing).
void qxf_OpenGL();

#endif
