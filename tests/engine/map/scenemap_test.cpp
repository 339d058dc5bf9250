// Scene map object: construction values, the per-frame player boxes and
// camera heading, the start camera, the culling projection and the
// settings.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "QXLine.h"
#include "QXMatrix.h"
#include "SceneMapTestKit.h"

namespace {

// Adds nothing to the shared fixture; deriving from it gives these tests a suite name of their
// own.
class SceneMapObjectTest : public SceneMapTest {};

}   // namespace

TEST_F(SceneMapObjectTest, ConstructionValues)
{
    TestSceneMap m;
    // -1 stands for "no way yet", because 0 is a valid index: it is the first node of a loaded
    // map.
    EXPECT_EQ(m.m_sCurWayIndex, -1);
    EXPECT_EQ(m.m_pCurWayNode, nullptr);
    EXPECT_EQ(m.m_sLodLength, 200);
    EXPECT_EQ(m.m_fFarDistance, 1000.0f);
    EXPECT_EQ(m.m_fPullBack, 4.0f);
    EXPECT_EQ(m.m_iRearRange, 200);
    EXPECT_EQ(m.GetIsMspFile(), 0);
    EXPECT_EQ(m.GetMsp_WayType(), 0);
    EXPECT_EQ(m.GetJumpPlatForm(), 0);
    EXPECT_EQ(m.GetTotFaceNumber(), 0);
    EXPECT_EQ(m.GetTotVertsNumber(), 0);
    // The record list and the way hit exist straight after construction. Both are dereferenced
    // here although no map has been loaded.
    EXPECT_TRUE(m.m_pMspList->empty());
    EXPECT_VEC_NEAR(m.m_pWayHit->push, 0, 0, 0, 0);
    EXPECT_EQ(m.GetCollisionNodeName(), nullptr);
    EXPECT_EQ(m.GetCollisionNodeIndex(), -1);
    m.SetLodLength(150);
    // This call writes the rear range, the same field that SetUpdate and SetPlayerPos overwrite,
    // so the value lasts only until the next of those calls.
    m.InitMspRangeSubNode(99);
    m.SetJumpPlatForm(3);
    EXPECT_EQ(m.m_sLodLength, 150);
    EXPECT_EQ(m.m_iRearRange, 99);
    EXPECT_EQ(m.GetJumpPlatForm(), 3);
}

TEST_F(SceneMapObjectTest, SetUpdatePlacesTheBoxesAndTheCamera)
{
    TestSceneMap m;
    CQXVector eye(1000, 1800, 100), target(1000, 2000, 0), player(1000, 2000, 5);
    // After the three vectors come the front range 1200, the side range 500, the rear range 250
    // and the update flag.
    MAP_UPDATA_t up = { &eye, &target, &player, 1200.0f, 500.0f, 250.0f, 1 };
    m.SetUpdate(&up);
    // The map keeps the address of the caller's struct, so the struct has to outlive any later use
    // of m_pUpdate.
    EXPECT_EQ(m.m_pUpdate, &up);
    EXPECT_EQ(m.m_iUpdateFlag, 1);
    // Each box is the player position plus and minus its range in x and y: 1000 - 1200 = -200 and
    // 2000 - 1200 = 800. The z of both corners stays the player's own 5, so the boxes are flat.
    EXPECT_VEC_NEAR(m.m_vFrontMin, -200, 800, 5, 0);
    EXPECT_VEC_NEAR(m.m_vFrontMax, 2200, 3200, 5, 0);
    EXPECT_VEC_NEAR(m.m_vRearMin, 750, 1750, 5, 0);
    EXPECT_VEC_NEAR(m.m_vRearMax, 1250, 2250, 5, 0);
    EXPECT_EQ(m.m_iRearRange, 250);
    EXPECT_EQ(m.m_fRangeSide, 500.0f);
    EXPECT_VEC_NEAR(*m.m_pCameraPos, 1000, 1800, 100, 0);
    EXPECT_VEC_NEAR(*m.m_pCameraTarget, 1000, 2000, 0, 0);
    EXPECT_VEC_NEAR(m.m_pCameraLine->m_vOrigin, 1000, 1800, 100, 0);

    // The rear range is truncated toward zero.
    CQXVector p(0, 0, 0);
    m.SetPlayerPos(p, 1, 1, 180.9f);
    EXPECT_EQ(m.m_iRearRange, 180);
}

TEST_F(SceneMapObjectTest, CameraHeadingFollowsTheViewDirection)
{
    // The heading is the angle between the view direction and +y in degrees, negative toward +x
    // and positive toward -x.
    struct Case {
        CQXVector dir;
        float heading;
    } cases[] = {
        { CQXVector(0, 1, 0), 0.0f },
        { CQXVector(1, 0, 0), -90.0f },
        { CQXVector(-1, 0, 0), 90.0f },
        { CQXVector(0, -1, 0), 180.0f },
        { CQXVector(1, 1, 0), -45.0f },
    };
    TestSceneMap m;
    CQXVector player(0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        // The eye lies off the origin and away from the player, so the expected headings come out
        // only if the angle is taken from target minus eye.
        CQXVector eye(10, 20, 5), target = eye + c.dir * 100.0f;
        MAP_UPDATA_t up = { &eye, &target, &player, 1200.0f, 500.0f, 250.0f, 0 };
        m.SetUpdate(&up);
        EXPECT_NEAR(m.m_fCameraAngle, c.heading, 0.05);
    }
    // Looking down as well gives a larger magnitude than the level heading.
    // Half-way between +x and +y (-45 level), tilted 45 degrees down: the
    // angle of (0.5, 0.5, -0.707) to +y is 60.
    CQXVector eye(0, 0, 141.42f), target(100, 100, 0);
    MAP_UPDATA_t up = { &eye, &target, &player, 1200.0f, 500.0f, 250.0f, 0 };
    m.SetUpdate(&up);
    EXPECT_NEAR(m.m_fCameraAngle, -60.0f, 0.05);
}

TEST_F(SceneMapObjectTest, StartCameraArmAndHeading)
{
    TestSceneMap m;
    // pos is the camera's offset from the target. The expected eye is also an offset, not a world
    // position, and it is always level.
    struct Case {
        CQXVector pos;
        float heading;
        CQXVector eye;
        unsigned arm;
    } cases[] = {
        { CQXVector(0, 200, 0), 0.0f, CQXVector(0, 200, 0), 200 },      // +y
        { CQXVector(200, 0, 0), -90.0f, CQXVector(200, 0, 0), 200 },    // +x
        { CQXVector(-200, 0, 0), 90.0f, CQXVector(-200, 0, 0), 200 },   // -x
        { CQXVector(0, 0, 200), -90.0f, CQXVector(200, 0, 0), 200 },    // straight above
        // Up and back: the heading is taken from the sloping offset (the
        // angle of (0, 0.6, 0.8) to +y), then the offset is made level.
        { CQXVector(0, 120, 160), -53.13f, CQXVector(160, 120, 0), 200 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        CQXVector target(10, 20, 30), eye;
        // Starting from 1 rather than 0 makes the first case fail if the heading is never written.
        float heading = 1.0f;
        unsigned arm = 0;
        m.GetStartCameraArm(target + c.pos, target, eye, heading, arm);
        EXPECT_NEAR(heading, c.heading, 0.05);
        EXPECT_EQ(arm, c.arm);
        // The eye is rebuilt from arm and heading. In the last case the angle is acos(120 / 200) =
        // 53.13, so x = 200 * sin = 160 and y = 200 * cos = 120. The target (10, 20, 30) is not
        // added in.
        EXPECT_VEC_NEAR(eye, c.eye.x, c.eye.y, 0, 0.1);
    }
}

TEST_F(SceneMapObjectTest, StartCameraIsChosenFromTheCamList)
{
    MapWriter map;
    map.camera("CAM_a", { 0, 200, 0 }, { 0, 0, 0 })
        .camera("other", { 5, 5, 5 }, { 0, 0, 0 }, 2.0f, 900.0f)
        .camera("CAM_b", { 300, 0, 60 }, { 100, 0, 10 }, 3.0f, 1200.0f);
    map.chunks().camera("CAM_bare", "Scene Root");   // no setting record
    TestSceneMap m;
    Load(m, map);
    // Four cameras are stored but "other" is not in the list, so list index 1 is node 2 and list
    // index 2 is CAM_bare.
    ASSERT_EQ(m.GetCameraLength(), 3);
    EXPECT_EQ(m.GetStartCamera(0), m.Node(0));
    EXPECT_EQ(m.GetStartCamera(1), m.Node(2));
    EXPECT_EQ(m.GetStartCamera(3), m.Node(0));   // the count itself: the first
    EXPECT_EQ(m.GetStartCamera(-1), m.Node(0));
    EXPECT_EQ(m.GetStartCamera(2), nullptr);   // a camera without settings

    // The map's current camera is the one read last: without settings, the
    // plain variant answers its defaults; the clip is the camera's own.
    CAMERA_CLIP_s clip = m.GetCameraClip();
    EXPECT_EQ(clip.nearClip, 1.0f);
    EXPECT_EQ(clip.farClip, 100.0f);
    // The outputs start with values that differ from the defaults, so each check below shows that
    // LoadCamera wrote them.
    CQXVector eye, target(1, 1, 1);
    float heading = 5;
    unsigned arm = 0, camH = 0, tgtH = 0;
    m.LoadCamera(eye, target, heading, arm, camH, tgtH);
    EXPECT_VEC_NEAR(target, 0, 0, 0, 0);
    EXPECT_VEC_NEAR(eye, 0, 200, 0, 0);
    EXPECT_EQ(heading, 0.0f);
    EXPECT_EQ(arm, 200u);
    EXPECT_EQ(camH, 80u);
    EXPECT_EQ(tgtH, 50u);
}

TEST_F(SceneMapObjectTest, PlainLoadCameraReadsTheCurrentCamera)
{
    MapWriter map;
    map.camera("CAM_a", { 0, 0, 0 }, { 1, 1, 1 })
        .camera("CAM_b", { 300, 0, 60.7f }, { 100, 0, 10.9f }, 3.0f, 1200.0f);
    TestSceneMap m;
    Load(m, map);
    CQXVector eye, target;
    float heading = 0;
    unsigned arm = 0, camH = 0, tgtH = 0;
    m.LoadCamera(eye, target, heading, arm, camH, tgtH);
    // The target keeps its fraction in z, while the separate height outputs are truncated: 60.7
    // gives 60 and 10.9 gives 10.
    EXPECT_VEC_NEAR(target, 100, 0, 10.9f, 1e-4);
    EXPECT_NEAR(heading, -90.0f, 0.05);
    // Offset (200, 0, 49.8): length 206.1, rebuilt level.
    EXPECT_EQ(arm, 206u);
    EXPECT_VEC_NEAR(eye, 206, 0, 0, 0.1);
    EXPECT_EQ(camH, 60u);
    EXPECT_EQ(tgtH, 10u);
    CAMERA_CLIP_s clip = m.GetCameraClip();
    EXPECT_EQ(clip.nearClip, 3.0f);
    EXPECT_EQ(clip.farClip, 1200.0f);

    // A map with no camera at all answers a far clip of 1500, unlike the 100 of a camera that has
    // no settings record.
    TestSceneMap none;
    EXPECT_EQ(none.GetCameraClip().farClip, 1500.0f);
    EXPECT_EQ(none.GetCameraClip().nearClip, 1.0f);
    EXPECT_EQ(none.GetCameraLength(), 0);
    EXPECT_EQ(none.GetStartCamera(0), nullptr);
}

TEST_F(SceneMapObjectTest, CullingProjectionIsThePerspectiveOfTheFieldOfView)
{
    TestSceneMap m;
    m.SetCameraClipFar(1800.0f, 4.0f, 82.0f);
    EXPECT_EQ(m.m_fFarDistance, 1800.0f);
    EXPECT_EQ(m.m_fPullBack, 4.0f);
    CQXMatrix want;
    want.Identity();
    // The caller passes only the far distance, the pull back and the field of view. The aspect
    // 1.3334 and the near plane 1.0 are supplied by the map. The comparison is exact, so both
    // sides must compute the matrix in the same way.
    want.SetPerspective(82.0f, 1.3334f, 1.0f, 1800.0f);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(m.m_pCullProjection->GetMatrix()[i], want.GetMatrix()[i]) << i;
    // A second call starts from the identity again.
    m.SetCameraClipFar(1800.0f, 4.0f, 82.0f);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(m.m_pCullProjection->GetMatrix()[i], want.GetMatrix()[i]) << i;
}

TEST_F(SceneMapObjectTest, SettingsAndNodeLookUps)
{
    MapWriter map;
    map.helper("GRP_a", { 1, 2, 3 }).helper("PAR_x", { 0, 0, 0 }).ground("WAY_0001", 0, 0, 10, 10, 0);
    TestSceneMap m;
    m.SetMipMapUse(2);
    EXPECT_EQ(m.m_sTextureMode, 2);
    m.SetIsMtlAttr(1);
    EXPECT_EQ(m.m_ucMtlAttr, 1);
    Load(m, map);
    CQXVector p = m.GetNodePosition("GRP_a");
    EXPECT_VEC_NEAR(p, 1, 2, 3, 0);
    // The look-up also leaves m_itNode on the node it found, so a later look-up moves it.
    EXPECT_EQ(*m.m_itNode, m.Node(0));
    p = m.GetNodePosition("missing");
    // A node at the origin has this same position, so the zero vector alone does not prove a miss;
    // m_itNode at the end of the list does.
    EXPECT_VEC_NEAR(p, 0, 0, 0, 0);
    EXPECT_TRUE(m.m_itNode == m.m_pNodeList->end());

    CQXVector eye(0, -100, 50), target(0, 0, 0), player(5, 5, 0);
    MAP_UPDATA_t up = { &eye, &target, &player, 1200.0f, 500.0f, 250.0f, 0 };
    m.SetUpdate(&up);
    // The segment runs from z 10 down to -10 and crosses the ground at 0. The ground is node 2, so
    // the result 0 is not its node index.
    ASSERT_EQ(m.CheckCollision(CQXVector(5, 5, 10), CQXVector(5, 5, -10), 0).result, 0);
    EXPECT_STREQ(m.GetCollisionNodeName(), "WAY_0001");
    EXPECT_EQ(m.GetCollisionNodeIndex(), -1);
}

TEST_F(SceneMapObjectTest, InitWithoutVisibilityLeavesTheFlag)
{
    MapWriter map;
    map.way(1, 0, 0, 10, 10, 0);
    // The file is present and would set the flag to 1 under Init(1), even with empty counts. The
    // flag staying 0 therefore shows that Init(0) does not read it.
    ASSERT_TRUE(qxt_WriteFile("gl/map/city.bin", qxt_BinFile({}, {})));
    TestSceneMap m;
    Load(m, map, 0);
    EXPECT_EQ(m.GetIsMspFile(), 0);
    EXPECT_EQ(m.m_pWay2Msp, nullptr);
    // The client arrays are on after Init.
    EXPECT_TRUE(qxt_IsEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(qxt_IsEnabled(GL_NORMAL_ARRAY));
    EXPECT_TRUE(qxt_IsEnabled(GL_TEXTURE_COORD_ARRAY));
}

TEST_F(SceneMapObjectTest, LoadCameraBindsTheControlAndDropsTheTargetOntoTheWay)
{
    MapWriter map;
    map.way(1, 0, 0, 400, 400, 2);
    qxt_PlaceNode(map, { 100, 100, 2 });
    map.camera("CAM_start", { 100, 300, 50.5f }, { 100, 100, 50.5f })
        .camera("CAM_east", { 300, 100, 50 }, { 100, 100, 50 });
    TestSceneMap m;
    Load(m, map);

    // The list holds two cameras, so 2 and -1 are both out of range and fall back to the first.
    for (int index : { 0, 2, -1 }) {
        SCOPED_TRACE(index);
        CQXModelControl control;
        CQXVector eye, target;
        float heading = 7;
        unsigned arm = 0, ground = 0, tgtH = 0, camH = 9;
        // Reset on each pass, so that the index checked below comes from this load and not from
        // the one before.
        m.m_sCurWayIndex = -1;
        // The ground is probed with the player boxes set around the camera's own target, before
        // that target is lowered. A rear range of 180 gives the box minimum 100 - 180 = -80, at
        // the undropped z of 50.5.
        m.LoadCamera(index, control, eye, target, heading, arm, ground, tgtH, camH);
        EXPECT_NEAR(heading, 0.0f, 0.05);
        EXPECT_EQ(arm, 200u);
        EXPECT_VEC_NEAR(eye, 0, 200, 0, 0.1);
        EXPECT_VEC_NEAR(target, 100, 100, 2, 1e-3);   // on the ground under the target
        EXPECT_EQ(ground, 2u);
        EXPECT_EQ(tgtH, 48u);   // 50 truncated, less the ground
        // The camera height is counted from the target here, and both stand at 50.5. The plain
        // variant answers the camera's own z instead.
        EXPECT_EQ(camH, 0u);
        EXPECT_EQ(m.m_iStartGroundHeight, 2);
        EXPECT_EQ(m.m_iStartTargetHeight, 48);
        EXPECT_EQ(m.m_iStartCameraHeight, 0);
        EXPECT_EQ(m.m_sCurWayIndex, 0);   // the way under the start
        EXPECT_EQ(control.m_pMap, &m);
        CQXVector e, t;
        // The control hands back the same level eye offset and lowered target, so the load has set
        // its view as well as its map pointer.
        control.Get(e, t);
        EXPECT_VEC_NEAR(e, 0, 200, 0, 0.1);
        EXPECT_VEC_NEAR(t, 100, 100, 2, 1e-3);
        // The rear box of the probe lies around the start target.
        EXPECT_VEC_NEAR(m.m_vRearMin, -80, -80, 50.5f, 1e-3);
    }

    // The second camera, 200 along +x: heading -90.
    CQXModelControl control;
    CQXVector eye, target;
    float heading = 0;
    unsigned arm = 0, ground = 0, tgtH = 0, camH = 0;
    m.LoadCamera(1, control, eye, target, heading, arm, ground, tgtH, camH);
    EXPECT_NEAR(heading, -90.0f, 0.05);
    EXPECT_VEC_NEAR(eye, 200, 0, 0, 0.1);
}

TEST_F(SceneMapObjectTest, LoadCameraWithoutACameraGivesTheDefaultsAndBindsNothing)
{
    MapWriter map;
    map.way(1, 0, 0, 400, 400, 2);
    TestSceneMap m;
    Load(m, map);
    CQXModelControl control;
    CQXVector eye(1, 1, 1), target(1, 1, 1);
    float heading = 7;
    unsigned arm = 0, ground = 9, tgtH = 0, camH = 0;
    m.LoadCamera(0, control, eye, target, heading, arm, ground, tgtH, camH);
    EXPECT_VEC_NEAR(target, 0, 0, 0, 0);
    EXPECT_VEC_NEAR(eye, 0, 200, 0, 0);
    EXPECT_EQ(heading, 0.0f);
    EXPECT_EQ(arm, 200u);
    EXPECT_EQ(ground, 0u);
    EXPECT_EQ(tgtH, 50u);
    // 30 above the target's 50 agrees with the 80 that the plain variant answers as its default.
    EXPECT_EQ(camH, 30u);
    EXPECT_EQ(m.m_iStartTargetHeight, 50);
    EXPECT_EQ(m.m_iStartCameraHeight, 30);
    EXPECT_EQ(control.m_pMap, nullptr);
    // The map does have a way, so the index staying at -1 shows that no way is chosen when there
    // is no camera.
    EXPECT_EQ(m.m_sCurWayIndex, -1);
}
