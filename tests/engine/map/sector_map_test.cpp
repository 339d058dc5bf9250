// Tests of the sector map's beam inspection on the real GL context: which
// ways the beams' ground probes add to a sector, the nearest crossing, the
// beams drawn as lines, and settings or start ways that would not end or
// name no node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneMapTestKit.h"

namespace {

// Faces of a vertical wall over x = const from y0 to y1, z -10 to 10,
// facing -x (toward the first way), appended to a mesh's arrays.
void WallAtX(float x, float y0, float y1, std::vector<float>& xyz, std::vector<uint32_t>& faces)
{
    const uint32_t b = (uint32_t)(xyz.size() / 3);
    xyz.insert(xyz.end(), { x, y0, -10, x, y1, -10, x, y1, 10, x, y0, 10 });
    faces.insert(faces.end(), { b, b + 2, b + 1, b, b + 3, b + 2 });
}

class SectorMapTest : public SceneMapTest {
protected:
    void SetUp() override
    {
        SceneMapTest::SetUp();
        glViewport(0, 0, 640, 480);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2000, 2000, -2000, 2000, -10000, 10000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // The city: way 1 (0..100 square), way 2 east of it up to x = 200 and
    // wider in y, way 3 east of way 2; the node indices are 0, 1, 2.
    void Ways(MapWriter& w)
    {
        w.way(1, 0, 0, 100, 100, 0).way(2, 100, -50, 200, 150, 0).way(3, 200, -50, 300, 150, 0);
    }

    void Load(CQXSectorMap& m, MapWriter& w)
    {
        ASSERT_TRUE(w.save("gl/map/sector.map"));
        ASSERT_TRUE(m.LoadFile("gl/map/sector.map"));
        m.Init(0);
    }

    // Beam settings: angle step, face step, beam length.
    void Flags(CQXSectorMap& m, float angleStep, float faceStep, float length = 500.0f)
    {
        SEC_Flag_t f = { angleStep, 0.0f, faceStep, length };
        m.SetFlag(f);
    }

    // Runs one inspection; answers the lines it drew.
    size_t Inspect(CQXSectorMap& m, int way)
    {
        qxt_BeginFeedback();
        m.SetCreateBeamInspection(way);
        bool ok = true;
        std::vector<qxt_FeedbackItem> items = qxt_EndFeedback(&ok);
        EXPECT_TRUE(ok);
        size_t lines = 0;
        for (const qxt_FeedbackItem& it : items)
            if (it.token == GL_LINE_TOKEN || it.token == GL_LINE_RESET_TOKEN)
                lines++;
        return lines;
    }

    std::vector<short> Ways(const SEC_List_t* s) { return s->way; }
};

}   // namespace

TEST_F(SectorMapTest, ProbesBackFromTheWallAddTheWaysTheyLandOn)
{
    MapWriter w;
    Ways(w);
    std::vector<float> xyz;
    std::vector<uint32_t> faces;
    WallAtX(190, -100, 200, xyz, faces);
    w.mesh("CPV_wall", xyz, faces);
    CQXSectorMap m;
    Load(m, w);
    Flags(m, 90.0f, 1.0f);

    // Two faces of three corners, four beams each, one collision node.
    EXPECT_EQ(Inspect(m, 0), 24u);
    ASSERT_EQ(m.GetSectorList()->size(), 1u);
    const SEC_List_t* s = (*m.GetSectorList())[0];
    EXPECT_EQ(s->name, "WAY_0001");
    EXPECT_EQ(Ways(s), std::vector<short>({ 0, 1 }));
    EXPECT_FLOAT_EQ(qxt_GetFloat(GL_LINE_WIDTH), 20.0f);
    // The last beam started at the last corner of face 1 and ran toward -x.
    const CQXVector* cp = m.GetCheckPoint();
    EXPECT_VEC_NEAR(cp[0], 0, 100, 0, 1e-4);
    EXPECT_VEC_NEAR(cp[1], -500, 100, 0, 0.5);
    EXPECT_VEC_NEAR(cp[2], 0, 100, 0, 1e-4);
}

TEST_F(SectorMapTest, TheNearestCrossingOfANodeIsProbedBack)
{
    MapWriter w;
    Ways(w);
    // One collision node of two walls, the farther stored first: probing
    // back from it would reach way 3.
    std::vector<float> xyz;
    std::vector<uint32_t> faces;
    WallAtX(250, -100, 200, xyz, faces);
    WallAtX(190, -100, 200, xyz, faces);
    w.mesh("COL_walls", xyz, faces);
    CQXSectorMap m;
    Load(m, w);
    Flags(m, 90.0f, 1.0f);
    Inspect(m, 0);
    EXPECT_EQ(Ways((*m.GetSectorList())[0]), std::vector<short>({ 0, 1 }));
}

TEST_F(SectorMapTest, ABeamThatCrossesNothingTriesTheNextNode)
{
    MapWriter w;
    Ways(w);
    std::vector<float> aside, wall;
    std::vector<uint32_t> asideFaces, wallFaces;
    WallAtX(1000, 1000, 1100, aside, asideFaces);   // crossed by no beam
    WallAtX(190, -100, 200, wall, wallFaces);
    w.mesh("CPV_aside", aside, asideFaces).mesh("CPV_wall", wall, wallFaces);
    CQXSectorMap m;
    Load(m, w);
    Flags(m, 90.0f, 1.0f);
    // Every beam is drawn against both nodes.
    EXPECT_EQ(Inspect(m, 0), 48u);
    EXPECT_EQ(Ways((*m.GetSectorList())[0]), std::vector<short>({ 0, 1 }));
}

TEST_F(SectorMapTest, EachInspectionAddsASector)
{
    MapWriter w;
    Ways(w);
    std::vector<float> xyz;
    std::vector<uint32_t> faces;
    WallAtX(190, -100, 200, xyz, faces);
    w.mesh("CPV_wall", xyz, faces);
    CQXSectorMap m;
    Load(m, w);
    Flags(m, 90.0f, 1.0f);
    Inspect(m, 0);
    Inspect(m, 1);
    Inspect(m, 0);
    std::vector<SEC_List_t*>& list = *m.GetSectorList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1]->name, "WAY_0002");
    ASSERT_FALSE(list[1]->way.empty());
    EXPECT_EQ(list[1]->way[0], 1);
    EXPECT_EQ(Ways(list[2]), std::vector<short>({ 0, 1 }));
    EXPECT_EQ(m.GetWayIndexSize(), 3);
    EXPECT_STREQ(m.GetNodeIndex(3)->m_pNodeName, "CPV_wall");
}

TEST_F(SectorMapTest, StepsAndStartWaysThatWouldNotWorkAreHandled)
{
    MapWriter w;
    Ways(w);
    std::vector<float> xyz;
    std::vector<uint32_t> faces;
    WallAtX(190, -100, 200, xyz, faces);
    w.mesh("CPV_wall", xyz, faces);
    CQXSectorMap m;
    Load(m, w);

    // A face step of 2 inspects face 0 only.
    Flags(m, 90.0f, 2.0f);
    EXPECT_EQ(Inspect(m, 0), 12u);
    // A face step below 1 is taken as 1 and an angle step that does not
    // advance casts one beam per corner: the inspection ends.
    Flags(m, 0.0f, 0.0f);
    EXPECT_EQ(Inspect(m, 0), 6u);
    Flags(m, -90.0f, 0.5f);
    EXPECT_EQ(Inspect(m, 0), 6u);
    Flags(m, NAN, NAN);
    EXPECT_EQ(Inspect(m, 0), 6u);
    // A step finer than the sine table turns by the table's step: 23040
    // beams per corner (drawn outside feedback, too many to count there).
    Flags(m, 1e-30f, 2.0f);
    m.SetCreateBeamInspection(0);
    EXPECT_EQ(Ways(m.GetSectorList()->back()), std::vector<short>({ 0, 1 }));
    EXPECT_EQ(m.GetSectorList()->size(), 5u);

    // A beam length past any integer gives beams of length 0: they cross
    // nothing.
    Flags(m, 90.0f, 1.0f, 1e20f);
    m.SetCreateBeamInspection(0);
    Flags(m, 90.0f, 1.0f, NAN);
    m.SetCreateBeamInspection(0);
    ASSERT_EQ(m.GetSectorList()->size(), 7u);
    EXPECT_EQ(Ways((*m.GetSectorList())[5]), std::vector<short>({ 0 }));
    EXPECT_EQ(Ways((*m.GetSectorList())[6]), std::vector<short>({ 0 }));

    // A start way outside the node list adds no sector.
    EXPECT_EQ(Inspect(m, -1), 0u);
    EXPECT_EQ(Inspect(m, 4), 0u);
    EXPECT_EQ(Inspect(m, 70000), 0u);
    EXPECT_EQ(m.GetSectorList()->size(), 7u);
    EXPECT_EQ(m.GetNodeIndex(-1), nullptr);
    EXPECT_EQ(m.GetNodeIndex(4), nullptr);
}
