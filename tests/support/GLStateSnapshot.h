// GLStateSnapshot.h: the GL state an overlay drawing must leave as it found
// it, taken at one moment so two moments can be compared.
//
// Holds both matrices, the three stack depths, the matrix mode, the viewport
// and the switches the effects touch (depth test, lighting, 2D texturing,
// culling, blending, alpha test). Compare two with == and print the
// difference with Diff.
#ifndef QX_TEST_GLSTATESNAPSHOT_H
#define QX_TEST_GLSTATESNAPSHOT_H

#include <string>
#include <vector>

struct qxt_GLState {
    std::vector<float> modelview;    // 16 floats
    std::vector<float> projection;   // 16 floats
    int modelviewDepth = 0;
    int projectionDepth = 0;
    int attribDepth = 0;
    int matrixMode = 0;
    int viewport[4] = {0, 0, 0, 0};
    bool depthTest = false;
    bool lighting = false;
    bool texture2D = false;
    bool cullFace = false;
    bool blend = false;
    bool alphaTest = false;

    bool operator==(const qxt_GLState& o) const { return Diff(o).empty(); }
    bool operator!=(const qxt_GLState& o) const { return !(*this == o); }
    // The names of the fields that differ ("" when none).
    std::string Diff(const qxt_GLState& o) const;
};

// The current state of the current context.
qxt_GLState qxt_TakeGLState();

#endif
