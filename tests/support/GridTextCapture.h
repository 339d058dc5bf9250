// GridTextCapture.h: the lines of text a grid font drew, read back from
// feedback mode.
//
// The grid font draws one textured quad per character from a 16 x 16 cell
// atlas; the quad's texture coordinates name the character. Consecutive
// glyph quads on one baseline, of one size and colour, each starting within
// one glyph width after the previous one, are one line of text. Quads that
// are not glyphs (pictures, models) are left out.
#ifndef QX_TEST_GRIDTEXTCAPTURE_H
#define QX_TEST_GRIDTEXTCAPTURE_H

#include "GLContext.h"

#include <string>
#include <vector>

// One line of grid-font text.
struct qxt_GridText {
    std::string text;   // the characters in drawing order
    int x, y;           // lower-left corner of the first glyph (window pixels, rounded)
    int size;           // glyph width in pixels (rounded)
    float r, g, b;      // its colour
};

// The lines of text among the feedback items, in drawing order.
std::vector<qxt_GridText> qxt_GridTexts(const std::vector<qxt_FeedbackItem>& items);

// The first line whose text is text; null when there is none.
const qxt_GridText* qxt_FindGridText(const std::vector<qxt_GridText>& lines, const std::string& text);

#endif
