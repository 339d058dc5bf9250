// FontScreen.cpp: the screen space and the text formatting both fonts use.
#include "FontScreen.h"

#include <cstdio>

#include "QXGL.h"   // qx_ state and matrix calls

// ---- functions -----------------------------------------------------------

// Attributes and matrices pushed, texturing on, depth test and lighting off,
// orthographic screen space of the viewport's size.
void qxh_FontScreenBegin(const int* viewport)
{
    qx_PushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);   // 0x46000
    qx_MatrixMode(0);
    qx_PushMatrix();
    qx_TextureEnable(1);
    qx_Disable(GL_DEPTH_TEST);
    qx_LightingDisable();
    qx_MatrixMode(1);
    qx_PushMatrix();
    qx_LoadIdentity();
    qx_Ortho(0.0, viewport[2], 0.0, viewport[3], -1.0, 300.0);
    qx_MatrixMode(0);
    qx_PushMatrix();
    qx_LoadIdentity();
}

// The projection and both modelview levels popped, texturing off, depth
// testing on, the attributes popped.
void qxh_FontScreenEnd()
{
    qx_MatrixMode(1);
    qx_PopMatrix();
    qx_MatrixMode(0);
    qx_PopMatrix();
    qx_PopMatrix();
    qx_TextureDisable(1);
    qx_DepthEnable(3);
    qx_PopAttrib();
}

// vsnprintf cuts long output to the buffer and always terminates.
void qxh_FontFormat(char* buffer, size_t size, const char* format, va_list args)
{
    if (std::vsnprintf(buffer, size, format ? format : "", args) < 0) buffer[0] = '\0';
}
