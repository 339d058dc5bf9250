// Render map set-up: node-name tags and their lists, parent links and
// "PAR_" dummies, world matrices, material display lists on the real GL
// context, texture tiling and LOD levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <GL/gl.h>

#include "ImageWriters.h"
#include "Material.h"
#include "SceneMapTestKit.h"

namespace {

// Builds small maps in memory, loads them into a TestSceneMap and checks what the set-up derives
// from node names, parents, transforms and materials. A node's name decides its tag, list, flags
// and LOD level; its parent's name gives either a node link or a dummy number; the transforms
// along the parent chain give its world matrix. Nodes are referred to by their position in the
// written file, so the order of the writer calls matters. Material and object lists are called on
// the real GL context and the resulting GL state is read back.
class RenderMapTest : public SceneMapTest {};

// The texture vertices (u, v) of a mesh, first n.
std::vector<float> UV(CMesh* mesh, size_t n)
{
    // A texture vertex takes three floats, of which the third is skipped. The mesh must have at
    // least n of them, as nothing here checks the count.
    std::vector<float> out;
    for (size_t i = 0; i < n; i++) {
        out.push_back(mesh->m_pTVertex[i * 3]);
        out.push_back(mesh->m_pTVertex[i * 3 + 1]);
    }
    return out;
}

// A one-face mesh with several materials: material ids ids, one face list
// per id (all holding face 0), texture vertices (1, 1), (2, 1), (1, 2).
void MultiMaterialMesh(MapWriter& map, const std::string& name, const std::vector<uint16_t>& ids)
{
    // The chunk writer belongs to map, so the mesh joins the nodes already written there and takes
    // the next node index.
    ChunkWriter& w = map.chunks();
    w.mesh(name, "Scene Root");
    w.nodeTM(qxt_NodeTM({ 0, 0, 0 })).localTM(qxt_NodeTM({ 0, 0, 0 })).pivotOffset(qxt_PivotTranslate());
    w.mapInfo(3, 1).vertices({ 0, 0, 0, 1, 0, 0, 0, 1, 0 }).faces({ 0, 1, 2 });
    w.faceNormals().smoothNormals();
    w.tvertices({ 1, 1, 0, 2, 1, 0, 1, 2, 0 }).tfaces({ 0, 1, 2 });
    w.mtlList(ids);
    // All the lists name the same face, so whatever is done per material meets the same three
    // texture vertices again for each id.
    for (uint16_t id : ids)
        w.faceMtl(id, { 0 });
}

}   // namespace

// ---- name tests ------------------------------------------------------------

TEST_F(RenderMapTest, NameTestsReadTheirCharacters)
{
    // Nothing is loaded: these tests work from the name passed in alone.
    TestSceneMap m;
    struct Case {
        const char* name;
        // For tag and way, -1 means no match, because 0 is a real answer in both: GRP_ has tag 0
        // and "WAY_" has number 0. The other columns use 0 for no.
        short tag, col, hidden, jmp, up, twoSide, lod, group, dummy, way;
    };
    // A way number is read from the four characters after "WAY_": "123456" gives 1234, "0012"
    // gives decimal 12, and "JP1_" gives 0 because it does not start with a number. JP0, UP and LV
    // marks need their closing underscore. An LV mark counts at the start of the name or right
    // after a four-character prefix, so "abc_LV2_x" has level 2 but "ab_LV1_x" has none.
    const Case cases[] = {
        // name              tag col hid jmp up 2s lod grp par way
        { "GRP_root", 0, 0, 0, 0, 0, 0, 0, 1, 0, -1 },
        { "WAY_0012", 1, 1, 0, 0, 0, 0, 0, 0, 0, 12 },
        { "WAY_JP1_0002", 1, 1, 0, 2, 0, 0, 0, 0, 0, 0 },
        { "WAY_ -3x", 1, 1, 0, 0, 0, 0, 0, 0, 0, -3 },
        { "WAY_+7", 1, 1, 0, 0, 0, 0, 0, 0, 0, 7 },
        { "WAY_123456", 1, 1, 0, 0, 0, 0, 0, 0, 0, 1234 },
        { "WAY_", 1, 1, 0, 0, 0, 0, 0, 0, 0, 0 },
        { "CPV_JP0_ramp", 2, 1, 0, 1, 0, 0, 0, 0, 0, -1 },
        { "CPV_JMP_ramp", 2, 1, 0, 2, 0, 0, 0, 0, 0, -1 },
        { "CPV_JP0", 2, 1, 0, 0, 0, 0, 0, 0, 0, -1 },
        { "CPV_UP_stairs", 2, 1, 0, 0, 1, 0, 0, 0, 0, -1 },
        { "CPV_UP", 2, 1, 0, 0, 0, 0, 0, 0, 0, -1 },
        { "CPH_2_wall", 3, 1, 1, 0, 0, 1, 0, 0, 0, -1 },
        { "CPA_rail", 4, 1, 0, 0, 0, 0, 0, 0, 0, -1 },
        { "ALP_glass", 5, 0, 0, 0, 0, 0, 0, 0, 0, -1 },
        { "LOD_tree", 6, 0, 0, 0, 0, 0, 0, 0, 0, -1 },
        { "BIL_sign", 7, 0, 0, 0, 0, 0, 0, 0, 0, -1 },
        { "ANM_flag", 8, 0, 0, 0, 0, 0, 0, 0, 0, -1 },
        { "COL_fence", 9, 1, 0, 0, 0, 0, 0, 0, 0, -1 },
        { "PAR_group", 11, 0, 0, 0, 0, 0, 0, 0, 1, -1 },
        { "CAM_start", 12, 0, 0, 0, 0, 0, 0, 0, 0, -1 },
        { "cpv_lower", -1, 0, 0, 0, 0, 0, 0, 0, 0, -1 },
        { "LV2_house", -1, 0, 0, 0, 0, 0, 2, 0, 0, -1 },
        { "LV1_", -1, 0, 0, 0, 0, 0, 1, 0, 0, -1 },
        { "LV3_house", -1, 0, 0, 0, 0, 0, 0, 0, 0, -1 },
        { "LV1house", -1, 0, 0, 0, 0, 0, 0, 0, 0, -1 },
        { "ALP_LV1_tree", 5, 0, 0, 0, 0, 0, 1, 0, 0, -1 },
        { "abc_LV2_x", -1, 0, 0, 0, 0, 0, 2, 0, 0, -1 },
        { "abc_LV1", -1, 0, 0, 0, 0, 0, 0, 0, 0, -1 },
        { "ab_LV1_x", -1, 0, 0, 0, 0, 0, 0, 0, 0, -1 },
        { "WAY", -1, 0, 0, 0, 0, 0, 0, 0, 0, -1 },
        { "", -1, 0, 0, 0, 0, 0, 0, 0, 0, -1 },
    };
    for (const Case& c : cases) {
        // All rows share the same checks, so the name is attached to a failure to tell which row
        // it came from.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m.GetTagNumber(c.name), c.tag);
        EXPECT_EQ(m.GetIsCollisionPlane(c.name), c.col);
        EXPECT_EQ(m.GetIsCollisionHiddenPlane(c.name), c.hidden);
        EXPECT_EQ(m.GetTagIs_JMP(c.name), c.jmp);
        EXPECT_EQ(m.GetTagIs_UP(c.name), c.up);
        EXPECT_EQ(m.GetTagIs_CPH2Side(c.name), c.twoSide);
        EXPECT_EQ(m.GetTagIs_LOD(c.name), c.lod);
        EXPECT_EQ(m.GetTagIsGroup(c.name), c.group);
        EXPECT_EQ(m.GetTagIsParentDummy(c.name), c.dummy);
        EXPECT_EQ(m.GetWAY_Number(c.name), c.way);
    }
    // A node without a name matches nothing.
    EXPECT_EQ(m.GetTagNumber(nullptr), -1);
    EXPECT_EQ(m.GetTagIs_LOD(nullptr), 0);
    EXPECT_EQ(m.GetWAY_Number(nullptr), -1);
}

// ---- tags and lists ----------------------------------------------------------

TEST_F(RenderMapTest, TagsSortNodesIntoListsAndSetTheirFlags)
{
    // The trailing numbers are the node indices that the lists and arrays below refer to;
    // inserting a node shifts all those after it.
    MapWriter map;
    map.material("grey")
        .way(1, 0, 0, 100, 100, 0)                           // 0
        .wall("COL_fence", 0, 0, 10, 0, 0, 5)                // 1
        .wall("CPV_wall", 0, 0, 10, 0, 0, 5)                 // 2
        .wall("CPH_2_block", 0, 0, 10, 0, 0, 5)              // 3
        .wall("CPA_rail", 0, 0, 10, 0, 0, 5)                 // 4
        .ground("ALP_glass", 0, 0, 1, 1, 0)                  // 5
        .ground("LOD_tree", 0, 0, 1, 1, 0)                   // 6
        .ground("BIL_sign", 0, 0, 1, 1, 0)                   // 7
        .ground("ANM_flag", 0, 0, 1, 1, 0)                   // 8
        .helper("PAR_group", { 0, 0, 0 })                    // 9
        .camera("CAM_start", { 0, -100, 50 }, { 0, 0, 0 })   // 10
        .helper("GRP_block", { 0, 0, 0 })                    // 11
        .ground("house", 0, 0, 1, 1, 0)                      // 12
        .ground("cpv_lower", 0, 0, 1, 1, 0)                  // 13
        .ground("WAY_JP1_0002", 0, 0, 1, 1, 0)               // 14
        .wall("CPV_UP_ramp", 0, 0, 10, 0, 0, 5);             // 15
    TestSceneMap m;
    Load(m, map);

    EXPECT_EQ(*m.m_pGRPList, std::vector<short>({ 11 }));
    EXPECT_EQ(*m.m_pWAYList, std::vector<short>({ 0, 14 }));
    // COL_fence, node 1, shares the list of the CPV_ walls although its name has a tag number of
    // its own.
    EXPECT_EQ(*m.m_pCPVList, std::vector<short>({ 1, 2, 15 }));
    EXPECT_EQ(*m.m_pCPHList, std::vector<short>({ 3 }));
    EXPECT_EQ(*m.m_pCPAList, std::vector<short>({ 4 }));
    EXPECT_EQ(*m.m_pALPList, std::vector<short>({ 5 }));
    EXPECT_EQ(*m.m_pLODList, std::vector<short>({ 6 }));
    // Billboards, animated nodes, parent dummies and names without a known tag all end up in this
    // one list.
    EXPECT_EQ(*m.m_pETCList, std::vector<short>({ 7, 8, 9, 12, 13 }));
    EXPECT_EQ(*m.m_pCAMList, std::vector<short>({ 10 }));
    // This list comes on top of the main one: node 14 is also in the WAY list and node 15 in the
    // CPV list, and both are here for their JP1 or UP mark.
    EXPECT_EQ(*m.m_pCPVEXTList, std::vector<short>({ 14, 15 }));

    // The stored tag is not always the number GetTagNumber gives: COL_ goes from 9 to 2, while
    // BIL_, ANM_, PAR_ and untagged names all become 10. It matches the list the node was put in.
    const short tags[16] = { 1, 2, 2, 3, 4, 5, 6, 10, 10, 10, 12, 0, 10, 10, 1, 2 };
    // Way nodes carry the collision flag as well as the COL_, CPV_, CPH_ and CPA_ walls, which is
    // why entries 0 and 14 are set.
    const char cpv[16] = { 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1 };
    for (int i = 0; i < 16; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.Node(i)->GetNodeTag(), tags[i]);
        EXPECT_EQ(m.Node(i)->GetFlagCPV_Plane(), cpv[i]);
        EXPECT_EQ(m.Node(i)->GetFlagCPH_Plane(), i == 3 ? 1 : 0);
    }
    // The "2" in CPH_2_block sets the plane type; the plain CPV_ wall below keeps 0.
    EXPECT_EQ(m.Node(3)->GetFlagCOL_PlaneType(), 1);
    EXPECT_EQ(m.Node(2)->GetFlagCOL_PlaneType(), 0);
    // GetTagIs_JMP answers 2 for a JP1 name; the node keeps this as two values, a flag of 1 and a
    // type of 1.
    EXPECT_EQ(m.Node(14)->GetFlagIsJMP(), 1);
    EXPECT_EQ(m.Node(14)->GetFlagIsJMPType(), 1);
    EXPECT_EQ(m.Node(15)->GetFlagIsUP(), 1);
    EXPECT_EQ(m.Node(15)->GetFlagIsJMP(), 0);
    EXPECT_EQ(m.Node(0)->GetFlagIsUP(), 0);
    EXPECT_EQ(m.GetCameraLength(), 1);
}

TEST_F(RenderMapTest, ParentsAreLinkedByNameAndCounted)
{
    MapWriter map;
    map.helper("GRP_a", { 0, 0, 0 })                                               // 0
        .mesh("m1", { 0, 0, 0, 1, 0, 0, 0, 1, 0 }, { 0, 1, 2 }, 0, "GRP_a")        // 1
        .mesh("m2", { 0, 0, 0, 1, 0, 0, 0, 1, 0 }, { 0, 1, 2 }, 0, "GRP_a")        // 2
        .mesh("orphan", { 0, 0, 0, 1, 0, 0, 0, 1, 0 }, { 0, 1, 2 }, 0, "nobody")   // 3
        .camera("CAM_a", { 0, 1, 0 }, { 0, 0, 0 });                                // 4
    TestSceneMap m;
    Load(m, map);
    // -1 stands for no parent node, as index 0 is a valid parent, here the one of m1 and m2.
    EXPECT_EQ(m.Node(0)->m_sParentIndex, -1);
    EXPECT_EQ(m.Node(0)->m_uiChildNum, 2u);
    EXPECT_EQ(m.Node(1)->m_sParentIndex, 0);
    EXPECT_EQ(m.Node(2)->m_sParentIndex, 0);
    // No node is called "nobody", so the link stays empty. The name has no PAR_ prefix either, and
    // the dummy number stays -1 too.
    EXPECT_EQ(m.Node(3)->m_sParentIndex, -1);
    EXPECT_EQ(m.Node(3)->GetParentDummy(), -1);
    EXPECT_EQ(m.Node(1)->m_uiChildNum, 0u);
}

TEST_F(RenderMapTest, ParDummiesNumberOnAcrossMapsAndPlaceTheirChildren)
{
    MapWriter first;
    first.helper("PAR_a", { 0, 0, 0 }).helper("PAR_b", { 0, 0, 0 });
    // m1 has to outlive the second load, because its own dummy list is searched again further
    // down.
    TestSceneMap m1;
    Load(m1, first, 0, "first");
    ASSERT_EQ(m1.m_pParDummyList->size(), 2u);
    // The counter is the process's: it starts where the maps loaded before
    // in this process left it (0 in a fresh one) and numbers on from there.
    const int base = (*m1.m_pParDummyList)[0]->index;
    EXPECT_EQ((*m1.m_pParDummyList)[1]->index, base + 1);

    MapWriter second;
    second.helper("PAR_c", { 0, 0, 0 })
        .mesh("child", { 0, 0, 0, 1, 0, 0, 0, 1, 0 }, { 0, 1, 2 }, 0, "PAR_c");
    // The transforms go to the node written last, so this call must come directly after "child".
    // Node and local positions differ on purpose, to show which of them places the mesh.
    qxt_NodeTransforms(second, qxt_NodeTM({ 5, 6, 7 }), qxt_NodeTM({ 1, 1, 1 }), qxt_PivotTranslate());
    second.mesh("lost", { 0, 0, 0, 1, 0, 0, 0, 1, 0 }, { 0, 1, 2 }, 0, "PAR_missing");
    TestSceneMap m2;
    Load(m2, second, 0, "second");
    ASSERT_EQ(m2.m_pParDummyList->size(), 1u);
    // With a base of 0, PAR_a is 0, PAR_b is 1 and PAR_c, in another map, is 2.
    EXPECT_EQ((*m2.m_pParDummyList)[0]->index, base + 2);
    EXPECT_EQ(m2.GetPAR_IndexName(base + 2), "PAR_c");
    // A map looks only through its own dummies: base belongs to m1, so m2 answers with an empty
    // name while m1 finds PAR_a.
    EXPECT_EQ(m2.GetPAR_IndexName(base), "");
    EXPECT_EQ(m1.GetPAR_IndexName(base), "PAR_a");

    CNodeObject* child = m2.Node(1);
    // A PAR_ parent is kept as a dummy number instead of a node index, even though PAR_c is node 0
    // of this very map.
    EXPECT_EQ(child->m_sParentIndex, -1);
    EXPECT_EQ(child->GetParentDummy(), base + 2);
    // The local transform written as (1, 1, 1) has been replaced by the node transform, since no
    // parent matrix will be applied to this child.
    for (int i = 0; i < 17; i++)
        EXPECT_EQ(child->m_fLocalTM[i], child->m_fNodeTM[i]) << i;
    // Placed by its own transform at (5, 6, 7).
    EXPECT_FLOAT_EQ(child->m_fWorldMatrix[12], 5.0f);
    EXPECT_FLOAT_EQ(child->m_fWorldMatrix[13], 6.0f);
    EXPECT_FLOAT_EQ(child->m_fWorldMatrix[14], 7.0f);
    // The parent's name has the PAR_ prefix, but the map holds no such dummy, so there is no
    // number to give.
    EXPECT_EQ(m2.Node(2)->GetParentDummy(), -1);
    // Children attached through a dummy number are not added to the dummy node's child count.
    EXPECT_EQ(m2.Node(0)->m_uiChildNum, 0u);
}

// ---- world matrices ------------------------------------------------------------

TEST_F(RenderMapTest, WorldMatricesComposeAncestorsLocalTransformAndOwnPivot)
{
    MapWriter map;
    map.helper("GRP_p", { 0, 0, 0 });
    // Local transform: at (10, 0, 0), turned 90 degrees about -z (the
    // stored axis is negated), pivot offset not passed on to children.
    qxt_NodeTransforms(map, qxt_NodeTM({ 10, 0, 0 }), qxt_NodeTM({ 10, 0, 0 }, { 0, 0, 1 }, 90),
                       qxt_PivotTranslate({ 100, 100, 100 }));
    // The mesh has to be written after the helper's transforms and before its own, as each
    // transform call applies to the latest node.
    map.mesh("m", { 0, 0, 0, 1, 0, 0, 0, 1, 0 }, { 0, 1, 2 }, 0, "GRP_p");
    qxt_NodeTransforms(map, qxt_NodeTM({ 0, 0, 0 }), qxt_NodeTM({ 0, 5, 0 }, { 0, 0, 1 }, 0, { 2, 2, 2 }),
                       qxt_PivotTranslate({ 1, 0, 0 }));

    // The caller's modelview survives the set-up.
    glMatrixMode(GL_MODELVIEW);
    // A modelview other than identity tests two things at once: it must come back unchanged, and
    // it must not leak into the world matrices checked below.
    glLoadIdentity();
    glTranslatef(3, 4, 5);
    TestSceneMap m;
    Load(m, map);
    std::vector<float> mv = qxt_GetFloats(GL_MODELVIEW_MATRIX, 16);
    EXPECT_FLOAT_EQ(mv[12], 3);
    EXPECT_FLOAT_EQ(mv[13], 4);
    EXPECT_FLOAT_EQ(mv[14], 5);
    // Depth 1 is the bottom of the stack, so every push during the set-up was matched by a pop.
    EXPECT_EQ(qxt_GetInt(GL_MODELVIEW_STACK_DEPTH), 1);

    // GL matrices are stored by column: elements 12 to 14 hold the translation and elements 0 to 2
    // the image of the x axis.
    const float* p = m.Node(0)->m_fWorldMatrix;
    EXPECT_NEAR(p[12], 10 + 100, 1e-4);   // parent: its pivot (100, 100, 100) turned to (100, -100)
    EXPECT_NEAR(p[13], -100, 1e-4);
    EXPECT_NEAR(p[14], 100, 1e-4);
    // Child: T(10,0,0) R(-90 about z) T(0,5,0) S(2) P(1,0,0): the origin
    // goes to (1,0,0) -> (2,0,0) -> (2,5,0) -> (5,-2,0) -> (15,-2,0).
    const float* c = m.Node(1)->m_fWorldMatrix;
    EXPECT_NEAR(c[12], 15, 1e-4);
    EXPECT_NEAR(c[13], -2, 1e-4);
    // The parent's pivot would have added 100 along z; 0 shows that it places the parent alone.
    EXPECT_NEAR(c[14], 0, 1e-4);
    EXPECT_NEAR(c[0], 0, 1e-4);   // x axis scaled by 2 and turned onto -y
    EXPECT_NEAR(c[1], -2, 1e-4);
    // The turn is about z, so the z axis keeps its direction and shows just the child's scale of
    // 2.
    EXPECT_NEAR(c[10], 2, 1e-4);
}

TEST_F(RenderMapTest, DeepChainsAreWalkedPastTheGLStackDepth)
{
    // A chain of 100 helpers, each the parent of the next, each one unit
    // further along x: far deeper than the GL modelview stack.
    MapWriter map;
    std::string parent = "Scene Root";
    for (int i = 0; i < 100; i++) {
        const std::string name = "GRP_" + std::to_string(i);
        map.helper(name, { 0, 0, 0 }, parent);
        // Each helper is one unit from its parent, so helper i must end at x = i + 1 once all its
        // ancestors are composed.
        qxt_NodeTransforms(map, qxt_NodeTM({ 1, 0, 0 }), qxt_NodeTM({ 1, 0, 0 }), qxt_PivotTranslate());
        parent = name;
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    TestSceneMap m;
    Load(m, map);
    // Pushing one matrix per ancestor would overflow the modelview stack; GL would record that as
    // an error and ignore the push, giving wrong positions without any other sign.
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    // Samples nodes 0, 33, 66 and 99, expected at x = 1, 34, 67 and 100.
    for (int i = 0; i < 100; i += 33)
        EXPECT_NEAR(m.Node(i)->m_fWorldMatrix[12], (float)(i + 1), 1e-3) << i;
    EXPECT_NEAR(m.Node(99)->m_fWorldMatrix[12], 100.0f, 1e-3);
    EXPECT_EQ(qxt_GetInt(GL_MODELVIEW_STACK_DEPTH), 1);
}

TEST_F(RenderMapTest, LodLevelsComeFromNamesButNotForCameras)
{
    MapWriter map;
    map.ground("LV2_house", 0, 0, 1, 1, 0)
        .ground("ALP_LV1_tree", 0, 0, 1, 1, 0)
        .ground("LV3_shed", 0, 0, 1, 1, 0)
        .helper("GRP_LV1_x", { 0, 0, 0 })
        .camera("CAM_LV1_x", { 0, 1, 0 }, { 0, 0, 0 });
    TestSceneMap m;
    Load(m, map);
    EXPECT_EQ(m.Node(0)->GetLodLevel(), 2);
    EXPECT_EQ(m.Node(1)->GetLodLevel(), 1);
    // LV3 is not a known level, so the node gets 0, the same as a name without a mark.
    EXPECT_EQ(m.Node(2)->GetLodLevel(), 0);
    EXPECT_EQ(m.Node(3)->GetLodLevel(), 1);
    // The mark sits in the same place as in GRP_LV1_x, which got level 1; the camera keeps 0
    // because of its node type, not its name.
    EXPECT_EQ(m.Node(4)->GetLodLevel(), 0);
}

// ---- materials ---------------------------------------------------------------

TEST_F(RenderMapTest, MaterialListsSetColourOrBindTheTexture)
{
    // The picture has to exist before the maps are loaded, or the road material would have no
    // texture to bind. Its 2 by 2 pixels of 24 bits take 12 bytes.
    WriteFile("gl/map/Image/road.tga", qxt_MakeTGA(2, 2, 24, qxt_Pattern(12)));
    // With attr 0 the material lists set the current colour; with attr 1 they leave it as the
    // caller had it. Binding the texture and modulating happen in both passes.
    for (int attr = 0; attr < 2; attr++) {
        SCOPED_TRACE(attr);
        MapWriter map;
        ChunkWriter::Material plain;
        plain.name = "plain";
        plain.diffuse[0] = 0.25f;
        plain.diffuse[1] = 0.5f;
        plain.diffuse[2] = 0.75f;
        plain.transparency = 0.5f;
        plain.twoSide = 1;
        map.chunks().material(plain);
        map.material("road", "road.tga", 3.0f, 4.0f);
        map.ground("floor", 0, 0, 1, 1, 0, 1);

        // Kept outside the inner block so that the list names can still be tested after the map is
        // gone.
        GLuint first = 0;
        {
            TestSceneMap m;
            m.SetIsMtlAttr((unsigned char)attr);
            Load(m, map);
            ASSERT_EQ(m.m_usMtlDspNum, 2);
            const MtlDspList_t* t = m.m_pMtlDspList;
            first = t[0].list;
            // The lists have consecutive names in material order, which is what allows the check
            // on first + 1 at the end.
            EXPECT_EQ(t[1].list, t[0].list + 1);
            EXPECT_EQ(t[0].textured, 0);
            EXPECT_EQ(t[0].twoSide, 1);
            EXPECT_EQ(t[1].textured, 1);
            EXPECT_EQ(t[1].twoSide, 0);
            EXPECT_FLOAT_EQ(t[1].u, 3.0f);
            EXPECT_FLOAT_EQ(t[1].v, 4.0f);

            // The plain material: its diffuse colour with the opacity.
            glColor4f(0.1f, 0.1f, 0.1f, 0.1f);
            // The colour set just before differs from the material's, so the result shows whether
            // the list touched it: 0.1 becomes 0.25 with attr 0 and stays 0.1 with attr 1.
            glCallList(t[0].list);
            std::vector<float> colour = qxt_GetFloats(GL_CURRENT_COLOR, 4);
            const float want = attr ? 0.1f : 0.25f;
            EXPECT_NEAR(colour[0], want, 1e-5);
            EXPECT_NEAR(colour[3], attr ? 0.1f : 0.5f, 1e-5);
            float back[4];
            glGetMaterialfv(GL_BACK, GL_DIFFUSE, back);
            // The back face is checked for this two-sided material just in the pass where the list
            // sets colours.
            if (!attr) {
                EXPECT_NEAR(back[2], 0.75f, 1e-5);
            }

            // The textured material: white and its texture bound, modulated.
            CMaterial* road = *std::next(m.m_pMaterialList->begin());
            ASSERT_NE(road->m_uiTextureID, 0xFFFFFFFFu);
            // Unbinding the texture and choosing another mode first makes sure that the state read
            // back below comes from the list and not from an earlier call.
            glBindTexture(GL_TEXTURE_2D, 0);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            glColor4f(0.1f, 0.1f, 0.1f, 0.1f);
            glCallList(t[1].list);
            EXPECT_EQ((GLuint)qxt_GetInt(GL_TEXTURE_BINDING_2D), road->m_uiTextureID);
            GLint mode = 0;
            glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
            EXPECT_EQ(mode, GL_MODULATE);
            colour = qxt_GetFloats(GL_CURRENT_COLOR, 4);
            EXPECT_NEAR(colour[0], attr ? 0.1f : 1.0f, 1e-5);
            // Shows that the list exists while the map is alive; without this the check after the
            // block would also pass for a list that was never made.
            EXPECT_TRUE(glIsList(first));
        }
        // The map deletes its lists.
        EXPECT_FALSE(glIsList(first));
        EXPECT_FALSE(glIsList(first + 1));
    }
}

TEST_F(RenderMapTest, MapWithoutMaterialsHasAnEmptyTable)
{
    MapWriter map;
    map.ground("floor", 0, 0, 1, 1, 0);
    TestSceneMap m;
    Load(m, map);
    EXPECT_EQ(m.m_usMtlDspNum, 0);
    // With no materials the table is a null pointer, not an empty array, so the count has to be
    // looked at before the table is read.
    EXPECT_EQ(m.m_pMtlDspList, nullptr);
    // The ground quad is made of two triangles, and it is the largest node of this map.
    EXPECT_EQ(m.GetMaxFaceFerNode(), 2);
}

TEST_F(RenderMapTest, TilingScalesTextureCoordinatesOncePerTexturedMaterial)
{
    WriteFile("gl/map/Image/t.tga", qxt_MakeTGA(2, 2, 24, qxt_Pattern(12)));
    MapWriter map;
    map.material("one", "t.tga", 1.0f, 1.0f)        // 0: (1, 1) keeps
        .material("tall", "t.tga", 1.0f, 2.0f)      // 1: doubles v
        .material("wide", "t.tga", 3.0f, 1.0f)      // 2: triples u
        .material("flat", "", 5.0f, 5.0f);          // 3: no texture: never scaled
    // The last argument is the material index, counted in the order the materials were added
    // above.
    map.ground("keep", 10, 20, 11, 21, 0, 0);       // 0
    map.ground("tall", 10, 20, 11, 21, 0, 1);       // 1
    map.ground("flat", 10, 20, 11, 21, 0, 3);       // 2
    MultiMaterialMesh(map, "multi", { 1, 2, 3 });   // 3: v doubled and u tripled
    MultiMaterialMesh(map, "bad", { 7 });           // 4: a material the map does not have
    TestSceneMap m;
    Load(m, map);

    // The ground writer's texture vertices are the world x and y.
    EXPECT_EQ(UV(m.Mesh(0), 2), std::vector<float>({ 10, 20, 11, 20 }));
    EXPECT_EQ(UV(m.Mesh(1), 2), std::vector<float>({ 10, 40, 11, 40 }));
    // The material asks for 5 by 5 tiling but names no texture, so the coordinates stay as
    // written.
    EXPECT_EQ(UV(m.Mesh(2), 2), std::vector<float>({ 10, 20, 11, 20 }));
    // From (1, 1), (2, 1), (1, 2): material 1 doubles v and material 2 triples u, once each,
    // giving (3, 2), (6, 2), (3, 4). Material 3 has no texture and adds nothing to the scaling.
    EXPECT_EQ(UV(m.Mesh(3), 3), std::vector<float>({ 3, 2, 6, 2, 3, 4 }));
    // Id 7 lies past the four materials of the map; such a face list is passed over and the
    // coordinates stay unscaled.
    EXPECT_EQ(UV(m.Mesh(4), 3), std::vector<float>({ 1, 1, 2, 1, 1, 2 }));
    // Tiling works on u and v; the third component is left at the 0 it was written with.
    EXPECT_EQ(m.Mesh(1)->m_pTVertex[2], 0.0f);
}

TEST_F(RenderMapTest, ObjectDisplayListsLeaveOutHiddenPlanes)
{
    MapWriter map;
    map.material("grey")
        .ground("floor", 0, 0, 1, 1, 0)
        .wall("CPH_block", 0, 0, 1, 0, 0, 1);
    MultiMaterialMesh(map, "multi", { 0, 0 });
    TestSceneMap m;
    Load(m, map);
    // Object lists are made by this separate call, after loading has filled the meshes and flags
    // it depends on.
    m.GenObjDspList();
    EXPECT_TRUE(glIsList(m.Mesh(0)->m_uiDisplayList));
    // 0xFFFFFFFF marks a mesh without a list. Callers have to test for it, as a CPH_ plane never
    // gets one here.
    EXPECT_EQ(m.Mesh(1)->m_uiDisplayList, 0xFFFFFFFFu);
    EXPECT_TRUE(glIsList(m.Mesh(2)->m_uiDisplayList));

    // The floor's list draws its two triangles.
    glMatrixMode(GL_PROJECTION);
    // With both matrices at identity the floor, from 0 to 1 in x and y at height 0, lies inside
    // the clip volume, so no triangle is clipped away.
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Culling is turned off so that the count does not depend on which way the triangles face.
    glDisable(GL_CULL_FACE);
    // In feedback mode GL returns the primitives as tokens instead of drawing them, so the list's
    // content can be counted without reading pixels.
    qxt_BeginFeedback();
    glCallList(m.Mesh(0)->m_uiDisplayList);
    std::vector<qxt_FeedbackItem> items = qxt_EndFeedback();
    size_t polygons = 0;
    for (const qxt_FeedbackItem& it : items)
        if (it.token == GL_POLYGON_TOKEN)
            polygons++;
    // One polygon token per triangle: fewer would mean a lost face, more a face drawn twice.
    EXPECT_EQ(polygons, 2u);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}
