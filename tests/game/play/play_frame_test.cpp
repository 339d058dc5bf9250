// Tests of the stage frame: the one-second countdowns and the bonus-time
// transfer over given times (also across the clock's wrap), the score
// tally, the trick, time and speed bonuses, the delivery countdown and its
// grades, and the play state machine over frames: the intro walk, time
// over, the continue prompt, the sixth time-over, a cleared stage and game
// over, with the answers the game flow sees, and the ranking entry of a
// game whose continue ran out.
#include <gtest/gtest.h>

#include "PlayFixture.h"

#include "DiskAudio.h"
#include "FlowCalls.h"
#include "Hud.h"
#include "PlatformCounter.h"
#include "Player.h"
#include "Ranking.h"
#include "SoundTable.h"
#include "WavWriter.h"

#include <algorithm>
#include <functional>
#include <string>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

class PlayFrameTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        if (HasFatalFailure()) return;
        s = MakeScene();
        s->StartStage1();
    }

    CPlayScene* s = nullptr;
};

}   // namespace

// ---- clocks ------------------------------------------------------------------------

TEST_F(PlayFrameTest, TimeCountsDownOncePerSecondAndRunsOut)
{
    s->m_bTimeCountdown = 1;
    s->m_nTimeLeft = 2;
    uint32_t t = 50000;
    EXPECT_EQ(s->UpdateTimers(t), 0);   // the first tick comes at once
    EXPECT_EQ(s->m_nTimeLeft, 1);
    EXPECT_EQ(s->UpdateTimers(t + 999), 0);   // not a second yet
    EXPECT_EQ(s->m_nTimeLeft, 1);
    EXPECT_EQ(s->UpdateTimers(t + 1000), 0);
    EXPECT_EQ(s->m_nTimeLeft, 0);
    EXPECT_EQ(s->UpdateTimers(t + 2000), 1);   // below 0: time over
    EXPECT_EQ(s->m_nTimeLeft, 0);
    EXPECT_EQ(s->m_bTimeOver, 1u);
    EXPECT_EQ(s->m_bTimeCountdown, 0u);
    EXPECT_EQ(s->UpdateTimers(t + 3000), 0);   // the countdown has stopped
}

TEST_F(PlayFrameTest, SecondTicksStayRightWhenTheClockWraps)
{
    s->m_bTimeCountdown = 1;
    s->m_nTimeLeft = 10;
    s->UpdateTimers(0xFFFFFF00u);
    EXPECT_EQ(s->m_nTimeLeft, 9);
    s->UpdateTimers(0x000002E7u);   // 999 ms later
    EXPECT_EQ(s->m_nTimeLeft, 9);
    s->UpdateTimers(0x000002E8u);   // 1000 ms later
    EXPECT_EQ(s->m_nTimeLeft, 8);
}

TEST_F(PlayFrameTest, PendingTimeBonusMovesInAndHoldsBothCountdowns)
{
    s->m_bTimeCountdown = 1;
    s->m_bDeliveryCountdown = 1;
    s->m_nTimeLeft = 20;
    s->m_nDeliverySeconds = 6;
    s->AddTimeBonus(5);
    s->AddTimeBonus(3);   // replaces what is pending
    s->AddTimeBonus(0);   // nothing
    EXPECT_EQ(s->m_nPendingTimeBonus, 3);
    uint32_t t = 80000;
    s->UpdateTimers(t);        // more than 50 ms since 0: one second moves in
    s->UpdateTimers(t + 50);   // exactly 50: not yet
    s->UpdateTimers(t + 51);
    s->UpdateTimers(t + 102);
    EXPECT_EQ(s->m_nPendingTimeBonus, 0);
    EXPECT_EQ(s->m_nTimeLeft, 23);
    EXPECT_EQ(s->m_nDeliverySeconds, 9);
    s->UpdateTimers(t + 1101);   // 999 ms after the last transfer step
    EXPECT_EQ(s->m_nTimeLeft, 23);
    s->UpdateTimers(t + 1102);
    EXPECT_EQ(s->m_nTimeLeft, 22);
    EXPECT_EQ(s->m_nDeliverySeconds, 8);
}

TEST_F(PlayFrameTest, DeliveryCountdownBelowZeroFailsTheDelivery)
{
    s->m_bDeliveryCountdown = 1;
    s->m_nDeliverySeconds = 0;
    s->m_bTally = 1;
    s->m_nPendingScore = 250050;
    s->UpdateTimers(70000);
    EXPECT_EQ(s->m_bDeliveryCountdown, 0u);
    EXPECT_EQ(s->m_bTally, 0u);
    EXPECT_EQ(s->m_nPendingScore, 0);
}

// ---- deliveries -----------------------------------------------------------------------

TEST_F(PlayFrameTest, DeliveryCountdownAndScoreFromTheValue)
{
    const struct {
        float value;
        int32_t timeLeft, base, reduction;
        int32_t seconds, newTimeLeft, pending;
    } cases[] = {
        {2500.5f, 12, 40, 4, 61, 61, 250050},    // d = 25 + 36 >= 12: time left becomes d
        {2500.5f, 70, 40, 4, 61, 95, 250050},    // d < time left: time left + secs
        {1000.0f, 30, 20, 20, 10, 40, 100000},   // base used up: secs alone
        {1000.0f, 5, 20, 26, 10, 10, 100000},
        {99.0f, 30, 20, 0, 20, 30, 9900},   // secs 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        s->m_nTimeLeft = c.timeLeft;
        s->m_nDeliveryTimeBase = c.base;
        s->m_nDeliveryTimeReduction = c.reduction;
        s->m_bDeliveryCountdown = 0;
        s->BeginDeliveryCountdown(c.value);
        EXPECT_EQ(s->m_bDeliveryCountdown, 1u);
        EXPECT_EQ(s->m_nDeliverySeconds, c.seconds);
        EXPECT_EQ(s->m_nTimeLeft, c.newTimeLeft);
        EXPECT_EQ(s->m_nPendingScore, c.pending);
    }
}

TEST_F(PlayFrameTest, DamagedDeliveryValuesAndAMissingResetStayInRange)
{
    // A value from a damaged placement file: not a number, or far too big.
    s->m_nTimeLeft = 30;
    s->m_nDeliveryTimeReduction = 100;
    s->BeginDeliveryCountdown(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(s->m_nDeliverySeconds, 0);
    EXPECT_EQ(s->m_nPendingScore, 0);
    s->BeginDeliveryCountdown(1e30f);
    EXPECT_EQ(s->m_nPendingScore, INT32_MAX);
    s->BeginDeliveryCountdown(-1e30f);
    EXPECT_EQ(s->m_nPendingScore, INT32_MIN);

    // A run started before any per-game reset has no divisor: no seconds.
    s->m_nValueDivisor = 0;
    s->m_nTimeLeft = 30;
    s->m_nDeliveryTimeReduction = 100;
    s->BeginDeliveryCountdown(2500.0f);
    EXPECT_EQ(s->m_nDeliverySeconds, 0);
    EXPECT_EQ(s->m_nTimeLeft, 30);
    EXPECT_EQ(s->m_nPendingScore, 250000);
}

TEST_F(PlayFrameTest, StartDeliveryWithoutAnOrderStartsNothing)
{
    s->m_nTimeLeft = 30;
    s->StartDelivery();
    EXPECT_EQ(s->m_bDeliveryCountdown, 0u);
    EXPECT_EQ(s->m_nTimeLeft, 30);
    EXPECT_EQ(s->m_nPendingScore, 0);
}

TEST_F(PlayFrameTest, CarriedDeliveryIsGradedByTheSecondsLeft)
{
    const struct {
        int32_t left;
        int32_t bonus;
        int32_t voice;
    } cases[] = {{11, 10, PLAYVOICE_FAST}, {10, 5, PLAYVOICE_IN_TIME}, {8, 5, PLAYVOICE_IN_TIME}, {7, 0, PLAYVOICE_LATE}, {0, 0, PLAYVOICE_LATE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        s->m_nPendingTimeBonus = 0;
        s->m_bDeliveryCountdown = 1;
        s->m_nDeliverySeconds = c.left;
        s->GradeCarriedDelivery();
        EXPECT_EQ(s->m_nPendingTimeBonus, c.bonus);
        EXPECT_EQ(s->m_nVoiceKind, c.voice);
        EXPECT_EQ(s->m_bDeliveryCountdown, 0u);
    }
}

TEST_F(PlayFrameTest, GradeAtASenderStopsTheTimeAndStartsTheSenderLine)
{
    // Not carrying: the sender's line; the delivery countdown is left alone.
    s->m_bTimeCountdown = 1;
    s->m_bDeliveryCountdown = 1;
    s->GradeDelivery();
    EXPECT_EQ(s->m_bTimeCountdown, 0u);
    EXPECT_EQ(s->m_nVoiceKind, PLAYVOICE_SENDER);
    EXPECT_EQ(s->m_bDeliveryCountdown, 1u);
    s->EndHandOver();
    EXPECT_EQ(s->m_bTimeCountdown, 1u);
}

TEST_F(PlayFrameTest, CompletedDeliveriesOpenLayersUpToFive)
{
    for (int i = 1; i <= 7; i++) {
        s->m_bTally = 0;
        s->CompleteDelivery();
        EXPECT_EQ(s->m_bTally, 1u);
        EXPECT_EQ(s->m_nDeliveries, i);
        EXPECT_EQ(s->m_nDeliveryTimeReduction, 2 * i);
        EXPECT_EQ(s->m_nOptionLayer, i < 5 ? i : 5);
    }
    s->RestartTime();
    EXPECT_EQ(s->m_nDeliveryTimeReduction, 0);
    EXPECT_EQ(s->m_nTimeLeft, s->m_nPlayTime);
    EXPECT_EQ(s->m_bTimeCountdown, 1u);
    EXPECT_EQ(s->m_bTimeOver, 0u);
}

// ---- score and bonuses --------------------------------------------------------------------

TEST_F(PlayFrameTest, TallyMovesTenThousandsThenThousandsHundredsAndTheRest)
{
    const struct {
        float value;
        std::vector<int32_t> steps;
    } cases[] = {
        // 250050: 10000 while more than 10000 is left, then the 50 at once.
        {2500.5f, [] {
             std::vector<int32_t> v(25, 10000);
             v.push_back(50);
             return v;
         }()},
        // 21250: two 10000, one 1000, two 100, then the 50.
        {212.5f, {10000, 10000, 1000, 100, 100, 50}},
        // Exactly 10000 and 1000 are not above their steps.
        {100.0f, {1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        s->m_nScore = 0;
        s->m_nTimeLeft = 100;
        s->BeginDeliveryCountdown(c.value);
        s->m_bTally = 1;
        int32_t total = s->m_nPendingScore;
        s->m_nTargetScore = total - 1;
        std::vector<int32_t> steps;
        int answer = 0;
        for (int i = 0; i < 100 && s->m_bTally; i++) {
            int32_t before = s->m_nScore;
            answer = s->UpdateScoreTally();
            steps.push_back(s->m_nScore - before);
            if (s->m_bTally) {
                EXPECT_EQ(answer, 0);
            }
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(s->m_nScore, total);
        EXPECT_EQ(s->m_nPendingScore, 0);
        EXPECT_EQ(answer, 1);                  // above the target at the tally's end
        EXPECT_EQ(s->UpdateScoreTally(), 0);   // no tally running
    }
}

TEST_F(PlayFrameTest, TallyEndingAtTheTargetDoesNotClear)
{
    s->m_nTargetScore = 1000;
    s->m_nScore = 900;
    s->m_nPendingScore = 100;   // not above 100: the rest at once
    s->m_bTally = 1;
    EXPECT_EQ(s->UpdateScoreTally(), 0);
    EXPECT_EQ(s->m_nScore, 1000);
    EXPECT_EQ(s->m_bTally, 0u);
}

TEST_F(PlayFrameTest, TrickBonusMovesInAHundredPerFrameAndIsReplaced)
{
    s->AddTrickBonus(4000);
    for (int i = 0; i < 10; i++) s->TransferTrickBonus();
    EXPECT_EQ(s->m_nScore, 1000);
    s->AddTrickBonus(6000);   // replaces the 3000 left
    s->AddTrickBonus(0);      // nothing
    for (int i = 0; i < 100; i++) s->TransferTrickBonus();
    EXPECT_EQ(s->m_nScore, 7000);
    EXPECT_EQ(s->m_nPendingTrickBonus, 0);
    EXPECT_EQ(g_pSound->isPlaySound(448), 0);
}

TEST_F(PlayFrameTest, SpeedBonusLastsElevenSeconds)
{
    s->StartSpeedBonus(0.05f);
    EXPECT_EQ(s->m_bSpeedBonus, 1u);
    uint32_t t = 200000;
    int ticks = 0;
    while (s->m_bSpeedBonus && ticks < 20) {
        s->UpdateSpeedBonus(t);
        s->UpdateSpeedBonus(t + 1000);   // not more than 1000 ms: no tick
        t += 1001;
        ticks++;
    }
    EXPECT_EQ(ticks, 11);
    EXPECT_EQ(s->m_fSpeedBonus, 0.0f);
    EXPECT_EQ(s->m_nSpeedBonusSeconds, 0u);
}

// ---- the stage frame and the play state machine ---------------------------------------------

TEST_F(PlayFrameTest, TheStageTimeStartsWhenTheIntroWalkEnds)
{
    EXPECT_EQ(s->m_bIntroWalk, 1u);
    int frames = 0;
    while (s->m_bIntroWalk && frames < 200) {
        EXPECT_EQ(s->m_bTimeCountdown, 0u);
        EXPECT_EQ(s->UpdatePlay(m_now), PLAY_RUNNING);
        m_now += m_step;
        frames++;
    }
    EXPECT_EQ(s->m_bIntroWalk, 0u);
    EXPECT_EQ(s->m_bTimeCountdown, 1u);
    EXPECT_EQ(s->m_nTimeLeft, s->m_nPlayTime);
    EXPECT_EQ(s->m_bMusicPlaying, 1u);
}

TEST_F(PlayFrameTest, TimeOverShowsTheContinuePromptThenGameOver)
{
    m_step = 1000;   // a second per frame
    s->m_nTimeLeft = 3;
    // Running frames, the continue prompt (answer 1) while its countdown
    // runs, then, with no continue paid and no ranking slot beaten, the game
    // over and its fade-out.
    int answer = 0, prompts = 0, frames = 0;
    for (; frames < 3000; frames++) {
        answer = s->UpdatePlay(m_now);
        m_now += m_step;
        if (answer == PLAY_CONTINUE) prompts++;
        else if (answer != PLAY_RUNNING) break;
    }
    EXPECT_EQ(answer, PLAY_OVER);
    EXPECT_GE(prompts, 1);
    EXPECT_EQ(s->m_nContinues, 1);
    EXPECT_EQ(s->m_bTimeOver, 1u);
    EXPECT_EQ(s->m_nPlayResult, (uint32_t)PLAY_OVER);
    EXPECT_EQ(s->m_nPlayState, (uint32_t)PLAYSTATE_FADING);
    EXPECT_EQ(s->m_nMusicTrack, 8);   // the stage music stopped
    EXPECT_EQ(g_pFade->m_sDirection, 1);
    EXPECT_NEAR(g_pFade->m_fStep, 0.02f, 1e-6);
}

TEST_F(PlayFrameTest, ContinuePromptAnswersOneAndAPaidContinueRestoresTheTime)
{
    // The prompt: every frame answers 1 and blinks the select lamp.
    s->m_bIntroWalk = 0;
    s->m_nPlayState = PLAYSTATE_CONTINUE;
    s->m_nScore = 0;
    s->m_bTimeOver = 1;
    s->m_bTimeCountdown = 0;
    s->m_nTimeLeft = 0;
    s->m_nDeliveryTimeReduction = 6;
    g_pHud->ResetContinue();
    for (int frame = 0; frame < 5; frame++) {
        EXPECT_EQ(s->UpdatePlay(m_now), PLAY_CONTINUE);
        m_now += 100;
    }
    EXPECT_EQ(m_flow.lampCalls, 5) << "the select lamp blinks in every frame of the prompt";
    EXPECT_EQ(m_flow.selectLamp, 1);
    EXPECT_EQ(m_flow.payCalls, 5) << "every frame of the prompt offers a continue";
    EXPECT_EQ(s->m_nPlayState, (uint32_t)PLAYSTATE_CONTINUE);

    // The game flow pays nothing: the prompt goes on.
    EXPECT_EQ(s->UpdatePlay(m_now), PLAY_CONTINUE);
    m_now += 16;
    EXPECT_EQ(s->m_nPlayState, (uint32_t)PLAYSTATE_CONTINUE);
    EXPECT_EQ(m_flow.selectLamp, 1);

    // The game flow pays a continue. The run goes on in state 0 with the
    // select lamp put out and the time restored.
    m_flow.continues = 1;
    EXPECT_EQ(s->UpdatePlay(m_now), PLAY_CONTINUE);   // the frame of the payment still answers 1
    m_now += 16;
    EXPECT_EQ(m_flow.continues, 0);
    EXPECT_EQ(s->m_nPlayState, (uint32_t)PLAYSTATE_PLAY);
    EXPECT_EQ(m_flow.selectLamp, 0) << "the select lamp is off after the payment";
    EXPECT_EQ(s->m_nTimeLeft, s->m_nPlayTime);
    EXPECT_EQ(s->m_nDeliveryTimeReduction, 0);
    EXPECT_EQ(s->m_bTimeOver, 0u);
    EXPECT_EQ(s->m_bTimeCountdown, 1u);
    EXPECT_EQ(s->m_nContinues, 0) << "counted at the time over, not here";
    EXPECT_EQ(s->UpdatePlay(m_now), PLAY_RUNNING);

    // Nothing more paid: no continue.
    EXPECT_EQ(s->TryContinue(m_now), 0);
}

TEST_F(PlayFrameTest, TheSixthTimeOverGoesStraightToGameOver)
{
    for (int used = 0; used < 6; used++) {
        SCOPED_TRACE(used);
        s->m_nContinues = used;
        s->m_nPlayState = PLAYSTATE_TIME_OVER;
        s->StepPlayState(m_now);
        EXPECT_EQ(s->m_nContinues, used + 1);
        EXPECT_EQ(s->m_nPlayState,
                  (uint32_t)(used < 5 ? PLAYSTATE_CONTINUE : PLAYSTATE_GAME_OVER));
    }
}

TEST_F(PlayFrameTest, AFinishedTallyAboveTheTargetClearsTheStage)
{
    s->m_bIntroWalk = 0;
    s->m_bTimeCountdown = 1;
    s->m_nTimeLeft = 0;   // the timers would run out in this frame
    s->m_nScore = s->m_nTargetScore;
    s->m_nPendingScore = 1;
    s->m_bTally = 1;
    EXPECT_EQ(s->UpdatePlay(m_now), PLAY_RUNNING);
    EXPECT_EQ(s->m_nPlayState, (uint32_t)PLAYSTATE_CLEARED);
    EXPECT_EQ(s->m_bTimeOver, 0u);   // the timers did not run in that frame
    m_now += m_step;
    EXPECT_EQ(s->UpdatePlay(m_now), PLAY_RUNNING);   // the fade-out starts
    EXPECT_EQ(s->m_nPlayState, (uint32_t)PLAYSTATE_FADING);
    EXPECT_EQ(s->m_nPlayResult, (uint32_t)PLAY_CLEARED);
    EXPECT_NEAR(g_pFade->m_fStep, 0.05f, 1e-6);
    m_now += m_step;
    EXPECT_EQ(RunUntilAnswer(200), PLAY_CLEARED);
    EXPECT_EQ(s->m_nMusicTrack, 8);
}

TEST_F(PlayFrameTest, AScoreAboveTheTargetClearsOnlyAtTheEndOfATally)
{
    s->m_bIntroWalk = 0;
    s->m_nScore = s->m_nTargetScore + 5000;   // from items and tricks
    for (int i = 0; i < 50; i++) {
        EXPECT_EQ(s->UpdatePlay(m_now), PLAY_RUNNING);
        m_now += m_step;
    }
    EXPECT_EQ(s->m_nPlayState, (uint32_t)PLAYSTATE_PLAY);
    s->m_bTally = 1;   // a delivery's tally, even of nothing, ends above the target
    EXPECT_EQ(RunUntilAnswer(200), PLAY_CLEARED);
}

// ---- camera, eye and light ------------------------------------------------------------------

// The target stands the target height above the rider, pulled in by the
// camera's collision correction; the eye sits on the smoothed arm, its
// height the rider's minus the arm's z plus the correction's z, the two
// heights and less the smoothed look-up. The light stands 10 to the right
// of and 10 before the target, 25 above the rider, as a point light.
TEST_F(PlayFrameTest, EyeTargetAndLightFollowTheRiderTheArmAndTheCorrection)
{
    CQXModelControl* mc = g_pModelControl;
    struct Case {
        CQXVector pos, offset, pull;
        int32_t targetHeight, eyeHeight;
        float groundLookUp, smoothed;   // the control's look-up and its smoothed value before
        float lookUp;                   // the smoothed look-up the eye takes (a step of 0.1)
    } cases[] = {
        {CQXVector(10, 20, 30), CQXVector(0, -40, 7), CQXVector(0, 0, 0), 5, 2, 0.0f, 0.0f, 0.0f},
        {CQXVector(-3, 8, 1.5f), CQXVector(12, 5, -4), CQXVector(2, -3, 0.5f), 9, 3, 3.0f, 1.5f, 1.5f},
        {CQXVector(100, -50, 12), CQXVector(-6, 30, 2), CQXVector(-1, 4, -2), 4, 7, -4.0f, -2.0f, -2.0f},
        {CQXVector(1, 2, 3), CQXVector(4, -5, 6), CQXVector(0, 0, 0), 5, 2, 6.0f, 1.0f, 1.1f},    // rising
        {CQXVector(1, 2, 3), CQXVector(4, -5, 6), CQXVector(0, 0, 0), 5, 2, -6.0f, 1.0f, 0.9f},   // falling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetHeight);
        g_vPlayerPos = c.pos;
        g_vCameraOffset = c.offset;
        g_nTargetHeight = c.targetHeight;
        g_nEyeHeight = c.eyeHeight;
        mc->m_vCameraPull = c.pull;
        mc->m_fLookUpSmooth = c.smoothed;
        mc->m_fLookUp = c.groundLookUp;
        glEnable(GL_LIGHTING);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        s->UpdateEye();
        const CQXVector target(c.pos.x - c.pull.x, c.pos.y - c.pull.y, c.pos.z + c.targetHeight);
        const CQXVector eye(c.pos.x + c.offset.x - c.pull.x, c.pos.y + c.offset.y - c.pull.y,
                            c.pos.z - c.offset.z + c.pull.z + c.targetHeight + c.eyeHeight - c.lookUp);
        EXPECT_NEAR(g_vCameraTarget.x, target.x, 1e-4);
        EXPECT_NEAR(g_vCameraTarget.y, target.y, 1e-4);
        EXPECT_NEAR(g_vCameraTarget.z, target.z, 1e-4);
        EXPECT_NEAR(g_vCameraEye.x, eye.x, 1e-4);
        EXPECT_NEAR(g_vCameraEye.y, eye.y, 1e-4);
        EXPECT_NEAR(g_vCameraEye.z, eye.z, 1e-4);
        GLfloat light[4];
        glGetLightfv(GL_LIGHT0, GL_POSITION, light);
        EXPECT_NEAR(light[0], target.x + 10.0f, 1e-4);
        EXPECT_NEAR(light[1], target.y - 10.0f, 1e-4);
        EXPECT_NEAR(light[2], c.pos.z + 25.0f, 1e-4);
        EXPECT_NEAR(light[3], 1.0f, 1e-6);
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    }
}

// On the ground the distance of the frame is the way from the last frame's
// position; in the air (a jump or a jump platform) it keeps its last value.
// The last position follows the rider either way.
TEST_F(PlayFrameTest, TheFramesDistanceIsKeptInTheAir)
{
    CQXModelControl* mc = g_pModelControl;
    struct Case {
        int jump, platform;
        CQXVector from, to;
        float distance;
    } cases[] = {
        {0, 0, CQXVector(0, 0, 0), CQXVector(3, 4, 0), 5.0f},
        {1, 0, CQXVector(3, 4, 0), CQXVector(3, 4, 12), 5.0f},
        {0, 1, CQXVector(3, 4, 12), CQXVector(9, 12, 12), 5.0f},
        {0, 0, CQXVector(9, 12, 12), CQXVector(9, 12, 14), 2.0f},
        {0, 0, CQXVector(9, 12, 14), CQXVector(9, 12, 14), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jump << c.platform << " " << c.distance);
        mc->SetFlagJump((char)c.jump);
        mc->SetFlagJumpFlatForm((char)c.platform);
        g_vPrevPlayerPos = c.from;
        g_vPlayerPos = c.to;
        s->UpdateEye();
        EXPECT_NEAR(s->m_fLastDistance, c.distance, 0.02f);
        EXPECT_EQ(g_vPrevPlayerPos, c.to);
    }
}

// The camera arm: after the move the smoothed offset goes a tenth of the way
// to the arm the control reads back, or, while the camera is pulled in by a
// wall (ColCamera), takes the arm at once. The frame's speed adds to the
// run's total distance, which the results show ten times over.
TEST_F(PlayFrameTest, TheCameraOffsetFollowsTheArmByATenthUnlessTheCameraHitAWall)
{
    CQXModelControl* mc = g_pModelControl;
    for (int wall = 0; wall < 2; wall++) {
        SCOPED_TRACE(wall);
        const CQXVector before(30.0f, -45.0f, 12.0f);
        g_vCameraOffset = before;
        g_fSpeed = 0.75f;
        s->m_fTotalDistance = 10.0f;
        mc->SetFlagColCamera((char)wall);
        s->UpdateCamera();
        ASSERT_EQ(mc->GetFlagColCamera(), (char)wall);
        const CQXVector arm = g_vPlayerDir;
        ASSERT_GT(std::fabs(arm.x - before.x) + std::fabs(arm.y - before.y), 1.0f);
        const CQXVector expected = wall ? arm : before * 0.9f + arm * 0.1f;
        EXPECT_NEAR(g_vCameraOffset.x, expected.x, 1e-3);
        EXPECT_NEAR(g_vCameraOffset.y, expected.y, 1e-3);
        EXPECT_NEAR(g_vCameraOffset.z, expected.z, 1e-3);
        EXPECT_NEAR(s->m_fTotalDistance, 10.75f, 1e-5);
    }
}

// After a wall hit the rider's shown position eases from where it stood
// before the move toward the position captured at the hit: 0.05 of the way
// a frame, then at 0.15 it jumps there; with no easing running it recovers
// by 0.005 a frame.
TEST_F(PlayFrameTest, TheRiderEasesToTheCapturedPositionAfterAWallHit)
{
    CQXModelControl* mc = g_pModelControl;
    g_fSpeed = 0.0f;
    struct Case {
        int camera;        // easing running (Camera flag)
        int interpolate;   // the easing switched on (CamInterpolate flag)
        float t;           // interpolation parameter before
        float tAfter;
        int cameraAfter;
        bool eased;   // the shown position is the eased one
    } cases[] = {
        {1, 1, 0.0f, 0.05f, 1, true},
        {1, 1, 0.10f, 0.15f, 1, true},
        {1, 1, 0.15f, 1.0f, 0, true},    // at the end: the captured position itself
        {0, 1, 0.5f, 0.505f, 0, true},   // recovering
        {0, 0, 0.5f, 0.505f, 0, true},   // recovering needs no switch
        {1, 0, 0.0f, 0.0f, 1, false},    // switched off: the move's position stays
        {0, 1, 1.0f, 1.0f, 0, false},    // nothing to do: the move's position stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.camera << " " << c.t);
        const CQXVector start = g_vPlayerPos;
        const CQXVector capture = start + CQXVector(40.0f, -20.0f, 0.0f);
        mc->m_vInterpStart = CQXVector(999.0f, 999.0f, 999.0f);   // replaced by the frame
        mc->m_vInterpCapture = capture;
        mc->m_fInterpT = c.t;
        mc->SetFlagColModel(0);
        mc->SetFlagCamInterpolate((char)c.interpolate);
        mc->SetFlagCamera((char)c.camera);
        s->UpdateCamera();
        EXPECT_NEAR(mc->m_fInterpT, c.tAfter, 1e-5);
        EXPECT_EQ(mc->GetFlagCamera(), (char)c.cameraAfter);
        const float k = c.eased ? c.tAfter : 0.0f;   // the rider stands: the move keeps the start
        EXPECT_NEAR(g_vPlayerPos.x, start.x + (capture.x - start.x) * k, 1e-2);
        EXPECT_NEAR(g_vPlayerPos.y, start.y + (capture.y - start.y) * k, 1e-2);
        g_vPlayerPos = start;
    }
}

// ---- the end of a run ------------------------------------------------------------------------

// Game over waits for the head-up display's game-over element and for the
// rider's over state (4); then the fade-out ends the run, which stops the
// music and every sound and puts the board's outputs at rest.
TEST_F(PlayFrameTest, GameOverWaitsForTheRidersOverStateThenTheRunEndsWithTheBoardAtRest)
{
    qxt_UseNoAudioDriver();
    qxp_SetTestCounter(1000, 1000);
    const std::vector<int16_t> samples(11025 * 2, 700);
    std::string path = g_SoundTable[351].pszPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    WriteFile(path, qxt_Wav16(samples, 1, 11025));
    testing::internal::CaptureStderr();
    g_pSound->openManager(nullptr);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(g_SoundTable[351].pClip, nullptr);
    g_pSound->playSound(351, 1);

    s->m_bIntroWalk = 0;
    s->StartMusic();
    const int32_t track = s->m_nMusicTrack;
    s->m_nPlayState = PLAYSTATE_GAME_OVER;
    ASSERT_NE(g_pPlayer, nullptr);
    ASSERT_EQ(g_pHud->DrawGameOver(m_now), 1) << "the game-over element has no picture: done at once";
    auto initialized = [] {
        for (const SarrikOutput_t& o : qxp_SarrikOutputLog())
            if (o.kind == SARRIK_OUT_INITIALIZE) return true;
        return false;
    };
    qxp_SarrikRunScript({});
    for (int32_t rider : {PLAYER_FREE, PLAYER_CARRYING, PLAYER_FAILED, PLAYER_WAITING}) {
        for (int i = 0; i < 10; i++) {
            g_pPlayer->m_nDeliveryState = rider;
            EXPECT_EQ(s->UpdatePlay(m_now), PLAY_RUNNING);
            m_now += m_step;
            if (GetRiderState() == PLAYER_OVER) continue;
            EXPECT_EQ(s->m_nPlayState, (uint32_t)PLAYSTATE_GAME_OVER) << "rider state " << rider;
        }
    }
    EXPECT_EQ(s->m_nPlayResult, 0u);
    EXPECT_FALSE(initialized());
    EXPECT_EQ(g_pSound->isPlaySound(351), 1);

    g_pPlayer->m_nDeliveryState = PLAYER_OVER;
    EXPECT_EQ(s->UpdatePlay(m_now), PLAY_RUNNING);
    m_now += m_step;
    EXPECT_EQ(s->m_nPlayState, (uint32_t)PLAYSTATE_FADING);
    EXPECT_EQ(s->m_nPlayResult, (uint32_t)PLAY_OVER);
    EXPECT_NEAR(g_pFade->m_fStep, 0.02f, 1e-6);
    int answer = PLAY_RUNNING, frames = 0;
    while (answer == PLAY_RUNNING && frames < 500) {
        EXPECT_FALSE(initialized()) << "the board stays as it is while the fade runs";
        answer = s->UpdatePlay(m_now);
        m_now += m_step;
        frames++;
    }
    EXPECT_EQ(answer, PLAY_OVER);
    EXPECT_TRUE(initialized()) << "the run's end puts the board at rest";
    EXPECT_EQ(g_pSound->isPlaySound(351), 0);
    EXPECT_EQ(s->m_nMusicTrack, track == 9 ? 7 : track + 1);
    g_pSound->closeManager();
    qxp_UseRealCounter();
}

// Every run starts with a fade-in: from black, a tenth a step, a step every
// third frame.
TEST_F(PlayFrameTest, EveryRunStartsWithAFadeInFromBlack)
{
    CPlayScene* scene = s;
    const std::function<void()> starts[] = {[scene] { scene->StartStage1(); }, [scene] { scene->StartStage2(); },
                                            [scene] { scene->StartHowToDemo(); },
                                            [scene] { scene->StartDemoGame(); }};
    for (const std::function<void()>& start : starts) {
        g_pFade->QxFadeInit(1, 0.5f, 4, 0);   // something else first
        start();
        EXPECT_EQ(g_pFade->m_sDirection, 0);
        EXPECT_EQ(g_pFade->m_sFinished, 0);
        EXPECT_NEAR(g_pFade->m_fStep, 0.1f, 1e-6);
        EXPECT_EQ(g_pFade->m_sDelay, 1);
        EXPECT_EQ(g_pFade->m_fLevel, 0.0f);
        EXPECT_EQ(g_pFade->m_fAlpha, 1.0f);
    }
}

// While the intro camera walk runs the rider's input is locked: pedal
// strokes do not move it. The walk's end gives the input back.
TEST_F(PlayFrameTest, TheIntroWalkLocksTheRidersInput)
{
    ASSERT_EQ(s->m_bIntroWalk, 1u);
    ASSERT_NE(g_pPlayer, nullptr);
    SarrikInput_t kick;
    kick.handle = g_pConfig->GetCalibration()->steerCentre;
    kick.lStep = 1;
    kick.lDif = 120;
    g_fSpeed = 0.0f;
    int frames = 0;
    while (s->m_bIntroWalk && frames < 200) {
        qxp_SarrikRunScript({kick});
        g_pIO->update();
        ASSERT_EQ(g_bLAccel, 1);
        s->UpdatePlay(m_now);
        m_now += m_step;
        frames++;
        if (!s->m_bIntroWalk) break;
        EXPECT_NE(g_pPlayer->m_nAction & PLAYER_ACT_LOCKED, 0u) << "frame " << frames;
        EXPECT_EQ(g_fSpeed, 0.0f) << "frame " << frames;
    }
    ASSERT_GT(frames, 2);
    ASSERT_EQ(s->m_bIntroWalk, 0u);
    EXPECT_EQ(g_pPlayer->m_nAction & PLAYER_ACT_LOCKED, 0u);
    for (int i = 0; i < 3; i++) {
        qxp_SarrikRunScript({kick});
        g_pIO->update();
        s->UpdatePlay(m_now);
        m_now += m_step;
    }
    EXPECT_GT(g_fSpeed, 0.0f) << "after the walk the strokes drive";
}

// ---- ranking ------------------------------------------------------------------------

namespace {

// The select screen's choices as a stand-in game flow answers them.
int g_nChosenCharacter = 0;
int g_nChosenSkin = 0;

uint32_t NoCoin() { return 0; }
int NoContinue(uint32_t) { return 0; }
void NoLamp(uint32_t, int) {}
int Chosen(int choice) { return choice == CHOICE_CHARACTER ? g_nChosenCharacter : choice == CHOICE_SKIN ? g_nChosenSkin
                                                                                                        : 0; }
void KeepChoice(int, int) {}

const PlayFlowCalls_t kChosenCalls = {NoCoin, NoContinue, NoLamp, Chosen, KeepChoice};

}   // namespace

// A game whose continue countdown runs out with a score above the best
// row enters it as the character and skin the player chose.
TEST_F(PlayFrameTest, AFinishedGameEntersTheRankingWithItsCharacterAndSkin)
{
    const struct {
        int character, skin;
    } cases[] = {{2, 1}, {3, 0}, {0, 1}};
    RankEntry_t saved[RANKING_SLOTS];
    std::memcpy(saved, g_RankTable, sizeof(saved));
    SetPlayFlowCalls(&kChosenCalls);
    m_step = 1000;   // a second per frame
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.character << ", skin " << c.skin);
        std::memcpy(g_RankTable, saved, sizeof(saved));
        g_nChosenCharacter = c.character;
        g_nChosenSkin = c.skin;
        s->StartStage1();
        s->m_bIntroWalk = 0;
        s->m_bTimeCountdown = 1;
        s->m_nTimeLeft = 1;
        s->m_nScore = static_cast<int32_t>(saved[0].score + 1);
        int frames = 0;
        while (s->m_nPlayState != PLAYSTATE_NAME_ENTRY && frames++ < 100) {
            s->UpdatePlay(m_now);
            Wait(m_step);
        }
        ASSERT_EQ(s->m_nPlayState, (uint32_t)PLAYSTATE_NAME_ENTRY);
        EXPECT_EQ(g_RankTable[0].score, saved[0].score + 1);
        EXPECT_EQ(g_RankTable[0].character, (uint32_t)c.character);
        EXPECT_EQ(g_RankTable[0].skin, (uint32_t)c.skin);
    }
    SetPlayFlowCalls(nullptr);
    std::memcpy(g_RankTable, saved, sizeof(saved));
}
