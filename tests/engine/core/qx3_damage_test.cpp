// The QX3 reader on damaged files: it never reads past a chunk, never
// trusts a count or an index the file gives, never fills a record that is
// not there, stops at a chunk whose length cannot be right, and answers
// false with a message while keeping what it could read. The sanitizer
// build runs these too.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ChunkWriter.h"
#include "MessageCapture.h"
#include "QX3D.h"
#include "TempDir.h"

namespace {

// Writes damaged model files chunk by chunk, loads them and compares both the message and what the
// model still holds. In the table tests a row fills a ChunkWriter, LoadDamaged saves its bytes,
// loads them and matches the message, and the row's check then looks at that same model. Order
// within a file matters as much as content: counts come before arrays, a node before its chunks
// and an animation before its keys. Writers and models are made afresh for each case, so no row
// sees another's records. The triangle kTri has three vertices, which makes 0 to 2 the valid
// indices wherever it is used.
const std::vector<float> kTri = { 0, 0, 0, 1, 0, 0, 0, 1, 0 };

// The downcast is not checked at run time, so the index has to name a node that was written as a
// mesh. An index past the list gives null; that also covers size() - 1 on an empty list, which
// wraps to a huge value.
CMesh* MeshAt(CQX3D& model, size_t i)
{
    return i < model.m_pNodeList->size() ? static_cast<CMesh*>((*model.m_pNodeList)[i]) : nullptr;
}

// A missing mesh counts as one without vertices. The getter answers 1 when the array is held,
// where other getters in these tests answer 0xE000 for an array that is not there.
bool HasVertices(CMesh* m)
{
    float* v = nullptr;
    return m != nullptr && m->GetVertexList(&v) == 1;
}

class QX3DamageTest : public TempDirTest {
protected:
    // Loads bytes as a file; expects false and one "Damaged File" message
    // naming the fault.
    void LoadDamaged(CQX3D& model, const std::string& bytes, const std::string& fault)
    {
        // A failed ASSERT leaves this helper only; the calling test goes on to its own check of
        // the model.
        ASSERT_TRUE(qxt_WriteFile("bad.qx3", bytes));
        // The capture has to exist before the load. One message is expected even where a file has
        // two faults: a face array too short for its count is refused, and its count is then left
        // without an array.
        MessageCapture messages;
        EXPECT_FALSE(model.LoadFile("bad.qx3"));
        ASSERT_EQ(1u, messages.Messages().size());
        const std::string& text = messages.Messages()[0].text;
        // The text must start with the path as it was given to LoadFile. The fault may stand
        // anywhere in it, so a row can name just the part it cares about.
        EXPECT_EQ(0u, text.find("bad.qx3 : Damaged File!!! (")) << text;
        EXPECT_NE(std::string::npos, text.find(fault)) << text;
    }
};

// One row of a table: write fills an empty writer, and check gets the model after the load has
// failed. A row with an empty check tests only the refusal and its message.
struct DamageCase {
    const char* what;
    std::function<void(ChunkWriter&)> write;
    const char* fault;                   // part of the message
    std::function<void(CQX3D&)> check;   // what was kept
};

TEST_F(QX3DamageTest, ChunksThatDoNotFitAreSkipped)
{
    // Two of these counts catch a size worked out in 32 bits. 0x40000000 vertices of 12 bytes take
    // 0x300000000 bytes, whose low 32 bits are 0; 0x55555556 texture animation records of 12 bytes
    // take 0x400000008, which would leave 8. Either would seem to fit beside the 36 bytes of kTri.
    // The face list count of -2 is similar: read as unsigned 16 bits it would be 65534.
    const DamageCase cases[] = {
        { "vertex count far beyond the chunk",
          [](ChunkWriter& w) { w.scene("S").mesh("M").info(0x40000000u, 0).vertices(kTri).helper("After"); },
          "vertex array does not fit",
          [](CQX3D& m) {
              EXPECT_FALSE(HasVertices(MeshAt(m, 0)));
              EXPECT_EQ(2u, m.m_pNodeList->size());   // the walk went on
          } },
        { "face count beyond the chunk",
          [](ChunkWriter& w) { w.scene("S").mesh("M").info(3, 1000).vertices(kTri).faces({ 0, 1, 2 }); },
          "face array does not fit",
          [](CQX3D& m) {
              // 1000 faces need 12000 bytes and the chunk holds 12. The array is refused whole,
              // not kept up to the one face that is there.
              uint32_t* f = nullptr;
              EXPECT_EQ(0xE000, MeshAt(m, 0)->GetFaceList(&f));
          } },
        { "face index past the vertices",
          [](ChunkWriter& w) {
              // Index 3 is the first one past three vertices. The two normal chunks come after the
              // refused faces, so they meet a mesh that has vertices but no face array.
              w.scene("S").mesh("M").geometry(kTri, { 0, 1, 3 }).faceNormals().smoothNormals();
          },
          "face index past the vertices",
          [](CQX3D& m) {
              CMesh* mesh = MeshAt(m, 0);
              uint32_t* f = nullptr;
              float* n = nullptr;
              EXPECT_EQ(0xE000, mesh->GetFaceList(&f));
              EXPECT_EQ(0xE000, mesh->GetFaceNormal(&n));   // nothing to compute them from
              EXPECT_EQ(0xE000, mesh->GetSmoothNormal(&n));
          } },
        { "face list index past the faces",
          [](ChunkWriter& w) { w.scene("S").mesh("M").geometry(kTri, { 0, 1, 2 }).faceMtl(0, { 0, 1 }); },
          "face list index past the faces",
          [](CQX3D& m) { EXPECT_TRUE(MeshAt(m, 0)->m_pFaceMtlList->empty()); } },
        { "negative face list count",
          [](ChunkWriter& w) { w.scene("S").mesh("M").geometry(kTri, { 0, 1, 2 }).begin(0xB040).u16(0).i16(-2).end(); },
          "face list does not fit",
          [](CQX3D& m) { EXPECT_TRUE(MeshAt(m, 0)->m_pFaceMtlList->empty()); } },
        { "texture face past the texture vertices",
          [](ChunkWriter& w) {
              // Six floats make two texture vertices, so index 2 is one too many. It would be
              // valid against the mesh's three vertices, which shows that the texture vertex count
              // is the one used.
              w.scene("S").mesh("M").geometry(kTri, { 0, 1, 2 }).tvertices({ 0, 0, 0, 1, 1, 0 }).tfaces({ 0, 1, 2 });
          },
          "texture face index past the texture vertices",
          [](CQX3D& m) {
              uint32_t* f = nullptr;
              EXPECT_EQ(0xE000, MeshAt(m, 0)->GetTFaceList(&f));
          } },
        { "texture vertices too few for the texture faces before them",
          [](ChunkWriter& w) {
              // The texture faces come first here, when there is no texture vertex count to hold
              // them against, so the check has to be made once the vertices arrive. One texture
              // vertex cannot serve indices 1 and 2, and the later array is the one refused.
              w.scene("S").mesh("M").geometry(kTri, { 0, 1, 2 }).tfaces({ 0, 1, 2 }).tvertices({ 0, 0, 0 });
          },
          "texture face index past the texture vertices",
          [](CQX3D& m) {
              float* tv = nullptr;
              EXPECT_EQ(0xE000, MeshAt(m, 0)->GetTVertexList(&tv));
          } },
        { "texture vertex count beyond the chunk",
          [](ChunkWriter& w) { w.scene("S").mesh("M").begin(0xB070).u32(0xFFFFFFFFu).floats(kTri).end(); },
          "texture vertices do not fit",
          [](CQX3D& m) { EXPECT_EQ(0u, MeshAt(m, 0)->GetTFaceNumber()); } },
        { "key count beyond the chunk",
          [](ChunkWriter& w) { w.scene("S").mesh("M").animation("A").begin(0xA010).u16(500).floats(kTri).end(); },
          "key array does not fit",
          [](CQX3D& m) { EXPECT_EQ(0u, MeshAt(m, 0)->m_pAnimation->GetPosKeyNum()); } },
        { "skin offsets beyond the chunk",
          [](ChunkWriter& w) { w.scene("S").mesh("M").begin(0xB300).u32(1000000).str("Bip").floats(kTri).end(); },
          "skin offsets do not fit",
          [](CQX3D& m) { EXPECT_EQ(0u, MeshAt(m, 0)->m_uiOffsetNum); } },
        { "camera settings beyond the chunk",
          [](ChunkWriter& w) { w.scene("S").camera("C").settingNum(0x10000000u).settings({ 1, 2, 3, 4, 5, 6, 7 }); },
          "camera settings do not fit",
          [](CQX3D& m) { EXPECT_EQ(nullptr, static_cast<CCamera*>((*m.m_pNodeList)[0])->m_pSetting); } },
        { "texture animation beyond the chunk",
          [](ChunkWriter& w) { w.scene("S").material("M").begin(0xC031).u32(0x55555556u).floats(kTri).end(); },
          "texture animation does not fit",
          [](CQX3D& m) { EXPECT_EQ(0u, m.m_pMaterialList->front()->m_uiTexAniNum); } },
        { "node transform cut short",
          [](ChunkWriter& w) { w.scene("S").mesh("M").begin(0x4020).floats({ 1, 2, 3 }).end(); },
          "node transform does not fit",
          [](CQX3D& m) { EXPECT_EQ(0.0f, MeshAt(m, 0)->m_fNodeTM[0]); } },
        { "material cut short",
          [](ChunkWriter& w) { w.scene("S").begin(0xC010).str("Mat").floats({ 1, 2, 3 }).end(); },
          "material does not fit",
          [](CQX3D& m) { EXPECT_TRUE(m.m_pMaterialList->empty()); } },
        { "name without its NUL inside the chunk",
          [](ChunkWriter& w) { w.scene("S").mesh("M").animation("A").begin(0xA000).raw(std::string(40, 'a')).end(); },
          "animation name not terminated",
          [](CQX3D& m) {
              // The 40 bytes fill the chunk to its end, so a plain string read would run on into
              // whatever follows. The refused second animation must neither replace nor rename the
              // one already made.
              char* name = nullptr;
              ASSERT_EQ(1, MeshAt(m, 0)->m_pAnimation->GetObjName(&name));
              EXPECT_STREQ("A", name);   // the first animation stays
          } },
        { "scene header cut short",
          [](ChunkWriter& w) { w.begin(0x3D3D).str("S").u16(1).u16(2); },
          "scene header does not fit",
          [](CQX3D& m) { EXPECT_EQ(0, m.m_usHeader[0]); } },
        { "mesh counts changed after the arrays",
          [](ChunkWriter& w) { w.scene("S").mesh("M").geometry(kTri, { 0, 1, 2 }).info(1000, 1000); },
          "mesh counts after the arrays",
          [](CQX3D& m) {
              // Taking the late counts would declare 1000 vertices and 1000 faces over arrays that
              // hold 3 and 1, and whoever loops by the counts would run off their ends.
              EXPECT_EQ(3u, MeshAt(m, 0)->GetVertexNumber());
              EXPECT_EQ(1u, MeshAt(m, 0)->GetFaceNumber());
          } },
        { "camera setting count after the settings",
          [](ChunkWriter& w) { w.scene("S").camera("C").settingNum(1).settings({ 1, 2, 3, 4, 5, 6, 7 }).settingNum(50); },
          "camera setting count after the settings",
          [](CQX3D& m) { EXPECT_EQ(1u, static_cast<CCamera*>((*m.m_pNodeList)[0])->m_uiSettingNum); } },
        { "node type that is not its node chunk's",
          [](ChunkWriter& w) { w.scene("S").begin(0x4000).nodeHeader(2, "NotACamera", ""); },
          "node type differs from its node chunk",
          [](CQX3D& m) {
              // Chunk 0x4000 makes a mesh, whose type is 0, while the header inside it says 2, a
              // camera. The chunk decides the kind of object, so the cast to a mesh still holds.
              // The node stays in the list, with type -1 and no name because its header was
              // refused.
              EXPECT_EQ(-1, MeshAt(m, 0)->m_sNodeType);
              EXPECT_EQ(nullptr, MeshAt(m, 0)->m_pNodeName);
          } },
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChunkWriter w;
        c.write(w);
        CQX3D model;
        LoadDamaged(model, w.bytes(), c.fault);
        c.check(model);
    }
}

TEST_F(QX3DamageTest, ChunksWhoseRecordsAreMissingAreSkipped)
{
    // The chunks here have sound lengths; what is wrong is their order or place. A chunk needs its
    // record to exist when it is read: in the first row the counts follow right after the
    // vertices, yet the vertices are not kept back for them. Plain and sampled animations are
    // separate records, so having one does not let the keys of the other in.
    const DamageCase cases[] = {
        { "vertices before the mesh counts",
          [](ChunkWriter& w) { w.scene("S").mesh("M").vertices(kTri).info(3, 0); },
          "vertices without mesh counts",
          [](CQX3D& m) { EXPECT_FALSE(HasVertices(MeshAt(m, 0))); } },
        { "faces before the mesh counts",
          [](ChunkWriter& w) { w.scene("S").mesh("M").faces({ 0, 0, 0 }); },
          "faces without mesh counts", [](CQX3D&) {} },
        { "mesh chunk outside any mesh",
          [](ChunkWriter& w) { w.scene("S").info(3, 1).helper("H"); },
          "mesh counts without a mesh",
          [](CQX3D& m) { EXPECT_EQ(1u, m.m_pNodeList->size()); } },
        { "node header outside any node",
          [](ChunkWriter& w) { w.scene("S").nodeHeader(0, "Loose", ""); },
          "node header outside a node",
          [](CQX3D& m) { EXPECT_TRUE(m.m_pNodeList->empty()); } },
        { "keys before any animation",
          [](ChunkWriter& w) { w.scene("S").mesh("M").keys(0xA030, std::vector<SCL_s>{ { 0, 1, 1, 1 } }); },
          "scale keys without an animation", [](CQX3D&) {} },
        { "sampled keys before any sampled animation",
          [](ChunkWriter& w) { w.scene("S").mesh("M").animation("A").keys(0xA210, std::vector<POS_s>{ { 0, 1, 1, 1 } }); },
          "sampled keys without a sampled animation",
          [](CQX3D& m) { EXPECT_EQ(0u, MeshAt(m, 0)->m_pAnimation->GetPosKeyNum()); } },
        { "keys of the next node before its own animation",
          [](ChunkWriter& w) {
              // The helper starts a node with no animation, so the mesh's animation must stop
              // being the current one. The key counts tell the outcomes apart: the mesh has one
              // key and the stray chunk two, so a count of 1 shows that the stray keys did not
              // replace it.
              w.scene("S").mesh("M").animation("A").keys(0xA010, std::vector<POS_s>{ { 0, 1, 1, 1 } }).helper("H").keys(0xA010, std::vector<POS_s>{ { 0, 9, 9, 9 }, { 1, 9, 9, 9 } });
          },
          "position keys without an animation",
          [](CQX3D& m) {
              CAnimation* a = MeshAt(m, 0)->m_pAnimation;
              ASSERT_NE(nullptr, a);
              EXPECT_EQ(1u, a->GetPosKeyNum());
              EXPECT_EQ(nullptr, (*m.m_pNodeList)[1]->m_pAnimation);
          } },
        { "sampled keys of the next node before its own sampled animation",
          [](ChunkWriter& w) {
              // The same trap for the sampled animation, which is held by its own pointer and
              // needs its own reset when a new node starts.
              w.scene("S").mesh("M").sampled("A").keys(0xA210, std::vector<POS_s>{ { 0, 1, 1, 1 } }).helper("H").keys(0xA210, std::vector<POS_s>{ { 0, 9, 9, 9 }, { 1, 9, 9, 9 } });
          },
          "sampled keys without a sampled animation",
          [](CQX3D& m) {
              CAnimation* a = MeshAt(m, 0)->m_pSamAnimation;
              ASSERT_NE(nullptr, a);
              EXPECT_EQ(1u, a->GetPosKeyNum());
              EXPECT_EQ(nullptr, (*m.m_pNodeList)[1]->m_pSamAnimation);
          } },
        { "roll keys without a camera",
          [](ChunkWriter& w) { w.scene("S").mesh("M").keys(0xA070, std::vector<ROLL_s>{ { 0, 1 } }); },
          "roll keys without a camera", [](CQX3D&) {} },
        { "camera chunk without a camera",
          [](ChunkWriter& w) { w.scene("S").mesh("M").clip(1, 2); },
          "camera clip without a camera", [](CQX3D&) {} },
        { "helper chunk without a helper",
          [](ChunkWriter& w) { w.scene("S").mesh("M").bbox({ 1, 2, 3, 4, 5, 6, 7, 8, 9 }); },
          "helper box without a helper", [](CQX3D&) {} },
        { "texture map without a material",
          [](ChunkWriter& w) { w.scene("S").texture("wood.tga"); },
          "texture map without a material", [](CQX3D&) {} },
        { "face normals to compute without faces",
          [](ChunkWriter& w) { w.scene("S").mesh("M").info(3, 1).vertices(kTri).faceNormals(); },
          "face normals to compute without vertices and faces",
          [](CQX3D& m) {
              // The counts declare one face but no face array came. A declared count alone is not
              // enough to compute from.
              float* n = nullptr;
              EXPECT_EQ(0xE000, MeshAt(m, 0)->GetFaceNormal(&n));
          } },
        { "smooth normals to compute before the face normals",
          [](ChunkWriter& w) { w.scene("S").mesh("M").geometry(kTri, { 0, 1, 2 }).smoothNormals().faceNormals(); },
          "smooth normals to compute without face normals",
          [](CQX3D& m) {
              // Smooth normals are summed from face normals, so they cannot be made first. The
              // face normals that follow are computed as usual, but they do not bring the refused
              // smooth normals back.
              float* n = nullptr;
              EXPECT_EQ(0xE000, MeshAt(m, 0)->GetSmoothNormal(&n));
              EXPECT_EQ(1, MeshAt(m, 0)->GetFaceNormal(&n));
          } },
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChunkWriter w;
        c.write(w);
        CQX3D model;
        LoadDamaged(model, w.bytes(), c.fault);
        c.check(model);
    }
}

TEST_F(QX3DamageTest, ImpossibleLengthsStopTheWalk)
{
    // A chunk's length includes its own 6-byte head, so 6 is the least it can be. A refused chunk
    // can be stepped over, but a wrong length gives no place to go on from: with 0 the walk would
    // stand still, with 3 it would land inside the head. So nodes written after the fault are not
    // expected in the list.
    const DamageCase cases[] = {
        { "length 0",
          [](ChunkWriter& w) { w.scene("S").mesh("Before").closeTo(0x3D3D).head(0xB010, 0).mesh("After"); },
          "chunk length below 6",
          [](CQX3D& m) {
              ASSERT_EQ(1u, m.m_pNodeList->size());
              EXPECT_STREQ("Before", MeshAt(m, 0)->m_pNodeName);
          } },
        { "length 5",
          [](ChunkWriter& w) { w.scene("S").mesh("Before").head(0x4020, 5).mesh("After"); },
          "chunk length below 6",
          [](CQX3D& m) { EXPECT_EQ(1u, m.m_pNodeList->size()); } },
        { "unknown chunk of length below 6",
          [](ChunkWriter& w) { w.scene("S").head(0x1234, 3).mesh("After"); },
          "chunk length below 6",
          [](CQX3D& m) { EXPECT_TRUE(m.m_pNodeList->empty()); } },
        { "child running past its parent into the next chunk",
          // The mesh's vertex chunk claims 100 bytes more than the mesh
          // holds; those bytes are the next mesh's, and must not be read
          // as vertices.
          [](ChunkWriter& w) {
              // The sound length is 6 for the head and 36 for nine floats; the extra 100 reaches
              // beyond mesh A. Mesh B is sound in itself but is not loaded, because the walk has
              // ended.
              w.scene("S").mesh("A").info(3, 0).begin(0xB010).floats(kTri).endWithLength(6 + 36 + 100).mesh("B").info(3, 0).vertices(kTri);
          },
          "chunk runs past the end of the chunk around it",
          [](CQX3D& m) {
              ASSERT_EQ(1u, m.m_pNodeList->size());
              EXPECT_FALSE(HasVertices(MeshAt(m, 0)));
          } },
        { "chunks nested without end",
          [](ChunkWriter& w) {
              w.scene("S");
              // A reader that calls itself for each level could use up the stack here, so a limit
              // on depth has to answer first. What the model keeps is left open.
              for (int i = 0; i < 10000; i++)
                  w.begin(0xBFFF);
          },
          "chunks nested too deep",
          [](CQX3D&) {} },
        { "trailing bytes too few for a chunk head",
          [](ChunkWriter& w) { w.scene("S").mesh("M").endAll().raw("abc", 3); },
          "chunk head cut short",
          [](CQX3D& m) { EXPECT_EQ(1u, m.m_pNodeList->size()); } },
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChunkWriter w;
        c.write(w);
        CQX3D model;
        LoadDamaged(model, w.bytes(), c.fault);
        c.check(model);
    }
}

TEST_F(QX3DamageTest, FileCutAnywhereKeepsWhatCameBefore)
{
    ChunkWriter w;
    w.scene("Scene", { 0, 10, 1 })
        .mesh("First")
        .geometry(kTri, { 0, 1, 2 })
        .faceNormals()
        .smoothNormals()
        .tvertices(kTri)
        .tfaces({ 0, 1, 2 })
        .faceMtl(0, { 0 })
        .mtlList({ 0 })
        .animation("A")
        .keys(0xA010, std::vector<POS_s>{ { 0, 1, 2, 3 } })
        .camera("Cam")
        .settingNum(1)
        .settings({ 1, 2, 3, 4, 5, 6, 7 })
        .material("Mat")
        .textureAni({ { 1, 2, 3 } })
        .mesh("Last")
        .geometry(kTri, { 0, 1, 2 })
        .offsets({ { "Bip", 1, 2, 3 } });
    const std::string whole = w.bytes();
    // Going back from the name: 2 bytes of node type and the 6-byte head of the node header chunk,
    // then the 6-byte head of the mesh chunk, 14 in all. This needs the bytes of "Last" to occur
    // nowhere earlier in the file, so keep that in mind when adding names above.
    const size_t lastMesh = whole.find(std::string("Last")) - 6 - 2 - 6;   // its 0x4000 head
    {
        // The whole file has to load first; otherwise the cuts below could fail for a reason that
        // has nothing to do with the cut.
        CQX3D model;
        ASSERT_TRUE(qxt_WriteFile("whole.qx3", whole));
        ASSERT_TRUE(model.LoadFile("whole.qx3"));
        ASSERT_EQ(3u, model.m_pNodeList->size());
    }
    // The empty file has its own test and the whole one is sound, so the cuts run from 1 to one
    // byte short. A cut exactly between two chunks is damage too, since the scene chunk around
    // them claims more bytes than are left.
    for (size_t cut = 1; cut < whole.size(); cut++) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(qxt_WriteFile("cut.qx3", whole.substr(0, cut)));
        MessageCapture messages;
        CQX3D model;
        EXPECT_FALSE(model.LoadFile("cut.qx3"));
        ASSERT_EQ(1u, messages.Messages().size());
        // The cut is a count of bytes, so at lastMesh nothing of the last mesh is in the file yet.
        // With 1 to 5 bytes of its head there are still two nodes; from lastMesh + 6 on there are
        // three, however little follows the head.
        if (cut > lastMesh) {
            // Everything before the last mesh was read whole, and the last
            // mesh is there once its head is.
            ASSERT_EQ(cut >= lastMesh + 6 ? 3u : 2u, model.m_pNodeList->size());
            EXPECT_TRUE(HasVertices(MeshAt(model, 0)));
            float* n = nullptr;
            EXPECT_EQ(1, MeshAt(model, 0)->GetSmoothNormal(&n));
            EXPECT_EQ(1u, model.m_pMaterialList->size());
        }
    }
}

// Counts whose arrays the file does not hold are cut to what was read, and
// the load says so: the model set-up sizes its scratch arrays by them (an
// 87-byte file declaring 0x7FFFFFFF faces once asked for 3 x 232 GB).
TEST_F(QX3DamageTest, CountsWithoutTheirArraysAreCut)
{
    // The two counts describe the last node of the file, which is the one with the fault.
    struct Case {
        const char* what;
        std::function<void(ChunkWriter&)> write;
        const char* fault;
        uint32_t vertices, faces;   // the counts kept
        bool faceArray;             // the face array is still held
    };
    const Case cases[] = {
        { "0x7FFFFFFF faces and no face array (87 bytes)",
          [](ChunkWriter& w) { w.scene("Box").mesh("M", "Scene Root").info(0, 0x7FFFFFFFu); },
          "mesh node 0 declares 2147483647 faces without their array", 0, 0, false },
        { "20 M faces and no face array",
          [](ChunkWriter& w) { w.scene("S").mesh("M").info(3, 20000000u).vertices(kTri); },
          "mesh node 0 declares 20000000 faces without their array", 3, 0, false },
        { "vertices declared and never given, faces naming them",
          [](ChunkWriter& w) {
              // The faces of B pass when they are read, because 0x7FFFFFFF vertices are declared
              // at that point. Once the vertex count is cut to 0 they name nothing, so the face
              // count becomes 0 as well, although the face array itself is still held.
              w.scene("S").mesh("A").geometry(kTri, { 0, 1, 2 });
              w.mesh("B").info(0x7FFFFFFFu, 1).faces({ 0, 1, 2 });
          },
          "mesh node 1 declares 2147483647 vertices without their array", 0, 0, true },
        { "a face array too short for its count",
          [](ChunkWriter& w) { w.scene("S").mesh("M").info(3, 1000).vertices(kTri).faces({ 0, 1, 2 }); },
          "face array does not fit", 3, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChunkWriter w;
        c.write(w);
        CQX3D model;
        LoadDamaged(model, w.bytes(), c.fault);
        CMesh* mesh = MeshAt(model, model.m_pNodeList->size() - 1);
        ASSERT_NE(nullptr, mesh);
        EXPECT_EQ(c.vertices, mesh->GetVertexNumber());
        EXPECT_EQ(c.faces, mesh->GetFaceNumber());
        uint32_t* f = nullptr;
        EXPECT_EQ(c.faceArray ? 1 : 0xE000, mesh->GetFaceList(&f));
    }
    // The first case is the file found by fuzzing, byte for byte.
    ChunkWriter w;
    cases[0].write(w);
    EXPECT_EQ(87u, w.bytes().size());
    // A mesh before the damaged one keeps its counts.
    ChunkWriter two;
    // The loop above looks only at the last mesh, so the same file is loaded once more to look at
    // the first, whose arrays were all given.
    cases[2].write(two);
    CQX3D model;
    LoadDamaged(model, two.bytes(), cases[2].fault);
    EXPECT_EQ(1u, MeshAt(model, 0)->GetFaceNumber());
    EXPECT_EQ(3u, MeshAt(model, 0)->GetVertexNumber());
}

// A second scene chunk whose header words do not fit it: the QX3 reader
// clears the header once the scene name is read, so nothing of the first
// chunk's words is left.
TEST_F(QX3DamageTest, ASceneHeaderThatDoesNotFitLeavesTheHeaderCleared)
{
    ChunkWriter w;
    w.scene("First", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }).end();
    w.begin(0x3D3D).str("Second").u16(7).end();
    CQX3D model;
    LoadDamaged(model, w.bytes(), "scene header does not fit its chunk");
    // The first word tells the wrong outcomes apart: 1 would be left over from the first scene,
    // and 7 would be a partial copy from the second.
    for (int i = 0; i < QX_HEADER_WORDS; i++)
        EXPECT_EQ(0, model.m_usHeader[i]) << i;
}

TEST_F(QX3DamageTest, EmptyFileIsDamagedAndHoldsNothing)
{
    ASSERT_TRUE(qxt_WriteFile("empty.qx3", ""));
    MessageCapture messages;
    CQX3D model;
    EXPECT_FALSE(model.LoadFile("empty.qx3"));
    EXPECT_TRUE(model.m_pNodeList->empty());
    // Comparing the whole list checks the number of messages as well as the text, so the reader
    // must say that the file is empty and nothing else.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{ "empty.qx3 : Damaged File!!! (the file is empty)" });
}

}   // namespace

// Long face and texture-face lists are checked at every place: the check
// runs in blocks of 32 indices where the processor has AVX2, then four at a
// time, then one at a time, so an index equal to the count (the first one
// past the end), one with its top bit set, and one at the last place of a
// row, a block or a group of four are refused like one in the rest; and a
// list in range is kept index for index.
TEST_F(QX3DamageTest, EveryPlaceOfALongFaceListIsChecked)
{
    // 45 faces, 135 indices: places 0 to 127 are four blocks of 32 (or 32
    // groups of four), 128 to 131 a group of four, 132 to 134 the rest.
    std::vector<uint32_t> good;
    // Each row holds all three vertices, turned by one place from the row before: 0 1 2, then 1 2
    // 0, then 2 0 1. All indices stay in range, and neighbouring rows differ.
    for (uint32_t i = 0; i < 135; i++)
        good.push_back((i + i / 3) % 3);
    auto with = [&](size_t place, uint32_t index) {
        std::vector<uint32_t> f = good;
        f[place] = index;
        return f;
    };
    struct Case {
        const char* what;
        size_t place;
        uint32_t index;   // 3 is the vertex count (and the texture-vertex count)
    };
    // Index 3 catches a check that lets the count itself through. 0x80000000 and 0xFFFFFFFF are
    // negative as signed numbers, and the AVX2 greater-than compare of 32-bit integers is signed,
    // so without care they would pass as less than 3. A row is eight indices: place 9 lies in the
    // second, 8 to 15, and place 127 ends the fourth block. Place 130 is the third of its group of
    // four, and 134 is the last index of all.
    const Case cases[] = {
        { "the count at the first place", 0, 3 },
        { "the count in the second row of a block", 9, 3 },
        { "the count at the last place of the first block", 31, 3 },
        { "the top bit set inside a block", 40, 0x80000000u },
        { "the largest index inside a block", 77, 0xFFFFFFFFu },
        { "far past the end at the last place of the blocks", 127, 1000 },
        { "the count inside the group of four after the blocks", 130, 3 },
        { "the count in the rest after the groups", 134, 3 },
    };
    const std::vector<float> uvw = { 0, 0, 0, 1, 0, 0, 0, 1, 0 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> bad = with(c.place, c.index);
        {
            SCOPED_TRACE("faces");
            ChunkWriter w;
            w.scene("S").mesh("M").geometry(kTri, bad);
            CQX3D model;
            LoadDamaged(model, w.bytes(), "face index past the vertices");
            uint32_t* f = nullptr;
            EXPECT_EQ(0xE000, MeshAt(model, 0)->GetFaceList(&f));
        }
        {
            SCOPED_TRACE("texture faces after the texture vertices");
            ChunkWriter w;
            // The mesh faces are the good list here, so only the texture faces can be at fault.
            w.scene("S").mesh("M").geometry(kTri, good).tvertices(uvw).tfaces(bad);
            CQX3D model;
            LoadDamaged(model, w.bytes(), "texture face index past the texture vertices");
            uint32_t* f = nullptr;
            EXPECT_EQ(0xE000, MeshAt(model, 0)->GetTFaceList(&f));
        }
        {
            SCOPED_TRACE("texture faces before the texture vertices");
            ChunkWriter w;
            // With this order the bad index comes to light only when the texture vertices are
            // read, so they are what is refused, and the check below asks for them instead of the
            // faces.
            w.scene("S").mesh("M").geometry(kTri, good).tfaces(bad).tvertices(uvw);
            CQX3D model;
            LoadDamaged(model, w.bytes(), "texture face index past the texture vertices");
            float* tv = nullptr;
            EXPECT_EQ(0xE000, MeshAt(model, 0)->GetTVertexList(&tv));
        }
    }
    // The same lists with every index in range load whole.
    ChunkWriter w;
    // This guards against a check that refuses too much. As neighbouring rows differ, a row copied
    // from the one beside it would show in the comparison.
    w.scene("S").mesh("M").geometry(kTri, good).tvertices(uvw).tfaces(good);
    ASSERT_TRUE(qxt_WriteFile("good.qx3", w.bytes()));
    MessageCapture messages;
    CQX3D model;
    EXPECT_TRUE(model.LoadFile("good.qx3"));
    EXPECT_TRUE(messages.Messages().empty());
    uint32_t* f = nullptr;
    ASSERT_EQ(1, MeshAt(model, 0)->GetFaceList(&f));
    EXPECT_EQ(good, std::vector<uint32_t>(f, f + good.size()));
    ASSERT_EQ(1, MeshAt(model, 0)->GetTFaceList(&f));
    EXPECT_EQ(good, std::vector<uint32_t>(f, f + good.size()));
}
