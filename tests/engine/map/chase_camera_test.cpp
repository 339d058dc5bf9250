// Chase camera of the movement control: the arm test pulling the camera in
// while a wall blocks the arm, holding it and releasing it, faces seen from
// behind, the pull fraction that all controls share, the arm rebuilt by a
// move while blocked, the user arm tests, the eased position after a wall
// hit and the smoothed look-up, on small cities written to disk.
#include <gtest/gtest.h>

#include "ModelControlTestKit.h"

namespace {

class CameraTest : public ModelControlTest {
protected:
    // A level way (node 0) and a wall across y = -20 (node 1), behind a
    // model at the origin that faces +y. Its front faces the model unless
    // backFacing is set.
    void StartBlocked(TestSceneMap& m, CQXModelControl& c, bool backFacing = false)
    {
        MapWriter w;
        w.way(1, -100, -100, 100, 100, 0);
        if (backFacing)
            w.wall("CPV_back", 100, -20, -100, -20, 0, 10);
        else
            w.wall("CPV_back", -100, -20, 100, -20, 0, 10);
        LoadCity(m, w, { qxt_WayRecord(0, { 1 }) });
        Start(c, m, CQXVector(0, 0, 0), 180.0f);
    }

    // The play frame's turn with the camera test, the model standing.
    CQXVector Turn(CQXModelControl& c, float heading)
    {
        c.Move(1, 0.0f, &heading, 1);
        return c.GetCameraCollisionInfo();
    }
};

}   // namespace

// ---- the arm test ------------------------------------------------------------------------

TEST_F(CameraTest, BlockedArmPullsInTenthByTenthThenHoldsTheWholeArm)
{
    TestSceneMap m;
    CQXModelControl c;
    StartBlocked(m, c);
    for (int frame = 0; frame < 10; frame++) {
        SCOPED_TRACE(frame);
        CQXVector pull = Turn(c, 180.0f);
        EXPECT_VEC_NEAR(pull, 0, -30 * 0.1f * frame, 0, 1e-4);
        EXPECT_EQ(c.GetFlagColCamera(), 1);
        EXPECT_EQ(c.m_iPullHold, frame == 9 ? 1 : 0);   // t passes 1.0 at the tenth step
    }
    for (int frame = 10; frame < 14; frame++) {
        CQXVector pull = Turn(c, 180.0f);
        EXPECT_VEC_NEAR(pull, 0, -30, 0, 1e-4);
    }

    // Turned away from the wall: released by 0.021 of the arm per frame;
    // ColCamera stays until the release is complete, 48 frames from full.
    int frames = 0;
    while (c.GetFlagColCamera() && frames < 100) {
        CQXVector pull = Turn(c, 0.0f);
        EXPECT_NEAR(pull.y, 30 * (1.0f - 0.021f * frames), 1e-3) << frames;
        frames++;
    }
    EXPECT_EQ(frames, 48);
    EXPECT_EQ(c.m_iPullHold, 0);
    CQXVector pull = Turn(c, 0.0f);
    EXPECT_VEC_NEAR(pull, 0, 0, 0, 0);
    EXPECT_EQ(c.GetFlagColCamera(), 0);
}

TEST_F(CameraTest, FaceSeenFromBehindDoesNotPull)
{
    TestSceneMap m;
    CQXModelControl c;
    StartBlocked(m, c, true);
    for (int frame = 0; frame < 3; frame++) {
        CQXVector pull = Turn(c, 180.0f);
        EXPECT_VEC_NEAR(pull, 0, 0, 0, 0);
        EXPECT_EQ(c.GetFlagColCamera(), 0);
    }
}

TEST_F(CameraTest, PullReachingExactlyOneSetsNoHoldYet)
{
    TestSceneMap m;
    CQXModelControl c;
    StartBlocked(m, c);
    c.Camera_SetCollisionOption(14.0f, 4.0f, 0.5f, 0.02f);
    struct Case {
        float pull;
        int hold;
    } frames[] = { { 0.0f, 0 }, { 0.5f, 0 }, { 1.0f, 1 }, { 1.0f, 1 } };
    for (const Case& k : frames) {
        CQXVector pull = Turn(c, 180.0f);
        EXPECT_VEC_NEAR(pull, 0, -30 * k.pull, 0, 1e-4);
        EXPECT_EQ(c.m_iPullHold, k.hold);
    }
}

TEST_F(CameraTest, HeldPullFollowsTheArm)
{
    TestSceneMap m;
    CQXModelControl c;
    StartBlocked(m, c);
    for (int frame = 0; frame < 11; frame++)
        Turn(c, 180.0f);
    ASSERT_EQ(c.m_iPullHold, 1);
    CQXVector pull = Turn(c, 170.0f);
    EXPECT_EQ(c.GetFlagColCamera(), 1);
    EXPECT_VEC_NEAR(pull, c.m_vEye.x, c.m_vEye.y, c.m_vEye.z, 0);
    EXPECT_NEAR(pull.x, -30 * dsin(170.0f), 1e-4);
}

TEST_F(CameraTest, PullFractionIsSharedAndSurvivesReset)
{
    TestSceneMap m;
    CQXModelControl a;
    StartBlocked(m, a);
    for (int frame = 0; frame < 5; frame++)
        Turn(a, 180.0f);
    a.Reset_Variable();

    // A new run (another control here) starts half pulled in.
    CQXModelControl b;
    Start(b, m, CQXVector(0, 0, 0), 180.0f);
    CQXVector pull = Turn(b, 180.0f);
    EXPECT_VEC_NEAR(pull, 0, -15, 0, 1e-3);
}

TEST_F(CameraTest, MoveWhileBlockedRebuildsTheArmAndTestsIt)
{
    TestSceneMap m;
    CQXModelControl c;
    StartBlocked(m, c);
    Turn(c, 180.0f);   // pull fraction now 0.1
    c.m_vEye = CQXVector(5, 5, 0);
    float h = 180.0f;
    c.Move(1, 0.0f, &h, 0);   // no camera test asked for
    CQXVector pull = c.GetCameraCollisionInfo();
    EXPECT_VEC_NEAR(pull, 0, 0, 0, 0);
    c.m_vEye = CQXVector(5, 5, 0);
    c.Move(0, 0.0f, &h, 0);   // blocked: the move rebuilds and tests
    EXPECT_VEC_NEAR(c.m_vEye, 0, -30, 0, 1e-4);
    pull = c.GetCameraCollisionInfo();
    EXPECT_VEC_NEAR(pull, 0, -3, 0, 1e-4);
}

// ---- user arm tests -------------------------------------------------------------------------

TEST_F(CameraTest, UserArmTestCutsTheDirectionAtTheFace)
{
    TestSceneMap m;
    CQXModelControl c;
    StartBlocked(m, c);
    struct Case {
        CQXVector position, direction;
        float height;
        int hit;
        CQXVector after;   // the direction after the test (y 0: not checked)
    } cases[] = {
        // Straight at the face: cut where it meets it; z kept.
        { CQXVector(0, 0, 0), CQXVector(0, -30, 7), 4.0f, 1, CQXVector(0, -20, 7) },
        { CQXVector(5, 2, 1), CQXVector(0, -40, 0), 4.0f, 1, CQXVector(0, -22, 0) },
        // Slanted, and from behind the face: cut too (the cut point is the
        // queries' test point, see the collision queries).
        { CQXVector(10, 0, 0), CQXVector(-10, -40, 3), 4.0f, 1, CQXVector(0, 0, 3) },
        { CQXVector(0, -30, 0), CQXVector(0, 20, 3), 4.0f, 1, CQXVector(0, 0, 3) },
        // Short of the wall, or above it: unchanged.
        { CQXVector(0, 0, 0), CQXVector(0, -15, 0), 4.0f, 0, CQXVector(0, -15, 0) },
        { CQXVector(0, 0, 0), CQXVector(0, -30, 0), 12.0f, 0, CQXVector(0, -30, 0) },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.direction.y);
        CQXVector d = k.direction;
        EXPECT_EQ(c.CameraCollisionTest_user(k.position, d, k.height), k.hit);
        if (k.after.y != 0.0f) {
            EXPECT_VEC_NEAR(d, k.after.x, k.after.y, k.after.z, 1e-3);
        } else {
            EXPECT_FALSE(d.x == k.direction.x && d.y == k.direction.y);
            EXPECT_EQ(d.z, k.after.z);
        }
    }
    // The arm of a heading at the arm length, raised: 1 on a hit, nothing changed.
    CQXVector eye = c.m_vEye, target = c.m_vTarget;
    float h = 180.0f;
    EXPECT_EQ(c.CameraCollisionTest_user(CQXVector(0, 0, 0), &h, 99u, 99.0f, 4.0f), 1);
    EXPECT_EQ(c.CameraCollisionTest_user(CQXVector(0, 0, 0), &h, 99u, 99.0f, 12.0f), 0);
    h = 0.0f;
    EXPECT_EQ(c.CameraCollisionTest_user(CQXVector(0, 0, 0), &h, 99u, 99.0f, 4.0f), 0);
    EXPECT_VEC_NEAR(c.m_vEye, eye.x, eye.y, eye.z, 0);
    EXPECT_VEC_NEAR(c.m_vTarget, target.x, target.y, target.z, 0);
    EXPECT_EQ(c.GetFlagColCamera(), 0);
}

// ---- eased position ----------------------------------------------------------------------------

TEST(CameraInterpolate, EasesFromTheStartToTheCapturedPositionAndStops)
{
    CQXModelControl c;
    const CQXVector start(0, 0, 0), hit(0, 20, 0);
    c.CameraInterpolateLoad(start);
    c.SetFlagCamInterpolate(1);
    c.SetFlagColModel(1);
    CQXVector p = hit;
    c.SetCameraInterpolate(p, 0.05f, 0.15f, 0.005f);
    EXPECT_VEC_NEAR(p, 0, 1.0f, 0, 1e-5);
    EXPECT_EQ(c.GetFlagCamera(), 1);

    // Wall hits go on: 0.05 every frame.
    p = hit;
    c.SetCameraInterpolate(p, 0.05f, 0.15f, 0.005f);
    EXPECT_VEC_NEAR(p, 0, 1.0f, 0, 1e-5);

    // Free again: 0.10, 0.15, then the captured position (t reaches the end
    // value after three steps), whatever position is given.
    c.SetFlagColModel(0);
    const float expected[] = { 2.0f, 3.0f, 20.0f, 20.0f };
    for (float y : expected) {
        p = CQXVector(7, 7, 7);
        c.SetCameraInterpolate(p, 0.05f, 0.15f, 0.005f);
        EXPECT_VEC_NEAR(p, 0, y, 0, 1e-4);
        if (y == 20.0f)
            break;
    }
    EXPECT_EQ(c.GetFlagCamera(), 0);
    EXPECT_FLOAT_EQ(c.m_fInterpT, 1.0f);

    // Done and Camera clear: left alone.
    p = CQXVector(7, 7, 7);
    c.SetCameraInterpolate(p, 0.05f, 0.15f, 0.005f);
    EXPECT_VEC_NEAR(p, 7, 7, 7, 0);
}

TEST(CameraInterpolate, RecoveryAndCameraWithoutASlide)
{
    CQXModelControl c;
    c.CameraInterpolateProcess(CQXVector(0, 0, 0));
    c.m_vInterpCapture = CQXVector(0, 100, 0);
    // Camera clear, t below 1: recovery steps.
    c.m_fInterpT = 0.5f;
    CQXVector p(7, 7, 7);
    c.SetCameraInterpolate(p, 0.05f, 0.15f, 0.005f);
    EXPECT_VEC_NEAR(p, 0, 50.5f, 0, 1e-3);
    // Camera set without CamInterpolate (a hit on a face from behind): left alone.
    c.SetFlagCamera(1);
    p = CQXVector(7, 7, 7);
    c.SetCameraInterpolate(p, 0.05f, 0.15f, 0.005f);
    EXPECT_VEC_NEAR(p, 7, 7, 7, 0);
    EXPECT_FLOAT_EQ(c.m_fInterpT, 0.505f);
}

TEST_F(CameraTest, PlayFrameEasesTheShownPositionAfterAWallHit)
{
    TestSceneMap m;
    CQXModelControl c;
    MapWriter w;
    w.way(1, -100, -100, 100, 100, 0);
    w.wall("CPV_wall", 100, 20, -100, 20, 0, 10);
    LoadCity(m, w, { qxt_WayRecord(0, { 1 }) });
    Start(c, m, CQXVector(0, 17.9f, 0), 180.0f);
    c.vec_SetBackProcessType(MAP_COL_PROCESS_REVERSE, 80.0f);

    CQXVector shown(0, 17.9f, 0), arm;
    float start[5], expected[5];
    for (int frame = 0; frame < 5; frame++) {
        c.CameraInterpolateProcess(shown);
        start[frame] = shown.y;
        Step(c, 0.1f, 180.0f);
        c.Get(arm, shown);
        c.SetCameraInterpolate(shown, 0.05f, 0.15f, 0.005f);
        expected[frame] = shown.y;
    }
    // The hit frame: 0.05 of the way from the start to the pushed-off target.
    EXPECT_NEAR(expected[0], start[0] + 0.05f * (16.9f - start[0]), 1e-3);
    // Then 0.10 and 0.15 toward the position captured at the hit, then it.
    EXPECT_NEAR(expected[1], start[1] + 0.10f * (16.9f - start[1]), 1e-3);
    EXPECT_NEAR(expected[2], start[2] + 0.15f * (16.9f - start[2]), 1e-3);
    EXPECT_NEAR(expected[3], 16.9f, 1e-3);
    // Eased out: the target as it is (the slide carried it on).
    EXPECT_NEAR(expected[4], c.m_vTarget.y, 1e-6);
    EXPECT_LT(expected[4], 16.9f);
}

// ---- smoothed look-up --------------------------------------------------------------------------

TEST(CameraLookUp, SmoothedLookUpFollowsHalfTheLookUpOutsideADeadZone)
{
    struct Case {
        float lookUp, smoothed, after;
    } cases[] = {
        { 3.0f, 1.2f, 1.2f },      // h = 1.5: inside the dead zone
        { 10.0f, 0.0f, 0.1f },     // grows
        { -10.0f, 0.0f, -0.1f },   // shrinks
        { 1.0f, -0.2f, -0.1f },    // h - 0.5 = 0 > -0.2
        { 20.0f, 3.95f, 4.05f },   // below 4 before the step: may pass it once
        { 20.0f, 4.05f, 4.05f },
        { -20.0f, -3.45f, -3.55f },
        { -20.0f, -3.55f, -3.55f },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lookUp);
        CQXModelControl c;
        c.m_fLookUp = k.lookUp;
        c.m_fLookUpSmooth = k.smoothed;
        EXPECT_NEAR(c.GetLookUpInterpolate(0.1f), k.after, 1e-6);
        EXPECT_NEAR(c.m_fLookUpSmooth, k.after, 1e-6);
    }
}
