// TestModeCalibration.cpp: the test mode's steering and brake calibration.
//
// Both are timed procedures, one step per frame: each phase but the last
// lasts until its frame counter passes 300 (301 frames, about 4.8 s at
// 16 ms a frame). The steering procedure turns the wheel with its motor:
// pushed right, its reading at the end is the right end; pushed left, the
// left end; the centre lies halfway. It then brings the wheel back near the
// centre, lets it go and accepts the ends only when the left one is below
// the right one (else it shows an error and takes the factory readings).
// The brake procedure asks the operator to leave the pedal, then to press
// it fully, and reads the brake byte at the end of each phase.
#include "TestMode.h"

#include "Boot.h"       // DrawGridText
#include "Services.h"   // g_pFont, g_pIO

#include "QXFont.h"
#include "Sarrik.h"

// ---- constants -----------------------------------------------------------

static const uint32_t kPhaseFrames = 300;   // a phase ends when its counter passes this
static const int kCentreBand = 16;          // the wheel is centred within this of the centre
static const uint8_t kMotorOff = 0;
static const uint8_t kMotorRight = 14;   // even: towards a higher reading
static const uint8_t kMotorLeft = 15;    // odd: towards a lower reading

// ---- helpers -------------------------------------------------------------

// One text in a colour, white again afterwards.
static void ColorText(int x, int y, const char* text, int format, float r, float g, float b)
{
    g_pFont->fontColor(r, g, b);
    DrawGridText(x, y, text, format, 20);
    g_pFont->fontColor(1.0f, 1.0f, 1.0f);
}

// The three lines at the bottom of every steering phase but the last.
static void SteeringBottomLines()
{
    ColorText(100, 50, "DO NOT TOUCH", 0, 1.0f, 0.0f, 0.0f);
    DrawGridText(289, 50, "THE STEERING WHEEL", 0, 20);
    DrawGridText(320, 25, "WHEN THE MACHINE IS BEING INITIALIZED", 1, 20);
}

// "TURN THE STEERING WHEEL TO <side> FULLY", the side in yellow.
static void TurnWheelLines(const char* side, int fullyX)
{
    DrawGridText(160, 245, "TURN THE STEERING", 0, 20);
    DrawGridText(200, 220, "WHEEL TO", 0, 20);
    ColorText(327, 220, side, 0, 1.0f, 1.0f, 0.0f);
    DrawGridText(fullyX, 220, "FULLY", 0, 20);
}

// ---- the procedures ------------------------------------------------------

void CTestMode::ResetSteeringCalibration()
{
    m_nSteerPhase = STEER_PUSH_LEFT;
    m_bySteerCommand = kMotorOff;
    m_nSteerCount = 0;
    m_bySteerLeft = g_DefaultCalibration.steerLeft;
    m_bySteerCentre = g_DefaultCalibration.steerCentre;
    m_bySteerRight = g_DefaultCalibration.steerRight;
}

void CTestMode::ResetBrakeCalibration()
{
    m_nBrakePhase = BRAKE_RELEASED;
    m_nBrakeCount = 0;
    m_byBrakeReleased = g_DefaultCalibration.brakeReleased;
    m_byBrakeFull = g_DefaultCalibration.brakeFull;
}

void CTestMode::SteeringBar(uint8_t command)
{
    g_pIO->setSteeringBar(command);
    m_bySteerCommand = command;
}

int CTestMode::CalibrateSteering()
{
    DrawGridText(320, 440, "STEERING WHEEL", 1, 25);
    DrawGridText(320, 375, "POSITION THE STEERING WHEEL IN THE CENTER", 1, 20);

    // The phase's texts first: a phase that ends in this frame is still
    // the one shown.
    switch (m_nSteerPhase) {
    case STEER_FIND_RIGHT: TurnWheelLines("RIGHT", 408); break;
    case STEER_FIND_LEFT: TurnWheelLines("LEFT", 394); break;
    case STEER_CENTRING:
    case STEER_RELEASED: ColorText(320, 240, "RELEASE THE STEERING WHEEL", 1, 1.0f, 0.0f, 0.0f); break;
    case STEER_ERROR: ColorText(320, 240, "ERROR THE STEERING WHEEL", 1, 1.0f, 0.0f, 0.0f); break;
    case STEER_DEFAULT: ColorText(320, 240, "DEFAULT SETTING", 1, 1.0f, 0.0f, 0.0f); break;
    default: break;
    }
    if (m_nSteerPhase != STEER_DONE) SteeringBottomLines();

    // Judges the ends once the wheel has been let go.
    const auto judge = [this]() {
        SteeringBar(kMotorOff);
        m_nSteerCount = 0;
        m_nSteerPhase = m_bySteerLeft < m_bySteerRight ? STEER_DONE : STEER_ERROR;
    };

    switch (m_nSteerPhase) {
    case STEER_PUSH_LEFT:
        SteeringBar(kMotorLeft);
        if (++m_nSteerCount > kPhaseFrames) {
            m_nSteerCount = 0;
            m_nSteerPhase = STEER_FIND_RIGHT;
        }
        break;
    case STEER_FIND_RIGHT:
        SteeringBar(kMotorRight);
        if (++m_nSteerCount > kPhaseFrames) {
            m_nSteerCount = 0;
            m_bySteerRight = g_bHandle;
            m_nSteerPhase = STEER_FIND_LEFT;
        }
        break;
    case STEER_FIND_LEFT:
        SteeringBar(kMotorLeft);
        if (++m_nSteerCount > kPhaseFrames) {
            m_nSteerCount = 0;
            m_bySteerLeft = g_bHandle;
            // Halfway, truncated towards zero (a right end below the left
            // one gives a centre below the left end; it is judged later).
            m_bySteerCentre =
                static_cast<uint8_t>(m_bySteerLeft + (static_cast<int>(m_bySteerRight) - m_bySteerLeft) / 2);
            m_nSteerPhase = STEER_CENTRING;
        }
        break;
    case STEER_CENTRING:
        if (static_cast<int>(g_bHandle) < static_cast<int>(m_bySteerCentre) - kCentreBand) {
            SteeringBar(kMotorRight);
            // A wheel that never reaches the centre is let go after the
            // phase's time and judged at once.
            if (++m_nSteerCount > kPhaseFrames) judge();
        } else {
            SteeringBar(kMotorOff);
            m_nSteerCount = 0;
            m_nSteerPhase = STEER_RELEASED;
        }
        break;
    case STEER_RELEASED:
        if (++m_nSteerCount > kPhaseFrames) judge();
        break;
    case STEER_ERROR:
        if (++m_nSteerCount > kPhaseFrames) {
            m_nSteerCount = 0;
            m_nSteerPhase = STEER_DEFAULT;
        }
        break;
    case STEER_DEFAULT:
        if (++m_nSteerCount > kPhaseFrames) {
            m_nSteerCount = 0;
            m_bySteerLeft = g_DefaultCalibration.steerLeft;
            m_bySteerCentre = g_DefaultCalibration.steerCentre;
            m_bySteerRight = g_DefaultCalibration.steerRight;
            m_nSteerPhase = STEER_DONE;
        }
        break;
    default: break;
    }
    return m_nSteerPhase == STEER_DONE ? 1 : 0;
}

int CTestMode::CalibrateBrake()
{
    DrawGridText(320, 440, "BRAKE", 1, 25);

    switch (m_nBrakePhase) {
    case BRAKE_RELEASED:
        ColorText(159, 240, "DO NOT TOUCH", 0, 1.0f, 0.0f, 0.0f);
        DrawGridText(348, 240, "THE BRAKE", 0, 20);
        if (++m_nBrakeCount > kPhaseFrames) {
            m_nBrakeCount = 0;
            m_byBrakeReleased = g_bBrake;
            m_nBrakePhase = BRAKE_FULL;
        }
        break;
    case BRAKE_FULL:
        ColorText(156, 240, "STEP ON", 0, 1.0f, 1.0f, 0.0f);
        DrawGridText(269, 240, "THE BRAKE FULLY", 0, 20);
        if (++m_nBrakeCount > kPhaseFrames) {
            m_nBrakeCount = 0;
            m_byBrakeFull = g_bBrake;
            m_nBrakePhase = BRAKE_LET_GO;
        }
        break;
    case BRAKE_LET_GO:
        ColorText(320, 240, "RELEASE THE BRAKE", 1, 1.0f, 0.0f, 0.0f);
        if (++m_nBrakeCount > kPhaseFrames) {
            m_nBrakeCount = 0;
            m_nBrakePhase = BRAKE_DONE;
        }
        break;
    default: break;
    }
    return m_nBrakePhase == BRAKE_DONE ? 1 : 0;
}
