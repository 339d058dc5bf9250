// FeedbackQuads.cpp: quads rebuilt from feedback polygons.
#include "FeedbackQuads.h"

// Same window position and texture coordinate.
static bool SameVertex(const qxt_FeedbackVertex& a, const qxt_FeedbackVertex& b)
{
    // The comparison is exact, with no tolerance; depth and colour are not looked at.
    return a.x == b.x && a.y == b.y && a.s == b.s && a.t == b.t;
}

std::vector<qxt_Quad> qxt_FeedbackQuads(const std::vector<qxt_FeedbackItem>& items, bool* ok)
{
    std::vector<qxt_Quad> quads;
    bool good = true;
    for (size_t i = 0; i < items.size(); ++i) {
        const qxt_FeedbackItem& item = items[i];
        if (static_cast<GLint>(item.token) != GL_POLYGON_TOKEN) {
            // A point, line or other item clears the flag but does not stop the loop, so the quads
            // after it are still returned.
            good = false;
            continue;
        }
        qxt_Quad q;
        if (item.vertices.size() == 4) {
            for (int k = 0; k < 4; ++k) q.v[k] = item.vertices[k];
        } else if (item.vertices.size() == 3 && i + 1 < items.size() &&
                   items[i + 1].vertices.size() == 3 &&
                   SameVertex(items[i + 1].vertices[0], item.vertices[1]) &&
                   SameVertex(items[i + 1].vertices[2], item.vertices[2])) {
            // With triangles (v0, v1, v3) and (v1, v2, v3), the first gives corners 0, 1 and 3,
            // and the middle vertex of the second gives corner 2.
            q.v[0] = item.vertices[0];
            q.v[1] = item.vertices[1];
            q.v[2] = items[i + 1].vertices[1];
            q.v[3] = item.vertices[2];
            // The second triangle is used up here; otherwise the loop would take it as the start
            // of another pair.
            ++i;
        } else {
            good = false;
            continue;
        }
        quads.push_back(q);
    }
    if (ok) *ok = good;
    return quads;
}
