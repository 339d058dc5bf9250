// FeedbackQuads.h: the quads a drawing made, read back through feedback mode.
//
// GL reports a GL_QUADS quad in feedback mode as one polygon of four
// vertices, or (Mesa) as two triangles (v0, v1, v3) and (v1, v2, v3); both
// are rebuilt here into the quad's corners in drawing order.
#ifndef QX_TEST_FEEDBACKQUADS_H
#define QX_TEST_FEEDBACKQUADS_H

#include "GLContext.h"

#include <vector>

// One quad: corners in drawing order and its (flat) colour.
struct qxt_Quad {
    qxt_FeedbackVertex v[4];
    float r() const { return v[0].r; }
    float g() const { return v[0].g; }
    float b() const { return v[0].b; }
    float a() const { return v[0].a; }
};

// The quads among the feedback items; ok is false when an item is neither a
// quad polygon nor half of a triangle pair.
std::vector<qxt_Quad> qxt_FeedbackQuads(const std::vector<qxt_FeedbackItem>& items, bool* ok = nullptr);

#endif
