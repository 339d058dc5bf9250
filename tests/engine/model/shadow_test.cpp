// The planar shadow: the projection matrix, every vertex flattened onto
// z = 0 along the light, the turn about x, the shadow drawn in black with
// the colour and the modelview restored, the shadow pass left at 2, and
// skinned meshes flattened from their bones.
#include <vector>

#include "DrawTestKit.h"

namespace {

// A triangle with corners at three heights.
const std::vector<float> kSlanted = { -0.4f, -0.4f, 0.3f, 0.4f, -0.4f, -0.2f, 0.0f, 0.4f, 0.5f };

// Loads one known triangle for the shadow tests, which then compare the drawn corners with
// positions worked out by hand from kSlanted. The skinned test builds its own model instead.
class ShadowTest : public DrawTest {
protected:
    void LoadSlanted(CQXModel& model)
    {
        ChunkWriter w;
        w.scene("s", { 0, 20, 1 });
        // The local transform is zero, so the corners keep kSlanted's own heights: 0.3, -0.2 and
        // 0.5.
        qxt_Mesh(w, "body", "", kSlanted, { 0, 1, 2 }, qxt_LocalTM(0, 0, 0)).mtlList({ 0 });
        qxt_Normals(w);
        // Red, so that a black shadow and a later draw in the material's colour can be told apart.
        qxt_Material(w, "red", 1, 0, 0);
        Load(model, w);
    }
};

TEST_F(ShadowTest, TheMatrixIsTheProjectionAlongTheLight)
{
    DrawModel model;
    float m[16];
    model.MakeShadowMatrix(m, CQXVector(0, 0, 1), CQXVector(0, 0, 1));
    // With the light along the normal n . L is 1, so only the z diagonal changes: 1 - 1 = 0.
    const float straight[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(m[i], straight[i], 1e-4f) << "element " << i;

    // An oblique light (normalised inside): (n . L) I - L n^T.
    model.MakeShadowMatrix(m, CQXVector(0, 0, 2), CQXVector(3, 0, 4));
    const float l[3] = { 0.6f, 0.0f, 0.8f };
    // Listed column by column, as OpenGL stores it. The normal of length 2 is normalised too, or
    // the diagonal would hold 1.6 instead of 0.8. A point gets x' = 0.8x - 0.6z and w = 0.8, which
    // after the divide is x - 0.75z.
    const float want[16] = { 0.8f, 0, 0, 0, 0, 0.8f, 0, 0, -l[0], -l[1], 0.8f - l[2], 0, 0, 0, 0, 0.8f };
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(m[i], want[i], 1e-3f) << "element " << i;
}

TEST_F(ShadowTest, ALightStraightAboveFlattensEveryVertexStraightDown)
{
    CQXModel model;
    LoadSlanted(model);
    std::vector<FbTriangle> tris = Feedback([&] { model.DrawShadow(CQXVector(0, 0, 1), 0.0f); });
    ASSERT_EQ(tris.size(), 1u);
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(tris[0].v[k].x, qxt_WinX(kSlanted[3 * k]), 0.02f) << k;
        EXPECT_NEAR(tris[0].v[k].y, qxt_WinY(kSlanted[3 * k + 1]), 0.02f) << k;
        // One depth for all three corners, though one of them starts below the plane.
        EXPECT_NEAR(tris[0].v[k].z, qxt_WinZ(0.0f), 1e-4f) << k;
        // In black.
        EXPECT_FLOAT_EQ(tris[0].v[k].r, 0.0f);
        EXPECT_FLOAT_EQ(tris[0].v[k].a, 1.0f);
    }
}

TEST_F(ShadowTest, AnObliqueLightShiftsEachVertexByItsHeight)
{
    CQXModel model;
    LoadSlanted(model);
    // Light along (1, 0, 2): x moves by -z / 2.
    std::vector<FbTriangle> tris = Feedback([&] { model.DrawShadow(CQXVector(1, 0, 2), 0.0f); });
    ASSERT_EQ(tris.size(), 1u);
    for (int k = 0; k < 3; k++) {
        // Corner 0 goes from -0.4 to -0.4 - 0.15 = -0.55; corner 1 lies below the plane and moves
        // the other way, from 0.4 to 0.5.
        EXPECT_NEAR(tris[0].v[k].x, qxt_WinX(kSlanted[3 * k] - kSlanted[3 * k + 2] * 0.5f), 0.05f) << k;
        EXPECT_NEAR(tris[0].v[k].y, qxt_WinY(kSlanted[3 * k + 1]), 0.05f) << k;
        EXPECT_NEAR(tris[0].v[k].z, qxt_WinZ(0.0f), 1e-4f) << k;
    }
}

TEST_F(ShadowTest, TheAngleTurnsTheFlattenedModelAboutX)
{
    CQXModel model;
    LoadSlanted(model);
    // Turned 30 degrees about x after flattening: (x, y, 0) becomes
    // (x, y cos 30, y sin 30).
    std::vector<FbTriangle> tris = Feedback([&] { model.DrawShadow(CQXVector(0, 0, 1), 30.0f); });
    ASSERT_EQ(tris.size(), 1u);
    for (int k = 0; k < 3; k++) {
        const float y = kSlanted[3 * k + 1];
        EXPECT_NEAR(tris[0].v[k].x, qxt_WinX(kSlanted[3 * k]), 0.02f) << k;
        EXPECT_NEAR(tris[0].v[k].y, qxt_WinY(y * 0.8660254f), 0.02f) << k;
        // Corner 2 has y = 0.4 and ends at depth 0.2. Turning before flattening would leave every
        // depth at 0.
        EXPECT_NEAR(tris[0].v[k].z, qxt_WinZ(y * 0.5f), 1e-3f) << k;
    }
}

TEST_F(ShadowTest, TheShadowRestoresColourTexturingAndModelview)
{
    CQXModel model;
    LoadSlanted(model);
    glColor4f(0.2f, 0.4f, 0.6f, 0.8f);
    glEnable(GL_TEXTURE_2D);
    // Moves the modelview off the identity, so that merely loading the identity after the shadow
    // would not pass as restoring it.
    glTranslatef(0.0f, 0.0f, 0.1f);
    const std::vector<float> before = qxt_GetFloats(GL_MODELVIEW_MATRIX, 16);
    EXPECT_EQ(model.m_ucShadow, 0);
    model.DrawShadow(CQXVector(0, 0, 1), 15.0f);
    // Unlike the GL state, the pass number is not put back; it stays 2 until SetShadow changes it.
    EXPECT_EQ(model.m_ucShadow, 2);
    const std::vector<float> colour = qxt_GetFloats(GL_CURRENT_COLOR, 4);
    EXPECT_NEAR(colour[0], 0.2f, 1e-6f);
    EXPECT_NEAR(colour[3], 0.8f, 1e-6f);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    // An exact comparison: undoing the 15 degree turn by an opposite turn could leave rounding
    // errors and fail here.
    EXPECT_EQ(qxt_GetFloats(GL_MODELVIEW_MATRIX, 16), before);

    // The draw after it is the model itself, in its material's colour.
    std::vector<FbTriangle> tris = Feedback([&] { model.Draw(); });
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_FLOAT_EQ(tris[0].v[0].r, 1.0f);
    // Corner 2 is back at its full height of 0.5 plus the caller's 0.1, even though m_ucShadow is
    // still 2 during this draw.
    EXPECT_NEAR(tris[0].v[2].z, qxt_WinZ(0.5f + 0.1f), 1e-4f);
    model.SetShadow(0);
    EXPECT_EQ(model.m_ucShadow, 0);
}

TEST_F(ShadowTest, TheModeVariantWrapsTheFrameFirst)
{
    CQXModel model;
    LoadSlanted(model);
    // Past the scene's 20 frames, so the call has to wrap it: 27 - 20 = 7.
    model.m_uiCurFrame = 27;
    // This variant draws on the client arrays the caller has enabled.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    std::vector<FbTriangle> tris = Feedback([&] { model.DrawShadow(CQXVector(0, 0, 1), 0.0f, 0); });
    EXPECT_EQ(model.m_uiCurFrame, 7u);
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_NEAR(tris[0].v[2].z, qxt_WinZ(0.0f), 1e-4f);
}

TEST_F(ShadowTest, SkinnedMeshesAreFlattenedFromTheirBones)
{
    CQXModel model;
    ChunkWriter w;
    w.scene("s");
    qxt_Helper(w, "Bone", "", qxt_LocalTM(0.2f, 0.1f, 0.4f));
    // The mesh's own vertices are all zero, so the triangle gets its shape from the bone offsets
    // alone.
    qxt_Mesh(w, "skin", "", { 0, 0, 0, 0, 0, 0, 0, 0, 0 }, { 0, 1, 2 }, qxt_LocalTM(0, 0, 0), 1)
        .offsets({ { "Bone", 0, 0, 0 }, { "Bone", 0.2f, 0, 0.1f }, { "Bone", 0, 0.2f, -0.1f } });
    qxt_Normals(w);
    Load(model, w);
    // A grey that is neither black nor the default white, so both the black shadow and the
    // restored colour show up in the green channel.
    glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
    std::vector<FbTriangle> tris = Feedback([&] { model.DrawShadow(CQXVector(0, 0, 1), 0.0f); });
    ASSERT_EQ(tris.size(), 1u);
    // Bone position plus offset, with the height dropped: corner 1 is (0.2 + 0.2, 0.1 + 0), its
    // height of 0.5 flattened away.
    const float want[3][2] = { { 0.2f, 0.1f }, { 0.4f, 0.1f }, { 0.2f, 0.3f } };
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(tris[0].v[k].x, qxt_WinX(want[k][0]), 0.02f) << k;
        EXPECT_NEAR(tris[0].v[k].y, qxt_WinY(want[k][1]), 0.02f) << k;
        EXPECT_NEAR(tris[0].v[k].z, qxt_WinZ(0.0f), 1e-4f) << k;
        EXPECT_FLOAT_EQ(tris[0].v[k].g, 0.0f);
    }
    EXPECT_NEAR(qxt_GetFloats(GL_CURRENT_COLOR, 4)[1], 0.5f, 1e-6f);
}

}   // namespace
