// Player.cpp: the rider's object, input, speed, steering and drawing.
//
// Each frame the rider reads the board's bytes: the pedal that drives (the
// driving foot's) sets the stroke strength g_bAccelerator and kicks, a step
// of the other pedal while standing exactly still changes foot, the brake
// slows the ride with a sound by ground and character, and the wheel turns
// the heading by its distance from the calibrated centre divided by a
// speed term. The speed decays faster uphill, grows downhill and is held to
// the character's top speed (raised by the play scene's speed bonus) before
// the stroke is added. The rider then hands the movement control the jump
// tuning of its current motion group; the play frame moves it.
//
// Values from the settings file are not range-checked by the store, so the
// rider keeps its own arithmetic sound: a divisor at or below 0 (or not a
// number) adds or takes nothing, and a character or foot outside its range
// from the select screen is taken as 0.
#include "Player.h"

#include "PlayerAnimTable.h"
#include "PlayerEffect.h"    // CPlayerEffect flags: spark and dust
#include "ModelTable.h"      // ModelEntry_t, LoadModelTable, FreeModelTable
#include "PlayGlobals.h"     // shared rider state, select choices
#include "PlayScene.h"       // g_pPlayScene's distance and speed bonus
#include "PlaySounds.h"      // the voice block and the brake slots
#include "DeliveryOrder.h"   // the current order's side
#include "DeliveryQueue.h"   // g_pDeliveryQueue: the current order
#include "World.h"           // the way type under the rider

#include "GameConfig.h"   // g_pConfig: calibration and tuning
#include "Services.h"     // g_pModelControl, g_pSound

#include "Lumeth.h"
#include "QXGL.h"
#include "QXModel.h"
#include "QXModelControl.h"
#include "Sarrik.h"

#include <cmath>

// ---- rider models ----------------------------------------------------------------

// Left-foot and right-foot model of each character.
static ModelEntry_t s_aObrendModels[2] = {
    {0, "obrend_lf.QX3", PLAYER_MODEL_SCALE, nullptr},
    {1, "obrend_rf.QX3", PLAYER_MODEL_SCALE, nullptr},
};
static ModelEntry_t s_aMariskModels[2] = {
    {0, "marisk_lf.QX3", PLAYER_MODEL_SCALE, nullptr},
    {1, "marisk_rf.QX3", PLAYER_MODEL_SCALE, nullptr},
};
static ModelEntry_t s_aPimlaModels[2] = {
    {0, "pimla_lf.QX3", PLAYER_MODEL_SCALE, nullptr},
    {1, "pimla_rf.QX3", PLAYER_MODEL_SCALE, nullptr},
};
static ModelEntry_t s_aTovikModels[2] = {
    {0, "tovik_lf.QX3", PLAYER_MODEL_SCALE, nullptr},
    {1, "tovik_rf.QX3", PLAYER_MODEL_SCALE, nullptr},
};

ModelEntry_t* g_apPlayerModels[PLAYER_CHARACTERS] = {
    s_aObrendModels,
    s_aMariskModels,
    s_aPimlaModels,
    s_aTovikModels,
};

const char g_szPlayerModelDirectory[] = "gl\\char\\player\\";

// ---- constants ---------------------------------------------------------------------

static const float kDrawLift = 0.2f;            // model and shadow drawn this far above the ground
static const int kSlideLength = 25;             // frames of a wall slide
static const float kSlideRatio = 10.0f;         // and its speed ratio
static const float kRecoilSlowdown = 0.01f;     // speed lost per frame of a hit
static const float kBackProcessAngle = 80.0f;   // extra turn of a rotate slide after a hit
static const float kMovingDistance = 1.0f;      // a frame moved more than this counts as moving
static const float kSteerDeadZone = 96.0f;      // a standing rider turns only beyond this
static const float kSteerLeanTurn = 0.5f;       // turns beyond this lean the rider
static const float kWallTestHeight = 4.0f;      // the arm test's height above the rider
static const float kWallCreepSpeed = 0.014f;    // a rider at a wall keeps at least this speed
static const float kShadowLight = 25.0f;        // height of the shadow's light

// Brake sounds: [grass ground][moving][Pimla].
static const unsigned kBrakeSounds[2][2][2] = {
    {{SND_BRAKE_FIRST, SND_BRAKE_PIMLA},                  // other ground: slow,
     {SND_BRAKE_FIRST + 1, SND_BRAKE_PIMLA + 1}},         //   moving
    {{SND_BRAKE_GRASS, SND_BRAKE_PIMLA_GRASS},            // grass (way type 1): slow,
     {SND_BRAKE_GRASS + 1, SND_BRAKE_PIMLA_GRASS + 1}},   //   moving
};

// ---- helpers -----------------------------------------------------------------------

// a / b, or 0 when b is not above 0 (or either is not a number) or the
// quotient is not finite: a bad divisor from the settings adds nothing.
static float SafeRatio(float a, float b)
{
    if (!(b > 0.0f)) return 0.0f;
    const float q = a / b;
    return std::isfinite(q) ? q : 0.0f;
}

// A float truncated toward zero into an int; 0 when it is not a number or
// outside the int range.
static int TruncInt(float v)
{
    if (!(v > -2147483520.0f && v < 2147483520.0f)) return 0;
    return (int)v;
}

// The way type of the current map, 0 without a world.
static int WayType()
{
    return g_pWorld != nullptr ? g_pWorld->GetWayType() : 0;
}

// ---- construction ---------------------------------------------------------------

CPlayer::CPlayer()
    : m_bDeliveryLine(0), m_nDeliveryLineSlot(0), m_bIdleLine(0), m_nIdleLineSlot(0), m_bCheerLine(0),
      m_nCheerLineSlot(0), m_bBrakeSound(0), m_nBrakeSoundSlot(0), m_nSoundEvents(0), m_nDeliveryState(0),
      m_bTrickChosen(0), m_bTrickRequested(0), m_bTrickInProgress(0), m_pTuning(nullptr),
      m_pMotion(nullptr), m_pMotionGroup(nullptr), m_nCharacter(0), m_nFoot(0), m_nSkin(0),
      m_nVoiceBase(SND_RIDER_VOICE_FIRST), m_nPrevAction(0), m_nAction(0), m_nEvents(0), m_nAnimRow(0),
      m_nRequestedRow(0), m_bBlink(0), m_nBlinkPhase(0), m_nBlinkSeconds(0), m_bFootChange(0),
      m_bAnimFinished(0), m_nAnimFrame(0), m_fSlope(0.0f), m_nRecoil(0), m_nSpare(0),
      m_fLastDistance(0.0f), m_fTurn(0.0f), m_nTurnDirection(1)
{
    for (int c = 0; c < PLAYER_CHARACTERS; c++) LoadModelTable(g_apPlayerModels[c], 2, g_szPlayerModelDirectory);
}

CPlayer::~CPlayer()
{
    for (int c = 0; c < PLAYER_CHARACTERS; c++) FreeModelTable(g_apPlayerModels[c], 2);
}

// ---- the run -------------------------------------------------------------------------

void CPlayer::ReadChoices()
{
    m_nCharacter = GetSelectedCharacter();
    if (m_nCharacter < 0 || m_nCharacter >= PLAYER_CHARACTERS) m_nCharacter = 0;
    m_nSkin = GetSelectedSkin();
    m_nFoot = GetSelectedFoot();
    if (m_nFoot != 0 && m_nFoot != 1) m_nFoot = 0;
}

void CPlayer::Reset()
{
    m_bDeliveryLine = m_nDeliveryLineSlot = 0;
    m_bIdleLine = m_nIdleLineSlot = 0;
    m_bCheerLine = m_nCheerLineSlot = 0;
    m_bBrakeSound = m_nBrakeSoundSlot = 0;
    m_nSoundEvents = 0;
    m_nDeliveryState = PLAYER_FREE;
    m_bTrickChosen = m_bTrickRequested = m_bTrickInProgress = 0;
    m_nPrevAction = m_nAction = m_nEvents = 0;
    m_nAnimRow = m_nRequestedRow = 0;
    m_bBlink = m_nBlinkPhase = m_nBlinkSeconds = 0;
    m_bFootChange = m_bAnimFinished = 0;
    m_nAnimFrame = 0;
    m_vDrawPos = CQXVector(0, 0, 0);
    m_vRotation = CQXVector(0, 0, 0);
    m_fSlope = 0.0f;
    m_nRecoil = 0;
    m_nSpare = 0;
    m_fLastDistance = 0.0f;
    m_fTurn = 0.0f;
    m_nTurnDirection = 1;
    ReadChoices();
    m_nVoiceBase = SND_RIDER_VOICE_FIRST + SND_VOICE_BLOCK * m_nCharacter;
}

void CPlayer::Frame(uint32_t t)
{
    ReadChoices();
    if (!g_bFreeze) Update(t);
    if (UpdateBlink(t) == 0) Draw();
    if (g_pPlayScene != nullptr) m_fLastDistance = g_pPlayScene->m_fLastDistance;
}

void CPlayer::Update(uint32_t t)
{
    m_pTuning = g_pConfig->GetCharacterTuning(m_nCharacter);
    m_pMotion = g_pConfig->GetMotionTuning(m_nCharacter, m_nFoot);
    CQXModelControl* control = g_pModelControl;
    control->SetCollisionSlideInfo(kSlideLength, kSlideRatio);

    m_vDrawPos = g_vPlayerPos;
    m_vDrawPos.z += kDrawLift;
    m_vRotation.z = g_fHeading;
    m_fSlope = control->GetLookUp();
    m_nRecoil = (int32_t)(signed char)control->GetCollisionDirection();

    if (!(m_nAction & PLAYER_ACT_LOCKED)) HandleInput(t);
    UpdateAnimation(t);

    // The motion group of the animation row shapes the next jump.
    int group = 4;
    switch (m_nAnimRow) {
    case PLAYER_ROW_TRICK_A: group = 0; break;
    case PLAYER_ROW_TRICK_B: group = 1; break;
    case PLAYER_ROW_TRICK_C: group = 2; break;
    case PLAYER_ROW_TRICK_D: group = 3; break;
    default: break;
    }
    m_pMotionGroup = m_pMotion->group[group];
    const int velocity = TruncInt(m_fLastDistance * m_pMotionGroup[0]);
    control->SetVelocity(velocity > 0 ? (uint32_t)velocity : 0u);
    control->SetJumpFallValue(m_pMotionGroup[1]);
    control->SetJumpUpValue(m_pMotionGroup[2]);
    control->SetJumpFlyingLength(TruncInt(m_pMotionGroup[3]));
    control->SetJumpFlyingRatio(m_pMotionGroup[4]);

    PlaySoundEvents();
}

void CPlayer::HandleInput(uint32_t)
{
    CQXModelControl* control = g_pModelControl;
    m_nPrevAction = m_nAction;
    m_nAction = 0;

    // 1. A hit slows the ride; a hit while moving is felt.
    if (m_nRecoil != 0) {
        g_fSpeed -= kRecoilSlowdown;
        if (g_fSpeed < 0.0f) g_fSpeed = 0.0f;
        const bool moving = m_fLastDistance > kMovingDistance;
        switch (m_nRecoil) {
        case 1:
            control->vec_SetBackProcessType(MAP_COL_PROCESS_REVERSE, kBackProcessAngle);
            if (moving) {
                m_nAction |= PLAYER_ACT_HEAD_ON;
                g_fSpeed = 0.0f;
            }
            break;
        case 2:
            control->vec_SetBackProcessType(MAP_COL_PROCESS_ROTATE, kBackProcessAngle);
            if (moving) m_nAction |= PLAYER_ACT_GLANCE2;
            break;
        case 3:
            control->vec_SetBackProcessType(MAP_COL_PROCESS_ROTATE, kBackProcessAngle);
            if (moving) m_nAction |= PLAYER_ACT_GLANCE3;
            break;
        default:
            break;
        }
        if (!moving) m_nRecoil = 0;
    }

    // 2. Jump platforms, the air and the landing from a jump.
    if (control->GetFlagJumpFlatForm()) {
        m_nAction |= control->GetFlagJumpFlatFormType() ? PLAYER_ACT_PLATFORM2 : PLAYER_ACT_PLATFORM;
    } else if (control->GetFlagJump()) {
        m_nAction |= PLAYER_ACT_AIRBORNE;
    } else if (m_bTrickInProgress) {
        m_nAction |= PLAYER_ACT_LANDED;
        m_nRecoil = 1;
        m_nSoundEvents |= m_bTrickRequested ? PLAYER_SND_LAND_TRICK : PLAYER_SND_LAND;
        if (g_pPlayerEffect != nullptr) SetFlagBits(&g_pPlayerEffect->m_nFlags, PLAYER_EFFECT_SPARK);
        m_bTrickRequested = 0;
        m_bTrickInProgress = 0;
    }

    // 3. The pedals: the driving one kicks, the other one changes foot.
    const uint8_t driveStep = m_nFoot == 1 ? g_bRAccel : g_bLAccel;
    const uint8_t driveDif = m_nFoot == 1 ? g_bRAccelDif : g_bLAccelDif;
    const uint8_t otherStep = m_nFoot == 1 ? g_bLAccel : g_bRAccel;
    const uint8_t otherDif = m_nFoot == 1 ? g_bLAccelDif : g_bRAccelDif;
    g_bAccelerator = driveDif;
    if (otherStep == 1 && m_fLastDistance == 0.0f && driveDif < otherDif) {
        m_nAction |= PLAYER_ACT_FOOT_CHANGE;
        m_bFootChange = 1;
        m_nFoot = 1 - GetSelectedFoot();
        SetSelectedFoot(m_nFoot);
    }
    if (driveStep == 1) {
        if (m_nAction & (PLAYER_ACT_PLATFORM | PLAYER_ACT_PLATFORM2)) m_bTrickRequested = 1;
        m_nAction |= PLAYER_ACT_KICK;
        m_bFootChange = 0;
    }
    if (m_bFootChange) g_bAccelerator = 0;

    // 4. On the ground: brake, or else the speed step.
    if (!(m_nAction & PLAYER_ACT_AIRBORNE)) {
        if (Brake() == 0) UpdateSpeed();
    }

    // 5., 6.
    Steer();
    WallTest();
}

int CPlayer::Brake()
{
    const Calibration_t* calibration = g_pConfig->GetCalibration();
    if (g_bBrake <= calibration->brakeReleased) return 0;
    m_nAction &= ~(PLAYER_ACT_LOCKED | PLAYER_ACT_FOOT_CHANGE | PLAYER_ACT_KICK);
    if (g_fSpeed == 0.0f) {
        if (g_pSound != nullptr && g_pSound->isPlaySound(m_nBrakeSoundSlot)) g_pSound->stopSound(m_nBrakeSoundSlot);
        return 1;
    }
    m_nAction |= PLAYER_ACT_BRAKE;
    // A stroke lifts the speed over the top for the one frame before the
    // speed step clamps it; braking skips that step, so the brake takes the
    // lift off itself rather than carrying it on while it slows the rider.
    float top = m_pTuning->topSpeed;
    if (g_pPlayScene != nullptr) top += g_pPlayScene->m_fSpeedBonus;
    if (g_fSpeed > top) g_fSpeed = top;
    g_fSpeed -= SafeRatio((float)g_bBrake, m_pTuning->brakeDivisor);
    if (g_fSpeed < 0.0f) g_fSpeed = 0.0f;
    if (!m_bBrakeSound) {
        const int grass = WayType() == 1 ? 1 : 0;
        const int moving = m_fLastDistance > kMovingDistance ? 1 : 0;
        const int pimla = m_nCharacter == 2 ? 1 : 0;
        m_nBrakeSoundSlot = kBrakeSounds[grass][moving][pimla];
        if (g_pSound != nullptr) g_pSound->playSound(m_nBrakeSoundSlot, 0);
    }
    if (g_pPlayerEffect != nullptr) SetFlagBits(&g_pPlayerEffect->m_nFlags, PLAYER_EFFECT_DUST);
    m_bBrakeSound = 1;
    return 1;
}

void CPlayer::UpdateSpeed()
{
    const float decay = m_pTuning->speedDecay;
    float top = m_pTuning->topSpeed;
    if (g_pPlayScene != nullptr) top += g_pPlayScene->m_fSpeedBonus;

    if (m_fSlope == 0.0f) {
        const float v = g_fSpeed - decay;
        g_fSpeed = v > top ? top : v;
    } else if (m_fSlope > 0.0f && g_fSpeed != 0.0f) {
        const float v = g_fSpeed - 2.0f * decay;
        g_fSpeed = v > top ? top : v;
    } else if (m_fSlope < 0.0f && g_fSpeed != 0.0f) {
        const float v = g_fSpeed + decay;
        g_fSpeed = v > top ? top : v;
    }
    if (g_fSpeed < 0.0f) g_fSpeed = 0.0f;
    // The stroke comes after the clamp: it can lift the speed over the top
    // for one frame.
    g_fSpeed += SafeRatio((float)g_bAccelerator, m_pTuning->kickDivisor);
    // A tuning that is not a number must not leave a speed that is none.
    if (!std::isfinite(g_fSpeed)) g_fSpeed = 0.0f;

    if (g_pSound != nullptr && g_pSound->isPlaySound(m_nBrakeSoundSlot)) g_pSound->stopSound(m_nBrakeSoundSlot);
    m_bBrakeSound = 0;
}

void CPlayer::Steer()
{
    const Calibration_t* calibration = g_pConfig->GetCalibration();
    const float d = (float)calibration->steerCentre - (float)g_bHandle;
    float turn = 0.0f;
    if (d != 0.0f) turn = SafeRatio(d, g_fSpeed * 100.0f + m_pTuning->steerSpeedTerm);
    m_fTurn = turn;
    if (std::fabs(d) <= kSteerDeadZone && !(g_fSpeed > 0.0f)) return;
    if (turn > 0.0f) {
        if (turn > kSteerLeanTurn) m_nAction |= PLAYER_ACT_STEER_RIGHT;
        g_fHeading += turn;
        m_nTurnDirection = 1;
    } else if (turn < 0.0f) {
        if (turn < -kSteerLeanTurn) m_nAction |= PLAYER_ACT_STEER_LEFT;
        g_fHeading += turn;
        m_nTurnDirection = -1;
    }
}

void CPlayer::WallTest()
{
    if (!g_pModelControl->CameraCollisionTest_user(g_vPlayerPos, g_vPlayerDir, kWallTestHeight)) return;
    if (g_fSpeed < kWallCreepSpeed) g_fSpeed = kWallCreepSpeed;
    if (m_fTurn == 0.0f) g_fHeading += m_nTurnDirection > 0 ? 1.0f : -1.0f;
}

void CPlayer::Draw()
{
    ModelEntry_t* models = g_apPlayerModels[m_nCharacter];
    for (int f = 0; f < 2; f++)
        if (models[f].model != nullptr) models[f].model->m_uiCurFrame = (uint32_t)m_nAnimFrame;
    CQXModel* model = models[m_nFoot].model;
    if (model == nullptr) return;

    CQXVector light(-g_vPlayerDir.x, g_vPlayerDir.y, kShadowLight);
    qx_PushMatrix();
    qx_Translate(m_vDrawPos.x, m_vDrawPos.y, g_pModelControl->GetShadowDepth() + kDrawLift);
    qx_Rotate(m_vRotation.z, 0.0f, 0.0f, 1.0f);
    model->DrawShadow(light, -m_fSlope);
    qx_PopMatrix();

    qx_PushMatrix();
    qx_Translate(m_vDrawPos.x, m_vDrawPos.y, m_vDrawPos.z);
    qx_Rotate(m_vRotation.z, 0.0f, 0.0f, 1.0f);
    qx_LightingEnable();
    model->SetTexture((unsigned short)m_nSkin);
    model->Draw();
    qx_LightingDisable();
    qx_PopMatrix();
}

// ---- requests of the play scene ---------------------------------------------------------

void CPlayer::SetCarrying()
{
    m_nDeliveryState = PLAYER_CARRYING;
}

void CPlayer::EndDelivery(int done)
{
    if (done) {
        m_nDeliveryState = PLAYER_FREE;
    } else {
        m_nEvents = PLAYER_EVT_FAILED;
        m_nDeliveryState = PLAYER_FAILED;
    }
}

void CPlayer::GameOver()
{
    m_nDeliveryState = PLAYER_OVER;
    m_nEvents |= PLAYER_EVT_GAME_OVER;
}

void CPlayer::TimeOver()
{
    m_nDeliveryState = PLAYER_OVER;
    m_nEvents |= PLAYER_EVT_TIME_OVER;
}

uint32_t CPlayer::StartHandOver()
{
    const DeliveryOrder_t* order = g_pDeliveryQueue->GetCurrentOrder();
    const uint32_t side = order != nullptr ? order->side : 0;
    m_nEvents = side == 0 ? PLAYER_EVT_HANDOVER0 : PLAYER_EVT_HANDOVER1;
    return m_nEvents;
}

void CPlayer::EndHandOver()
{
    m_nEvents = PLAYER_EVT_HANDOVER_END;
}

void CPlayer::StopForHandOver()
{
    m_nEvents = PLAYER_EVT_STOP;
}

void CPlayer::LockInput()
{
    m_nAction |= PLAYER_ACT_LOCKED;
}

void CPlayer::UnlockInput()
{
    m_nAction = 0;
}
