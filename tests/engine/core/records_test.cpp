// Scene records, materials and animation tracks: construction, the flag
// bits, the 1/0xE000 accessors, the shared position count and who deletes
// a material's texture.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "AllocationCount.h"
#include "Animation.h"
#include "Camera.h"
#include "GLContext.h"
#include "Helper.h"
#include "ImageWriters.h"
#include "Material.h"
#include "Mesh.h"
#include "NodeObject.h"
#include "QXGL.h"

namespace {

// Six of the seven flags start at 0; the one behind GetFlagCPH_Plane starts at 1, so a new node's
// flag word is not zero. A parent of -1 stands for none, which leaves 0 free as an index.
TEST(NodeRecordTest, NewNodeAnswersItsDefaults)
{
    CNodeObject node;
    EXPECT_EQ(-1, node.m_sNodeType);
    EXPECT_EQ(0, node.GetLodLevel());
    EXPECT_EQ(-1, node.GetParentDummy());
    EXPECT_EQ(nullptr, node.m_pAnimation);
    EXPECT_EQ(nullptr, node.m_pSamAnimation);
    EXPECT_EQ(nullptr, node.m_pNodeName);
    EXPECT_EQ(1, node.GetFlagCPH_Plane());
    EXPECT_EQ(0, node.GetFlagCPV_Plane());
    EXPECT_EQ(0, node.GetFlagIsDraw());
    EXPECT_EQ(0, node.GetFlagIsUP());
    EXPECT_EQ(0, node.GetFlagIsJMP());
    EXPECT_EQ(0, node.GetFlagIsJMPType());
    EXPECT_EQ(0, node.GetFlagCOL_PlaneType());
    EXPECT_EQ(0.0f, node.m_vVector.x);
}

// Each setter is checked against the whole flag word and not just through its getter, so a setter
// that also changed a neighbouring bit would fail here.
TEST(NodeRecordTest, EachFlagSetterTouchesOnlyItsBit)
{
    // Pointers to member functions let one loop run the same checks for every flag. A new flag
    // needs only a row with its setter, its getter and its bit number.
    struct Pair {
        void (CNodeObject::*set)(char);
        char (CNodeObject::*get)() const;
        int bit;
    };
    const Pair pairs[] = {
        { &CNodeObject::SetFlagCPH_Plane, &CNodeObject::GetFlagCPH_Plane, 0 },
        { &CNodeObject::SetFlagCPV_Plane, &CNodeObject::GetFlagCPV_Plane, 1 },
        { &CNodeObject::SetFlagIsDraw, &CNodeObject::GetFlagIsDraw, 2 },
        { &CNodeObject::SetFlagIsUP, &CNodeObject::GetFlagIsUP, 3 },
        { &CNodeObject::SetFlagIsJMP, &CNodeObject::GetFlagIsJMP, 4 },
        { &CNodeObject::SetFlagIsJMPType, &CNodeObject::GetFlagIsJMPType, 5 },
        { &CNodeObject::SetFlagCOL_PlaneType, &CNodeObject::GetFlagCOL_PlaneType, 6 },
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.bit);
        CNodeObject node;
        // For bit 2 the word goes 0x8001, 0x8005, 0x8001. For bit 0, already set, it stays 0x8001
        // and then drops to 0x8000. The top bit has to survive both calls.
        node.m_usFlag = 0x8001;   // bit 0 and a bit no accessor owns
        (node.*p.set)(5);         // any non-zero argument sets
        // The getter has to answer exactly 1, neither the argument 5 nor the masked bit, which for
        // bit 6 would be 0x40.
        EXPECT_EQ(1, (node.*p.get)());
        EXPECT_EQ((uint16_t)(0x8001 | (1 << p.bit)), node.m_usFlag);
        (node.*p.set)(0);
        EXPECT_EQ(0, (node.*p.get)());
        EXPECT_EQ((uint16_t)(0x8001 & ~(1 << p.bit)), node.m_usFlag);
    }
}

TEST(NodeRecordTest, NamesAreCopies)
{
    CNodeObject node;
    char name[] = "Box01";
    node.SetNodeName(name);
    node.SetParentName("Root");
    // Changing the caller's buffer after the call shows whether the node kept the pointer or the
    // characters. A kept pointer would now read "Xox01".
    name[0] = 'X';
    EXPECT_STREQ("Box01", node.m_pNodeName);
    EXPECT_STREQ("Root", node.m_pParentName);
}

// The getters answer 1 and fill the out-parameter when the data exists. Otherwise they answer
// 0xE000, so callers must check the code before they use the pointer.
TEST(MeshRecordTest, ArraysFollowTheCountsAndAnswerTheConvention)
{
    CMesh mesh;
    // The address 0x1 is a marker that is never dereferenced. Unlike a null start value, it also
    // exposes a getter that writes null on failure.
    float* f = reinterpret_cast<float*>(0x1);
    uint32_t* u = reinterpret_cast<uint32_t*>(0x1);
    CQXPlane* p = reinterpret_cast<CQXPlane*>(0x1);
    char* c = reinterpret_cast<char*>(0x1);
    // Nothing set: 0xE000 and the out-parameters untouched.
    EXPECT_EQ(0xE000, mesh.GetVertexList(&f));
    EXPECT_EQ(0xE000, mesh.GetTVertexList(&f));
    EXPECT_EQ(0xE000, mesh.GetFaceNormal(&f));
    EXPECT_EQ(0xE000, mesh.GetSmoothNormal(&f));
    EXPECT_EQ(0xE000, mesh.GetFaceList(&u));
    EXPECT_EQ(0xE000, mesh.GetTFaceList(&u));
    EXPECT_EQ(0xE000, mesh.GetPlaneList(&p));
    EXPECT_EQ(0xE000, mesh.GetObjectName(&c));
    EXPECT_EQ(reinterpret_cast<float*>(0x1), f);
    EXPECT_EQ(reinterpret_cast<uint32_t*>(0x1), u);
    EXPECT_EQ(0xFFFFFFFFu, mesh.m_uiDisplayList);
    EXPECT_EQ(0u, mesh.GetTFaceNumber());

    // The counts must be set before the arrays, because SetVertexList and SetFaceList are given no
    // length. Here 3 vertices of 3 floats make the 9 values of v, and 1 face of 3 indices makes
    // the 3 of idx.
    mesh.SetMeshInfo(7, 1, 3);   // info, faces, vertices
    EXPECT_EQ(7u, mesh.m_uiInfo);
    EXPECT_EQ(1u, mesh.GetFaceNumber());
    EXPECT_EQ(3u, mesh.GetVertexNumber());
    const float v[9] = { 0, 0, 0, 1, 0, 0, 0, 1, 0 };
    const uint32_t idx[3] = { 0, 1, 2 };
    mesh.SetVertexList(v);
    mesh.SetFaceList(idx);
    // This list brings its own count, which GetTFaceNumber answers: 2 here, while GetFaceNumber
    // was given 1. The two face counts are independent.
    mesh.SetTVertexList(v, 2);
    ASSERT_EQ(1, mesh.GetVertexList(&f));
    // A different address means the mesh holds a copy, so the caller's array may change or go away
    // afterwards.
    EXPECT_NE(v, f);
    EXPECT_EQ(1.0f, f[3]);
    ASSERT_EQ(1, mesh.GetFaceList(&u));
    EXPECT_EQ(2u, u[2]);
    EXPECT_EQ(2u, mesh.GetTFaceNumber());

    const float moved[9] = { 5, 5, 5, 6, 6, 6, 7, 7, 7 };
    float* before = f;
    // The new positions are written into the existing array, so a pointer fetched earlier stays
    // valid and sees the moved vertices. The last of the 9 floats is checked to show that the copy
    // reaches the end.
    mesh.SetVertexListMove(moved);
    mesh.GetVertexList(&f);
    EXPECT_EQ(before, f);
    EXPECT_EQ(7.0f, f[8]);

    const short ids[2] = { 3, 4 };
    mesh.SetMtlIDList(ids, 2);
    EXPECT_EQ(2, mesh.m_usMtlIDNum);
    EXPECT_EQ(4, mesh.m_pMtlIDList[1]);
}

TEST(CameraRecordTest, DefaultsAndRollKeys)
{
    CCamera cam;
    EXPECT_EQ(1.0f, cam.m_fNear);
    EXPECT_EQ(100.0f, cam.m_fFar);
    EXPECT_EQ(0u, cam.m_uiSettingNum);
    EXPECT_EQ(nullptr, cam.m_pSetting);
    EXPECT_EQ(nullptr, cam.m_pRoll);
    ROLL_s keys[2] = { { 0, 1.5f }, { 10, -2.0f } };
    cam.SetRollTrack(keys, 2);
    EXPECT_EQ(2u, cam.m_uiRollNum);
    EXPECT_EQ(10u, cam.m_pRoll[1].frame);
    EXPECT_EQ(-2.0f, cam.m_pRoll[1].roll);
}

// Live() is compared with a hand count of the blocks before the delete and with 0 after it. The
// first number proves that the counter sees the allocations, without which the final 0 would mean
// nothing.
TEST(CameraRecordTest, CameraWithoutSettingsDestroysItsNodePart)
{
    // Every block the records take is given back when they are deleted:
    // the names and both animations of the node part, and for a camera
    // its settings and roll keys when it has them.
    long before = 0;
    {
        qxt_AllocationCount count;
        CCamera* cam = new CCamera;
        cam->SetNodeName("Camera01");
        cam->SetParentName("Root");
        // The animations are assigned straight to the public pointers, and from then on the node
        // owns them: deleting the camera has to delete both.
        cam->m_pAnimation = new CAnimation;
        cam->m_pSamAnimation = new CAnimation;
        const char obj[] = "Camera01";
        cam->m_pAnimation->SetObjName(obj);
        before = count.Live();
        EXPECT_EQ(6, before);   // camera, two names, two animations, object name
        delete cam;
        EXPECT_EQ(0, count.Live()) << "blocks of a camera without settings left";
    }
    {
        qxt_AllocationCount count;
        CCamera* cam = new CCamera;
        ROLL_s keys[2] = { { 0, 1.5f }, { 10, -2.0f } };
        cam->SetRollTrack(keys, 2);
        cam->m_uiSettingNum = 1;
        // The count and the array are set by hand and have to agree. The array comes from new[]
        // and passes to the camera, which frees it in its destructor.
        cam->m_pSetting = new CAMERA_SETTING_s[1];
        cam->SetNodeName("Camera02");
        // The four blocks are the camera, the roll keys, the settings array and one name.
        EXPECT_EQ(4, count.Live());
        delete cam;
        EXPECT_EQ(0, count.Live()) << "blocks of a camera with settings left";
    }
    {
        qxt_AllocationCount count;
        CHelper* helper = new CHelper;
        helper->SetParentName("Root");
        helper->SetNodeName("Dummy01");
        helper->m_pAnimation = new CAnimation;
        // The four blocks are the helper, its two names and one animation.
        EXPECT_EQ(4, count.Live());
        delete helper;
        EXPECT_EQ(0, count.Live()) << "blocks of a helper left";
    }
}

// Key counts can be asked for without a track and answer 0. Position type 0 is also what
// SetPosTrack sets, so the type alone does not tell whether linear keys exist; the count does.
TEST(AnimationRecordTest, AbsentTracksAnswer0xE000AndCount0)
{
    CAnimation anim;
    SCL_s* s = nullptr;
    ROT_s* r = nullptr;
    QUAT_s* q = nullptr;
    FOV_s* f = nullptr;
    ROLL_s* rl = nullptr;
    POS_s* p = nullptr;
    POS_BEZIER_s* b = nullptr;
    POS_TCB_s* t = nullptr;
    char* n = nullptr;
    EXPECT_EQ(0xE000, anim.GetSclTrack(&s));
    EXPECT_EQ(0xE000, anim.GetRotTrack(&r));
    EXPECT_EQ(0xE000, anim.GetQuatTrack(&q));
    EXPECT_EQ(0xE000, anim.GetFovTrack(&f));
    EXPECT_EQ(0xE000, anim.GetRollTrack(&rl));
    EXPECT_EQ(0xE000, anim.GetPosTrack(&p));
    EXPECT_EQ(0xE000, anim.GetPosBezierTrack(&b));
    EXPECT_EQ(0xE000, anim.GetPosTcbTrack(&t));
    EXPECT_EQ(0xE000, anim.GetObjName(&n));
    EXPECT_EQ(0u, anim.GetSclKeyNum());
    EXPECT_EQ(0u, anim.GetRotKeyNum());
    EXPECT_EQ(0u, anim.GetQuatKeyNum());
    EXPECT_EQ(0u, anim.GetFovKeyNum());
    EXPECT_EQ(0u, anim.GetRollKeyNum());
    EXPECT_EQ(0u, anim.GetPosKeyNum());
    EXPECT_EQ(0, anim.GetPosType());
    EXPECT_EQ(0, anim.m_ucDummy);
}

// Each position setter replaces the shared count and the type (0 linear, 1 Bezier, 2 TCB) but
// leaves the other kinds' arrays in place. A reader must therefore pick the track by GetPosType,
// since the count fits only the kind set last.
TEST(AnimationRecordTest, PositionTracksShareOneCountAndSetTheType)
{
    CAnimation anim;
    POS_s lin[3] = { { 0, 1, 2, 3 }, { 5, 4, 5, 6 }, { 9, 7, 8, 9 } };
    POS_BEZIER_s bez[2] = {};
    bez[1].frame = 20;
    bez[1].outZ = 3.5f;
    POS_TCB_s tcb[1] = { { 4, 1, 1, 1, 0.5f, 0.25f, 0.125f } };
    anim.SetPosTrack(lin, 3);
    EXPECT_EQ(0, anim.GetPosType());
    EXPECT_EQ(3u, anim.GetPosKeyNum());
    anim.SetPosBezierTrack(bez, 2);
    EXPECT_EQ(1, anim.GetPosType());
    EXPECT_EQ(2u, anim.GetPosKeyNum());
    POS_BEZIER_s* b = nullptr;
    ASSERT_EQ(1, anim.GetPosBezierTrack(&b));
    EXPECT_EQ(20u, b[1].frame);
    EXPECT_EQ(3.5f, b[1].outZ);
    POS_s* p = nullptr;
    // Index 2 is valid here because three linear keys were stored, although GetPosKeyNum now
    // answers 2 for the Bezier track.
    ASSERT_EQ(1, anim.GetPosTrack(&p));   // the linear keys stay
    EXPECT_EQ(9.0f, p[2].z);
    anim.SetPosTcbTrack(tcb, 1);
    EXPECT_EQ(2, anim.GetPosType());
    EXPECT_EQ(1u, anim.GetPosKeyNum());
}

TEST(AnimationRecordTest, OtherAccessors)
{
    CAnimation anim;
    QUAT_s q[2] = { { 0, 0, 0, 0, 1 }, { 8, 0, 1, 0, 0 } };
    anim.SetQuatTrack(q, 2);
    EXPECT_EQ(2u, anim.GetQuatKeyNum());
    const float pivot[3] = { 1, 2, 3 };
    anim.SetPivot(pivot);
    EXPECT_EQ(2.0f, anim.GetPivot().y);
    // The call itself raises the mark, which is 0 in a new animation; a null argument is enough.
    anim.SetDummy(nullptr);
    EXPECT_EQ(1, anim.m_ucDummy);
    anim.SetObjName("Walk");
    char* n = nullptr;
    ASSERT_EQ(1, anim.GetObjName(&n));
    EXPECT_STREQ("Walk", n);
    anim.SetNodeID(12);
    anim.SetHierarchy(-3);
    EXPECT_EQ(12, anim.GetNodeID());
    EXPECT_EQ(-3, anim.GetHierarchy());
}

TEST(MaterialRecordTest, OpacityIsTheFourthColourComponent)
{
    CMaterial mtl;
    EXPECT_EQ(0xFFFFFFFFu, mtl.m_uiTextureID);
    EXPECT_EQ(0, mtl.m_ucTextured);
    const float a[3] = { 0.1f, 0.2f, 0.3f }, d[3] = { 0.4f, 0.5f, 0.6f }, s[3] = { 0.7f, 0.8f, 0.9f };
    mtl.SetAmbient(a);
    mtl.SetDiffuse(d);
    mtl.SetSpecular(s);
    mtl.SetTransparency(1.0f - 0.25f);
    EXPECT_EQ(0.75f, mtl.GetTransparency());
    // GetMatProperty fills four floats per colour although the setters read three, so smaller
    // arrays would be overrun.
    float ga[4], gd[4], gs[4];
    mtl.GetMatProperty(ga, gd, gs);
    EXPECT_EQ(0.2f, ga[1]);
    EXPECT_EQ(0.6f, gd[2]);
    EXPECT_EQ(0.7f, gs[0]);
    EXPECT_EQ(0.75f, ga[3]);
    EXPECT_EQ(0.75f, gd[3]);
    EXPECT_EQ(0.75f, gs[3]);
    char* name = reinterpret_cast<char*>(0x1);
    EXPECT_EQ(0xE000, mtl.GetMaterialName(&name));
    EXPECT_EQ(0xE000, mtl.GetTextureName(&name));
    RGBImage_t* image = nullptr;
    EXPECT_EQ(0xE000, mtl.GetTextureImage(&image));
    EXPECT_EQ(reinterpret_cast<char*>(0x1), name);
}

TEST(MaterialRecordTest, TextureAnimationIsACopy)
{
    CMaterial mtl;
    TEXMAP_ANI_s ani[2] = { { { 0, 0.1f, 0.2f } }, { { 1, 0.3f, 0.4f } } };
    mtl.SetTexMapAni(2, ani);
    // The source key is changed after the call; the material must still answer the old 0.4.
    ani[1].ani[2] = 9.0f;
    int n = 0;
    TEXMAP_ANI_s* got = nullptr;
    // The count comes back through the first argument, which therefore has to be a variable.
    mtl.GetTexMapAni(n, &got);
    EXPECT_EQ(2, n);
    EXPECT_EQ(0.4f, got[1].ani[2]);
}

class MaterialTextureTest : public GLTest {
protected:
    // The engine's GL defaults, as the game sets them at start-up.
    void SetUp() override
    {
        GLTest::SetUp();
        qx_Game_init();
    }
};

// After the scope the loader's texture is gone whether or not the sharer deleted it too, so that
// check alone says nothing about sharing. The second texture, known only to a material that reused
// it, shows that SetTextureReLoad takes no ownership.
TEST_F(MaterialTextureTest, LoadedTextureIsDeletedReusedOneIsKept)
{
    WriteFile("wood.tga", qxt_MakeTGA(2, 2, 24, qxt_Pattern(12)));
    GLuint owned, reused;
    {
        CMaterial loader;
        loader.SetTexture("wood.tga");
        owned = loader.m_uiTextureID;
        ASSERT_TRUE(glIsTexture(owned));
        char* path = nullptr;
        ASSERT_EQ(1, loader.GetTextureName(&path));
        EXPECT_STREQ("wood.tga", path);
        EXPECT_EQ(1, loader.IsTextureOwner());

        // Locals are destroyed in reverse order, so the sharer goes while the loader still holds
        // the texture.
        CMaterial sharer;
        sharer.SetTextureReLoad(owned);
        // A reused texture brings no name with it, so path keeps the pointer the loader gave.
        EXPECT_EQ(0xE000, sharer.GetTextureName(&path));
        EXPECT_EQ(0, sharer.IsTextureOwner());
        glGenTextures(1, &reused);
        glBindTexture(GL_TEXTURE_2D, reused);   // a name is a texture once bound
        CMaterial other;
        other.SetTextureReLoad(reused);
    }   // sharer and other keep their textures; loader deletes its own
    EXPECT_FALSE(glIsTexture(owned));
    EXPECT_TRUE(glIsTexture(reused));
    glDeleteTextures(1, &reused);
}

// ReleaseTexture gives up only the duty to delete: the name can still be read afterwards. Without
// the call the destructor would delete the texture, as the test above shows, and from here on
// somebody else has to.
TEST_F(MaterialTextureTest, ReleasedTextureOutlivesTheMaterial)
{
    WriteFile("wood.tga", qxt_MakeTGA(2, 2, 24, qxt_Pattern(12)));
    GLuint id;
    {
        CMaterial mtl;
        mtl.SetTexture("wood.tga");
        id = mtl.m_uiTextureID;
        mtl.ReleaseTexture();   // handed to the texture cache
        char* path = nullptr;
        EXPECT_EQ(1, mtl.GetTextureName(&path));
    }
    EXPECT_TRUE(glIsTexture(id));
    glDeleteTextures(1, &id);
}

}   // namespace
