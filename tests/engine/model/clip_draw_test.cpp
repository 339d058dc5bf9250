// Clipped mesh drawing: faces inside the view volume reach GL as their
// device coordinates, faces outside or facing away from the camera do not,
// faces across a plane come as the clipper's fan, material groups draw
// their own clipped faces, corners at w = 0 or past the vertices and fans
// too big for the scratch arrays are left out, and both matrix stacks are
// kept.
#include <cmath>
#include <vector>

#include "DrawTestKit.h"
#include "ImageWriters.h"

namespace {

std::vector<uint32_t> Reversed(std::vector<uint32_t> f)
{
    for (size_t i = 0; i + 2 < f.size(); i += 3)
        std::swap(f[i + 1], f[i + 2]);
    return f;
}

// A triangle inside the volume, one across its right plane, one right of it.
const std::vector<float> kInside = { -0.5f, -0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.0f, 0.5f, -0.5f };
const std::vector<float> kAcross = { 0.5f, -0.5f, -0.5f, 1.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f };
const std::vector<float> kOutside = { 1.2f, -0.5f, -0.5f, 1.8f, -0.5f, -0.5f, 1.5f, 0.5f, -0.5f };

class ClipDrawTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        if (HasFatalFailure()) return;
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    // A model of one mesh node without materials.
    void LoadMesh(DrawModel& model, const std::vector<float>& v, const std::vector<uint32_t>& f)
    {
        ChunkWriter w;
        w.scene("s");
        qxt_Mesh(w, "body", "", v, f, qxt_LocalTM(0, 0, 0));
        qxt_Normals(w);
        Load(model, w);
    }

    std::vector<FbTriangle> Clip(DrawModel& model, size_t node = 0, size_t floats = 1 << 16)
    {
        return Feedback([&] { model.DrawObjListClip(model.Node(node)); }, floats);
    }
};

TEST_F(ClipDrawTest, IsMaxAndMinValueIsStrictOnEveryAxis)
{
    DrawModel model;
    struct Case {
        CQXVector v;
        short want;
    };
    const Case cases[] = {
        { CQXVector(0, 0, 0), 1 },
        { CQXVector(0.999f, -0.999f, 0.5f), 1 },
        { CQXVector(1, 0, 0), 0 },
        { CQXVector(0, -1, 0), 0 },
        { CQXVector(0, 0, 1.5f), 0 },
        { CQXVector(-2, 0, 0), 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(model.IsMaxAndMinValue(c.v, -1.0f, 1.0f), c.want) << c.v.x << " " << c.v.y << " " << c.v.z;
    EXPECT_EQ(model.IsMaxAndMinValue(CQXVector(5, 5, 5), 4.0f, 6.0f), 1);
}

TEST_F(ClipDrawTest, ATriangleInsideIsDrawnAtItsDeviceCoordinates)
{
    DrawModel model;
    LoadMesh(model, kInside, { 0, 1, 2 });
    std::vector<FbTriangle> tris = Clip(model);
    ASSERT_EQ(tris.size(), 1u);
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(tris[0].v[k].x, qxt_WinX(kInside[3 * k]), 0.01f);
        EXPECT_NEAR(tris[0].v[k].y, qxt_WinY(kInside[3 * k + 1]), 0.01f);
        EXPECT_NEAR(tris[0].v[k].z, qxt_WinZ(kInside[3 * k + 2]), 1e-4f);
    }
    float diffuse[4];
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    EXPECT_FLOAT_EQ(diffuse[0], 0.5f);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(ClipDrawTest, TrianglesOutsideOrAcrossThePlanes)
{
    DrawModel outside;
    LoadMesh(outside, kOutside, { 0, 1, 2 });
    EXPECT_TRUE(Clip(outside).empty());

    DrawModel across;
    LoadMesh(across, kAcross, { 0, 1, 2 });
    std::vector<FbTriangle> tris = Clip(across);
    // Cut at x = 1 into a quadrilateral: a fan of two triangles.
    ASSERT_EQ(tris.size(), 2u);
    bool cutCorner = false;
    for (const FbTriangle& t : tris) {
        for (const qxt_FeedbackVertex& v : t.v) {
            EXPECT_LE(v.x, qxt_WinX(1.0f) + 0.01f);
            if (std::fabs(v.x - qxt_WinX(1.0f)) < 0.01f && std::fabs(v.y - qxt_WinY(0.0f)) < 0.01f)
                cutCorner = true;
        }
    }
    EXPECT_TRUE(cutCorner);
}

TEST_F(ClipDrawTest, FacesTurnedAwayFromTheCameraAreCulled)
{
    // The camera looks at the mesh from behind: turned 180 degrees about y.
    glTranslatef(0, 0, -0.5f);
    glRotatef(180.0f, 0, 1, 0);
    std::vector<float> v = { -0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0, 0.5f, 0 };
    DrawModel front;
    LoadMesh(front, v, { 0, 1, 2 });
    EXPECT_TRUE(Clip(front).empty());

    DrawModel back;
    LoadMesh(back, v, Reversed({ 0, 1, 2 }));
    std::vector<FbTriangle> tris = Clip(back);
    ASSERT_EQ(tris.size(), 1u);
    // Seen from behind, x is mirrored.
    EXPECT_NEAR(tris[0].v[0].x, qxt_WinX(0.5f), 0.01f);
}

TEST_F(ClipDrawTest, NodesThatAreNotRigidMeshesDrawNothingAndKeepBothMatrices)
{
    DrawModel model;
    ChunkWriter w;
    w.scene("s");
    qxt_Helper(w, "dummy", "", qxt_LocalTM(0, 0, 0));
    qxt_Mesh(w, "skin", "", kInside, { 0, 1, 2 }, qxt_LocalTM(0, 0, 0), 1);
    qxt_Normals(w);
    qxt_Mesh(w, "body", "", kInside, { 0, 1, 2 }, qxt_LocalTM(0, 0, 0));
    qxt_Normals(w);
    Load(model, w);

    glMatrixMode(GL_PROJECTION);
    glOrtho(-2, 2, -2, 2, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0.1f, 0, 0);
    const std::vector<float> mv = qxt_GetFloats(GL_MODELVIEW_MATRIX, 16);
    const std::vector<float> proj = qxt_GetFloats(GL_PROJECTION_MATRIX, 16);
    const int mvDepth = qxt_GetInt(GL_MODELVIEW_STACK_DEPTH);
    const int projDepth = qxt_GetInt(GL_PROJECTION_STACK_DEPTH);
    for (size_t node : { 0u, 1u, 2u }) {
        SCOPED_TRACE(node);
        std::vector<FbTriangle> tris = Clip(model, node);
        EXPECT_EQ(tris.size(), node == 2 ? 1u : 0u);
        EXPECT_EQ(qxt_GetFloats(GL_MODELVIEW_MATRIX, 16), mv);
        EXPECT_EQ(qxt_GetFloats(GL_PROJECTION_MATRIX, 16), proj);
        EXPECT_EQ(qxt_GetInt(GL_MODELVIEW_STACK_DEPTH), mvDepth);
        EXPECT_EQ(qxt_GetInt(GL_PROJECTION_STACK_DEPTH), projDepth);
        EXPECT_EQ(qxt_GetInt(GL_MATRIX_MODE), GL_MODELVIEW);
    }
    // Both matrices placed the drawn face: x = (0.5 x (-0.5) + 0.1) ...
    std::vector<FbTriangle> tris = Clip(model, 2);
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_NEAR(tris[0].v[0].x, qxt_WinX((-0.5f + 0.1f) * 0.5f), 0.01f);
}

TEST_F(ClipDrawTest, EachMaterialGroupDrawsItsOwnClippedFaces)
{
    // Red: a face inside, one turned away, one across the right plane;
    // green: one face inside.
    std::vector<float> v = kInside;
    v.insert(v.end(), kInside.begin(), kInside.end());
    v.insert(v.end(), kAcross.begin(), kAcross.end());
    const std::vector<float> low = { -0.5f, -0.9f, -0.5f, 0.5f, -0.9f, -0.5f, 0.0f, -0.6f, -0.5f };
    v.insert(v.end(), low.begin(), low.end());
    const std::vector<uint32_t> f = { 0, 1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11 };
    DrawModel model;
    ChunkWriter w;
    w.scene("s");
    qxt_Mesh(w, "body", "", v, f, qxt_LocalTM(0, 0, 0)).faceMtl(0, { 0, 1, 2 }).faceMtl(1, { 3 }).mtlList({ 0, 1 });
    qxt_Normals(w);
    qxt_Material(w, "red", 1, 0, 0);
    qxt_Material(w, "green", 0, 1, 0);
    Load(model, w);
    std::vector<FbTriangle> tris = Clip(model);
    EXPECT_EQ(tris.size(), 4u);
    EXPECT_EQ(qxt_VerticesOfColour(tris, 1, 0, 0), 9);
    EXPECT_EQ(qxt_VerticesOfColour(tris, 0, 1, 0), 3);
    for (const FbTriangle& t : tris)
        if (t.v[0].g > 0.5f) {
            EXPECT_NEAR(t.v[0].y, qxt_WinY(-0.9f), 0.01f);
        }
}

TEST_F(ClipDrawTest, AFaceWithACornerAtWZeroIsLeftOut)
{
    // A perspective view: w is the distance in front of the eye, 0 in the
    // eye's own plane.
    glMatrixMode(GL_PROJECTION);
    glFrustum(-1, 1, -1, 1, 1, 10);
    glMatrixMode(GL_MODELVIEW);
    const std::vector<float> v = { -0.5f, -0.5f, -2, 0.5f, -0.5f, -2, 0, 0.5f, -2,
                                   -0.5f, 0.2f, -2, 0.5f, 0.2f, -2, 0, 0.5f, 0 };
    DrawModel model;
    LoadMesh(model, v, { 0, 1, 2, 3, 4, 5 });
    std::vector<FbTriangle> tris = Clip(model);
    ASSERT_EQ(tris.size(), 1u);
    for (const qxt_FeedbackVertex& c : tris[0].v) {
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z));
    }
    EXPECT_NEAR(tris[0].v[0].x, qxt_WinX(-0.25f), 0.01f);
    EXPECT_NEAR(tris[0].v[2].y, qxt_WinY(0.25f), 0.01f);
}

TEST_F(ClipDrawTest, AFaceWithACornerPastTheVerticesIsLeftOut)
{
    // The reader refuses such a face; a mesh changed after loading can still
    // have one, and it must not read past the vertex array.
    std::vector<float> v = kInside;
    v.insert(v.end(), kInside.begin(), kInside.end());
    DrawModel model;
    LoadMesh(model, v, { 0, 1, 2, 3, 4, 5 });
    CMesh* mesh = static_cast<CMesh*>(model.Node(0));
    ASSERT_EQ(mesh->m_uiVertexNum, 6u);
    mesh->m_pFace[2] = 6;
    EXPECT_EQ(Clip(model).size(), 1u);
}

TEST_F(ClipDrawTest, FansThatWouldOverrunTheScratchArraysAreLeftOut)
{
    // Each face covers the view but its three corners: clipped to a
    // hexagon, four triangles, more than a face's share of the arrays.
    const unsigned faces = 1000;
    std::vector<float> v;
    std::vector<uint32_t> f;
    for (unsigned i = 0; i < faces; i++) {
        const float tri[9] = { -2.4f, -0.8f, -0.5f, 2.4f, -0.8f, -0.5f, 0.0f, 1.6f, -0.5f };
        v.insert(v.end(), tri, tri + 9);
        f.push_back(3 * i);
        f.push_back(3 * i + 1);
        f.push_back(3 * i + 2);
    }
    DrawModel model;
    LoadMesh(model, v, f);
    const int capacityFaces = qxh_GlobalVertexData()->m_iFaceNum;
    ASSERT_GE(capacityFaces, (int)faces);
    std::vector<FbTriangle> tris = Clip(model, 0, 1 << 19);
    // 27 floats of each array per face of capacity: 9 vertices, 3 triangles.
    EXPECT_EQ(tris.size(), (size_t)capacityFaces * 3);
    for (const FbTriangle& t : tris)
        for (const qxt_FeedbackVertex& c : t.v)
            EXPECT_GE(c.y, qxt_WinY(-0.8f) - 0.01f);
}

}   // namespace

TEST_F(ClipDrawTest, ClippedFacesCarryTheirTextureCoordinatesToTheCutCorners)
{
    // Texture coordinates that follow the position (u = x - 0.5, v = y +
    // 0.5 on the across triangle; u = x + 0.5, v = y + 0.5 on the inside
    // one): each corner drawn, also those the clipper made on the plane,
    // carries the coordinate of its place.
    WriteFile("Image/t.tga", qxt_MakeTGA(2, 2, 24, qxt_Pattern(12)));
    struct Case {
        const std::vector<float>* v;
        float du, dv;
        size_t triangles;
    } cases[] = { { &kAcross, -0.5f, 0.5f, 2 }, { &kInside, 0.5f, 0.5f, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.triangles);
        const std::vector<float>& v = *c.v;
        std::vector<float> tv;
        for (int k = 0; k < 3; k++) {
            tv.push_back(v[3 * k] + c.du);
            tv.push_back(v[3 * k + 1] + c.dv);
            tv.push_back(0.0f);
        }
        DrawModel model;
        ChunkWriter w;
        w.scene("s");
        qxt_Mesh(w, "body", "", v, { 0, 1, 2 }, qxt_LocalTM(0, 0, 0)).mtlList({ 0 }).tvertices(tv).tfaces({ 0, 1, 2 });
        qxt_Normals(w);
        qxt_Material(w, "tex", 1, 1, 1).texture("t.tga");
        Load(model, w);
        const std::vector<FbTriangle> tris = Clip(model);
        ASSERT_EQ(tris.size(), c.triangles);
        int onThePlane = 0;
        for (const FbTriangle& t : tris)
            for (const qxt_FeedbackVertex& fv : t.v) {
                const float x = fv.x / 320.0f - 1.0f, y = fv.y / 240.0f - 1.0f;
                EXPECT_NEAR(fv.s, x + c.du, 2e-3f) << x << " " << y;
                EXPECT_NEAR(fv.t, y + c.dv, 2e-3f) << x << " " << y;
                onThePlane += std::fabs(x - 1.0f) < 1e-3f ? 1 : 0;
            }
        EXPECT_EQ(onThePlane > 0, c.triangles == 2) << "the cut corners lie on the right plane";
    }
}
