// Tests of the steering and brake calibration: the procedures stepped once
// per board update against scripted wheel and brake readings (their phase
// lengths, readings, judgement, motor commands and texts), and the test
// mode's calibration pages around them.
#include "BootFixture.h"

#include <string>
#include <vector>

namespace {

const uint32_t kPhase = 301;   // frames of every timed phase

class CalibrationTest : public BootTest {
protected:
    // A script whose wheel reads each of handles in turn (then the
    // simulated wheel), with the brake at brake.
    static std::vector<SarrikInput_t> Wheel(const std::vector<std::pair<uint32_t, int>>& runs, uint8_t brake = 0)
    {
        std::vector<SarrikInput_t> inputs;
        for (const auto& run : runs) {
            SarrikInput_t in;
            in.handle = static_cast<int16_t>(run.second);
            in.brake = brake;
            inputs.insert(inputs.end(), run.first, in);
        }
        return inputs;
    }

    // Runs the steering procedure a board update at a time until it is
    // done (at most limit frames); answers the frames it took.
    static uint32_t Steer(uint32_t limit = 3000)
    {
        for (uint32_t n = 1; n <= limit; n++) {
            g_pIO->update();
            if (g_pTestMode->CalibrateSteering()) return n;
        }
        return limit + 1;
    }

    // The same for the brake.
    static uint32_t Brake(uint32_t limit = 3000)
    {
        for (uint32_t n = 1; n <= limit; n++) {
            g_pIO->update();
            if (g_pTestMode->CalibrateBrake()) return n;
        }
        return limit + 1;
    }

    // The lines one steering frame draws.
    static std::vector<qxt_GridText> SteerFrame()
    {
        qxt_BeginFeedback(1 << 18);
        g_pIO->update();
        g_pTestMode->CalibrateSteering();
        return qxt_GridTexts(qxt_EndFeedback());
    }

    static std::vector<qxt_GridText> BrakeFrame()
    {
        qxt_BeginFeedback(1 << 18);
        g_pIO->update();
        g_pTestMode->CalibrateBrake();
        return qxt_GridTexts(qxt_EndFeedback());
    }

    // The working steering readings.
    static std::vector<int> Steering()
    {
        return {g_pTestMode->m_bySteerLeft, g_pTestMode->m_bySteerCentre, g_pTestMode->m_bySteerRight};
    }

    // The texts of the lines, in drawing order.
    static std::vector<std::string> Texts(const std::vector<qxt_GridText>& lines)
    {
        std::vector<std::string> t;
        for (const qxt_GridText& l : lines) t.push_back(l.text);
        return t;
    }
};

// One line: text, x (-1: centred, not checked), y and colour.
struct Line {
    const char* text;
    int x, y;
    float r, g, b;
};

void ExpectLines(const std::vector<qxt_GridText>& lines, const std::vector<Line>& expected, const char* what)
{
    ASSERT_EQ(lines.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); i++) {
        EXPECT_EQ(lines[i].text, expected[i].text) << what;
        if (expected[i].x >= 0) {
            EXPECT_EQ(lines[i].x, expected[i].x) << expected[i].text;
        }
        EXPECT_EQ(lines[i].y, expected[i].y) << expected[i].text;
        EXPECT_EQ(lines[i].r, expected[i].r) << expected[i].text;
        EXPECT_EQ(lines[i].g, expected[i].g) << expected[i].text;
        EXPECT_EQ(lines[i].b, expected[i].b) << expected[i].text;
    }
}

}   // namespace

// ---- steering ------------------------------------------------------------------

TEST_F(CalibrationTest, SteeringEndsAndTheirMiddleWithTheFrameCounts)
{
    // Wheel readings per phase: pushed left, pushed right (the right end
    // read at the phase's end), pushed left (the left end), then centring
    // for some frames, let go.
    const struct {
        const char* name;
        int right, left;           // readings at the ends of phases 1 and 2
        uint32_t belowCentre;      // frames the wheel stays below the centre band
        int centring;              // reading once it moves (-1: stays at the left end)
        uint32_t frames;           // frames until done
        std::vector<int> result;   // left, centre, right
    } cases[] = {
        {"0x20 .. 0xE0", 0xE0, 0x20, 10, 0x70, 4 * kPhase + 11, {0x20, 0x80, 0xE0}},
        {"one apart", 0x81, 0x80, 0, 0x80, 4 * kPhase + 1, {0x80, 0x80, 0x81}},
        {"odd range truncates", 0xE1, 0x20, 0, 0x80, 4 * kPhase + 1, {0x20, 0x80, 0xE1}},
        {"never centred: judged after the phase", 0xE0, 0x20, 5000, -1, 4 * kPhase, {0x20, 0x80, 0xE0}},
        {"equal ends", 0x90, 0x90, 0, 0x90, 6 * kPhase + 1, {0x00, 0x80, 0xFF}},
        {"left above right", 0x30, 0xD0, 0, 0xD0, 6 * kPhase + 1, {0x00, 0x80, 0xFF}},
    };
    ASSERT_TRUE(Boot());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_pTestMode->ResetSteeringCalibration();
        const int centring = c.centring < 0 ? c.left : c.centring;
        qxp_SarrikRunScript(Wheel({{kPhase, 0x80},
                                   {kPhase, c.right},
                                   {kPhase, c.left},
                                   {c.belowCentre, c.left},
                                   {3 * kPhase, centring}}));
        EXPECT_EQ(Steer(), c.frames);
        EXPECT_EQ(Steering(), c.result);
        EXPECT_EQ(g_pTestMode->m_nSteerPhase, static_cast<uint32_t>(STEER_DONE));
        EXPECT_EQ(g_pTestMode->m_bySteerCommand, 0);
        // Done it stays, sending nothing, until reset.
        const size_t sent = qxp_SarrikOutputLog().size();
        EXPECT_EQ(Steer(1), 1u);
        EXPECT_EQ(qxp_SarrikOutputLog().size(), sent);
        g_pTestMode->ResetSteeringCalibration();
        EXPECT_EQ(Steering(), (std::vector<int>{0x00, 0x80, 0xFF}));
        EXPECT_EQ(g_pTestMode->m_nSteerPhase, 0u);
        EXPECT_EQ(g_pTestMode->m_nSteerCount, 0u);
    }
}

TEST_F(CalibrationTest, SteeringDrivesTheWheelMotorPhaseByPhase)
{
    ASSERT_TRUE(Boot());
    // The centre comes to 0x80, its band from 0x70; the wheel stays at the
    // left end for five centring frames.
    qxp_SarrikRunScript(Wheel({{kPhase, 0x80}, {kPhase, 0xE0}, {kPhase, 0x20}, {5, 0x20}, {kPhase + 10, 0x78}}));
    const uint32_t frames = Steer();
    EXPECT_EQ(frames, 4 * kPhase + 6);
    // Left, right, left for a phase each; right while centring; off once
    // centred; nothing while let go but the closing off.
    const std::vector<SarrikOutput_t> motor = Outputs(SARRIK_OUT_STEERING);
    ASSERT_EQ(motor.size(), 3 * kPhase + 5 + 1 + 1);
    for (uint32_t i = 0; i < motor.size(); i++) {
        const uint8_t want = i < kPhase ? 15 : i < 2 * kPhase   ? 14
                                           : i < 3 * kPhase     ? 15
                                           : i < 3 * kPhase + 5 ? 14
                                                                : 0;
        ASSERT_EQ(motor[i].value, want) << "command " << i;
        if (i > 0 && i < motor.size() - 1) {
            ASSERT_EQ(motor[i].update, motor[i - 1].update + 1) << "command " << i;
        }
    }
    EXPECT_EQ(motor.back().update - motor[motor.size() - 2].update, kPhase);
}

TEST_F(CalibrationTest, SteeringTextsOfEachPhase)
{
    ASSERT_TRUE(Boot());
    qxp_SarrikRunScript(Wheel({{kPhase, 0x80}, {kPhase, 0x90}, {kPhase, 0x90}, {kPhase * 5, 0x90}}));
    const Line header[] = {{"STEERING WHEEL", -1, 440, 1, 1, 1},
                           {"POSITION THE STEERING WHEEL IN THE CENTER", -1, 375, 1, 1, 1}};
    const Line bottom[] = {{"DO NOT TOUCH", 100, 50, 1, 0, 0},
                           {"THE STEERING WHEEL", 289, 50, 1, 1, 1},
                           {"WHEN THE MACHINE IS BEING INITIALIZED", -1, 25, 1, 1, 1}};
    const auto with = [&](std::vector<Line> middle, bool bottomLines) {
        std::vector<Line> all(header, header + 2);
        all.insert(all.end(), middle.begin(), middle.end());
        if (bottomLines) all.insert(all.end(), bottom, bottom + 3);
        return all;
    };
    // Phase 0, then the first frames of phases 1 to 6 (equal ends: error,
    // default), then done.
    ExpectLines(SteerFrame(), with({}, true), "phase 0");
    Steer(kPhase - 1);
    ExpectLines(SteerFrame(), with({{"TURN THE STEERING", 160, 245, 1, 1, 1}, {"WHEEL TO", 200, 220, 1, 1, 1}, {"RIGHT", 327, 220, 1, 1, 0}, {"FULLY", 408, 220, 1, 1, 1}}, true),
                "phase 1");
    Steer(kPhase - 1);
    ExpectLines(SteerFrame(), with({{"TURN THE STEERING", 160, 245, 1, 1, 1}, {"WHEEL TO", 200, 220, 1, 1, 1}, {"LEFT", 327, 220, 1, 1, 0}, {"FULLY", 394, 220, 1, 1, 1}}, true),
                "phase 2");
    Steer(kPhase - 1);
    ExpectLines(SteerFrame(), with({{"RELEASE THE STEERING WHEEL", -1, 240, 1, 0, 0}}, true), "phase 3");
    ASSERT_EQ(g_pTestMode->m_nSteerPhase, static_cast<uint32_t>(STEER_RELEASED));
    ExpectLines(SteerFrame(), with({{"RELEASE THE STEERING WHEEL", -1, 240, 1, 0, 0}}, true), "phase 4");
    Steer(kPhase - 1);
    ASSERT_EQ(g_pTestMode->m_nSteerPhase, static_cast<uint32_t>(STEER_ERROR));
    ExpectLines(SteerFrame(), with({{"ERROR THE STEERING WHEEL", -1, 240, 1, 0, 0}}, true), "phase 5");
    Steer(kPhase - 1);
    ExpectLines(SteerFrame(), with({{"DEFAULT SETTING", -1, 240, 1, 0, 0}}, true), "phase 6");
    Steer(kPhase - 1);
    ASSERT_EQ(g_pTestMode->m_nSteerPhase, static_cast<uint32_t>(STEER_DONE));
    ExpectLines(SteerFrame(), with({}, false), "done");
}

// ---- brake ---------------------------------------------------------------------

TEST_F(CalibrationTest, BrakeReadsReleasedThenFullAndDoesNotCompareThem)
{
    const struct {
        int released, full;
    } cases[] = {{0x10, 0xF0}, {0xF0, 0x10}, {0x55, 0x55}};
    ASSERT_TRUE(Boot());
    for (const auto& c : cases) {
        std::vector<SarrikInput_t> inputs(3 * kPhase);
        for (uint32_t i = 0; i < inputs.size(); i++)
            inputs[i].brake = static_cast<uint8_t>(i < kPhase ? c.released : i < 2 * kPhase ? c.full
                                                                                            : 0);
        qxp_SarrikRunScript(inputs);
        g_pTestMode->ResetBrakeCalibration();
        EXPECT_EQ(Brake(), 3 * kPhase);
        EXPECT_EQ(g_pTestMode->m_byBrakeReleased, c.released);
        EXPECT_EQ(g_pTestMode->m_byBrakeFull, c.full);
        EXPECT_EQ(Brake(1), 1u);   // stays done
        g_pTestMode->ResetBrakeCalibration();
        EXPECT_EQ(g_pTestMode->m_byBrakeReleased, 0x00);
        EXPECT_EQ(g_pTestMode->m_byBrakeFull, 0xFF);
    }
}

TEST_F(CalibrationTest, BrakeTextsOfEachPhase)
{
    ASSERT_TRUE(Boot());
    g_pTestMode->ResetBrakeCalibration();
    const Line caption = {"BRAKE", -1, 440, 1, 1, 1};
    ExpectLines(BrakeFrame(), {caption, {"DO NOT TOUCH", 159, 240, 1, 0, 0}, {"THE BRAKE", 348, 240, 1, 1, 1}},
                "released");
    Brake(kPhase - 1);
    ExpectLines(BrakeFrame(), {caption, {"STEP ON", 156, 240, 1, 1, 0}, {"THE BRAKE FULLY", 269, 240, 1, 1, 1}},
                "full");
    Brake(kPhase - 1);
    ExpectLines(BrakeFrame(), {caption, {"RELEASE THE BRAKE", -1, 240, 1, 0, 0}}, "let go");
    Brake(kPhase - 1);
    ExpectLines(BrakeFrame(), {caption}, "done");
}

TEST_F(CalibrationTest, ResetCalibrationRestartsTheSteeringAndKeepsTheBrakeReadings)
{
    ASSERT_TRUE(Boot());
    g_pTestMode->m_nBrakePhase = BRAKE_DONE;
    g_pTestMode->m_nBrakeCount = 5;
    g_pTestMode->m_byBrakeReleased = 0x0A;
    g_pTestMode->m_byBrakeFull = 0xE0;
    g_pTestMode->m_nSteerPhase = STEER_DONE;
    g_pTestMode->m_bySteerLeft = 0x33;
    g_pTestMode->ResetCalibration();
    EXPECT_EQ(g_pTestMode->m_nBrakePhase, 0u);
    EXPECT_EQ(g_pTestMode->m_nBrakeCount, 0u);
    EXPECT_EQ(g_pTestMode->m_byBrakeReleased, 0x0A);
    EXPECT_EQ(g_pTestMode->m_byBrakeFull, 0xE0);
    EXPECT_EQ(g_pTestMode->m_nSteerPhase, 0u);
    EXPECT_EQ(Steering(), (std::vector<int>{0x00, 0x80, 0xFF}));
}

// ---- the test mode's calibration pages -----------------------------------------

TEST_F(CalibrationTest, SteeringPageWaitsForStartOnceDoneAndGoesBackToItsItem)
{
    ASSERT_TRUE(Boot());
    EnterTestMode();
    g_pTestMode->m_nState = TEST_CALIBRATION;
    g_pTestMode->m_nCursor = 0;
    // START on STEERING WHEEL, then START again during the run (ignored).
    std::vector<uint8_t> held(400, 0);
    held[0] = SARRIK_KEY_START;
    held[300] = SARRIK_KEY_START;
    qxp_SarrikRunScript(Buttons(held));
    Frame();
    ASSERT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_STEERING_CALIBRATION));
    int frames = 0;
    while (g_pTestMode->m_nSteerPhase != STEER_DONE && frames < 3000) {
        Frame();
        frames++;
        ASSERT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_STEERING_CALIBRATION));
    }
    EXPECT_GT(frames, 4 * 301);
    EXPECT_EQ(Steering(), (std::vector<int>{0x18, 0x80, 0xE8}));   // the simulated wheel
    std::vector<qxt_GridText> lines = CaptureFrame();
    const qxt_GridText* more = qxt_FindGridText(lines, "PRESS START BUTTON=CONTINUE");
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->x, 25);
    EXPECT_EQ(more->y, 0);
    EXPECT_NE(qxt_FindGridText(lines, "VER:A+"), nullptr);
    Press(SARRIK_KEY_START);
    EXPECT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_CALIBRATION));
    EXPECT_EQ(g_pTestMode->m_nCursor, 0);
    EXPECT_EQ(g_pConfig->GetCalibration()->steerLeft, 0x00);   // stored only by SAVE AND EXIT or GAME MODE
}

TEST_F(CalibrationTest, BrakePageGoesBackToTheBrakeItem)
{
    ASSERT_TRUE(Boot());
    EnterTestMode();
    g_pTestMode->m_nState = TEST_CALIBRATION;
    g_pTestMode->m_nCursor = 1;
    std::vector<SarrikInput_t> inputs(3 * kPhase + 1);
    inputs[0].buttons = SARRIK_KEY_START;
    for (uint32_t i = 1; i < inputs.size(); i++) inputs[i].brake = i <= kPhase ? 0x08 : 0xF8;
    qxp_SarrikRunScript(inputs);
    Frame();
    ASSERT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_BRAKE_CALIBRATION));
    std::vector<qxt_GridText> lines;
    for (uint32_t i = 0; i < 3 * kPhase; i++) {
        lines = CaptureFrame();
        ASSERT_EQ(qxt_FindGridText(lines, "PRESS START BUTTON=CONTINUE") != nullptr, i == 3 * kPhase - 1) << i;
    }
    EXPECT_EQ(g_pTestMode->m_byBrakeReleased, 0x08);
    EXPECT_EQ(g_pTestMode->m_byBrakeFull, 0xF8);
    Press(SARRIK_KEY_START);
    EXPECT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_CALIBRATION));
    EXPECT_EQ(g_pTestMode->m_nCursor, 1);
    // GAME MODE stores the working readings.
    g_pTestMode->m_nState = TEST_MAIN_MENU;
    g_pTestMode->m_nCursor = 10;
    Press(SARRIK_KEY_START);
    EXPECT_EQ(Config()[CONFIG_OFFSET_CALIBRATION + 3], '\x08');
    EXPECT_EQ(Config()[CONFIG_OFFSET_CALIBRATION + 4], '\xf8');
}

TEST_F(CalibrationTest, ClosingDuringTheBrakeCalibrationKeepsTheStoredBrakeReadings)
{
    // A brake calibration cut short has only half its readings; the file
    // keeps the last complete ones.
    ASSERT_TRUE(Boot());
    g_pConfig->GetCalibration()->brakeReleased = 0x0C;
    g_pConfig->GetCalibration()->brakeFull = 0xD0;
    EnterTestMode();
    g_pTestMode->m_nState = TEST_CALIBRATION;
    g_pTestMode->m_nCursor = 1;
    std::vector<SarrikInput_t> inputs(kPhase + 20);
    inputs[0].buttons = SARRIK_KEY_START;
    for (uint32_t i = 1; i < inputs.size(); i++) inputs[i].brake = 0x40;
    qxp_SarrikRunScript(inputs);
    for (uint32_t i = 0; i < kPhase + 10; i++) Frame();
    ASSERT_EQ(g_pTestMode->m_nBrakePhase, static_cast<uint32_t>(BRAKE_FULL));
    ASSERT_EQ(g_pTestMode->m_byBrakeReleased, 0x40);
    EXPECT_EQ(CloseCountingSaves(), 2);
    const std::string cfg = Config();
    EXPECT_EQ(cfg[CONFIG_OFFSET_CALIBRATION + 3], '\x0c');
    EXPECT_EQ(cfg[CONFIG_OFFSET_CALIBRATION + 4], '\xd0');
}
