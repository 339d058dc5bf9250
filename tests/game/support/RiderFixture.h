// RiderFixture.h: the rider ridden frame by frame in a test.
//
// RiderTest is a PlayTest whose working directory also holds the rider's
// eight foot models, the four effect models and a WAV file for every sound
// slot the rider, its effects and the trick count can play. The sound
// library runs without a device on the test counter (one tick per
// millisecond), so a sound plays for exactly its length in frame time;
// each frame advances the counter by the frame step, and a slot whose
// sound stands at its first sample frame after a frame was started in it.
//
// The select screen chooses character 0, skin 0 and the left foot unless a
// test chooses otherwise. StartStage writes the stage-1 map (RiderWriter.h) beside the rest of the
// play world, makes the play scene and the rider's effects and starts stage
// 1 without its intro walk. Frame then runs what a stage frame runs for the
// rider: the board's update on one scripted input record, the camera moves,
// eye, world update (world, play objects, rider, effects, trick transfer)
// and the wheel feedback, and keeps what the frame played and sent.
#ifndef RIDER_FIXTURE_H
#define RIDER_FIXTURE_H

#include "PlayFixture.h"
#include "RiderWriter.h"

#include "DiskAudio.h"
#include "WavWriter.h"

#include "ModelTable.h"
#include "Player.h"
#include "QXModel.h"
#include "PlayerAnimTable.h"
#include "PlayerEffect.h"
#include "QXModelControl.h"

#include "PlatformAudio.h"
#include "PlatformCounter.h"
#include "SoundClip.h"
#include "SoundTable.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Slots the rider can play.
inline std::vector<unsigned> qxt_RiderSlots()
{
    std::vector<unsigned> slots;
    for (unsigned s = 30; s < 158; s++) slots.push_back(s);     // the four characters' voices
    for (unsigned s = 365; s <= 390; s++) slots.push_back(s);   // strokes, brakes, landings
    for (unsigned s : {414u, 415u, 416u, 448u}) slots.push_back(s);
    return slots;
}

// Length in ms of each sound written (a voice line or sound plays this long).
const uint32_t RIDER_SOUND_MS = 400;

class RiderTest : public PlayTest {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        if (HasFatalFailure()) return;
        qxt_StartAsNewProcess();
        qxp_SetTestCounter(0, 1000);
        const size_t frames = 22050 * RIDER_SOUND_MS / 1000;
        const std::string wav = qxt_Wav16(std::vector<int16_t>(frames * 2, 500), 2, 22050);
        for (unsigned s : qxt_RiderSlots()) {
            std::string path = g_SoundTable[s].pszPath;
            std::replace(path.begin(), path.end(), '\\', '/');
            WriteFile(path, wav);
        }
        qxt_WriteRiderModels();
        qxt_WriteEffectModels(m_effectFrames);
        testing::internal::CaptureStderr();
        g_pSound->openManager(nullptr);
        testing::internal::GetCapturedStderr();
        Choose(0, 0, 0);   // Obrend, first skin, driving with the left pedal
    }

    void TearDown() override
    {
        FreePlayScene();
        FreePlayerEffect();
        PlayTest::TearDown();
        qxp_UseRealCounter();
    }

    // The select screen's choices for the next start.
    void Choose(int character, int skin, int foot) { m_flow.Choose(character, skin, foot); }

    // Stage 1 on the city, started as the game flow starts it, without the
    // intro walk.
    void StartStage(const qxt_RiderMap& city = qxt_RiderMap())
    {
        qxt_WritePlayWorld(1, 1);
        qxt_WriteRiderMap(city);
        MakeScene(false);
        MakePlayerEffect();
        g_pPlayerEffect->Reset();
        g_pPlayScene->StartStage1();
        g_pPlayScene->m_bIntroWalk = 0;
        m_player = g_pPlayer;
        ASSERT_NE(m_player, nullptr);
    }

    // An input record: nothing pressed, the wheel at the calibrated centre.
    static SarrikInput_t Idle()
    {
        SarrikInput_t in;
        in.handle = g_pConfig->GetCalibration()->steerCentre;
        return in;
    }
    // A step of the left (foot 0) or right (foot 1) pedal of that strength.
    static SarrikInput_t Kick(int foot, uint8_t strength)
    {
        SarrikInput_t in = Idle();
        (foot == 1 ? in.rStep : in.lStep) = 1;
        (foot == 1 ? in.rDif : in.lDif) = strength;
        return in;
    }
    static SarrikInput_t Brake(uint8_t value)
    {
        SarrikInput_t in = Idle();
        in.brake = value;
        return in;
    }
    static SarrikInput_t Wheel(int handle)
    {
        SarrikInput_t in = Idle();
        in.handle = (int16_t)handle;
        return in;
    }

    // One stage frame of the rider on an input record.
    void Frame(const SarrikInput_t& in = Idle())
    {
        qxp_SarrikRunScript({in});
        g_pIO->update();
        g_pPlayScene->UpdateCamera();
        g_pPlayScene->UpdateEye();
        g_pPlayScene->UpdateWorld(m_now);
        g_pPlayScene->UpdateWheelFeedback(m_now);
        Collect();
    }

    // What a frame played and sent; then the clock moves on.
    void Collect()
    {
        m_started = StartedSlots();
        m_out = qxp_SarrikOutputLog();
        for (unsigned s : m_started) m_played.push_back(s);
        m_now += m_step;
        qxp_AdvanceTestCounter(m_step);
    }

    // Frames on the same input.
    void Frames(int n, const SarrikInput_t& in = Idle())
    {
        for (int i = 0; i < n; i++) Frame(in);
    }

    // Slots whose sound was started since the clock last moved.
    static std::vector<unsigned> StartedSlots()
    {
        std::vector<unsigned> out;
        for (unsigned s = 0; s < LUMETH_SLOT_COUNT; s++) {
            const CSoundClip* clip = g_SoundTable[s].pClip;
            if (clip == nullptr) continue;
            const int b = clip->GetBuffer(0);
            if (qxp_SoundIsPlaying(b) && qxp_SoundGetPosition(b) == 0) out.push_back(s);
        }
        return out;
    }

    bool Started(unsigned slot) const
    {
        return std::find(m_started.begin(), m_started.end(), slot) != m_started.end();
    }
    bool Played(unsigned slot) const
    {
        return std::find(m_played.begin(), m_played.end(), slot) != m_played.end();
    }

    // The steering commands of the last frame.
    std::vector<int> SteeringCodes() const
    {
        std::vector<int> codes;
        for (const SarrikOutput_t& o : m_out)
            if (o.kind == SARRIK_OUT_STEERING) codes.push_back(o.value);
        return codes;
    }
    // The vibration commands of the last frame: {level, enable} each.
    std::vector<std::pair<int, int>> Vibrations() const
    {
        std::vector<std::pair<int, int>> v;
        for (const SarrikOutput_t& o : m_out)
            if (o.kind == SARRIK_OUT_VIBRATION) v.push_back({o.value, o.enable});
        return v;
    }

    // The current animation row's record.
    const PlayerAnimRow_t& Row(int row) const { return m_player->GetAnimRows()[row]; }

    CPlayer* m_player = nullptr;
    int m_effectFrames = 6;              // length of the effect models
    std::vector<unsigned> m_started;     // slots started in the last frame
    std::vector<unsigned> m_played;      // every slot started since the test began
    std::vector<SarrikOutput_t> m_out;   // board commands of the last frame
};

#endif
