// What the chase camera shows on the demonstration cities, read from the
// frames the play scene draws: over the streets every pixel is drawn (the
// screen is cleared to a colour no asset uses, and none of it may show),
// through the stage intros, rides from every start point of both stages and
// the attract cycle's recorded demonstration game; and the camera's eye
// never stands inside one of the yellow-black jump ramps, whichever way the
// rider passes, climbs or bumps into them.
#include "DemoCityRide.h"

#include "InputHistory.h"

#include <GL/gl.h>

#include <cstdio>
#include <string>

namespace {

// The cleared screen: a colour no texture or material of the tree has.
const float kMarker[3] = {1.0f, 0.0f, 1.0f};
// A frame may show this many pixels of it at most (the odd pixel at the
// seam of two faces).
const int kUndrawnLimit = 20;
// Frames after the rider is put somewhere before the camera is checked.
const int kSettleFrames = 10;

// Pixels of the frame just drawn that still hold the cleared colour.
int UndrawnPixels()
{
    static std::vector<unsigned char> px(640 * 480 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 3) n += px[i] == 255 && px[i + 1] == 0 && px[i + 2] == 255;
    return n;
}

// How far p lies inside a ramp's block (the slope over its footprint, down
// to the street), or a value <= 0 when it is outside.
float DepthInRamp(const qxd_Ramp& r, const CQXVector& p)
{
    const float ax = p.x - r.x, ay = p.y - r.y;
    const float along = ax * r.dx + ay * r.dy, across = -ax * r.dy + ay * r.dx;
    const float top = QXD_GROUND_Z + 0.3f + (QXD_RAMP_HEIGHT - 0.3f) * along / QXD_RAMP_LENGTH;
    float d = std::fmin(along, QXD_RAMP_LENGTH - along);
    d = std::fmin(d, QXD_RAMP_HALF_WIDTH - std::fabs(across));
    d = std::fmin(d, top - p.z);
    return std::fmin(d, p.z - QXD_GROUND_Z);
}

}   // namespace

class CityView : public CityRide {
protected:
    void SetUp() override
    {
        CityRide::SetUp();
        if (HasFatalFailure()) return;
        qx_Game_init();
        glGetFloatv(GL_COLOR_CLEAR_VALUE, m_clear);
        qx_ClearColor(kMarker[0], kMarker[1], kMarker[2], 1.0f);
    }

    void TearDown() override
    {
        qx_ClearColor(m_clear[0], m_clear[1], m_clear[2], m_clear[3]);
        CityRide::TearDown();
    }

    // One stage frame with the given input.
    void StageFrame(const SarrikInput_t& in)
    {
        qxp_SarrikRunScript({in});
        g_pIO->update();
        qxu_LoopStart();
        g_pPlayScene->UpdatePlay(m_now);
        m_now += 16;
    }

    // Puts the rider at (x, y) on the ground facing (dx, dy), the camera arm
    // behind it, and lets the map follow it there.
    static void PlaceRider(float x, float y, float dx, float dy)
    {
        g_fHeading = std::atan2(dx, -dy) * 180.0f / 3.14159265f;
        const float arm = std::hypot(g_vPlayerDir.x, g_vPlayerDir.y);
        g_vPlayerDir = CQXVector(-dx * arm, -dy * arm, g_vPlayerDir.z);
        g_vCameraOffset = g_vPlayerDir;
        PutRiderInCity(CQXVector(x, y, QXD_GROUND_Z));
    }

    // Records the frame's undrawn pixels under a name when they are too many.
    void CheckFrame(const std::string& what, int frame)
    {
        const int n = UndrawnPixels();
        if (n > m_worst) m_worst = n;
        if (n > kUndrawnLimit && m_faults.size() < 10)
            m_faults.push_back(what + " frame " + std::to_string(frame) + ": " + std::to_string(n) + " pixels");
    }

    void ExpectAllDrawn()
    {
        for (const std::string& f : m_faults) ADD_FAILURE() << "the cleared screen shows in " << f;
        std::printf("most undrawn pixels in a frame: %d\n", m_worst);
    }

    float m_clear[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    uint32_t m_now = 100000;
    std::vector<std::string> m_faults;
    int m_worst = 0;
};

// ---- the sky over the streets ---------------------------------------------------

// Each start point of both stages: the intro walk down from over the
// street, then a ride straight on, a left and a right curve.
TEST_F(CityView, EveryPixelIsDrawnThroughTheIntrosAndRidesOfBothStages)
{
    const int centre = g_pConfig->GetCalibration()->steerCentre;
    for (int stage = 1; stage <= 2; stage++) {
        for (int start = 0; start < 8; start++) {
            if (stage == 1)
                g_pPlayScene->StartStage1();
            else
                g_pPlayScene->StartStage2();
            g_pWorld->SetupStartAt(start);
            const std::string what = "stage " + std::to_string(stage) + " start " + std::to_string(start);
            bool intro = true;
            for (int f = 0, ridden = 0; ridden < 420 && f < 1000; f++) {
                const int phase = (ridden / 140) % 3;
                const int handle = phase == 1 ? centre - 60 : phase == 2 ? centre + 60
                                                                         : centre;
                StageFrame(Ride(f, handle));
                // The first frames fade in from black over the cleared screen.
                if (f >= 12) CheckFrame(what, f);
                qxu_LoopEnd(m_dc);
                intro = intro && g_pPlayScene->m_bIntroWalk != 0;
                if (!intro) ridden++;
            }
            EXPECT_FALSE(intro) << what << ": the intro walk did not end";
        }
    }
    ExpectAllDrawn();
}

// The attract cycle's demonstration game on stage 1's city, as the attract
// starts it, from its fade-in to the start of its fade-out.
TEST_F(CityView, EveryPixelIsDrawnThroughTheDemonstrationGame)
{
    g_pPlayScene->StartDemoGame();
    int played = 0;
    for (int f = 0; f < 3000; f++) {
        qxu_LoopStart();
        const int done = g_pPlayScene->UpdateDemoGame(m_now);
        m_now += 16;
        // Its fade-in draws only the fade; the ride is drawn from phase 1 on.
        const uint32_t sample = g_pPlayScene->m_pDemoHistory->m_uiFrame;
        if (g_pPlayScene->m_nDemoPhase == 1 && sample > 0 && sample < 2330) {
            CheckFrame("the demonstration game", static_cast<int>(sample));
            played++;
        }
        qxu_LoopEnd(m_dc);
        if (done) break;
    }
    EXPECT_GT(played, 2000);
    ExpectAllDrawn();
}

// ---- the camera and the ramps ------------------------------------------------------

// Every ramp of both stages is ridden at in several ways: up its middle and
// off its end, along either side with the wheel turned towards it, into
// either side across the street, and back down the street into its drop.
// In no frame is the eye inside a ramp's block.
TEST_F(CityView, TheChaseCameraStaysOutOfEveryRamp)
{
    const int centre = g_pConfig->GetCalibration()->steerCentre;
    const struct {
        const char* name;
        float along, across;   // the start, from the ramp's foot (along its way up, across to its left)
        float heading;         // the way the rider faces, turned from the ramp's way up (degrees)
        int turn;              // the wheel from its centre after the first 50 frames
    } runs[] = {
        {"up its middle", -100.0f, 0.0f, 0.0f, 0},
        {"along its left, turning right", -100.0f, 14.0f, 0.0f, 60},
        {"along its right, turning left", -100.0f, -14.0f, 0.0f, -60},
        {"into its left side", 55.0f, 30.0f, -90.0f, 0},
        {"into its right side", 55.0f, -30.0f, 90.0f, 0},
        {"into its left side, turning", 40.0f, 30.0f, -90.0f, 60},
        {"back into its drop", 140.0f, 0.0f, 180.0f, 0},
        {"back into its drop, turning", 140.0f, 3.0f, 180.0f, -60},
    };
    // Nothing here reads the pixels: every frame is drawn whole, only the
    // filling is spared.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    int rampsRidden = 0;
    for (int stage = 1; stage <= 2; stage++) {
        if (stage == 1)
            g_pPlayScene->StartStage1();
        else
            g_pPlayScene->StartStage2();
        g_pPlayScene->m_bIntroWalk = 0;
        // Stage 1's ramps all, a few of stage 2's.
        const std::vector<qxd_Ramp> ramps = qxd_CityRamps(stage);
        for (size_t k = 0; k < ramps.size(); k += stage == 1 ? 1 : 4) {
            const qxd_Ramp& r = ramps[k];
            rampsRidden++;
            for (const auto& run : runs) {
                const float lx = -r.dy, ly = r.dx;   // to the ramp's left
                const float a = run.heading * 3.14159265f / 180.0f;
                const float dx = r.dx * std::cos(a) - r.dy * std::sin(a);
                const float dy = r.dx * std::sin(a) + r.dy * std::cos(a);
                PlaceRider(r.x + r.dx * run.along + lx * run.across, r.y + r.dy * run.along + ly * run.across, dx, dy);
                float deepest = 0.0f;
                int inside = 0, first = -1;
                for (int f = 0; f < 150; f++) {
                    StageFrame(Ride(f, f < 50 ? centre : centre + run.turn));
                    qxu_LoopEnd(m_dc);
                    // The rider was put down here: the camera's smoothing
                    // and its pull take a few frames to catch up with it.
                    if (f < kSettleFrames) continue;
                    for (const qxd_Ramp& any : ramps) {
                        const float d = DepthInRamp(any, g_vCameraEye);
                        if (d > 0.0f) {
                            inside++;
                            if (first < 0) first = f;
                            deepest = std::fmax(deepest, d);
                        }
                    }
                }
                EXPECT_EQ(inside, 0) << "stage " << stage << " ramp " << k << ", " << run.name << ": the eye is inside a ramp in "
                                     << inside << " frames from frame " << first << ", up to " << deepest << " deep";
            }
        }
    }
    glDisable(GL_SCISSOR_TEST);
    EXPECT_GT(rampsRidden, 4);
}
