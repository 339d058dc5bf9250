// QXFont.h: the grid font.
//
// Draws printf-formatted text in screen pixels from one glyph atlas cut into
// a grid of equal cells (16 x 16 by default); the cell of a character is
// given by its code taken as an unsigned byte, cells numbered row by row from
// the top-left of the image.
//
// Nearly all of the font's state (texture, glyph size, gap, alignment,
// styles, colours, cell map) is state of the library shared by every CQXFont:
// constructing any CQXFont resets the settings, and a setting made through
// one object applies to all. Each object keeps only the viewport it measured
// when it loaded the font, and its shadow gap.
#ifndef QX_FONT_H
#define QX_FONT_H

#include <cstdarg>
#include <cstdint>

class CQXFont {
public:
    // Resets the shared settings; shadow gap 3.
    CQXFont();
    // Deletes the shared texture (every CQXFont draws with it).
    ~CQXFont();

    // Loads a 16 x 16 atlas as the shared texture and measures the current
    // viewport into this object; answers 1 (a missing image gives the
    // texture loader's message and placeholder).
    int fontLoad(const char* path);
    // The same with rows x columns cells; answers 0 and changes nothing
    // unless both are positive and rows x columns is 256.
    int fontLoadEx(const char* path, int rows, int columns);

    // Formats (at most 1023 characters, longer output cut) and draws the text
    // with its lower-left corner at (x, y) pixels, in the settings below.
    // Answers 1; 0 and draws nothing before this object has loaded an atlas.
    int fontDrawString(int x, int y, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

    // 0 text starts at x, 1 centred on x, 2 ends at x.
    void fontSetFormat(int format);
    // 1: advance by each character's width; other: by the gap alone.
    void fontSetTruetype(int proportional);
    // Pixels added per character.
    void fontSetGap(int gap);
    // Non-zero: a shadow copy is drawn first.
    void fontSetShadow(int shadow);
    // Glyph quad size in pixels.
    void fontSize(int s);
    void fontSize(int w, int h);
    // This object's shadow offset in pixels (right and down).
    void fontSetShadowGap(short gap);

    // Text colour (alpha 1 for the forms without it).
    void fontColor(float r, float g, float b);
    void fontColorA(float r, float g, float b, float a);
    void fontColorp(const float* rgb);
    void fontColorAp(const float* rgba);
    // Shadow colour, the same four forms.
    void fontShadowColor(float r, float g, float b);
    void fontShadowColorA(float r, float g, float b, float a);
    void fontShadowColorp(const float* rgb);
    void fontShadowColorAp(const float* rgba);
    // Gradient colour, the same four forms (kept, not drawn).
    void fontGradientColor(float r, float g, float b);
    void fontGradientColorA(float r, float g, float b, float a);
    void fontGradientColorp(const float* rgb);
    void fontGradientColorAp(const float* rgba);
    // Gradient flag on (kept, not drawn).
    void fontGradient();

    // Width of s laid out with glyph width size: the sum over its characters
    // of size + width[code] - 16.
    int GetSubreplen(const char* s, int size);

    uint32_t m_uReserved;   // not used
    int m_iViewport[4];     // x, y, width, height measured by the loaders
    int m_iViewWidth04;     // 0.4 x viewport width (kept, not used for drawing)
    int m_iViewHeight04;    // 0.4 x viewport height (kept, not used for drawing)
    short m_sShadowGap;     // shadow offset in pixels

private:
    friend class CQXFontProbe;   // test access to the token parser

    // Shared settings to their defaults.
    void fontReset();
    // The cell map of the current grid.
    void fontMakeMap();
    // One glyph quad at (x, y); second selects the shadow colour.
    void fontDrawChar(unsigned char c, int x, int y, int second);
    // One character with its bold and shadow copies.
    void fontRenderChar(unsigned char c, int x, int y, int shadowPass);
    // Formats into buffer (1024 bytes).
    void fontReprintf(char* buffer, const char* format, va_list args);
    // Both passes of the text at (x, y).
    void fontWalkString(const char* text, int x, int y);
    // One pass of the text laid out from (x, y).
    void fontWalkPass(const char* text, int x, int y, int shadowPass);
    // 1: the drawing state of a string; 0: back to the caller's.
    void fontSetModes(int begin);
    void fontForeColorReset();
    void fontShadowColorReset();
    void fontGradientColorReset();
    // Stores a region (drawing ignores it).
    void fontRegion(int x, int y, int w, int h);
    // Scissoring is not used; both do nothing.
    void fontScissorNormal();
    void fontScissorTextRegion();
    // How often c occurs in s.
    int fontGetCharHits(const char* s, char c);
    // An escape token at s (a backslash) with the pen at x, y; answers the
    // token's length after the backslash, 0 or -1 (see the source).
    int fontSlashParser(const char* s, int* x, int* y);
    // "(r g b)" or "(r g b a)" at s into the text colour; answers the
    // characters read, -1 when it does not parse.
    int fontSetColorFromToken(const char* s, int components);
    void fontBoldMode(int on);
    void fontItalicsMode(int on);
};

#endif
