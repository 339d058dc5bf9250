// The node walk: which nodes draw ("CPH_" never, LOD levels, "GRP_" always),
// where they draw (parents' transforms, the pivot offset only on the node
// itself, the keyed track over the static transform, the initial
// transform), Draw(short)'s frame wrapping, and meshes that cannot draw.
#include <algorithm>
#include <vector>

#include "DrawTestKit.h"

namespace {

// The small triangle every node of these tests draws, at its node's origin.
const std::vector<float> kTri = { 0, 0, 0, 0.1f, 0, 0, 0, 0.1f, 0 };

// Writes a one-triangle mesh node.
void Tri(ChunkWriter& w, const std::string& name, const std::string& parent, const std::vector<float>& tm)
{
    qxt_Mesh(w, name, parent, kTri, { 0, 1, 2 }, tm);
    qxt_Normals(w);
}

// The device-space origins of the triangles drawn (their first corner),
// sorted by x then y.
std::vector<std::pair<float, float>> Origins(const std::vector<FbTriangle>& tris)
{
    std::vector<std::pair<float, float>> o;
    for (const FbTriangle& t : tris)
        o.push_back({ t.v[0].x / 320.0f - 1.0f, t.v[0].y / 240.0f - 1.0f });
    std::sort(o.begin(), o.end());
    return o;
}

void ExpectOrigins(const std::vector<FbTriangle>& tris, std::vector<std::pair<float, float>> want)
{
    std::vector<std::pair<float, float>> got = Origins(tris);
    std::sort(want.begin(), want.end());
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_NEAR(got[i].first, want[i].first, 2e-3f) << "triangle " << i;
        EXPECT_NEAR(got[i].second, want[i].second, 2e-3f) << "triangle " << i;
    }
}

class DrawWalkTest : public DrawTest {};

TEST_F(DrawWalkTest, AModelWhoseOnlyNodeIsACollisionPlaneDrawsNothing)
{
    CQXModel model;
    ChunkWriter w;
    w.scene("s");
    Tri(w, "CPH_box", "", qxt_LocalTM(0, 0, 0));
    Load(model, w);
    EXPECT_TRUE(Feedback([&] { model.Draw(); }).empty());
}

TEST_F(DrawWalkTest, TheLodLevelChoosesTheNodesButGroupNodesAlwaysDraw)
{
    CQXModel model;
    ChunkWriter w;
    w.scene("s");
    Tri(w, "GRP_root", "", qxt_LocalTM(-0.5f, 0, 0));
    Tri(w, "body", "", qxt_LocalTM(0, 0, 0));
    Tri(w, "LOD_body", "", qxt_LocalTM(0.5f, 0, 0));
    Load(model, w);
    ExpectOrigins(Feedback([&] { model.Draw(); }), { { -0.5f, 0 }, { 0, 0 } });
    model.SetLodLevel(1);
    ExpectOrigins(Feedback([&] { model.Draw(); }), { { -0.5f, 0 }, { 0.5f, 0 } });
}

TEST_F(DrawWalkTest, ChildrenDrawUnderTheirParentsButNotUnderTheirPivotOffsets)
{
    CQXModel model;
    ChunkWriter w;
    w.scene("s");
    // The base's pivot offset lifts the base itself by 0.5.
    w.mesh("base", "Scene Root")
        .localTM(qxt_LocalTM(0.2f, 0, 0))
        .pivotOffset({ 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0, 1 })
        .geometry(kTri, { 0, 1, 2 });
    qxt_Normals(w);
    Tri(w, "arm", "base", qxt_LocalTM(0.3f, 0, 0, 0, 0, 1, 90));
    Tri(w, "tip", "arm", qxt_LocalTM(0.2f, 0, 0));
    Tri(w, "other", "", qxt_LocalTM(-0.6f, -0.6f, 0));
    Load(model, w);
    // The arm turns 90 degrees about z (axis negated: clockwise), so the tip
    // 0.2 along the arm's x lies 0.2 down.
    ExpectOrigins(Feedback([&] { model.Draw(); }), { { 0.2f, 0.5f }, { 0.5f, 0 }, { 0.5f, -0.2f }, { -0.6f, -0.6f } });
}

TEST_F(DrawWalkTest, ASkippedNodeStillPlacesItsChildrenAndLeavesItsSiblingsInPlace)
{
    CQXModel model;
    ChunkWriter w;
    w.scene("s");
    Tri(w, "GRP_root", "", qxt_LocalTM(0.1f, 0, 0));
    Tri(w, "CPH_hit", "GRP_root", qxt_LocalTM(0, 0.4f, 0));
    Tri(w, "leaf", "CPH_hit", qxt_LocalTM(0.2f, 0, 0));
    Tri(w, "sibling", "GRP_root", qxt_LocalTM(0, -0.4f, 0));
    Tri(w, "last", "", qxt_LocalTM(-0.7f, 0, 0));
    Load(model, w);
    ExpectOrigins(Feedback([&] { model.Draw(); }), { { 0.1f, 0 }, { 0.3f, 0.4f }, { 0.1f, -0.4f }, { -0.7f, 0 } });
}

TEST_F(DrawWalkTest, TheKeyedTrackPlacesANodeAndTheWalkRecordsItsMatrix)
{
    TestModel model;
    ChunkWriter w;
    w.scene("s", { 0, 20, 1 });
    qxt_Mesh(w, "moving", "", kTri, { 0, 1, 2 }, qxt_LocalTM(0.7f, 0.7f, 0));
    qxt_Normals(w);
    w.animation("moving").keys(0xA010, std::vector<POS_s>{ { 0, -0.4f, 0.2f, 0 } });
    Load(model, w);
    ExpectOrigins(Feedback([&] { model.Draw(); }), { { -0.4f, 0.2f } });
    EXPECT_NEAR(model.Node(0)->m_fRenderMatrix[12], -0.4f, 1e-6f);
    EXPECT_NEAR(model.Node(0)->m_fRenderMatrix[13], 0.2f, 1e-6f);
}

TEST_F(DrawWalkTest, TheDisplayListWalkDrawsTheMeshListsUnderTheirParents)
{
    DrawModel model;
    ChunkWriter w;
    w.scene("s");
    Tri(w, "base", "", qxt_LocalTM(0.2f, 0, 0));
    Tri(w, "tip", "base", qxt_LocalTM(0.3f, 0.1f, 0));
    Load(model, w);
    model.GenObjDspList();
    const int depth = qxt_GetInt(GL_MODELVIEW_STACK_DEPTH);
    model.m_itNode = model.m_pNodeList->begin();
    ExpectOrigins(Feedback([&] { model.NodeEnum(); }), { { 0.2f, 0 }, { 0.5f, 0.1f } });
    EXPECT_TRUE(model.m_itNode == model.m_pNodeList->end());
    EXPECT_EQ(qxt_GetInt(GL_MODELVIEW_STACK_DEPTH), depth);
    // At the end of the nodes it does nothing.
    EXPECT_TRUE(Feedback([&] { model.NodeEnum(); }).empty());
}

TEST_F(DrawWalkTest, DrawAppliesTheInitialTransform)
{
    CQXModel model;
    ChunkWriter w;
    w.scene("s");
    Tri(w, "body", "", qxt_LocalTM(0.2f, 0, 0));
    Load(model, w);
    model.SetInitTransform(90.0f, 2.0f);
    ExpectOrigins(Feedback([&] { model.Draw(); }), { { 0, 0.4f } });
}

TEST_F(DrawWalkTest, DrawWithAModeWrapsTheFrameAndSkipsTheSetUp)
{
    struct Case {
        short mode;
        uint32_t frame;
        uint32_t after;
    };
    // Play range 2 to 20 from the header.
    const Case cases[] = { { 0, 25, 5 }, { 0, 20, 0 }, { 0, 19, 19 }, { 1, 25, 2 }, { 1, 20, 2 }, { 1, 7, 7 }, { 2, 25, 25 } };
    CQXModel model;
    ChunkWriter w;
    w.scene("s", { 2, 20, 1 });
    Tri(w, "body", "", qxt_LocalTM(0.2f, 0, 0));
    Load(model, w);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " frame " << c.frame);
        model.m_uiCurFrame = c.frame;
        model.Draw(c.mode);
        EXPECT_EQ(model.m_uiCurFrame, c.after);
    }

    // No client-array set-up and no initial transform; culling on.
    model.SetInitTransform(90.0f, 2.0f);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisable(GL_CULL_FACE);
    model.Draw(2);
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    ExpectOrigins(Feedback([&] { model.Draw(2); }), { { 0.2f, 0 } });
}

TEST_F(DrawWalkTest, MeshesThatCannotDrawAreLeftOut)
{
    CQXModel model;
    ChunkWriter w;
    w.scene("s");
    // The second flag hides a rigid mesh.
    qxt_Mesh(w, "hidden", "", kTri, { 0, 1, 2 }, qxt_LocalTM(0.5f, 0, 0), 0, 1);
    qxt_Normals(w);
    // Counts without vertices or faces (a damaged file).
    w.mesh("broken", "Scene Root").localTM(qxt_LocalTM(0, 0, 0)).pivotOffset(qxt_Identity16()).info(3, 1);
    Tri(w, "good", "", qxt_LocalTM(-0.5f, 0, 0));
    ASSERT_TRUE(w.save("draw.qx3"));
    model.LoadFile("draw.qx3");
    model.Init();
    for (E_MODEL_RENDER_TYPE type : { QX_RENDER_VARRAY_EXT, QX_RENDER_VERTFACE }) {
        model.SetRenderType(type);
        ExpectOrigins(Feedback([&] { model.Draw(); }), { { -0.5f, 0 } });
        ExpectOrigins(Feedback([&] { model.DrawShadow(CQXVector(0, 0, 1), 0.0f); }), { { -0.5f, 0 } });
    }
}

}   // namespace
