// Movement control: construction and reset, the move modes, moving on flat
// ground, wall slides by each slide process, hit directions, faces met from
// behind, floor-like faces, the way kept or taken, slides started from
// outside, the stateless move and the leaning drawing aid, on small cities
// written to disk and loaded on the real GL context.
#include <gtest/gtest.h>

#include <cmath>

#include "ModelControlTestKit.h"

namespace {

// A level way under the whole test area and a wall across y = 20 whose
// front faces -y (toward a model coming from the origin). Nodes: way 0,
// wall 1.
void WallCity(MapWriter& w, const char* wallName = "CPV_wall")
{
    w.way(1, -100, -100, 100, 100, 0);
    w.wall(wallName, 100, 20, -100, 20, 0, 10);
}

class MoveTest : public ModelControlTest {
protected:
    // The wall city loaded, the control started at p with the heading.
    void StartWall(TestSceneMap& m, CQXModelControl& c, CQXVector p, float heading,
                   const char* wallName = "CPV_wall")
    {
        MapWriter w;
        WallCity(w, wallName);
        LoadCity(m, w, { qxt_WayRecord(0, { 1 }) });
        Start(c, m, p, heading);
    }
};

}   // namespace

// ---- construction, reset, modes ---------------------------------------------------

TEST(ModelControl, ConstructorDefaults)
{
    init_math();
    CQXModelControl c;
    EXPECT_EQ(c.m_pSlide->type, 0);
    EXPECT_EQ(c.m_pSlide->length, 20);
    EXPECT_FLOAT_EQ(c.m_pSlide->ratio, 2.0f);
    EXPECT_EQ(c.m_pJump->flightCounter, 0);
    EXPECT_EQ(c.m_pJump->flyingLength, 40);
    EXPECT_FLOAT_EQ(c.m_pJump->flyingRatio, 0.4f);
    EXPECT_FLOAT_EQ(c.m_pJump->maxSpeed2, 1.5f);
    EXPECT_FLOAT_EQ(c.m_pJump->accel2, 0.15f);
    EXPECT_FLOAT_EQ(c.m_pJump->drop2, 0.51f);
    EXPECT_FLOAT_EQ(c.m_pJump->maxSpeed1, 0.5f);
    EXPECT_FLOAT_EQ(c.m_pJump->accel1, 0.05f);
    EXPECT_FLOAT_EQ(c.m_pJump->drop1, 0.51f);
    EXPECT_EQ(c.m_pGroundHit->result, 0);   // zeroed, not a fresh "nothing tested"
    EXPECT_EQ(c.m_pMap, nullptr);
    EXPECT_FLOAT_EQ(c.m_fInterpT, 1.0f);
    EXPECT_FLOAT_EQ(c.m_fJumpUpValue, 0.2f);
    EXPECT_FLOAT_EQ(c.m_fJumpFallValue, 0.02f);
    EXPECT_EQ(c.m_sProbeUp, 3);
    EXPECT_EQ(c.m_sProbeDown, 40);
    EXPECT_FLOAT_EQ(c.m_fCheckX, 0.7f);
    EXPECT_FLOAT_EQ(c.m_fMoveScale, 17.0f);
    EXPECT_FLOAT_EQ(c.m_fJumpAutoAngle, 10.0f);
    EXPECT_FLOAT_EQ(c.m_fCollisionAngleLimit, 70.0f);
    EXPECT_FLOAT_EQ(c.m_fCamLookAhead, 14.0f);
    EXPECT_FLOAT_EQ(c.m_fCamTestHeight, 4.0f);
    EXPECT_FLOAT_EQ(c.m_fCamPullIn, 0.1f);
    EXPECT_FLOAT_EQ(c.m_fCamRelease, 0.02f);
    EXPECT_FLOAT_EQ(c.m_fBackProcessAngle, 80.0f);
    EXPECT_EQ(c.m_eSlideProcess, MAP_COL_PROCESS_ROTATE);
    EXPECT_FLOAT_EQ(c.m_fCameraHeight[0], 4.0f);
    EXPECT_FLOAT_EQ(c.m_fCameraHeight[1], 0.1f);
    EXPECT_EQ(c.m_usFlag, 0);
    // The arm length and the shadow depth start at 0 rather than undefined.
    EXPECT_EQ(c.m_uiArmLength, 0u);
    EXPECT_EQ(c.GetShadowDepth(), 0.0f);
    float heading = 90.0f;
    c.Move(1, 0.0f, &heading, 0);   // no map: nothing, not even the arm
    EXPECT_VEC_NEAR(c.m_vEye, 0, 0, 0, 0);
}

TEST(ModelControl, ResetClearsTheRunAndKeepsArmTargetAndTuning)
{
    init_math();
    CQXModelControl c;
    CQXSceneMap* fake = reinterpret_cast<CQXSceneMap*>(&c);   // only stored
    c.Initialize(fake);
    c.m_pSlide->type = 1;
    c.m_pJump->flightCounter = 7;
    c.m_fLookUpSmooth = 2.0f;
    c.m_iPullHold = 1;
    c.m_usFlag = 0xFF;
    c.m_fInterpT = 0.3f;
    c.SetVelocity(6);
    c.m_fLookUp = 5.0f;
    c.SetCollisionDirection(2);
    c.m_pGroundHit->result = 1;
    c.m_pGroundHit->point = CQXVector(1, 2, 3);
    c.m_iSlideDriven = 1;
    c.SetJump_AutoAngle(3.0f);
    c.m_fMoveScale = 5.0f;
    CQXVector eye(0, -30, 1), target(4, 5, 6);
    c.Set(eye, target);
    c.SetTargetLength(44);
    c.SetColCheckRange(0.5f, 0.6f, 0.8f);
    c.SetJumpUpValue(0.3f);
    c.SetCollisionSlideInfo(25, 10.0f);

    c.Reset_Variable();
    EXPECT_EQ(c.m_pSlide->type, 0);
    EXPECT_EQ(c.m_pJump->flightCounter, 0);
    EXPECT_EQ(c.m_fLookUpSmooth, 0.0f);
    EXPECT_EQ(c.m_iPullHold, 0);
    EXPECT_EQ(c.m_usFlag, 0);
    EXPECT_EQ(c.m_pMap, nullptr);
    EXPECT_FLOAT_EQ(c.m_fInterpT, 1.0f);
    EXPECT_EQ(c.m_uiVelocity, 0u);
    EXPECT_EQ(c.GetLookUp(), 0.0f);
    EXPECT_EQ(c.GetCollisionDirection(), 0);
    EXPECT_EQ(c.m_pGroundHit->result, 0);
    EXPECT_VEC_NEAR(c.m_pGroundHit->point, 0, 0, 0, 0);
    EXPECT_EQ(c.m_iSlideDriven, 0);
    EXPECT_FLOAT_EQ(c.m_fJumpAutoAngle, 10.0f);
    EXPECT_FLOAT_EQ(c.m_fMoveScale, 17.0f);
    // Kept.
    CQXVector e2, t2;
    c.Get(e2, t2);
    EXPECT_VEC_NEAR(e2, 0, -30, 1, 0);
    EXPECT_VEC_NEAR(t2, 4, 5, 6, 0);
    EXPECT_EQ(c.m_uiArmLength, 44u);
    EXPECT_FLOAT_EQ(c.m_fCheckY, 0.6f);
    EXPECT_FLOAT_EQ(c.m_fJumpUpValue, 0.3f);
    EXPECT_EQ(c.m_pSlide->length, 25);
    EXPECT_FLOAT_EQ(c.m_pSlide->ratio, 10.0f);
}

TEST(ModelControl, FlagBitsAndTargets)
{
    CQXModelControl c;
    c.SetFlagColCamera(5);
    c.SetFlagJump(1);
    c.SetFlagJumpFlatFormType(1);
    EXPECT_EQ(c.m_usFlag, 0x91);
    EXPECT_EQ(c.GetFlagColCamera(), 1);
    EXPECT_EQ(c.GetFlagColModel(), 0);
    EXPECT_EQ(c.GetFlagJump(), 1);
    EXPECT_EQ(c.GetFlagJumpFlatFormType(), 1);
    c.SetFlagJump(0);
    EXPECT_EQ(c.m_usFlag, 0x81);
    c.SetFlagColModel(1);
    c.SetFlagCamera(1);
    c.SetFlagCamInterpolate(1);
    c.SetFlagJumpHigh(1);
    c.SetFlagJumpFlatForm(1);
    EXPECT_EQ(c.m_usFlag, 0xEF);

    c.SetTarget_Clear(CQXVector(1, 2, 3));
    c.SetTarget(CQXVector(4, 5, 6));
    CQXVector prev, cur;
    c.GetTarget(prev, cur);
    EXPECT_VEC_NEAR(prev, 1, 2, 3, 0);
    EXPECT_VEC_NEAR(cur, 4, 5, 6, 0);
}

TEST_F(MoveTest, ModesTurnMoveOrOnlyClampTheHeight)
{
    TestSceneMap m;
    CQXModelControl c;
    StartWall(m, c, CQXVector(0, 0, 0), 180.0f);

    // Mode 1: the arm turns to the heading, its z kept.
    c.m_vEye.z = 2.0f;
    float h = 90.0f;
    c.Move(1, 0.3f, &h, 0);
    EXPECT_VEC_NEAR(c.m_vEye, -30, 0, 2, 1e-3);
    EXPECT_FLOAT_EQ(c.m_fLastSpeed, 0.3f);

    // Mode 2: only the height clamp and the hit direction.
    c.m_vTarget = CQXVector(3, 4, -2);
    c.SetCollisionDirection(1);
    c.Move(2, 0.5f, &h, 1);
    EXPECT_VEC_NEAR(c.m_vTarget, 3, 4, 0, 0);
    EXPECT_EQ(c.GetCollisionDirection(), 0);
    EXPECT_VEC_NEAR(c.m_vEye, -30, 0, 2, 1e-3);
}

// ---- moving on flat ground ----------------------------------------------------------

TEST_F(MoveTest, FlatGroundMovesForwardBySpeedTimesMoveScale)
{
    TestSceneMap m;
    CQXModelControl c;
    MapWriter w;
    w.way(1, -100, -100, 100, 100, 0);
    LoadCity(m, w, { qxt_WayRecord(0) });

    struct Case {
        float heading, speed;
    } cases[] = { { 180.0f, 0.1f }, { 90.0f, 0.1f }, { 135.0f, 0.05f }, { 0.0f, 0.2f } };
    for (const Case& k : cases) {
        Start(c, m, CQXVector(0, 0, 0), k.heading);
        for (int i = 0; i < 10; i++)
            Step(c, k.speed, k.heading);
        SCOPED_TRACE(k.heading);
        CQXVector f = qxt_Forward(k.heading) * (10 * 17.0f * k.speed);
        CQXVector eye, target;
        c.Get(eye, target);
        EXPECT_VEC_NEAR(target, f.x, f.y, 0, 2e-3);
        EXPECT_EQ(c.GetFlagColModel(), 0);
        EXPECT_EQ(c.GetCollisionDirection(), 0);
        EXPECT_EQ(c.GetLookUp(), 0.0f);
        EXPECT_EQ(m.m_sCurWayIndex, 0);
        // The eye offset stays behind the model.
        EXPECT_NEAR(eye.x, -f.x / (10 * 17.0f * k.speed) * 30, 2e-3);
    }
}

TEST_F(MoveTest, RunStartFromTheMapCameraThenPlayFrames)
{
    // The world's run start and the play frame's order of calls.
    TestSceneMap m;
    MapWriter w;
    WallCity(w);
    w.camera("CAM_start", { 0, -40, 4 }, { 0, 0, 4 });   // level: heading 180
    LoadCity(m, w, { qxt_WayRecord(0, { 1 }) });
    CQXModelControl c;
    c.Reset_Variable();
    CQXVector arm, pos;
    float heading = 0.0f;
    unsigned int length = 0, ground = 0, targetHeight = 0, cameraHeight = 0;
    m.LoadCamera(0, c, arm, pos, heading, length, ground, targetHeight, cameraHeight);
    ASSERT_EQ(c.m_pMap, &m);
    EXPECT_NEAR(heading, 180.0f, 0.05);
    EXPECT_NEAR(pos.z, 0.0f, 1e-4);   // dropped onto the way
    c.SetTarget_Clear(pos);
    c.SetTargetLength(30);
    c.CameraInterpolateLoad(pos);
    c.SetColCheckRange(0.5f, 0.5f, 0.5f);

    for (int frame = 0; frame < 20; frame++) {
        Frame(m, pos);
        c.CameraInterpolateProcess(pos);
        c.Move(1, 0.1f, &heading, 1);
        c.Move(0, 0.1f, &heading, 1);
        c.Get(arm, pos);
        c.SetCameraInterpolate(pos, 0.05f, 0.15f, 0.005f);
        if (c.GetFlagColModel())
            break;
    }
    // Eleven free frames of 1.7 forward (to y 18.7), then the box's front
    // crosses the wall at y = 20 and the model is pushed off it.
    EXPECT_EQ(c.GetFlagColModel(), 1);
    EXPECT_EQ(c.GetCollisionDirection(), 1);
    EXPECT_NEAR(c.m_vTarget.y, 11 * 1.7f - 1.0f, 1e-3);
    EXPECT_VEC_NEAR(arm, 0, -30, 0, 1e-3);
    EXPECT_EQ(c.GetFlagColCamera(), 0);
}

TEST_F(MoveTest, FreeMoveEasesTheEyeHeightTowardZero)
{
    TestSceneMap m;
    CQXModelControl c;
    StartWall(m, c, CQXVector(0, -50, 0), 180.0f);
    struct Case {
        float from, to;
    } cases[] = { { 1.0f, 0.8f }, { -1.0f, -0.8f }, { 0.5f, 0.0f }, { -0.5f, 0.0f }, { 0.3f, 0.0f } };
    for (const Case& k : cases) {
        c.m_vEye.z = k.from;
        Step(c, 0.01f, 180.0f);
        EXPECT_NEAR(c.m_vEye.z, k.to, 1e-6) << k.from;
    }
}

TEST_F(MoveTest, SpeedZeroStillProbesAndTests)
{
    TestSceneMap m;
    CQXModelControl c;
    MapWriter w;
    w.way(1, -100, -100, 100, 100, 2);
    LoadCity(m, w, { qxt_WayRecord(0) });
    c.Initialize(&m);
    c.SetTargetLength(30);
    CQXVector eye(0, -30, 0), p(5, 5, 3);
    c.Set(eye, p);
    // No way recorded yet: the move records the one under the candidate.
    EXPECT_EQ(m.m_sCurWayIndex, -1);
    float h = 180.0f;
    c.Move(0, 0.0f, &h, 0);
    EXPECT_EQ(m.m_sCurWayIndex, 0);
    EXPECT_VEC_NEAR(c.m_vTarget, 5, 5, 2, 1e-5);   // put on the ground
    EXPECT_NEAR(c.GetShadowDepth(), 2.0f, 1e-5);
}

TEST_F(MoveTest, ZeroArmAndZeroSlideNormalStayFinite)
{
    // A zero arm gives no direction to move in, and a zero slide normal no
    // axis to turn about: the model stays where it is, with no NaN.
    const MAP_COL_PROCESS_e processes[] = { MAP_COL_PROCESS_ROTATE, MAP_COL_PROCESS_REVERSE };
    for (MAP_COL_PROCESS_e process : processes) {
        SCOPED_TRACE(process);
        TestSceneMap m;
        CQXModelControl c;
        StartWall(m, c, CQXVector(0, 0, 0), 180.0f);
        c.vec_SetBackProcessType(process, 80.0f);
        c.m_vEye = CQXVector(0, 0, 0);
        float h = 180.0f;
        c.Move(0, 0.1f, &h, 0);
        EXPECT_VEC_NEAR(c.m_vTarget, 0, 0, 0, 1e-4);
        c.SetCollisionSlide(1, CQXVector(0, 0, 0));
        c.Move(0, 0.1f, &h, 0);
        EXPECT_EQ(c.m_iSlideDriven, 1);
        EXPECT_VEC_NEAR(c.m_vTarget, 0, 0, 0, 1e-4);
        EXPECT_TRUE(std::isfinite(c.GetLookUp()));
        // With an arm again, the zero-normal slide still moves finitely.
        Step(c, 0.1f, 180.0f);
        EXPECT_TRUE(std::isfinite(c.m_vTarget.x) && std::isfinite(c.m_vTarget.y));
    }
}

TEST_F(MoveTest, NoMapBoundMovesNothing)
{
    init_math();
    CQXModelControl c;
    CQXVector eye(0, -30, 0), p(1, 2, -3);
    c.Set(eye, p);
    float h = 180.0f;
    c.Move(0, 1.0f, &h, 1);
    EXPECT_VEC_NEAR(c.m_vTarget, 1, 2, -3, 0);
    EXPECT_FLOAT_EQ(c.m_fLastSpeed, 1.0f);
}

// ---- wall hits ---------------------------------------------------------------------

TEST_F(MoveTest, HeadOnWallPushesOffAndStartsASlide)
{
    TestSceneMap m;
    CQXModelControl c;
    StartWall(m, c, CQXVector(0, 17.9f, 0), 180.0f);
    Step(c, 0.1f, 180.0f);

    // The box's +y corner crossed the wall: pushed one unit off it.
    EXPECT_VEC_NEAR(c.m_vTarget, 0, 16.9f, 0, 1e-4);
    EXPECT_EQ(c.GetFlagColModel(), 1);
    EXPECT_EQ(c.GetFlagCamInterpolate(), 1);
    EXPECT_EQ(c.GetCollisionDirection(), 1);
    EXPECT_NEAR(c.GetCollisionAngle(), 90.0f, 1e-3);
    EXPECT_EQ(c.m_pSlide->type, 1);
    EXPECT_VEC_NEAR(c.m_pSlide->normal, 0, -1, 0, 1e-5);
    // The second corner (-x, +y) hit, so only the x half size turned.
    EXPECT_FLOAT_EQ(c.m_fCheckX, -0.5f);
    EXPECT_FLOAT_EQ(c.m_fCheckY, 0.5f);
    // The previous target is where the move started.
    EXPECT_VEC_NEAR(c.m_vPrevTarget, 0, 17.9f, 0, 1e-5);

    // Next frame: the slide carries the model back, speed x ratio.
    Step(c, 0.1f, 180.0f);
    EXPECT_EQ(c.m_iSlideDriven, 1);
    EXPECT_VEC_NEAR(c.m_vTarget, 0, 16.7f, 0, 1e-3);
    EXPECT_EQ(c.GetFlagColModel(), 0);
    EXPECT_EQ(c.GetCollisionDirection(), 0);
}

TEST_F(MoveTest, SlideByEachProcess)
{
    // A 45-degree approach from the lower left (heading 135).
    struct Case {
        MAP_COL_PROCESS_e process;
        CQXVector dir;   // the slide's direction
    } cases[] = {
        // The forward direction (0.707, 0.707) mirrored at the wall.
        { MAP_COL_PROCESS_REVERSE, CQXVector(0.70711f, -0.70711f, 0) },
        // The arm (at 225 degrees) turned past the wall normal (270) by
        // 45 + 80: along the wall at 350 degrees.
        { MAP_COL_PROCESS_ROTATE, CQXVector((float)std::cos(350 * M_PI / 180),
                                            (float)std::sin(350 * M_PI / 180), 0) },
        // Any other value adds no motion.
        { (MAP_COL_PROCESS_e)2, CQXVector(0, 0, 0) },
    };
    for (const Case& k : cases) {
        TestSceneMap m;
        CQXModelControl c;
        StartWall(m, c, CQXVector(0, 18.5f, 0), 135.0f);
        c.vec_SetBackProcessType(k.process, 80.0f);
        Step(c, 0.1f, 135.0f);
        ASSERT_EQ(c.GetFlagColModel(), 1);
        EXPECT_EQ(c.GetCollisionDirection(), 3);
        EXPECT_NEAR(c.GetCollisionAngle(), 45.0f, 0.05);
        EXPECT_VEC_NEAR(c.m_vTarget, 0, 17.5f, 0, 1e-4);

        CQXVector before = c.m_vTarget;
        Step(c, 0.1f, 135.0f);
        EXPECT_EQ(c.m_iSlideDriven, 1);
        CQXVector moved = c.m_vTarget - before;
        EXPECT_NEAR(moved.x, k.dir.x * 0.2f, 2e-4) << k.process;
        EXPECT_NEAR(moved.y, k.dir.y * 0.2f, 2e-4) << k.process;
        EXPECT_EQ(c.GetFlagColModel(), 0);
    }
}

TEST_F(MoveTest, SlideThatReachesItsLengthStillMovesThenTheNextFrameMovesNormally)
{
    TestSceneMap m;
    CQXModelControl c;
    StartWall(m, c, CQXVector(0, 18.5f, 0), 135.0f);
    c.vec_SetBackProcessType(MAP_COL_PROCESS_REVERSE, 80.0f);
    c.SetCollisionSlideInfo(3, 2.0f);
    Step(c, 0.1f, 135.0f);
    ASSERT_EQ(c.m_pSlide->type, 1);
    for (int frame = 1; frame <= 4; frame++) {
        Step(c, 0.1f, 135.0f);
        EXPECT_EQ(c.m_iSlideDriven, 1) << frame;
        EXPECT_EQ(c.m_pSlide->type, frame < 4 ? 1 : 0) << frame;
    }
    CQXVector before = c.m_vTarget;
    Step(c, 0.1f, 135.0f);
    EXPECT_EQ(c.m_iSlideDriven, 0);
    CQXVector f = qxt_Forward(135.0f) * 1.7f;
    EXPECT_VEC_NEAR(c.m_vTarget - before, f.x, f.y, 0, 1e-3);
}

TEST_F(MoveTest, HitDirectionByWallAngleAndSide)
{
    // Heading 135 comes in from the left of the wall's normal, 225 from its
    // right; both at 45 degrees, glancing under the limit of 70.
    struct Case {
        float heading;
        float x;
        char direction;
    } cases[] = { { 135.0f, 0.0f, 3 }, { 225.0f, 0.0f, 2 }, { 180.0f, 0.0f, 1 } };
    for (const Case& k : cases) {
        TestSceneMap m;
        CQXModelControl c;
        StartWall(m, c, CQXVector(k.x, 18.5f, 0), k.heading);
        Step(c, 0.1f, k.heading);
        EXPECT_EQ(c.GetFlagColModel(), 1);
        EXPECT_EQ(c.GetCollisionDirection(), k.direction) << k.heading;
    }
}

TEST_F(MoveTest, WallAngleEqualToTheLimitIsGlancing)
{
    float angle = 0.0f;
    {
        TestSceneMap m;
        CQXModelControl c;
        StartWall(m, c, CQXVector(0, 18.5f, 0), 160.0f);
        Step(c, 0.1f, 160.0f);
        ASSERT_EQ(c.GetFlagColModel(), 1);
        angle = c.GetCollisionAngle();
        EXPECT_NEAR(angle, 70.0f, 0.05);
    }
    struct Case {
        float limit;
        char direction;
    } cases[] = { { angle, 3 }, { std::nextafter(angle, 0.0f), 1 } };
    for (const Case& k : cases) {
        TestSceneMap m;
        CQXModelControl c;
        StartWall(m, c, CQXVector(0, 18.5f, 0), 160.0f);
        c.SetCollision_Angle_LR(k.limit);
        Step(c, 0.1f, 160.0f);
        EXPECT_FLOAT_EQ(c.GetCollisionAngle(), angle);
        EXPECT_EQ(c.GetCollisionDirection(), k.direction);
    }
}

TEST_F(MoveTest, OneSidedWallMetFromBehindLetsTheModelThrough)
{
    TestSceneMap m;
    CQXModelControl c;
    StartWall(m, c, CQXVector(0, 22.0f, 0), 0.0f);   // moving -y toward the wall's back
    Step(c, 0.1f, 0.0f);
    EXPECT_VEC_NEAR(c.m_vTarget, 0, 20.3f, 0, 1e-3);
    EXPECT_EQ(c.GetFlagColModel(), 1);
    EXPECT_EQ(c.GetCollisionDirection(), 0);
    EXPECT_EQ(c.m_pSlide->type, 0);
    EXPECT_EQ(c.GetFlagCamInterpolate(), 0);
}

TEST_F(MoveTest, TwoSidedWallStopsFromBehindToo)
{
    TestSceneMap m;
    CQXModelControl c;
    StartWall(m, c, CQXVector(0, 22.0f, 0), 0.0f, "CPV_2_wall");
    Step(c, 0.1f, 0.0f);
    // Pushed one unit back toward the side it came from.
    EXPECT_VEC_NEAR(c.m_vTarget, 0, 23.0f, 0, 1e-4);
    EXPECT_EQ(c.GetCollisionDirection(), 1);
    EXPECT_EQ(c.m_pSlide->type, 1);
    EXPECT_VEC_NEAR(c.m_pSlide->normal, 0, 1, 0, 1e-5);
}

TEST_F(MoveTest, WallFacingAwayFromTheEyeStartsNoSlide)
{
    TestSceneMap m;
    CQXModelControl c;
    // The arm points +y (heading 0); a negative speed moves the model toward
    // the eye, into the front of the wall, whose push then points away from
    // the eye.
    StartWall(m, c, CQXVector(0, 18.5f, 0), 0.0f);
    Step(c, -0.1f, 0.0f);
    EXPECT_VEC_NEAR(c.m_vTarget, 0, 17.5f, 0, 1e-4);
    EXPECT_EQ(c.GetCollisionDirection(), 1);
    EXPECT_EQ(c.GetFlagColModel(), 1);
    EXPECT_EQ(c.m_pSlide->type, 0);
    Step(c, 0.0f, 0.0f);
    EXPECT_EQ(c.m_iSlideDriven, 0);
}

// Whether a wall hit starts a slide is read from the eye-push product
// truncated toward zero: a product strictly between -1 and 0 (a short arm
// meeting the wall at a slant) counts as 0 and starts one; -1 and below
// start none.
TEST_F(MoveTest, TheEyePushProductIsTruncatedBeforeItsSignIsRead)
{
    struct Case {
        const char* what;
        unsigned int arm;
        float heading;
        float product;   // eye offset . push, the push being (0, -1, 0)
        int slide;
    };
    const Case cases[] = {
        { "an arm of 1 at a slant", 1, 11.4783f, -0.98f, 1 },
        { "an arm of 1 head-on", 1, 0.0f, -1.0f, 0 },
        { "an arm of 30 at the same slant", 30, 11.4783f, -29.4f, 0 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TestSceneMap m;
        CQXModelControl c;
        // The arm points +y; a negative speed drives the model toward the
        // eye, into the front of the wall at y = 20.
        MapWriter w;
        WallCity(w);
        LoadCity(m, w, { qxt_WayRecord(0, { 1 }) });
        Start(c, m, CQXVector(0, 18.5f, 0), k.heading, k.arm);
        Step(c, -0.1f, k.heading);
        ASSERT_EQ(c.GetFlagColModel(), 1);
        EXPECT_VEC_NEAR(c.m_pSlide->normal, 0, -1, 0, 1e-5);
        EXPECT_NEAR(c.m_vEye.DotProduct(c.m_vEye, c.m_pSlide->normal), k.product, 2e-3);
        EXPECT_EQ(c.m_pSlide->type, k.slide);
        // The model is pushed off the wall either way.
        EXPECT_LT(c.m_vTarget.y, 20.0f);
    }
}

// ---- floor-like faces and the way in use ---------------------------------------------

// Way 1 south of y = 10 (node 0), way 2 north of it (node 2), and on way 1's
// collision list a ramp face rising from y = 10 (node 1) whose normal is
// mostly up.
class WayTest : public ModelControlTest {
protected:
    void StartRamp(TestSceneMap& m, CQXModelControl& c, CQXVector p)
    {
        MapWriter w;
        w.way(1, -100, -100, 100, 10, 0);
        w.mesh("CPV_ramp", { -10, 10, 0, 10, 10, 0, 10, 20, 5, -10, 20, 5 }, { 0, 1, 2, 0, 2, 3 });
        w.way(2, -100, 10, 100, 100, 0);
        LoadCity(m, w, { qxt_WayRecord(0, { 1 }), qxt_WayRecord(2) });
        Start(c, m, p, 180.0f);
        ASSERT_EQ(m.m_sCurWayIndex, 0);
    }
};

TEST_F(WayTest, FloorLikeFaceTakesTheMoveOnTheSavedWay)
{
    TestSceneMap m;
    CQXModelControl c;
    StartRamp(m, c, CQXVector(0, 9.0f, 0));
    c.SetFlagColModel(1);
    Step(c, 0.1f, 180.0f);
    EXPECT_VEC_NEAR(c.m_vTarget, 0, 10.7f, 0, 1e-4);   // taken, on way 2's ground
    EXPECT_EQ(m.m_sCurWayIndex, 0);                    // still way 1
    EXPECT_EQ(c.GetFlagColModel(), 1);                 // not changed
    EXPECT_EQ(c.GetCollisionDirection(), 0);
    EXPECT_EQ(c.m_pSlide->type, 0);
}

TEST_F(WayTest, FreeMoveTakesTheWayUnderTheCandidate)
{
    TestSceneMap m;
    CQXModelControl c;
    StartRamp(m, c, CQXVector(30.0f, 9.0f, 0));   // beside the ramp
    c.SetFlagColModel(1);
    Step(c, 0.1f, 180.0f);
    EXPECT_VEC_NEAR(c.m_vTarget, 30, 10.7f, 0, 1e-4);
    EXPECT_EQ(m.m_sCurWayIndex, 2);
    EXPECT_EQ(m.m_pCurWayNode, m.Node(2));
    EXPECT_EQ(c.GetFlagColModel(), 0);
}

TEST_F(MoveTest, WallHitKeepsTheSavedWay)
{
    TestSceneMap m;
    CQXModelControl c;
    MapWriter w;
    w.way(1, -100, -100, 100, 19, 0);               // 0
    w.wall("CPV_wall", 100, 20, -100, 20, 0, 10);   // 1
    w.way(2, -100, 19, 100, 100, 0);                // 2
    LoadCity(m, w, { qxt_WayRecord(0, { 1 }), qxt_WayRecord(2, { 1 }) });
    Start(c, m, CQXVector(0, 17.9f, 0), 180.0f);
    Step(c, 0.1f, 180.0f);   // the candidate (y 19.6) lies over way 2
    EXPECT_EQ(c.GetFlagColModel(), 1);
    EXPECT_EQ(m.m_sCurWayIndex, 0);
}

// ---- slides from outside, stateless move, drawing aid ------------------------------------

TEST_F(MoveTest, SetCollisionSlideFromOutside)
{
    TestSceneMap m;
    CQXModelControl c;
    StartWall(m, c, CQXVector(0, 0, 0), 180.0f);
    Step(c, 0.1f, 180.0f);
    EXPECT_VEC_NEAR(c.m_vPrevTarget, 0, 0, 0, 1e-5);

    // Type 0 only records.
    c.SetCollisionSlide(0, CQXVector(3, 0, 0));
    EXPECT_EQ(c.m_pSlide->type, 0);
    EXPECT_VEC_NEAR(c.m_pSlide->normal, 3, 0, 0, 0);
    EXPECT_VEC_NEAR(c.m_vTarget, 0, 1.7f, 0, 1e-4);

    // Type 1: back to the previous target, off by the unit normal x the last speed.
    c.m_pSlide->frame = 5;
    c.SetCollisionSlide(1, CQXVector(0, -4, 0));
    EXPECT_EQ(c.m_pSlide->type, 1);
    EXPECT_EQ(c.m_pSlide->frame, 0);
    EXPECT_VEC_NEAR(c.m_vTarget, 0, -0.1f, 0, 1e-5);

    // The slide then turns the arm about the unit normal, although the
    // normal given was not a unit vector: the arm (0, -1) turned 180
    // degrees about (0.707, -0.707) is (1, 0).
    c.vec_SetBackProcessType(MAP_COL_PROCESS_REVERSE, 80.0f);
    c.SetCollisionSlide(1, CQXVector(3, -3, 0));
    EXPECT_VEC_NEAR(c.m_vTarget, 0.070711f, -0.070711f, 0, 1e-5);
    CQXVector before = c.m_vTarget;
    Step(c, 0.1f, 180.0f);
    EXPECT_EQ(c.m_iSlideDriven, 1);
    EXPECT_VEC_NEAR(c.m_vTarget - before, 0.2f, 0, 0, 1e-3);
}

TEST(ModelControl, StatelessMoveAlongTheHeading)
{
    init_math();
    CQXModelControl c;
    float h = 90.0f;
    CQXVector p(1, 1, 7);
    c.Move(1, 0.1f, &h, 30u, p);
    EXPECT_VEC_NEAR(p, 1, 1, 7, 0);
    c.Move(0, 0.1f, &h, 30u, p);
    EXPECT_VEC_NEAR(p, 4, 1, 7, 1e-4);
    h = 180.0f;
    c.Move(0, 0.5f, &h, 10u, p);
    EXPECT_VEC_NEAR(p, 4, 6, 7, 1e-4);
    EXPECT_VEC_NEAR(c.m_vTarget, 0, 0, 0, 0);   // the control's own state untouched
}

class MotionTest : public GLTest {};

// The z rotation of the current modelview matrix, degrees.
static float ModelViewTurn()
{
    std::vector<float> mv = qxt_GetFloats(GL_MODELVIEW_MATRIX, 16);
    return (float)(std::atan2(mv[1], mv[0]) * 180.0 / M_PI);
}

TEST_F(MotionTest, LeansGrowWhileTurningAndAreShared)
{
    CQXModelControl a, b;
    glMatrixMode(GL_MODELVIEW);
    float heading = 200.0f, right = 1.0f, left = -1.0f, none = 0.0f;

    glLoadIdentity();
    a.Motion(heading, right);
    EXPECT_NEAR(ModelViewTurn(), 20.2f, 1e-3);
    for (int i = 0; i < 150; i++) {
        glLoadIdentity();
        a.Motion(heading, right);
    }
    EXPECT_NEAR(ModelViewTurn(), 40.0f, 1e-3);   // the lean stops at 20
    glLoadIdentity();
    a.Motion(heading, none);
    EXPECT_NEAR(ModelViewTurn(), 20.0f, 1e-3);   // no lean at turn 0
    glLoadIdentity();
    b.Motion(heading, right);   // the other control: lean kept at 20
    EXPECT_NEAR(ModelViewTurn(), 40.0f, 1e-3);
    glLoadIdentity();
    b.Motion(heading, left);
    EXPECT_NEAR(ModelViewTurn(), 19.8f, 1e-3);
    glLoadIdentity();
    a.Motion(heading, right);   // the right lean was dropped
    EXPECT_NEAR(ModelViewTurn(), 20.2f, 1e-3);
    a.Idle();
}
