// One-bone skinning on the GL context: each skinned vertex follows its bone
// at the current frame, every skinned mesh keeps its own pose in the draw
// after a shadow pass, and offset lists longer or shorter than the mesh
// stay inside the skinned-vertex buffer.
#include <algorithm>
#include <vector>

#include "DrawTestKit.h"

namespace {

// The first corners of the triangles drawn, in device coordinates, sorted.
std::vector<std::pair<float, float>> Origins(const std::vector<FbTriangle>& tris)
{
    std::vector<std::pair<float, float>> o;
    for (const FbTriangle& t : tris)
        o.push_back({ t.v[0].x / 320.0f - 1.0f, t.v[0].y / 240.0f - 1.0f });
    std::sort(o.begin(), o.end());
    return o;
}

void ExpectNearPairs(const std::vector<std::pair<float, float>>& got, const std::vector<std::pair<float, float>>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_NEAR(got[i].first, want[i].first, 2e-3f) << "triangle " << i;
        EXPECT_NEAR(got[i].second, want[i].second, 2e-3f) << "triangle " << i;
    }
}

// A one-triangle skinned mesh whose three offsets hang on bone.
void SkinnedTri(ChunkWriter& w, const std::string& name, const std::string& bone)
{
    // The stored vertices and the mesh's own transform play no part.
    qxt_Mesh(w, name, "", { 0.9f, 0.9f, 0, 0.8f, 0.9f, 0, 0.9f, 0.8f, 0 }, { 0, 1, 2 }, qxt_LocalTM(0.3f, 0.3f, 0), 1)
        .offsets({ { bone, 0, 0, 0 }, { bone, 0.1f, 0, 0 }, { bone, 0, 0.1f, 0 } });
    qxt_Normals(w);
}

class DrawSkinTest : public DrawTest {
protected:
    // Two bones and a skinned mesh on each.
    void LoadTwoSkins(CQXModel& model)
    {
        ChunkWriter w;
        w.scene("s", { 0, 20, 1 });
        qxt_Helper(w, "BoneA", "", qxt_LocalTM(-0.5f, 0, 0));
        qxt_Helper(w, "BoneB", "", qxt_LocalTM(0.5f, 0.2f, 0));
        SkinnedTri(w, "skinA", "BoneA");
        SkinnedTri(w, "skinB", "BoneB");
        Load(model, w);
    }
};

TEST_F(DrawSkinTest, EachSkinnedVertexFollowsItsBone)
{
    CQXModel model;
    LoadTwoSkins(model);
    std::vector<FbTriangle> tris = Feedback([&] { model.Draw(); });
    ExpectNearPairs(Origins(tris), { { -0.5f, 0 }, { 0.5f, 0.2f } });
    // Rigid meshes vanish under another render type; skinned ones do not.
    model.SetRenderType((E_MODEL_RENDER_TYPE)5);
    EXPECT_EQ(Feedback([&] { model.Draw(); }).size(), 2u);
}

TEST_F(DrawSkinTest, EverySkinnedMeshKeepsItsOwnPoseAfterAShadowPass)
{
    CQXModel model;
    LoadTwoSkins(model);
    model.DrawShadow(CQXVector(0, 0, 1), 0.0f);
    EXPECT_EQ(model.m_ucShadow, 2);
    std::vector<FbTriangle> tris = Feedback([&] { model.Draw(); });
    ExpectNearPairs(Origins(tris), { { -0.5f, 0 }, { 0.5f, 0.2f } });
    // The second corner of each lies 0.1 to the right of the first.
    for (const FbTriangle& t : tris)
        EXPECT_NEAR(t.v[1].x - t.v[0].x, 0.1f * 320.0f, 0.05f);
}

TEST_F(DrawSkinTest, TheSkinFollowsTheBoneAtTheCurrentFrame)
{
    CQXModel model;
    ChunkWriter w;
    w.scene("s", { 0, 20, 1 });
    qxt_Helper(w, "Bone", "", qxt_LocalTM(0, 0, 0));
    w.animation("Bone").keys(0xA010, std::vector<POS_s>{ { 0, -0.6f, 0, 0 }, { 10, 0.4f, -0.2f, 0 } });
    SkinnedTri(w, "skin", "Bone");
    Load(model, w);
    model.m_uiCurFrame = 0;
    ExpectNearPairs(Origins(Feedback([&] { model.Draw(); })), { { -0.6f, 0 } });
    model.m_uiCurFrame = 10;
    ExpectNearPairs(Origins(Feedback([&] { model.Draw(); })), { { 0.4f, -0.2f } });
    // The shadow pass and the draw after it show the same frame's pose.
    model.DrawShadow(CQXVector(0, 0, 1), 0.0f);
    ExpectNearPairs(Origins(Feedback([&] { model.Draw(); })), { { 0.4f, -0.2f } });
}

TEST_F(DrawSkinTest, MoreOffsetsThanVerticesStayInsideTheSkinBuffer)
{
    // Far more entries than the skinned-vertex buffer holds.
    const int entries = qxh_GlobalVertexData()->m_iVertNum + 5000;
    std::vector<ChunkWriter::Offset> offsets;
    offsets.push_back({ "Bone", 0, 0, 0 });
    offsets.push_back({ "Bone", 0.1f, 0, 0 });
    offsets.push_back({ "Bone", 0, 0.1f, 0 });
    for (int i = 3; i < entries; i++)
        offsets.push_back({ "Bone", 5, 5, 5 });
    CQXModel model;
    ChunkWriter w;
    w.scene("s");
    qxt_Helper(w, "Bone", "", qxt_LocalTM(0.25f, -0.25f, 0));
    qxt_Mesh(w, "skin", "", { 0, 0, 0, 0, 0, 0, 0, 0, 0 }, { 0, 1, 2 }, qxt_LocalTM(0, 0, 0), 1).offsets(offsets);
    qxt_Normals(w);
    Load(model, w);
    std::vector<FbTriangle> tris = Feedback([&] { model.Draw(); });
    ExpectNearPairs(Origins(tris), { { 0.25f, -0.25f } });
}

TEST_F(DrawSkinTest, VerticesWithoutAnOffsetKeepTheirStoredPosition)
{
    CQXModel model;
    ChunkWriter w;
    w.scene("s");
    qxt_Helper(w, "Bone", "", qxt_LocalTM(0.25f, 0, 0));
    qxt_Mesh(w, "skin", "", { 0, 0, 0, 0, 0, 0, 0.4f, 0.5f, 0 }, { 0, 1, 2 }, qxt_LocalTM(0, 0, 0), 1)
        .offsets({ { "Bone", 0, 0, 0 }, { "Bone", 0.2f, 0, 0 } });
    qxt_Normals(w);
    Load(model, w);
    std::vector<FbTriangle> tris = Feedback([&] { model.Draw(); });
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_NEAR(tris[0].v[0].x, qxt_WinX(0.25f), 0.05f);
    EXPECT_NEAR(tris[0].v[1].x, qxt_WinX(0.45f), 0.05f);
    EXPECT_NEAR(tris[0].v[2].x, qxt_WinX(0.4f), 0.05f);
    EXPECT_NEAR(tris[0].v[2].y, qxt_WinY(0.5f), 0.05f);
}

}   // namespace

TEST_F(DrawSkinTest, AnyOtherRenderTypeStillDrawsTheSkinsAtTheirBonesButNoRigidMesh)
{
    // Two skins and one rigid triangle at (0, -0.6).
    CQXModel model;
    ChunkWriter w;
    w.scene("s", { 0, 20, 1 });
    qxt_Helper(w, "BoneA", "", qxt_LocalTM(-0.5f, 0, 0));
    qxt_Helper(w, "BoneB", "", qxt_LocalTM(0.5f, 0.2f, 0));
    SkinnedTri(w, "skinA", "BoneA");
    SkinnedTri(w, "skinB", "BoneB");
    qxt_Mesh(w, "rigid", "", { 0, 0, 0, 0.1f, 0, 0, 0, 0.1f, 0 }, { 0, 1, 2 }, qxt_LocalTM(0, -0.6f, 0));
    qxt_Normals(w);
    Load(model, w);
    ExpectNearPairs(Origins(Feedback([&] { model.Draw(); })), { { -0.5f, 0 }, { 0, -0.6f }, { 0.5f, 0.2f } });
    for (uint32_t type : { 2u, 5u, 0xFFFFFFFFu }) {
        SCOPED_TRACE(type);
        model.SetRenderType((E_MODEL_RENDER_TYPE)type);
        ExpectNearPairs(Origins(Feedback([&] { model.Draw(); })), { { -0.5f, 0 }, { 0.5f, 0.2f } });
    }
    model.SetRenderType(QX_RENDER_VERTFACE);
    ExpectNearPairs(Origins(Feedback([&] { model.Draw(); })), { { -0.5f, 0 }, { 0, -0.6f }, { 0.5f, 0.2f } });
}
