// Ground following and jumps of the movement control: the ground probe and
// its ranges, steps up and down, the look-up on ramps, crest jumps from the
// pitch drop, platform jumps of each kind over frames (rise, flight, fall,
// landing), the platform flags, ground lost and never found, the way-only
// probe with its shadow pitch and the start camera's long probe, and the
// jump memory that all controls share, on small cities written to disk.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ModelControlTestKit.h"

namespace {

// What one play frame left in the control.
struct FrameState {
    CQXVector target, candidate, previous, eye;
    char jump, high, flatForm, flatFormType;
    float lookUp;
    float ground;   // height of the ground-hit record
};

class GroundTest : public ModelControlTest {
protected:
    // One play frame at the speed and heading, and what it left.
    FrameState Frame(CQXModelControl& c, float speed, float heading)
    {
        Step(c, speed, heading);
        FrameState f;
        f.target = c.m_vTarget;
        f.candidate = c.m_vCandidate;
        f.previous = c.m_vPrevTarget;
        f.eye = c.m_vEye;
        f.jump = c.GetFlagJump();
        f.high = c.GetFlagJumpHigh();
        f.flatForm = c.GetFlagJumpFlatForm();
        f.flatFormType = c.GetFlagJumpFlatFormType();
        f.lookUp = c.GetLookUp();
        f.ground = c.m_pGroundHit->point.z;
        return f;
    }

    // A level way at height z under the whole test area (node 0).
    void LoadFlat(TestSceneMap& m, float z = 0.0f)
    {
        MapWriter w;
        w.way(1, -100, -100, 100, 100, z);
        LoadCity(m, w, { qxt_WayRecord(0) });
    }
};

// tan of the ramps' slope is 0.5.
const float RAMP_DEGREES = (float)(std::atan(0.5) * 180.0 / M_PI);

// Where a vertical probe from height top at y meets the ramp of RampCity: a
// face's test point is the start moved along the probe by the start's
// distance from the face plane, so on a slope it lies above the face.
float RampProbeZ(float y, float top)
{
    const float cosSlope = (float)(2.0 / std::sqrt(5.0));
    return top - cosSlope * (top - 0.5f * (y - 10.0f));
}

}   // namespace

// ---- the probes ----------------------------------------------------------------------

TEST_F(GroundTest, ProbeReachesThreeUpAndFortyDown)
{
    TestSceneMap m;
    LoadFlat(m, 2.0f);
    CQXModelControl c;
    c.Initialize(&m);
    struct Case {
        float z;
        int found;
    } cases[] = { { 3.0f, 1 }, { -0.5f, 1 }, { 41.5f, 1 }, { -1.5f, 0 }, { 42.5f, 0 } };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.z);
        c.m_fShadowDepth = -7.0f;
        CQXVector p(10, 10, k.z);
        EXPECT_EQ(c.GetHeight(p, 0), k.found);
        EXPECT_NEAR(p.z, k.found ? 2.0f : k.z, 1e-4);
        EXPECT_NEAR(c.GetShadowDepth(), k.found ? 2.0f : -7.0f, 1e-4);
    }
    // SetJumpCheckRange widens the probe.
    c.SetJumpCheckRange(5, 50);
    CQXVector p(10, 10, -2.5f);
    EXPECT_EQ(c.GetHeight(p, 0), 1);
    EXPECT_EQ(m.m_sCurWayIndex, 0);
    EXPECT_EQ(c.m_pGroundHit->result, 0);
    EXPECT_VEC_NEAR(c.m_pGroundHit->point, 10, 10, 2, 1e-4);
}

TEST_F(GroundTest, ProbesWithoutABoundMapAnswerZero)
{
    // Reset_Variable unbinds the map; the people's way probe and the other
    // public probes must then find nothing instead of reading through it.
    TestSceneMap m;
    LoadFlat(m);
    CQXModelControl c;
    c.Initialize(&m);
    c.Reset_Variable();
    CQXVector p(10, 10, 3);
    EXPECT_EQ(c.GetHeight(p, 0), 0);
    EXPECT_EQ(c.GetHeightWay(p), 0);
    EXPECT_EQ(c.GetHeightCamera(p, 0), 0);
    CQXVector dir(0, -30, 0);
    EXPECT_EQ(c.CameraCollisionTest_user(p, dir, 4.0f), 0);
    float h = 0.0f;
    EXPECT_EQ(c.CameraCollisionTest_user(p, &h, 0u, 0.0f, 4.0f), 0);
    EXPECT_VEC_NEAR(p, 10, 10, 3, 0);
    EXPECT_VEC_NEAR(dir, 0, -30, 0, 0);
}

TEST_F(GroundTest, StepsUpAndDownAndTheDropLimitOfTheBoxTest)
{
    TestSceneMap m;
    MapWriter w;
    w.way(1, -100, -100, 100, 10, 10);    // y < 10 at 10
    w.way(2, -100, 10, 100, 20, 12);      // a step up of 2
    w.way(3, -100, 20, 100, 30, 7);       // a drop of exactly 5
    w.way(4, -100, 30, 100, 100, 1.5f);   // a drop of 5.5
    LoadCity(m, w, { qxt_WayRecord(0), qxt_WayRecord(1), qxt_WayRecord(2), qxt_WayRecord(3) });
    CQXModelControl c;
    Start(c, m, CQXVector(0, 5, 10), 180.0f);

    // Level ways are found to within the precision of their plane records.
    float previousGround = 10.0f;
    for (int i = 0; i < 16; i++) {
        FrameState f = Frame(c, 0.1f, 180.0f);
        const float y = f.target.y;
        SCOPED_TRACE(y);
        const float ground = y < 10 ? 10.0f : y < 20 ? 12.0f
                                          : y < 30   ? 7.0f
                                                     : 1.5f;
        EXPECT_NEAR(f.target.z, ground, 1e-4);
        EXPECT_EQ(f.jump, 0);
        EXPECT_EQ(f.lookUp, 0.0f);
        if (previousGround == 12.0f && ground == 7.0f) {
            EXPECT_NEAR(f.candidate.z, 7.0f, 1e-4);   // followed
        }
        if (previousGround == 7.0f && ground == 1.5f) {
            EXPECT_EQ(f.candidate.z, f.previous.z);   // kept for the box test
        }
        previousGround = ground;
    }
    EXPECT_GT(c.m_vTarget.y, 30.0f);
}

TEST_F(GroundTest, DropOfExactlyFiveIsFollowedByTheCandidate)
{
    // No ground under the origin, so the candidate keeps the height of the
    // move itself: an arm straight down moves the candidate down by the
    // move scale x the speed.
    TestSceneMap m;
    MapWriter w;
    w.way(1, 50, 50, 100, 100, 0);
    LoadCity(m, w, { qxt_WayRecord(0) });
    struct Case {
        float moveScale, candidateZ;
    } cases[] = { { 5.0f, 5.0f }, { 5.5f, 10.0f } };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.moveScale);
        CQXModelControl c;
        c.Initialize(&m);
        CQXVector eye(0, 0, -1), p(0, 0, 10);
        c.Set(eye, p);
        c.m_fMoveScale = k.moveScale;
        float h = 0.0f;
        c.Move(0, 1.0f, &h, 0);
        EXPECT_EQ(c.m_vCandidate.z, k.candidateZ);
    }
}

TEST_F(GroundTest, LostGroundKeepsTheLastGroundAndNoGroundYetMeansHeightZero)
{
    TestSceneMap m;
    MapWriter w;
    w.way(1, -100, -100, 100, 10, 2);   // ends at y = 10
    LoadCity(m, w, { qxt_WayRecord(0) });

    // Never found: the zeroed ground-hit record puts the target at 0, level.
    {
        CQXModelControl c;
        c.Initialize(&m);
        c.SetTargetLength(30);
        CQXVector eye(0, -30, 0), p(0, 50, 5);
        c.Set(eye, p);
        FrameState f = Frame(c, 0.1f, 180.0f);
        EXPECT_VEC_NEAR(f.target, 0, 51.7f, 0, 1e-4);
        EXPECT_EQ(f.lookUp, 0.0f);
    }
    // Lost: walking off the way's end keeps its height.
    CQXModelControl c;
    Start(c, m, CQXVector(0, 5, 2), 180.0f);
    for (int i = 0; i < 6; i++)
        Frame(c, 0.1f, 180.0f);
    EXPECT_GT(c.m_vTarget.y, 14.0f);
    EXPECT_NEAR(c.m_vTarget.z, 2.0f, 1e-4);
    EXPECT_NEAR(c.GetShadowDepth(), 2.0f, 1e-4);
}

// ---- look-up and crest jumps --------------------------------------------------------------

// Way 1 level at 0 up to y = 10 (node 0), a ramp way rising to 10 at y = 30
// (node 1), a level top at 10 (node 2).
void RampCity(MapWriter& w)
{
    w.way(1, -100, -100, 100, 10, 0);
    w.mesh("WAY_0002", { -100, 10, 0, 100, 10, 0, 100, 30, 10, -100, 30, 10 },
           { 0, 1, 2, 0, 2, 3 });
    w.way(3, -100, 30, 100, 100, 10);
}

TEST_F(GroundTest, LookUpOnARampAndAFrameWithoutAMove)
{
    TestSceneMap m;
    MapWriter w;
    RampCity(w);
    LoadCity(m, w, { qxt_WayRecord(0), qxt_WayRecord(1), qxt_WayRecord(2) });
    CQXModelControl c;
    c.SetJump_AutoAngle(90.0f);   // no crest jump in this test
    Start(c, m, CQXVector(0, 15, 2.5f), 180.0f);

    // Uphill: positive, the slope's angle.
    FrameState f = Frame(c, 0.1f, 180.0f);
    EXPECT_NEAR(f.lookUp, RAMP_DEGREES, 0.01);
    EXPECT_NEAR(f.target.z, RampProbeZ(f.target.y, f.previous.z + 3.0f), 1e-3);
    // No horizontal move: the last move's line is used again.
    f = Frame(c, 0.0f, 180.0f);
    EXPECT_NEAR(f.lookUp, RAMP_DEGREES, 0.01);
    // Downhill: negative.
    f = Frame(c, 0.1f, 0.0f);
    EXPECT_NEAR(f.lookUp, -RAMP_DEGREES, 0.01);
    // The ground normal is the unscaled push of the way hit; it points up.
    CQXVector n = c.GetGroundNormal();
    EXPECT_GT(n.z, 0.0f);
    n.Normalize();
    EXPECT_VEC_NEAR(n, 0, -0.44721f, 0.89443f, 1e-3);
}

TEST_F(GroundTest, PitchDropOfTenTruncatedDegreesStartsACrestJump)
{
    TestSceneMap m;
    LoadFlat(m);
    CQXModelControl c;
    c.Initialize(&m);
    // The probe memory is the process's: one probe on the flat ground at
    // the first look-up of the table makes it that look-up.
    c.m_fLookUp = 12.7f;
    CQXVector ground(0, 0, 1);
    ASSERT_EQ(c.GetHeight(ground, 0), 1);
    c.SetFlagJump(0);
    // Look-up before each probe and whether that probe starts a jump:
    // truncated 12 to 3 is a drop of 9, 12 to 2 a drop of 10.
    struct Case {
        float lookUp;
        char jump;
    } cases[] = { { 12.7f, 0 }, { 3.1f, 0 }, { 12.7f, 0 }, { 2.9f, 1 } };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lookUp);
        c.m_fLookUp = k.lookUp;
        CQXVector p(0, 0, 1);
        EXPECT_EQ(c.GetHeight(p, 0), 1);
        EXPECT_EQ(c.GetFlagJump(), k.jump);
    }
}

TEST_F(GroundTest, JumpMemoryIsSharedByAllControlsAndSurvivesReset)
{
    TestSceneMap m;
    LoadFlat(m);
    CQXModelControl a, b;
    a.Initialize(&m);
    b.Initialize(&m);
    CQXVector p(0, 0, 1);
    a.m_fLookUp = 12.7f;
    a.GetHeight(p, 0);
    a.Reset_Variable();
    // b's first probe compares with the look-up that a's probe left.
    b.m_fLookUp = 2.9f;
    b.GetHeight(p, 0);
    EXPECT_EQ(b.GetFlagJump(), 1);
    EXPECT_EQ(a.GetFlagJump(), 0);
}

TEST_F(GroundTest, CrestOfARampStartsAJumpThatOnlyLiftsByTheJumpUpValue)
{
    TestSceneMap m;
    MapWriter w;
    RampCity(w);
    LoadCity(m, w, { qxt_WayRecord(0), qxt_WayRecord(1), qxt_WayRecord(2) });
    CQXModelControl c;
    Start(c, m, CQXVector(0, 20, 5), 180.0f);
    c.SetVelocity(4);
    c.SetJumpFlyingLength(3);

    std::vector<FrameState> frames;
    for (int i = 0; i < 40; i++)
        frames.push_back(Frame(c, 0.1f, 180.0f));

    // The jump starts on the second frame on the level top: its probe sees
    // the pitch of the ramp against the level pitch.
    size_t first = 0;
    while (first < frames.size() && !frames[first].jump)
        first++;
    ASSERT_LT(first, frames.size());
    ASSERT_GE(first, 2u);
    EXPECT_GT(frames[first - 1].target.y, 30.0f);
    EXPECT_LT(frames[first - 2].target.y, 30.0f);
    EXPECT_NEAR(frames[first - 2].lookUp, RAMP_DEGREES, 0.01);
    EXPECT_EQ(frames[first - 1].lookUp, 0.0f);

    // Four rising frames of the jump up value, the arm stays level.
    for (size_t i = first; i < first + 4; i++) {
        SCOPED_TRACE(i - first);
        EXPECT_EQ(frames[i].high, 0);
        EXPECT_NEAR(frames[i].target.z, 10.0f + 0.2f * (i - first + 1), 1e-4);
        EXPECT_EQ(frames[i].eye.z, 0.0f);
    }
    // Level flight for four frames (flight counter 0 to 3), then the fall.
    for (size_t i = first + 4; i < first + 8; i++) {
        EXPECT_EQ(frames[i].high, 1);
        EXPECT_NEAR(frames[i].target.z, 10.8f, 1e-4);
    }
    EXPECT_LT(frames[first + 8].target.z, 10.8f);
}

// ---- platform jumps -----------------------------------------------------------------------

// Height of the pads. The jump tests compare truncated heights, so the pad
// stands between two whole numbers, clear of the plane records' rounding.
const float PAD_Z = 1.5f;

// A level way at 0 (node 0) with a level pad at PAD_Z hanging under it
// (node 1) from y = 10 to 20.
class PlatformTest : public GroundTest {
protected:
    std::vector<FrameState> Run(TestSceneMap& m, CQXModelControl& c, const char* pad,
                                unsigned int velocity, int frames = 80)
    {
        MapWriter w;
        w.way(1, -100, -100, 100, 100, 0);
        w.mesh(pad, { -10, 10, PAD_Z, 10, 10, PAD_Z, 10, 20, PAD_Z, -10, 20, PAD_Z }, { 0, 1, 2, 0, 2, 3 }, 0,
               "WAY_0001");
        LoadCity(m, w, { qxt_WayRecord(0) });
        Start(c, m, CQXVector(0, 5, 0), 180.0f);
        c.SetVelocity(velocity);
        c.SetJumpFlyingLength(5);
        std::vector<FrameState> out;
        for (int i = 0; i < frames; i++)
            out.push_back(Frame(c, 0.1f, 180.0f));
        return out;
    }

    // Index of the first frame on the pad, or the frame count.
    static size_t FirstOnPad(const std::vector<FrameState>& f)
    {
        size_t i = 0;
        while (i < f.size() && std::fabs(f[i].target.z - PAD_Z) > 1e-3f)
            i++;
        return i;
    }

    // Index of the first frame with the jump flag, or the frame count.
    static size_t FirstJump(const std::vector<FrameState>& f)
    {
        size_t i = 0;
        while (i < f.size() && !f[i].jump)
            i++;
        return i;
    }

    // Number of rising frames (jumping, not yet past the rise) from i on.
    static int RiseFrames(const std::vector<FrameState>& f, size_t i)
    {
        int n = 0;
        while (i < f.size() && f[i].jump && !f[i].high) {
            n++;
            i++;
        }
        return n;
    }
};

TEST_F(PlatformTest, SecondKindJumpsOffThePadRisesFlyesFallsAndLands)
{
    TestSceneMap m;
    CQXModelControl c;
    std::vector<FrameState> f = Run(m, c, "CPV_JP1_pad", 6);

    // On the pad: the platform flags, kind 2.
    const size_t onPad = FirstOnPad(f);
    ASSERT_LT(onPad, f.size());
    EXPECT_EQ(f[onPad].flatForm, 1);
    EXPECT_EQ(f[onPad].flatFormType, 1);
    EXPECT_EQ(f[onPad].jump, 0);

    // Off its end the ground falls away by at least 1: the jump starts, the
    // pad flags clear.
    const size_t j = FirstJump(f);
    ASSERT_LT(j, f.size());
    EXPECT_GT(j, onPad);
    EXPECT_GT(f[j].candidate.y, 20.0f);
    EXPECT_EQ(f[j].flatForm, 0);
    EXPECT_NEAR(f[j - 1].target.z, PAD_Z, 1e-4);

    // Rise: six frames, the second kind's speed (0.15 more per frame), the
    // target up by the jump up value, 0.4 of each horizontal move.
    ASSERT_EQ(RiseFrames(f, j), 6);
    float height = 0.0f, speed = 0.0f;
    for (size_t i = j; i < j + 6; i++) {
        SCOPED_TRACE(i - j);
        speed += 0.15f;
        height += speed;
        EXPECT_NEAR(f[i].eye.z, height, 1e-4);
        EXPECT_NEAR(f[i].target.z, f[j - 1].target.z + 0.2f * (i - j + 1), 1e-4);
        EXPECT_NEAR(f[i].target.y, f[i].previous.y + 0.4f * (f[i].candidate.y - f[i].previous.y),
                    1e-4);
    }
    // Flight: six frames at the top (flight counter 0 to 5), the ground
    // height of the candidate ignored.
    const float top = f[j + 5].target.z;
    EXPECT_NEAR(top, PAD_Z + 1.2f, 1e-4);
    for (size_t i = j + 6; i < j + 12; i++) {
        EXPECT_EQ(f[i].high, 1);
        EXPECT_EQ(f[i].target.z, top);
        EXPECT_NEAR(f[i].eye.z, height, 1e-4);
        EXPECT_NEAR(f[i].target.y, f[i].previous.y + 0.4f * (f[i].candidate.y - f[i].previous.y),
                    1e-4);
    }
    // Fall: speed grows by the growing fall acceleration, at most 0.5.
    size_t i = j + 12;
    float fallAccel = 0.0f, fall = 0.0f, z = top;
    while (i < f.size() && f[i].jump) {
        SCOPED_TRACE(i - j);
        fallAccel += 0.02f;
        fall = std::min(fall + fallAccel, 0.5f);
        z -= fall;
        height -= 0.51f;
        EXPECT_NEAR(f[i].target.z, z, 1e-4);
        EXPECT_NEAR(f[i].eye.z, height, 1e-4);
        EXPECT_LE(f[i - 1].target.z - f[i].target.z, 0.5f + 1e-6);
        i++;
    }
    // Landing: the frame whose fall reaches the ground puts the target
    // exactly on it; flags clear, the rise state cleared.
    ASSERT_LT(i, f.size());
    fallAccel += 0.02f;
    fall = std::min(fall + fallAccel, 0.5f);
    EXPECT_LE(z - fall, f[i].ground);
    EXPECT_EQ(f[i].target.z, f[i].ground);
    EXPECT_NEAR(f[i].ground, 0.0f, 1e-4);
    EXPECT_EQ(f[i].high, 0);
    EXPECT_EQ(f[i].flatForm, 0);
    EXPECT_EQ(c.m_pJump->flightCounter, 0);
    EXPECT_EQ(c.m_pJump->riseFrame, 0u);
    EXPECT_EQ(c.m_pJump->fallAccel, 0.0f);
    // The next frames are on the ground again and the arm comes down.
    EXPECT_EQ(f[i + 1].jump, 0);
    EXPECT_NEAR(f[i + 1].target.z, 0.0f, 1e-4);
}

TEST_F(PlatformTest, FirstKindRisesForHalfTheFrames)
{
    TestSceneMap m;
    CQXModelControl c;
    std::vector<FrameState> f = Run(m, c, "CPV_JP0_pad", 6, 30);
    const size_t onPad = FirstOnPad(f);
    ASSERT_LT(onPad, f.size());
    EXPECT_EQ(f[onPad].flatForm, 1);
    EXPECT_EQ(f[onPad].flatFormType, 0);
    const size_t j = FirstJump(f);
    ASSERT_LT(j, f.size());
    EXPECT_EQ(RiseFrames(f, j), 3);
    // The first kind's speed: 0.05 more per frame.
    EXPECT_NEAR(f[j + 2].eye.z, 0.05f + 0.10f + 0.15f, 1e-4);
    EXPECT_NEAR(f[j + 2].target.z, PAD_Z + 0.6f, 1e-4);
}

TEST_F(PlatformTest, UpPlaneCountsAsFirstKindAndNeedsADropOfTenToJumpOff)
{
    TestSceneMap m;
    CQXModelControl c;
    std::vector<FrameState> f = Run(m, c, "CPV_UP_pad", 6, 20);
    const size_t onPad = FirstOnPad(f);
    ASSERT_LT(onPad, f.size());
    EXPECT_EQ(f[onPad].flatForm, 1);
    EXPECT_EQ(f[onPad].flatFormType, 0);
    // Off the up plane a fall of 1 starts no jump; off all platforms the
    // platform flag clears.
    EXPECT_EQ(FirstJump(f), f.size());
    EXPECT_NEAR(f.back().target.z, 0.0f, 1e-4);
    EXPECT_EQ(f.back().flatForm, 0);
}

// ---- the way-only probe, its shadow pitch and the start camera's probe --------------------

TEST_F(GroundTest, WayProbeAndShadowPitch)
{
    TestSceneMap m;
    MapWriter w;
    RampCity(w);
    LoadCity(m, w, { qxt_WayRecord(0), qxt_WayRecord(1), qxt_WayRecord(2) });
    CQXModelControl c;
    c.Initialize(&m);

    CQXVector p(0, 20, 6);
    EXPECT_EQ(c.GetHeightWay(p), 1);
    EXPECT_NEAR(p.z, RampProbeZ(20, 9), 1e-3);
    EXPECT_VEC_NEAR(c.m_vWayNormal, 0, -0.44721f, 0.89443f, 1e-4);
    EXPECT_EQ(m.m_sCurWayIndex, -1);   // the map's way is left alone
    // Toward +y (heading 0) the plane rises, toward -y it falls, across it is level.
    EXPECT_NEAR(c.GetShadowLookUp(p, 0.0f), RAMP_DEGREES, 0.01);
    EXPECT_NEAR(c.GetShadowLookUp(p, 180.0f), -RAMP_DEGREES, 0.01);
    EXPECT_NEAR(c.GetShadowLookUp(p, 90.0f), 0.0f, 0.01);

    // No way plane under the point: 0, nothing changed, the last normal kept.
    CQXVector q(0, 20, 60);
    EXPECT_EQ(c.GetHeightWay(q), 0);
    EXPECT_VEC_NEAR(q, 0, 20, 60, 0);
    EXPECT_VEC_NEAR(c.m_vWayNormal, 0, -0.44721f, 0.89443f, 1e-4);

    // On level ground the shadow is level.
    CQXVector r(0, 50, 10.5f);
    EXPECT_EQ(c.GetHeightWay(r), 1);
    EXPECT_NEAR(c.GetShadowLookUp(r, 30.0f), 0.0f, 1e-3);
}

TEST_F(GroundTest, StartCameraProbeReachesHundredUpAndTwoHundredDown)
{
    TestSceneMap m;
    LoadFlat(m, 2.0f);
    CQXModelControl c;
    c.Initialize(&m);
    struct Case {
        float z;
        int found;
    } cases[] = { { 150.0f, 1 }, { -90.0f, 1 }, { 203.0f, 0 }, { -99.0f, 0 } };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.z);
        CQXVector p(10, 10, k.z);
        EXPECT_EQ(c.GetHeightCamera(p, 0), k.found);
        EXPECT_NEAR(p.z, k.found ? 2.0f : k.z, 1e-4);
    }
    EXPECT_EQ(m.m_sCurWayIndex, 0);   // mode 0 records the way
}
