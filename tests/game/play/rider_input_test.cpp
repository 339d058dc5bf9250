// The rider's input, speed and steering: reset and the character's voice
// base, the stroke on level ground and above the top speed, decay uphill
// and downhill, the brake with its sounds and dust, foot changes, hits,
// the air, the wheel's dead zone and turns, the wall test, the motion
// groups handed to the movement control, the input lock, the drawing of
// the driving foot's model with its shadow, and settings that would divide
// by zero, on a small stage-1 city with scripted pedals, brake and wheel.
#include "RiderFixture.h"

#include "PlatformKeys.h"

#include <cmath>

namespace {

// Character 0's tuning (the settings' defaults).
const float DECAY = 0.00009f;
const float KICK = 1000.0f;
const float BRAKE = 200000.0f;
const float STEER = 50.0f;
const float TOP = 0.078f;

class RiderInputTest : public RiderTest {
protected:
    // Tuning pointers as the rider's update sets them, for direct calls of
    // the input steps.
    void Tune()
    {
        m_player->m_pTuning = g_pConfig->GetCharacterTuning(m_player->m_nCharacter);
        m_player->m_pMotion = g_pConfig->GetMotionTuning(m_player->m_nCharacter, m_player->m_nFoot);
    }
    // The board's bytes at rest: nothing stepped, brake released, wheel centred.
    static void RestBytes()
    {
        g_bLAccel = g_bRAccel = g_bLAccelDif = g_bRAccelDif = 0;
        g_bBrake = 0;
        g_bHandle = 0x80;
    }

    // A stage frame of the rider on the keyboard: the board reads the key
    // table as the window leaves it.
    void KeyFrame()
    {
        g_pIO->update();
        g_pPlayScene->UpdateCamera();
        g_pPlayScene->UpdateEye();
        g_pPlayScene->UpdateWorld(m_now);
        g_pPlayScene->UpdateWheelFeedback(m_now);
        Collect();
    }

    // A press of key, down offset ms into a frame and up length ms later,
    // in the key table between the frames it falls into; then frames until
    // 160 ms have passed since the first. Answers the frames in which the
    // rider's action flags had any of bits.
    int TapFrames(int key, int offset, int length, uint32_t bits)
    {
        int frames = 0;
        for (int ms = 0; ms < 160; ms++) {
            if (ms == offset) qxp_SetKeyDown(key, true);
            if (ms == offset + length) qxp_SetKeyDown(key, false);
            if (ms % 16 != 15) continue;
            KeyFrame();
            if (m_player->m_nAction & bits) frames++;
        }
        return frames;
    }
};

}   // namespace

// ---- reset ---------------------------------------------------------------------------

TEST_F(RiderInputTest, ResetTakesTheChoicesAndTheVoiceBaseOfEachCharacter)
{
    StartStage();
    for (uint32_t c = 0; c < 4; c++) {
        SCOPED_TRACE(c);
        Choose(c, 1, c & 1);
        m_player->m_nAction = 0x7FF;
        m_player->m_nTurnDirection = -1;
        m_player->m_fLastDistance = 3.0f;
        m_player->Reset();
        EXPECT_EQ(m_player->m_nCharacter, (int)c);
        EXPECT_EQ(m_player->m_nSkin, 1);
        EXPECT_EQ(m_player->m_nFoot, (int)(c & 1));
        EXPECT_EQ(m_player->m_nVoiceBase, (int)(30 + 32 * c));
        EXPECT_EQ(m_player->m_nAction, 0u);
        EXPECT_EQ(m_player->m_nTurnDirection, 1);
        EXPECT_EQ(m_player->m_fLastDistance, 0.0f);
    }
}

TEST_F(RiderInputTest, TheEightFootModelsAreLoadedWithTheRiderScale)
{
    StartStage();
    for (int c = 0; c < 4; c++)
        for (int f = 0; f < 2; f++) {
            const ModelEntry_t& row = g_apPlayerModels[c][f];
            ASSERT_NE(row.model, nullptr);
            EXPECT_FLOAT_EQ(row.scale, 0.13f);
            EXPECT_EQ(row.model->GetLength(), RIDER_MODEL_FRAMES);
        }
    EXPECT_STREQ(g_apPlayerModels[2][1].file, "pimla_rf.QX3");
}

// ---- speed -------------------------------------------------------------------------

TEST_F(RiderInputTest, AStandingRiderStaysStillAndAStrokeLiftsTheSpeedAboveTheTopForOneFrame)
{
    StartStage();
    Frames(3);
    EXPECT_EQ(g_fSpeed, 0.0f);
    EXPECT_EQ(g_bAccelerator, 0);

    Frame(Kick(0, 200));   // foot 0 drives with the left pedal
    EXPECT_EQ(g_bAccelerator, 200);
    EXPECT_NEAR(g_fSpeed, 200.0f / KICK, 1e-6);
    EXPECT_TRUE(m_player->m_nAction & PLAYER_ACT_KICK);

    Frame();   // held to the top, then decays
    EXPECT_NEAR(g_fSpeed, TOP, 1e-6);
    Frame();
    EXPECT_NEAR(g_fSpeed, TOP - DECAY, 1e-6);

    // The right pedal does not drive foot 0.
    Frame(Kick(1, 255));
    EXPECT_EQ(g_bAccelerator, 0);
    EXPECT_NEAR(g_fSpeed, TOP - 2 * DECAY, 1e-6);
    // The rider rides along its heading (180: towards +y).
    EXPECT_GT(g_vPlayerPos.y, 0.5f);
    EXPECT_NEAR(g_vPlayerPos.x, 0.0f, 1e-3);
}

TEST_F(RiderInputTest, TheSlopeDoublesTheDecayUphillAndAddsItDownhill)
{
    StartStage();
    Frame();
    Tune();
    RestBytes();
    struct Case {
        float slope, from, expected;
    } cases[] = {
        {0.0f, 0.05f, 0.05f - DECAY},
        {3.0f, 0.05f, 0.05f - 2 * DECAY},
        {-3.0f, 0.05f, 0.05f + DECAY},
        {-3.0f, TOP, TOP},    // held to the top downhill
        {3.0f, 0.0f, 0.0f},   // a standing rider on a slope stays
        {-3.0f, 0.0f, 0.0f},
        {0.0f, 0.00005f, 0.0f},   // never below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slope << " " << c.from);
        m_player->m_fSlope = c.slope;
        g_fSpeed = c.from;
        m_player->UpdateSpeed();
        EXPECT_NEAR(g_fSpeed, c.expected, 1e-7);
    }
    // The speed bonus raises the top.
    g_pPlayScene->StartSpeedBonus(0.02f);
    m_player->m_fSlope = 0.0f;
    g_fSpeed = 0.2f;
    m_player->UpdateSpeed();
    EXPECT_NEAR(g_fSpeed, TOP + 0.02f, 1e-7);
}

// ---- brake -------------------------------------------------------------------------

TEST_F(RiderInputTest, BrakingSlowsWithOneSoundPerApplicationAndDustEveryFrame)
{
    StartStage();
    Frame(Kick(0, 100));
    Frames(30);
    const float v = g_fSpeed;
    ASSERT_GT(v, 0.05f);
    g_pPlayerEffect->m_nFlags = 0;

    Frame(Brake(200));
    EXPECT_NEAR(g_fSpeed, v - DECAY * 0 - 200.0f / BRAKE, 1e-6);
    EXPECT_TRUE(m_player->m_nAction & PLAYER_ACT_BRAKE);
    EXPECT_EQ(m_player->m_bBrakeSound, 1u);
    EXPECT_TRUE(Started(374));   // ground way type 0, moving more than 1, character 0
    EXPECT_TRUE(g_pPlayerEffect->m_nFlags & PLAYER_EFFECT_DUST);

    g_pPlayerEffect->m_nFlags = 0;
    Frame(Brake(200));
    EXPECT_FALSE(Started(374));   // not started again while braking goes on
    EXPECT_TRUE(g_pPlayerEffect->m_nFlags & PLAYER_EFFECT_DUST);
    EXPECT_TRUE(g_pSound->isPlaySound(374));

    // The next frame without the brake stops it.
    Frame();
    EXPECT_FALSE(g_pSound->isPlaySound(374));
    EXPECT_EQ(m_player->m_bBrakeSound, 0u);
    Frame(Brake(200));
    EXPECT_TRUE(Started(374));
}

// A stroke's lift over the top lasts its one frame under the brake as well:
// braking right after a stroke slows from the top speed, never from the lift.
TEST_F(RiderInputTest, BrakingRightAfterAStrokeSlowsFromTheTopNotFromTheLift)
{
    StartStage();
    Frame(Kick(0, 100));
    Frames(3);
    ASSERT_GT(g_fSpeed, TOP - 0.01f);
    Frame(Kick(0, 255));
    ASSERT_GT(g_fSpeed, TOP + 0.2f);   // the stroke's frame
    Frame(Brake(200));
    EXPECT_NEAR(g_fSpeed, TOP - 200.0f / BRAKE, 1e-6);
    for (int f = 0; f < 10; f++) Frame(Brake(200));
    EXPECT_LT(g_fSpeed, TOP - 10 * 200.0f / BRAKE);
}

TEST_F(RiderInputTest, TheBrakeKeepsKicksOutAndMakesNoSoundOrDustStanding)
{
    StartStage();
    Frame();
    g_pPlayerEffect->m_nFlags = 0;
    SarrikInput_t in = Kick(0, 200);
    in.brake = 90;
    Frame(in);
    EXPECT_EQ(g_fSpeed, 0.0f);   // braking skips the speed step and so the stroke
    EXPECT_FALSE(m_player->m_nAction & PLAYER_ACT_KICK);
    EXPECT_FALSE(m_player->m_nAction & PLAYER_ACT_BRAKE);
    EXPECT_TRUE(m_started.empty());
    EXPECT_EQ(g_pPlayerEffect->m_nFlags, 0u);

    // At the calibrated released value the brake is let go.
    g_pConfig->GetCalibration()->brakeReleased = 90;
    Frame(in);
    EXPECT_NEAR(g_fSpeed, 0.2f, 1e-6);
}

TEST_F(RiderInputTest, TheBrakeSoundFollowsGroundMovementAndCharacter)
{
    struct Case {
        int way;
        float lastDistance;
        int character;
        unsigned slot;
    } cases[] = {
        {1, 1.5f, 2, 378},
        {1, 1.5f, 0, 376},
        {1, 1.0f, 2, 377},
        {1, 1.0f, 3, 375},
        {0, 1.5f, 2, 380},
        {3, 1.5f, 1, 374},
        {0, 0.5f, 2, 379},
        {2, 0.5f, 0, 373},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.way << " " << c.lastDistance << " " << c.character);
        FreePlayScene();
        FreePlayerEffect();
        qxt_RiderMap city;
        city.wayType = c.way;
        Choose(c.character, 0, 0);
        StartStage(city);
        Frame();
        ASSERT_EQ(g_pWorld->GetWayType(), c.way);
        Tune();
        RestBytes();
        g_bBrake = 255;
        g_fSpeed = 0.05f;
        m_player->m_fLastDistance = c.lastDistance;
        EXPECT_EQ(m_player->Brake(), 1);
        Collect();
        EXPECT_EQ(m_started, std::vector<unsigned>({c.slot}));
        g_pSound->stopSoundAll();
    }
}

// ---- pedals --------------------------------------------------------------------------

TEST_F(RiderInputTest, AFootChangeNeedsAStandingRiderAndEndsAtTheNewPedalsStep)
{
    Choose(0, 0, 0);
    StartStage();
    Frame();

    // The other pedal stepped harder while standing exactly still.
    SarrikInput_t change = Idle();
    change.rStep = 1;
    change.rDif = 150;
    change.lDif = 20;
    Frame(change);
    EXPECT_TRUE(m_player->m_nAction & PLAYER_ACT_FOOT_CHANGE);
    EXPECT_EQ(m_player->m_bFootChange, 1u);
    EXPECT_EQ(m_player->m_nFoot, 1);
    EXPECT_EQ(m_flow.choices[CHOICE_FOOT], 1);   // written back to the select screen
    EXPECT_EQ(g_bAccelerator, 0);                // no stroke while the change is pending
    EXPECT_EQ(g_fSpeed, 0.0f);
    EXPECT_EQ(m_player->m_nAnimRow, PLAYER_ROW_FOOT_CHANGE);

    // Strokes stay out while the change is pending.
    SarrikInput_t press = Idle();
    press.rDif = 100;
    Frame(press);
    EXPECT_EQ(g_bAccelerator, 0);
    EXPECT_EQ(g_fSpeed, 0.0f);
    EXPECT_EQ(m_player->m_nFoot, 1);

    // The new driving pedal's step ends it.
    Frame(Kick(1, 200));
    EXPECT_EQ(m_player->m_bFootChange, 0u);
    EXPECT_EQ(g_bAccelerator, 200);
    EXPECT_NEAR(g_fSpeed, 0.2f, 1e-6);

    // Moving, the other pedal changes nothing.
    Frames(5);
    ASSERT_GT(m_player->m_fLastDistance, 0.0f);
    SarrikInput_t other = Idle();
    other.lStep = 1;
    other.lDif = 250;
    Frame(other);
    EXPECT_FALSE(m_player->m_nAction & PLAYER_ACT_FOOT_CHANGE);
    EXPECT_EQ(m_player->m_nFoot, 1);
}

TEST_F(RiderInputTest, EveryQuickTapOfAPedalKeyIsOneStepForTheFootRule)
{
    Choose(0, 0, 0);
    StartStage();
    qxp_ReleaseAllKeys();
    qxp_SarrikEndScript();
    KeyFrame();
    ASSERT_EQ(g_fSpeed, 0.0f);

    // Standing, a tap of the other pedal's key changes the foot; the next
    // tap of it, now the driving pedal, ends the change and rides off.
    EXPECT_EQ(TapFrames(QXP_KEY_X, 5, 50, PLAYER_ACT_FOOT_CHANGE), 1);
    EXPECT_EQ(m_player->m_nFoot, 1);
    EXPECT_EQ(m_player->m_bFootChange, 1u);
    EXPECT_EQ(g_fSpeed, 0.0f);
    EXPECT_EQ(TapFrames(QXP_KEY_X, 5, 50, PLAYER_ACT_KICK), 1);
    EXPECT_EQ(m_player->m_bFootChange, 0u);
    EXPECT_GT(g_fSpeed, 0.0f);

    // Riding, each tap of the driving pedal's key is one kick, however
    // short and wherever it falls between two frames; the other pedal's
    // taps neither kick nor change the foot.
    for (int length : {50, 5})
        for (int offset = 0; offset < 16; offset += 3) {
            SCOPED_TRACE(length);
            SCOPED_TRACE(offset);
            EXPECT_EQ(TapFrames(QXP_KEY_X, offset, length, PLAYER_ACT_KICK), 1);
            EXPECT_EQ(TapFrames(QXP_KEY_Z, offset, length, PLAYER_ACT_KICK | PLAYER_ACT_FOOT_CHANGE), 0);
        }
    EXPECT_EQ(m_player->m_nFoot, 1);
    EXPECT_EQ(m_player->m_nRecoil, 0) << "rode clear of the walls";
    qxp_ReleaseAllKeys();
}

// ---- hits ---------------------------------------------------------------------------

TEST_F(RiderInputTest, HitsSlowTheRiderAndAreFeltOnlyWhileMoving)
{
    StartStage();
    Frame();
    Tune();
    struct Case {
        int recoil;
        float lastDistance;
        uint32_t action;
        MAP_COL_PROCESS_e process;
        float speedAfter;
        int recoilAfter;
    } cases[] = {
        {1, 1.5f, PLAYER_ACT_HEAD_ON, MAP_COL_PROCESS_REVERSE, 0.0f, 1},
        {2, 1.5f, PLAYER_ACT_GLANCE2, MAP_COL_PROCESS_ROTATE, 0.04f - 0.01f, 2},
        {3, 1.5f, PLAYER_ACT_GLANCE3, MAP_COL_PROCESS_ROTATE, 0.04f - 0.01f, 3},
        {1, 1.0f, 0, MAP_COL_PROCESS_REVERSE, 0.04f - 0.01f, 0},
        {3, 0.5f, 0, MAP_COL_PROCESS_ROTATE, 0.04f - 0.01f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.recoil << " " << c.lastDistance);
        RestBytes();
        g_bBrake = 255;   // braking keeps the speed step out of the sum
        g_fSpeed = 0.04f + 255.0f / BRAKE;
        g_pModelControl->vec_SetBackProcessType(c.process == MAP_COL_PROCESS_ROTATE ? MAP_COL_PROCESS_REVERSE
                                                                                    : MAP_COL_PROCESS_ROTATE,
                                                0.0f);
        m_player->m_nRecoil = c.recoil;
        m_player->m_fLastDistance = c.lastDistance;
        m_player->HandleInput(m_now);
        EXPECT_EQ(m_player->m_nAction & (PLAYER_ACT_HEAD_ON | PLAYER_ACT_GLANCE2 | PLAYER_ACT_GLANCE3), c.action);
        EXPECT_EQ(g_pModelControl->m_eSlideProcess, c.process);
        EXPECT_FLOAT_EQ(g_pModelControl->m_fBackProcessAngle, 80.0f);
        EXPECT_NEAR(g_fSpeed, c.speedAfter, 1e-6);
        EXPECT_EQ(m_player->m_nRecoil, c.recoilAfter);
    }
    // A slow hit is not below 0.
    RestBytes();
    g_bBrake = 255;
    g_fSpeed = 0.004f;
    m_player->m_nRecoil = 2;
    m_player->m_fLastDistance = 0.0f;
    m_player->HandleInput(m_now);
    EXPECT_EQ(g_fSpeed, 0.0f);
}

TEST_F(RiderInputTest, TheRecoilTypeIsTheControlsHitDirectionOfTheFrame)
{
    StartStage();
    Frame(Kick(0, 200));
    Frames(10);
    SetPlayerRecoil(3);
    m_player->Update(m_now);
    EXPECT_EQ(m_player->m_nRecoil, 3);
    EXPECT_TRUE(m_player->m_nAction & PLAYER_ACT_GLANCE3);
}

// ---- the air ---------------------------------------------------------------------------

TEST_F(RiderInputTest, InTheAirNeitherBrakeNorPedalsChangeTheSpeedButStrokesCount)
{
    StartStage();
    Frame();
    Tune();
    RestBytes();
    g_pModelControl->SetFlagJump(1);
    g_fSpeed = 0.05f;
    g_bBrake = 255;
    g_bLAccel = 1;
    g_bLAccelDif = 180;
    m_player->HandleInput(m_now);
    EXPECT_EQ(m_player->m_nAction & (PLAYER_ACT_AIRBORNE | PLAYER_ACT_KICK | PLAYER_ACT_BRAKE),
              (uint32_t)(PLAYER_ACT_AIRBORNE | PLAYER_ACT_KICK));
    EXPECT_EQ(g_fSpeed, 0.05f);
    EXPECT_EQ(g_bAccelerator, 180);
    EXPECT_EQ(m_player->m_bTrickRequested, 0u);

    // On a platform a stroke requests a trick; the second kind has its own bit.
    g_pModelControl->SetFlagJump(0);
    g_pModelControl->SetFlagJumpFlatForm(1);
    m_player->HandleInput(m_now);
    EXPECT_TRUE(m_player->m_nAction & PLAYER_ACT_PLATFORM);
    EXPECT_EQ(m_player->m_bTrickRequested, 1u);
    g_pModelControl->SetFlagJumpFlatFormType(1);
    m_player->HandleInput(m_now);
    EXPECT_EQ(m_player->m_nAction & (PLAYER_ACT_PLATFORM | PLAYER_ACT_PLATFORM2), (uint32_t)PLAYER_ACT_PLATFORM2);
}

TEST_F(RiderInputTest, TheLandingFromAJumpSetsItsBitSoundSparkAndRecoil)
{
    StartStage();
    Frame();
    Tune();
    RestBytes();
    g_pPlayerEffect->m_nFlags = 0;
    for (uint32_t requested : {0u, 1u}) {
        SCOPED_TRACE(requested);
        m_player->m_bTrickInProgress = 1;
        m_player->m_bTrickRequested = requested;
        m_player->m_nSoundEvents = 0;
        m_player->m_nRecoil = 0;
        m_player->HandleInput(m_now);
        EXPECT_TRUE(m_player->m_nAction & PLAYER_ACT_LANDED);
        EXPECT_EQ(m_player->m_nRecoil, 1);
        EXPECT_EQ(m_player->m_nSoundEvents, requested ? (uint32_t)PLAYER_SND_LAND_TRICK : (uint32_t)PLAYER_SND_LAND);
        EXPECT_TRUE(g_pPlayerEffect->m_nFlags & PLAYER_EFFECT_SPARK);
        EXPECT_EQ(m_player->m_bTrickInProgress, 0u);
        EXPECT_EQ(m_player->m_bTrickRequested, 0u);
    }
}

// ---- steering ----------------------------------------------------------------------------

TEST_F(RiderInputTest, AStandingRiderTurnsOnlyWithTheWheelMoreThan96FromCentre)
{
    StartStage();
    Frame();
    Tune();
    RestBytes();
    g_fSpeed = 0.0f;
    struct Case {
        int handle;
        float turn;
        uint32_t bit;
        int direction;
    } cases[] = {
        {0x20, 0.0f, 0, 1},   // d = 96: no turn
        {0x1F, 97.0f / STEER, PLAYER_ACT_STEER_RIGHT, 1},
        {0xE0, 0.0f, 0, 1},   // d = -96
        {0xE1, -97.0f / STEER, PLAYER_ACT_STEER_LEFT, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        g_fHeading = 100.0f;
        m_player->m_nAction = 0;
        m_player->m_nTurnDirection = 1;
        g_bHandle = (uint8_t)c.handle;
        m_player->Steer();
        EXPECT_NEAR(g_fHeading, 100.0f + c.turn, 1e-5);
        EXPECT_EQ(m_player->m_nAction & (PLAYER_ACT_STEER_RIGHT | PLAYER_ACT_STEER_LEFT), c.bit);
        EXPECT_EQ(m_player->m_nTurnDirection, c.direction);
    }
    // The turn is kept even when the heading does not change.
    g_bHandle = 0x40;
    m_player->Steer();
    EXPECT_NEAR(m_player->m_fTurn, 64.0f / STEER, 1e-6);
}

TEST_F(RiderInputTest, AMovingRiderTurnsByTheDeviationOverTheSpeedTerm)
{
    StartStage();
    Frame();
    Tune();
    RestBytes();
    g_fSpeed = 0.05f;
    const float divisor = 0.05f * 100.0f + STEER;
    struct Case {
        int handle;
        uint32_t bit;
    } cases[] = {{0x7C, 0}, {0x60, PLAYER_ACT_STEER_RIGHT}, {0x84, 0}, {0xA0, PLAYER_ACT_STEER_LEFT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        g_fHeading = 10.0f;
        m_player->m_nAction = 0;
        g_bHandle = (uint8_t)c.handle;
        m_player->Steer();
        const float turn = (128.0f - c.handle) / divisor;
        EXPECT_NEAR(m_player->m_fTurn, turn, 1e-6);
        EXPECT_NEAR(g_fHeading, 10.0f + turn, 1e-5);
        EXPECT_EQ(m_player->m_nAction & (PLAYER_ACT_STEER_RIGHT | PLAYER_ACT_STEER_LEFT), c.bit);
    }
    // Centred: no turn, the last direction kept.
    m_player->m_nTurnDirection = -1;
    g_bHandle = 0x80;
    m_player->Steer();
    EXPECT_EQ(m_player->m_fTurn, 0.0f);
    EXPECT_EQ(m_player->m_nTurnDirection, -1);
    // The calibrated centre is the wheel's rest.
    g_pConfig->GetCalibration()->steerCentre = 0x70;
    g_bHandle = 0x70;
    g_fHeading = 10.0f;
    m_player->Steer();
    EXPECT_EQ(g_fHeading, 10.0f);
}

TEST_F(RiderInputTest, TheWheelTurnsTheRideFrameByFrame)
{
    StartStage();
    Frame(Kick(0, 200));
    const float before = g_fHeading;
    Frames(10, Wheel(0x40));
    EXPECT_GT(g_fHeading, before + 10 * 0.5f);
    // Turning left of 180 moves the rider towards -x.
    Frames(20, Wheel(0x40));
    EXPECT_LT(g_vPlayerPos.x, -0.1f);
}

// ---- the wall test ---------------------------------------------------------------------

TEST_F(RiderInputTest, ARiderAtAWallKeepsCreepingAndTurnsAwayInItsLastDirection)
{
    qxt_RiderMap city;
    city.wall = true;
    StartStage(city);
    Frame();
    Tune();
    RestBytes();
    // Face the wall from close by: the arm behind the rider crosses it.
    CQXVector eye(0, 30, 0);   // heading 0: the arm points to +y, through the wall
    CQXVector pos(0, RIDER_WALL_Y - 10.0f, 0);
    g_pModelControl->Set(eye, pos);
    g_vPlayerPos = pos;
    g_vPlayerDir = eye;
    g_fHeading = 0.0f;
    g_fSpeed = 0.0f;
    m_player->m_fTurn = 0.0f;
    m_player->m_nTurnDirection = -1;
    m_player->WallTest();
    EXPECT_FLOAT_EQ(g_fSpeed, 0.014f);
    EXPECT_FLOAT_EQ(g_fHeading, -1.0f);
    EXPECT_LT(g_vPlayerDir.y, 30.0f);   // the arm was shortened at the wall

    // A turn of the frame leaves the heading alone; a faster rider keeps its speed.
    g_vPlayerDir = eye;
    g_fSpeed = 0.05f;
    m_player->m_fTurn = 0.3f;
    m_player->WallTest();
    EXPECT_FLOAT_EQ(g_fSpeed, 0.05f);
    EXPECT_FLOAT_EQ(g_fHeading, -1.0f);

    // Away from the wall nothing happens.
    CQXVector open(0, -30, 0);
    g_vPlayerDir = open;
    g_fSpeed = 0.0f;
    m_player->m_fTurn = 0.0f;
    m_player->WallTest();
    EXPECT_EQ(g_fSpeed, 0.0f);
}

// ---- motion groups -------------------------------------------------------------------

TEST_F(RiderInputTest, TheAnimationRowChoosesTheMotionGroupHandedToTheControl)
{
    Choose(1, 0, 1);
    StartStage();
    Frame();
    const MotionTuning_t* motion = g_pConfig->GetMotionTuning(1, 1);
    struct Case {
        int row, group;
    } cases[] = {{32, 0}, {35, 1}, {38, 2}, {41, 3}, {3, 4}, {33, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const float* g = motion->group[c.group];
        m_player->m_nAnimRow = m_player->m_nRequestedRow = c.row;
        m_player->m_nAction = PLAYER_ACT_LOCKED;   // keep the input step out
        m_player->m_bTrickInProgress = 0;
        m_player->m_fLastDistance = 1.3f;
        m_player->Update(m_now);
        if (c.row != 3 && c.row != 33) {
            EXPECT_EQ(m_player->m_nAnimRow, c.row);   // the air rows hold
        }
        EXPECT_EQ(m_player->m_pMotionGroup, motion->group[c.group]);
        EXPECT_EQ(g_pModelControl->m_uiVelocity, (uint32_t)(int)(1.3f * g[0]));
        EXPECT_FLOAT_EQ(g_pModelControl->m_fJumpFallValue, g[1]);
        EXPECT_FLOAT_EQ(g_pModelControl->m_fJumpUpValue, g[2]);
        EXPECT_EQ(g_pModelControl->m_pJump->flyingLength, (int)g[3]);
        EXPECT_FLOAT_EQ(g_pModelControl->m_pJump->flyingRatio, g[4]);
        EXPECT_EQ(g_pModelControl->m_pSlide->length, 25);
        EXPECT_FLOAT_EQ(g_pModelControl->m_pSlide->ratio, 10.0f);
    }
}

// ---- lock, freeze and drawing ---------------------------------------------------------------

TEST_F(RiderInputTest, TheLockSkipsTheInputStepAndTheUnlockClearsEveryActionFlag)
{
    StartStage();
    Frame();
    m_player->LockInput();
    Frame(Kick(0, 200));
    EXPECT_EQ(g_fSpeed, 0.0f);
    EXPECT_EQ(m_player->m_nAction, (uint32_t)PLAYER_ACT_LOCKED);
    m_player->UnlockInput();
    EXPECT_EQ(m_player->m_nAction, 0u);
    Frame(Kick(0, 200));
    EXPECT_NEAR(g_fSpeed, 0.2f, 1e-6);

    // Frozen, the rider is drawn but not updated.
    g_bFreeze = 1;
    const float v = g_fSpeed;
    Frame(Kick(0, 100));
    EXPECT_EQ(g_fSpeed, v);
    g_bFreeze = 0;
}

TEST_F(RiderInputTest, TheDrivingFootsModelIsDrawnWithItsShadowAtTheFrameOfBothModels)
{
    StartStage();
    Frame();
    m_player->m_nAnimFrame = 321;
    m_player->m_vDrawPos = CQXVector(0, 0, 0.2f);
    m_player->m_vRotation.z = 0.0f;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-5, 5, -5, 5, -50, 50);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (int foot = 0; foot < 2; foot++) {
        SCOPED_TRACE(foot);
        m_player->m_nFoot = foot;
        qxt_BeginFeedback();
        m_player->Draw();
        bool ok = false;
        std::vector<qxt_FeedbackItem> items = qxt_EndFeedback(&ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(items.size(), 2u);   // the shadow, then the model
        // The model's triangle spans its size times the rider scale.
        const float size = (foot ? RIDER_RIGHT_SIZE : RIDER_LEFT_SIZE) * 0.13f;
        const qxt_FeedbackItem& model = items[1];
        ASSERT_EQ(model.vertices.size(), 3u);
        float minX = 1e9f, maxX = -1e9f;
        for (const qxt_FeedbackVertex& v : model.vertices) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
        }
        EXPECT_NEAR((maxX - minX) / 64.0f, size, 0.05f);   // 64 pixels per unit
        // The shadow is black.
        for (const qxt_FeedbackVertex& v : items[0].vertices) EXPECT_LT(v.r + v.g + v.b, 0.01f);
        EXPECT_EQ(g_apPlayerModels[0][0].model->m_uiCurFrame, 321u);
        EXPECT_EQ(g_apPlayerModels[0][1].model->m_uiCurFrame, 321u);
    }
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

// ---- settings that would divide by zero ----------------------------------------------------

TEST_F(RiderInputTest, ZeroOrBrokenDivisorsInTheSettingsLeaveTheSpeedAndHeadingNumbers)
{
    StartStage();
    CharacterTuning_t* t = g_pConfig->GetCharacterTuning(0);
    t->kickDivisor = 0.0f;
    t->brakeDivisor = NAN;
    t->steerSpeedTerm = 0.0f;
    Frame(Kick(0, 200));
    EXPECT_EQ(g_fSpeed, 0.0f);   // no stroke gets through a zero divisor
    Frame(Wheel(0x00));
    EXPECT_EQ(g_fHeading, 180.0f);   // d / 0 at speed 0 turns nothing
    g_fSpeed = 0.05f;
    Frame(Brake(255));
    EXPECT_TRUE(std::isfinite(g_fSpeed));
    EXPECT_NEAR(g_fSpeed, 0.05f, 1e-6);
    t->topSpeed = NAN;
    t->speedDecay = NAN;
    Frames(3);
    EXPECT_TRUE(std::isfinite(g_fSpeed));
    EXPECT_TRUE(std::isfinite(g_fHeading));
    EXPECT_TRUE(std::isfinite(g_vPlayerPos.y));
}

TEST_F(RiderInputTest, MotionTuningThatIsNoWholeNumberGivesNoJumpFrames)
{
    StartStage();
    Frame();
    MotionTuning_t* motion = g_pConfig->GetMotionTuning(0, 0);
    motion->group[4][0] = NAN;     // velocity factor
    motion->group[4][3] = 1e20f;   // flying length past any int
    m_player->m_fLastDistance = 1.3f;
    m_player->Update(m_now);
    EXPECT_EQ(g_pModelControl->m_uiVelocity, 0u);
    EXPECT_EQ(g_pModelControl->m_pJump->flyingLength, 0);
    motion->group[4][0] = -7.0f;   // a negative rise is none
    m_player->Update(m_now);
    EXPECT_EQ(g_pModelControl->m_uiVelocity, 0u);
}

TEST_F(RiderInputTest, ACharacterOrFootOutOfRangeIsTakenAsTheFirst)
{
    StartStage();
    Choose(7, 0, 5);
    m_player->Reset();
    EXPECT_EQ(m_player->m_nCharacter, 0);
    EXPECT_EQ(m_player->m_nFoot, 0);
    EXPECT_EQ(m_player->m_nVoiceBase, 30);
    Frames(3, Kick(0, 100));
    EXPECT_GT(g_fSpeed, 0.0f);
}
