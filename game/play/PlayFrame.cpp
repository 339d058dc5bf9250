// PlayFrame.cpp: the stage frame, the clocks, the score and the play state machine.
//
// One stage frame moves the rider and the chase camera, places eye, target
// and light, runs the pending voice line, the intro camera walk and the
// music, updates and draws the world and the play objects, drives the
// wheel and then steps the play state machine, which checks score and
// time and leads through time over, the continue prompt, the name entry
// and game over to the fade-out that ends the run.
//
// Every timer compares unsigned 32-bit millisecond differences, so the
// clock may wrap. The module-level times of the last ticks start at 0 and
// are never reset between runs.
#include "PlayScene.h"

#include "DeliveryOrder.h"
#include "DeliveryQueue.h"
#include "Hud.h"
#include "People.h"
#include "Player.h"
#include "PlayerEffect.h"
#include "Props.h"
#include "Ranking.h"
#include "Services.h"     // g_pFade, g_pModelControl, g_pSound, g_pMusic, g_pIO
#include "SoundSlots.h"   // the named sound slots
#include "Traffic.h"
#include "TriggerCars.h"
#include "World.h"

#include "Dashen.h"
#include "Lumeth.h"
#include "QXEffFade.h"
#include "QXGL.h"
#include "QXMath.h"   // fastsqrt
#include "QXModelControl.h"
#include "Sarrik.h"

#include <cmath>

// ---- constants -----------------------------------------------------------

static const int32_t kLastStageTrack = 9;   // tracks 7, 8, 9 in turn
static const int32_t kFirstStageTrack = 7;
static const uint32_t kBonusTickMs = 50;   // one bonus second moves in per 50 ms
static const uint32_t kSecondMs = 1000;
static const uint32_t kSpeedBonusSeconds = 10;   // the speed bonus ends after its 11th second
static const int32_t kTrickStep = 100;           // trick points moved into the score per frame
static const int32_t kMaxOptionLayer = 5;
static const int32_t kDeliveryTimeStep = 2;   // seconds the base loses per delivery
static const int32_t kMaxContinues = 5;
static const unsigned kFailSound = SND_TIME_OVER;   // a delivery failed, the time ran out
static const unsigned kDeliveredSound = SND_DELIVERED;
static const unsigned kContinueSound = SND_CONFIRM;
static const unsigned kBonusCountSound = SND_BONUS_COUNT;

// ---- module state ----------------------------------------------------------

// The last second ticks of the clocks, kept between runs: no reset clears
// them, so a run's first tick comes a second after the last tick of
// whichever run came before.
struct PlayTicks_t {
    uint32_t timer = 0;        // last second tick of the timers
    uint32_t speedBonus = 0;   // last second tick of the speed bonus
};

static PlayTicks_t s_Ticks;

// ---- helpers -----------------------------------------------------------------

// A float truncated toward zero into the 32-bit range (a value that does not
// fit saturates, one that is not a number gives 0), so a damaged delivery
// value from a placement file cannot overflow the conversion.
static int32_t TruncToInt(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

static void PlaySound(unsigned slot, int loop)
{
    if (g_pSound != nullptr) g_pSound->playSound(slot, loop);
}

static int IsSoundPlaying(unsigned slot)
{
    return g_pSound != nullptr ? g_pSound->isPlaySound(slot) : 0;
}

static void StopSound(unsigned slot)
{
    if (g_pSound != nullptr) g_pSound->stopSound(slot);
}

// One step of the shared fade; finished at once when there is no fade.
static int FadeProcess()
{
    return g_pFade != nullptr ? g_pFade->QxFadeProcess() : 1;
}

// A fade to black covering the screen.
static void FadeOut(float step)
{
    if (g_pFade != nullptr) g_pFade->QxFadeInit(1, step, 1, 1);
}

// ---- the stage frame ----------------------------------------------------------

// Camera, eye, voice, intro walk, music, world, wheel, then the state machine.
int CPlayScene::UpdatePlay(uint32_t t)
{
    UpdateCamera();
    UpdateEye();
    UpdateVoice();
    UpdateIntroWalk();
    StartMusic();
    UpdateWorld(t);
    UpdateWheelFeedback(t);
    return StepPlayState(t);
}

// The rider and the camera arm moved by the movement control.
void CPlayScene::UpdateCamera()
{
    CQXModelControl* mc = g_pModelControl;
    if (mc == nullptr) return;
    mc->CameraInterpolateProcess(g_vPlayerPos);
    mc->Move(1, g_fSpeed, &g_fHeading, 1);
    mc->Move(0, g_fSpeed, &g_fHeading, 1);
    mc->Get(g_vPlayerDir, g_vPlayerPos);
    m_fTotalDistance += g_fSpeed;
    if (mc->GetFlagColCamera())
        g_vCameraOffset = g_vPlayerDir;
    else
        g_vCameraOffset.GetLerp(g_vCameraOffset, g_vPlayerDir, g_fCameraFollow);
    mc->SetCameraInterpolate(g_vPlayerPos, 0.05f, 0.15f, 0.005f);
}

// Target above the rider, eye on the smoothed arm, the light, the distance moved.
void CPlayScene::UpdateEye()
{
    CQXVector pull(0.0f, 0.0f, 0.0f);
    float lookUp = 0.0f;
    int inAir = 0;
    if (g_pModelControl != nullptr) {
        pull = g_pModelControl->GetCameraCollisionInfo();
        lookUp = g_pModelControl->GetLookUpInterpolate(0.1f);
        inAir = g_pModelControl->GetFlagJump() || g_pModelControl->GetFlagJumpFlatForm();
    }
    const CQXVector& pos = g_vPlayerPos;
    const CQXVector& off = g_vCameraOffset;
    g_vCameraTarget = CQXVector(pos.x - pull.x, pos.y - pull.y,
                                pos.z + static_cast<float>(g_nTargetHeight));
    g_vCameraEye = CQXVector(pos.x + off.x - pull.x, pos.y + off.y - pull.y,
                             pos.z - off.z + pull.z + static_cast<float>(g_nTargetHeight) +
                                 static_cast<float>(g_nEyeHeight) - lookUp);
    if (!inAir) {
        float dx = pos.x - g_vPrevPlayerPos.x;
        float dy = pos.y - g_vPrevPlayerPos.y;
        float dz = pos.z - g_vPrevPlayerPos.z;
        m_fLastDistance = fastsqrt(dx * dx + dy * dy + dz * dz);
    }
    g_vPrevPlayerPos = pos;

    float light[4] = {g_vCameraTarget.x + 10.0f, g_vCameraTarget.y - 10.0f, pos.z + 25.0f, 1.0f};
    qx_LightingDisable();
    qx_Lightingfv(light);
}

// The rider's delivery line, then the talk partner's reaction.
void CPlayScene::UpdateVoice()
{
    if (m_nVoiceKind == PLAYVOICE_NONE) return;
    if (m_nVoicePhase == 0) {
        if (!g_pPlayer->PlayDeliveryLine(m_nVoiceKind)) m_nVoicePhase = 1;
    } else {
        if (!g_pPeople->PlayTalkVoice(m_nVoiceKind)) {
            m_nVoiceKind = PLAYVOICE_NONE;
            m_nVoicePhase = 0;
        }
    }
}

// The intro camera walk; the stage time starts when it ends.
void CPlayScene::UpdateIntroWalk()
{
    if (!m_bIntroWalk) return;
    g_pPlayer->LockInput();
    if (g_pWorld->PlayIntroCamera()) {
        m_bIntroWalk = 0;
        m_bTimeCountdown = 1;
        g_pPlayer->UnlockInput();
    }
}

// The stage track, once per run.
void CPlayScene::StartMusic()
{
    if (m_bMusicPlaying) return;
    m_bMusicPlaying = 1;
    if (g_pMusic != nullptr) g_pMusic->play(m_nMusicTrack);
}

// The stage track stopped; the next run plays the next track.
void CPlayScene::StopMusic()
{
    if (!m_bMusicPlaying) return;
    if (g_pMusic != nullptr) g_pMusic->stop(m_nMusicTrack);
    m_nMusicTrack = (m_nMusicTrack >= kLastStageTrack) ? kFirstStageTrack : m_nMusicTrack + 1;
}

// The world and every play object, drawn in order; then the bonuses. The
// demonstrations run without the trigger cars and the traffic.
void CPlayScene::UpdateWorld(uint32_t t, bool cars)
{
    qxu_LookAt(g_vCameraEye.x, g_vCameraEye.y, g_vCameraEye.z, g_vCameraTarget.x,
               g_vCameraTarget.y, g_vCameraTarget.z, 0.0, 0.0, 1.0);
    g_pWorld->Draw();
    if (cars) {
        g_pTriggerCars->Frame(t);
        g_pTraffic->Frame(t);
    }
    g_pPeople->Frame(t);
    g_pProps->Frame(t);
    g_pPlayer->Frame(t);
    g_pPeople->DrawMarkers(t);
    g_pProps->DrawNear(t);
    g_pHud->DrawAll(t);
    // The rider's effects belong to the game flow, which may run the play
    // scene without them.
    if (g_pPlayerEffect != nullptr) g_pPlayerEffect->Frame(t);
    TransferTrickBonus();
    UpdateSpeedBonus(t);
}

// ---- clocks ----------------------------------------------------------------------

// A pending time bonus moves in first; then the one-second countdowns.
int CPlayScene::UpdateTimers(uint32_t t)
{
    if (m_nPendingTimeBonus != 0) {
        if (t - s_Ticks.timer > kBonusTickMs) {
            s_Ticks.timer = t;
            m_nTimeLeft++;
            m_nDeliverySeconds++;
            m_nPendingTimeBonus--;
        }
        return 0;
    }
    if (t - s_Ticks.timer >= kSecondMs) {
        s_Ticks.timer = t;
        if (m_bDeliveryCountdown) {
            m_nDeliverySeconds--;
            if (m_nDeliverySeconds < 0) {
                m_bDeliveryCountdown = 0;
                FailDelivery();
            }
        }
        if (m_bTimeCountdown) {
            m_nTimeLeft--;
            if (m_nTimeLeft < 0) {
                m_bTimeCountdown = 0;
                m_bTimeOver = 1;
                m_nTimeLeft = 0;
                return 1;
            }
        }
    }
    return 0;
}

// 10000, 1000 or 100 points per call while more is left, then the rest.
int CPlayScene::UpdateScoreTally()
{
    if (!m_bTally) return 0;
    int32_t step;
    if (m_nPendingScore > 10000)
        step = 10000;
    else if (m_nPendingScore > 1000)
        step = 1000;
    else if (m_nPendingScore > 100)
        step = 100;
    else {
        m_nScore += m_nPendingScore;
        m_bTally = 0;
        m_nPendingScore = 0;
        g_pHud->m_bValueHidden = 1;
        return m_nScore > m_nTargetScore ? 1 : 0;
    }
    m_nPendingScore -= step;
    m_nScore += step;
    return 0;
}

// ---- bonuses ---------------------------------------------------------------------

void CPlayScene::AddTimeBonus(int32_t seconds)
{
    if (seconds != 0) m_nPendingTimeBonus = seconds;
}

void CPlayScene::AddTrickBonus(int32_t points)
{
    if (points == 0) return;
    g_pHud->m_bScoreBurst = 1;
    m_nPendingTrickBonus = points;
}

// 100 points a frame with the counting sound looping.
void CPlayScene::TransferTrickBonus()
{
    if (m_nPendingTrickBonus > 0) {
        m_nScore += kTrickStep;
        m_nPendingTrickBonus -= kTrickStep;
        if (!IsSoundPlaying(kBonusCountSound)) PlaySound(kBonusCountSound, 1);
    } else if (IsSoundPlaying(kBonusCountSound)) {
        StopSound(kBonusCountSound);
    }
}

void CPlayScene::StartSpeedBonus(float value)
{
    m_bSpeedBonus = 1;
    m_fSpeedBonus = value;
    m_nSpeedBonusSeconds = 0;
}

// Seconds of the speed bonus; it ends past its tenth.
void CPlayScene::UpdateSpeedBonus(uint32_t t)
{
    if (!m_bSpeedBonus) return;
    if (t - s_Ticks.speedBonus > kSecondMs) {
        s_Ticks.speedBonus = t;
        m_nSpeedBonusSeconds++;
        if (m_nSpeedBonusSeconds > kSpeedBonusSeconds) {
            m_bSpeedBonus = 0;
            m_fSpeedBonus = 0.0f;
            m_nSpeedBonusSeconds = 0;
        }
    }
}

// ---- deliveries ------------------------------------------------------------------

// The current order's countdown and score; the rider carries it. Without an
// order there is nothing to deliver and nothing starts.
void CPlayScene::StartDelivery()
{
    DeliveryOrder_t* order = g_pDeliveryQueue->GetCurrentOrder();
    if (order == nullptr) return;
    BeginDeliveryCountdown(order->value);
    g_pPlayer->SetCarrying();
    g_pHud->StartDelivery();
}

// Seconds value / divisor on top of the base left; the time left grows to
// cover the delivery. A zero divisor (no per-game reset yet) gives no seconds.
void CPlayScene::BeginDeliveryCountdown(float value)
{
    int32_t secs = m_nValueDivisor != 0
                       ? TruncToInt(static_cast<double>(value) / m_nValueDivisor)
                       : 0;
    int32_t base = m_nDeliveryTimeBase - m_nDeliveryTimeReduction;
    int32_t d = base > 0 ? secs + base : secs;
    m_bDeliveryCountdown = 1;
    if (d >= m_nTimeLeft) {
        m_nTimeLeft = d;
        m_nDeliverySeconds = d;
    } else {
        m_nDeliverySeconds = d;
        m_nTimeLeft += secs;
    }
    m_nPendingScore = TruncToInt(static_cast<double>(value) * 100.0);
}

// The time stops at a sender or receiver; a carried delivery is graded.
void CPlayScene::GradeDelivery()
{
    m_bTimeCountdown = 0;
    if (GetRiderState() != 1) {
        m_nVoiceKind = PLAYVOICE_SENDER;
        g_pPlayer->StopForHandOver();
        return;
    }
    GradeCarriedDelivery();
}

// More than 10 s left: 10 bonus seconds; 8 to 10: 5; 7 or less: none.
void CPlayScene::GradeCarriedDelivery()
{
    if (m_nDeliverySeconds > 10) {
        g_pHud->m_nMission = 0;
        g_pHud->m_nBonusSeconds = 10;
        AddTimeBonus(10);
        m_nVoiceKind = PLAYVOICE_FAST;
    } else if (m_nDeliverySeconds >= 8) {
        g_pHud->m_nMission = 1;
        g_pHud->m_nBonusSeconds = 5;
        AddTimeBonus(5);
        m_nVoiceKind = PLAYVOICE_IN_TIME;
    } else {
        m_nVoiceKind = PLAYVOICE_LATE;
    }
    m_bDeliveryCountdown = 0;
    g_pPlayer->StopForHandOver();
}

// The parcel handed over: its score tallies in, one more layer opens.
void CPlayScene::CompleteDelivery()
{
    m_nDeliveryTimeReduction += kDeliveryTimeStep;
    m_bTally = 1;
    m_nDeliveries++;
    if (m_nOptionLayer < kMaxOptionLayer) m_nOptionLayer++;
    g_pPlayer->EndDelivery(1);
    DeliveryOrder_t* order = g_pDeliveryQueue->GetCurrentOrder();
    if (order != nullptr) order->delivered = 1;
    g_pHud->m_bScoreBurst = 1;
    PlaySound(kDeliveredSound, 0);
}

void CPlayScene::EndHandOver()
{
    m_bTimeCountdown = 1;
    g_pPlayer->EndHandOver();
}

// The delivery countdown ran out: its score is lost.
void CPlayScene::FailDelivery()
{
    m_bTally = 0;
    m_nPendingScore = 0;
    g_pHud->m_bValueHidden = 1;
    SetHudGiftPhase(5);
    ResetHudArrow();
    g_pHud->m_nMission = 2;
    g_pPeople->CancelDelivery();
    g_pPlayer->EndDelivery(0);
    DeliveryOrder_t* order = g_pDeliveryQueue->GetCurrentOrder();
    if (order != nullptr) order->delivered = 0;
    PlaySound(kFailSound, 0);
}

// ---- continues -----------------------------------------------------------------

int CPlayScene::TryContinue(uint32_t t)
{
    if (FlowPayContinue(t) != 1) return 0;
    PlaySound(kContinueSound, 0);
    return 1;
}

void CPlayScene::RestartTime()
{
    m_bTimeCountdown = 1;
    m_bTimeOver = 0;
    m_nTimeLeft = m_nPlayTime;
    m_nDeliveryTimeReduction = 0;
}

// ---- the play state machine --------------------------------------------------------

// One step by state, then the fade that ends the run.
int CPlayScene::StepPlayState(uint32_t t)
{
    switch (m_nPlayState) {
    case PLAYSTATE_PLAY:
        if (UpdateScoreTally() == 1) {
            m_nPlayState = PLAYSTATE_CLEARED;
        } else if (UpdateTimers(t) == 1) {
            if (!IsSoundPlaying(kFailSound)) PlaySound(kFailSound, 0);
            g_pPlayer->TimeOver();
            m_nPlayState = PLAYSTATE_TIME_OVER;
        }
        break;
    case PLAYSTATE_TIME_OVER: {
        int32_t rider = GetRiderState();
        if (rider == 0 || rider == 3) {
            m_nContinues++;
            if (m_nContinues <= kMaxContinues) {
                g_pHud->ResetContinue();
                m_nPlayState = PLAYSTATE_CONTINUE;
            } else {
                g_pPlayer->GameOver();
                m_nPlayState = PLAYSTATE_GAME_OVER;
            }
        }
        break;
    }
    case PLAYSTATE_CONTINUE:
        FlowBlinkSelectLamp(t, 1);
        if (!g_pHud->DrawContinue(t)) {
            if (TryContinue(t) == 1) {
                FlowBlinkSelectLamp(t, 0);
                RestartTime();
                m_nPlayState = PLAYSTATE_PLAY;
            }
        } else {
            if (g_pRanking->OfferScore(static_cast<uint32_t>(GetSelectedCharacter()),
                                       static_cast<uint32_t>(GetSelectedSkin()),
                                       static_cast<uint32_t>(m_nScore))) {
                m_nPlayState = PLAYSTATE_NAME_ENTRY;
                g_pRanking->StartNameEntry();
            } else {
                g_pPlayer->GameOver();
                m_nPlayState = PLAYSTATE_GAME_OVER;
            }
            FlowBlinkSelectLamp(t, 0);
        }
        return PLAY_CONTINUE;
    case PLAYSTATE_CLEARED:
        FadeOut(0.05f);
        m_nPlayResult = PLAY_CLEARED;
        m_nPlayState = PLAYSTATE_FADING;
        break;
    case PLAYSTATE_GAME_OVER:
        if (g_pHud->DrawGameOver(t) && GetRiderState() == 4) {
            FadeOut(0.02f);
            m_nPlayResult = PLAY_OVER;
            m_nPlayState = PLAYSTATE_FADING;
        }
        break;
    case PLAYSTATE_NAME_ENTRY:
        if (g_pRanking->Update(t) == 1) {
            g_pPlayer->GameOver();
            m_nPlayState = PLAYSTATE_GAME_OVER;
        }
        break;
    default:
        break;
    }

    if (FadeProcess() && (m_nPlayResult == PLAY_CLEARED || m_nPlayResult == PLAY_OVER)) {
        StopMusic();
        if (g_pSound != nullptr) g_pSound->stopSoundAll();
        if (g_pIO != nullptr) g_pIO->initialize();
        return static_cast<int>(m_nPlayResult);
    }
    return PLAY_RUNNING;
}
