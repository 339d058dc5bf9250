// The map reader on damaged files: the checks of the QX3 reader hold for
// the map's own chunks too (counts against the chunk, the records a chunk
// needs, impossible lengths, names cut to their buffers, a file cut short),
// and a key or name chunk outside its animation chunk is skipped instead of
// filling the animation read before it. LoadFile answers false with one
// message and keeps what it read. The sanitizer build runs these too.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ChunkWriter.h"
#include "MapWriter.h"
#include "MessageCapture.h"
#include "QXMap.h"
#include "TempDir.h"

namespace {

const std::vector<float> kTri = { 0, 0, 0, 1, 0, 0, 0, 1, 0 };

CNodeObject* NodeAt(CQXMap& map, size_t i)
{
    return i < map.m_pNodeList->size() ? (*map.m_pNodeList)[i] : nullptr;
}

CMesh* MeshAt(CQXMap& map, size_t i)
{
    return static_cast<CMesh*>(NodeAt(map, i));
}

class MapDamageTest : public TempDirTest {
protected:
    // Loads bytes as a map; expects false and one "Damaged File" message
    // naming the fault.
    void LoadDamaged(CQXMap& map, const std::string& bytes, const std::string& fault)
    {
        ASSERT_TRUE(qxt_WriteFile("bad.map", bytes));
        MessageCapture messages;
        EXPECT_FALSE(map.LoadFile("bad.map"));
        ASSERT_EQ(1u, messages.Messages().size());
        const std::string& text = messages.Messages()[0].text;
        EXPECT_EQ(0u, text.find("bad.map : Damaged File!!! (")) << text;
        EXPECT_NE(std::string::npos, text.find(fault)) << text;
    }
};

struct DamageCase {
    const char* what;
    std::function<void(ChunkWriter&)> write;
    const char* fault;                    // part of the message
    std::function<void(CQXMap&)> check;   // what was kept
};

// Chunks whose contents do not fit them, or whose records are not there,
// are skipped; the chunks after them are read.
TEST_F(MapDamageTest, ChunksThatDoNotFitOrLackTheirRecordsAreSkipped)
{
    const DamageCase cases[] = {
        { "face records fewer than the faces",
          [](ChunkWriter& w) {
              w.scene("S").mesh("M").mapInfo(3, 2).vertices(kTri).faces({ 0, 1, 2, 2, 1, 0 }).planes(std::vector<float>(31 * 2 - 1, 1.0f)).helper("After");
          },
          "face records do not fit",
          [](CQXMap& map) {
              CQXPlane* p = nullptr;
              EXPECT_EQ(0xE000, MeshAt(map, 0)->GetPlaneList(&p));
              EXPECT_EQ(2u, map.m_pNodeList->size());
          } },
        { "face count far beyond the face records",
          [](ChunkWriter& w) {
              w.scene("S").mesh("M").mapInfo(3, 0x7FFFFFFFu).planes(std::vector<float>(31, 1.0f));
          },
          "face records do not fit",
          [](CQXMap& map) {
              CQXPlane* p = nullptr;
              EXPECT_EQ(0xE000, MeshAt(map, 0)->GetPlaneList(&p));
          } },
        { "face records before the mesh counts",
          [](ChunkWriter& w) {
              w.scene("S").mesh("M").planes(std::vector<float>(31, 1.0f)).mapInfo(3, 1).vertices(kTri);
          },
          "face records without mesh counts",
          [](CQXMap& map) {
              CQXPlane* p = nullptr;
              EXPECT_EQ(0xE000, MeshAt(map, 0)->GetPlaneList(&p));
              float* v = nullptr;
              EXPECT_EQ(1, MeshAt(map, 0)->GetVertexList(&v));
          } },
        { "face records outside any mesh",
          [](ChunkWriter& w) { w.scene("S").helper("H").planes(std::vector<float>(31, 1.0f)); },
          "face records without mesh counts",
          [](CQXMap& map) { EXPECT_EQ(1u, map.m_pNodeList->size()); } },
        { "mesh counts of 12 bytes",
          [](ChunkWriter& w) {
              w.scene("S").mesh("M").begin(0xB000).u32(0).u32(3).u32(1).end().vertices(kTri);
          },
          "mesh counts do not fit",
          [](CQXMap& map) {
              EXPECT_EQ(0u, MeshAt(map, 0)->GetVertexNumber());
              float* v = nullptr;
              EXPECT_EQ(0xE000, MeshAt(map, 0)->GetVertexList(&v));
          } },
        { "mesh counts after the face records",
          [](ChunkWriter& w) {
              w.scene("S").mesh("M").mapInfo(3, 1).planes(std::vector<float>(31, 1.0f)).mapInfo(3, 50);
          },
          "mesh counts after the arrays",
          [](CQXMap& map) { EXPECT_EQ(1u, MeshAt(map, 0)->GetFaceNumber()); } },
        { "vertex count far beyond the chunk",
          [](ChunkWriter& w) { w.scene("S").mesh("M").mapInfo(0x40000000u, 0).vertices(kTri).helper("After"); },
          "vertex array does not fit",
          [](CQXMap& map) {
              float* v = nullptr;
              EXPECT_EQ(0xE000, MeshAt(map, 0)->GetVertexList(&v));
              EXPECT_EQ(2u, map.m_pNodeList->size());
          } },
        { "face index past the vertices",
          [](ChunkWriter& w) { w.scene("S").mesh("M").mapInfo(3, 1).vertices(kTri).faces({ 0, 1, 3 }).faceNormals(); },
          "face index past the vertices",
          [](CQXMap& map) {
              uint32_t* f = nullptr;
              EXPECT_EQ(0xE000, MeshAt(map, 0)->GetFaceList(&f));
          } },
        { "rotation key count beyond the chunk",
          [](ChunkWriter& w) {
              w.scene("S").helper("H").begin(0xAFFF).begin(0xA020).u16(3).raw(std::string(40, '\1')).end().keys(0xA030, std::vector<SCL_s>{ { 0, 1, 1, 1 } }).end();
          },
          "key array does not fit",
          [](CQXMap& map) {
              CAnimation* a = NodeAt(map, 0)->m_pAnimation;
              ASSERT_NE(nullptr, a);
              EXPECT_EQ(0u, a->GetRotKeyNum());
              EXPECT_EQ(1u, a->GetSclKeyNum());
          } },
        { "animation chunk outside any node",
          [](ChunkWriter& w) { w.scene("S").begin(0xAFFF).animation("A").end().helper("H"); },
          "animation outside a node",
          [](CQXMap& map) { EXPECT_EQ(nullptr, NodeAt(map, 0)->m_pAnimation); } },
        { "texture map without a material",
          [](ChunkWriter& w) { w.scene("S").texture("a.tga").material("M"); },
          "texture map without a material",
          [](CQXMap& map) { EXPECT_EQ(0, map.m_pMaterialList->front()->m_ucTextured); } },
        { "texture name without its NUL",
          [](ChunkWriter& w) { w.scene("S").material("M").begin(0xC030).raw("abc").end(); },
          "texture map does not fit",
          [](CQXMap& map) { EXPECT_EQ(0, map.m_pMaterialList->front()->m_ucTextured); } },
        { "scene header of 20 bytes",
          [](ChunkWriter& w) { w.begin(0x3D3D).str("S").raw(std::string(20, '\7')).end().helper("H"); },
          "scene header does not fit",
          [](CQXMap& map) {
              EXPECT_EQ(0, map.m_usHeader[0]);
              EXPECT_EQ(1u, map.m_pNodeList->size());
          } },
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChunkWriter w;
        c.write(w);
        CQXMap map;
        LoadDamaged(map, w.bytes(), c.fault);
        c.check(map);
    }
}

// A key or name chunk that would fill another node's animation (at the
// scene level after its node's chunk, or in a node begun since) names or
// fills none: it is skipped.
TEST_F(MapDamageTest, KeysOutsideTheirAnimationChunkAreSkipped)
{
    const std::vector<POS_s> first = { { 0, 1, 1, 1 } };
    const std::vector<POS_s> stray = { { 0, 9, 9, 9 }, { 1, 9, 9, 9 } };
    const DamageCase cases[] = {
        { "position keys of the next node",
          [&](ChunkWriter& w) {
              w.scene("S").helper("A").begin(0xAFFF).animation("AnimA").keys(0xA010, first).end().helper("B").keys(0xA010, stray);
          },
          "position keys without an animation", nullptr },
        { "keys after the chunk of the node, at the scene level",
          [&](ChunkWriter& w) {
              w.scene("S").helper("A").begin(0xAFFF).animation("AnimA").keys(0xA010, first).end().closeTo(0x3D3D).keys(0xA010, stray).helper("B");
          },
          "position keys without an animation", nullptr },
        { "keys of a node begun inside the animation chunk",
          [&](ChunkWriter& w) {
              // The node begun inside A's animation chunk is the second node.
              w.scene("S").helper("A").begin(0xAFFF).animation("AnimA").keys(0xA010, first).begin(0x4004).end().end().keys(0xA010, stray);
          },
          "position keys without an animation", nullptr },
        { "rotation keys of the next node",
          [&](ChunkWriter& w) {
              w.scene("S").helper("A").begin(0xAFFF).animation("AnimA").keys(0xA010, first).end().helper("B").keys(0xA020, std::vector<ROT_s>{ { 0, { 1, 2, 3, 4 } } });
          },
          "rotation keys without an animation", nullptr },
        { "scale and field-of-view keys at the scene level",
          [&](ChunkWriter& w) {
              w.scene("S").helper("A").begin(0xAFFF).animation("AnimA").keys(0xA010, first).end().helper("B").closeTo(0x3D3D).keys(0xA030, std::vector<SCL_s>{ { 0, 5, 5, 5 } }).keys(0xA080, std::vector<FOV_s>{ { 0, 30 } });
          },
          "scale keys without an animation", nullptr },
        { "a name of the next node",
          [&](ChunkWriter& w) {
              w.scene("S").helper("A").begin(0xAFFF).animation("AnimA").keys(0xA010, first).end().helper("B").animation("Renamed");
          },
          "animation name outside an animation chunk", nullptr },
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChunkWriter w;
        c.write(w);
        CQXMap map;
        LoadDamaged(map, w.bytes(), c.fault);
        ASSERT_EQ(2u, map.m_pNodeList->size());
        CAnimation* a = NodeAt(map, 0)->m_pAnimation;
        ASSERT_NE(nullptr, a);
        char* name = nullptr;
        ASSERT_EQ(1, a->GetObjName(&name));
        EXPECT_STREQ("AnimA", name);
        EXPECT_EQ(1u, a->GetPosKeyNum());
        EXPECT_EQ(0u, a->GetRotKeyNum());
        EXPECT_EQ(0u, a->GetSclKeyNum());
        EXPECT_EQ(0u, a->GetFovKeyNum());
        EXPECT_EQ(nullptr, NodeAt(map, 1)->m_pAnimation);
    }
}

// Key chunks that follow a node's animation chunk inside the same node
// belong to that node's animation (it is the last one made); the file is
// not damaged by them. A second track of one kind replaces the first.
TEST_F(MapDamageTest, KeysAfterTheAnimationChunkInTheSameNodeFillItsAnimation)
{
    const std::vector<POS_s> first = { { 0, 1, 1, 1 } };
    const std::vector<POS_s> later = { { 0, 9, 9, 9 }, { 1, 9, 9, 9 } };
    ChunkWriter w;
    w.scene("S").helper("A").begin(0xAFFF).animation("AnimA").keys(0xA010, first).end().keys(0xA010, later).keys(0xA020, std::vector<ROT_s>{ { 0, { 1, 2, 3, 4 } } }).keys(0xA030, std::vector<SCL_s>{ { 0, 5, 5, 5 } }).animation("Renamed").helper("B").keys(0xA030, std::vector<SCL_s>{ { 0, 6, 6, 6 } });
    ASSERT_TRUE(qxt_WriteFile("keys.map", w.bytes()));
    MessageCapture messages;
    CQXMap map;
    // B's keys stand before any animation chunk of its own: they are skipped.
    EXPECT_FALSE(map.LoadFile("keys.map"));
    ASSERT_EQ(1u, messages.Messages().size());
    EXPECT_NE(std::string::npos, messages.Messages()[0].text.find("scale keys without an animation"))
        << messages.Messages()[0].text;
    ASSERT_EQ(2u, map.m_pNodeList->size());
    CAnimation* a = NodeAt(map, 0)->m_pAnimation;
    ASSERT_NE(nullptr, a);
    char* name = nullptr;
    ASSERT_EQ(1, a->GetObjName(&name));
    EXPECT_STREQ("Renamed", name);
    EXPECT_EQ(2u, a->GetPosKeyNum());
    EXPECT_EQ(1u, a->GetRotKeyNum());
    EXPECT_EQ(1u, a->GetSclKeyNum());
    EXPECT_EQ(nullptr, NodeAt(map, 1)->m_pAnimation);
}

// An animation chunk inside another replaces the node's animation; the
// outer one's later keys go to the animation the node now holds (the last
// one made), never to the one that is gone.
TEST_F(MapDamageTest, AnimationChunkInsideAnother)
{
    ChunkWriter w;
    w.scene("S").helper("A").begin(0xAFFF).animation("Outer").begin(0xAFFF).animation("Inner").keys(0xA030, std::vector<SCL_s>{ { 0, 2, 2, 2 } }).end().keys(0xA010, std::vector<POS_s>{ { 0, 1, 1, 1 } }).end();
    ASSERT_TRUE(qxt_WriteFile("nested.map", w.bytes()));
    CQXMap map;
    EXPECT_TRUE(map.LoadFile("nested.map"));
    CAnimation* a = NodeAt(map, 0)->m_pAnimation;
    ASSERT_NE(nullptr, a);
    char* name = nullptr;
    ASSERT_EQ(1, a->GetObjName(&name));
    EXPECT_STREQ("Inner", name);
    EXPECT_EQ(1u, a->GetSclKeyNum());
    EXPECT_EQ(1u, a->GetPosKeyNum());
}

// Names longer than their buffers are cut and passed over whole; the file
// is not damaged by them.
TEST_F(MapDamageTest, LongNamesAreCutToTheirBuffers)
{
    const std::string longName(300, 'x');
    MapWriter map(longName);
    map.material(longName).helper(longName, { 1, 2, 3 }, longName).animation(longName, { { 0, 1, 2, 3 } });
    WriteFile("long.map", map.bytes());
    MessageCapture messages;
    CQXMap m;
    ASSERT_TRUE(m.LoadFile("long.map"));
    CNodeObject* node = NodeAt(m, 0);
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(std::string(49, 'x'), node->m_pNodeName);
    EXPECT_EQ(std::string(49, 'x'), node->m_pParentName);
    char* name = nullptr;
    ASSERT_EQ(1, node->m_pAnimation->GetObjName(&name));
    EXPECT_EQ(std::string(49, 'x'), name);
    EXPECT_EQ(1u, node->m_pAnimation->GetPosKeyNum());
    ASSERT_EQ(1, m.m_pMaterialList->front()->GetMaterialName(&name));
    EXPECT_EQ(std::string(49, 'x'), name);
    EXPECT_TRUE(messages.Texts().empty());
}

// Lengths that cannot be right stop the whole walk where they stand: what
// came before stays, nothing after is read.
TEST_F(MapDamageTest, ImpossibleLengthsStopTheWalk)
{
    struct Case {
        const char* what;
        std::function<void(ChunkWriter&)> write;
        const char* fault;
    };
    const Case cases[] = {
        { "length below 6",
          [](ChunkWriter& w) { w.scene("S").helper("A").head(0xB020, 5).helper("B"); },
          "chunk length below 6" },
        { "length 0",
          [](ChunkWriter& w) { w.scene("S").helper("A").head(0x7777, 0).helper("B"); },
          "chunk length below 6" },
        { "face records past their mesh",
          [](ChunkWriter& w) {
              w.scene("S").helper("A").mesh("M").mapInfo(3, 1).begin(0xB020).raw(std::string(124, '\0')).endWithLength(4000).helper("B");
          },
          "past the end of the chunk around it" },
        { "animation chunk past its node",
          [](ChunkWriter& w) {
              w.scene("S").helper("A").begin(0xAFFF).animation("X").endWithLength(0x10000).helper("B");
          },
          "past the end of the chunk around it" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChunkWriter w;
        c.write(w);
        CQXMap map;
        LoadDamaged(map, w.bytes(), c.fault);
        ASSERT_LE(1u, map.m_pNodeList->size());
        EXPECT_STREQ("A", NodeAt(map, 0)->m_pNodeName);
        for (CNodeObject* n : *map.m_pNodeList)
            EXPECT_STRNE("B", n->m_pNodeName);
    }
}

// A city cut at every length: no read past its end, false with one message,
// and every node whose chunk lies wholly before the cut is complete.
TEST_F(MapDamageTest, FileCutAnywhereKeepsWhatCameBefore)
{
    MapWriter city;
    city.material("road").way(1, 0, 0, 10, 10, 0).wall("CPV_w", 0, 10, 10, 10, 0, 3).camera("CAM_a", { 1, 1, 1 }, { 5, 5, 1 }).helper("PAR_x", { 2, 2, 0 }).animation("A", { { 0, 1, 2, 3 } }, { { 0, { 0, 0, 1, 5 } } });
    const std::string whole = city.bytes();
    const size_t camera = whole.find("CAM_a") - 2 - 6 - 6;   // its 0x4002 head
    {
        ASSERT_TRUE(qxt_WriteFile("whole.map", whole));
        CQXMap map;
        ASSERT_TRUE(map.LoadFile("whole.map"));
        ASSERT_EQ(4u, map.m_pNodeList->size());
    }
    for (size_t cut = 1; cut < whole.size(); cut++) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(qxt_WriteFile("cut.map", whole.substr(0, cut)));
        MessageCapture messages;
        CQXMap map;
        EXPECT_FALSE(map.LoadFile("cut.map"));
        ASSERT_EQ(1u, messages.Messages().size());
        if (cut > camera) {
            ASSERT_LE(2u, map.m_pNodeList->size());
            CQXPlane* p = nullptr;
            EXPECT_EQ(1, MeshAt(map, 0)->GetPlaneList(&p));
            EXPECT_EQ(1, MeshAt(map, 1)->GetPlaneList(&p));
            float* n = nullptr;
            EXPECT_EQ(1, MeshAt(map, 1)->GetSmoothNormal(&n));
        }
    }
}

// A second scene chunk whose header words do not fit it: the map reader
// reads the header over the words it holds, so the first chunk's stay.
TEST_F(MapDamageTest, ASceneHeaderThatDoesNotFitKeepsTheHeaderRead)
{
    ChunkWriter w;
    w.scene("First", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }).end();
    w.begin(0x3D3D).str("Second").u16(7).end();
    CQXMap map;
    LoadDamaged(map, w.bytes(), "scene header does not fit its chunk");
    for (int i = 0; i < QX_HEADER_WORDS; i++)
        EXPECT_EQ(i + 1, map.m_usHeader[i]) << i;
}

// A chunk file of another kind walks without a fault; a file that leaves
// neither a node nor a material is no map, and says so. The load answers
// true: the game goes on with the empty map, as with any other.
TEST_F(MapDamageTest, AChunkFileOfAnotherKindIsNoMap)
{
    OptWriter opt;
    opt.place(3, { 10, 5, 0 }, 0, { 0, 1, 0 }, 100);
    ASSERT_TRUE(opt.save("placements.map"));
    const size_t size = ReadFile("placements.map").size();
    MessageCapture messages;
    CQXMap map;
    EXPECT_TRUE(map.LoadFile("placements.map"));
    EXPECT_TRUE(map.m_pNodeList->empty());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{ "placements.map : Damaged File!!! (no node and no material "
                                                          "in its " +
                                                          std::to_string(size) + " bytes: no map)" });

    // A map of materials alone is a map.
    MapWriter materials;
    materials.material("road", "");
    ASSERT_TRUE(materials.save("materials.map"));
    messages.Clear();
    CQXMap other;
    EXPECT_TRUE(other.LoadFile("materials.map"));
    EXPECT_TRUE(messages.Texts().empty());
}

// The stop word ends the walk after the chunk being read, at every level.
TEST_F(MapDamageTest, StopWordEndsTheWalk)
{
    MapWriter city;
    city.helper("A", { 0, 0, 0 }).helper("B", { 0, 0, 0 });
    WriteFile("stop.map", city.bytes());
    struct StoppingMap : CQXMap {
        void Stop() { m_uiStop = 1; }
    } map;
    map.Stop();
    EXPECT_TRUE(map.LoadFile("stop.map"));
    // Helper A's first chunk (its node header) stops every level.
    ASSERT_EQ(1u, map.m_pNodeList->size());
    EXPECT_STREQ("A", NodeAt(map, 0)->m_pNodeName);
    EXPECT_EQ(0.0f, NodeAt(map, 0)->m_fNodeTM[10]);
}

}   // namespace
