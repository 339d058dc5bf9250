// Scene map collision queries: hit classes, push vectors, crossing points,
// distances, the two-sided and jump flags, the node filters (rear box, way
// range), the edge rules of the node tests, the list and record walks, the
// jump-plane queries and the four-corner box test, on small cities written
// to disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QXModelPlane.h"
#include "SceneMapTestKit.h"

namespace {

class MapCollisionTest : public SceneMapTest {
protected:
    // The player at p with the game's ranges: the rear box spans 250 around p.
    void Player(TestSceneMap& m, float x, float y)
    {
        CQXVector p(x, y, 0);
        m.SetPlayerPos(p, 1200.0f, 500.0f, 250.0f);
    }
};

// A vertical probe through (x, y) from z + up to z - down.
CQXVector Top(float x, float y, float z = 10.0f) { return CQXVector(x, y, z); }
CQXVector Bottom(float x, float y, float z = -10.0f) { return CQXVector(x, y, z); }

}   // namespace

// ---- results and modes ---------------------------------------------------------

TEST_F(MapCollisionTest, FreshResultAndModesThatTestNothing)
{
    MapColSliding_t r;
    EXPECT_EQ(r.result, -1);
    EXPECT_VEC_NEAR(r.push, 0, 0, 0, 0);
    EXPECT_VEC_NEAR(r.point, 0, 0, 0, 0);
    EXPECT_EQ(r.distance, 0.0f);
    EXPECT_EQ(r.twoSided, 0);
    EXPECT_EQ(r.jump, 0);

    MapWriter map;
    map.way(1, 0, 0, 100, 100, 0);
    qxt_PlaceNode(map, { 50, 50, 0 });
    TestSceneMap m;
    Load(m, map);
    Player(m, 50, 50);
    // Mode 2 of the record queries and unknown modes test nothing.
    EXPECT_EQ(m.CheckCollisionMsp(Top(60, 30), Bottom(60, 30), 2).result, -1);
    EXPECT_EQ(m.CheckCollisionMsp(Top(60, 30), Bottom(60, 30), 7).result, -1);
    EXPECT_EQ(m.CheckCollision(Top(60, 30), Bottom(60, 30), 4).result, -1);
    EXPECT_EQ(m.m_sCurWayIndex, -1);
    EXPECT_EQ(m.m_pCurWayNode, nullptr);
}

TEST_F(MapCollisionTest, GroundProbeHitsTheWayAndRecordsIt)
{
    MapWriter map;
    map.wall("CPV_wall", 0, 0, 100, 0, 0, 10);   // 0
    qxt_PlaceNode(map, { 50, 0, 0 });
    map.way(1, 0, 0, 100, 100, 0);   // 1
    qxt_PlaceNode(map, { 50, 50, 0 });
    TestSceneMap m;
    Load(m, map);
    Player(m, 50, 50);

    MapColSliding_t r = m.CheckCollisionMsp(Top(60, 30), Bottom(60, 30), 0);
    ASSERT_EQ(r.result, 0);
    EXPECT_VEC_NEAR(r.push, 0, 0, 20, 1e-3);     // 2 x distance x the up normal
    EXPECT_VEC_NEAR(r.point, 60, 30, 0, 1e-3);   // the face under the start
    EXPECT_NEAR(r.distance, 10, 1e-3);
    EXPECT_EQ(r.twoSided, 0);
    EXPECT_EQ(r.jump, 0);
    EXPECT_EQ(m.m_pCurWayNode, m.Node(1));
    EXPECT_EQ(m.m_sCurWayIndex, 1);
    EXPECT_EQ(m.m_pWayHit->result, 0);
    EXPECT_VEC_NEAR(m.m_pWayHit->point, 60, 30, 0, 1e-3);
    EXPECT_STREQ(m.GetCollisionNodeName(), "WAY_0001");
    EXPECT_EQ(m.GetCollisionNodeIndex(), -1);

    // A hit on a wall is no way hit: the recorded way stays.
    r = m.CheckCollision(CQXVector(50, 10, 3), CQXVector(50, -10, 3), 1);
    ASSERT_EQ(r.result, 0);
    EXPECT_VEC_NEAR(r.push, 0, 20, 0, 1e-3);
    EXPECT_EQ(m.m_sCurWayIndex, 1);

    // Both ends above or below the way: the last face's class.
    EXPECT_EQ(m.CheckCollisionMsp(Top(60, 30, 10), Bottom(60, 30, 5), 0).result, 1);
    EXPECT_EQ(m.CheckCollisionMsp(Top(60, 30, -5), Bottom(60, 30, -10), 0).result, -1);
    // Crossing the way's plane outside its faces.
    EXPECT_EQ(m.CheckCollisionMsp(Top(160, 30), Bottom(160, 30), 0).result, 1);
}

TEST_F(MapCollisionTest, FirstStoredFaceWinsWhateverItsDistance)
{
    // Two faces of one way node under the probe: the lower one is stored
    // first and is reported although the upper one is nearer the start.
    MapWriter map;
    map.mesh("WAY_0001", { 0, 0, -5, 100, 0, -5, 100, 100, -5, 0, 0, 0, 100, 0, 0, 100, 100, 0 },
             { 0, 1, 2, 3, 4, 5 });
    qxt_PlaceNode(map, { 50, 50, 0 });
    TestSceneMap m;
    Load(m, map);
    Player(m, 50, 50);
    MapColSliding_t r = m.CheckCollisionMsp(Top(60, 30), Bottom(60, 30), 0);
    ASSERT_EQ(r.result, 0);
    EXPECT_VEC_NEAR(r.point, 60, 30, -5, 1e-3);
    EXPECT_NEAR(r.distance, 15, 1e-3);
}

TEST_F(MapCollisionTest, EdgeRulesOfTheNodeTestsAndTheOneFaceTest)
{
    MapWriter map;
    map.way(1, 0, 0, 100, 100, 0);
    qxt_PlaceNode(map, { 50, 50, 0 });
    TestSceneMap m;
    Load(m, map);
    Player(m, 50, 50);

    // A test point exactly on the face's edge x = 100.
    EXPECT_EQ(m.CheckCollisionMsp(Top(100, 30), Bottom(100, 30), 0).result, 0);   // test A
    MapColSliding_t one = m.CheckCollisionMspWayOnly(Top(100, 30), Bottom(100, 30), 0);
    EXPECT_EQ(one.result, 1);   // strict
    // Test B takes points up to 0.4 outside an edge.
    EXPECT_EQ(m.CheckCollision(Top(100.3f, 30), Bottom(100.3f, 30), 0).result, 0);
    EXPECT_EQ(m.CheckCollision(Top(100.5f, 30), Bottom(100.5f, 30), 0).result, 1);
    EXPECT_EQ(m.CheckCollisionMsp(Top(100.3f, 30), Bottom(100.3f, 30), 0).result, 1);
}

TEST_F(MapCollisionTest, WayOnlyProbeAnswersTheUnitNormalAndLeavesTheWayAlone)
{
    MapWriter map;
    map.way(1, 0, 0, 100, 100, 0);
    qxt_PlaceNode(map, { 50, 50, 0 });
    map.way(2, 100, 0, 200, 100, 0);
    qxt_PlaceNode(map, { 150, 50, 0 });
    TestSceneMap m;
    Load(m, map);
    MapColSliding_t r = m.CheckCollisionMspWayOnly(Top(160, 30, 3), Bottom(160, 30, -40), 0);
    ASSERT_EQ(r.result, 0);
    EXPECT_VEC_NEAR(r.push, 0, 0, 1, 1e-3);
    EXPECT_VEC_NEAR(r.point, 160, 30, 0, 1e-3);
    EXPECT_NEAR(r.distance, 6, 1e-3);
    EXPECT_EQ(r.twoSided, 0);
    EXPECT_EQ(r.jump, 0);
    EXPECT_EQ(m.m_sCurWayIndex, -1);
    EXPECT_EQ(m.m_pCurWayNode, nullptr);
    // Nothing tested: -1.
    EXPECT_EQ(m.CheckCollisionMspWayOnly(Top(900, 30), Bottom(900, 30), 0).result, -1);
}

// ---- node filters --------------------------------------------------------------

TEST_F(MapCollisionTest, RearBoxFilterIsStrict)
{
    MapWriter map;
    map.way(1, 0, 0, 100, 100, 0);
    qxt_PlaceNode(map, { 50, 50, 0 });
    TestSceneMap m;
    Load(m, map);
    struct Case {
        float px, py;
        short want;
    } cases[] = {
        { 50, 50, 0 },      // well inside
        { 299, 50, 0 },     // node 249 inside the lower x corner
        { 300, 50, -1 },    // node exactly on the lower x corner: not tested
        { -200, 50, -1 },   // exactly on the upper x corner
        { 50, 300, -1 },    // exactly on the lower y corner
        { 50, 299.5f, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.px);
        SCOPED_TRACE(c.py);
        Player(m, c.px, c.py);
        EXPECT_EQ(m.CheckCollisionMsp(Top(60, 30), Bottom(60, 30), 0).result, c.want);
        // Test B has no rear box.
        EXPECT_EQ(m.CheckCollision(Top(60, 30), Bottom(60, 30), 0).result, 0);
    }
}

TEST_F(MapCollisionTest, WayRangeTruncatesTheDistance)
{
    MapWriter map;
    map.way(1, 0, 0, 400, 100, 0);
    qxt_PlaceNode(map, { 50, 50, 0 });
    TestSceneMap m;
    Load(m, map);
    Player(m, 50, 50);
    // 300.9 from the node truncates to 300: tested; 301 is skipped.
    EXPECT_EQ(m.CheckCollisionMsp(Top(350.9f, 30), Bottom(350.9f, 30), 0).result, 0);
    EXPECT_EQ(m.CheckCollisionMsp(Top(351, 30), Bottom(351, 30), 0).result, -1);
    EXPECT_EQ(m.CheckCollisionMspWayOnly(Top(350.9f, 30), Bottom(350.9f, 30), 0).result, 0);
    EXPECT_EQ(m.CheckCollisionMspWayOnly(Top(351, 30), Bottom(351, 30), 0).result, -1);
    // The WAY walk of test B has no range.
    EXPECT_EQ(m.CheckCollision(Top(351, 30), Bottom(351, 30), 0).result, 0);
}

TEST_F(MapCollisionTest, ModeTwoFallsBackOnlyWhenTheWayWalkEndedOnMinusOne)
{
    for (int far = 0; far < 2; far++) {
        SCOPED_TRACE(far);
        MapWriter map;
        map.way(1, 0, 0, 100, 100, 0);
        // In range of the segment's start, or 350 away (skipped).
        qxt_PlaceNode(map, { far ? 400.0f : 50.0f, 50, 0 });
        map.wall("CPV_wall", 0, 0, 100, 0, 0, 10);
        qxt_PlaceNode(map, { 50, 0, 0 });
        TestSceneMap m;
        Load(m, map, 0, far ? "far" : "near");
        Player(m, 50, 50);
        // The segment runs above the way (class 1) and through the wall.
        MapColSliding_t r = m.CheckCollision(CQXVector(50, 10, 3), CQXVector(50, -10, 3), 2);
        EXPECT_EQ(r.result, far ? 0 : 1);
    }
}

TEST_F(MapCollisionTest, OtherListsAreWalkedInOrderAndTwoSidedIsReported)
{
    MapWriter map;
    map.wall("CPH_2_hidden", 0, 0, 100, 0, 0, 10);   // 0: CPH list, two-sided
    qxt_PlaceNode(map, { 50, 0, 0 });
    map.wall("CPA_rail", 0, -2, 100, -2, 0, 10);   // 1: CPA list
    qxt_PlaceNode(map, { 50, -2, 0 });
    map.wall("CPV_front", 0, -4, 100, -4, 0, 10);   // 2: CPV list, walked first
    qxt_PlaceNode(map, { 50, -4, 0 });
    TestSceneMap m;
    Load(m, map);
    Player(m, 50, 0);
    // Coming from the front side of all three: the CPV wall is reported
    // although the segment meets the others first.
    MapColSliding_t r = m.CheckCollision(CQXVector(50, 10, 3), CQXVector(50, -10, 3), 1);
    ASSERT_EQ(r.result, 0);
    EXPECT_VEC_NEAR(r.point, 50, -4, 3, 1e-3);
    EXPECT_EQ(r.twoSided, 0);
    EXPECT_NEAR(r.distance, 14, 1e-3);
    // Only the hidden two-sided wall in the way.
    r = m.CheckCollision(CQXVector(50, 1, 3), CQXVector(50, -1, 3), 1);
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(r.twoSided, 1);
    EXPECT_VEC_NEAR(r.point, 50, 0, 3, 1e-3);
    // From behind the wall: the distance is negative, push still toward the start.
    r = m.CheckCollision(CQXVector(50, -1, 3), CQXVector(50, 1, 3), 1);
    ASSERT_EQ(r.result, 0);
    EXPECT_NEAR(r.distance, -1, 1e-3);
    EXPECT_VEC_NEAR(r.push, 0, -2, 0, 1e-3);
    // The camera walk is the same walk.
    EXPECT_EQ(m.CheckCollisionCamera(CQXVector(50, 1, 3), CQXVector(50, -1, 3)).twoSided, 1);
}

TEST_F(MapCollisionTest, CameraNodeTestRemembersAnyHitNode)
{
    MapWriter map;
    map.wall("CPV_wall", 0, 0, 100, 0, 0, 10);
    qxt_PlaceNode(map, { 50, 0, 0 });
    TestSceneMap m;
    Load(m, map);
    Player(m, 50, 0);
    MapColSliding_t r = m.CheckCollisionCameraSub(m.Node(0), CQXVector(50, 5, 3), CQXVector(50, -5, 3), 0);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(m.m_pCurWayNode, m.Node(0));
    EXPECT_EQ(m.m_sCurWayIndex, -1);
    // A miss clears it.
    r = m.CheckCollisionCameraSub(m.Node(0), CQXVector(50, 5, 3), CQXVector(50, 4, 3), 0);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(m.m_pCurWayNode, nullptr);
}

// ---- jump planes ---------------------------------------------------------------

TEST_F(MapCollisionTest, JumpPlanesUnderTheWay)
{
    MapWriter map;
    map.way(1, 0, 0, 100, 100, 0);   // 0
    qxt_PlaceNode(map, { 50, 50, 0 });
    map.mesh("CPV_JP1_ramp", { 0, 0, 1, 10, 0, 1, 10, 10, 1 }, { 0, 1, 2 }, 0, "WAY_0001");   // 1
    qxt_PlaceNode(map, { 5, 5, 1 });
    map.mesh("CPV_UP_step", { 20, 0, 1, 30, 0, 1, 30, 10, 1 }, { 0, 1, 2 }, 0, "WAY_0001");   // 2
    qxt_PlaceNode(map, { 25, 5, 1 });
    map.mesh("CPV_JP0_low", { 40, 0, 1, 50, 0, 1, 50, 10, 1 }, { 0, 1, 2 }, 0, "WAY_0001");   // 3
    qxt_PlaceNode(map, { 45, 5, 1 });
    map.way(2, 200, 0, 300, 100, 0);   // 4: no children
    qxt_PlaceNode(map, { 250, 50, 0 });
    TestSceneMap m;
    Load(m, map);
    ASSERT_EQ(m.Node(0)->m_uiChildNum, 3u);
    Player(m, 50, 50);

    // Before any way hit: the stored (fresh) way hit.
    MapColSliding_t r = m.CheckCollisionMsp(Top(8, 2, 3), Bottom(8, 2, -3), 3);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(m.GetJumpPlatForm(), 0);

    // The ground probe records the way; the jump query then finds the ramp.
    ASSERT_EQ(m.CheckCollisionMsp(Top(8, 2), Bottom(8, 2), 0).result, 0);
    r = m.CheckCollisionMsp(Top(8, 2, 3), Bottom(8, 2, -3), 3);
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(r.jump, 1);
    EXPECT_VEC_NEAR(r.point, 8, 2, 1, 1e-3);
    EXPECT_EQ(m.GetJumpPlatForm(), 2);
    r = m.CheckCollisionMsp(Top(48, 2, 3), Bottom(48, 2, -3), 3);
    EXPECT_EQ(r.jump, 1);
    EXPECT_EQ(m.GetJumpPlatForm(), 1);
    r = m.CheckCollisionMsp(Top(28, 2, 3), Bottom(28, 2, -3), 3);
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(r.jump, 0);
    EXPECT_EQ(m.GetJumpPlatForm(), 3);

    // On the way itself: the stored way hit, jump cleared.
    m.m_pWayHit->jump = 1;
    r = m.CheckCollisionMsp(Top(80, 20, 3), Bottom(80, 20, -3), 3);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.jump, 0);
    EXPECT_EQ(m.m_pWayHit->jump, 0);
    EXPECT_VEC_NEAR(r.point, 8, 2, 0, 1e-3);   // the way hit of the probe, not this segment
    EXPECT_EQ(m.GetJumpPlatForm(), 0);

    // A way without children answers its way hit and clears the platform.
    ASSERT_EQ(m.CheckCollision(Top(260, 20), Bottom(260, 20), 0).result, 0);
    EXPECT_EQ(m.m_sCurWayIndex, 4);
    m.SetJumpPlatForm(2);
    r = m.CheckCollisionMsp(Top(260, 20, 3), Bottom(260, 20, -3), 3);
    EXPECT_EQ(r.jump, 0);
    EXPECT_VEC_NEAR(r.point, 260, 20, 0, 1e-3);
    EXPECT_EQ(m.GetJumpPlatForm(), 0);

    // The mode-3 walk of the list queries: way, then its children by test A.
    m.SetJumpPlatForm(0);
    r = m.CheckCollision(Top(8, 2, 3), Bottom(8, 2, -3), 3);
    EXPECT_EQ(r.result, 0);
    EXPECT_VEC_NEAR(r.point, 8, 2, 1, 1e-3);
    EXPECT_EQ(m.GetJumpPlatForm(), 1);
    r = m.CheckCollision(Top(80, 20, 3), Bottom(80, 20, -3), 3);
    EXPECT_VEC_NEAR(r.point, 80, 20, 0, 1e-3);
    EXPECT_EQ(m.GetJumpPlatForm(), 0);
}

// ---- record walks --------------------------------------------------------------

TEST_F(MapCollisionTest, RecordWalksTestTheCurrentWaysCollisionList)
{
    MapWriter map;
    map.way(1, 0, 0, 100, 100, 0);   // 0
    qxt_PlaceNode(map, { 50, 50, 0 });
    map.wall("CPV_wall", 0, 50, 100, 50, 0, 10);   // 1, far outside any rear box
    qxt_PlaceNode(map, { 5000, 5000, 0 });
    map.wall("CPV_other", 0, 20, 100, 20, 0, 10);   // 2, in no list
    qxt_PlaceNode(map, { 50, 20, 0 });
    // The collision list holds an entry past the node list, then the wall.
    qxt_BinRecord rec{ 0, { { { 0 }, {}, {}, {}, {}, { 999, -1, 1 } } } };
    ASSERT_TRUE(qxt_WriteFile("gl/map/city.bin", qxt_BinFile({ 3 }, { rec })));
    TestSceneMap m;
    Load(m, map, 1);
    ASSERT_EQ(m.GetIsMspFile(), 1);
    Player(m, 50, 50);

    // No way hit yet: nothing to walk.
    EXPECT_EQ(m.GetCurrentMspRecord(), nullptr);
    EXPECT_EQ(m.CheckCollisionMsp(CQXVector(50, 60, 3), CQXVector(50, 40, 3), 1).result, -1);

    ASSERT_EQ(m.CheckCollisionMsp(Top(50, 70), Bottom(50, 70), 0).result, 0);
    ASSERT_NE(m.GetCurrentMspRecord(), nullptr);
    MapColSliding_t r = m.CheckCollisionMsp(CQXVector(50, 60, 3), CQXVector(50, 40, 3), 1);
    ASSERT_EQ(r.result, 0);
    EXPECT_VEC_NEAR(r.point, 50, 50, 3, 1e-3);
    EXPECT_EQ(m.m_usCurNodeIndex, 1);
    // The other wall is in no collision list: the listed wall's faces,
    // both ends behind them, give -1.
    EXPECT_EQ(m.CheckCollisionMsp(CQXVector(50, 30, 3), CQXVector(50, 10, 3), 1).result, -1);

    // The box walk over the same list.
    float hx = 1, hy = 1;
    r = m.CheckCollisionAreaMsp(CQXVector(50, 52, 0), CQXVector(50, 49.5f, 0), hx, hy, 0.5f);
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(m.m_pLastAreaNode, m.Node(1));
}

TEST_F(MapCollisionTest, RecordWalksWithoutVisibilityFileHitNothing)
{
    MapWriter map;
    map.way(1, 0, 0, 100, 100, 0);
    qxt_PlaceNode(map, { 50, 50, 0 });
    map.wall("CPV_wall", 0, 50, 100, 50, 0, 10);
    qxt_PlaceNode(map, { 50, 50, 0 });
    TestSceneMap m;
    Load(m, map, 1);
    EXPECT_EQ(m.GetIsMspFile(), 0);
    Player(m, 50, 50);
    ASSERT_EQ(m.CheckCollisionMsp(Top(50, 70), Bottom(50, 70), 0).result, 0);
    EXPECT_EQ(m.CheckCollisionMsp(CQXVector(50, 60, 3), CQXVector(50, 40, 3), 1).result, -1);
    float hx = 1, hy = 1;
    EXPECT_EQ(m.CheckCollisionAreaMsp(CQXVector(50, 52, 0), CQXVector(50, 49, 0), hx, hy, 0.5f).result, -1);
}

// ---- box test ----------------------------------------------------------------

TEST_F(MapCollisionTest, BoxCornerThatHitsTurnsTheHalfSizes)
{
    MapWriter map;
    // A wall along y = 10 facing -y (toward the box).
    map.wall("CPV_w", 50, 10, -50, 10, 0, 10);
    qxt_PlaceNode(map, { 0, 10, 0 });
    TestSceneMap m;
    Load(m, map);
    Player(m, 0, 0);

    // Moving +y: the first corner with +hy is the second, (-hx, +hy):
    // only the x half size is negated.
    float hx = 1, hy = 1;
    MapColSliding_t r = m.CheckCollisionArea(CQXVector(0, 8, 0), CQXVector(0, 9.5f, 0), hx, hy, 0.5f);
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(hx, -1.0f);
    EXPECT_EQ(hy, 1.0f);
    EXPECT_VEC_NEAR(r.push, 0, -1, 0, 1e-3);   // unit normal toward the start
    EXPECT_NEAR(r.distance, 2, 1e-3);          // twice the start corner's distance
    EXPECT_VEC_NEAR(r.point, -1, 10, 0.5f, 1e-3);
    EXPECT_EQ(r.twoSided, 0);
    EXPECT_EQ(m.m_pLastAreaNode, m.Node(0));

    // The next call starts from the first corner with the changed signs:
    // (-hx, +hy) is now (+1, +1), and hits again.
    r = m.CheckCollisionArea(CQXVector(0, 8, 0), CQXVector(0, 9.5f, 0), hx, hy, 0.5f);
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(hx, 1.0f);
    EXPECT_VEC_NEAR(r.point, 1, 10, 0.5f, 1e-3);

    // Moving -x into a wall along x = -10 facing +x: the first corner is
    // (-hx, -hy), both negated.
    MapWriter map2;
    map2.wall("CPV_w", -10, 50, -10, -50, 0, 10);
    qxt_PlaceNode(map2, { -10, 0, 0 });
    TestSceneMap m2;
    Load(m2, map2, 0, "second");
    Player(m2, 0, 0);
    hx = 1;
    hy = 1;
    r = m2.CheckCollisionArea(CQXVector(-8, 0, 0), CQXVector(-9.5f, 0, 0), hx, hy, 0.5f);
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(hx, -1.0f);
    EXPECT_EQ(hy, -1.0f);

    // A miss changes nothing and holds the last corner's class.
    hx = 1;
    hy = 1;
    r = m2.CheckCollisionArea(CQXVector(-5, 0, 0), CQXVector(-6, 0, 0), hx, hy, 0.5f);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(hx, 1.0f);
    EXPECT_EQ(hy, 1.0f);
}

TEST_F(MapCollisionTest, BoxTestOnAPlacedModelsPlanes)
{
    MapWriter map;
    map.way(1, 0, 0, 1, 1, 0);
    TestSceneMap m;
    Load(m, map);
    CQXModelPlane model;
    model.m_pPlane = new CQXPlane[1];
    model.m_usPlaneNum = 1;
    model.m_pPlane[0].MakeEquation(CQXVector(50, 10, 0), CQXVector(-50, 10, 10), CQXVector(-50, 10, 0));
    float hx = 1, hy = 1;
    MapColSliding_t r = m.CheckCollisionAreaSubMdn(&model, CQXVector(0, 8, 0), CQXVector(0, 9.5f, 0), hx, hy, 0.5f);
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(hx, -1.0f);
    EXPECT_EQ(hy, 1.0f);
    EXPECT_EQ(m.m_pLastAreaNode, nullptr);
    EXPECT_EQ(m.CheckCollisionAreaSubMdn(nullptr, CQXVector(0, 8, 0), CQXVector(0, 9.5f, 0), hx, hy, 0.5f).result, -1);
}

// ---- maps without collision faces ------------------------------------------------

TEST_F(MapCollisionTest, NodesWithoutFaceRecordsAndEmptyMapsAnswerFreshResults)
{
    // Nodes named as collision planes that have no face records: a mesh
    // written without them, a helper and a camera.
    MapWriter map;
    map.chunks().mesh("CPV_bare", "Scene Root");
    map.chunks().nodeTM(qxt_NodeTM({ 0, 0, 0 })).localTM(qxt_NodeTM({ 0, 0, 0 })).pivotOffset(qxt_PivotTranslate());
    map.chunks().mapInfo(3, 1).vertices({ 0, -5, -5, 0, 5, -5, 0, 0, 5 }).faces({ 0, 1, 2 });
    map.helper("COL_dummy", { 0, 0, 0 });
    map.camera("CPV_cam", { 0, 1, 0 }, { 0, 0, 0 });
    map.helper("WAY_helper", { 0, 0, 0 });
    TestSceneMap m;
    Load(m, map);
    ASSERT_EQ(m.m_pCPVList->size(), 3u);
    Player(m, 1, 1);
    float hx = 1, hy = 1;
    for (short mode = 0; mode < 4; mode++) {
        EXPECT_EQ(m.CheckCollision(CQXVector(-5, 0, 0), CQXVector(5, 0, 0), mode).result, -1) << mode;
        EXPECT_EQ(m.CheckCollisionMsp(CQXVector(-5, 0, 0), CQXVector(5, 0, 0), mode).result, -1) << mode;
    }
    EXPECT_EQ(m.CheckCollisionArea(CQXVector(-5, 0, 0), CQXVector(5, 0, 0), hx, hy, 0).result, -1);
    EXPECT_EQ(m.CheckCollisionMspWayOnly(CQXVector(0, 0, 5), CQXVector(0, 0, -5), 0).result, -1);
    EXPECT_EQ(m.CheckCollisionSubMsp(nullptr, CQXVector(), CQXVector(1, 1, 1), 0).result, -1);

    MapWriter empty;
    TestSceneMap e;
    Load(e, empty, 1, "empty");
    for (short mode = 0; mode < 4; mode++) {
        EXPECT_EQ(e.CheckCollision(CQXVector(-5, 0, 0), CQXVector(5, 0, 0), mode).result, -1);
        EXPECT_EQ(e.CheckCollisionMsp(CQXVector(-5, 0, 0), CQXVector(5, 0, 0), mode).result, -1);
    }
    EXPECT_EQ(e.CheckCollisionAreaMsp(CQXVector(-5, 0, 0), CQXVector(5, 0, 0), hx, hy, 0).result, -1);
}
