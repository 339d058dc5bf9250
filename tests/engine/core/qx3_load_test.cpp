// The QX3 reader on sound files made by the chunk writer: every chunk lands
// in its record, unknown chunks are passed over, normals are computed as
// the header words ask, names are cut to their buffers, and a missing file
// is reported by its path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ChunkWriter.h"
#include "MessageCapture.h"
#include "QX3D.h"
#include "TempDir.h"

namespace {

class QX3LoadTest : public TempDirTest {
protected:
    // The i-th node as the kind the test expects.
    template <class T>
    T* Node(CQX3D& model, size_t i)
    {
        EXPECT_LT(i, model.m_pNodeList->size());
        return i < model.m_pNodeList->size() ? static_cast<T*>((*model.m_pNodeList)[i]) : nullptr;
    }
    CMaterial* Material(CQX3D& model, size_t i)
    {
        auto it = model.m_pMaterialList->begin();
        std::advance(it, i);
        return *it;
    }
};

// Header words: 5 = 1 and 7 = 1 (normals stored in the file).
const std::vector<uint16_t> kStoredNormals = { 0, 100, 1, 0, 0, 1, 0, 1, 0, 0, 0 };

std::vector<float> Seq(size_t n, float start)
{
    std::vector<float> v(n);
    for (size_t i = 0; i < n; i++)
        v[i] = start + (float)i;
    return v;
}

TEST_F(QX3LoadTest, EveryChunkLandsInItsRecord)
{
    const std::vector<float> verts = { 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0 };
    const std::vector<uint32_t> faces = { 0, 1, 2, 1, 3, 2 };
    ChunkWriter w;
    w.scene("Scene", { 3, 90, 2, 11, 12, 1, 13, 1, 1, 1, 1 })
        .mesh("Box01", "Root", 0xABCD, 4)
        .nodeTM(Seq(17, 1))
        .localTM(Seq(17, 100))
        .pivotOffset(Seq(16, 50))
        .info(4, 2, 1, 1, 77)
        .vertices(verts)
        .faces(faces)
        .faceMtl(2, { 1, 0 })
        .mtlList({ 5, 6 })
        .faceNormals({ 0, 0, 1, 0, 0, -1 })
        .smoothNormals(Seq(12, 0.5f))
        .tvertices({ 0, 0, 0, 1, 1, 0 })
        .tfaces({ 0, 1, 0, 1, 0, 1 })
        .offsets({ { "Bip01", 1.5f, 2.5f, 3.5f }, { "Bip02", 4, 5, 6 } })
        .animation("BoxAnim")
        .keys(0xA010, std::vector<POS_s>{ { 0, 1, 2, 3 }, { 10, 4, 5, 6 } })
        .keys(0xA020, std::vector<QUAT_s>{ { 0, 0, 0, 0, 1 } })
        .keys(0xA030, std::vector<SCL_s>{ { 5, 2, 2, 2 } })
        .keys(0xA080, std::vector<FOV_s>{ { 1, 45 }, { 2, 50 }, { 3, 55 } })
        .sampled("BoxSam")
        .keys(0xA210, std::vector<POS_s>{ { 0, 9, 9, 9 } })
        .keys(0xA220, std::vector<QUAT_s>{ { 0, 1, 0, 0, 0 }, { 1, 0, 1, 0, 0 } })
        .keys(0xA230, std::vector<SCL_s>{ { 0, 1, 1, 1 } })
        .camera("Camera01", "")
        .settingNum(2, 99)
        .settings({ 0, 0x3F800000u, 0x40000000u, 0x40400000u, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 })
        .clip(0.5f, 500.0f)
        .cameraType(3)
        .rollAngle(12.5f)
        .keys(0xA070, std::vector<ROLL_s>{ { 0, 1 }, { 4, 2 } })
        .helper("Dummy01", "Box01")
        .helperType(7)
        .bbox(Seq(9, -4));
    ChunkWriter::Material m;
    m.name = "Wood";
    m.ambient[0] = 0.25f;
    m.diffuse[1] = 0.5f;
    m.specular[2] = 0.125f;
    m.shininess = 0.3f;
    m.transparency = 0.25f;
    m.twoSide = 1;
    w.material(m).textureAni({ { 0, 0.1f, 0.2f }, { 1, 0.3f, 0.4f } });
    ASSERT_TRUE(w.save("box.qx3"));

    CQX3D model;
    ASSERT_TRUE(model.LoadFile("box.qx3"));
    EXPECT_EQ(90, model.m_usHeader[1]);
    EXPECT_EQ(13, model.m_usHeader[6]);
    ASSERT_EQ(3u, model.m_pNodeList->size());

    CMesh* mesh = Node<CMesh>(model, 0);
    EXPECT_EQ(0, mesh->m_sNodeType);
    EXPECT_STREQ("Box01", mesh->m_pNodeName);
    EXPECT_STREQ("Root", mesh->m_pParentName);
    EXPECT_EQ(0xABCDu, mesh->m_uiHeaderValue);
    EXPECT_EQ(4u, mesh->m_uiChildNum);
    EXPECT_EQ(0, mesh->m_usNodeIndex);
    EXPECT_EQ(17.0f, mesh->m_fNodeTM[16]);
    EXPECT_EQ(116.0f, mesh->m_fLocalTM[16]);
    EXPECT_EQ(65.0f, mesh->m_fPivotOffset[15]);
    EXPECT_EQ(77u, mesh->m_uiInfo);
    EXPECT_EQ(4u, mesh->GetVertexNumber());
    EXPECT_EQ(2u, mesh->GetFaceNumber());
    EXPECT_EQ(1, mesh->m_ucSkinned);
    EXPECT_EQ(1, mesh->m_ucSecondFlag);
    float* f = nullptr;
    uint32_t* u = nullptr;
    ASSERT_EQ(1, mesh->GetVertexList(&f));
    EXPECT_EQ(0, std::memcmp(verts.data(), f, 48));
    ASSERT_EQ(1, mesh->GetFaceList(&u));
    EXPECT_EQ(3u, u[4]);
    ASSERT_EQ(1u, mesh->m_pFaceMtlList->size());
    EXPECT_EQ(2, mesh->m_pFaceMtlList->front().mtlID);
    EXPECT_EQ(2, mesh->m_pFaceMtlList->front().faceNum);
    EXPECT_EQ(1, mesh->m_pFaceMtlList->front().face[0]);
    EXPECT_EQ(2, mesh->m_usMtlIDNum);
    EXPECT_EQ(6, mesh->m_pMtlIDList[1]);
    ASSERT_EQ(1, mesh->GetFaceNormal(&f));
    EXPECT_EQ(-1.0f, f[5]);
    ASSERT_EQ(1, mesh->GetSmoothNormal(&f));
    EXPECT_EQ(11.5f, f[11]);
    EXPECT_EQ(2u, mesh->GetTFaceNumber());
    ASSERT_EQ(1, mesh->GetTFaceList(&u));
    EXPECT_EQ(1u, u[5]);
    ASSERT_EQ(2u, mesh->m_uiOffsetNum);
    EXPECT_STREQ("Bip02", mesh->m_pOffset[1].boneName);
    EXPECT_EQ(3.5f, mesh->m_pOffset[0].pos[2]);
    CQXPlane* planes = nullptr;
    EXPECT_EQ(0xE000, mesh->GetPlaneList(&planes));

    CAnimation* anim = mesh->m_pAnimation;
    ASSERT_NE(nullptr, anim);
    char* name = nullptr;
    ASSERT_EQ(1, anim->GetObjName(&name));
    EXPECT_STREQ("BoxAnim", name);
    EXPECT_EQ(2u, anim->GetPosKeyNum());
    EXPECT_EQ(0, anim->GetPosType());
    POS_s* pos = nullptr;
    ASSERT_EQ(1, anim->GetPosTrack(&pos));
    EXPECT_EQ(10u, pos[1].frame);
    EXPECT_EQ(6.0f, pos[1].z);
    EXPECT_EQ(1u, anim->GetQuatKeyNum());
    EXPECT_EQ(1u, anim->GetSclKeyNum());
    EXPECT_EQ(3u, anim->GetFovKeyNum());
    FOV_s* fov = nullptr;
    ASSERT_EQ(1, anim->GetFovTrack(&fov));
    EXPECT_EQ(55.0f, fov[2].fov);
    ROT_s* rot = nullptr;
    EXPECT_EQ(0xE000, anim->GetRotTrack(&rot));
    CAnimation* sam = mesh->m_pSamAnimation;
    ASSERT_NE(nullptr, sam);
    EXPECT_EQ(1u, sam->GetPosKeyNum());
    EXPECT_EQ(2u, sam->GetQuatKeyNum());
    EXPECT_EQ(1u, sam->GetSclKeyNum());

    CCamera* cam = Node<CCamera>(model, 1);
    EXPECT_EQ(2, cam->m_sNodeType);
    EXPECT_EQ(1, cam->m_usNodeIndex);
    EXPECT_EQ(2u, cam->m_uiSettingNum);
    EXPECT_EQ(99u, cam->m_uiValue);
    ASSERT_NE(nullptr, cam->m_pSetting);
    float camPos[3];
    std::memcpy(camPos, &cam->m_pSetting[0].word[1], sizeof(camPos));
    EXPECT_EQ(1.0f, camPos[0]);
    EXPECT_EQ(3.0f, camPos[2]);
    EXPECT_EQ(13u, cam->m_pSetting[1].word[6]);
    EXPECT_EQ(0.5f, cam->m_fNear);
    EXPECT_EQ(500.0f, cam->m_fFar);
    EXPECT_EQ(3u, cam->m_uiCameraType);
    EXPECT_EQ(12.5f, cam->m_fRollAngle);
    EXPECT_EQ(2u, cam->m_uiRollNum);
    EXPECT_EQ(4u, cam->m_pRoll[1].frame);

    CHelper* helper = Node<CHelper>(model, 2);
    EXPECT_EQ(4, helper->m_sNodeType);
    EXPECT_STREQ("Box01", helper->m_pParentName);
    EXPECT_EQ(7, helper->m_usHelperType);
    EXPECT_EQ(4.0f, helper->m_fBBox[8]);

    ASSERT_EQ(1u, model.m_pMaterialList->size());
    CMaterial* mtl = Material(model, 0);
    ASSERT_EQ(1, mtl->GetMaterialName(&name));
    EXPECT_STREQ("Wood", name);
    EXPECT_EQ(0.75f, mtl->GetTransparency());
    float a[4], d[4], s[4];
    mtl->GetMatProperty(a, d, s);
    EXPECT_EQ(0.25f, a[0]);
    EXPECT_EQ(0.5f, d[1]);
    EXPECT_EQ(0.125f, s[2]);
    EXPECT_EQ(0.75f, a[3]);
    EXPECT_EQ(0.75f, d[3]);
    EXPECT_EQ(0.75f, s[3]);
    EXPECT_EQ(0.3f, mtl->GetShininess());
    EXPECT_EQ(1, mtl->GetTwoSide());
    EXPECT_EQ(0, mtl->m_ucTextured);
    int n = 0;
    TEXMAP_ANI_s* ani = nullptr;
    mtl->GetTexMapAni(n, &ani);
    ASSERT_EQ(2, n);
    EXPECT_EQ(1.0f, ani[1].ani[0]);
    EXPECT_EQ(0.3f, ani[1].ani[1]);
    EXPECT_EQ(0.4f, ani[1].ani[2]);
}

TEST_F(QX3LoadTest, UnknownChunksBetweenKnownOnesArePassedOver)
{
    ChunkWriter w;
    w.scene("Scene")
        .mesh("A")
        .info(3, 0)
        .leaf(0x1234, std::string(40, '\x7f'))   // unknown, with a payload
        .vertices({ 0, 0, 0, 1, 0, 0, 0, 1, 0 })
        .closeTo(0x3D3D)
        .begin(0x9999)
        .leaf(0xB010, std::string(36, 'x'))
        .end()                                  // unknown container
        .leaf(0xB020, std::string(124, '\0'))   // map-only: skipped in QX3
        .mesh("B")
        .info(3, 0)
        .vertices({ 5, 5, 5, 6, 6, 6, 7, 7, 7 });
    ASSERT_TRUE(w.save("two.qx3"));

    CQX3D model;
    ASSERT_TRUE(model.LoadFile("two.qx3"));
    ASSERT_EQ(2u, model.m_pNodeList->size());
    CMesh* a = Node<CMesh>(model, 0);
    CMesh* b = Node<CMesh>(model, 1);
    EXPECT_STREQ("A", a->m_pNodeName);
    EXPECT_STREQ("B", b->m_pNodeName);
    float* v = nullptr;
    ASSERT_EQ(1, a->GetVertexList(&v));
    EXPECT_EQ(1.0f, v[3]);   // the unknown container's 0xB010 was not read
    ASSERT_EQ(1, b->GetVertexList(&v));
    EXPECT_EQ(7.0f, v[8]);
    EXPECT_EQ(1, b->m_usNodeIndex);
    CQXPlane* planes = nullptr;
    EXPECT_EQ(0xE000, a->GetPlaneList(&planes));
}

TEST_F(QX3LoadTest, MeshWithoutTextureVertices)
{
    ChunkWriter w;
    w.scene("S").mesh("M").geometry({ 0, 0, 0, 1, 0, 0, 0, 1, 0 }, { 0, 1, 2 });
    ASSERT_TRUE(w.save("m.qx3"));
    CQX3D model;
    ASSERT_TRUE(model.LoadFile("m.qx3"));
    CMesh* mesh = Node<CMesh>(model, 0);
    float* tv = nullptr;
    EXPECT_EQ(0xE000, mesh->GetTVertexList(&tv));
    EXPECT_EQ(0u, mesh->GetTFaceNumber());
    EXPECT_EQ(nullptr, mesh->m_pAnimation);
}

TEST_F(QX3LoadTest, MaterialIdListForms)
{
    struct Case {
        const char* what;
        bool one;
        std::vector<uint16_t> ids;
        std::vector<int16_t> expected;
    };
    const Case cases[] = {
        { "n = 0, id 0xFFFF: empty", true, { 0xFFFF }, {} },
        { "n = 0, id 3: one id", true, { 3 }, { 3 } },
        { "n = 3", false, { 4, 0, 9 }, { 4, 0, 9 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChunkWriter w;
        w.scene("S").mesh("M");
        if (c.one)
            w.mtlListOne(c.ids[0]);
        else
            w.mtlList(c.ids);
        ASSERT_TRUE(w.save("ids.qx3"));
        CQX3D model;
        ASSERT_TRUE(model.LoadFile("ids.qx3"));
        CMesh* mesh = Node<CMesh>(model, 0);
        ASSERT_EQ(c.expected.size(), mesh->m_usMtlIDNum);
        for (size_t i = 0; i < c.expected.size(); i++)
            EXPECT_EQ(c.expected[i], mesh->m_pMtlIDList[i]);
    }
}

TEST_F(QX3LoadTest, ChunkB055IsAMaterialIdListToo)
{
    ChunkWriter w;
    w.scene("S").mesh("M").begin(0xB055).u16(2).u16s({ 7, 8 }).end();
    ASSERT_TRUE(w.save("ids.qx3"));
    CQX3D model;
    ASSERT_TRUE(model.LoadFile("ids.qx3"));
    CMesh* mesh = Node<CMesh>(model, 0);
    ASSERT_EQ(2, mesh->m_usMtlIDNum);
    EXPECT_EQ(8, mesh->m_pMtlIDList[1]);
}

TEST_F(QX3LoadTest, PositionTrackKinds)
{
    POS_BEZIER_s bez = {};
    bez.frame = 3;
    bez.outX = 2.5f;
    POS_TCB_s tcb = { 6, 1, 2, 3, 0.1f, 0.2f, 0.3f };
    ChunkWriter w;
    w.scene("S").mesh("M").animation("A").keys(0xA010, std::vector<POS_s>{ { 0, 1, 1, 1 }, { 1, 2, 2, 2 }, { 2, 3, 3, 3 } }).keys(0xA011, std::vector<POS_BEZIER_s>{ bez }).helper("H").animation("T").keys(0xA012, std::vector<POS_TCB_s>{ tcb, tcb });
    ASSERT_TRUE(w.save("k.qx3"));
    CQX3D model;
    ASSERT_TRUE(model.LoadFile("k.qx3"));
    CAnimation* a = Node<CMesh>(model, 0)->m_pAnimation;
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(1, a->GetPosType());
    EXPECT_EQ(1u, a->GetPosKeyNum());
    POS_BEZIER_s* b = nullptr;
    ASSERT_EQ(1, a->GetPosBezierTrack(&b));
    EXPECT_EQ(2.5f, b[0].outX);
    CAnimation* t = Node<CHelper>(model, 1)->m_pAnimation;
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(2, t->GetPosType());
    EXPECT_EQ(2u, t->GetPosKeyNum());
    POS_TCB_s* k = nullptr;
    ASSERT_EQ(1, t->GetPosTcbTrack(&k));
    EXPECT_EQ(0.3f, k[1].bias);
}

// Face normals (p1 - p0) x (p2 - p1) of a mesh, as the test expects them.
std::vector<float> ExpectedFaceNormals(const std::vector<float>& v, const std::vector<uint32_t>& f)
{
    std::vector<float> n;
    for (size_t i = 0; i < f.size(); i += 3) {
        const float* p0 = &v[f[i] * 3];
        const float* p1 = &v[f[i + 1] * 3];
        const float* p2 = &v[f[i + 2] * 3];
        float a[3] = { p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2] };
        float b[3] = { p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2] };
        n.push_back((float)((double)a[1] * b[2] - (double)a[2] * b[1]));
        n.push_back((float)((double)a[2] * b[0] - (double)a[0] * b[2]));
        n.push_back((float)((double)a[0] * b[1] - (double)a[1] * b[0]));
    }
    return n;
}

// Smooth normals the slow way the format describes: for every vertex, every
// face with a corner at exactly its position, once each, in face order.
std::vector<float> ExpectedSmoothNormals(const std::vector<float>& v, const std::vector<uint32_t>& f,
                                         const std::vector<float>& fn)
{
    std::vector<float> out;
    for (size_t i = 0; i < v.size(); i += 3) {
        float s[3] = { 0, 0, 0 };
        for (size_t k = 0; k < f.size(); k += 3) {
            bool hit = false;
            for (int c = 0; c < 3; c++) {
                const float* p = &v[f[k + c] * 3];
                hit = hit || (p[0] == v[i] && p[1] == v[i + 1] && p[2] == v[i + 2]);
            }
            if (hit)
                for (int j = 0; j < 3; j++)
                    s[j] += fn[k + j];
        }
        float len = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
        if (len == 0.0f)
            len = 0.00001f;
        for (int j = 0; j < 3; j++)
            out.push_back(s[j] / len);
    }
    return out;
}

// A mesh of v and f written with both normals left to the reader (header
// words 5 and 7 are 0) and loaded: its computed face and smooth normals.
struct ComputedNormals {
    std::vector<float> face, smooth;
};
void LoadComputedNormals(const std::vector<float>& v, const std::vector<uint32_t>& f, ComputedNormals& out)
{
    ChunkWriter w;
    w.scene("S", { 0, 0, 0, 0, 0, 0, 0, 0 }).mesh("M").geometry(v, f).faceNormals().smoothNormals();
    ASSERT_TRUE(w.save("normals.qx3"));
    CQX3D model;
    ASSERT_TRUE(model.LoadFile("normals.qx3"));
    ASSERT_EQ(1u, model.m_pNodeList->size());
    CMesh* mesh = static_cast<CMesh*>((*model.m_pNodeList)[0]);
    float* got = nullptr;
    ASSERT_EQ(1, mesh->GetFaceNormal(&got));
    out.face.assign(got, got + f.size());
    ASSERT_EQ(1, mesh->GetSmoothNormal(&got));
    out.smooth.assign(got, got + v.size());
}

TEST_F(QX3LoadTest, ComputedNormalsFollowTheHeaderWords)
{
    // A small fan with positions repeated at several vertices (split
    // texture seams), a face with two corners at one position, a vertex no
    // face uses, and -0 against +0.
    const std::vector<float> v = {
        0,
        0,
        0,
        2,
        0,
        0,
        0,
        3,
        0,
        0,
        0,
        4,
        2,
        0,
        0,
        0,
        0,
        0,
        5,
        5,
        5,
        -0.0f,
        3,
        0,
        1,
        1,
        1,
    };
    const std::vector<uint32_t> f = { 0, 1, 2, 0, 3, 1, 5, 2, 3, 4, 7, 3, 0, 5, 8 };
    ChunkWriter w;
    w.scene("S", { 0, 0, 0, 0, 0, 0, 0, 0 })   // words 5 and 7 are 0: computed
        .mesh("M")
        .geometry(v, f)
        .faceNormals({ 9, 9, 9 })   // payload ignored
        .smoothNormals();
    ASSERT_TRUE(w.save("n.qx3"));
    CQX3D model;
    ASSERT_TRUE(model.LoadFile("n.qx3"));
    CMesh* mesh = Node<CMesh>(model, 0);
    float* got = nullptr;
    ASSERT_EQ(1, mesh->GetFaceNormal(&got));
    std::vector<float> fn = ExpectedFaceNormals(v, f);
    for (size_t i = 0; i < fn.size(); i++)
        EXPECT_EQ(fn[i], got[i]) << "face normal float " << i;
    EXPECT_EQ(0.0f, got[0]);   // (2, 0, 0) x (-2, 3, 0) = (0, 0, 6)
    EXPECT_EQ(6.0f, got[2]);
    ASSERT_EQ(1, mesh->GetSmoothNormal(&got));
    std::vector<float> sn = ExpectedSmoothNormals(v, f, fn);
    for (size_t i = 0; i < sn.size(); i++)
        EXPECT_EQ(sn[i], got[i]) << "smooth normal float " << i;
    // Vertex 6 is in no face: a zero sum divided by 0.00001.
    EXPECT_EQ(0.0f, got[18]);
    // Vertices 0 and 5 share a position and so a normal.
    EXPECT_EQ(0, std::memcmp(got, got + 15, 12));
}

// A mesh large enough to be mapped rather than read, with whole-number
// positions (their float bits end in zeros) repeated at many vertices, -0
// against +0 and a NaN corner: the computed normals are still the slow
// method's, float for float.
TEST_F(QX3LoadTest, ComputedNormalsOfALargeMeshWithSharedPositions)
{
    std::vector<float> v;
    for (int i = 0; i < 3000; i++) {
        int k = (i * 7919) % 1100;   // about three vertices per position
        float x = (float)(k % 11), y = (float)((k / 11) % 10), z = (float)(k / 110);
        v.insert(v.end(), { i % 5 == 0 && x == 0 ? -0.0f : x, y, z });
    }
    v[3 * 1234 + 1] = std::nanf("");
    std::vector<uint32_t> f;
    for (uint32_t i = 0; i < 3000; i++)
        f.insert(f.end(), { i, (i * 31 + 7) % 3000, (i * 17 + 3) % 3000 });
    ComputedNormals n;
    ASSERT_NO_FATAL_FAILURE(LoadComputedNormals(v, f, n));
    const std::vector<float> sn = ExpectedSmoothNormals(v, f, n.face);
    size_t differ = 0;
    for (size_t i = 0; i < sn.size(); i++)
        differ += std::memcmp(&sn[i], &n.smooth[i], sizeof(float)) != 0;
    EXPECT_EQ(0u, differ) << "smooth normal floats that differ from the slow method";
}

// (221, 188, 0) and (22, 249, 0) have the same position hash in the
// reader's table, so one finds the other's slot taken by a vertex of another
// position with an equal hash. With a third vertex at (221, 188, 0), the
// three must still make two groups, each with its own faces' normals.
TEST_F(QX3LoadTest, PositionsWithEqualHashesKeepTheirOwnNormals)
{
    std::vector<float> v;
    for (int i = 0; i < 61; i++)
        v.insert(v.end(), { (float)(i % 8), (float)(i / 8), (float)(i % 3) });
    v.insert(v.end(), { 221, 188, 0, 22, 249, 0, 221, 188, 0 });   // vertices 61, 62, 63
    std::vector<uint32_t> f;
    for (uint32_t i = 0; i + 2 < 61; i++)
        f.insert(f.end(), { i, i + 1, i + 2 });
    f.insert(f.end(), { 61, 0, 9, 62, 20, 3, 63, 40, 41 });
    ComputedNormals n;
    ASSERT_NO_FATAL_FAILURE(LoadComputedNormals(v, f, n));
    const std::vector<float> sn = ExpectedSmoothNormals(v, f, n.face);
    for (size_t i = 0; i < sn.size(); i++)
        EXPECT_EQ(sn[i], n.smooth[i]) << "smooth normal float " << i;
    EXPECT_EQ(0, std::memcmp(&n.smooth[61 * 3], &n.smooth[63 * 3], 12));   // one position, one normal
    EXPECT_NE(0, std::memcmp(&n.smooth[61 * 3], &n.smooth[62 * 3], 12));
}

// True when a and b hold the same floats bit for bit, any NaN matching any
// NaN: where two NaNs meet in one operation, which one comes out (and so
// its sign) follows the operand order the compiler picks, in the reader as
// in this test.
bool SameFloats(const float* a, const float* b, size_t n, std::string& where)
{
    for (size_t i = 0; i < n; i++) {
        if (std::isnan(a[i]) && std::isnan(b[i]))
            continue;
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) {
            char text[96];
            std::snprintf(text, sizeof(text), "float %zu: %a against %a", i, (double)a[i], (double)b[i]);
            where = text;
            return false;
        }
    }
    return true;
}

// An awkward mesh from a seed: coordinates from whole numbers, -0, tiny,
// huge (their products overflow a float), subnormal, infinite and NaN
// values and random ones of every size; a third of the vertices repeat an
// earlier position (some with -0 for +0); faces with two or three corners
// on one vertex, and corners on different vertices at one position. With
// repeats false, no vertex repeats a position on purpose and none has a
// NaN coordinate, so that every position is (almost surely) distinct.
void AwkwardMesh(uint32_t vertices, uint32_t faces, uint32_t seed, bool repeats, std::vector<float>& v,
                 std::vector<uint32_t>& f)
{
    uint32_t state = seed;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    const float pool[] = { 0.0f, -0.0f, 1.0f, -2.0f, 3.0f, 0.5f, 1e-30f, 1e20f, -3e38f, 1e-45f,
                           INFINITY, std::nanf("") };
    const uint32_t poolSize = sizeof(pool) / sizeof(pool[0]);
    v.clear();
    for (uint32_t i = 0; i < vertices; i++) {
        if (repeats && i > 0 && next() % 3 == 0) {
            const uint32_t j = next() % i;
            for (int c = 0; c < 3; c++)
                v.push_back(v[j * 3 + c] == 0.0f && next() % 2 == 0 ? -v[j * 3 + c] : v[j * 3 + c]);
            continue;
        }
        for (int c = 0; c < 3; c++) {
            const uint32_t k = next() % 64;
            float x = k < poolSize ? pool[k]
                                   : std::ldexp((float)(next() % 2000001) - 1000000.0f, (int)(next() % 60) - 40);
            // NaN, infinity and the huge values are rarer: they spread to
            // every sum they reach, and most normals should stay numbers.
            if ((std::isnan(x) || std::fabs(x) > 1e10f) && (next() % 16 != 0 || !repeats))
                x = (float)k;
            v.push_back(x);
        }
    }
    f.clear();
    for (uint32_t i = 0; i < faces; i++) {
        uint32_t a = next() % vertices, b = next() % vertices, c = next() % vertices;
        if (next() % 8 == 0)
            b = a;
        if (next() % 8 == 0)
            c = b;
        if (i + 1 == faces)
            c = vertices - 1;   // the last vertex is a corner
        f.insert(f.end(), { a, b, c });
    }
}

// Computed face and smooth normals of awkward meshes, of sizes around every
// grouping of four, are the plain method's, float for float.
TEST_F(QX3LoadTest, ComputedNormalsOfAwkwardMeshesAreThePlainMethods)
{
    struct Case {
        uint32_t vertices, faces, seed;
        bool repeats;   // false: distinct positions, which skip the grouping
    };
    const Case cases[] = {
        { 1, 1, 1, true },
        { 2, 2, 2, true },
        { 3, 3, 3, true },
        { 4, 4, 4, true },
        { 5, 5, 5, true },
        { 7, 9, 6, true },
        { 8, 16, 7, true },
        { 37, 91, 8, true },
        { 1003, 2001, 9, true },
        { 1500, 3003, 10, true },
        { 7, 9, 11, false },
        { 37, 91, 12, false },
        { 1003, 2001, 13, false },
    };
    size_t nans = 0, finite = 0, normals = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        std::vector<float> v;
        std::vector<uint32_t> f;
        AwkwardMesh(c.vertices, c.faces, c.seed, c.repeats, v, f);
        ComputedNormals n;
        ASSERT_NO_FATAL_FAILURE(LoadComputedNormals(v, f, n));
        std::string where;
        const std::vector<float> fn = ExpectedFaceNormals(v, f);
        EXPECT_TRUE(SameFloats(fn.data(), n.face.data(), fn.size(), where)) << "face normal " << where;
        const std::vector<float> sn = ExpectedSmoothNormals(v, f, fn);
        EXPECT_TRUE(SameFloats(sn.data(), n.smooth.data(), sn.size(), where)) << "smooth normal " << where;
        for (float x : v)
            nans += std::isnan(x) ? 1 : 0;
        for (float x : sn)
            finite += std::isfinite(x) ? 1 : 0;
        normals += sn.size();
    }
    // The meshes hold NaN corners, and most normals are still numbers.
    EXPECT_GT(nans, 0u);
    EXPECT_GT(finite, normals / 2);
}

// Meshes of a few dozen vertices, as a city is made of, around the size
// up to which the reader groups positions by comparison rather than by a
// table: with positions repeated (and -0 against +0), a NaN corner that
// equals nothing, and faces with two corners on one vertex, the smooth
// normals are the plain method's, float for float, on both sides of it.
TEST_F(QX3LoadTest, ComputedNormalsOfSmallMeshesAreThePlainMethods)
{
    struct Case {
        uint32_t vertices;
        uint32_t nanAt;   // the vertex with a NaN coordinate; vertices: none
    };
    const Case cases[] = {
        { 3, 3 },
        { 6, 2 },
        { 12, 12 },
        { 31, 17 },
        { 47, 0 },
        { 48, 47 },
        { 49, 20 },
        { 50, 50 },
        { 64, 33 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertices);
        std::vector<float> v;
        for (uint32_t i = 0; i < c.vertices; i++) {
            const float x = (float)(i % 4), y = (float)((i / 4) % 3);
            v.insert(v.end(), { x == 0.0f && i % 3 == 0 ? -0.0f : x, y, (float)(i % 2) });
        }
        if (c.nanAt < c.vertices)
            v[c.nanAt * 3 + 1] = std::nanf("");
        std::vector<uint32_t> f;
        for (uint32_t i = 0; i < c.vertices; i++) {
            const uint32_t b = (i * 3 + 1) % c.vertices, d = (i * 5 + 2) % c.vertices;
            f.insert(f.end(), { i, i % 5 == 0 ? i : b, d });
        }
        ComputedNormals n;
        ASSERT_NO_FATAL_FAILURE(LoadComputedNormals(v, f, n));
        const std::vector<float> sn = ExpectedSmoothNormals(v, f, n.face);
        std::string where;
        EXPECT_TRUE(SameFloats(sn.data(), n.smooth.data(), sn.size(), where)) << "smooth normal " << where;
        if (c.nanAt < c.vertices) {   // equal to nothing: a zero sum
            EXPECT_EQ(0.0f, n.smooth[c.nanAt * 3]);
        }
    }
}

TEST_F(QX3LoadTest, StoredFaceNormalsAreReadWhenWord7Is1)
{
    ChunkWriter w;
    w.scene("S", { 0, 0, 0, 0, 0, 0, 0, 1 })
        .mesh("M")
        .geometry({ 0, 0, 0, 1, 0, 0, 0, 1, 0 }, { 0, 1, 2 })
        .faceNormals({ 0.25f, 0.5f, 0.75f }, 0xB090)
        .smoothNormals();
    ASSERT_TRUE(w.save("n.qx3"));
    CQX3D model;
    ASSERT_TRUE(model.LoadFile("n.qx3"));
    float* got = nullptr;
    CMesh* mesh = Node<CMesh>(model, 0);
    ASSERT_EQ(1, mesh->GetFaceNormal(&got));
    EXPECT_EQ(0.75f, got[2]);
    ASSERT_EQ(1, mesh->GetSmoothNormal(&got));   // computed from the stored ones
    float len = std::sqrt(0.25f * 0.25f + 0.5f * 0.5f + 0.75f * 0.75f);
    EXPECT_EQ(0.75f / len, got[8]);
}

// With stored face normals a face may have two corners at one position
// (its computed normal would be zero): it adds its normal to that
// position's sum once, whichever two corners share it.
TEST_F(QX3LoadTest, AFaceAddsItsStoredNormalOnceToAPositionTwoOfItsCornersShare)
{
    // Vertices 0 and 1 stand at the origin; 2 and 3 on the x and y axes.
    const std::vector<float> v = { 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0 };
    struct Case {
        const char* what;
        std::vector<uint32_t> first;   // the face with two corners at the origin
    };
    const Case cases[] = {
        { "first and second corner", { 0, 1, 2 } },
        { "first and third corner", { 0, 2, 1 } },
        { "second and third corner", { 2, 0, 1 } },
    };
    const float r = 1.0f / std::sqrt(2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> f = c.first;
        f.insert(f.end(), { 0, 2, 3 });
        ChunkWriter w;
        w.scene("S", { 0, 0, 0, 0, 0, 0, 0, 1 })   // word 7 is 1: face normals stored
            .mesh("M")
            .geometry(v, f)
            .faceNormals({ 0, 0, 1, 1, 0, 0 })
            .smoothNormals();
        ASSERT_TRUE(w.save("n.qx3"));
        CQX3D model;
        ASSERT_TRUE(model.LoadFile("n.qx3"));
        float* got = nullptr;
        ASSERT_EQ(1, Node<CMesh>(model, 0)->GetSmoothNormal(&got));
        // (0, 0, 1) once and (1, 0, 0) once at the origin and at vertex 2;
        // vertex 3 is in the second face only.
        const float expected[4][3] = { { r, 0, r }, { r, 0, r }, { r, 0, r }, { 1, 0, 0 } };
        for (int i = 0; i < 4; i++) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(expected[i][0], got[i * 3]);
            EXPECT_FLOAT_EQ(expected[i][1], got[i * 3 + 1]);
            EXPECT_FLOAT_EQ(expected[i][2], got[i * 3 + 2]);
        }
    }
}

TEST_F(QX3LoadTest, LongNamesAreCutToTheirBuffers)
{
    const std::string longName(300, 'n');
    ChunkWriter w;
    w.scene(std::string(500, 's'))
        .mesh(longName, std::string(80, 'p'))
        .animation(longName)
        .offsets({ { std::string(250, 'b'), 1, 2, 3 } })
        .info(1, 0)
        .vertices({ 4, 5, 6 })
        .material(std::string(64, 'm'));
    ASSERT_TRUE(w.save("long.qx3"));
    CQX3D model;
    ASSERT_TRUE(model.LoadFile("long.qx3"));
    CMesh* mesh = Node<CMesh>(model, 0);
    EXPECT_EQ(std::string(49, 'n'), mesh->m_pNodeName);
    EXPECT_EQ(std::string(49, 'p'), mesh->m_pParentName);
    char* name = nullptr;
    ASSERT_EQ(1, mesh->m_pAnimation->GetObjName(&name));
    EXPECT_EQ(std::string(49, 'n'), name);
    EXPECT_EQ(std::string(99, 'b'), mesh->m_pOffset[0].boneName);
    EXPECT_EQ(3.0f, mesh->m_pOffset[0].pos[2]);   // read past the cut name
    float* v = nullptr;
    ASSERT_EQ(1, mesh->GetVertexList(&v));   // the chunks after it still read
    EXPECT_EQ(6.0f, v[2]);
    ASSERT_EQ(1, Material(model, 0)->GetMaterialName(&name));
    EXPECT_EQ(std::string(49, 'm'), name);
}

TEST_F(QX3LoadTest, MissingFileIsReportedByItsPath)
{
    MessageCapture messages;
    CQX3D model;
    EXPECT_FALSE(model.LoadFile("gl\\x.QX3"));
    ASSERT_EQ(1u, messages.Messages().size());
    EXPECT_EQ("gl\\x.QX3 : Can't open File!!!", messages.Messages()[0].text);
    EXPECT_EQ("", messages.Messages()[0].caption);
    EXPECT_TRUE(model.m_pNodeList->empty());

    // The object stays usable.
    ChunkWriter w;
    w.scene("S").mesh("M");
    ASSERT_TRUE(w.save("gl/x.QX3"));
    EXPECT_TRUE(model.LoadFile("gl\\x.QX3"));
    EXPECT_EQ(1u, model.m_pNodeList->size());
}

// Holds the i-th node's array of n floats (or indices) the values want?
template <class T>
::testing::AssertionResult ArrayIs(const T* got, const std::vector<T>& want)
{
    if (want.empty())
        return got == nullptr ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "an array where none was read";
    if (got == nullptr)
        return ::testing::AssertionFailure() << "no array";
    for (size_t i = 0; i < want.size(); i++)
        if (std::memcmp(&got[i], &want[i], sizeof(T)) != 0)
            return ::testing::AssertionFailure() << "element " << i << " is " << got[i] << ", not " << want[i];
    return ::testing::AssertionSuccess();
}

// A chunk of a mesh read again replaces what the one before read, stored
// or computed, and what it replaced is freed (the sanitizer build fails on
// a leak or a bad free). The first array of a kind is held apart from the
// later ones, so each kind is read three times.
TEST_F(QX3LoadTest, AChunkReadAgainReplacesItsArray)
{
    const std::vector<float> v1 = { 0, 0, 0, 1, 0, 0, 0, 1, 0 }, v2 = { 0, 0, 0, 0, 2, 0, 2, 0, 0 };
    const std::vector<uint32_t> tri = { 0, 1, 2 }, back = { 2, 1, 0 };
    const std::vector<float> t1 = { 0.5f, 0.25f, 0 }, t2 = { 0.75f, 0.125f, 0 };
    const std::vector<uint32_t> tf = { 0, 0, 0 };
    struct Case {
        const char* what;
        bool stored;                               // normals stored (header words 5 and 7 = 1)
        std::function<void(ChunkWriter&)> write;   // the chunks after the counts (3 vertices, 1 face)
        std::function<void(CMesh*)> check;
    };
    const Case cases[] = {
        { "vertices", true, [&](ChunkWriter& w) { w.vertices(v1).vertices(v1).vertices(v2); },
          [&](CMesh* m) { EXPECT_TRUE(ArrayIs(m->m_pVertex, v2)); } },
        { "faces", true, [&](ChunkWriter& w) { w.vertices(v1).faces(tri).faces(tri).faces(back); },
          [&](CMesh* m) { EXPECT_TRUE(ArrayIs(m->m_pFace, back)); } },
        { "texture vertices", true, [&](ChunkWriter& w) { w.tvertices(t1).tvertices(t1).tvertices(t2); },
          [&](CMesh* m) {
              EXPECT_TRUE(ArrayIs(m->m_pTVertex, t2));
              EXPECT_EQ(1u, m->m_uiTVertexNum);
          } },
        { "texture faces", true, [&](ChunkWriter& w) { w.tvertices(t1).tfaces(tf).tfaces({ 1, 1, 1 }).tfaces(tf).tfaces(tf); },
          // The second texture faces name a texture vertex that is not
          // there and are refused; the last ones are kept.
          [&](CMesh* m) { EXPECT_TRUE(ArrayIs(m->m_pTFace, tf)); } },
        { "stored face normals", true, [&](ChunkWriter& w) { w.faceNormals({ 1, 2, 3 }).faceNormals({ 1, 2, 3 }).faceNormals({ 4, 5, 6 }); },
          [&](CMesh* m) { EXPECT_TRUE(ArrayIs(m->m_pFaceNormal, std::vector<float>{ 4, 5, 6 })); } },
        { "stored smooth normals", true,
          [&](ChunkWriter& w) { w.smoothNormals(Seq(9, 1)).smoothNormals(Seq(9, 1)).smoothNormals(Seq(9, 20)); },
          [&](CMesh* m) { EXPECT_TRUE(ArrayIs(m->m_pSmoothNormal, Seq(9, 20))); } },
        { "material ids", true, [&](ChunkWriter& w) { w.mtlList({ 4, 5 }).mtlList({ 4, 5 }).mtlListOne(7); },
          [&](CMesh* m) {
              EXPECT_TRUE(ArrayIs(m->m_pMtlIDList, std::vector<int16_t>{ 7 }));
              EXPECT_EQ(1, m->m_usMtlIDNum);
          } },
        { "material ids, then none", true, [&](ChunkWriter& w) { w.mtlList({ 4, 5 }).mtlList({ 4, 5 }).mtlListOne(0xFFFF); },
          [&](CMesh* m) {
              EXPECT_EQ(nullptr, m->m_pMtlIDList);
              EXPECT_EQ(0, m->m_usMtlIDNum);
          } },
        // Computed normals follow the vertices that stand when they are
        // computed: (p1 - p0) x (p2 - p1) of the second triangle is (0, 0, -4).
        { "computed normals", false,
          [&](ChunkWriter& w) {
              w.vertices(v1).faces(tri).faceNormals().smoothNormals().faceNormals().smoothNormals();
              w.vertices(v2).faceNormals().smoothNormals();
          },
          [&](CMesh* m) {
              EXPECT_TRUE(ArrayIs(m->m_pFaceNormal, std::vector<float>{ 0, 0, -4 }));
              EXPECT_TRUE(ArrayIs(m->m_pSmoothNormal, std::vector<float>{ 0, 0, -1, 0, 0, -1, 0, 0, -1 }));
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChunkWriter w;
        w.scene("S", c.stored ? kStoredNormals : std::vector<uint16_t>{}).mesh("M").info(3, 1);
        c.write(w);
        w.helper("After");
        ASSERT_TRUE(w.save("again.qx3"));
        CQX3D model;
        MessageCapture messages;
        model.LoadFile("again.qx3");
        ASSERT_EQ(2u, model.m_pNodeList->size());
        c.check(Node<CMesh>(model, 0));
    }
}

// The arrays of many meshes of every size, small and large, each hold their
// own mesh's values, after a first load and after a second one into the
// same object.
TEST_F(QX3LoadTest, EveryMeshOfManyKeepsItsOwnArrays)
{
    // Vertex counts from 1 to 40 and, among them, meshes of thousands of
    // vertices; every value tells its mesh and place apart.
    auto vertexCount = [](int mesh) { return mesh % 17 == 5 ? 1500 + mesh : 1 + mesh % 40; };
    auto values = [](int file, int mesh, size_t n, float scale) {
        std::vector<float> v(n);
        for (size_t i = 0; i < n; i++)
            v[i] = (float)(file * 1000000 + mesh * 1000) + (float)i * scale;
        return v;
    };
    const int meshes = 120;
    auto write = [&](int file, const std::string& path) {
        ChunkWriter w;
        w.scene("S", kStoredNormals);
        for (int k = 0; k < meshes; k++) {
            const uint32_t n = (uint32_t)vertexCount(k + file);
            std::vector<uint32_t> f(3 * (size_t)n);
            for (uint32_t i = 0; i < n; i++)
                f[3 * i] = f[3 * i + 1] = f[3 * i + 2] = (i * 7 + (uint32_t)k) % n;
            w.mesh("M" + std::to_string(k))
                .info(n, n)
                .vertices(values(file, k, 3 * (size_t)n, 0.5f))
                .faces(f)
                .faceNormals(values(file, k, 3 * (size_t)n, -0.25f))
                .tvertices(values(file, k, 3 * (size_t)n, 0.125f))
                .tfaces(f)
                .smoothNormals(values(file, k, 3 * (size_t)n, 2.0f))
                .mtlList({ (uint16_t)k, (uint16_t)(k + 1) })
                .faceMtl((uint16_t)k, { (uint16_t)(n - 1), 0 });
        }
        ASSERT_TRUE(w.save(path));
    };
    write(1, "one.qx3");
    write(2, "two.qx3");
    CQX3D model;
    for (int file = 1; file <= 2; file++) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(model.LoadFile(file == 1 ? "one.qx3" : "two.qx3"));
        ASSERT_EQ((size_t)meshes, model.m_pNodeList->size());
        for (int k = 0; k < meshes; k++) {
            SCOPED_TRACE(k);
            CMesh* m = Node<CMesh>(model, (size_t)k);
            const size_t n = (size_t)vertexCount(k + file);
            ASSERT_EQ(n, m->m_uiVertexNum);
            EXPECT_TRUE(ArrayIs(m->m_pVertex, values(file, k, 3 * n, 0.5f)));
            EXPECT_TRUE(ArrayIs(m->m_pFaceNormal, values(file, k, 3 * n, -0.25f)));
            EXPECT_TRUE(ArrayIs(m->m_pTVertex, values(file, k, 3 * n, 0.125f)));
            EXPECT_TRUE(ArrayIs(m->m_pSmoothNormal, values(file, k, 3 * n, 2.0f)));
            for (size_t i = 0; i < n; i++) {
                ASSERT_EQ((i * 7 + (size_t)k) % n, m->m_pFace[3 * i + 2]);
                ASSERT_EQ((i * 7 + (size_t)k) % n, m->m_pTFace[3 * i]);
            }
            EXPECT_TRUE(ArrayIs(m->m_pMtlIDList, std::vector<int16_t>{ (int16_t)k, (int16_t)(k + 1) }));
            ASSERT_EQ(1u, m->m_pFaceMtlList->size());
            EXPECT_TRUE(ArrayIs(m->m_pFaceMtlList->front().face, std::vector<uint16_t>{ (uint16_t)(n - 1), 0 }));
        }
    }
}

TEST_F(QX3LoadTest, SecondLoadReplacesTheFirst)
{
    ChunkWriter first;
    first.scene("S").mesh("One").info(1, 0).vertices({ 0, 0, 0 }).helper("Two").material("Mat");
    ASSERT_TRUE(first.save("a.qx3"));
    // The second file's first chunks need a mesh, helper and material but
    // come before any: they must not reach the first file's deleted records.
    ChunkWriter second;
    second.scene("S").vertices({ 1, 2, 3 }).helperType(3).textureAni({ { 1, 2, 3 } }).mesh("Three");
    ASSERT_TRUE(second.save("b.qx3"));

    CQX3D model;
    ASSERT_TRUE(model.LoadFile("a.qx3"));
    ASSERT_EQ(2u, model.m_pNodeList->size());
    EXPECT_FALSE(model.LoadFile("b.qx3"));   // the orphan chunks are faults
    ASSERT_EQ(1u, model.m_pNodeList->size());
    EXPECT_STREQ("Three", Node<CMesh>(model, 0)->m_pNodeName);
    EXPECT_EQ(0, Node<CMesh>(model, 0)->m_usNodeIndex);
    EXPECT_TRUE(model.m_pMaterialList->empty());
}

}   // namespace
