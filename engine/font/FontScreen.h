// FontScreen.h: the screen space both fonts draw their text in (local to
// the font library; CQXFont and CQXFontEx share it).
//
// Text is drawn with texturing on, depth test and lighting off, in an
// orthographic projection of the viewport's size (origin at the lower left,
// depth -1 to 300) and an identity modelview; everything is put back as it
// was afterwards, depth testing back on.
#ifndef QX_FONT_SCREEN_H
#define QX_FONT_SCREEN_H

#include <cstdarg>
#include <cstddef>

// Saves the enables of texturing, the depth test and lighting and the 2D
// texture binding, pushes both matrices and sets the screen space of the
// viewport (x, y, width, height).
void qxh_FontScreenBegin(const int* viewport);
// Pops the matrices and puts back what qxh_FontScreenBegin saved (GL as
// popping the enable, colour-buffer and texture attributes leaves it), the
// depth function left at GL_LEQUAL.
void qxh_FontScreenEnd();
// The formatted text in buffer of size characters (cut to fit, always
// terminated; empty when the format fails or is null).
void qxh_FontFormat(char* buffer, size_t size, const char* format, va_list args);

#endif
