// GLStateSnapshot.cpp: reading and comparing the state of GLStateSnapshot.h.
#include "GLStateSnapshot.h"

#include "GLContext.h"

qxt_GLState qxt_TakeGLState()
{
    qxt_GLState s;
    // Matrices come in GL's column-major order; the snapshot only compares them with each other,
    // so the order does not matter here.
    s.modelview = qxt_GetFloats(GL_MODELVIEW_MATRIX, 16);
    s.projection = qxt_GetFloats(GL_PROJECTION_MATRIX, 16);
    s.modelviewDepth = qxt_GetInt(GL_MODELVIEW_STACK_DEPTH);
    s.projectionDepth = qxt_GetInt(GL_PROJECTION_STACK_DEPTH);
    s.attribDepth = qxt_GetInt(GL_ATTRIB_STACK_DEPTH);
    s.matrixMode = qxt_GetInt(GL_MATRIX_MODE);
    // The viewport has four values, and qxt_GetInt would keep only the first, so GL writes
    // straight into the array.
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    s.depthTest = qxt_IsEnabled(GL_DEPTH_TEST);
    s.lighting = qxt_IsEnabled(GL_LIGHTING);
    s.texture2D = qxt_IsEnabled(GL_TEXTURE_2D);
    s.cullFace = qxt_IsEnabled(GL_CULL_FACE);
    s.blend = qxt_IsEnabled(GL_BLEND);
    s.alphaTest = qxt_IsEnabled(GL_ALPHA_TEST);
    return s;
}

// Equality is defined as an empty Diff, so a new field must be both read in qxt_TakeGLState and
// compared here, or a change in it goes unnoticed by == as well.
std::string qxt_GLState::Diff(const qxt_GLState& o) const
{
    std::string d;
    auto add = [&d](bool differs, const char* name) {
        // The separator goes before every name but the first, giving for example "matrix mode,
        // blending".
        if (differs) d += std::string(d.empty() ? "" : ", ") + name;
    };
    // Matrix elements are compared exactly, so a matrix that was undone by an inverse transform
    // and not popped may show up through rounding.
    add(modelview != o.modelview, "modelview matrix");
    add(projection != o.projection, "projection matrix");
    add(modelviewDepth != o.modelviewDepth, "modelview stack depth");
    add(projectionDepth != o.projectionDepth, "projection stack depth");
    add(attribDepth != o.attribDepth, "attribute stack depth");
    add(matrixMode != o.matrixMode, "matrix mode");
    add(viewport[0] != o.viewport[0] || viewport[1] != o.viewport[1] || viewport[2] != o.viewport[2] ||
            viewport[3] != o.viewport[3],
        "viewport");
    add(depthTest != o.depthTest, "depth test");
    add(lighting != o.lighting, "lighting");
    add(texture2D != o.texture2D, "2D texturing");
    add(cullFace != o.cullFace, "culling");
    add(blend != o.blend, "blending");
    add(alphaTest != o.alphaTest, "alpha test");
    return d;
}
