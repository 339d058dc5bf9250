// Mesh drawing on the real GL context, read back through feedback mode:
// vertices per material group on both rigid paths, the grey default
// material, two-sided materials, texture animation (and its bound), the
// render types, and the state Draw leaves behind.
#include <vector>

#include "DrawTestKit.h"
#include "ImageWriters.h"

namespace {

// Faces with their winding turned (clockwise seen from +z: back faces).
std::vector<uint32_t> Reversed(std::vector<uint32_t> f)
{
    // Swapping the last two corners turns {0, 1, 2} into {0, 2, 1} and keeps the first corner in
    // place. The bound i + 2 < size leaves an incomplete triple at the end untouched.
    for (size_t i = 0; i + 2 < f.size(); i += 3)
        std::swap(f[i + 1], f[i + 2]);
    return f;
}

// The range is half open: Range(10, 15) gives 10 to 14, and from >= to gives an empty list.
std::vector<uint16_t> Range(uint16_t from, uint16_t to)
{
    std::vector<uint16_t> r;
    for (uint16_t i = from; i < to; i++)
        r.push_back(i);
    return r;
}

class DrawMeshTest : public DrawTest {
protected:
    // A mesh of 15 faces: faces 0-9 in material 0 (red), 10-14 in material 1
    // (green).
    void LoadGroups(CQXModel& model)
    {
        std::vector<float> v;
        std::vector<uint32_t> f;
        // Both rows go into the same v and f, and the order matters: the ten upper faces must come
        // first, because the group lists below name faces by their position in f.
        qxt_TriangleRow(10, -0.9f, 0.1f, 1.8f, 0.5f, 0.0f, v, f);
        qxt_TriangleRow(5, -0.9f, -0.7f, 1.8f, 0.5f, 0.0f, v, f);
        ChunkWriter w;
        w.scene("s");
        // The two ranges split the 15 faces without gap or overlap, so a face drawn twice or by
        // the wrong group changes a vertex count in the tests.
        qxt_Mesh(w, "body", "", v, f, qxt_LocalTM(0, 0, 0)).faceMtl(0, Range(0, 10)).faceMtl(1, Range(10, 15)).mtlList({ 0, 1 });
        qxt_Normals(w);
        qxt_Material(w, "red", 1, 0, 0);
        qxt_Material(w, "green", 0, 1, 0);
        Load(model, w);
    }
};

TEST_F(DrawMeshTest, EachMaterialGroupDrawsExactlyItsOwnFaces)
{
    // Both rigid paths must agree: ten red faces give 30 vertices and five green ones 15. The
    // total of 15 triangles also rules out extra faces in some third colour.
    for (E_MODEL_RENDER_TYPE type : { QX_RENDER_VARRAY_EXT, QX_RENDER_VERTFACE }) {
        SCOPED_TRACE(type);
        CQXModel model;
        LoadGroups(model);
        model.SetRenderType(type);
        std::vector<FbTriangle> tris = Feedback([&] { model.Draw(); });
        EXPECT_EQ(tris.size(), 15u);
        EXPECT_EQ(qxt_VerticesOfColour(tris, 1, 0, 0), 30);
        EXPECT_EQ(qxt_VerticesOfColour(tris, 0, 1, 0), 15);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        // The red group is the upper row.
        for (const FbTriangle& t : tris) {
            if (t.v[0].r > 0.5f) {
                // The upper row starts at y = 0.1, window y 264, so the limit is 263.5 with half a
                // pixel of tolerance. The lower row starts at -0.7, window y 72, so a green face
                // drawn in red would fail here.
                EXPECT_GE(t.v[0].y, qxt_WinY(0.1f) - 0.5f);
            }
        }
    }
}

TEST_F(DrawMeshTest, ADrawAfterAnotherModelGrewTheScratchArraysUsesTheNewOnes)
{
    CQXModel small;
    LoadGroups(small);
    // Drawing once before the arrays grow matters: anything the small model keeps from its first
    // draw then refers to the old arrays.
    EXPECT_EQ(Feedback([&] { small.Draw(); }).size(), 15u);

    // A larger model grows (and so moves) the global arrays.
    const int faces = qxh_GlobalVertexData()->m_iFaceNum + 500;
    std::vector<float> v;
    std::vector<uint32_t> f;
    // The scratch arrays are global and may already have been enlarged by earlier tests, so the
    // face count is taken from their present capacity plus 500 instead of being a fixed number.
    qxt_TriangleRow((unsigned)faces, -0.9f, -0.9f, 1.8f, 0.2f, 0.0f, v, f);
    CQXModel large;
    ChunkWriter w;
    w.scene("s");
    qxt_Mesh(w, "large", "", v, f, qxt_LocalTM(0, 0, 0));
    qxt_Normals(w);
    Load(large, w, "large.qx3");
    ASSERT_GE(qxh_GlobalVertexData()->m_iFaceNum, faces);

    std::vector<FbTriangle> tris = Feedback([&] { small.Draw(); });
    EXPECT_EQ(qxt_VerticesOfColour(tris, 1, 0, 0), 30);
    EXPECT_EQ(qxt_VerticesOfColour(tris, 0, 1, 0), 15);
    // The face count depends on the global capacity, so this draw gets 262144 floats instead of
    // the default 65536; an overflow would fail inside Feedback.
    EXPECT_EQ(Feedback([&] { large.Draw(); }, 1 << 18).size(), (size_t)faces);
}

TEST_F(DrawMeshTest, TheCallersModelviewPlacesTheModel)
{
    CQXModel model;
    ChunkWriter w;
    w.scene("s");
    qxt_Mesh(w, "body", "", { 0, 0, 0, 0.5f, 0, 0, 0, 0.5f, 0 }, { 0, 1, 2 }, qxt_LocalTM(0.1f, 0, 0));
    qxt_Normals(w);
    Load(model, w);
    // The node moves the mesh along x and the caller along y, so each expectation shows which
    // transform was lost. Corner 1 lands at x = 0.5 + 0.1 = 0.6, corner 2 at y = 0.5 - 0.25 =
    // 0.25.
    glTranslatef(0.0f, -0.25f, 0.0f);
    std::vector<FbTriangle> tris = Feedback([&] { model.Draw(); });
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_NEAR(tris[0].v[0].x, qxt_WinX(0.1f), 0.01f);
    EXPECT_NEAR(tris[0].v[0].y, qxt_WinY(-0.25f), 0.01f);
    EXPECT_NEAR(tris[0].v[1].x, qxt_WinX(0.6f), 0.01f);
    EXPECT_NEAR(tris[0].v[2].y, qxt_WinY(0.25f), 0.01f);
}

TEST_F(DrawMeshTest, AMeshWithoutMaterialsDrawsInTheGreyDefault)
{
    CQXModel model;
    std::vector<float> v;
    std::vector<uint32_t> f;
    qxt_TriangleRow(3, -0.5f, -0.5f, 1.0f, 1.0f, 0.0f, v, f);
    ChunkWriter w;
    w.scene("s");
    qxt_Mesh(w, "plain", "", v, f, qxt_LocalTM(0, 0, 0));
    qxt_Normals(w);
    Load(model, w);
    std::vector<FbTriangle> tris = Feedback([&] { model.Draw(); });
    EXPECT_EQ(tris.size(), 3u);
    float diffuse[4], ambient[4], specular[4];
    // The default shows in GL's material state, which is read after the draw because it stays set
    // once the last mesh is done.
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    EXPECT_FLOAT_EQ(diffuse[0], 0.5f);
    EXPECT_FLOAT_EQ(diffuse[3], 1.0f);
    EXPECT_FLOAT_EQ(ambient[1], 0.1f);
    EXPECT_FLOAT_EQ(specular[2], 0.9f);
}

TEST_F(DrawMeshTest, TwoSidedMaterialsDrawBackFacesAndLeaveCullingOn)
{
    for (int16_t twoSide : { 1, 0 }) {
        SCOPED_TRACE(twoSide);
        CQXModel model;
        std::vector<float> v;
        std::vector<uint32_t> f;
        qxt_TriangleRow(4, -0.5f, -0.5f, 1.0f, 1.0f, 0.0f, v, f);
        ChunkWriter w;
        w.scene("s");
        // The reversed faces are back faces under the identity matrices, so culling removes all
        // four unless the material is two-sided. Culled polygons produce no feedback items, hence
        // the count of 0.
        qxt_Mesh(w, "back", "", v, Reversed(f), qxt_LocalTM(0, 0, 0)).mtlList({ 0 });
        qxt_Normals(w);
        qxt_Material(w, "m", 0, 0, 1, twoSide);
        Load(model, w);
        std::vector<FbTriangle> tris = Feedback([&] { model.Draw(); });
        EXPECT_EQ(tris.size(), twoSide ? 4u : 0u);
        // Checked for both materials: a two-sided one must not leave culling off for whatever is
        // drawn next.
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    }
}

TEST_F(DrawMeshTest, DrawLeavesTheArraysAndCullingOnAndTheModelviewAsItWas)
{
    CQXModel model;
    LoadGroups(model);
    // These states start out opposite to what is expected afterwards, so the checks pass only if
    // Draw itself switches them on.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_CULL_FACE);
    glTranslatef(0.1f, 0.2f, 0.3f);
    const std::vector<float> before = qxt_GetFloats(GL_MODELVIEW_MATRIX, 16);
    const int depth = qxt_GetInt(GL_MODELVIEW_STACK_DEPTH);
    // This gives the model a transform of its own, so the matrix comparison also shows that Draw
    // undoes it and not just the node transforms.
    model.SetInitTransform(30.0f, 2.0f);
    model.Draw();
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(qxt_GetFloats(GL_MODELVIEW_MATRIX, 16), before);
    EXPECT_EQ(qxt_GetInt(GL_MODELVIEW_STACK_DEPTH), depth);
    EXPECT_EQ(model.GetTotFaceNumber(), 0);
    EXPECT_EQ(model.GetTotVertsNumber(), 0);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(DrawMeshTest, OnlyTheFirstTwoRenderTypesDrawRigidMeshes)
{
    CQXModel model;
    LoadGroups(model);
    // A value outside the two rigid paths selects no fallback: the rigid meshes are skipped.
    // Skinned meshes still draw under it, as the skin tests check.
    model.SetRenderType((E_MODEL_RENDER_TYPE)5);
    EXPECT_TRUE(Feedback([&] { model.Draw(); }).empty());
}

// A textured one-material mesh of one face whose texture vertices are
// (0.5, 0.5), (0.75, 0.5), (0.5, 0.75), with four texture-animation entries.
class TextureAnimationTest : public DrawTest {
protected:
    // aniWord becomes the eleventh scene header word, which switches texture animation on (1) or
    // off (0) for the model.
    void LoadTextured(CQXModel& model, uint16_t aniWord)
    {
        // Written before the model is loaded, since the material refers to it; the material gives
        // the bare name, while the file lies under Image/.
        WriteFile("Image/t.tga", qxt_MakeTGA(2, 2, 24, qxt_Pattern(12)));
        ChunkWriter w;
        w.scene("s", { 0, 20, 1, 0, 0, 0, 0, 0, 0, 0, aniWord });
        qxt_Mesh(w, "body", "", { -0.5f, -0.5f, 0, 0.5f, -0.5f, 0, -0.5f, 0.5f, 0 }, { 0, 1, 2 },
                 qxt_LocalTM(0, 0, 0))
            .mtlList({ 0 })
            .tvertices({ 0.5f, 0.5f, 0, 0.75f, 0.5f, 0, 0.5f, 0.75f, 0 })
            .tfaces({ 0, 1, 2 });
        qxt_Normals(w);
        qxt_Material(w, "tex", 1, 1, 1)
            .texture("t.tga")
            .textureAni({ { 0, 0.0f, 0.0f }, { 0, 0.1f, 0.0f }, { 0, 0.2f, 0.1f }, { 0, 0.25f, -0.125f } });
        Load(model, w);
    }
};

TEST_F(TextureAnimationTest, TheCurrentFrameShiftsTheTextureCoordinates)
{
    CQXModel model;
    LoadTextured(model, 1);
    // Frame 3 selects the last entry, (0.25, -0.125), and the shift is subtracted: s = 0.5 - 0.25
    // = 0.25 and t = 0.5 + 0.125 = 0.625 at the first corner.
    model.m_uiCurFrame = 3;
    std::vector<FbTriangle> tris = Feedback([&] { model.Draw(); });
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_NEAR(tris[0].v[0].s, 0.25f, 1e-5f);
    EXPECT_NEAR(tris[0].v[0].t, 0.625f, 1e-5f);
    EXPECT_NEAR(tris[0].v[1].s, 0.5f, 1e-5f);
    EXPECT_NEAR(tris[0].v[2].t, 0.875f, 1e-5f);
}

TEST_F(TextureAnimationTest, AFramePastTheEntriesHoldsTheLastShift)
{
    CQXModel model;
    LoadTextured(model, 1);
    // With four entries, 3 is the last valid index and 4 the first past it. The index is held, not
    // wrapped: wrapping 4 to entry 0 would leave s at 0.5.
    for (uint32_t frame : { 4u, 19u, 100000u }) {
        SCOPED_TRACE(frame);
        model.m_uiCurFrame = frame;
        std::vector<FbTriangle> tris = Feedback([&] { model.Draw(); });
        ASSERT_EQ(tris.size(), 1u);
        EXPECT_NEAR(tris[0].v[0].s, 0.25f, 1e-5f);
        EXPECT_NEAR(tris[0].v[0].t, 0.625f, 1e-5f);
    }
}

TEST_F(TextureAnimationTest, WithoutTheHeaderWordTheCoordinatesStayAsStored)
{
    CQXModel model;
    LoadTextured(model, 0);
    // Frame 3 has a nonzero shift, so unchanged coordinates can only come from the header word
    // being 0; at frame 0 the test would prove nothing.
    model.m_uiCurFrame = 3;
    std::vector<FbTriangle> tris = Feedback([&] { model.Draw(); });
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_NEAR(tris[0].v[0].s, 0.5f, 1e-5f);
    EXPECT_NEAR(tris[0].v[0].t, 0.5f, 1e-5f);
}

}   // namespace
