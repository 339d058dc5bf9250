// TextureFontCapture.h: the lines of text a texture font drew, read back
// from feedback mode.
//
// A texture font (CQXFontEx) draws one textured quad per character from its
// cell map; a quad whose texture coordinates span exactly one cell of the
// given font names that cell's character. An outlined font draws a grown,
// opaque black copy of each glyph first; such copies are left out. Glyphs
// on one baseline, of one size and colour, each one pen step after the
// previous (the step set by the line's first two glyphs), are one line of
// text. Quads of other fonts and of pictures are left out.
#ifndef QX_TEST_TEXTUREFONTCAPTURE_H
#define QX_TEST_TEXTUREFONTCAPTURE_H

#include "GLContext.h"

#include <string>
#include <vector>

class CQXFontEx;

// One line of texture-font text.
struct qxt_FontText {
    std::string text;    // the characters in drawing order
    int x, y;            // lower-left corner of the first glyph (window pixels, rounded)
    int width, height;   // glyph size in pixels (rounded)
    float r, g, b, a;    // its colour
};

// The lines of text font drew among the feedback items, in drawing order.
std::vector<qxt_FontText> qxt_FontTexts(const std::vector<qxt_FeedbackItem>& items, const CQXFontEx& font);

// The first line whose text is text; null when there is none.
const qxt_FontText* qxt_FindFontText(const std::vector<qxt_FontText>& lines, const std::string& text);

// The first line that starts at (x, y); null when there is none.
const qxt_FontText* qxt_FontTextAt(const std::vector<qxt_FontText>& lines, int x, int y);

#endif
