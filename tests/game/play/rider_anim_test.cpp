// The rider's animation, tricks and voices: the rows' play modes and the
// shared 18 ms gate, switches by priority and end frame, the ride from a
// stroke, the play scene's requests (hand-over, stop, delivery failed,
// time over, game over), hits and the crash with its blinking, tricks over
// real jump pads with their points, lines and landing sounds, the
// coasting and riding cheers, the delivery and hit lines of each
// character's voice slots and the sound events, with the sounds captured
// from the sound library.
#include "RiderFixture.h"

#include "DeliveryOrder.h"
#include "DeliveryQueue.h"
#include "Hud.h"

namespace {

class RiderAnimTest : public RiderTest {
protected:
    // Tuning pointers as the rider's update sets them.
    void Tune()
    {
        m_player->m_pTuning = g_pConfig->GetCharacterTuning(m_player->m_nCharacter);
        m_player->m_pMotion = g_pConfig->GetMotionTuning(m_player->m_nCharacter, m_player->m_nFoot);
    }
    // Puts the rider on a row at a frame.
    void Put(int row, int frame)
    {
        m_player->m_nAnimRow = m_player->m_nRequestedRow = row;
        m_player->m_nAnimFrame = frame;
        m_player->m_bAnimFinished = 0;
    }
    // Frames until the predicate holds (at most limit); answers whether it did.
    template <class F>
    bool Until(F done, int limit, const SarrikInput_t& in = Idle())
    {
        for (int i = 0; i < limit; i++) {
            Frame(in);
            if (done()) return true;
        }
        return false;
    }
    // Frames until the run's first row (the rise) has played out.
    void Settle()
    {
        ASSERT_TRUE(Until([&] { return m_player->m_bAnimFinished != 0; }, 200));
    }
    // Once the rise has played out, rides up to the top speed along the
    // start heading.
    void RideOff()
    {
        Settle();
        Frame(Kick(0, 100));
        Frames(3);
    }
    // The voice slot offset of the last started voice of the rider, or -1.
    int VoiceStarted(int first, int end) const
    {
        for (unsigned s : m_started) {
            const int o = (int)s - m_player->m_nVoiceBase;
            if (o >= first && o < end) return o;
        }
        return -1;
    }
    // The slots that ended a frame earlier can play again.
    void Silence()
    {
        g_pSound->stopSoundAll();
        m_player->m_bDeliveryLine = m_player->m_bIdleLine = m_player->m_bCheerLine = 0;
    }
};

}   // namespace

// ---- rows and frames ---------------------------------------------------------------

TEST_F(RiderAnimTest, EachPlayModeStepsAndReportsTheEndOfItsRow)
{
    StartStage();
    const PlayerAnimRow_t* rows = m_player->GetAnimRows();   // character 0, left foot
    struct Case {
        int row, from;
        int frames[2];
        int finished[2];
    } cases[] = {
        {4, 675, {676, 676}, {0, 1}},   // mode 0: stays at the end
        {7, 742, {743, 743}, {0, 1}},   // mode 1: the same
        {3, 755, {756, 746}, {0, 1}},   // mode 2: back to the start
        {2, 57, {56, 56}, {0, 1}},      // mode 3: backwards, stays at the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Put(c.row, c.from);
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(m_player->StepFrame(&rows[c.row], 1, m_now), c.finished[i]);
            EXPECT_EQ(m_player->m_nAnimFrame, c.frames[i]);
        }
    }
}

TEST_F(RiderAnimTest, UnforcedStepsShareOneGateOf18Ms)
{
    StartStage();
    const PlayerAnimRow_t* rows = m_player->GetAnimRows();
    Put(3, 746);
    m_player->StepFrame(&rows[3], 1, 50000);   // a step sets the gate
    EXPECT_EQ(m_player->m_nAnimFrame, 747);
    m_player->StepFrame(&rows[3], 0, 50017);
    EXPECT_EQ(m_player->m_nAnimFrame, 747);
    Put(12, 80);   // another row: the same gate
    m_player->StepFrame(&rows[12], 0, 50017);
    EXPECT_EQ(m_player->m_nAnimFrame, 80);
    m_player->StepFrame(&rows[12], 0, 50018);
    EXPECT_EQ(m_player->m_nAnimFrame, 81);
    // The gate compares unsigned differences: it holds across a wrap of the clock.
    m_player->StepFrame(&rows[12], 1, 0xFFFFFFF0u);
    m_player->StepFrame(&rows[12], 0, 0x00000001u);   // 17 ms later
    EXPECT_EQ(m_player->m_nAnimFrame, 82);
    m_player->StepFrame(&rows[12], 0, 0x00000002u);
    EXPECT_EQ(m_player->m_nAnimFrame, 83);
}

TEST_F(RiderAnimTest, ARowIsReplacedByAStrongerOneOrAtItsEndFrame)
{
    StartStage();
    const PlayerAnimRow_t* rows = m_player->GetAnimRows();
    Put(3, 750);                                        // ride, 255
    EXPECT_EQ(m_player->SetAnimation(rows, 2, 0), 1);   // stand, 254
    EXPECT_EQ(m_player->m_nAnimRow, 2);
    EXPECT_EQ(m_player->m_nRequestedRow, 2);
    EXPECT_EQ(m_player->m_nAnimFrame, 65);
    EXPECT_EQ(m_player->SetAnimation(rows, 6, 0), 0);   // stroke, 254: not stronger
    EXPECT_EQ(m_player->m_nAnimRow, 2);
    m_player->m_nAnimFrame = 56;   // stand's end frame
    m_player->m_nSoundEvents = 0;
    EXPECT_EQ(m_player->SetAnimation(rows, 6, 0), 1);
    EXPECT_EQ(m_player->m_nSoundEvents, (uint32_t)PLAYER_SND_STROKE);
    EXPECT_EQ(m_player->SetAnimation(rows, 3, 1), 1);   // forced
    EXPECT_EQ(m_player->m_nAnimRow, 3);
    EXPECT_EQ(m_player->m_bAnimFinished, 0u);
}

TEST_F(RiderAnimTest, AStrokeShowsTheStrokeRowAtOnceThenTheRideWithTheStrokeSound)
{
    StartStage();
    // A run starts on the rise row, which holds until its end frame.
    EXPECT_EQ(m_player->m_nAnimRow, PLAYER_ROW_RISE);
    Settle();
    EXPECT_EQ(m_player->m_nAnimRow, PLAYER_ROW_RISE);
    EXPECT_EQ(m_player->m_nAnimFrame, Row(0).end);
    Frame(Kick(0, 100));
    EXPECT_EQ(m_player->m_nAnimRow, PLAYER_ROW_STROKE);
    EXPECT_EQ(m_player->m_nAnimFrame, Row(6).start + 1);   // the first step at once
    EXPECT_TRUE(Started(367));                             // character 0 on a street
    // The stroke steps every frame; at its end the ride takes over.
    int frames = 0;
    ASSERT_TRUE(Until([&] { return ++frames, m_player->m_nAnimRow != PLAYER_ROW_STROKE; }, 60));
    EXPECT_EQ(frames, Row(6).end - Row(6).start);
    EXPECT_EQ(m_player->m_nAnimRow, PLAYER_ROW_RIDE);
    // Steering leans the rider and brings it back.
    Frame(Wheel(0x00));
    EXPECT_EQ(m_player->m_nAnimRow, PLAYER_ROW_LEAN_RIGHT);
    Frame();
    EXPECT_EQ(m_player->m_nRequestedRow, PLAYER_ROW_RIGHT_BACK);
}

TEST_F(RiderAnimTest, TheStrokeSoundFollowsCharacterAndGround)
{
    struct Case {
        int character, way;
        unsigned slot;
    } cases[] = {{0, 0, 367}, {0, 1, 368}, {1, 0, 369}, {1, 1, 370}, {2, 3, 367}, {2, 1, 368}, {3, 0, 365}, {3, 1, 366}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.character << " " << c.way);
        FreePlayScene();
        FreePlayerEffect();
        qxt_RiderMap city;
        city.wayType = c.way;
        Choose(c.character, 0, 0);
        StartStage(city);
        Settle();
        Frame(Kick(0, 100));
        EXPECT_TRUE(Started(c.slot));
        g_pSound->stopSoundAll();
    }
}

// ---- requests of the play scene ------------------------------------------------------

TEST_F(RiderAnimTest, AStopForAHandOverStandsTheRiderAndEatsTheStrokeOfThatFrame)
{
    StartStage();
    RideOff();
    ASSERT_GT(g_fSpeed, 0.0f);
    m_player->StopForHandOver();
    Frame(Kick(0, 200));
    EXPECT_EQ(g_fSpeed, 0.0f);
    EXPECT_EQ(m_player->m_nAnimRow, PLAYER_ROW_STAND);
    EXPECT_EQ(m_player->m_nAction, (uint32_t)PLAYER_ACT_LOCKED);
    EXPECT_EQ(m_player->m_nPrevAction, 0u);
    EXPECT_EQ(m_player->m_nEvents, 0u);
    Frame(Kick(0, 200));
    EXPECT_EQ(g_fSpeed, 0.0f);   // locked until the hand-over ends
}

TEST_F(RiderAnimTest, AHandOverPlaysTheRowOfTheOrdersSideAndItsEnd)
{
    StartStage();
    Frame();
    for (uint32_t side : {0u, 1u}) {
        SCOPED_TRACE(side);
        DeliveryOrder_t order;
        order.side = side;
        g_pDeliveryQueue->Push(order);
        const uint32_t request = StartHandOverAnimation();
        EXPECT_EQ(request, side == 0 ? 0x2000u : 0x4000u);
        Frame();
        const int row = side == 0 ? PLAYER_ROW_HANDOVER0 : PLAYER_ROW_HANDOVER1;
        EXPECT_EQ(m_player->m_nAnimRow, row);
        EXPECT_EQ(m_player->m_nEvents, 0u);
        m_player->LockInput();
        m_player->EndHandOver();
        Frame();
        EXPECT_EQ(m_player->m_nAnimRow, row + 1);
        EXPECT_EQ(m_player->m_nEvents, 0x8000u);
        ASSERT_TRUE(Until([&] { return m_player->m_nEvents == 0; }, 200));
        EXPECT_EQ(m_player->m_nAnimFrame, Row(row + 1).end);
        EXPECT_EQ(m_player->m_nAction & PLAYER_ACT_LOCKED, 0u);
    }
}

TEST_F(RiderAnimTest, AFailedDeliveryPlaysBothRowsThenFreesTheRider)
{
    StartStage();
    RideOff();
    m_player->SetCarrying();
    EXPECT_EQ(GetRiderState(), PLAYER_CARRYING);
    m_player->EndDelivery(0);
    EXPECT_EQ(GetRiderState(), PLAYER_FAILED);
    EXPECT_EQ(m_player->m_nEvents, 0x20000u);
    Frame();
    EXPECT_EQ(m_player->m_nAnimRow, PLAYER_ROW_FAILED);
    EXPECT_EQ(g_fSpeed, 0.0f);
    ASSERT_TRUE(Until([&] { return m_player->m_nAnimRow == PLAYER_ROW_FAILED_END; }, 400));
    EXPECT_TRUE(m_player->m_nAction & PLAYER_ACT_LOCKED);
    ASSERT_TRUE(Until([&] { return m_player->m_nEvents == 0; }, 400));
    EXPECT_EQ(GetRiderState(), PLAYER_FREE);
    EXPECT_EQ(m_player->m_nAction & PLAYER_ACT_LOCKED, 0u);
    // A done delivery just frees the rider.
    m_player->SetCarrying();
    m_player->EndDelivery(1);
    EXPECT_EQ(GetRiderState(), PLAYER_FREE);
    EXPECT_EQ(m_player->m_nEvents, 0u);
}

TEST_F(RiderAnimTest, ATimeOverWaitsInStateThreeUntilTheTimeRunsAgain)
{
    StartStage();
    RideOff();
    m_player->TimeOver();
    EXPECT_EQ(GetRiderState(), PLAYER_OVER);
    g_pPlayScene->m_bTimeOver = 1;
    Frame();
    EXPECT_EQ(m_player->m_nAnimRow, PLAYER_ROW_TIME_OVER);
    ASSERT_TRUE(Until([&] { return GetRiderState() == PLAYER_WAITING; }, 400));
    EXPECT_EQ(m_player->m_nAnimRow, PLAYER_ROW_TIME_OVER);
    EXPECT_EQ(m_player->m_nAnimFrame, Row(1).end);
    Frames(20);
    EXPECT_EQ(m_player->m_nAnimRow, PLAYER_ROW_TIME_OVER);
    // A paid continue: the rise, then free.
    g_pPlayScene->RestartTime();
    ASSERT_TRUE(Until([&] { return m_player->m_nAnimRow == PLAYER_ROW_RISE; }, 10));
    ASSERT_TRUE(Until([&] { return GetRiderState() == PLAYER_FREE; }, 400));
    EXPECT_EQ(m_player->m_nEvents, 0u);
    EXPECT_EQ(m_player->m_nAnimFrame, Row(0).end);
}

TEST_F(RiderAnimTest, ATimeOverInTheAirWaitsForTheLanding)
{
    StartStage();
    Frame();
    Tune();
    m_player->TimeOver();
    m_player->m_bTrickInProgress = 1;
    m_player->m_bTrickRequested = 1;
    m_player->LockInput();
    Put(PLAYER_ROW_TRICK_B, 290);
    g_pModelControl->SetFlagJump(1);
    m_player->UpdateAnimation(m_now);
    EXPECT_EQ(m_player->m_nAnimRow, PLAYER_ROW_TRICK_B);
    EXPECT_EQ(m_player->m_bTrickInProgress, 1u);
    g_pModelControl->SetFlagJump(0);   // down again
    m_player->UpdateAnimation(m_now + 20);
    EXPECT_TRUE(m_player->m_nAction & PLAYER_ACT_LANDED);
    EXPECT_EQ(m_player->m_bTrickInProgress, 0u);
    EXPECT_EQ(m_player->m_bTrickRequested, 0u);
    m_player->UpdateAnimation(m_now + 40);
    EXPECT_EQ(m_player->m_nAnimRow, PLAYER_ROW_TIME_OVER);
}

TEST_F(RiderAnimTest, GameOverHoldsTheGameOverRow)
{
    StartStage();
    RideOff();
    m_player->GameOver();
    EXPECT_EQ(GetRiderState(), PLAYER_OVER);
    EXPECT_EQ(m_player->m_nEvents, 0x80000u);
    Frames(300, Kick(0, 200));
    EXPECT_EQ(m_player->m_nAnimRow, PLAYER_ROW_GAME_OVER);
    EXPECT_EQ(m_player->m_nAnimFrame, Row(44).end);
    EXPECT_EQ(g_fSpeed, 0.0f);
    EXPECT_TRUE(m_player->m_nAction & PLAYER_ACT_LOCKED);
}

// ---- hits ----------------------------------------------------------------------------

TEST_F(RiderAnimTest, AFastHeadOnHitCrashesLocksBlinksAndStandsUpAgain)
{
    StartStage();
    Frame();
    Tune();
    m_player->m_nAction = PLAYER_ACT_HEAD_ON;
    m_player->m_fLastDistance = 2.0f;   // above character 0's threshold 1.348
    g_fSpeed = 0.1f;
    m_player->UpdateAnimation(m_now);
    m_player->PlaySoundEvents();
    Collect();
    EXPECT_EQ(m_player->m_nAnimRow, PLAYER_ROW_CRASH);
    EXPECT_TRUE(m_player->m_nAction & PLAYER_ACT_LOCKED);
    EXPECT_EQ(g_fSpeed, 0.0f);
    EXPECT_TRUE(Started(414));
    EXPECT_GE(VoiceStarted(26, 32), 26);
    // Crashed: blinking until the row ends, then standing.
    ASSERT_TRUE(Until([&] { return m_player->m_nAnimRow == PLAYER_ROW_STAND; }, 400));
    EXPECT_EQ(m_player->m_nAction & PLAYER_ACT_LOCKED, 0u);
    EXPECT_EQ(m_player->m_bBlink, 1u);
}

TEST_F(RiderAnimTest, TheBlinkHidesEveryThirdFrameAndEndsAfterTwoSeconds)
{
    StartStage();
    m_player->m_bBlink = 1;
    m_player->m_nBlinkPhase = 0;
    m_player->m_nBlinkSeconds = 0;
    std::vector<int> answers;
    uint32_t t = 200000;
    for (int i = 0; i < 6; i++) answers.push_back(m_player->UpdateBlink(t));
    EXPECT_EQ(answers, std::vector<int>({1, 0, 0, 1, 0, 0}));
    EXPECT_EQ(m_player->m_nBlinkSeconds, 1u);
    m_player->UpdateBlink(t + 1000);   // not more than a second
    EXPECT_EQ(m_player->m_nBlinkSeconds, 1u);
    m_player->UpdateBlink(t + 1001);
    m_player->UpdateBlink(t + 2002);
    EXPECT_EQ(m_player->m_bBlink, 0u);
    EXPECT_EQ(m_player->m_nBlinkSeconds, 0u);
    EXPECT_EQ(m_player->UpdateBlink(t + 2003), 0);
}

TEST_F(RiderAnimTest, ASlowHeadOnHitAndGlancingHitsRequestTheirRowsSoundsAndLines)
{
    StartStage();
    Frame();
    Tune();
    struct Case {
        uint32_t action;
        int row;
        unsigned sound;
    } cases[] = {
        {PLAYER_ACT_HEAD_ON, PLAYER_ROW_BUMP, 416},
        {PLAYER_ACT_GLANCE3, PLAYER_ROW_GLANCE3, 415},
        {PLAYER_ACT_GLANCE2, PLAYER_ROW_GLANCE2, 415},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Silence();
        Put(PLAYER_ROW_RIDE, 750);
        m_player->m_nAction = c.action;
        m_player->m_fLastDistance = 1.2f;
        g_fSpeed = 0.05f;
        m_player->UpdateAnimation(m_now);
        m_player->PlaySoundEvents();
        Collect();
        EXPECT_EQ(m_player->m_nAnimRow, c.row);   // 253 beats the ride's 255
        EXPECT_TRUE(Started(c.sound));
        EXPECT_GE(VoiceStarted(26, 32), 26);
        // Asked again while it plays: no second sound.
        m_player->UpdateAnimation(m_now);
        m_player->PlaySoundEvents();
        Collect();
        EXPECT_FALSE(Started(c.sound));
    }
}

TEST_F(RiderAnimTest, RidingIntoAWallBumpsTheRider)
{
    qxt_RiderMap city;
    city.wall = true;
    StartStage(city);
    RideOff();
    ASSERT_TRUE(Until([&] { return Played(416); }, 200));
    EXPECT_EQ(m_player->m_nRequestedRow, PLAYER_ROW_BUMP);
    EXPECT_LT(g_vPlayerPos.y, RIDER_WALL_Y);
}

// ---- tricks ---------------------------------------------------------------------------

TEST_F(RiderAnimTest, AKickOnASecondKindPadDoesTrickAForSixThousandPoints)
{
    qxt_RiderMap city;
    city.pad = "CPV_JP1_pad";
    StartStage(city);
    RideOff();
    ASSERT_TRUE(Until([&] { return g_pModelControl->GetFlagJumpFlatForm() != 0; }, 100));
    Frame(Kick(0, 10));
    EXPECT_EQ(m_player->m_bTrickRequested, 1u);
    EXPECT_TRUE(m_player->m_nAction & PLAYER_ACT_PLATFORM2);
    ASSERT_TRUE(Until([&] { return m_player->m_nAnimRow == PLAYER_ROW_TRICK_A + 1; }, 20));
    // The first frame in the air awards the trick.
    ASSERT_TRUE(Until([&] { return m_player->m_nAnimRow == PLAYER_ROW_TRICK_A; }, 40));
    EXPECT_TRUE(g_pModelControl->GetFlagJump());
    EXPECT_TRUE(Played(m_player->m_nVoiceBase + 22));
    EXPECT_EQ(g_pPlayScene->m_nScore + g_pPlayScene->m_nPendingTrickBonus, 6000);
    EXPECT_EQ(m_player->m_pMotionGroup, g_pConfig->GetMotionTuning(0, 0)->group[0]);
    // The points count into the score 100 a frame with the count sound.
    EXPECT_TRUE(g_pSound->isPlaySound(448));
    // The landing: landing row, trick landing sound, spark.
    g_pPlayerEffect->m_nFlags = 0;
    ASSERT_TRUE(Until([&] { return m_player->m_nAnimRow == PLAYER_ROW_TRICK_A + 2; }, 200));
    EXPECT_TRUE(Played(385));
    EXPECT_FALSE(Played(387));
    EXPECT_TRUE(g_pPlayerEffect->m_nFlags & PLAYER_EFFECT_SPARK);
    EXPECT_EQ(m_player->m_bTrickInProgress, 0u);
    Frames(70);
    EXPECT_EQ(g_pPlayScene->m_nScore, 6000);
    EXPECT_FALSE(g_pSound->isPlaySound(448));
}

TEST_F(RiderAnimTest, AKickOnAFirstKindPadDoesOneOfThreeTricksForFourThousand)
{
    qxt_RiderMap city;
    city.pad = "CPV_JP0_pad";
    StartStage(city);
    RideOff();
    ASSERT_TRUE(Until([&] { return g_pModelControl->GetFlagJumpFlatForm() != 0; }, 100));
    Frame(Kick(0, 10));
    const int platform = m_player->m_nRequestedRow;
    EXPECT_TRUE(platform == 36 || platform == 39 || platform == 42) << platform;
    EXPECT_EQ(m_player->m_bTrickChosen, 1u);
    Frame(Kick(0, 10));   // a second kick keeps the chosen trick
    EXPECT_EQ(m_player->m_nRequestedRow, platform);
    ASSERT_TRUE(Until([&] { return m_player->m_nAnimRow == platform - 1; }, 60));
    EXPECT_EQ(g_pPlayScene->m_nScore + g_pPlayScene->m_nPendingTrickBonus, 4000);
    EXPECT_EQ(m_player->m_bTrickChosen, 0u);
    ASSERT_TRUE(Until([&] { return m_player->m_nAnimRow == platform + 1; }, 200));
}

TEST_F(RiderAnimTest, AJumpWithoutAKickIsAPlainJumpWithoutPoints)
{
    qxt_RiderMap city;
    city.pad = "CPV_JP1_pad";
    city.wayType = 1;
    StartStage(city);
    RideOff();
    ASSERT_TRUE(Until([&] { return m_player->m_nAnimRow == PLAYER_ROW_PLATFORM; }, 100));
    ASSERT_TRUE(Until([&] { return m_player->m_nAnimRow == PLAYER_ROW_JUMP; }, 40));
    EXPECT_TRUE(Played(m_player->m_nVoiceBase + 23));
    EXPECT_EQ(g_pPlayScene->m_nPendingTrickBonus, 0);
    ASSERT_TRUE(Until([&] { return m_player->m_nAnimRow == PLAYER_ROW_JUMP_LAND; }, 200));
    EXPECT_TRUE(Played(390));   // landing on grass without a trick
    EXPECT_EQ(g_pPlayScene->m_nScore, 0);
}

// ---- cheers and lines ----------------------------------------------------------------

TEST_F(RiderAnimTest, CoastingDownhillCheersAtMostEveryFourSeconds)
{
    StartStage();
    Frame();
    Tune();
    m_player->m_fSlope = -2.0f;
    m_player->m_fLastDistance = 1.5f;
    m_player->m_nAction = 0;
    g_fSpeed = 0.07f;
    Put(PLAYER_ROW_RIDE, 756);   // at its end: the coast request switches
    m_player->UpdateAnimation(m_now);
    EXPECT_EQ(m_player->m_nAnimRow, PLAYER_ROW_COAST);
    Collect();
    EXPECT_FALSE(Started(m_player->m_nVoiceBase + 20));   // the last frame stood still
    const uint32_t cheered = m_now + 4100;
    m_player->UpdateAnimation(cheered);
    Collect();
    EXPECT_TRUE(Started(m_player->m_nVoiceBase + 20));
    EXPECT_EQ(g_pHud->m_nExclamation, 0);
    EXPECT_EQ(m_player->m_bCheerLine, 1u);
    // Over: no new cheer before four seconds more.
    Silence();
    m_player->UpdateAnimation(cheered + 4000);
    Collect();
    EXPECT_FALSE(Started(m_player->m_nVoiceBase + 20));
    m_player->UpdateAnimation(cheered + 4001);
    Collect();
    EXPECT_TRUE(Started(m_player->m_nVoiceBase + 20));
    // Leaving the slope: back from coasting.
    Silence();
    m_player->m_fSlope = 0.0f;
    m_player->UpdateAnimation(cheered + 4100);
    EXPECT_EQ(m_player->m_nRequestedRow, PLAYER_ROW_COAST_BACK);
}

TEST_F(RiderAnimTest, RidingTenSecondsWithoutAStopCheers)
{
    StartStage();
    Frame();
    Tune();
    m_player->m_nAction = 0;
    g_fSpeed = 0.07f;
    Put(PLAYER_ROW_RIDE, 750);
    m_player->m_fLastDistance = 0.5f;   // slow: the wait starts again
    const uint32_t t0 = 300000;
    m_player->PlayCheerLine(t0);
    m_player->m_fLastDistance = 1.2f;
    m_player->PlayCheerLine(t0 + 10000);
    Collect();
    EXPECT_TRUE(m_started.empty());
    m_player->m_nRecoil = 2;   // a hit starts it again too
    m_player->PlayCheerLine(t0 + 5000 + 10000);
    m_player->m_nRecoil = 0;
    m_player->PlayCheerLine(t0 + 5000 + 20000);
    Collect();
    EXPECT_TRUE(m_started.empty());
    EXPECT_EQ(m_player->PlayCheerLine(t0 + 5000 + 20001), 1);
    Collect();
    EXPECT_EQ(m_started, std::vector<unsigned>({(unsigned)m_player->m_nVoiceBase + 21}));
    EXPECT_EQ(g_pHud->m_nExclamation, 1);
    // It plays its length, then the flag drops.
    qxp_AdvanceTestCounter(RIDER_SOUND_MS);
    EXPECT_EQ(m_player->PlayCheerLine(t0 + 5000 + 20002), 0);
}

TEST_F(RiderAnimTest, EachCharactersLinesComeFromItsOwnVoiceSlots)
{
    for (int c = 0; c < 4; c++) {
        SCOPED_TRACE(c);
        FreePlayScene();
        FreePlayerEffect();
        Choose(c, 0, 0);
        StartStage();
        const int base = 30 + 32 * c;
        ASSERT_EQ(m_player->m_nVoiceBase, base);
        for (int kind = 1; kind <= 4; kind++) {
            SCOPED_TRACE(kind);
            Silence();
            EXPECT_EQ(m_player->PlayDeliveryLine(kind), 1);
            Collect();
            const int o = (int)m_player->m_nDeliveryLineSlot - base;
            EXPECT_GE(o, 4 * kind);
            EXPECT_LT(o, 4 * kind + 4);
            EXPECT_TRUE(Started(m_player->m_nDeliveryLineSlot));
            // It reports playing for the sound's length, then its end.
            EXPECT_EQ(m_player->PlayDeliveryLine(kind), 1);
            qxp_AdvanceTestCounter(RIDER_SOUND_MS);
            EXPECT_EQ(m_player->PlayDeliveryLine(kind), 0);
        }
        // Another kind replays the last line.
        const uint32_t last = m_player->m_nDeliveryLineSlot;
        EXPECT_EQ(m_player->PlayDeliveryLine(0), 1);
        Collect();
        EXPECT_EQ(m_started, std::vector<unsigned>({last}));
        Silence();
        EXPECT_EQ(m_player->PlayHitLine(), 1);
        EXPECT_GE((int)m_player->m_nIdleLineSlot, base + 26);
        EXPECT_LT((int)m_player->m_nIdleLineSlot, base + 32);
        m_player->AwardTrick(2, 4000, 22);
        Collect();
        EXPECT_TRUE(Started(base + 22));
        EXPECT_EQ(g_pPlayScene->m_nPendingTrickBonus, 4000);
        EXPECT_EQ(g_pHud->m_nExclamation, 2);
        g_pSound->stopSoundAll();
    }
}

TEST_F(RiderAnimTest, ThePlaySceneVoiceStepPlaysTheRidersLineThenThePartners)
{
    StartStage();
    Frame();
    g_pPlayScene->m_nVoiceKind = 3;
    g_pPlayScene->m_nVoicePhase = 0;
    g_pPlayScene->UpdateVoice();
    Collect();
    EXPECT_GE(VoiceStarted(12, 16), 12);
    for (int i = 0; i < 40 && g_pPlayScene->m_nVoicePhase == 0; i++) {
        g_pPlayScene->UpdateVoice();
        Collect();
    }
    EXPECT_NE(g_pPlayScene->m_nVoicePhase, 0u);
}

TEST_F(RiderAnimTest, EverySoundEventPlaysItsSlotOnceAndIsCleared)
{
    for (int way : {0, 1}) {
        SCOPED_TRACE(way);
        FreePlayScene();
        FreePlayerEffect();
        qxt_RiderMap city;
        city.wayType = way;
        Choose(1, 0, 0);
        StartStage(city);
        Frame();
        Silence();
        m_player->m_nSoundEvents = 0x3F;
        m_player->PlaySoundEvents();
        Collect();
        EXPECT_EQ(m_player->m_nSoundEvents, 0u);
        const std::vector<unsigned> expected =
            way == 1 ? std::vector<unsigned>({370, 388, 390, 414, 415, 416})
                     : std::vector<unsigned>({369, 385, 387, 414, 415, 416});
        EXPECT_EQ(m_started, expected);
    }
}
