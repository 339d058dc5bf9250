// Visibility list files: the binary ".bin" file loaded by Init(1), the
// way-to-record table, damaged and missing files, the ".msp" text form
// and the MSP map's read access.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AsNobody.h"
#include "MessageCapture.h"
#include "SceneMapTestKit.h"

#include <sys/stat.h>

#include <filesystem>

namespace {

class VisibilityFileTest : public SceneMapTest {
protected:
    // Three ways and a wall: nodes 0, 1, 3 are ways, node 2 a wall.
    MapWriter City()
    {
        MapWriter map;
        map.way(1, 0, 0, 100, 100, 0)
            .way(2, 100, 0, 200, 100, 0)
            .wall("CPV_wall", 0, 50, 100, 50, 0, 10)
            .way(3, 200, 0, 300, 100, 0);
        return map;
    }
};

using Ints = std::vector<int>;

}   // namespace

TEST_F(VisibilityFileTest, RecordsLoadPerWayNode)
{
    qxt_BinRecord r0{ 1, { { { 1, 2 }, { 3 }, { 0 }, {}, { 2 }, { 2, 1 } } } };
    qxt_BinRecord r1{ 0, { { {}, {}, {}, {}, {}, {} } } };      // 28 bytes: six empty lists
    qxt_BinRecord r2{ 1, { { { 9 }, {}, {}, {}, {}, {} } } };   // a second record of way 1
    ASSERT_TRUE(qxt_WriteFile("gl/map/city.bin", qxt_BinFile({ 5, 6 }, { r0, r1, r2 })));
    MapWriter map = City();
    TestSceneMap m;
    Load(m, map, 1);
    ASSERT_EQ(m.GetIsMspFile(), 1);
    ASSERT_EQ(m.m_pMspList->size(), 3u);
    EXPECT_EQ(*m.m_pWayTypeList, Ints({ 5, 6 }));

    const MspNodeList_t* a = (*m.m_pMspList)[0];
    EXPECT_EQ(a->way, 1);
    EXPECT_EQ(*a->wayNear, Ints({ 1, 2 }));
    EXPECT_EQ(*a->wayFar, Ints({ 3 }));
    EXPECT_EQ(*a->solidNear, Ints({ 0 }));
    EXPECT_TRUE(a->solidFar->empty());
    EXPECT_EQ(*a->alpha, Ints({ 2 }));
    EXPECT_EQ(*a->collision, Ints({ 2, 1 }));
    EXPECT_EQ(a->mdn, nullptr);
    const MspNodeList_t* b = (*m.m_pMspList)[1];
    EXPECT_EQ(b->way, 0);
    EXPECT_TRUE(b->wayNear->empty() && b->collision->empty() && b->alpha->empty());

    // Way-to-record table: the first record of a way; 0 for a way without
    // one and for every other node.
    ASSERT_EQ(m.m_iWay2MspNum, 4);
    EXPECT_EQ(m.m_pWay2Msp[0], 1);
    EXPECT_EQ(m.m_pWay2Msp[1], 0);
    EXPECT_EQ(m.m_pWay2Msp[2], 0);
    EXPECT_EQ(m.m_pWay2Msp[3], 0);

    // The record follows the way the ground probe hits.
    ASSERT_EQ(m.CheckCollision(CQXVector(150, 10, 5), CQXVector(150, 10, -5), 0).result, 0);
    EXPECT_EQ(m.GetCurrentMspRecord(), (*m.m_pMspList)[0]);
    ASSERT_EQ(m.CheckCollision(CQXVector(250, 10, 5), CQXVector(250, 10, -5), 0).result, 0);
    EXPECT_EQ(m.m_sCurWayIndex, 3);
    EXPECT_EQ(m.GetCurrentMspRecord(), (*m.m_pMspList)[0]);   // no record: record 0
}

TEST_F(VisibilityFileTest, EmptyCountsLoadNothingAndAnswerOne)
{
    ASSERT_TRUE(qxt_WriteFile("gl/map/city.bin", qxt_BinFile({}, {})));
    MapWriter map = City();
    TestSceneMap m;
    MessageCapture messages;
    Load(m, map, 1);
    EXPECT_EQ(m.GetIsMspFile(), 1);
    EXPECT_TRUE(m.m_pMspList->empty());
    EXPECT_TRUE(m.m_pWayTypeList->empty());
    EXPECT_TRUE(messages.Texts().empty());
    // No record to walk.
    ASSERT_EQ(m.CheckCollision(CQXVector(50, 10, 5), CQXVector(50, 10, -5), 0).result, 0);
    EXPECT_EQ(m.GetCurrentMspRecord(), nullptr);
    EXPECT_EQ(m.CheckCollisionMsp(CQXVector(50, 60, 3), CQXVector(50, 40, 3), 1).result, -1);
}

TEST_F(VisibilityFileTest, MissingFileLeavesTheMapWithoutRecordsAndSilent)
{
    MapWriter map = City();
    TestSceneMap m;
    MessageCapture messages;
    Load(m, map, 1);
    EXPECT_EQ(m.GetIsMspFile(), 0);
    EXPECT_TRUE(m.m_pMspList->empty());
    EXPECT_EQ(m.m_pWay2Msp, nullptr);
    EXPECT_TRUE(messages.Texts().empty());
}

// A visibility file that is missing, a directory, or one this user may not
// read is named on stderr with the reason and what it means for the map
// (no box: the file's box texts are those of a damaged file); the map is
// left without records, and so draws nothing.
TEST_F(VisibilityFileTest, AFileThatCannotBeOpenedIsNamedWithTheReason)
{
    const struct {
        const char* what;
        const char* reason;
    } cases[] = { { "missing", "No such file or directory" }, { "a directory", "Is a directory" } };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        if (std::string(k.what) == "a directory") {
            ASSERT_TRUE(qxt_MakeDirs("gl/map/city.bin/inside"));
        }
        MapWriter map = City();
        TestSceneMap m;
        MessageCapture messages;
        testing::internal::CaptureStderr();
        Load(m, map, 1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, std::string("gl/map/city.bin: visibility file not loaded (") + k.reason +
                           "); the map has no visibility records and nothing of it is drawn\n");
        EXPECT_TRUE(messages.Texts().empty());
        EXPECT_EQ(m.GetIsMspFile(), 0);
        EXPECT_TRUE(m.m_pMspList->empty());
    }

    // Mode 000 stops a user who is not root: the file is read again by a
    // child process running as "nobody".
    qxt_OpenToNobody(m_dir);
    std::filesystem::remove_all("gl/map/city.bin");
    ASSERT_TRUE(qxt_WriteFile("gl/map/city.bin", qxt_BinFile({}, {})));
    chmod("gl/map/city.bin", 0000);
    MapWriter map = City();
    TestSceneMap m;
    Load(m, map, 0);
    const int code = qxt_RunAsNobody([&m] { return m.LoadBinFile() == 0 && m.m_pMspList->empty() ? 0 : 1; },
                                     "err.txt");
    chmod("gl/map/city.bin", 0644);
    EXPECT_EQ(code, 0);
    std::string err;
    qxt_ReadFile("err.txt", err);
    EXPECT_EQ(err, "gl/map/city.bin: visibility file not loaded (Permission denied); the map has no visibility "
                   "records and nothing of it is drawn\n");
}

// A file cut short keeps its way types and complete records (a count it
// does not hold reads as 0); a negative count refuses the file. Both are
// reported.
TEST_F(VisibilityFileTest, DamagedFilesKeepTheirCompleteRecordsWithAMessage)
{
    qxt_BinRecord r0{ 1, { { { 1, 2 }, { 3 }, {}, {}, {}, { 2 } } } };
    const std::string good = qxt_BinFile({ 5 }, { r0, r0 });   // records at 12 and 56, 100 bytes
    ASSERT_EQ(good.size(), 100u);
    auto withInt = [&](size_t offset, int32_t v) {
        std::string s = good;
        std::memcpy(&s[offset], &v, 4);
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
        int loaded;         // GetIsMspFile
        size_t records;     // complete records kept
        size_t types;       // way types kept
        const char* says;   // what the message says is wrong
    } cases[] = {
        { "empty file", std::string(), 1, 0, 0, "(the file ends in its way type count (0 bytes))" },
        { "cut inside the way types", good.substr(0, 6), 1, 0, 0, "(1 way types announced, room for 0 in its 6 bytes)" },
        { "cut before the record count", good.substr(0, 8), 1, 0, 1,
          "(the file ends in its record count at offset 8, after 1 way types)" },
        { "cut inside a record head", good.substr(0, 8 + 4 + 12), 1, 0, 1,
          "(record 1 of 2 at offset 12: the file ends in its head (12 of 28 bytes))" },
        { "cut after the first record", good.substr(0, 56), 1, 1, 1,
          "(record 2 of 2 at offset 56: the file ends in its head (0 of 28 bytes))" },
        { "cut inside a list", good.substr(0, good.size() - 2), 1, 1, 1,
          "(record 2 of 2 at offset 56: its list lengths give 4 entries (16 bytes), 14 bytes are left)" },
        { "way type count past the end", withInt(0, 1000000), 1, 0, 24,
          "(1000000 way types announced, room for 24 in its 100 bytes)" },
        { "record count past the end", withInt(8, 0x7FFFFFFF), 1, 2, 1,
          "(record 3 of 2147483647 at offset 100: the file ends in its head (0 of 28 bytes))" },
        { "list length past the end", withInt(12 + 4, 0x40000000), 1, 0, 1,
          "(record 1 of 2 at offset 12: its list lengths give 1073741826 entries (4294967304 bytes), 60 bytes are "
          "left)" },
        { "negative way type count", withInt(0, -1), 0, 0, 0, "(negative way type count -1)" },
        { "negative record count", withInt(8, -5), 0, 0, 0, "(negative record count -5 at offset 8)" },
        { "negative list length", withInt(56 + 8, -1), 0, 0, 0,
          "(record 2 of 2 at offset 56: negative length -1 of list 2)" },
        // The counts give the file's end: what follows is said, not read.
        { "bytes past the end", good + "xyz", 1, 2, 1,
          "(3 bytes past the 100 its counts give, from byte 100: 78 79 7a; not read)" },
        { "more bytes past the end", good + std::string(20, '\x01'), 1, 2, 1,
          "(20 bytes past the 100 its counts give, from byte 100: 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 01 "
          "...; not read)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(qxt_WriteFile("gl/map/city.bin", c.bytes));
        MapWriter map = City();
        TestSceneMap m;
        MessageCapture messages;
        Load(m, map, 1);
        EXPECT_EQ(m.GetIsMspFile(), c.loaded);
        ASSERT_EQ(m.m_pMspList->size(), c.records);
        EXPECT_EQ(m.m_pWayTypeList->size(), c.types);
        if (c.types == 1) {
            EXPECT_EQ(*m.m_pWayTypeList, Ints({ 5 }));
        }
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_NE(messages.Texts()[0].find("city.bin : Damaged File!!! " + std::string(c.says)), std::string::npos)
            << messages.Texts()[0];
        if (c.records == 0)
            continue;
        // A kept record is whole and serves its way: the wall of its
        // collision list stops a move across it.
        const MspNodeList_t* a = (*m.m_pMspList)[0];
        EXPECT_EQ(a->way, 1);
        EXPECT_EQ(*a->wayNear, Ints({ 1, 2 }));
        EXPECT_EQ(*a->wayFar, Ints({ 3 }));
        EXPECT_EQ(*a->collision, Ints({ 2 }));
        ASSERT_EQ(m.CheckCollision(CQXVector(150, 10, 5), CQXVector(150, 10, -5), 0).result, 0);
        EXPECT_EQ(m.GetCurrentMspRecord(), a);
        EXPECT_NE(m.CheckCollisionMsp(CQXVector(50, 60, 3), CQXVector(50, 40, 3), 1).result, -1);
    }
    // The whole file loads without a word.
    ASSERT_TRUE(qxt_WriteFile("gl/map/city.bin", good));
    MapWriter map = City();
    TestSceneMap m;
    MessageCapture messages;
    Load(m, map, 1);
    EXPECT_EQ(m.GetIsMspFile(), 1);
    EXPECT_EQ(m.m_pMspList->size(), 2u);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(VisibilityFileTest, MspTextRecords)
{
    MapWriter map = City();
    TestSceneMap m;
    Load(m, map);
    ASSERT_TRUE(qxt_WriteFile("gl/map/city.msp",
                              "junk *QX_MAIN_WAY WAY_0002\n"
                              "  *QX_SUB_COL { CPV_wall WAY_0003 }\n"
                              "*QX_SUB_END x\n"
                              "between\n"
                              "*QX_MAIN_WAY WAY_0003 stray\n"
                              "  *QX_SUB_WAY_NEAR { WAY_0001 }\n"
                              "  *QX_SUB_WAY_NEAR { WAY_0002 nobody }\n"
                              "  *QX_SUB_WAY_FAR { WAY_0003 } *QX_SUB_SOLID_NEAR { CPV_wall }\n"
                              "  *QX_SUB_SOLID_FAR { WAY_0001 } *QX_SUB_ALPHA { WAY_0002 }\n"
                              "*QX_SUB_END y\n"
                              "*QX_MAIN_WAY WAY_0001 *QX_SUB_COL { CPV_wall }\n"));   // never ended: dropped
    m.m_iMspLoaded = 0;
    ASSERT_EQ(m.LoadMspFile(), 1);
    ASSERT_EQ(m.m_pMspList->size(), 2u);
    const MspNodeList_t* a = (*m.m_pMspList)[0];
    EXPECT_EQ(a->way, 1);
    EXPECT_EQ(*a->collision, Ints({ 2, 3 }));
    EXPECT_TRUE(a->wayNear->empty() && a->wayFar->empty() && a->solidNear->empty() &&
                a->solidFar->empty() && a->alpha->empty());
    const MspNodeList_t* b = (*m.m_pMspList)[1];
    EXPECT_EQ(b->way, 3);
    EXPECT_EQ(*b->wayNear, Ints({ 1, 0 }));   // the second block replaced the first
    EXPECT_EQ(*b->wayFar, Ints({ 3 }));
    EXPECT_EQ(*b->solidNear, Ints({ 2 }));
    EXPECT_EQ(*b->solidFar, Ints({ 0 }));
    EXPECT_EQ(*b->alpha, Ints({ 1 }));
    EXPECT_TRUE(b->collision->empty());
    // The text form has no way types and leaves the flag and table alone.
    EXPECT_TRUE(m.m_pWayTypeList->empty());
    EXPECT_EQ(m.GetIsMspFile(), 0);
    EXPECT_EQ(m.m_pWay2Msp, nullptr);
    EXPECT_EQ(m.m_usNodeNum, 4);
    EXPECT_EQ(m.GetMspNodeName2Index("WAY_0003"), 3);
    EXPECT_EQ(m.GetMspNodeName2Index("way_0003"), 0);

    // A file that ends inside a block ends the reading there.
    ASSERT_TRUE(qxt_WriteFile("gl/map/city.msp", "*QX_MAIN_WAY WAY_0001 *QX_SUB_COL { CPV_wall"));
    m.DeleteMspData();
    ASSERT_EQ(m.LoadMspFile(), 1);
    EXPECT_TRUE(m.m_pMspList->empty());
    // Tokens longer than 63 characters are cut, not overrun.
    ASSERT_TRUE(qxt_WriteFile("gl/map/city.msp",
                              "*QX_MAIN_WAY " + std::string(500, 'W') + " *QX_SUB_END x"));
    ASSERT_EQ(m.LoadMspFile(), 1);
    ASSERT_EQ(m.m_pMspList->size(), 1u);
    EXPECT_EQ((*m.m_pMspList)[0]->way, 0);
    // No file: 0.
    TestSceneMap none;
    EXPECT_EQ(none.LoadMspFile(), 0);
    EXPECT_EQ(none.LoadBinFile(), 0);
}

TEST_F(VisibilityFileTest, MspMapHandsOutItsLists)
{
    MapWriter map = City();
    ASSERT_TRUE(map.save("gl/map/city.map"));
    CQXMspMap m;
    ASSERT_TRUE(m.LoadFile("gl/map/city.map"));
    m.Init(0);
    EXPECT_EQ(m.GetMspNodeObjList()->size(), 4u);
    EXPECT_EQ(*m.GetMspWAYIndex(), std::vector<short>({ 0, 1, 3 }));
    EXPECT_EQ(*m.GetMspCPVIndex(), std::vector<short>({ 2 }));
    EXPECT_TRUE(m.GetMspGrpIndex()->empty() && m.GetMspCPHIndex()->empty() &&
                m.GetMspCPAIndex()->empty() && m.GetMspALPIndex()->empty() &&
                m.GetMspLODIndex()->empty() && m.GetMspETCIndex()->empty() &&
                m.GetMspCPVEXTIndex()->empty());
    EXPECT_STREQ(m.GetMapFileName(), "gl/map/city.map");
}
