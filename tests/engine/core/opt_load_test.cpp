// The placement file reader on files made by the placement writer: records
// in file order with every field where it belongs, wherever the placement
// chunks stand; unknown chunks passed over; a missing file; a second load
// appending; and damaged files that keep what they had without reading
// past their end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ChunkWriter.h"
#include "MapWriter.h"
#include "MessageCapture.h"
#include "QXOpt.h"
#include "TempDir.h"

namespace {

class OptLoadTest : public TempDirTest {
protected:
    static std::vector<OBPNode_t*> Records(const CQXOpt& opt)
    {
        return std::vector<OBPNode_t*>(opt.m_pOBPList->begin(), opt.m_pOBPList->end());
    }
    // The ids of the records, in list order.
    static std::vector<uint32_t> Ids(const CQXOpt& opt)
    {
        std::vector<uint32_t> ids;
        for (OBPNode_t* n : *opt.m_pOBPList)
            ids.push_back(n->id);
        return ids;
    }
    // A file of three placements (ids 11, 12, 13) in a helper in the scene.
    static std::string ThreePlacements()
    {
        OptWriter w("Opt", "0123456789ABCDEF");
        w.place(7, { 1, 2, 3 }, 0xA1, { 4, 5, 6 }, 11, 21, 31, 41)
            .place(8, { 7, 8, 9 }, 0xA2, { 10, 11, 12 }, 12, 22, 32, 42)
            .place(9, { -1, -2, -3 }, 0xA3, { 0, 0, 1 }, 13, 0, 0xFFFFFFFFu, 43);
        return w.bytes();
    }
};

TEST_F(OptLoadTest, PlacementsInsideAHelperInsideTheSceneComeBackInFileOrder)
{
    WriteFile("gl/map/a.opt", ThreePlacements());
    MessageCapture messages;
    CQXOpt opt;
    EXPECT_EQ(nullptr, opt.m_pCurOBP);
    ASSERT_EQ(1, opt.LoadFile("GL\\MAP\\A.OPT"));
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(0, std::memcmp(opt.m_ucHeader, "0123456789ABCDEF", 16));

    std::vector<OBPNode_t*> r = Records(opt);
    ASSERT_EQ(3u, r.size());
    EXPECT_EQ(r[2], opt.m_pCurOBP);
    const OBPNode_t& a = *r[0];
    EXPECT_EQ(7, a.type);
    EXPECT_EQ(1.0f, a.pos[0]);
    EXPECT_EQ(2.0f, a.pos[1]);
    EXPECT_EQ(3.0f, a.pos[2]);
    EXPECT_EQ(0xA1u, a.attribute);
    EXPECT_EQ(4.0f, a.vector[0]);
    EXPECT_EQ(5.0f, a.vector[1]);
    EXPECT_EQ(6.0f, a.vector[2]);
    EXPECT_EQ(11u, a.id);
    EXPECT_EQ(21u, a.linkID);
    EXPECT_EQ(31u, a.linkType);
    EXPECT_EQ(41u, a.last);
    EXPECT_EQ(8, r[1]->type);
    EXPECT_EQ(12.0f, r[1]->vector[2]);
    EXPECT_EQ(9, r[2]->type);
    EXPECT_EQ(-3.0f, r[2]->pos[2]);
    EXPECT_EQ(0xFFFFFFFFu, r[2]->linkType);
    EXPECT_EQ(43u, r[2]->last);
}

// Where a placement chunk stands does not matter, and no other chunk makes
// or disturbs a record.
TEST_F(OptLoadTest, PlacementsAnywhereAndUnknownChunksBetween)
{
    ChunkWriter w;
    w.placement(1, { 0, 0, 0 }, 0, {}, 100, 0, 0, 0);   // top level
    w.begin(0x3D3D).str("S").raw(std::string(16, 'h'));
    w.placement(2, { 0, 0, 0 }, 0, {}, 101, 0, 0, 0);   // in the scene
    w.leaf(0x4000, std::string(40, '\x50'));            // a mesh chunk: unknown here
    w.begin(0x4004);
    w.placement(3, { 0, 0, 0 }, 0, {}, 102, 0, 0, 0);
    w.leaf(0x1234, "junk");
    w.placement(4, { 0, 0, 0 }, 0, {}, 103, 0, 0, 0);
    w.begin(0x4004).placement(5, { 0, 0, 0 }, 0, {}, 104, 0, 0, 0).end();   // nested helper
    w.endAll();
    w.placement(6, { 0, 0, 0 }, 0, {}, 105, 0, 0, 0);   // after the scene
    WriteFile("b.opt", w.bytes());

    MessageCapture messages;
    CQXOpt opt;
    ASSERT_EQ(1, opt.LoadFile("b.opt"));
    EXPECT_EQ((std::vector<uint32_t>{ 100, 101, 102, 103, 104, 105 }), Ids(opt));
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(OptLoadTest, MissingFileSaysSoAndLeavesTheListEmpty)
{
    MessageCapture messages;
    CQXOpt opt;
    EXPECT_EQ(0, opt.LoadFile("gl\\map\\none.opt"));
    EXPECT_TRUE(opt.m_pOBPList->empty());
    ASSERT_EQ(1u, messages.Messages().size());
    EXPECT_EQ("Can't open File", messages.Messages()[0].text);
}

// The list is never emptied by a load: a second file's records follow the
// first's, and a missing second file changes nothing.
TEST_F(OptLoadTest, SecondLoadAppends)
{
    WriteFile("a.opt", ThreePlacements());
    OptWriter w;
    w.place(1, { 0, 0, 0 }, 0, {}, 99);
    WriteFile("b.opt", w.bytes());
    MessageCapture messages;
    CQXOpt opt;
    ASSERT_EQ(1, opt.LoadFile("a.opt"));
    ASSERT_EQ(1, opt.LoadFile("b.opt"));
    EXPECT_EQ((std::vector<uint32_t>{ 11, 12, 13, 99 }), Ids(opt));
    EXPECT_EQ(0, opt.LoadFile("c.opt"));
    EXPECT_EQ(4u, opt.m_pOBPList->size());
}

// A longer scene name is cut to its buffer and passed over whole.
TEST_F(OptLoadTest, LongSceneNameIsPassedOver)
{
    OptWriter w(std::string(300, 'n'), "ABCDEFGHIJKLMNOP");
    w.place(1, { 0, 0, 0 }, 0, {}, 7);
    WriteFile("long.opt", w.bytes());
    CQXOpt opt;
    ASSERT_EQ(1, opt.LoadFile("long.opt"));
    EXPECT_EQ(0, std::memcmp(opt.m_ucHeader, "ABCDEFGHIJKLMNOP", 16));
    EXPECT_EQ((std::vector<uint32_t>{ 7 }), Ids(opt));
}

// A file cut anywhere: the records wholly inside it are read, exactly; the
// one cut through is not made from bytes past the end; the answer stays 1
// (callers keep what was read) and the damage is reported.
TEST_F(OptLoadTest, TruncatedFileKeepsWholeRecordsOnly)
{
    const std::string full = ThreePlacements();
    // The placements are the last three chunks of 52 bytes each.
    const size_t third = full.size() - 52;
    for (size_t cut = 0; cut < full.size(); cut++) {
        SCOPED_TRACE(cut);
        WriteFile("cut.opt", full.substr(0, cut));
        MessageCapture messages;
        CQXOpt opt;
        ASSERT_EQ(1, opt.LoadFile("cut.opt"));
        std::vector<uint32_t> ids = Ids(opt);
        size_t expect = cut >= third ? 2 : cut >= third - 52 ? 1
                                                             : 0;
        ASSERT_EQ(expect, ids.size());
        for (size_t i = 0; i < ids.size(); i++)
            EXPECT_EQ(11u + i, ids[i]);
        if (expect > 0) {
            EXPECT_EQ(41u, Records(opt)[0]->last);
        }
        if (cut > 0) {
            ASSERT_EQ(1u, messages.Texts().size());
            EXPECT_NE(std::string::npos, messages.Texts()[0].find("cut.opt : Damaged File!!!"));
        }
    }
}

// Chunk lengths that cannot be right stop the whole walk where they stand
// (a length below 6 would never move on; one past its parent would read the
// next chunks as its own); a placement chunk too short for its record, or a
// scene chunk too short for its header, is passed over and the walk goes on.
TEST_F(OptLoadTest, BadLengthsAndShortRecords)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<uint32_t> ids;
    };
    std::vector<Case> cases;
    {
        ChunkWriter w;
        w.placement(1, {}, 0, {}, 1, 0, 0, 0).head(0x5020, 3).placement(1, {}, 0, {}, 2, 0, 0, 0);
        cases.push_back({ "length below 6", w.bytes(), { 1 } });
    }
    {
        ChunkWriter w;
        w.begin(0x4004).placement(1, {}, 0, {}, 1, 0, 0, 0);
        w.begin(0x5020).raw(std::string(46, '\0')).endWithLength(200);
        w.end().placement(1, {}, 0, {}, 3, 0, 0, 0);
        cases.push_back({ "past its parent", w.bytes(), { 1 } });
    }
    {
        ChunkWriter w;
        w.placement(1, {}, 0, {}, 1, 0, 0, 0);
        w.begin(0x5020).raw(std::string(45, '\x7F')).end();
        w.placement(1, {}, 0, {}, 3, 0, 0, 0);
        cases.push_back({ "record of 45 bytes", w.bytes(), { 1, 3 } });
    }
    {
        ChunkWriter w;
        w.begin(0x3D3D).str("S").raw(std::string(15, 'h')).end();
        w.placement(1, {}, 0, {}, 4, 0, 0, 0);
        cases.push_back({ "header of 15 bytes", w.bytes(), { 4 } });
    }
    {
        ChunkWriter w;
        w.begin(0x3D3D).raw("no terminator").end();
        w.placement(1, {}, 0, {}, 5, 0, 0, 0);
        cases.push_back({ "scene name without its NUL", w.bytes(), { 5 } });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("bad.opt", c.bytes);
        MessageCapture messages;
        CQXOpt opt;
        EXPECT_EQ(1, opt.LoadFile("bad.opt"));
        EXPECT_EQ(c.ids, Ids(opt));
        ASSERT_EQ(1u, messages.Texts().size());
        EXPECT_NE(std::string::npos, messages.Texts()[0].find("Damaged File"));
    }
}

// The stop word ends the walk after the chunk being read.
TEST_F(OptLoadTest, StopWordEndsTheWalk)
{
    WriteFile("a.opt", ThreePlacements());
    CQXOpt opt;
    opt.m_uiStop = 1;
    ASSERT_EQ(1, opt.LoadFile("a.opt"));
    // The scene chunk is the first one: its children stop after the helper's
    // first child, and the levels above stop after their chunk.
    EXPECT_EQ((std::vector<uint32_t>{ 11 }), Ids(opt));
}

}   // namespace
