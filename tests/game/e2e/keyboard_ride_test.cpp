// End-to-end test of a game played at the keyboard on the demonstration
// tree the build writes: every input is a key event as the window gets it
// from SDL (coin, START, the selectors, the pedal keys, the arrow keys and
// the brake), read by the board stand-in from the key table; no scripted
// board input at all. Stage 1 is ridden as a person at the keyboard rides
// it: the autopilot (Autopilot.h) finds the way and says how much to turn,
// and a keyboard hand below turns that into whole presses of the arrow keys
// (a tenth to half a second, let go between), quick taps of Z and X in turn
// and the space bar held to brake. The streets shake the wheel all the
// while; the rider must still hold its line well enough to fetch the first
// gift and deliver it before the stage clock runs out.
#include "WholeGameDriver.h"

#include "Player.h"

#include <cmath>
#include <iostream>
#include <vector>

namespace {

// The turn from heading a to heading b, in (-180, 180]: the heading wraps
// round, so a plain difference across the wrap is a whole turn off.
float HeadingChange(float a, float b)
{
    float d = std::fmod(b - a, 360.0f);
    if (d <= -180.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// A key's state as the keyboard hand last set it.
struct HeldKey {
    int key;
    bool down = false;
    int frames = 0;   // frames since it last went down or up
};

// Turns the autopilot's wishes into key presses, one frame at a time.
class KeyboardHand {
public:
    // The key events for the next frame, from what the pilot wants and how
    // the rider turns now (its heading change in the last frame).
    void Play(Autopilot& pilot, float turnNow)
    {
        const SarrikInput_t want = pilot.Input();
        for (HeldKey* k : {&m_left, &m_right, &m_pedal[0], &m_pedal[1], &m_brake}) k->frames++;

        // Steering. The wheel, let go, comes back within about a third of a
        // second and the rider keeps turning until then: roughly seven
        // frames of the present turn are still to come. A press against the
        // turn still needed only stops a turn the rider makes on its own.
        const float error = pilot.HeadingError();
        const float left = error - turnNow * 7.0f;
        const bool wasLeft = m_left.down, wasRight = m_right.down;
        Steer(m_left, m_right, left);
        Steer(m_right, m_left, -left);
        if ((!wasLeft && m_left.down && error < 0.0f) || (!wasRight && m_right.down && error > 0.0f)) m_checks++;

        // Runs into a wall or a car.
        const bool hit = g_pPlayer->m_nRecoil != 0;
        if (hit && !m_hit) m_hits++;
        m_hit = hit;

        // Pedals: the pilot's step is a tap of three frames (0.05 s).
        const uint8_t steps[2] = {want.lStep, want.rStep};
        for (int p = 0; p < 2; p++) {
            HeldKey& k = m_pedal[p];
            if (k.down && k.frames >= kTapFrames) Set(k, false);
            if (steps[p] != 0) {
                if (k.down) Set(k, false);
                Set(k, true);
                m_taps++;
            }
        }

        // Brake: held while the pilot brakes, at least a tenth of a second.
        const bool brake = want.brake != 0;
        if (brake && !m_brake.down) Set(m_brake, true);
        if (!brake && m_brake.down && m_brake.frames >= kShortestPress) Set(m_brake, false);
    }

    // Lets every key go.
    void LetGo()
    {
        for (HeldKey* k : {&m_left, &m_right, &m_pedal[0], &m_pedal[1], &m_brake})
            if (k->down) Set(*k, false);
    }

    int m_steerPresses = 0;     // arrow key presses made
    int m_longest = 0;          // frames of the longest
    int m_shortest = 1 << 20;   // and of the shortest
    int m_taps = 0;             // pedal taps made
    int m_checks = 0;           // arrow key presses against the turn still needed
    int m_hits = 0;             // times the rider ran into something

private:
    static const int kShortestPress = 6;        // 0.1 s
    static const int kLongestPress = 31;        // 0.5 s
    static const int kShortestGap = 4;          // let go between two presses
    static const int kTapFrames = 3;            // a pedal tap
    static constexpr float kPressAt = 4.0f;     // degrees still to turn that make a press
    static constexpr float kReleaseAt = 1.5f;   // and that end it

    // One arrow key: pressed when the turn still to come its way is large
    // and the other is up, let go when enough is under way or after half a
    // second; a whole press lasts at least a tenth of a second.
    void Steer(HeldKey& key, const HeldKey& other, float towards)
    {
        if (key.down) {
            if (key.frames >= kLongestPress || (key.frames >= kShortestPress && towards < kReleaseAt)) {
                m_longest = std::max(m_longest, key.frames);
                m_shortest = std::min(m_shortest, key.frames);
                Set(key, false);
            }
        } else if (!other.down && key.frames >= kShortestGap && other.frames >= kShortestGap &&
                   towards > kPressAt) {
            Set(key, true);
            m_steerPresses++;
        }
    }

    static void Set(HeldKey& k, bool down)
    {
        qxp_PushKeyEvent(k.key, down);
        k.down = down;
        k.frames = 0;
    }

    HeldKey m_left{QXP_KEY_LEFT}, m_right{QXP_KEY_RIGHT};
    HeldKey m_pedal[2] = {{QXP_KEY_Z}, {QXP_KEY_X}};
    HeldKey m_brake{QXP_KEY_SPACE};
    bool m_hit = false;   // the rider was in a hit in the last frame
};

class KeyboardRideTest : public WholeGameTest {
protected:
    // Frames on the keyboard alone until done() holds, at most limit.
    bool KeysUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit; i++) {
            Frame();
            if (done()) return true;
        }
        return false;
    }

    // A key pressed for two frames and let go for two.
    void Tap(int key)
    {
        qxp_PushKeyEvent(key, true);
        Frame();
        Frame();
        qxp_PushKeyEvent(key, false);
        Frame();
        Frame();
    }

    // The program started on the demonstration tree with the keyboard
    // alone, through the power-on calibration, a coin, START, the
    // how-to-play skipped, character and skin taken as they come, the left
    // foot, and the intro into stage 1: the rider stands at its start.
    void StartStageOne()
    {
        ASSERT_TRUE(qxt_LinkDemoTree(QX_DEMO_TREE)) << "no demonstration tree at " << QX_DEMO_TREE;
        ASSERT_TRUE(Start());
        qxp_SarrikEndScript();   // from here on the keyboard alone
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);

        // The power-on calibration turned the simulated wheel to both ends.
        ASSERT_TRUE(KeysUntil([] { return g_nBootState == BOOT_GAME; }, 3000)) << Log();
        const Calibration_t* cal = g_pConfig->GetCalibration();
        EXPECT_LT(cal->steerLeft, 0x80 - 96);
        EXPECT_GT(cal->steerRight, 0x80 + 96);
        EXPECT_EQ(cal->steerCentre, 0x80);

        ASSERT_TRUE(KeysUntil([] { return g_pGameFlow->m_nAttractState == ATTRACT_TITLE; }, 20000)) << Log();
        Tap(QXP_KEY_5);
        EXPECT_EQ(g_nCredits, 1);
        Tap(QXP_KEY_RETURN);
        ASSERT_TRUE(KeysUntil([] { return g_pGameFlow->m_nMode == FLOW_GAME; }, 600)) << Log();
        KeysUntil([] { return false; }, 30);
        Tap(QXP_KEY_RETURN);
        ASSERT_EQ(g_pGameFlow->m_nGameState, static_cast<uint32_t>(GAME_SELECT)) << Log();
        KeysUntil([] { return false; }, 20);
        Tap(QXP_KEY_RETURN);
        ASSERT_TRUE(KeysUntil([] { return g_pSelect->m_nStep == 1; }, 2000)) << Log();
        KeysUntil([] { return false; }, 20);
        Tap(QXP_KEY_RETURN);
        ASSERT_TRUE(KeysUntil([] { return g_pSelect->m_nStep == 2; }, 2000)) << Log();
        KeysUntil([] { return false; }, 20);
        Tap(QXP_KEY_Q);
        EXPECT_EQ(GetSelectedFoot(), 0);
        Tap(QXP_KEY_RETURN);
        ASSERT_TRUE(KeysUntil([] { return g_pGameFlow->m_nGameState == GAME_STAGE; }, 5000)) << Log();
        ASSERT_TRUE(KeysUntil([] { return g_pPlayScene->m_bIntroWalk == 0; }, 3000)) << Log();
    }

    void RideFrame(Autopilot& pilot) override
    {
        m_hand.Play(pilot, HeadingChange(m_lastHeading, g_fHeading));
        m_lastHeading = g_fHeading;
        Frame();
    }

    KeyboardHand m_hand;
    float m_lastHeading = 0.0f;
};

}   // namespace

TEST_F(KeyboardRideTest, APlayerAtTheKeyboardFetchesAndDeliversTheFirstGiftInTime)
{
    ASSERT_NO_FATAL_FAILURE(StartStageOne());

    // The ride, until the first delivery is made (its tally counted in).
    m_lastHeading = g_fHeading;
    const bool ended = RideStage([] { return g_pPlayScene->m_nDeliveries >= 1; }, 150 * 1000 / 16);
    m_hand.LetGo();
    Frame();
    std::cout << "keyboard ride: " << m_nRideFrames << " frames, " << m_hand.m_steerPresses
              << " arrow key presses of " << m_hand.m_shortest << " to " << m_hand.m_longest << " frames ("
              << m_hand.m_checks << " against the turn), " << m_hand.m_taps << " pedal taps, " << m_hand.m_hits
              << " hits\n";
    ASSERT_TRUE(ended) << m_sRide;
    EXPECT_EQ(g_pPlayScene->m_nDeliveries, 1) << m_sRide;
    EXPECT_EQ(g_pPlayScene->m_bTimeOver, 0u) << "delivered within the stage clock\n"
                                             << m_sRide;
    EXPECT_EQ(g_pPlayScene->m_nPlayState, static_cast<uint32_t>(PLAYSTATE_PLAY));
    // It held its line: it hardly ran into anything, and hardly a press
    // of an arrow key went to stopping a turn the rider kept making on its
    // own after the key was let go.
    EXPECT_LE(m_hand.m_hits, 4);
    EXPECT_LE(m_hand.m_checks, 6);
    EXPECT_TRUE(qxp_SarrikOutputLog().empty()) << "no script ran";
    Close();
}

// The foot rule at the keyboard, and a second game in the same process that
// rides as the first: from the stand, with the left foot chosen, X, Z and X
// (the other pedal each time) change the foot at every tap and the rider
// does not move; X again kicks off, Z then changes nothing, X kicks harder.
// The last tap's key is still down when the program closes, as a foot can
// be; the next game, made afresh in the same process, gets the same taps
// and must ride frame for frame alike.
TEST_F(KeyboardRideTest, TheSameTapsRideAlikeInTheNextGameOfTheProcess)
{
    struct Sample {
        int foot;
        float speed;
    };
    const int kTaps[] = {QXP_KEY_X, QXP_KEY_Z, QXP_KEY_X, QXP_KEY_X, QXP_KEY_Z, QXP_KEY_X, QXP_KEY_Z};
    const int kTapCount = sizeof(kTaps) / sizeof(kTaps[0]);
    const int kFrames = 8 * kTapCount;
    std::vector<Sample> rides[2];
    for (int ride = 0; ride < 2; ride++) {
        if (ride > 0) {
            // The next case's fixture in the same process.
            TearDown();
            SetUp();
        }
        ASSERT_NO_FATAL_FAILURE(StartStageOne());
        for (int f = 0; f < kFrames; f++) {
            const int tap = f / 8;
            if (f % 8 == 0) qxp_PushKeyEvent(kTaps[tap], true);
            if (f % 8 == 3 && tap < kTapCount - 1) qxp_PushKeyEvent(kTaps[tap], false);
            Frame();
            rides[ride].push_back({GetSelectedFoot(), g_fSpeed});
        }
        Close();
    }

    const std::vector<Sample>& first = rides[0];
    ASSERT_EQ(first.size(), static_cast<size_t>(kFrames));
    for (int f = 0; f < kFrames; f++) {
        // X at 0 and 16 changes to the right foot, Z at 8 back to the left.
        const int foot = (f >= 8 && f < 16) ? 0 : 1;
        EXPECT_EQ(first[f].foot, foot) << "frame " << f;
        if (f < 24)
            EXPECT_EQ(first[f].speed, 0.0f) << "frame " << f;
        else
            EXPECT_GT(first[f].speed, 0.0f) << "frame " << f;
    }
    // The kick at 40 follows Z by eight frames: the strongest stroke.
    EXPECT_GT(first[40].speed - first[39].speed, 0.2f);
    EXPECT_LT(first[24].speed, 0.05f) << "the kick at 24 follows X itself: the weakest stroke";
    for (int f = 0; f < kFrames; f++) {
        ASSERT_EQ(rides[1][f].foot, first[f].foot) << "frame " << f;
        ASSERT_EQ(rides[1][f].speed, first[f].speed) << "frame " << f;
    }
}

// How far an arrow key turns the rider at top speed on the streets, where
// the wheel motor centres the wheel all the while: a tap a little, a longer
// press more, most of a right angle in a second; let go, the wheel comes
// back and the rider holds its new line. Each press is made on a fresh
// start down the first street, pedalling all the way.
struct ArrowPress {
    const char* name;
    int key;
    int frames;    // held
    float least;   // degrees turned, at least
    float most;    // and at most
};

class ArrowKeyTurnTest : public KeyboardRideTest, public testing::WithParamInterface<ArrowPress> {};

TEST_P(ArrowKeyTurnTest, TurnsTheRiderByHowLongItIsHeldAndNoFurther)
{
    const ArrowPress& p = GetParam();
    const int kUpToSpeed = 120;   // frames of pedalling before the press
    const int kAfter = 60;        // frames watched after it
    ASSERT_NO_FATAL_FAILURE(StartStageOne());
    float before = 0.0f, settled = 0.0f;
    bool hit = false;
    for (int f = 0; f < kUpToSpeed + p.frames + kAfter; f++) {
        // Z and X in turn, a tap every eight frames: full speed. The left
        // foot drives, so Z comes first (X first would change the foot of
        // the standing rider).
        const int foot = (f / 8) % 2 == 0 ? QXP_KEY_Z : QXP_KEY_X;
        if (f % 8 == 0) qxp_PushKeyEvent(foot, true);
        if (f % 8 == 3) qxp_PushKeyEvent(foot, false);
        if (f == kUpToSpeed) {
            before = g_fHeading;
            qxp_PushKeyEvent(p.key, true);
        }
        if (f == kUpToSpeed + p.frames) qxp_PushKeyEvent(p.key, false);
        Frame();
        hit = hit || g_pPlayer->m_nRecoil != 0;
        if (f == kUpToSpeed + p.frames + kAfter / 2) settled = g_fHeading;
    }
    EXPECT_EQ(GetSelectedFoot(), 0) << "the rider changed foot";
    EXPECT_GT(g_fSpeed, 0.05f) << "the rider does not ride";
    // Left turns raise the heading, right turns lower it.
    const float turned = HeadingChange(before, g_fHeading) * (p.key == QXP_KEY_LEFT ? 1.0f : -1.0f);
    EXPECT_FALSE(hit) << "the rider ran into something";
    EXPECT_GE(turned, p.least);
    EXPECT_LE(turned, p.most);
    EXPECT_NEAR(HeadingChange(settled, g_fHeading), 0.0f, 0.1f) << "the rider still turns half a second after the key";
    EXPECT_EQ(g_bHandle, 0x80) << "the wheel is back at the centre";
    Close();
}

INSTANTIATE_TEST_SUITE_P(Presses, ArrowKeyTurnTest,
                         testing::Values(ArrowPress{"TapRight", QXP_KEY_RIGHT, 6, 0.5f, 4.0f},
                                         ArrowPress{"HalfASecondLeft", QXP_KEY_LEFT, 31, 15.0f, 40.0f},
                                         ArrowPress{"ASecondRight", QXP_KEY_RIGHT, 60, 50.0f, 90.0f}),
                         [](const testing::TestParamInfo<ArrowPress>& i) { return std::string(i.param.name); });
