// FontScreen.cpp: the screen space and the text formatting both fonts use.
#include "FontScreen.h"

#include <cstdio>

#include <GL/gl.h>

#include "QXGL.h"   // qx_ state and matrix calls

// ---- functions -----------------------------------------------------------

// What a line changes of GL's state and puts back: the enables of 2D
// texturing, the depth test and lighting, and the 2D texture binding (a
// font binds its atlas). Nothing else in the enable, colour-buffer and
// texture attributes is touched while a line is drawn, so putting back
// these alone leaves GL as popping those attribute groups would, without
// making GL take up its whole state again at the next draw.
struct FontScreenState {
    GLboolean texturing, depth, lighting;
    GLint texture;
};

// The saved states of the lines begun and not ended; past the last slot a
// line pushes the attribute groups instead.
static FontScreenState s_saved[4];
static int s_depth = 0;
static const int kSavedSlots = (int)(sizeof s_saved / sizeof s_saved[0]);

// Texturing on, depth test and lighting off, orthographic screen space of
// the viewport's size; the state it changes saved (or the attributes
// pushed), and both matrices pushed.
void qxh_FontScreenBegin(const int* viewport)
{
    if (s_depth < kSavedSlots) {
        FontScreenState& s = s_saved[s_depth];
        s.texturing = glIsEnabled(GL_TEXTURE_2D);
        s.depth = glIsEnabled(GL_DEPTH_TEST);
        s.lighting = glIsEnabled(GL_LIGHTING);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
        if (!s.texturing) qx_TextureEnable(1);
        if (s.depth) qx_Disable(GL_DEPTH_TEST);
        if (s.lighting) qx_LightingDisable();
    } else {
        qx_PushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);   // 0x46000
        qx_TextureEnable(1);
        qx_Disable(GL_DEPTH_TEST);
        qx_LightingDisable();
    }
    s_depth++;
    qx_MatrixMode(0);
    qx_PushMatrix();
    qx_MatrixMode(1);
    qx_PushMatrix();
    qx_LoadIdentity();
    qx_Ortho(0.0, viewport[2], 0.0, viewport[3], -1.0, 300.0);
    qx_MatrixMode(0);
    qx_PushMatrix();
    qx_LoadIdentity();
}

// The projection and both modelview levels popped, the depth function
// left at GL_LEQUAL (as the depth test's set-up leaves it), the saved
// state put back (or the attributes popped).
void qxh_FontScreenEnd()
{
    qx_MatrixMode(1);
    qx_PopMatrix();
    qx_MatrixMode(0);
    qx_PopMatrix();
    qx_PopMatrix();
    if (s_depth == 0)
        return;
    s_depth--;
    if (s_depth < kSavedSlots) {
        const FontScreenState& s = s_saved[s_depth];
        glDepthFunc(GL_LEQUAL);
        if (!s.texturing) qx_TextureDisable(1);
        if (s.depth) glEnable(GL_DEPTH_TEST);
        if (s.lighting) glEnable(GL_LIGHTING);
        GLint texture = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        if (texture != s.texture) glBindTexture(GL_TEXTURE_2D, (GLuint)s.texture);
    } else {
        qx_TextureDisable(1);
        qx_DepthEnable(3);
        qx_PopAttrib();
    }
}

// vsnprintf cuts long output to the buffer and always terminates.
void qxh_FontFormat(char* buffer, size_t size, const char* format, va_list args)
{
    if (std::vsnprintf(buffer, size, format ? format : "", args) < 0) buffer[0] = '\0';
}
