// TextureFontCapture.cpp: texture-font lines rebuilt from feedback quads.
#include "TextureFontCapture.h"

#include "FeedbackQuads.h"
#include "QXFontEx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// ---- helpers -----------------------------------------------------------------

namespace {

// One glyph quad: its cell, rectangle and colour.
struct Glyph {
    int cell;
    float x0, y0, x1, y1;
    float r, g, b, a;
};

// The cell of font whose texture rectangle the quad covers; -1 for none.
int CellOfQuad(const qxt_Quad& q, const CQXFontEx& font)
{
    // Taking the least and greatest coordinates makes the result independent of which corner the
    // quad starts at and of mirrored texture coordinates.
    float s0 = q.v[0].s, s1 = q.v[0].s, t0 = q.v[0].t, t1 = q.v[0].t;
    for (const qxt_FeedbackVertex& v : q.v) {
        s0 = std::min(s0, v.s);
        s1 = std::max(s1, v.s);
        t0 = std::min(t0, v.t);
        t1 = std::max(t1, v.t);
    }
    // The span must match one cell in both directions before the map is searched, so a quad
    // covering a larger or smaller part of a texture is rejected even if its corner falls on a
    // cell.
    if (std::fabs((s1 - s0) - font.m_fCellWidth) > 1e-4f || std::fabs((t1 - t0) - font.m_fCellHeight) > 1e-4f)
        return -1;
    if (font.m_pMap == nullptr || font.m_pGrid == nullptr) return -1;
    const int cells = font.m_pGrid->x * font.m_pGrid->y;
    // A map entry is matched as the corner with the smallest u and v; the first match wins.
    for (int i = 0; i < cells; i++)
        if (std::fabs(font.m_pMap[i].u - s0) < 1e-4f && std::fabs(font.m_pMap[i].v - t0) < 1e-4f) return i;
    return -1;
}

Glyph MakeGlyph(const qxt_Quad& q, int cell)
{
    Glyph g = {cell, q.v[0].x, q.v[0].y, q.v[0].x, q.v[0].y, q.r(), q.g(), q.b(), q.a()};
    for (const qxt_FeedbackVertex& v : q.v) {
        g.x0 = std::min(g.x0, v.x);
        g.x1 = std::max(g.x1, v.x);
        g.y0 = std::min(g.y0, v.y);
        g.y1 = std::max(g.y1, v.y);
    }
    return g;
}

// An outline copy: opaque black, and the next glyph of the same cell lies
// inside it.
bool IsOutline(const Glyph& g, const Glyph* next)
{
    // Containment is strict on all four sides, so real black text is kept: in a black "ll" with
    // glyphs at 10 to 18 and 18 to 26, the second is not inside the first.
    return next != nullptr && next->cell == g.cell && g.r == 0.0f && g.g == 0.0f && g.b == 0.0f && g.a == 1.0f &&
           next->x0 > g.x0 && next->x1 < g.x1 && next->y0 > g.y0 && next->y1 < g.y1;
}

}   // namespace

// ---- functions -------------------------------------------------------------

std::vector<qxt_FontText> qxt_FontTexts(const std::vector<qxt_FeedbackItem>& items, const CQXFontEx& font)
{
    std::vector<Glyph> glyphs;
    for (const qxt_Quad& q : qxt_FeedbackQuads(items)) {
        const int cell = CellOfQuad(q, font);
        if (cell >= 0) glyphs.push_back(MakeGlyph(q, cell));
    }
    // Without a character list the length is 0, and every glyph reads as '?'.
    const size_t listLength = font.m_pCharList != nullptr ? std::strlen(font.m_pCharList) : 0;

    std::vector<qxt_FontText> lines;
    bool open = false;
    int lastX = 0, step = 0, count = 0;
    for (size_t i = 0; i < glyphs.size(); i++) {
        const Glyph& g = glyphs[i];
        // The copy is skipped before any line state changes, so it neither breaks a line nor
        // counts as a pen step.
        if (IsOutline(g, i + 1 < glyphs.size() ? &glyphs[i + 1] : nullptr)) continue;
        const char c = (size_t)g.cell < listLength ? font.m_pCharList[g.cell] : '?';
        const int x = (int)std::lround(g.x0), y = (int)std::lround(g.y0);
        const int w = (int)std::lround(g.x1 - g.x0), h = (int)std::lround(g.y1 - g.y0);
        // Fetched anew for each glyph, since push_back may move the lines.
        qxt_FontText* line = open ? &lines.back() : nullptr;
        bool same = line != nullptr && line->y == y && line->width == w && line->height == h &&
                    std::fabs(line->r - g.r) < 1e-3f && std::fabs(line->g - g.g) < 1e-3f &&
                    std::fabs(line->b - g.b) < 1e-3f && std::fabs(line->a - g.a) < 1e-3f;
        // The second glyph must lie to the right by at most two widths: with width 8 and the first
        // at 10, one at 26 joins and one at 27 starts a new line. Later glyphs must repeat that
        // step exactly, in rounded pixels.
        if (same) same = count == 1 ? (x > lastX && x - lastX <= 2 * w) : x - lastX == step;
        if (!same) {
            lines.push_back({std::string(), x, y, w, h, g.r, g.g, g.b, g.a});
            line = &lines.back();
            count = 0;
        } else if (count == 1) {
            step = x - lastX;
        }
        line->text += c;
        lastX = x;
        count++;
        open = true;
    }
    return lines;
}

// The result points into lines, so it holds only while that vector lives unchanged.
const qxt_FontText* qxt_FindFontText(const std::vector<qxt_FontText>& lines, const std::string& text)
{
    for (const qxt_FontText& l : lines)
        if (l.text == text) return &l;
    return nullptr;
}

const qxt_FontText* qxt_FontTextAt(const std::vector<qxt_FontText>& lines, int x, int y)
{
    for (const qxt_FontText& l : lines)
        if (l.x == x && l.y == y) return &l;
    return nullptr;
}
