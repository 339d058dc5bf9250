// The steering-wheel force and the vibration level: one vibration command
// and at most one motor command a frame, off while standing, the centring
// codes by deviation and speed, the ground shake of way types 0, 1 and 3
// alternating its direction, the three hit patterns with their timing,
// hits during a pattern and in the air, the vibration setting, and top
// speeds from the settings that would divide by zero, on the scripted
// board that logs every command.
#include "RiderFixture.h"

#include <cmath>

namespace {

const float TOP = 0.078f;   // character 0's top speed

class WheelForceTest : public RiderTest {
protected:
    // The stage on a map of that way type, the map's record known.
    void Start(int way)
    {
        qxt_RiderMap city;
        city.wayType = way;
        StartStage(city);
        Frame();
        ASSERT_EQ(g_pWorld->GetWayType(), way);
    }
    // One wheel step at t with the state given; answers its motor codes.
    std::vector<int> Step(uint32_t t, float lastDistance, float speed, int handle, int recoil = 0)
    {
        g_pPlayScene->m_fLastDistance = lastDistance;
        g_fSpeed = speed;
        g_bHandle = (uint8_t)handle;
        m_player->m_nRecoil = recoil;
        qxp_SarrikRunScript({});
        g_pPlayScene->UpdateWheelFeedback(t);
        m_out = qxp_SarrikOutputLog();
        return SteeringCodes();
    }
    // The motor codes of steps 16 ms apart from t on, the first with the hit.
    std::vector<std::vector<int>> Pattern(uint32_t t, int recoil, int frames)
    {
        std::vector<std::vector<int>> codes;
        for (int i = 0; i < frames; i++) codes.push_back(Step(t + 16 * i, 1.2f, TOP, 128, i == 0 ? recoil : 0));
        return codes;
    }
    // A run of n frames sending code, then one frame sending nothing.
    static void Expect(std::vector<std::vector<int>>::const_iterator& it, int n, int code)
    {
        for (int i = 0; i < n; i++, ++it) EXPECT_EQ(*it, std::vector<int>({code})) << "frame " << i;
    }
    static void ExpectNone(std::vector<std::vector<int>>::const_iterator& it)
    {
        EXPECT_TRUE(it->empty());
        ++it;
    }
};

}   // namespace

TEST_F(WheelForceTest, AStandingRiderGetsNoForceWhateverTheWheel)
{
    Start(0);
    for (int h : {0, 60, 128, 200, 255}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(Step(m_now, 0.0f, 0.0f, h), std::vector<int>({0}));
        EXPECT_EQ(Vibrations(), (std::vector<std::pair<int, int>>({{3, 1}})));
    }
    // The vibration setting is passed as the enable flag.
    g_pConfig->GetSettings()->vibration = 0;
    Step(m_now, 0.0f, 0.0f, 128);
    EXPECT_EQ(Vibrations(), (std::vector<std::pair<int, int>>({{3, 0}})));
}

TEST_F(WheelForceTest, TheCentringCodeGrowsWithTheDeviationAndTheSpeed)
{
    Start(2);   // a way type that does not shake
    struct Case {
        float speed;
        int deviation;
        int right, left;   // codes with the wheel right of 128 and left of it
    } cases[] = {
        // Full speed: c = 1, thresholds 17 to 22.
        {TOP, 16, 0, 0},
        {TOP, 17, 11, 10},
        {TOP, 18, 13, 12},
        {TOP, 19, 15, 14},
        {TOP, 20, 17, 16},
        {TOP, 21, 19, 18},
        {TOP, 22, 21, 20},
        {TOP, 23, 23, 22},
        {0.2f, 23, 23, 22},   // above the top: still c = 1
        // Standing speed but moving: c = 16, thresholds 32 to 112.
        {0.0f, 17, 11, 10},
        {0.0f, 33, 13, 12},
        {0.0f, 112, 21, 20},
        {0.0f, 113, 23, 22},
        // Half the top: r = 7, c = 9, thresholds 25 to 70.
        {TOP / 2, 25, 11, 10},
        {TOP / 2, 26, 13, 12},
        {TOP / 2, 71, 23, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.deviation);
        EXPECT_EQ(Step(m_now, 1.2f, c.speed, 128 + c.deviation), std::vector<int>({c.right}));
        if (128 - c.deviation >= 0) {
            EXPECT_EQ(Step(m_now, 1.2f, c.speed, 128 - c.deviation), std::vector<int>({c.left}));
        }
        EXPECT_EQ(Vibrations(), (std::vector<std::pair<int, int>>({{3, 1}})));
        EXPECT_EQ(g_pPlayScene->m_nSteerBarMode, 0u);
    }
    // The centre is 128 whatever the calibration says.
    g_pConfig->GetCalibration()->steerCentre = 100;
    EXPECT_EQ(Step(m_now, 1.2f, TOP, 128), std::vector<int>({0}));
}

TEST_F(WheelForceTest, ShakingGroundAlternatesThePushEveryFrame)
{
    struct Case {
        int way, level;
        bool grass;
    } cases[] = {{0, 7, false}, {1, 7, true}, {3, 11, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        FreePlayScene();
        FreePlayerEffect();
        Start(c.way);
        g_pPlayerEffect->m_nFlags = 0;
        std::vector<int> codes;
        for (int i = 0; i < 4; i++) {
            std::vector<int> one = Step(m_now + 16 * i, 1.2f, TOP, 128);
            ASSERT_EQ(one.size(), 1u);
            codes.push_back(one[0]);
            EXPECT_EQ(Vibrations(), (std::vector<std::pair<int, int>>({{c.level, 1}})));
            EXPECT_EQ(g_pPlayScene->m_nSteerBarMode, 0u);   // one frame of shake, then centring again
        }
        // Full speed takes the last entries; the toggle runs on across runs.
        ASSERT_TRUE(codes[0] == 18 || codes[0] == 19) << codes[0];
        for (int i = 1; i < 4; i++) EXPECT_EQ(codes[i], codes[i - 1] == 18 ? 19 : 18);
        EXPECT_EQ((g_pPlayerEffect->m_nFlags & PLAYER_EFFECT_GRASS) != 0, c.grass);
    }
}

TEST_F(WheelForceTest, TheShakeGrowsWithTheSpeedAndStopsInTheAirOrStanding)
{
    Start(0);
    struct Case {
        float speed;
        int even, odd;
    } cases[] = {{0.0f, 6, 7}, {TOP / 6 + 0.0001f, 8, 9}, {TOP / 2, 12, 13}, {TOP * 0.99f, 16, 17}, {0.3f, 18, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        const int a = Step(m_now, 1.2f, c.speed, 128)[0];
        const int b = Step(m_now + 16, 1.2f, c.speed, 128)[0];
        EXPECT_TRUE((a == c.even && b == c.odd) || (a == c.odd && b == c.even)) << a << " " << b;
    }
    // In the air: no shake, the rest level, centring.
    g_pModelControl->SetFlagJump(1);
    EXPECT_EQ(Step(m_now, 1.2f, TOP, 151), std::vector<int>({23}));
    EXPECT_EQ(Vibrations(), (std::vector<std::pair<int, int>>({{3, 1}})));
    g_pModelControl->SetFlagJump(0);
    g_pModelControl->SetFlagJumpFlatForm(1);
    EXPECT_EQ(Step(m_now, 1.2f, TOP, 151), std::vector<int>({23}));
    g_pModelControl->SetFlagJumpFlatForm(0);
    // Not moved in the last frame: no shake.
    EXPECT_EQ(Step(m_now, 0.0f, TOP, 151), std::vector<int>({0}));
    EXPECT_EQ(Vibrations(), (std::vector<std::pair<int, int>>({{3, 1}})));
}

TEST_F(WheelForceTest, AHeadOnHitPushesHardOneWayThenTheOther)
{
    Start(2);
    const uint32_t t = 500000;
    std::vector<std::vector<int>> codes = Pattern(t, 1, 16);
    auto it = codes.cbegin();
    Expect(it, 7, 23);   // 0 .. 96 ms
    ExpectNone(it);      // 112: the next step
    Expect(it, 6, 22);   // 128 .. 208: under 100 ms from 112
    ExpectNone(it);      // 224: back to centring
    EXPECT_EQ(g_pPlayScene->m_nSteerBarMode, 0u);
    EXPECT_EQ(*it, std::vector<int>({0}));
}

TEST_F(WheelForceTest, GlancingHitsPlayTheirShortAndLongPushes)
{
    Start(2);
    {
        SCOPED_TRACE("type 3");
        std::vector<std::vector<int>> codes = Pattern(500000, 3, 30);
        EXPECT_EQ(g_pPlayScene->m_nSteerBarMode, 0u);
        auto it = codes.cbegin();
        Expect(it, 7, 23);   // 100 ms
        ExpectNone(it);
        Expect(it, 18, 22);   // under 300 ms from 112: 128 .. 400
        ExpectNone(it);
    }
    {
        SCOPED_TRACE("type 2");
        std::vector<std::vector<int>> codes = Pattern(600000, 2, 30);
        auto it = codes.cbegin();
        Expect(it, 7, 22);
        ExpectNone(it);
        Expect(it, 18, 23);
        ExpectNone(it);
    }
}

TEST_F(WheelForceTest, AHitDuringAPatternIsIgnoredButAHitInTheAirCounts)
{
    Start(0);
    g_pModelControl->SetFlagJump(1);
    Step(500000, 1.2f, TOP, 128, 3);
    EXPECT_EQ(g_pPlayScene->m_nSteerBarMode, 2u);
    EXPECT_EQ(g_pPlayScene->m_nSteerBarStep, 2u);
    // A head-on hit 50 ms later does not restart it.
    EXPECT_EQ(Step(500050, 1.2f, TOP, 128, 1), std::vector<int>({23}));
    EXPECT_EQ(g_pPlayScene->m_nSteerBarMode, 2u);
    Step(500100, 1.2f, TOP, 128, 0);
    EXPECT_EQ(g_pPlayScene->m_nSteerBarStep, 3u);
    // Other hit codes start nothing.
    g_pPlayScene->m_nSteerBarMode = 0;
    Step(500200, 1.2f, TOP, 128, 5);
    EXPECT_EQ(g_pPlayScene->m_nSteerBarMode, 0u);
}

TEST_F(WheelForceTest, RidingIntoAWallStartsTheHeadOnPattern)
{
    qxt_RiderMap city;
    city.wall = true;
    city.wayType = 2;
    StartStage(city);
    Frame(Kick(0, 100));
    bool hit = false;
    for (int i = 0; i < 200 && !hit; i++) {
        Frame();
        hit = g_pPlayScene->m_nSteerBarMode == 1;
        // Every frame sends one level and at most one motor command.
        EXPECT_EQ(Vibrations().size(), 1u);
        EXPECT_LE(SteeringCodes().size(), 1u);
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(SteeringCodes(), std::vector<int>({23}));
}

TEST_F(WheelForceTest, ATopSpeedOfZeroOrNotANumberInTheSettingsGivesTheSlowestForce)
{
    for (float top : {0.0f, -1.0f, NAN, INFINITY}) {
        SCOPED_TRACE(top);
        FreePlayScene();
        FreePlayerEffect();
        Start(2);
        g_pConfig->GetCharacterTuning(0)->topSpeed = top;
        // Centring as at speed 0: c = 16.
        EXPECT_EQ(Step(m_now, 1.2f, 0.05f, 128 + 33), std::vector<int>({13}));
        g_pConfig->GetCharacterTuning(0)->topSpeed = TOP;
    }
    FreePlayScene();
    FreePlayerEffect();
    Start(0);
    g_pConfig->GetCharacterTuning(0)->topSpeed = 0.0f;
    const int code = Step(m_now, 1.2f, 0.05f, 128)[0];
    EXPECT_TRUE(code == 6 || code == 7) << code;
}

TEST_F(WheelForceTest, TheStageFrameSendsTheWheelCommandAfterTheWorld)
{
    // The hit is found by the move and taken by the rider in the world
    // update; the stage frame's wheel output, which follows, plays the
    // head-on push in the very frame of the hit.
    qxt_RiderMap city;
    city.wall = true;
    city.wayType = 2;
    StartStage(city);
    auto stageFrame = [&](const SarrikInput_t& in) {
        qxp_SarrikRunScript({in});
        g_pIO->update();
        EXPECT_EQ(g_pPlayScene->UpdatePlay(m_now), PLAY_RUNNING);
        Collect();
    };
    stageFrame(Kick(0, 100));
    bool hit = false;
    for (int i = 0; i < 200 && !hit; i++) {
        stageFrame(Idle());
        hit = g_pModelControl->GetCollisionDirection() == 1;   // this frame's move hit the wall
        if (!hit) {
            EXPECT_EQ(g_pPlayScene->m_nSteerBarMode, 0u) << "frame " << i;
        }
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(m_player->m_nRecoil, 1);
    EXPECT_EQ(g_pPlayScene->m_nSteerBarMode, 1u);
    EXPECT_EQ(SteeringCodes(), std::vector<int>({23}));
    EXPECT_EQ(Vibrations().size(), 1u);
}
