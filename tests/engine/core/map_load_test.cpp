// The map reader on a small city made by the map writer: nodes in file
// order, collision records byte for byte, the 13-byte mesh counts, computed
// normals, animation chunks with rotation keys on the rotation track,
// cameras and helpers; the chunks map files do not know are passed over;
// the scene header is read raw; a missing file shows the fixed message.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ChunkWriter.h"
#include "MapWriter.h"
#include "MessageCapture.h"
#include "QXMap.h"
#include "QXPlane.h"
#include "TempDir.h"

namespace {

class MapLoadTest : public TempDirTest {
protected:
    template <class T>
    static T* Node(CQXMap& map, size_t i)
    {
        EXPECT_LT(i, map.m_pNodeList->size());
        return i < map.m_pNodeList->size() ? static_cast<T*>((*map.m_pNodeList)[i]) : nullptr;
    }
    static std::vector<std::string> Names(CQXMap& map)
    {
        std::vector<std::string> names;
        for (CNodeObject* n : *map.m_pNodeList)
            names.push_back(n->m_pNodeName != nullptr ? n->m_pNodeName : "<none>");
        return names;
    }
    // Loads a map that must read cleanly.
    static void LoadClean(CQXMap& map, const std::string& path)
    {
        MessageCapture messages;
        ASSERT_TRUE(map.LoadFile(path.c_str()));
        EXPECT_TRUE(messages.Texts().empty());
    }
};

// A street of two way nodes, a wall, a start camera and an animated helper.
std::string City()
{
    MapWriter map("City", { 1, 2, 3, 4, 5, 0, 7, 0, 9, 10, 11 });
    map.material("road")
        .way(1, 0, 0, 100, 20, 0, 0)
        .way(2, 100, 0, 200, 20, 0.5f, 0)
        .wall("CPV_wall", 0, 20, 100, 20, 0, 10, 0)
        .camera("CAM_start", { 5, 10, 2 }, { 50, 10, 2 }, 0.5f, 800)
        .helper("PAR_sign", { 30, 30, 0 })
        .animation("SignAnim", { { 0, 30, 30, 0 }, { 20, 30, 30, 5 } },
                   { { 0, { 0, 0, 1, 0 } }, { 10, { 0, 0, 1, 45 } }, { 20, { 0, 0, 1, 90 } } },
                   { { 0, 1, 1, 1 } });
    return map.bytes();
}

TEST_F(MapLoadTest, CityComesBackNodeByNode)
{
    WriteFile("gl/map/city.map", City());
    CQXMap map;
    LoadClean(map, "GL\\MAP\\CITY.MAP");
    EXPECT_EQ((std::vector<std::string>{ "WAY_0001", "WAY_0002", "CPV_wall", "CAM_start", "PAR_sign" }),
              Names(map));
    EXPECT_EQ(map.m_pNodeList->begin(), map.m_itNode);
    EXPECT_EQ(11, map.m_usHeader[10]);
    EXPECT_EQ(1u, map.m_pMaterialList->size());

    CMesh* way2 = Node<CMesh>(map, 1);
    EXPECT_EQ(QX_NODE_MESH, way2->m_sNodeType);
    EXPECT_STREQ("Scene Root", way2->m_pParentName);
    EXPECT_EQ(1, way2->m_usNodeIndex);
    EXPECT_EQ(4u, way2->GetVertexNumber());
    EXPECT_EQ(2u, way2->GetFaceNumber());
    EXPECT_EQ(0, way2->m_ucSkinned);
    float* v = nullptr;
    ASSERT_EQ(1, way2->GetVertexList(&v));
    EXPECT_EQ(0.5f, v[2]);
    // Header words 5 and 7 are 0: both kinds of normals are computed; the
    // ground faces up.
    float* n = nullptr;
    ASSERT_EQ(1, way2->GetFaceNormal(&n));
    EXPECT_GT(n[2], 0.0f);
    ASSERT_EQ(1, way2->GetSmoothNormal(&n));
    EXPECT_FLOAT_EQ(1.0f, n[2]);
    uint32_t* tf = nullptr;
    EXPECT_EQ(1, way2->GetTFaceList(&tf));
    EXPECT_EQ(1u, way2->m_usMtlIDNum);
    EXPECT_EQ(1u, way2->m_pFaceMtlList->size());

    CCamera* cam = Node<CCamera>(map, 3);
    EXPECT_EQ(QX_NODE_CAMERA, cam->m_sNodeType);
    EXPECT_EQ(0.5f, cam->m_fNear);
    EXPECT_EQ(800.0f, cam->m_fFar);
    ASSERT_EQ(1u, cam->m_uiSettingNum);
    float eyeX;
    std::memcpy(&eyeX, &cam->m_pSetting[0].word[1], 4);
    EXPECT_EQ(5.0f, eyeX);
    EXPECT_EQ(5.0f, cam->m_fNodeTM[0]);

    CHelper* sign = Node<CHelper>(map, 4);
    EXPECT_EQ(QX_NODE_HELPER, sign->m_sNodeType);
    EXPECT_EQ(30.0f, sign->m_fLocalTM[1]);
}

// Every face's collision record is the file's 124 bytes.
TEST_F(MapLoadTest, FaceRecordsComeBackByteForByte)
{
    WriteFile("city.map", City());
    CQXMap map;
    LoadClean(map, "city.map");
    const std::vector<std::vector<std::array<float, 3>>> faces = {
        { { 100, 0, 0.5f }, { 200, 0, 0.5f }, { 200, 20, 0.5f } },    // WAY_0002, face 0
        { { 100, 0, 0.5f }, { 200, 20, 0.5f }, { 100, 20, 0.5f } },   // face 1
    };
    CQXPlane* planes = nullptr;
    ASSERT_EQ(1, Node<CMesh>(map, 1)->GetPlaneList(&planes));
    for (size_t f = 0; f < faces.size(); f++) {
        std::string expect = qxt_PlaneRecord(faces[f][0], faces[f][1], faces[f][2]);
        ASSERT_EQ(124u, expect.size());
        EXPECT_EQ(0, std::memcmp(expect.data(), &planes[f], 124)) << "face " << f;
    }
    // The wall's records: vertical faces whose front is to the left of the
    // wall's direction (+x), facing +y.
    ASSERT_EQ(1, Node<CMesh>(map, 2)->GetPlaneList(&planes));
    EXPECT_NEAR(1.0f, planes[0].m_Plane[0].b, 1e-3f);
    EXPECT_NEAR(1.0f, planes[1].m_Plane[0].b, 1e-3f);
    EXPECT_EQ(10.0f, planes[0].m_vVertex[1].z);
}

// Any 124-byte record is kept as it is, even one no triangle could make.
TEST_F(MapLoadTest, FaceRecordsAreNotRebuilt)
{
    std::vector<float> raw(62);
    for (size_t i = 0; i < raw.size(); i++)
        raw[i] = (float)i * -1.5f;
    ChunkWriter w;
    w.scene("S").mesh("CPV_x").mapInfo(3, 2).vertices({ 0, 0, 0, 1, 0, 0, 0, 1, 0 }).faces({ 0, 1, 2, 2, 1, 0 }).planes(raw);
    WriteFile("raw.map", w.bytes());
    CQXMap map;
    LoadClean(map, "raw.map");
    CQXPlane* planes = nullptr;
    ASSERT_EQ(1, Node<CMesh>(map, 0)->GetPlaneList(&planes));
    EXPECT_EQ(0, std::memcmp(raw.data(), planes, 248));
}

// The face records of many meshes each hold their own mesh's bytes, and a
// record chunk read again replaces the one before (what it replaced is
// freed: the sanitizer build fails on a leak or a bad free).
TEST_F(MapLoadTest, EveryMeshKeepsItsOwnFaceRecords)
{
    // Face counts from 1 to 30 and, among them, meshes of hundreds of faces.
    auto faceCount = [](int mesh) { return mesh % 13 == 4 ? 300 + mesh : 1 + mesh % 30; };
    auto raw = [](int mesh, int faces, int pass) {
        std::vector<float> r(31 * (size_t)faces);
        for (size_t i = 0; i < r.size(); i++)
            r[i] = (float)(mesh * 100000 + pass * 50000) + (float)i;
        return r;
    };
    const int meshes = 80;
    ChunkWriter w;
    w.scene("S");
    for (int k = 0; k < meshes; k++) {
        const int faces = faceCount(k);
        std::vector<uint32_t> f(3 * (size_t)faces, 0);
        w.mesh("CPV_" + std::to_string(k)).mapInfo(1, (uint32_t)faces).vertices({ 0, 0, 0 }).faces(f).planes(raw(k, faces, 0));
        if (k % 3 == 0)
            w.planes(raw(k, faces, 2)).planes(raw(k, faces, 1));
    }
    WriteFile("many.map", w.bytes());
    CQXMap map;
    LoadClean(map, "many.map");
    ASSERT_EQ((size_t)meshes, map.m_pNodeList->size());
    for (int k = 0; k < meshes; k++) {
        SCOPED_TRACE(k);
        CQXPlane* planes = nullptr;
        ASSERT_EQ(1, Node<CMesh>(map, (size_t)k)->GetPlaneList(&planes));
        const std::vector<float> want = raw(k, faceCount(k), k % 3 == 0 ? 1 : 0);
        EXPECT_EQ(0, std::memcmp(want.data(), planes, want.size() * sizeof(float)));
    }
}

// The animation chunk makes the node's keyed animation; its rotation keys
// are 20-byte records of the rotation track, not quaternions.
TEST_F(MapLoadTest, AnimationChunkHoldsNameAndKeys)
{
    WriteFile("city.map", City());
    CQXMap map;
    LoadClean(map, "city.map");
    CAnimation* anim = Node<CHelper>(map, 4)->m_pAnimation;
    ASSERT_NE(nullptr, anim);
    EXPECT_EQ(nullptr, Node<CHelper>(map, 4)->m_pSamAnimation);
    char* name = nullptr;
    ASSERT_EQ(1, anim->GetObjName(&name));
    EXPECT_STREQ("SignAnim", name);
    QUAT_s* quat = nullptr;
    EXPECT_EQ(0xE000, anim->GetQuatTrack(&quat));
    EXPECT_EQ(3u, anim->GetRotKeyNum());
    ROT_s* rot = nullptr;
    ASSERT_EQ(1, anim->GetRotTrack(&rot));
    EXPECT_EQ(10u, rot[1].frame);
    EXPECT_EQ(45.0f, rot[1].r[3]);
    EXPECT_EQ(2u, anim->GetPosKeyNum());
    POS_s* pos = nullptr;
    ASSERT_EQ(1, anim->GetPosTrack(&pos));
    EXPECT_EQ(5.0f, pos[1].z);
    EXPECT_EQ(1u, anim->GetSclKeyNum());
    for (size_t i = 0; i < 4; i++)
        EXPECT_EQ(nullptr, Node<CNodeObject>(map, i)->m_pAnimation);
}

// Field-of-view keys and the camera's roll keys are map chunks too; a
// second animation chunk of a node replaces the first.
TEST_F(MapLoadTest, CameraKeysAndASecondAnimation)
{
    ChunkWriter w;
    w.scene("S").camera("CAM_a").rollAngle(3).keys(0xA070, std::vector<ROLL_s>{ { 0, 1 }, { 5, 2 } }).begin(0xAFFF).animation("First").keys(0xA080, std::vector<FOV_s>{ { 0, 45 } }).end().begin(0xAFFF).animation("Second").keys(0xA080, std::vector<FOV_s>{ { 0, 50 }, { 9, 60 } }).end();
    WriteFile("cam.map", w.bytes());
    CQXMap map;
    LoadClean(map, "cam.map");
    CCamera* cam = Node<CCamera>(map, 0);
    EXPECT_EQ(3.0f, cam->m_fRollAngle);
    EXPECT_EQ(2u, cam->m_uiRollNum);
    char* name = nullptr;
    ASSERT_EQ(1, cam->m_pAnimation->GetObjName(&name));
    EXPECT_STREQ("Second", name);
    EXPECT_EQ(2u, cam->m_pAnimation->GetFovKeyNum());
}

// The chunks of QX3 files that map files do not know, and the skin offsets
// that map files know but do not read, are passed over whole: the chunks
// around them are read and the file is not damaged.
TEST_F(MapLoadTest, ChunksMapsDoNotReadArePassedOver)
{
    struct Case {
        uint16_t id;
        std::string payload;
    };
    const std::string bezier = std::string("\x01\x00", 2) + std::string(40, '\x11');
    const Case cases[] = {
        { 0xA011, bezier },
        { 0xA012, std::string("\x01\x00", 2) + std::string(28, '\x22') },
        { 0xA200, "Sampled" + std::string(1, '\0') },
        { 0xA210, std::string("\x01\x00", 2) + std::string(16, '\x33') },
        { 0xA220, std::string("\x01\x00", 2) + std::string(20, '\x44') },
        { 0xA230, std::string("\x01\x00", 2) + std::string(16, '\x55') },
        { 0xC031, std::string("\x01\x00\x00\x00", 4) + std::string(12, '\x66') },
        { 0xB300, std::string("\x01\x00\x00\x00", 4) + "Bip" + std::string(13, '\0') },
        { 0x1234, "anything" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ChunkWriter w;
        w.scene("S").mesh("M").mapInfo(3, 1).vertices({ 0, 0, 0, 1, 0, 0, 0, 1, 0 });
        w.begin(0xAFFF).animation("A").keys(0xA010, std::vector<POS_s>{ { 0, 1, 2, 3 } });
        w.leaf(c.id, c.payload);
        w.keys(0xA030, std::vector<SCL_s>{ { 0, 2, 2, 2 } }).end();
        w.leaf(c.id, c.payload);
        w.faces({ 0, 1, 2 });
        w.material("Mat").leaf(c.id, c.payload);
        w.material("Mat2");
        WriteFile("skip.map", w.bytes());
        CQXMap map;
        LoadClean(map, "skip.map");
        CMesh* m = Node<CMesh>(map, 0);
        uint32_t* f = nullptr;
        EXPECT_EQ(1, m->GetFaceList(&f));
        EXPECT_EQ(0u, m->m_uiOffsetNum);
        ASSERT_NE(nullptr, m->m_pAnimation);
        EXPECT_EQ(1u, m->m_pAnimation->GetPosKeyNum());
        EXPECT_EQ(0, m->m_pAnimation->GetPosType());
        EXPECT_EQ(1u, m->m_pAnimation->GetSclKeyNum());
        EXPECT_EQ(nullptr, m->m_pSamAnimation);
        EXPECT_EQ(2u, map.m_pMaterialList->size());
        EXPECT_EQ(0u, map.m_pMaterialList->front()->m_uiTexAniNum);
    }
}

// The 13-byte counts: one flag byte, kept as the skinned flag.
TEST_F(MapLoadTest, MeshCountsHaveOneFlagByte)
{
    ChunkWriter w;
    w.scene("S").mesh("M").mapInfo(3, 1, 1, 0xBEEF).vertices({ 0, 0, 0, 1, 0, 0, 0, 1, 0 }).faces({ 0, 1, 2 });
    WriteFile("m.map", w.bytes());
    CQXMap map;
    LoadClean(map, "m.map");
    CMesh* m = Node<CMesh>(map, 0);
    EXPECT_EQ(1, m->m_ucSkinned);
    EXPECT_EQ(0, m->m_ucSecondFlag);
    EXPECT_EQ(0xBEEFu, m->m_uiInfo);
    EXPECT_EQ(3u, m->GetVertexNumber());
    EXPECT_EQ(1u, m->GetFaceNumber());
}

// Stored normals when the header words say so.
TEST_F(MapLoadTest, StoredNormalsFollowTheHeaderWords)
{
    ChunkWriter w;
    w.scene("S", { 0, 0, 0, 0, 0, 1, 0, 1 }).mesh("M").mapInfo(3, 1).vertices({ 0, 0, 0, 1, 0, 0, 0, 1, 0 }).faces({ 0, 1, 2 }).faceNormals({ 7, 8, 9 }).smoothNormals({ 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    WriteFile("n.map", w.bytes());
    CQXMap map;
    LoadClean(map, "n.map");
    float* n = nullptr;
    ASSERT_EQ(1, Node<CMesh>(map, 0)->GetFaceNormal(&n));
    EXPECT_EQ(9.0f, n[2]);
    ASSERT_EQ(1, Node<CMesh>(map, 0)->GetSmoothNormal(&n));
    EXPECT_EQ(8.0f, n[7]);
}

// The scene chunk reads its words over the header as it stands; a second
// load replaces the records of the first.
TEST_F(MapLoadTest, HeaderIsReadRawAndASecondLoadReplacesTheRecords)
{
    WriteFile("city.map", City());
    ChunkWriter w;
    w.scene("S", { 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9 }).helper("Only");
    WriteFile("small.map", w.bytes());
    CQXMap map;
    for (uint16_t& h : map.m_usHeader)
        EXPECT_EQ(0, h);
    LoadClean(map, "city.map");
    EXPECT_EQ(4, map.m_usHeader[3]);
    LoadClean(map, "small.map");
    EXPECT_EQ(9, map.m_usHeader[3]);
    EXPECT_EQ((std::vector<std::string>{ "Only" }), Names(map));
    EXPECT_EQ(0, Node<CHelper>(map, 0)->m_usNodeIndex);
}

TEST_F(MapLoadTest, MissingFileShowsTheFixedMessage)
{
    WriteFile("city.map", City());
    CQXMap map;
    LoadClean(map, "city.map");
    MessageCapture messages;
    EXPECT_FALSE(map.LoadFile("gl\\map\\none.map"));
    ASSERT_EQ(1u, messages.Messages().size());
    EXPECT_EQ("Can't open File", messages.Messages()[0].text);
    EXPECT_EQ("", messages.Messages()[0].caption);
    // What the map held stays.
    EXPECT_EQ(5u, map.m_pNodeList->size());
}

TEST_F(MapLoadTest, EmptyFileIsDamagedAndHoldsNothing)
{
    WriteFile("empty.map", "");
    MessageCapture messages;
    CQXMap map;
    EXPECT_FALSE(map.LoadFile("empty.map"));
    EXPECT_TRUE(map.m_pNodeList->empty());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{ "empty.map : Damaged File!!! (the file is empty)" });
}

}   // namespace
