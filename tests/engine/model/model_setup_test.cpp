// The post-load set-up of a model: tags and parents by name, the material
// display lists, LOD levels, the play range, the initial transform, node
// positions, the scratch arrays, a second Init, copies and destruction.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ChunkWriter.h"
#include "GLContext.h"
#include "ImageWriters.h"
#include "ModelTestKit.h"
#include "qx3dModel.h"

namespace {

// Gives each test a GL context and the math set-up before a model is built, and collects the
// display lists a model refers to, so that a test can ask GL about them even after the model is
// destroyed.
class ModelSetup : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the set-up would go on after a failed context.
        if (HasFatalFailure()) return;
        init_math();
    }
    // Every display list the model holds (material table and skins).
    std::set<GLuint> Lists(TestModel& m)
    {
        // A set, because a skin entry may share its list with another skin; each name is then
        // checked once.
        std::set<GLuint> ids;
        for (uint16_t k = 0; k < m.m_usMtlDspNum; k++)
            ids.insert(m.m_pMtlDspList[k].list);
        // Entries that bind nothing hold QX_SKIN_NONE, which is a marker and not a list name.
        for (ModelSkin_t* skin : *m.m_pSkin)
            for (uint16_t e = 0; e < skin->num; e++)
                if (skin->entry[e].list != QX_SKIN_NONE)
                    ids.insert(skin->entry[e].list);
        return ids;
    }
};

TEST_F(ModelSetup, TagNumbersComeFromTheExactUpperCasePrefix)
{
    TestModel model;
    struct Case {
        const char* name;
        short tag;
        char lod;
    };
    // Tag 1 goes with "CPH_", 0 with "GRP_" and 2 with the other names, "LOD_" among them. The
    // underscore belongs to the prefix, so "CPHx" gets 2, while "CPH_" with nothing after it gets
    // 1. Only the beginning counts: "GRP_CPH_" is a group.
    const Case cases[] = {
        { "CPH_x", 1, 0 },
        { "cph_x", 2, 0 },
        { "CPHx", 2, 0 },
        { "CPH_", 1, 0 },
        { "GRP_body", 0, 0 },
        { "GRP_CPH_", 0, 0 },
        { "LOD_wheel", 2, 1 },
        { "lod_wheel", 2, 0 },
        { "LOD", 2, 0 },
        { "", 2, 0 },
        { "body", 2, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(model.GetTagNumber(c.name), c.tag);
        EXPECT_EQ(model.GetTagIs_LOD(c.name), c.lod);
    }
}

TEST_F(ModelSetup, InitTagsLinksAndCountsNodesByName)
{
    ChunkWriter w;
    w.scene("S", { 2, 40, 1 });
    // Nodes are numbered in the order they are written, meshes and helpers together: this is node
    // 0 and "GRP_b" is node 6. The checks below use these numbers.
    w.mesh("body", "Scene Root").geometry(qxt_Triangle(), { 0, 1, 2 });
    w.helper("body", "Scene Root");
    w.mesh("wheel", "body").geometry(qxt_Triangle(), { 0, 1, 2 });
    w.mesh("CPH_x", "nobody").geometry(qxt_Triangle(), { 0, 1, 2 });
    w.helper("cph_x", "wheel");
    // Each pivot matrix is filled with one value, so a single element tells which node supplied
    // it.
    w.helper("GRP_a", "Scene Root").pivotOffset(std::vector<float>(16, 1.0f));
    w.helper("GRP_b", "Scene Root").pivotOffset(std::vector<float>(16, 2.0f));
    ASSERT_TRUE(w.save("gl/tree.QX3"));
    TestModel model;
    ASSERT_TRUE(model.LoadFile("gl\\tree.QX3"));
    model.Init();

    EXPECT_EQ(model.Node(3)->GetNodeTag(), 1);   // "CPH_x"
    EXPECT_EQ(model.Node(4)->GetNodeTag(), 2);   // "cph_x"
    EXPECT_EQ(model.Node(5)->GetNodeTag(), 0);
    EXPECT_EQ(model.Node(0)->GetNodeTag(), 2);
    // Both nodes named "body" count the wheel; its parent is the later one.
    EXPECT_EQ(model.Node(0)->m_uiChildNum, 1u);
    EXPECT_EQ(model.Node(1)->m_uiChildNum, 1u);
    // 1 is the helper "body", the later of the two nodes with that name.
    EXPECT_EQ(model.Node(2)->GetParentDummy(), 1);
    EXPECT_EQ(model.Node(2)->m_uiChildNum, 1u);
    // "Scene Root" is named as parent but is no node of the file, so the index stays -1.
    EXPECT_EQ(model.Node(0)->GetParentDummy(), -1);
    // A parent name no node carries leaves the dummy as it was.
    EXPECT_EQ(model.Node(3)->GetParentDummy(), -1);
    // The last "GRP_" node is the pivot.
    EXPECT_EQ(model.m_iGRP_PivotIndex, 6);
    // Fatal, because the next line reads through the pointer.
    ASSERT_NE(model.GetGRP_PivotTM(), nullptr);
    EXPECT_EQ(model.GetGRP_PivotTM()[0], 2.0f);
    // The play range from the header.
    EXPECT_EQ(model.m_sStartFrame, 2);
    EXPECT_EQ(model.m_sEndFrame, 40);
    EXPECT_EQ(model.m_sStep, 1);
    // End minus start: 40 - 2 = 38.
    EXPECT_EQ(model.m_uiLength, 38u);
    // Init sets the range but does not move to its start; the frame is still 0 although the range
    // begins at 2.
    EXPECT_EQ(model.m_uiCurFrame, 0u);
    EXPECT_EQ(model.GetLodModel(), 0);
}

TEST_F(ModelSetup, WithoutAGroupNodeThereIsNoPivot)
{
    ChunkWriter w;
    w.scene("S").mesh("body").geometry(qxt_Triangle(), { 0, 1, 2 });
    ASSERT_TRUE(w.save("m.QX3"));
    CQXModel model;
    ASSERT_TRUE(model.LoadFile("m.QX3"));
    model.Init();
    // -1 stands for no pivot, since 0 is a valid node index; the matrix getter then answers null,
    // which callers have to check.
    EXPECT_EQ(model.m_iGRP_PivotIndex, -1);
    EXPECT_EQ(model.GetGRP_PivotTM(), nullptr);
}

TEST_F(ModelSetup, SkinnedMeshOffsetsFindTheirBones)
{
    ChunkWriter w;
    w.scene("S");
    w.helper("bone1");
    w.helper("bone2");
    // The offsets name the bones in the opposite order to the nodes, so an index taken from the
    // position in the list would fail. The last name matches no node.
    w.mesh("skin").info(3, 1, 1).vertices(qxt_Triangle()).faces({ 0, 1, 2 }).offsets({ { "bone2", 1, 2, 3 }, { "bone1", 0, 0, 0 }, { "nothere", 0, 0, 0 } });
    ASSERT_TRUE(w.save("skin.QX3"));
    TestModel model;
    ASSERT_TRUE(model.LoadFile("skin.QX3"));
    model.Init();
    // Mesh takes the node number, helpers counted: the two bones are 0 and 1.
    CMesh* mesh = model.Mesh(2);
    ASSERT_EQ(mesh->m_uiOffsetNum, 3u);
    EXPECT_EQ(mesh->m_pOffset[0].boneIndex, 1);
    EXPECT_EQ(mesh->m_pOffset[1].boneIndex, 0);
    // An unmatched name leaves index 0, which is also the index of "bone1", so the index alone
    // does not tell the two cases apart.
    EXPECT_EQ(mesh->m_pOffset[2].boneIndex, 0);
}

TEST_F(ModelSetup, LodLevelsFollowTheLodPrefix)
{
    ChunkWriter w;
    w.scene("S").mesh("body").geometry(qxt_Triangle(), { 0, 1, 2 });
    w.mesh("LOD_body").geometry(qxt_Triangle(), { 0, 1, 2 });
    ASSERT_TRUE(w.save("lod.QX3"));
    TestModel model;
    ASSERT_TRUE(model.LoadFile("lod.QX3"));
    model.Init();
    EXPECT_EQ(model.GetLodModel(), 1);
    EXPECT_EQ(model.Node(0)->GetLodLevel(), 0);
    EXPECT_EQ(model.Node(1)->GetLodLevel(), 1);
    // A level beyond the one this model has comes back as 1, not as 3.
    model.SetLodLevel(3);
    EXPECT_EQ(model.GetFlagLodLevel(), 1);
    model.SetLodLevel(0);
    EXPECT_EQ(model.GetFlagLodLevel(), 0);

    // Without "LOD_" nodes the level stays 0.
    ChunkWriter plain;
    plain.scene("S").mesh("body").geometry(qxt_Triangle(), { 0, 1, 2 });
    ASSERT_TRUE(plain.save("plain.QX3"));
    CQXModel other;
    ASSERT_TRUE(other.LoadFile("plain.QX3"));
    other.Init();
    other.SetLodLevel(1);
    EXPECT_EQ(other.GetFlagLodLevel(), 0);
    EXPECT_EQ(other.GetLodModel(), 0);
}

TEST_F(ModelSetup, GetLengthReadsTheEndFrameAsSigned)
{
    // The values lie on both sides of the sign bit: 0x7FFF stays 32767, 0x8000 becomes -32768 and
    // 0xFFFF becomes -1.
    for (uint16_t end : { (uint16_t)100, (uint16_t)0x7FFF, (uint16_t)0x8000, (uint16_t)0xFFFF }) {
        SCOPED_TRACE(end);
        ChunkWriter w;
        w.scene("S", { 0, end });
        ASSERT_TRUE(w.save("len.QX3"));
        CQXModel model;
        ASSERT_TRUE(model.LoadFile("len.QX3"));
        model.Init();
        EXPECT_EQ(model.GetLength(), (int)(int16_t)end);
        short e = 0;
        model.Get(e);
        EXPECT_EQ(e, (short)end);
    }
    // The same reading without Init: the length is already there, and negative, after LoadFile
    // alone. Code that uses it as a size or a divisor must expect that.
    CQXModel model;
    ChunkWriter w;
    w.scene("S", { 0, 0x8000 });
    ASSERT_TRUE(w.save("len.QX3"));
    ASSERT_TRUE(model.LoadFile("len.QX3"));
    EXPECT_LT(model.GetLength(), 0);
}

TEST_F(ModelSetup, InitialTransformTurnsXIntoYAndDoublesLengths)
{
    CQXModel model;
    EXPECT_EQ(model.GetFlagInitTransform(), 0);
    // A mode other than modelview is made current first, so that the check after the call proves
    // the caller's mode is put back.
    glMatrixMode(GL_PROJECTION);
    model.SetInitTransform(90, 2);
    EXPECT_EQ(qxt_GetInt(GL_MATRIX_MODE), GL_PROJECTION);
    glMatrixMode(GL_MODELVIEW);
    EXPECT_EQ(model.GetFlagInitTransform(), 1);
    // Column by column, as GL stores it: the first column sends x to y with length 2, the second
    // sends y to -x. The comparison allows a small error because the cosine of 90 degrees does not
    // come out as exactly 0.
    const float expect[16] = { 0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1 };
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(model.GetInitTransform()[i], expect[i], 1e-5) << i;
    // The GL modelview is left as it was.
    std::vector<float> mv = qxt_GetFloats(GL_MODELVIEW_MATRIX, 16);
    // Had the rotation and scale stayed on the stack, these two elements would be 0 and 2.
    EXPECT_EQ(mv[0], 1.0f);
    EXPECT_EQ(mv[1], 0.0f);
}

TEST_F(ModelSetup, NodePositionsByName)
{
    ChunkWriter w;
    w.scene("S");
    w.helper("a").nodeTM(qxt_LocalTM(1, 2, 3));
    // Two nodes share this name and the position comes from the first, (4, 5, 6). Parent links go
    // the other way and take the last node of a name.
    w.helper("b").nodeTM(qxt_LocalTM(4, 5, 6));
    w.helper("b").nodeTM(qxt_LocalTM(7, 8, 9));
    ASSERT_TRUE(w.save("pos.QX3"));
    CQXModel model;
    ASSERT_TRUE(model.LoadFile("pos.QX3"));
    model.Init();
    CQXVector b = model.GetNodePosition("b");
    EXPECT_EQ(b.x, 4);
    EXPECT_EQ(b.y, 5);
    EXPECT_EQ(b.z, 6);
    // An unknown name answers the zero vector, which a caller cannot tell from a node at the
    // origin.
    CQXVector none = model.GetNodePosition("c");
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
    EXPECT_EQ(none.z, 0);
}

TEST_F(ModelSetup, MaterialListsHoldColoursAndTextures)
{
    // 2 x 2 pixels at 24 bits take 12 bytes. The image goes into the Image directory beside the
    // model, while the material gives only the file name.
    WriteFile("gl/Image/wood.tga", qxt_MakeTGA(2, 2, 24, qxt_Pattern(12)));
    ChunkWriter::Material plain;
    plain.name = "plain";
    plain.diffuse[0] = 0.25f;
    plain.diffuse[1] = 0.5f;
    plain.diffuse[2] = 0.75f;
    plain.transparency = 0.5f;
    plain.twoSide = 1;
    ChunkWriter w;
    w.scene("S", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 });
    w.material(plain);
    // The fourth and fifth texture values, 3 and 4, come back as u and v of the list entry, and
    // the one animation record comes back as texAni[0].
    w.material("wood").texture("wood.tga", { 0, 0, 0, 3, 4, 0 }).textureAni({ { 0, 0.5f, 0.25f } });
    ASSERT_TRUE(w.save("gl/mtl.QX3"));

    for (int includeMaterial = 0; includeMaterial < 2; includeMaterial++) {
        SCOPED_TRACE(includeMaterial);
        TestModel model;
        ASSERT_TRUE(model.LoadFile("gl\\mtl.QX3"));
        // Set before Init, because Init records the display lists and the flag decides whether
        // they hold a glColor. With 0 they set the colour; with 1 the current colour passes
        // through unchanged.
        model.SetIsMtlAttr((unsigned char)includeMaterial);
        model.Init();   // textures included (the default): no skins
        ASSERT_EQ(model.m_usMtlDspNum, 2);
        EXPECT_EQ(model.GetTextureNum(), 0);
        const MtlDspList_t& p = model.m_pMtlDspList[0];
        const MtlDspList_t& t = model.m_pMtlDspList[1];
        EXPECT_EQ(p.textured, 0);
        EXPECT_EQ(p.twoSide, 1);
        EXPECT_EQ(t.textured, 1);
        EXPECT_EQ(t.u, 3.0f);
        EXPECT_EQ(t.v, 4.0f);
        EXPECT_EQ(t.texAniNum, 1u);
        ASSERT_NE(t.texAni, nullptr);
        EXPECT_EQ(t.texAni[0].ani[1], 0.5f);

        // Colour and binding start from known values, so what is read back afterwards can only
        // come from the lists.
        glColor4f(0, 0, 0, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glCallList(p.list);
        std::vector<float> c = qxt_GetFloats(GL_CURRENT_COLOR, 4);
        if (includeMaterial) {
            EXPECT_EQ(c[0], 0.0f);
        } else {
            EXPECT_NEAR(c[0], 0.25f, 1e-6);
            EXPECT_NEAR(c[2], 0.75f, 1e-6);
            EXPECT_NEAR(c[3], 0.5f, 1e-6);   // alpha: the opacity
        }
        // Without the material flag this list sets its own colour: red reads 1 where the list
        // before it left 0.25. White leaves the texels unchanged under GL_MODULATE.
        glCallList(t.list);
        c = qxt_GetFloats(GL_CURRENT_COLOR, 4);
        EXPECT_EQ(c[0], includeMaterial ? 0.0f : 1.0f);
        // The display-list table follows the order of the material list, so entry 1 belongs to the
        // second material.
        CMaterial* wood = *std::next(model.GetMatList()->begin());
        EXPECT_EQ((GLuint)qxt_GetInt(GL_TEXTURE_BINDING_2D), wood->m_uiTextureID);
        GLint env = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        EXPECT_EQ(env, GL_MODULATE);
    }
}

TEST_F(ModelSetup, ASecondInitReleasesWhatTheFirstBuilt)
{
    WriteFile("gl/Image/a.tga", qxt_MakeTGA(2, 2, 24, qxt_Pattern(12)));
    ChunkWriter w;
    w.scene("S").mesh("m").geometry(qxt_Triangle(), { 0, 1, 2 }).mtlListOne(0);
    w.material("a").texture("a.tga");
    w.material("b");
    ASSERT_TRUE(w.save("gl/twice.QX3"));
    // Declared outside the block, because the names are needed after the model is destroyed to see
    // that GL no longer knows them.
    std::set<GLuint> first, second;
    GLuint texture = 0;
    {
        TestModel model;
        ASSERT_TRUE(model.LoadFile("gl\\twice.QX3"));
        // Must come before Init: only with textures not included does Init build skin 0 from the
        // materials.
        model.InitTexInclude(0);
        model.Init();
        first = Lists(model);
        EXPECT_EQ(model.GetTextureNum(), 1);
        model.Init();
        second = Lists(model);
        // Still 1: the second Init replaces the skins and does not add to them.
        EXPECT_EQ(model.GetTextureNum(), 1);
        EXPECT_EQ(model.m_usMtlDspNum, 2);
        // Lists of the first run are gone unless the second run was given
        // the same names again.
        for (GLuint id : first)
            if (second.count(id) == 0) {
                EXPECT_FALSE(glIsList(id)) << id;
            }
        for (GLuint id : second)
            EXPECT_TRUE(glIsList(id)) << id;
        // Skin 0 still binds the material's own texture, which is still there.
        texture = (*model.GetMatList()->begin())->m_uiTextureID;
        EXPECT_EQ(model.Entry(0, 0).texID, texture);
        EXPECT_TRUE(glIsTexture(texture));
    }
    // Destroying the model deletes every list it made, and the material
    // its texture.
    for (GLuint id : second)
        EXPECT_FALSE(glIsList(id)) << id;
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(ModelSetup, ScratchArraysFitTheLargestMesh)
{
    // More faces than a signed 16-bit count holds.
    const uint32_t faces = 40000;
    // Every face uses the same three vertices, so only the face count is large. 40000 read as a
    // signed 16-bit number would be -25536.
    std::vector<uint32_t> idx;
    for (uint32_t f = 0; f < faces; f++)
        idx.insert(idx.end(), { 0, 1, 2 });
    ChunkWriter w;
    // The small mesh comes first, so a size taken from the first mesh alone would be too little.
    w.scene("S").mesh("small").geometry(qxt_Triangle(), { 0, 1, 2 });
    w.mesh("big").geometry(qxt_Triangle(), idx);
    ASSERT_TRUE(w.save("big.QX3"));
    TestModel model;
    ASSERT_TRUE(model.LoadFile("big.QX3"));
    model.Init();
    EXPECT_EQ(model.GetMaxFaceFerNode(), (int)faces);
    // The scratch arrays belong to one global object shared by the models and keep the room
    // earlier tests gave them, hence "at least" in the check below.
    CQXVertexData* vd = qxh_GlobalVertexData();
    EXPECT_GE(vd->m_iFaceNum, (int)faces);
    // The model holds pointers into the shared arrays, not buffers of its own.
    EXPECT_EQ(model.m_pVertexBuffer, vd->GetVertexPointer());
    EXPECT_EQ(model.m_pBipadVertex, vd->GetBipadVertexPointer());
    // Each face takes 27 elements, so the last index is 27 * 40000 - 1 = 1079999.
    model.m_pVertexBuffer[27 * faces - 1] = 1.0f;   // the sanitizer checks the end
}

// A damaged file's declared counts never reach the scratch arrays: the
// game sets up and draws whatever LoadFile answered.
TEST_F(ModelSetup, CountsADamagedFileDoesNotHoldSizeNothing)
{
    // The counts are what the mesh header declares; vertexArray tells whether the vertices are
    // really written. The face array is left out in each case.
    struct Case {
        const char* what;
        uint32_t vertices, faces;
        bool vertexArray;
    };
    const Case cases[] = {
        { "0x7FFFFFFF faces, no arrays", 0, 0x7FFFFFFFu, false },
        { "20 M faces, no face array", 3, 20000000u, true },
        { "0x7FFFFFFF vertices, no vertex array", 0x7FFFFFFFu, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChunkWriter w;
        // The sound mesh, with 1 face and 3 vertices, is what the expected sizes below come from.
        w.scene("S").mesh("good", "Scene Root").geometry(qxt_Triangle(), { 0, 1, 2 });
        w.mesh("bad", "Scene Root").info(c.vertices, c.faces);
        if (c.vertexArray)
            w.vertices(qxt_Triangle());
        ASSERT_TRUE(w.save("bad.QX3"));
        CQXVertexData* vd = qxh_GlobalVertexData();
        // Read before the model is set up, since the arrays may already be larger from earlier
        // tests and do not shrink.
        const int faceRoom = vd->m_iFaceNum, vertexRoom = vd->m_iVertNum;
        TestModel model;
        EXPECT_FALSE(model.LoadFile("bad.QX3"));
        model.Init();
        EXPECT_EQ(model.GetMaxFaceFerNode(), 1);
        // The room grows to the good mesh's single face at most; a declared 20000000 must not show
        // up here.
        EXPECT_EQ(vd->m_iFaceNum, std::max(faceRoom, 1));
        EXPECT_EQ(vd->m_iVertNum, std::max(vertexRoom, 3));
        // Drawing follows the failed load on purpose, once for each of these two render types, so
        // that a wrong count would lead to a read outside the arrays.
        for (E_MODEL_RENDER_TYPE type : { QX_RENDER_VARRAY_EXT, QX_RENDER_VERTFACE }) {
            model.SetRenderType(type);
            model.Draw();
        }
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
}

TEST_F(ModelSetup, AModelWithoutNodesSetsUpEmpty)
{
    ChunkWriter w;
    w.scene("S").material("m");
    ASSERT_TRUE(w.save("empty.QX3"));
    TestModel model;
    ASSERT_TRUE(model.LoadFile("empty.QX3"));
    model.InitTexInclude(0);
    model.Init();
    EXPECT_EQ(model.GetMaxFaceFerNode(), 0);
    // The material lists and skin 0 are built from the materials, so they exist even when there
    // are no nodes.
    EXPECT_EQ(model.m_usMtlDspNum, 1);
    EXPECT_EQ(model.GetTextureNum(), 1);
    EXPECT_EQ(model.GetTotFaceNumber(), 0);
    EXPECT_EQ(model.GetTotVertsNumber(), 0);
}

TEST_F(ModelSetup, CopiesOwnTheirBuffers)
{
    ChunkWriter w;
    w.scene("S", { 0, 30 }).mesh("m").geometry(qxt_Triangle(), { 0, 1, 2 });
    w.material("a");
    ASSERT_TRUE(w.save("copy.QX3"));
    // The target is loaded and set up beforehand, so the assignment has to replace existing
    // buffers, not just fill an empty model.
    TestModel copy;
    ASSERT_TRUE(copy.LoadFile("copy.QX3"));
    copy.Init();
    {
        TestModel original;
        ASSERT_TRUE(original.LoadFile("copy.QX3"));
        original.InitTexInclude(0);
        original.Init();
        original.SetInitTransform(90, 2);
        original.SetMotionInit(2);
        original.SetMotionData(1, 5, 9, QX_FRAME_ONCE);
        original.Set(3, 8, 1, QX_FRAME_PINGPONG);
        original.SetRenderType(QX_RENDER_VERTFACE);
        copy = original;
        // Had the two models shared a buffer, the end of the original would leave the copy with a
        // dangling pointer.
        EXPECT_NE(copy.m_pMotion, original.m_pMotion);
        EXPECT_NE(copy.m_pInitTransform, original.m_pInitTransform);
        EXPECT_NE(copy.m_pSkin, original.m_pSkin);
        EXPECT_NE(copy.m_pMtlDspList, original.m_pMtlDspList);
        EXPECT_NE(copy.m_pMatrix, original.m_pMatrix);
    }
    // The original is gone; the copy still has everything it was given.
    EXPECT_EQ(copy.m_usMotionNum, 2);
    EXPECT_EQ(copy.m_pMotion[1].end, 9);
    EXPECT_NEAR(copy.GetInitTransform()[1], 2, 1e-5);
    EXPECT_EQ(copy.GetFlagInitTransform(), 1);
    // The copy was set up with textures included, so the 0 shows that the flag came over with the
    // assignment.
    EXPECT_EQ(copy.GetFlagIncludeTexture(), 0);
    EXPECT_EQ(copy.m_eRenderType, QX_RENDER_VERTFACE);
    short s, e, step;
    _MODEL_FRAME_ mode;
    copy.Get(s, e, step, mode);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(e, 8);
    EXPECT_EQ(mode, QX_FRAME_PINGPONG);
    // Comes after Get, because playing an entry replaces the range that was just compared.
    EXPECT_EQ(copy.SetMotionPlay(1), 1);
    // The original deleted its lists when it was destroyed, so the copy must hold a list made for
    // itself.
    EXPECT_TRUE(glIsList(copy.m_pMtlDspList[0].list));
}

TEST_F(ModelSetup, HelpersTheGameDoesNotCall)
{
    ChunkWriter w;
    w.scene("S");
    // Four vertices and two triangles, which gives the 2 polygons counted further down.
    w.mesh("rigid").geometry({ 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0 }, { 0, 1, 2, 1, 3, 2 }).localTM(qxt_LocalTM(0, 0, 0));
    w.mesh("skinned").info(3, 1, 1).vertices(qxt_Triangle()).faces({ 0, 1, 2 });
    ASSERT_TRUE(w.save("help.QX3"));
    TestModel model;
    ASSERT_TRUE(model.LoadFile("help.QX3"));
    model.Init();

    // The counter is global, so it is reset first; the nodes then get 1 and 2 in their order.
    qxu_Select_ID_Reset();
    model.GenSelectList();
    EXPECT_EQ(model.Node(0)->m_uiSpare, 1u);
    EXPECT_EQ(model.Node(1)->m_uiSpare, 2u);

    model.GenObjDspList();
    // 0xFFFFFFFF means no list. The rigid mesh must have one before it is called below; the
    // skinned mesh gets none.
    ASSERT_NE(model.Mesh(0)->m_uiDisplayList, 0xFFFFFFFFu);
    EXPECT_EQ(model.Mesh(1)->m_uiDisplayList, 0xFFFFFFFFu);
    // GL drops culled polygons before feedback, so culling is turned off to count both triangles
    // whatever their winding.
    glDisable(GL_CULL_FACE);
    qxt_BeginFeedback();
    glCallList(model.Mesh(0)->m_uiDisplayList);
    bool ok = false;
    std::vector<qxt_FeedbackItem> items = qxt_EndFeedback(&ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(std::count_if(items.begin(), items.end(),
                            [](const qxt_FeedbackItem& i) { return i.token == GL_POLYGON_TOKEN; }),
              2);

    // Compared with the depth after the call: an unmatched push would use up a little more of the
    // limited matrix stack each time.
    int depth = qxt_GetInt(GL_MODELVIEW_STACK_DEPTH);
    model.GenMatrixPreCalcProcess();
    EXPECT_EQ(qxt_GetInt(GL_MODELVIEW_STACK_DEPTH), depth);
    EXPECT_EQ(model.m_uiCurFrame, 20u);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// The display-list helper passes over a rigid mesh marked by its second
// flag only while header word 8 is 0; with word 8 set every rigid mesh
// gets its list.
TEST_F(ModelSetup, DisplayListsLeaveOutSecondFlagMeshesWhileHeaderWord8Is0)
{
    for (uint16_t word8 : { 0, 1 }) {
        SCOPED_TRACE(word8);
        std::vector<uint16_t> header(11, 0);
        header[8] = word8;
        ChunkWriter w;
        w.scene("S", header);
        // The last argument of info is the second flag; the three meshes carry 0, 1 and 2 and are
        // otherwise alike.
        w.mesh("plain").info(3, 1, 0, 0).vertices(qxt_Triangle()).faces({ 0, 1, 2 });
        w.mesh("marked").info(3, 1, 0, 1).vertices(qxt_Triangle()).faces({ 0, 1, 2 });
        // The value 2 shows that only a flag of exactly 1 is passed over, not every nonzero one.
        w.mesh("other").info(3, 1, 0, 2).vertices(qxt_Triangle()).faces({ 0, 1, 2 });
        ASSERT_TRUE(w.save("lists.QX3"));
        TestModel model;
        ASSERT_TRUE(model.LoadFile("lists.QX3"));
        model.Init();
        model.GenObjDspList();
        EXPECT_NE(model.Mesh(0)->m_uiDisplayList, 0xFFFFFFFFu);
        // With word 8 at 0 the mesh has no list, with 1 it has one; its two neighbours get theirs
        // in both passes.
        EXPECT_EQ(model.Mesh(1)->m_uiDisplayList != 0xFFFFFFFFu, word8 != 0);
        EXPECT_NE(model.Mesh(2)->m_uiDisplayList, 0xFFFFFFFFu);
    }
}

}   // namespace
