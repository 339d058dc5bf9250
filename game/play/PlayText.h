// PlayText.h: one line of texture-font text of the play objects.
//
// The head-up display and the ranking draw their numbers and names through
// the three texture fonts of the boot (g_pFontText, g_pFontNum,
// g_pFontDigit): the font's texture is bound, then its colour, glyph size,
// gap and, where one is given, its render style (the width in pixels of the
// outline a font with an outline draws around its glyphs) are set and the
// formatted text is drawn with its first glyph's lower-left corner at
// (x, y) pixels.
#ifndef PLAY_TEXT_H
#define PLAY_TEXT_H

class CQXFontEx;

// Render style left as the font has it.
const int PLAY_TEXT_STYLE_KEEP = 0;

// The look of one line of text.
struct PlayTextStyle_t {
    float r, g, b, a;      // colour
    short width, height;   // glyph size in pixels
    short gap;             // pen advance per character (0 keeps the font's)
    int style;             // render style 1 or 2; PLAY_TEXT_STYLE_KEEP leaves it
};

// Draws the formatted text in font with the given look; nothing without a
// font.
void DrawPlayText(CQXFontEx* font, const PlayTextStyle_t& look, int x, int y, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

#endif
