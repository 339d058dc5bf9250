// WheelFeedback.cpp: the steering-wheel force and the vibration level.
//
// Each stage frame, after the world update, the play scene sends the I/O
// board one vibration level and at most one wheel motor command. The
// wheel centres itself on the fixed centre 128 with a push that grows with
// its deviation and with the speed (mode 0); a hit of the rider plays a
// short push pattern (modes 1 to 3); riding on the shaking ground types
// turns every centring frame into a one-frame shake (mode 4), so the wheel
// alternates directions frame by frame. Motor codes: 0 off, even codes push
// towards a higher g_bHandle, odd ones towards a lower, higher codes harder.
// The demonstrations send neither command.
#include "PlayScene.h"

#include "Player.h"         // the rider's recoil type
#include "PlayerEffect.h"   // the grass effect
#include "World.h"          // the way type under the rider

#include "GameConfig.h"   // g_pConfig: top speed, the vibration setting
#include "Services.h"     // g_pModelControl, g_pIO

#include "QXModelControl.h"
#include "Sarrik.h"

#include <cmath>

// ---- types and constants --------------------------------------------------------------

// Steering-bar modes (m_nSteerBarMode).
enum SteerBarMode_e : uint32_t {
    STEERBAR_CENTRE = 0,    // self-centring
    STEERBAR_HEAD_ON = 1,   // head-on hit pattern
    STEERBAR_GLANCE3 = 2,   // glancing hit pattern, type 3
    STEERBAR_GLANCE2 = 3,   // glancing hit pattern, type 2
    STEERBAR_SHAKE = 4      // ground shake, one frame
};

static const uint8_t kVibrationRest = 3;     // level without shaking ground
static const uint8_t kVibrationGround = 7;   // way types 0 and 1
static const uint8_t kVibrationRough = 11;   // way type 3
static const int kWheelCentre = 128;         // the fixed centre of the force, not the calibration
static const int kDeadZone = 16;             // no push within this of the centre
static const uint32_t kShortPushMs = 100;    // a pattern's short push
static const uint32_t kLongPushMs = 300;     // and its long push

// Centring codes by threshold, strongest first: above 6c + 16 .. above c + 16, above 16.
static const uint8_t kPushLower[7] = {23, 21, 19, 17, 15, 13, 11};    // wheel right of centre
static const uint8_t kPushHigher[7] = {22, 20, 18, 16, 14, 12, 10};   // wheel left of centre
// Shake codes by speed share 0..6.
static const uint8_t kShakeLower[7] = {7, 9, 11, 13, 15, 17, 19};
static const uint8_t kShakeHigher[7] = {6, 8, 10, 12, 14, 16, 18};

// ---- state kept between runs ------------------------------------------------------

// The wheel's pattern memory, kept between runs: no reset clears it, so a
// run's first pattern change comes when the period has passed since the
// last one, and the shakes go on alternating where the last run stopped.
struct WheelMemory_t {
    uint32_t patternTime = 0;   // last pattern change (ms)
    uint32_t shakeToggle = 0;   // direction of the next shake
};

static WheelMemory_t s_Wheel;

// ---- helpers -----------------------------------------------------------------------

// trunc(g_fSpeed / top x scale), at most scale; 0 for a top speed that is
// not above 0 (a bad setting must not give a table index from a NaN).
static int SpeedShare(float top, int scale)
{
    if (!(top > 0.0f)) return 0;
    const float share = g_fSpeed / top * (float)scale;
    if (!(share >= 0.0f)) return 0;
    if (share >= (float)scale) return scale;
    return (int)share;
}

// The centring code of a wheel reading at a speed share r (0..15).
static uint8_t CentringCode(uint8_t handle, int r)
{
    const int c = 16 - r;
    const bool right = handle > kWheelCentre;
    const int d = right ? handle - kWheelCentre : kWheelCentre - handle;
    const uint8_t* codes = right ? kPushLower : kPushHigher;
    for (int k = 6; k >= 1; k--)
        if (d > k * c + kDeadZone) return codes[6 - k];
    if (d > kDeadZone) return codes[6];
    return 0;
}

// One frame of a hit pattern: in step first the push firstCode for the
// short time, then step second with secondCode for secondMs, then centring.
// elapsed is the time since the pattern's last change (at t).
static void PushPattern(uint32_t& mode, uint32_t& step, uint32_t first, uint8_t firstCode, uint32_t second,
                        uint8_t secondCode, uint32_t secondMs, uint32_t elapsed, uint32_t t)
{
    if (step == first) {
        if (elapsed < kShortPushMs) {
            g_pIO->setSteeringBar(firstCode);
        } else {
            step = second;
            s_Wheel.patternTime = t;
        }
    } else if (step == second) {
        if (elapsed < secondMs)
            g_pIO->setSteeringBar(secondCode);
        else
            mode = STEERBAR_CENTRE;
    }
}

// ---- the wheel -------------------------------------------------------------------------

void CPlayScene::UpdateWheelFeedback(uint32_t t)
{
    CQXModelControl* control = g_pModelControl;
    int character = GetSelectedCharacter();
    if (character < 0 || character > 3) character = 0;
    const float top = g_pConfig->GetCharacterTuning(character)->topSpeed;

    // 1., 2. A hit starts its pattern unless one is running.
    uint8_t level = kVibrationRest;
    if (m_nSteerBarMode == STEERBAR_CENTRE || m_nSteerBarMode == STEERBAR_SHAKE) {
        const int recoil = g_pPlayer != nullptr ? g_pPlayer->m_nRecoil : 0;
        if (recoil == 1) {
            m_nSteerBarMode = STEERBAR_HEAD_ON;
            m_nSteerBarStep = 2;
            s_Wheel.patternTime = t;
        } else if (recoil == 2) {
            m_nSteerBarMode = STEERBAR_GLANCE2;
            m_nSteerBarStep = 3;
            s_Wheel.patternTime = t;
        } else if (recoil == 3) {
            m_nSteerBarMode = STEERBAR_GLANCE3;
            m_nSteerBarStep = 2;
            s_Wheel.patternTime = t;
        }
    }

    // 3. The ground shakes while the rider moves on it.
    if (!control->GetFlagJumpFlatForm() && !control->GetFlagJump() && m_fLastDistance != 0.0f) {
        const int way = g_pWorld != nullptr ? g_pWorld->GetWayType() : 0;
        bool shaking = true;
        if (way == 0) {
            level = kVibrationGround;
        } else if (way == 1) {
            if (g_pPlayerEffect != nullptr) SetFlagBits(&g_pPlayerEffect->m_nFlags, PLAYER_EFFECT_GRASS);
            level = kVibrationGround;
        } else if (way == 3) {
            level = kVibrationRough;
        } else {
            shaking = false;
        }
        if (shaking && m_nSteerBarMode == STEERBAR_CENTRE) {
            m_nSteerBarMode = STEERBAR_SHAKE;
            m_nSteerBarStep = 1;
        }
    }

    // 4.
    g_pIO->setVibration(level, (int)g_pConfig->GetSettings()->vibration);

    // 5. The motor.
    const uint32_t elapsed = t - s_Wheel.patternTime;
    switch (m_nSteerBarMode) {
    case STEERBAR_CENTRE:
        if (m_fLastDistance == 0.0f)
            g_pIO->setSteeringBar(0);
        else
            g_pIO->setSteeringBar(CentringCode(g_bHandle, SpeedShare(top, 15)));
        break;
    case STEERBAR_HEAD_ON:
        PushPattern(m_nSteerBarMode, m_nSteerBarStep, 2, 23, 3, 22, kShortPushMs, elapsed, t);
        break;
    case STEERBAR_GLANCE3:
        PushPattern(m_nSteerBarMode, m_nSteerBarStep, 2, 23, 3, 22, kLongPushMs, elapsed, t);
        break;
    case STEERBAR_GLANCE2:
        PushPattern(m_nSteerBarMode, m_nSteerBarStep, 3, 22, 2, 23, kLongPushMs, elapsed, t);
        break;
    case STEERBAR_SHAKE: {
        const int r = SpeedShare(top, 6);
        g_pIO->setSteeringBar(s_Wheel.shakeToggle == 1 ? kShakeLower[r] : kShakeHigher[r]);
        s_Wheel.shakeToggle ^= 1u;
        m_nSteerBarMode = STEERBAR_CENTRE;
        break;
    }
    default:
        break;
    }
}
