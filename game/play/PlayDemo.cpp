// PlayDemo.cpp: the two recorded runs of the attract cycle.
//
// The how-to demonstration (map 0, with the accelerator and brake panels)
// and the demonstration game (map 1) replay recorded cabinet input: each
// frame one sample from their CInputHistory player is written into the I/O
// board's input bytes just before the world updates, and the ordinary
// rider, world, people, props and head-up display run on it. Neither runs
// the intro camera walk, the trigger cars, the traffic, the wheel and
// vibration output or the play state machine; the clocks and the tally run
// with their answers ignored. For each frame the factory calibration and
// the character's default tuning stand in for the stored ones, which are
// put back afterwards.
#include "PlayScene.h"

#include "GameConfig.h"   // g_pConfig, g_DefaultCalibration, g_DefaultCharacterTuning
#include "Hud.h"
#include "InputHistory.h"
#include "Services.h"   // g_pFade

#include "QXEffFade.h"
#include "Sarrik.h"   // the board's input bytes

// ---- constants -------------------------------------------------------------

// Sample frames of the how-to run at which its panels show and it ends.
static const uint32_t kHowToAccelFrames[2] = {70, 600};
static const uint32_t kHowToBrakeFrames[2] = {240, 870};
static const uint32_t kHowToEndFrame = 1200;
// Sample frame of the demonstration game at which its fade-out starts.
static const uint32_t kDemoFadeFrame = 2330;

// The how-to sample while no recorded one is given: no pedals, the wheel
// centred, the brake released.
static const uint8_t kHowToRestSample[6] = {0, 0, 0, 0, 0x80, 0};

// How-to panels (m_nHowToPanel).
enum {
    HOWTO_PANEL_NONE = 0,
    HOWTO_PANEL_ACCEL = 1,
    HOWTO_PANEL_BRAKE = 2
};

// ---- helpers -----------------------------------------------------------------

// The fade-out that ends both runs: cover, step 0.05, delay 1, to black.
static void StartDemoFadeOut()
{
    if (g_pFade != nullptr) g_pFade->QxFadeInit(1, 0.05f, 1, 1);
}

// One fade step; 1 when the fade has arrived (also without a fade).
static int DemoFadeStep()
{
    return g_pFade == nullptr || g_pFade->QxFadeProcess() != 0 ? 1 : 0;
}

// ---- the demonstrations -------------------------------------------------------

void CPlayScene::PlayDemoFrame(const uint8_t sample[6], uint32_t t)
{
    g_bLAccelDif = sample[0];
    g_bLAccel = sample[1];
    g_bRAccelDif = sample[2];
    g_bRAccel = sample[3];
    g_bHandle = sample[4];
    g_bBrake = sample[5];

    UpdateWorld(t, false);
}

// The stored calibration and tuning are the same after the step as before.
void CPlayScene::RunDemoStep(const uint8_t sample[6], uint32_t t)
{
    Calibration_t savedCalibration = {};
    CharacterTuning_t savedTuning = {};
    CharacterTuning_t* tuning = nullptr;
    int character = GetSelectedCharacter();
    if (character < 0 || character > 3) character = 3;
    if (g_pConfig != nullptr) {
        savedCalibration = *g_pConfig->GetCalibration();
        tuning = g_pConfig->GetCharacterTuning(character);
        savedTuning = *tuning;
        *g_pConfig->GetCalibration() = g_DefaultCalibration;
        *tuning = g_DefaultCharacterTuning[character];
    }
    const uint32_t frozen = g_bFreeze;
    const float savedSpeed = g_fSpeed;
    if (frozen != 0) g_fSpeed = 0.0f;

    UpdateCamera();
    UpdateEye();
    UpdateVoice();
    PlayDemoFrame(sample, t);
    UpdateScoreTally();
    UpdateTimers(t);

    if (frozen != 0) g_fSpeed = savedSpeed;
    if (g_pConfig != nullptr) {
        *g_pConfig->GetCalibration() = savedCalibration;
        *tuning = savedTuning;
    }
}

// Without its player the how-to run fades out at once instead of waiting
// for sample frames that never come.
int CPlayScene::UpdateHowToDemo(uint32_t t)
{
    StartMusic();
    uint8_t sample[6];
    for (int i = 0; i < 6; i++) sample[i] = kHowToRestSample[i];

    switch (m_nHowToPhase) {
    case 0:
        if (DemoFadeStep() != 0) m_nHowToPhase = 1;
        return 0;
    case 1:
        if (m_nHowToPanel == HOWTO_PANEL_NONE) {
            uint32_t f = kHowToEndFrame;
            if (m_pHowToHistory != nullptr) {
                m_pHowToHistory->GetNext(sample);
                f = m_pHowToHistory->m_uiFrame;
            }
            if (f == kHowToAccelFrames[0] || f == kHowToAccelFrames[1]) {
                m_nHowToPanel = HOWTO_PANEL_ACCEL;
            } else if (f == kHowToBrakeFrames[0] || f == kHowToBrakeFrames[1]) {
                m_nHowToPanel = HOWTO_PANEL_BRAKE;
            } else if (f == kHowToEndFrame) {
                StartDemoFadeOut();
                m_nHowToPhase = 2;
            }
            g_bFreeze = 0;
        } else {
            const uint32_t brake = m_nHowToPanel == HOWTO_PANEL_BRAKE ? 1 : 0;
            if (g_pHud == nullptr || g_pHud->DrawHowToPanel(brake, t) != 0)
                m_nHowToPanel = HOWTO_PANEL_NONE;
            g_bFreeze = 1;
        }
        RunDemoStep(sample, t);
        return 0;
    default:
        PlayDemoFrame(sample, t);
        if (DemoFadeStep() != 0) {
            StopMusic();
            StopPlayLoopSounds();
            return 1;
        }
        return 0;
    }
}

int CPlayScene::UpdateDemoGame(uint32_t t)
{
    StartMusic();
    uint8_t sample[6] = {g_bLAccelDif, g_bLAccel, g_bRAccelDif, g_bRAccel, g_bHandle, g_bBrake};

    if (m_nDemoPhase == 0) {
        if (DemoFadeStep() != 0) m_nDemoPhase = 1;
        return 0;
    }
    if (m_pDemoHistory == nullptr || m_pDemoHistory->GetNext(sample) == 0) {
        StopMusic();
        StopPlayLoopSounds();
        return 1;
    }
    if (m_pDemoHistory->m_uiFrame == kDemoFadeFrame)
        StartDemoFadeOut();
    RunDemoStep(sample, t);
    DemoFadeStep();
    return 0;
}
