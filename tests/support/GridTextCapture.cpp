// GridTextCapture.cpp: grid-font lines rebuilt from feedback quads.
#include "GridTextCapture.h"

#include "FeedbackQuads.h"

#include <algorithm>
#include <cmath>

// Cells of the grid font's atlas per row and per column.
static const int kCells = 16;

// A quad's extent: its x range and lowest y, and its texture-coordinate ranges.
static void Extent(const qxt_Quad& q, float& x0, float& x1, float& y0, float& s0, float& s1, float& t0,
                   float& t1)
{
    // Starting from the first corner makes the result independent of the order in which the
    // corners were drawn.
    x0 = x1 = q.v[0].x;
    y0 = q.v[0].y;
    s0 = s1 = q.v[0].s;
    t0 = t1 = q.v[0].t;
    for (const qxt_FeedbackVertex& v : q.v) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        s0 = std::min(s0, v.s);
        s1 = std::max(s1, v.s);
        t0 = std::min(t0, v.t);
        t1 = std::max(t1, v.t);
    }
}

std::vector<qxt_GridText> qxt_GridTexts(const std::vector<qxt_FeedbackItem>& items)
{
    std::vector<qxt_GridText> lines;
    const float cell = 1.0f / kCells;
    int lastX = 0;
    bool open = false;
    for (const qxt_Quad& q : qxt_FeedbackQuads(items)) {
        float x0, x1, y0, s0, s1, t0, t1;
        Extent(q, x0, x1, y0, s0, s1, t0, t1);
        // A glyph spans exactly one cell of the atlas.
        if (std::fabs((s1 - s0) - cell) > 1e-4f || std::fabs((t1 - t0) - cell) > 1e-4f) {
            // Any other quad ends the current line, so a glyph after it starts a new one even on
            // the same baseline.
            open = false;
            continue;
        }
        const int column = static_cast<int>(std::lround(s0 * kCells));
        // Texture t grows upwards while atlas rows count from the top. For 'A', s0 is 1/16 and t0
        // is 11/16, so the column is 1, the row is 15 - 11 = 4, and the code is 4 * 16 + 1 = 65.
        const int row = kCells - 1 - static_cast<int>(std::lround(t0 * kCells));
        const char c = static_cast<char>(row * kCells + column);
        const int size = static_cast<int>(std::lround(x1 - x0));
        const int x = static_cast<int>(std::lround(x0));
        const int y = static_cast<int>(std::lround(y0));
        qxt_GridText* line = open ? &lines.back() : nullptr;
        // Baseline, size and colour are checked against the line, but the step against the
        // previous glyph: with size 16 and lastX 100, x from 101 to 116 continues the line, while
        // 100 or 117 starts another.
        const bool same = line && line->y == y && line->size == size &&
                          std::fabs(line->r - q.r()) < 1e-3f && std::fabs(line->g - q.g()) < 1e-3f &&
                          std::fabs(line->b - q.b()) < 1e-3f && x > lastX && x - lastX <= size;
        if (!same) {
            lines.push_back({std::string(), x, y, size, q.r(), q.g(), q.b()});
            // The pointer is taken afresh because push_back may have moved the lines.
            line = &lines.back();
        }
        line->text += c;
        lastX = x;
        open = true;
    }
    return lines;
}

const qxt_GridText* qxt_FindGridText(const std::vector<qxt_GridText>& lines, const std::string& text)
{
    // The answer points into the caller's vector, so it holds only while that vector lives and is
    // not changed.
    for (const qxt_GridText& l : lines)
        if (l.text == text) return &l;
    return nullptr;
}
