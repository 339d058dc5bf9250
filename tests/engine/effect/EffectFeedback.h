// EffectFeedback.h: what the effect tests read from feedback mode.
//
// GL may report a quad as one polygon or (Mesa) as two triangles, so the
// tests look at the window rectangle, texture-coordinate range and colour
// that all polygons of a drawing cover together.
#ifndef QX_TEST_EFFECTFEEDBACK_H
#define QX_TEST_EFFECTFEEDBACK_H

#include <algorithm>
#include <vector>

#include "GLContext.h"

// The box around every polygon vertex of a drawing.
struct PolygonBounds {
    int polygons = 0;   // polygon items seen
    float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
    float s0 = 1e30f, s1 = -1e30f, t0 = 1e30f, t1 = -1e30f;
    qxt_FeedbackVertex first = {};   // first vertex (its colour)
};

inline PolygonBounds BoundsOf(const std::vector<qxt_FeedbackItem>& items)
{
    PolygonBounds b;
    for (const qxt_FeedbackItem& item : items) {
        if (static_cast<int>(item.token) != GL_POLYGON_TOKEN) continue;
        if (b.polygons++ == 0 && !item.vertices.empty()) b.first = item.vertices[0];
        for (const qxt_FeedbackVertex& v : item.vertices) {
            b.x0 = std::min(b.x0, v.x);
            b.x1 = std::max(b.x1, v.x);
            b.y0 = std::min(b.y0, v.y);
            b.y1 = std::max(b.y1, v.y);
            b.s0 = std::min(b.s0, v.s);
            b.s1 = std::max(b.s1, v.s);
            b.t0 = std::min(b.t0, v.t);
            b.t1 = std::max(b.t1, v.t);
        }
    }
    return b;
}

#endif
