// QXFont.cpp: the grid font and its shared state.
//
// Text is drawn in an orthographic screen space of the viewport measured at
// load time, one textured quad per glyph (two or more with shadow and bold),
// through the engine's font quad helper. The settings live in one record of
// this library that every CQXFont object reads and writes.
#include "QXFont.h"

#include "FontScreen.h"   // the screen space and formatting shared with CQXFontEx
#include "QXGL.h"         // qx_ state calls, qxh_Font_DrawPlane2i, TexCoord_t
#include "QXTexture.h"    // qxu_Draw_TexLoad, qxu_Draw_TexDelete

#include <cstdio>
#include <cstdlib>

// ---- types ---------------------------------------------------------------

// Formatted text buffer: at most 1023 characters and the terminator.
static const int kTextBufferSize = 1024;

// Cells of the atlas; rows x columns must come to this.
static const int kCellCount = 256;

// Nominal width a character's advance is measured against.
static const int kNominalWidth = 16;

// Pixels the top edge of a glyph moves right with italics on.
static const int kItalicOffset = 8;

// The state every CQXFont shares.
struct FontShared_t {
    int gap;                       // pixels added per character
    int glyphWidth, glyphHeight;   // size of a drawn glyph quad
    int proportional;              // 1: advance by the width table
    int format;                    // 0 left, 1 centred, 2 right
    int shadow;                    // non-zero: shadow pass first
    int regionFlag;                // set by fontRegion (not drawn)
    int region[4];                 // x, y - h, w, h (not drawn)
    int gradient;                  // set by fontGradient (not drawn)
    int italic;                    // top-edge shift in pixels
    int bold;                      // 1: second copy one pixel right
    float foreColor[4];            // text colour
    float gradientColor[4];        // kept, not drawn
    float shadowColor[4];          // colour of the shadow pass
    float cellWidth, cellHeight;   // one cell in texture units
    int rows, columns;             // grid of the atlas
    uint32_t texture;              // GL texture of the atlas; 0 before a load
    TexCoord_t map[kCellCount];    // lower-left texture coordinate per code
};

// The width table: 16 for every code but the ones listed.
struct FontWidthTable_t {
    int width[256];

    constexpr FontWidthTable_t() : width()
    {
        const int pairs[][2] = {
            {32, 8}, {34, 8}, {39, 3}, {40, 4}, {41, 4}, {46, 5}, {47, 13}, {65, 13}, {66, 11}, {67, 11}, {68, 11}, {69, 10}, {70, 9}, {71, 12}, {72, 11}, {73, 4}, {74, 10}, {75, 12}, {76, 9}, {77, 13}, {78, 11}, {79, 12}, {80, 10}, {81, 12}, {82, 11}, {83, 11}, {84, 11}, {85, 11}, {86, 13}, {87, 12}, {88, 12}, {89, 13}, {90, 11}, {92, 13}, {96, 3}, {97, 10}, {98, 10}, {99, 10}, {100, 10}, {101, 10}, {102, 7}, {103, 10}, {104, 9}, {105, 4}, {106, 6}, {107, 10}, {108, 4}, {109, 13}, {110, 9}, {111, 10}, {112, 10}, {113, 10}, {114, 7}, {115, 9}, {116, 7}, {117, 9}, {118, 10}, {119, 13}, {120, 10}, {121, 10}, {122, 9}, {126, 8}};
        for (int i = 0; i < 256; ++i) width[i] = kNominalWidth;
        for (int d = '0'; d <= '9'; ++d) width[d] = 10;
        for (const auto& p : pairs) width[p[0]] = p[1];
    }
};

// ---- globals -------------------------------------------------------------

static FontShared_t s_font = {};

static constexpr FontWidthTable_t s_widths;

// ---- helpers -------------------------------------------------------------

// Copies n floats.
static void CopyColor(float* dst, const float* src, int n)
{
    for (int i = 0; i < n; ++i) dst[i] = src[i];
}

// Sets a colour of four floats.
static void SetColor(float* dst, float r, float g, float b, float a)
{
    dst[0] = r;
    dst[1] = g;
    dst[2] = b;
    dst[3] = a;
}

// ---- construction --------------------------------------------------------

CQXFont::CQXFont() : m_uReserved(0), m_iViewport{0, 0, 0, 0}, m_iViewWidth04(0), m_iViewHeight04(0),
                     m_sShadowGap(3)
{
    fontReset();
}

CQXFont::~CQXFont()
{
    // The id is forgotten with the texture, so a later destructor or load
    // cannot delete a texture GL has since handed to someone else.
    if (s_font.texture) qxu_Draw_TexDelete(s_font.texture);
    s_font.texture = 0;
}

void CQXFont::fontReset()
{
    s_font.gap = 12;
    s_font.glyphWidth = 12;
    s_font.glyphHeight = 12;
    s_font.proportional = 1;
    s_font.format = 0;
    s_font.shadow = 0;
    s_font.regionFlag = 0;
    for (int& r : s_font.region) r = 0;
    s_font.gradient = 0;
    s_font.italic = 0;
    s_font.bold = 0;
    fontForeColorReset();
    fontGradientColorReset();
    fontShadowColorReset();
    if (s_font.rows <= 0 || s_font.columns <= 0) {
        // First object of the process: the default grid until a load.
        s_font.rows = s_font.columns = 16;
        fontMakeMap();
    }
}

void CQXFont::fontForeColorReset()
{
    SetColor(s_font.foreColor, 1.0f, 1.0f, 1.0f, 1.0f);
}

void CQXFont::fontShadowColorReset()
{
    SetColor(s_font.shadowColor, 0.5f, 0.5f, 0.5f, 1.0f);
}

void CQXFont::fontGradientColorReset()
{
    SetColor(s_font.gradientColor, 0.5f, 0.5f, 0.5f, 1.0f);
}

// ---- loading -------------------------------------------------------------

// Cell n sits at column n % columns, row n / columns counted from the top:
// its lower-left corner is (column x cell width, 1 - (row + 1) x cell height).
// Computed per cell (not by stepping a float across the image) so the map
// always holds exactly rows x columns entries.
void CQXFont::fontMakeMap()
{
    s_font.cellWidth = 1.0f / static_cast<float>(s_font.columns);
    s_font.cellHeight = 1.0f / static_cast<float>(s_font.rows);
    int n = 0;
    for (int row = 0; row < s_font.rows; ++row)
        for (int col = 0; col < s_font.columns && n < kCellCount; ++col, ++n) {
            s_font.map[n].u = static_cast<float>(col) * s_font.cellWidth;
            s_font.map[n].v = 1.0f - static_cast<float>(row + 1) * s_font.cellHeight;
        }
}

int CQXFont::fontLoad(const char* path)
{
    return fontLoadEx(path, 16, 16);
}

int CQXFont::fontLoadEx(const char* path, int rows, int columns)
{
    // A grid that does not give exactly 256 cells (negative counts included,
    // whose product may still be 256) changes nothing.
    if (rows <= 0 || columns <= 0 || static_cast<long long>(rows) * columns != kCellCount) return 0;

    qx_PushAttrib(GL_TEXTURE_BIT);
    qx_GetViewport(m_iViewport);
    m_iViewWidth04 = static_cast<int>(0.4 * m_iViewport[2]);
    m_iViewHeight04 = static_cast<int>(0.4 * m_iViewport[3]);
    s_font.rows = rows;
    s_font.columns = columns;
    fontMakeMap();
    const uint32_t previous = s_font.texture;
    s_font.texture = qxu_Draw_TexLoad(path);
    // The replaced atlas is the font's own; nobody else can reach it now.
    if (previous && previous != s_font.texture) qxu_Draw_TexDelete(previous);
    qx_PopAttrib();
    return 1;
}

// ---- settings ------------------------------------------------------------

void CQXFont::fontSetFormat(int format) { s_font.format = format; }
void CQXFont::fontSetTruetype(int proportional) { s_font.proportional = proportional; }
void CQXFont::fontSetGap(int gap) { s_font.gap = gap; }
void CQXFont::fontSetShadow(int shadow) { s_font.shadow = shadow; }
void CQXFont::fontSize(int s) { fontSize(s, s); }

void CQXFont::fontSize(int w, int h)
{
    s_font.glyphWidth = w;
    s_font.glyphHeight = h;
}

void CQXFont::fontSetShadowGap(short gap) { m_sShadowGap = gap; }

void CQXFont::fontColor(float r, float g, float b) { SetColor(s_font.foreColor, r, g, b, 1.0f); }
void CQXFont::fontColorA(float r, float g, float b, float a) { SetColor(s_font.foreColor, r, g, b, a); }

void CQXFont::fontColorp(const float* rgb)
{
    CopyColor(s_font.foreColor, rgb, 3);
    s_font.foreColor[3] = 1.0f;
}

void CQXFont::fontColorAp(const float* rgba) { CopyColor(s_font.foreColor, rgba, 4); }

void CQXFont::fontShadowColor(float r, float g, float b) { SetColor(s_font.shadowColor, r, g, b, 1.0f); }

void CQXFont::fontShadowColorA(float r, float g, float b, float a)
{
    SetColor(s_font.shadowColor, r, g, b, a);
}

void CQXFont::fontShadowColorp(const float* rgb)
{
    CopyColor(s_font.shadowColor, rgb, 3);
    s_font.shadowColor[3] = 1.0f;
}

void CQXFont::fontShadowColorAp(const float* rgba) { CopyColor(s_font.shadowColor, rgba, 4); }

void CQXFont::fontGradientColor(float r, float g, float b)
{
    SetColor(s_font.gradientColor, r, g, b, 1.0f);
}

void CQXFont::fontGradientColorA(float r, float g, float b, float a)
{
    SetColor(s_font.gradientColor, r, g, b, a);
}

void CQXFont::fontGradientColorp(const float* rgb)
{
    CopyColor(s_font.gradientColor, rgb, 3);
    s_font.gradientColor[3] = 1.0f;
}

void CQXFont::fontGradientColorAp(const float* rgba) { CopyColor(s_font.gradientColor, rgba, 4); }

void CQXFont::fontGradient() { s_font.gradient = 1; }

void CQXFont::fontRegion(int x, int y, int w, int h)
{
    s_font.regionFlag = 1;
    s_font.region[0] = x;
    s_font.region[1] = y - h;
    s_font.region[2] = w;
    s_font.region[3] = h;
}

void CQXFont::fontScissorNormal() {}
void CQXFont::fontScissorTextRegion() {}

void CQXFont::fontBoldMode(int on) { s_font.bold = on ? 1 : 0; }
void CQXFont::fontItalicsMode(int on) { s_font.italic = on ? kItalicOffset : 0; }

// ---- measuring -----------------------------------------------------------

int CQXFont::GetSubreplen(const char* s, int size)
{
    int total = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); p && *p; ++p)
        total += size + s_widths.width[*p] - kNominalWidth;
    return total;
}

int CQXFont::fontGetCharHits(const char* s, char c)
{
    int hits = 0;
    for (const char* p = s; p && *p; ++p)
        if (*p == c) ++hits;
    return hits;
}

// ---- drawing -------------------------------------------------------------

int CQXFont::fontDrawString(int x, int y, const char* format, ...)
{
    // Nothing to draw with before an atlas is loaded, nor a screen space to
    // draw in before this object has measured its viewport.
    if (!s_font.texture || m_iViewport[2] <= 0 || m_iViewport[3] <= 0) return 0;

    char text[kTextBufferSize];
    va_list args;
    va_start(args, format);
    fontReprintf(text, format, args);
    va_end(args);

    fontSetModes(1);
    qxh_Font_BeginPlanes();   // the line's quads in one draw
    fontWalkString(text, x, y);
    qxh_Font_EndPlanes();
    fontSetModes(0);
    return 1;
}

void CQXFont::fontReprintf(char* buffer, const char* format, va_list args)
{
    // Long output is cut at 1023 characters.
    qxh_FontFormat(buffer, kTextBufferSize, format, args);
}

void CQXFont::fontSetModes(int begin)
{
    if (begin) {
        qxh_FontScreenBegin(m_iViewport);
        qx_BindTexture(1, s_font.texture);
    } else {
        qxh_FontScreenEnd();
    }
}

// Without a shadow one foreground pass; with it a shadow pass offset by the
// shadow gap (right and down), then the foreground pass.
void CQXFont::fontWalkString(const char* text, int x, int y)
{
    if (s_font.shadow == 0) {
        fontWalkPass(text, x, y, 0);
        return;
    }
    fontWalkPass(text, x + m_sShadowGap, y - m_sShadowGap, 1);
    s_font.shadow = 0;
    fontWalkPass(text, x, y, 0);
    s_font.shadow = 1;
}

// Every byte, newline and tab included, is drawn as its cell.
void CQXFont::fontWalkPass(const char* text, int x, int y, int shadowPass)
{
    const int width = GetSubreplen(text, s_font.glyphWidth);
    int pen = x;
    if (s_font.format == 1) pen = x - width / 2;
    else if (s_font.format == 2) pen = x - width;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        fontRenderChar(*p, pen, y, shadowPass);
        pen += (s_font.proportional == 1) ? s_font.gap + s_widths.width[*p] - kNominalWidth : s_font.gap;
    }
}

void CQXFont::fontRenderChar(unsigned char c, int x, int y, int shadowPass)
{
    if (shadowPass) fontDrawChar(c, x + (s_font.bold ? 2 : 3), y + 1, 1);
    fontDrawChar(c, x, y, shadowPass);
    if (s_font.bold) fontDrawChar(c, x + 1, y, shadowPass);
}

void CQXFont::fontDrawChar(unsigned char c, int x, int y, int second)
{
    const int w = s_font.glyphWidth, h = s_font.glyphHeight, k = s_font.italic;
    const TexCoord_t cell = s_font.map[c];
    TexCoord_t t[4] = {{cell.u, cell.v},
                       {cell.u + s_font.cellWidth, cell.v},
                       {cell.u + s_font.cellWidth, cell.v + s_font.cellHeight},
                       {cell.u, cell.v + s_font.cellHeight}};
    TexVerti_t v[4] = {{x, y, 0}, {x + w, y, 0}, {x + w + k, y + h, 0}, {x + k, y + h, 0}};
    qxh_Font_DrawPlane2i(t, v, second ? 1 : 0, s_font.foreColor, s_font.shadowColor);
}

// ---- escape tokens -------------------------------------------------------

int CQXFont::fontSetColorFromToken(const char* s, int components)
{
    const char* p = s;
    if (*p != '(') return -1;
    ++p;
    long values[4] = {0, 0, 0, 255};
    for (int i = 0; i < components; ++i) {
        char* end = nullptr;
        values[i] = std::strtol(p, &end, 10);
        if (end == p) return -1;
        p = end;
    }
    if (*p != ')') return -1;
    ++p;
    for (int i = 0; i < 4; ++i) s_font.foreColor[i] = static_cast<float>(values[i]) / 255.0f;
    if (components == 3) s_font.foreColor[3] = 1.0f;
    return static_cast<int>(p - s);
}

// After the backslash: c(r g b) or a(r g b a) set the text colour, b+ / b-
// bold, i+ / i- italics; for these the pen steps back one glyph (the caller
// advances over the token) and the answer is the token's length after the
// backslash, or -1 when its values or sign do not parse. A backslash at the
// end answers 0; before any other character it draws its own glyph and
// answers 0.
int CQXFont::fontSlashParser(const char* s, int* x, int* y)
{
    const char letter = s[1];
    if (letter == '\0') return 0;
    int length = -1;
    if (letter == 'c' || letter == 'a') {
        const int read = fontSetColorFromToken(s + 2, letter == 'c' ? 3 : 4);
        if (read >= 0) length = 1 + read;
    } else if (letter == 'b' || letter == 'i') {
        const char sign = s[2];
        if (sign == '+' || sign == '-') {
            if (letter == 'b') fontBoldMode(sign == '+');
            else fontItalicsMode(sign == '+');
            length = 2;
        }
    } else {
        fontDrawChar('\\', *x, *y, 0);
        return 0;
    }
    if (length < 0) return -1;
    *x -= s_font.glyphWidth;
    return length;
}
