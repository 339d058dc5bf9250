// QXFontEx.cpp: the texture font.
//
// Text is drawn in an orthographic screen space of the viewport measured by
// Init, one textured quad per glyph plus its shadow and outline copies,
// through the engine's font quad helper. The texture is bound by SetTexture,
// not here, so several strings can share one bind.
#include "QXFontEx.h"

#include "FontScreen.h"   // the screen space and formatting shared with CQXFont
#include "QXTexture.h"    // qxu_Draw_TexLoad, qxu_Draw_TexDelete

#include <cstdio>
#include <new>

// ---- types ---------------------------------------------------------------

// Formatted text buffer: at most 1023 characters and the terminator.
static const int kTextBufferSize = 1024;

// Glyph widths a tab moves the pen (before the gap).
static const int kTabGlyphs = 4;

// ---- globals -------------------------------------------------------------

// Colour of the outline copy.
static float s_outlineColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};

// ---- helpers -------------------------------------------------------------

// Sets a colour of four floats.
static void SetColor(float* dst, float r, float g, float b, float a)
{
    dst[0] = r;
    dst[1] = g;
    dst[2] = b;
    dst[3] = a;
}

// ---- construction --------------------------------------------------------

CQXFontEx::CQXFontEx()
    : m_iViewport{0, 0, 0, 0}, m_sViewWidth04(0), m_sViewHeight04(0), m_fSaveColor{1.0f, 1.0f, 1.0f, 1.0f},
      m_fColorFG{1.0f, 1.0f, 1.0f, 1.0f}, m_fColorBG{0.0f, 0.0f, 0.0f, 0.0f}, m_sGap(48), m_sWidth(48),
      m_sHeight(48), m_fCellWidth(0.0f), m_fCellHeight(0.0f), m_pTextureSize(new CQXVertex2<short>),
      m_pUseSize(new CQXVertex2<short>), m_pGrid(new CQXVertex2<short>), m_uTexture(QX_FONTEX_NOTEXTURE),
      m_pMap(nullptr), m_sCharNum(0), m_pCharList(nullptr), m_pTexCoord(new TexCoord_t[4]()),
      m_pVertex(new TexVerti_t[4]()), m_cShadow(0), m_sShadowGap(3), m_cOutLine(0), m_sOutLineGap(0)
{
    Reset();
}

CQXFontEx::~CQXFontEx()
{
    AutoDelete();
}

void CQXFontEx::AutoDelete()
{
    if (m_uTexture != QX_FONTEX_NOTEXTURE) qxu_Draw_TexDelete(m_uTexture);
    m_uTexture = QX_FONTEX_NOTEXTURE;
    delete[] m_pMap;
    m_pMap = nullptr;
    delete[] m_pTexCoord;
    m_pTexCoord = nullptr;
    delete[] m_pVertex;
    m_pVertex = nullptr;
    delete m_pTextureSize;
    m_pTextureSize = nullptr;
    delete m_pUseSize;
    m_pUseSize = nullptr;
    delete m_pGrid;
    m_pGrid = nullptr;
}

void CQXFontEx::Reset()
{
    SetColor(m_fColorFG, 1.0f, 1.0f, 1.0f, 1.0f);
    SetColor(m_fColorBG, 0.0f, 0.0f, 0.0f, 0.0f);
    m_sGap = 48;
    m_sWidth = 48;
    m_sHeight = 48;
    // A texture the font forgets could never be deleted.
    if (m_uTexture != QX_FONTEX_NOTEXTURE) qxu_Draw_TexDelete(m_uTexture);
    m_uTexture = QX_FONTEX_NOTEXTURE;
    m_cShadow = 0;
    m_sShadowGap = 3;
    m_cOutLine = 0;
    m_sOutLineGap = 0;
}

// ---- loading -------------------------------------------------------------

int CQXFontEx::Load(const char* path)
{
    const uint32_t previous = m_uTexture;
    m_uTexture = qxu_Draw_TexLoad(path);
    // The replaced texture is the font's own; nobody else can reach it now.
    if (previous != QX_FONTEX_NOTEXTURE && previous != m_uTexture) qxu_Draw_TexDelete(previous);
    return 1;
}

void CQXFontEx::Init(short count, CQXVertex2<short> texture, CQXVertex2<short> used, CQXVertex2<short> grid,
                     const char* list)
{
    // The cell size divides by the texture size and the grid.
    if (texture.x <= 0 || texture.y <= 0 || grid.x <= 0 || grid.y <= 0) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "font texture size %d x %d and grid %d x %d must be greater than 0", texture.x,
                      texture.y, grid.x, grid.y);
        qxu_ERRORMSG(text);
        return;
    }
    TexCoord_t* map = new (std::nothrow) TexCoord_t[static_cast<size_t>(grid.x) * grid.y];
    if (!map) {
        qxu_ERRORMSG("font cell map: out of memory");
        return;
    }
    qx_GetViewport(m_iViewport);
    m_sViewWidth04 = static_cast<short>(0.4 * m_iViewport[2]);
    m_sViewHeight04 = static_cast<short>(0.4 * m_iViewport[3]);
    m_sCharNum = count;
    *m_pTextureSize = texture;
    *m_pUseSize = used;
    *m_pGrid = grid;
    m_pCharList = list;
    delete[] m_pMap;
    m_pMap = map;
    MakeMap();
}

// Cell n sits at column n % columns, row n / columns counted from the top of
// the used area: its lower-left corner is (column x cell width,
// 1 - (row + 1) x cell height). Computed per cell (not by stepping a float
// across the area) so the map holds exactly columns x rows entries.
void CQXFontEx::MakeMap()
{
    const float usedU = static_cast<float>(m_pUseSize->x) / static_cast<float>(m_pTextureSize->x);
    const float usedV = static_cast<float>(m_pUseSize->y) / static_cast<float>(m_pTextureSize->y);
    m_fCellWidth = usedU / static_cast<float>(m_pGrid->x);
    m_fCellHeight = usedV / static_cast<float>(m_pGrid->y);
    int n = 0;
    for (int row = 0; row < m_pGrid->y; ++row)
        for (int col = 0; col < m_pGrid->x; ++col, ++n) {
            m_pMap[n].u = static_cast<float>(col) * m_fCellWidth;
            m_pMap[n].v = 1.0f - static_cast<float>(row + 1) * m_fCellHeight;
        }
}

// ---- settings ------------------------------------------------------------

int CQXFontEx::SetTexture()
{
    qx_BindTexture(1, m_uTexture);
    return 1;
}

void CQXFontEx::SetSize(short w, short h)
{
    m_sWidth = w;
    m_sHeight = h;
}

void CQXFontEx::SetGap(short gap) { m_sGap = gap; }
void CQXFontEx::SetColorFG(float r, float g, float b) { SetColor(m_fColorFG, r, g, b, 1.0f); }
void CQXFontEx::SetColorFG(float r, float g, float b, float a) { SetColor(m_fColorFG, r, g, b, a); }
void CQXFontEx::SetColorFG(const float* rgba) { SetColor(m_fColorFG, rgba[0], rgba[1], rgba[2], rgba[3]); }
void CQXFontEx::SetColorBG(float r, float g, float b) { SetColor(m_fColorBG, r, g, b, 1.0f); }
void CQXFontEx::SetColorBG(float r, float g, float b, float a) { SetColor(m_fColorBG, r, g, b, a); }
void CQXFontEx::SetColorBG(const float* rgba) { SetColor(m_fColorBG, rgba[0], rgba[1], rgba[2], rgba[3]); }
float* CQXFontEx::GetColorFG() { return m_fColorFG; }
float* CQXFontEx::GetColorBG() { return m_fColorBG; }
void CQXFontEx::SetShadow(char shadow) { m_cShadow = shadow; }
void CQXFontEx::SetShadowGap(short gap) { m_sShadowGap = gap; }
void CQXFontEx::SetOutLine(char outline) { m_cOutLine = outline; }
void CQXFontEx::SetOutLineGap(short gap) { m_sOutLineGap = gap; }

// ---- drawing -------------------------------------------------------------

int CQXFontEx::DrawString(int x, int y, const char* format, ...)
{
    // Without Init there is neither a cell map nor a screen space.
    if (!m_pMap) return 0;

    char text[kTextBufferSize];
    va_list args;
    va_start(args, format);
    // Long output is cut at 1023 characters.
    qxh_FontFormat(text, sizeof text, format, args);
    va_end(args);

    qx_GetColor4fv(m_fSaveColor);
    SetModes(1);
    qxh_Font_BeginPlanes();   // the line's quads in one draw
    WalkString(text, x, y);
    qxh_Font_EndPlanes();
    SetModes(0);
    qx_Color4fv(m_fSaveColor);
    return 1;
}

void CQXFontEx::SetModes(int begin)
{
    if (begin)
        qxh_FontScreenBegin(m_iViewport);
    else
        qxh_FontScreenEnd();
}

// Stops at the end of the text or at the first character met with the pen
// beyond the right edge of the viewport.
void CQXFontEx::WalkString(const char* text, int x, int y)
{
    const int rightEdge = m_iViewport[0] + m_iViewport[2];
    int pen = x, line = y;
    for (const char* p = text; *p; ++p) {
        if (pen > rightEdge) break;
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\t') {
            pen += kTabGlyphs * m_sWidth + m_sGap;
        } else if (c == '\n') {
            line -= m_sHeight;
            pen = x - m_sWidth + m_sGap;
        } else if (c == '\\') {
            p += SlashParser(p, x, &pen, &line);
            pen += m_sGap;
        } else {
            RenderChar(c, pen, line);
            pen += m_sGap;
        }
    }
}

// A backslash before another character draws the backslash glyph and uses
// up that character, except that a newline or tab after it still moves the
// pen as it would alone. A backslash at the end draws nothing.
int CQXFontEx::SlashParser(const char* s, int x, int* pen, int* line)
{
    const char next = s[1];
    if (next == '\0') return 0;
    RenderChar('\\', *pen, *line);
    if (next == '\t') {
        *pen += kTabGlyphs * m_sWidth + m_sGap;
    } else if (next == '\n') {
        *line -= m_sHeight;
        *pen = x - m_sWidth + m_sGap;
    }
    return 1;
}

void CQXFontEx::RenderChar(unsigned char c, int x, int y)
{
    if (m_cShadow == 0 && m_cOutLine == 0) {
        DrawChar(c, x, y, 0, m_fColorFG);
    } else if (m_cShadow == 1 && m_cOutLine == 0) {
        DrawChar(c, x + m_sShadowGap, y - m_sShadowGap, 0, m_fColorBG);
        DrawChar(c, x, y, 0, m_fColorFG);
    } else if (m_cShadow == 0 && m_cOutLine == 1) {
        DrawChar(c, x, y, m_sOutLineGap, s_outlineColor);
        DrawChar(c, x, y, 0, m_fColorFG);
    } else {
        DrawChar(c, x, y, m_sOutLineGap, s_outlineColor);
        DrawChar(c, x + m_sShadowGap, y - m_sShadowGap, m_sOutLineGap, m_fColorBG);
        DrawChar(c, x, y, 0, m_fColorFG);
        m_cShadow = 1;
    }
}

// Only the list's own characters are searched (the count may be larger than
// the list), and a place beyond the cell map falls back to the first cell.
int CQXFontEx::CellOf(unsigned char c) const
{
    const int cells = m_pGrid->x * m_pGrid->y;
    for (int i = 0; m_pCharList && i < m_sCharNum && m_pCharList[i] != '\0'; ++i)
        if (static_cast<unsigned char>(m_pCharList[i]) == c) return i < cells ? i : 0;
    return 0;
}

void CQXFontEx::DrawChar(unsigned char c, int x, int y, short grow, float* colour)
{
    const TexCoord_t cell = m_pMap[CellOf(c)];
    const int w = m_sWidth, h = m_sHeight, g = grow;
    m_pTexCoord[0] = {cell.u, cell.v};
    m_pTexCoord[1] = {cell.u + m_fCellWidth, cell.v};
    m_pTexCoord[2] = {cell.u + m_fCellWidth, cell.v + m_fCellHeight};
    m_pTexCoord[3] = {cell.u, cell.v + m_fCellHeight};
    m_pVertex[0] = {x - g, y - g, 0};
    m_pVertex[1] = {x + g + w, y - g, 0};
    m_pVertex[2] = {x + g + w, y + g + h, 0};
    m_pVertex[3] = {x - g, y + g + h, 0};
    qxh_Font_DrawPlane2i(m_pTexCoord, m_pVertex, 0, colour, colour);
}
