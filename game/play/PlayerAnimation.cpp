// PlayerAnimation.cpp: the rider's animation state machine, tricks,
// blinking, sound events and voice lines.
//
// Each frame one row of the character's and foot's animation table is
// asked for: the play scene's event requests come first (game over,
// delivery failed, time over, the hand-over), then a crash in progress,
// then the action flags of the input step in a fixed order (foot change,
// hits, jump platforms, the air, landing, brake, kick, steering, coasting,
// riding, standing). A request replaces the current row only when it is
// stronger or the current row has reached its end frame; rows the
// requests force replace it at once. A switch sets both the current and
// the requested row, so an old request cannot cut short a row forced after
// it. The frame then steps by the row's play mode, at most every 18 ms (the
// pedal stroke and a fresh row step at once).
//
// Tricks: stepping the driving pedal on a jump platform requests one; the
// platform row shows the chosen trick and the first frame in the air
// awards it (points, picture, voice) and switches to its air row, whose
// motion group shapes the jump.
#include "Player.h"

#include "PlayerAnimTable.h"
#include "PlayGlobals.h"   // SetHudExclamation
#include "PlayScene.h"     // g_pPlayScene: trick bonus, time-over flag
#include "PlaySounds.h"    // the voice lines and the rider's effects
#include "SoundSlots.h"    // the named sound slots
#include "World.h"         // the way type under the rider

#include "GameConfig.h"   // CharacterTuning_t: the animation threshold
#include "Services.h"     // g_pModelControl, g_pSound

#include "Lumeth.h"
#include "QXMath.h"   // fastRandom
#include "QXModelControl.h"

// ---- constants ---------------------------------------------------------------------

static const uint32_t kFrameStepMs = 18;       // unforced frame steps at most this often
static const uint32_t kCoastCheerMs = 4000;    // coasting cheer at most this often
static const uint32_t kRideCheerMs = 10000;    // riding this long without a stop cheers
static const uint32_t kBlinkSecondMs = 1000;   // one blink second
static const uint32_t kBlinkSeconds = 2;       // blinking ends after more than this
static const float kMovingDistance = 1.0f;     // a frame moved more than this counts as moving
static const float kCoastSlope = -1.0f;        // downhill steeper than this coasts

// Head-up display exclamation pictures.
static const int32_t kPictureCoast = 0;
static const int32_t kPictureRide = 1;
static const int32_t kPictureTrick = 2;
static const int32_t kPictureJump = 3;

// Trick points.
static const int32_t kTrickPointsA = 6000;   // from the second-kind platform
static const int32_t kTrickPoints = 4000;    // the three random tricks

// Sound-event slots, each {grass (way type 1), any other ground}.
static const unsigned kStrokeSounds[4][2] = {
    // by character
    {SND_STROKE_MID + 1, SND_STROKE_MID},
    {SND_STROKE_HIGH + 1, SND_STROKE_HIGH},
    {SND_STROKE_MID + 1, SND_STROKE_MID},
    {SND_STROKE_LOW + 1, SND_STROKE_LOW},
};
static const unsigned kLandSounds[2] = {SND_LAND_PLAIN_GRASS, SND_LAND_PLAIN};        // no trick asked for
static const unsigned kLandTrickSounds[2] = {SND_LAND_TRICK_GRASS, SND_LAND_TRICK};   // one asked for
static const unsigned kCrashSound = SND_CRASH;
static const unsigned kBumpSound = SND_BUMP;
static const unsigned kGlanceSound = SND_GLANCE;

// ---- helpers -----------------------------------------------------------------------

// Starts a slot once (not looping).
static void PlaySlot(uint32_t slot)
{
    if (g_pSound != nullptr) g_pSound->playSound(slot, 0);
}

// 1 while a slot plays.
static uint32_t SlotPlays(uint32_t slot)
{
    return g_pSound != nullptr && g_pSound->isPlaySound(slot) ? 1u : 0u;
}

// The way type of the current map, 0 without a world.
static int WayType()
{
    return g_pWorld != nullptr ? g_pWorld->GetWayType() : 0;
}

// ---- rows and frames -----------------------------------------------------------------

const PlayerAnimRow_t* CPlayer::GetAnimRows() const
{
    return g_apPlayerAnimRows[m_nCharacter][m_nFoot];
}

int CPlayer::SetAnimation(const PlayerAnimRow_t* rows, int row, int forced)
{
    const PlayerAnimRow_t& current = rows[m_nAnimRow];
    if (!forced && !(rows[row].priority < current.priority || m_nAnimFrame == current.end)) return 0;
    m_nAnimRow = row;
    m_nRequestedRow = row;
    m_bAnimFinished = 0;
    m_nAnimFrame = rows[row].start;
    if (row == PLAYER_ROW_STROKE) m_nSoundEvents |= PLAYER_SND_STROKE;
    return 1;
}

int CPlayer::StepFrame(const PlayerAnimRow_t* row, int forced, uint32_t t)
{
    // One gate for every row: the time of the last step.
    static uint32_t s_nLastStep = 0;
    if (!forced && (uint32_t)(t - s_nLastStep) < kFrameStepMs) return 0;
    s_nLastStep = t;

    int finished = 0;
    switch (row->mode) {
    case PLAYER_ANIM_ONCE:
    case PLAYER_ANIM_ONCE_HOLD:
        if (++m_nAnimFrame > row->end) {
            m_nAnimFrame = row->end;
            finished = 1;
        }
        break;
    case PLAYER_ANIM_LOOP:
        if (++m_nAnimFrame > row->end) {
            m_nAnimFrame = row->start;
            finished = 1;
        }
        break;
    case PLAYER_ANIM_BACK:
        if (--m_nAnimFrame < row->end) {
            m_nAnimFrame = row->end;
            finished = 1;
        }
        break;
    default:
        break;
    }
    return finished;
}

// ---- the state machine -----------------------------------------------------------------

void CPlayer::LandingCheck()
{
    if ((m_nAction & PLAYER_ACT_LOCKED) && !g_pModelControl->GetFlagJump()) {
        m_nAction |= PLAYER_ACT_LANDED;
        m_bTrickRequested = 0;
        m_bTrickInProgress = 0;
    }
}

void CPlayer::UpdateAnimation(uint32_t t)
{
    const PlayerAnimRow_t* rows = GetAnimRows();
    int switched = 0;

    if (m_nEvents & PLAYER_EVT_GAME_OVER) {
        if (m_bTrickInProgress) {
            LandingCheck();
        } else {
            g_fSpeed = 0.0f;
            if (m_nAnimRow != PLAYER_ROW_GAME_OVER) switched |= SetAnimation(rows, PLAYER_ROW_GAME_OVER, 1);
            LockInput();
        }
    } else if (m_nEvents & (PLAYER_EVT_FAILED | PLAYER_EVT_TIME_OVER)) {
        // Delivery failed: rows 19 then 20; time over: rows 1 then 0.
        const bool failed = (m_nEvents & PLAYER_EVT_FAILED) != 0;
        const int first = failed ? PLAYER_ROW_FAILED : PLAYER_ROW_TIME_OVER;
        const int second = failed ? PLAYER_ROW_FAILED_END : PLAYER_ROW_RISE;
        if (m_bTrickInProgress) {
            LandingCheck();
        } else {
            g_fSpeed = 0.0f;
            LockInput();
            if (m_nAnimRow == second) {
                if (m_bAnimFinished) {
                    m_nDeliveryState = PLAYER_FREE;
                    m_nEvents = 0;
                    UnlockInput();
                }
            } else if (m_nAnimRow == first) {
                if (m_bAnimFinished) {
                    if (g_pPlayScene != nullptr && g_pPlayScene->m_bTimeOver)
                        m_nDeliveryState = PLAYER_WAITING;
                    else
                        switched |= SetAnimation(rows, second, 1);
                }
            } else {
                switched |= SetAnimation(rows, first, 1);
                m_nAction = 0;
                m_nPrevAction = 0;
            }
        }
    } else if (m_nEvents & PLAYER_EVT_STOP) {
        g_fSpeed = 0.0f;
        if (m_nAnimRow != PLAYER_ROW_STAND) switched |= SetAnimation(rows, PLAYER_ROW_STAND, 1);
        m_nAction = 0;
        m_nPrevAction = 0;
        m_nEvents = 0;
        LockInput();
    } else if (m_nEvents & PLAYER_EVT_HANDOVER0) {
        switched |= SetAnimation(rows, PLAYER_ROW_HANDOVER0, 1);
        m_nEvents = 0;
    } else if (m_nEvents & PLAYER_EVT_HANDOVER1) {
        switched |= SetAnimation(rows, PLAYER_ROW_HANDOVER1, 1);
        m_nEvents = 0;
    } else if (m_nEvents & PLAYER_EVT_HANDOVER_END) {
        if (m_nAnimRow == PLAYER_ROW_HANDOVER0) {
            switched |= SetAnimation(rows, PLAYER_ROW_HANDOVER0_END, 1);
        } else if (m_nAnimRow == PLAYER_ROW_HANDOVER1) {
            switched |= SetAnimation(rows, PLAYER_ROW_HANDOVER1_END, 1);
        } else if (m_bAnimFinished) {
            m_nEvents = 0;
            UnlockInput();
        }
    } else if (m_nAnimRow == PLAYER_ROW_CRASH) {
        m_bBlink = 1;
        if (m_bAnimFinished) {
            switched |= SetAnimation(rows, PLAYER_ROW_STAND, 1);
            UnlockInput();
        }
    } else {
        const uint32_t a = m_nAction;
        if (a & PLAYER_ACT_FOOT_CHANGE) {
            switched |= SetAnimation(rows, PLAYER_ROW_FOOT_CHANGE, 1);
        } else if (a & PLAYER_ACT_HEAD_ON) {
            g_fSpeed = 0.0f;
            if (m_fLastDistance > m_pTuning->animThreshold) {
                if (m_nAnimRow != PLAYER_ROW_CRASH) {
                    switched |= SetAnimation(rows, PLAYER_ROW_CRASH, 1);
                    LockInput();
                    m_nSoundEvents |= PLAYER_SND_CRASH;
                }
            } else if (m_nRequestedRow != PLAYER_ROW_BUMP) {
                m_nRequestedRow = PLAYER_ROW_BUMP;
                m_nSoundEvents |= PLAYER_SND_BUMP;
            }
            PlayHitLine();
        } else if (a & PLAYER_ACT_GLANCE3) {
            if (m_nRequestedRow != PLAYER_ROW_GLANCE3) {
                m_nRequestedRow = PLAYER_ROW_GLANCE3;
                m_nSoundEvents |= PLAYER_SND_GLANCE;
                PlayHitLine();
            }
        } else if (a & PLAYER_ACT_GLANCE2) {
            if (m_nRequestedRow != PLAYER_ROW_GLANCE2) {
                m_nRequestedRow = PLAYER_ROW_GLANCE2;
                m_nSoundEvents |= PLAYER_SND_GLANCE;
                PlayHitLine();
            }
        } else if (a & PLAYER_ACT_PLATFORM) {
            if (m_bTrickRequested) {
                if (!m_bTrickChosen) {
                    static const int kPlatformRows[3] = {PLAYER_ROW_TRICK_B + 1, PLAYER_ROW_TRICK_C + 1,
                                                         PLAYER_ROW_TRICK_D + 1};
                    int pick = fastRandom(0, 3);
                    if (pick < 0 || pick > 2) pick = 0;
                    m_nRequestedRow = kPlatformRows[pick];
                    m_bTrickChosen = 1;
                }
            } else {
                m_nRequestedRow = PLAYER_ROW_PLATFORM;
            }
        } else if (a & PLAYER_ACT_PLATFORM2) {
            m_nRequestedRow = m_bTrickRequested ? PLAYER_ROW_TRICK_A + 1 : PLAYER_ROW_PLATFORM;
        } else if (a & PLAYER_ACT_AIRBORNE) {
            if (!m_bTrickInProgress) {
                m_bTrickChosen = 0;
                m_bTrickInProgress = 1;
                switch (m_nAnimRow) {
                case PLAYER_ROW_TRICK_A + 1:
                    AwardTrick(kPictureTrick, kTrickPointsA, RIDER_LINE_TRICK);
                    m_nRequestedRow = PLAYER_ROW_TRICK_A;
                    break;
                case PLAYER_ROW_TRICK_B + 1:
                case PLAYER_ROW_TRICK_C + 1:
                case PLAYER_ROW_TRICK_D + 1:
                    // From the trick's platform row to its row in the air.
                    AwardTrick(kPictureTrick, kTrickPoints, RIDER_LINE_TRICK);
                    m_nRequestedRow = m_nAnimRow - 1;
                    break;
                default:
                    AwardTrick(kPictureJump, 0, RIDER_LINE_JUMP);
                    m_nRequestedRow = PLAYER_ROW_JUMP;
                    break;
                }
            }
        } else if (a & PLAYER_ACT_LANDED) {
            switch (m_nAnimRow) {
            case PLAYER_ROW_JUMP: m_nRequestedRow = PLAYER_ROW_JUMP_LAND; break;
            case PLAYER_ROW_TRICK_A: m_nRequestedRow = PLAYER_ROW_TRICK_A + 2; break;
            case PLAYER_ROW_TRICK_B: m_nRequestedRow = PLAYER_ROW_TRICK_B + 2; break;
            case PLAYER_ROW_TRICK_C: m_nRequestedRow = PLAYER_ROW_TRICK_C + 2; break;
            case PLAYER_ROW_TRICK_D: m_nRequestedRow = PLAYER_ROW_TRICK_D + 2; break;
            default: break;
            }
        } else if (a & PLAYER_ACT_BRAKE) {
            m_nRequestedRow = PLAYER_ROW_BRAKE;
        } else if (a & PLAYER_ACT_KICK) {
            m_nRequestedRow = PLAYER_ROW_STROKE;
        } else if (a & PLAYER_ACT_STEER_RIGHT) {
            m_nRequestedRow = PLAYER_ROW_LEAN_RIGHT;
        } else if (m_nAnimRow == PLAYER_ROW_LEAN_RIGHT) {
            m_nRequestedRow = PLAYER_ROW_RIGHT_BACK;
        } else if (a & PLAYER_ACT_STEER_LEFT) {
            m_nRequestedRow = PLAYER_ROW_LEAN_LEFT;
        } else if (m_nAnimRow == PLAYER_ROW_LEAN_LEFT) {
            m_nRequestedRow = PLAYER_ROW_LEFT_BACK;
        } else if (g_fSpeed > 0.0f) {
            if (m_fLastDistance > kMovingDistance && m_fSlope < kCoastSlope)
                m_nRequestedRow = PLAYER_ROW_COAST;
            else
                m_nRequestedRow = m_nAnimRow == PLAYER_ROW_COAST ? PLAYER_ROW_COAST_BACK : PLAYER_ROW_RIDE;
        } else if (rows[m_nAnimRow].mode != PLAYER_ANIM_ONCE_HOLD) {
            m_nRequestedRow = PLAYER_ROW_STAND;
        }
    }

    if (m_nRequestedRow != m_nAnimRow) switched |= SetAnimation(rows, m_nRequestedRow, 0);
    m_bAnimFinished = (uint32_t)StepFrame(&rows[m_nAnimRow], switched || m_nAnimRow == PLAYER_ROW_STROKE, t);
    PlayCheerLine(t);
}

// ---- tricks and voices ---------------------------------------------------------------------

void CPlayer::AwardTrick(int32_t picture, int32_t points, int32_t lineOffset)
{
    SetHudExclamation(picture);
    if (g_pPlayScene != nullptr) g_pPlayScene->AddTrickBonus(points);
    PlaySlot((uint32_t)(m_nVoiceBase + lineOffset));
}

int CPlayer::PlayDeliveryLine(int32_t kind)
{
    if (!m_bDeliveryLine) {
        m_bDeliveryLine = 1;
        if (kind >= 1 && kind <= 4) {
            const int first = RIDER_LINE_DELIVERY + RIDER_LINE_DELIVERY_LINES * (kind - 1);
            m_nDeliveryLineSlot = (uint32_t)(m_nVoiceBase + fastRandom(first, first + RIDER_LINE_DELIVERY_LINES));
        }
        PlaySlot(m_nDeliveryLineSlot);
        return 1;
    }
    m_bDeliveryLine = SlotPlays(m_nDeliveryLineSlot);
    return (int)m_bDeliveryLine;
}

int CPlayer::PlayHitLine()
{
    if (!m_bIdleLine) {
        m_bIdleLine = 1;
        m_nIdleLineSlot = (uint32_t)(m_nVoiceBase + fastRandom(RIDER_LINE_HIT_FIRST, RIDER_LINE_HIT_END));
        PlaySlot(m_nIdleLineSlot);
    } else {
        m_bIdleLine = SlotPlays(m_nIdleLineSlot);
    }
    return (int)m_bIdleLine;
}

int CPlayer::PlayCheerLine(uint32_t t)
{
    // The time of the last cheer (or of the last stop), shared by all riders.
    static uint32_t s_nCheerTime = 0;
    if (m_bCheerLine) {
        m_bCheerLine = SlotPlays(m_nCheerLineSlot);
        return (int)m_bCheerLine;
    }
    if (m_nAnimRow == PLAYER_ROW_COAST) {
        if ((uint32_t)(t - s_nCheerTime) > kCoastCheerMs) {
            s_nCheerTime = t;
            SetHudExclamation(kPictureCoast);
            m_nCheerLineSlot = (uint32_t)(m_nVoiceBase + RIDER_LINE_COAST);
            m_bCheerLine = 1;
            PlaySlot(m_nCheerLineSlot);
        }
    } else if (m_nRecoil != 0 || m_fLastDistance <= kMovingDistance) {
        s_nCheerTime = t;
    } else if ((uint32_t)(t - s_nCheerTime) > kRideCheerMs) {
        s_nCheerTime = t;
        SetHudExclamation(kPictureRide);
        m_nCheerLineSlot = (uint32_t)(m_nVoiceBase + RIDER_LINE_RIDE);
        m_bCheerLine = 1;
        PlaySlot(m_nCheerLineSlot);
    }
    return (int)m_bCheerLine;
}

// ---- blinking and sound events ----------------------------------------------------------------

int CPlayer::UpdateBlink(uint32_t t)
{
    // The time of the last blink second.
    static uint32_t s_nBlinkTime = 0;
    if (!m_bBlink) return 0;
    const int hidden = m_nBlinkPhase == 0 ? 1 : 0;
    m_nBlinkPhase = (m_nBlinkPhase + 1) % 3;
    if ((uint32_t)(t - s_nBlinkTime) > kBlinkSecondMs) {
        s_nBlinkTime = t;
        if (++m_nBlinkSeconds > kBlinkSeconds) {
            m_bBlink = 0;
            m_nBlinkSeconds = 0;
        }
    }
    return hidden;
}

void CPlayer::PlaySoundEvents()
{
    const int column = WayType() == 1 ? 0 : 1;   // 0 grass, 1 any other ground
    if (m_nSoundEvents & PLAYER_SND_STROKE) PlaySlot(kStrokeSounds[m_nCharacter][column]);
    if (m_nSoundEvents & PLAYER_SND_LAND) PlaySlot(kLandSounds[column]);
    if (m_nSoundEvents & PLAYER_SND_LAND_TRICK) PlaySlot(kLandTrickSounds[column]);
    if (m_nSoundEvents & PLAYER_SND_CRASH) PlaySlot(kCrashSound);
    if (m_nSoundEvents & PLAYER_SND_BUMP) PlaySlot(kBumpSound);
    if (m_nSoundEvents & PLAYER_SND_GLANCE) PlaySlot(kGlanceSound);
    m_nSoundEvents &= ~(uint32_t)(PLAYER_SND_STROKE | PLAYER_SND_LAND | PLAYER_SND_LAND_TRICK | PLAYER_SND_CRASH |
                                  PLAYER_SND_BUMP | PLAYER_SND_GLANCE);
}
