// DrawTestKit.h: what the drawing tests share: a model class that opens the
// protected drawing members, a fixture on the GL test context with identity
// matrices (model coordinates are device coordinates), and readers of the
// triangles GL's feedback mode reports.
#ifndef QX_TEST_DRAW_TEST_KIT_H
#define QX_TEST_DRAW_TEST_KIT_H

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <string>
#include <vector>

#include "ChunkWriter.h"
#include "GLContext.h"
#include "ModelDrawWriter.h"
#include "ModelTestKit.h"
#include "qx3dModel.h"

// A CQXModel whose protected drawing members the tests call directly.
class DrawModel : public CQXModel {
public:
    using CQXModel::MakeShadowMatrix;
    using CQXRender::DrawObjListClip;
    using CQXRender::GenObjDspList;
    using CQXRender::IsMaxAndMinValue;
    using CQXRender::NodeEnum;

    CNodeObject* Node(size_t i) { return (*m_pNodeList)[i]; }
    CMesh* Mesh(size_t i) { return static_cast<CMesh*>(Node(i)); }
};

// One triangle as feedback mode reported it.
struct FbTriangle {
    qxt_FeedbackVertex v[3];
};

// The triangles among the feedback items (polygons of three vertices).
inline std::vector<FbTriangle> qxt_Triangles(const std::vector<qxt_FeedbackItem>& items)
{
    std::vector<FbTriangle> out;
    for (const qxt_FeedbackItem& it : items) {
        if ((GLint)it.token != GL_POLYGON_TOKEN || it.vertices.size() != 3)
            continue;
        FbTriangle t;
        for (int k = 0; k < 3; k++)
            t.v[k] = it.vertices[k];
        out.push_back(t);
    }
    return out;
}

// Vertices of the triangles whose colour is (r, g, b) within 0.01.
inline int qxt_VerticesOfColour(const std::vector<FbTriangle>& tris, float r, float g, float b)
{
    int n = 0;
    for (const FbTriangle& t : tris)
        for (const qxt_FeedbackVertex& v : t.v)
            if (std::fabs(v.r - r) < 0.01f && std::fabs(v.g - g) < 0.01f && std::fabs(v.b - b) < 0.01f)
                n++;
    return n;
}

// Window coordinates of a device coordinate on the 640 x 480 viewport.
inline float qxt_WinX(float x) { return (x + 1.0f) * 320.0f; }
inline float qxt_WinY(float y) { return (y + 1.0f) * 240.0f; }
inline float qxt_WinZ(float z) { return (z + 1.0f) * 0.5f; }

// The GL test context with identity matrices, lighting and depth test off.
class DrawTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        init_math();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
    }

    // Saves the file, loads it and sets the model up.
    void Load(CQXModel& model, ChunkWriter& w, const char* path = "draw.qx3")
    {
        ASSERT_TRUE(w.save(path));
        ASSERT_TRUE(model.LoadFile(path));
        model.Init();
    }

    // The triangles one call of draw makes.
    template <class F>
    std::vector<FbTriangle> Feedback(F draw, size_t floats = 1 << 16)
    {
        qxt_BeginFeedback(floats);
        draw();
        bool ok = false;
        std::vector<qxt_FeedbackItem> items = qxt_EndFeedback(&ok);
        EXPECT_TRUE(ok) << "feedback buffer overflow";
        return qxt_Triangles(items);
    }
};

#endif
