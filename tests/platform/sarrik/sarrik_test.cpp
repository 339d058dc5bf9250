// The I/O board stand-in: a scripted run through every input and output,
// the keyboard mapping through the key table, and the simulated wheel
// turned by the motor commands (the power-on calibration must find two
// different ends and the centre).
#include "PlatformKeys.h"
#include "Sarrik.h"
#include "SarrikScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// A scripted record with only the buttons held.
SarrikInput_t Buttons(uint8_t held)
{
    SarrikInput_t in;
    in.buttons = held;
    return in;
}

// The bytes update() refreshes, in one record for comparisons.
struct Bytes {
    int exc, imm, handle, brake, lStep, rStep, lDif, rDif, lEnd, rEnd;
    bool operator==(const Bytes& o) const
    {
        return exc == o.exc && imm == o.imm && handle == o.handle && brake == o.brake && lStep == o.lStep &&
               rStep == o.rStep && lDif == o.lDif && rDif == o.rDif && lEnd == o.lEnd && rEnd == o.rEnd;
    }
};

std::ostream& operator<<(std::ostream& os, const Bytes& b)
{
    return os << "exc " << b.exc << " imm " << b.imm << " handle " << b.handle << " brake " << b.brake
              << " L " << b.lStep << "/" << b.lDif << "/" << b.lEnd << " R " << b.rStep << "/" << b.rDif << "/"
              << b.rEnd;
}

Bytes Read()
{
    return {g_bKeyExc, g_bKeyImm, g_bHandle, g_bBrake, g_bLAccel, g_bRAccel, g_bLAccelDif, g_bRAccelDif,
            g_bLAccelEnd, g_bRAccelEnd};
}

// Runs the steering calibration's motor sequence as the test mode does
// (phases of 301 frames: push left, push right and read the right end, push
// left and read the left end, push right until the centre band) and answers
// the three readings.
void CalibrateSteering(Sarrik& io, int& left, int& centre, int& right)
{
    for (int f = 0; f < 301; f++) {
        io.update();
        io.setSteeringBar(15);
    }
    for (int f = 0; f < 301; f++) {
        io.update();
        io.setSteeringBar(14);
    }
    right = g_bHandle;
    for (int f = 0; f < 301; f++) {
        io.update();
        io.setSteeringBar(15);
    }
    left = g_bHandle;
    centre = left + (right - left) / 2;
    for (int f = 0; f < 301; f++) {
        io.update();
        if (g_bHandle < centre - 16) {
            io.setSteeringBar(14);
        } else {
            io.setSteeringBar(0);
            break;
        }
    }
}

// The ground shake as the game sends it: one code a frame, the direction
// changing every frame, the strength by the speed.
struct Shake {
    const char* name;
    uint8_t lower, higher;   // the code towards lower and higher readings
};
const Shake kShakes[] = {{"slow", 11, 10}, {"middle", 13, 12}, {"top speed", 19, 18}};

// One frame as the game runs it: the board's update, then the motor code.
void FrameWithCode(Sarrik& io, uint8_t code)
{
    io.update();
    io.setSteeringBar(code);
}

// The board read by the keyboard, the wheel at rest in the centre.
void KeyboardAtRest(Sarrik& io)
{
    qxp_ReleaseAllKeys();
    qxp_SarrikRunScript({});
    qxp_SarrikEndScript();
    io.update();
    ASSERT_EQ(g_bHandle, 0x80);
}

}   // namespace

TEST(SarrikScript, DrivesEveryInputByteAndLogsEveryOutput)
{
    Sarrik io;
    EXPECT_NE(io.openInterface(), 0);

    std::vector<SarrikInput_t> script;
    script.push_back(Buttons(SARRIK_KEY_COIN));                         // 0: coin goes down
    script.push_back(Buttons(SARRIK_KEY_COIN));                         // 1: still held
    script.push_back(Buttons(0));                                       // 2
    script.push_back(Buttons(SARRIK_KEY_START | SARRIK_KEY_LSELECT));   // 3: two at once
    script.push_back(Buttons(SARRIK_KEY_START | SARRIK_KEY_RSELECT));   // 4: one more down
    script.push_back(Buttons(SARRIK_KEY_TEST | SARRIK_KEY_SERVICE));    // 5
    SarrikInput_t ride;
    ride.handle = 0x20;
    ride.brake = 0x90;
    ride.lStep = 1;
    ride.lDif = 200;
    ride.lEnd = 0xFE;
    script.push_back(ride);   // 6: left step
    ride.lStep = 0;
    ride.lDif = 0;
    ride.lEnd = 0;
    ride.rStep = 1;
    ride.rDif = 77;
    ride.rEnd = 0xF0;
    ride.handle = 0xE0;
    script.push_back(ride);              // 7: right step
    SarrikInput_t all = Buttons(0xFF);   // 8: only six bits exist
    all.handle = 0xE0;
    script.push_back(all);
    qxp_SarrikRunScript(script);

    g_bAccelerator = 99;
    const Bytes want[] = {
        {8, 8, 0x80, 0, 0, 0, 0, 0, 0, 0},
        {0, 8, 0x80, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0},
        {17, 17, 0x80, 0, 0, 0, 0, 0, 0, 0},
        {32, 33, 0x80, 0, 0, 0, 0, 0, 0, 0},
        {6, 6, 0x80, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0x20, 0x90, 1, 0, 200, 0, 0xFE, 0},
        {0, 0, 0xE0, 0x90, 0, 1, 0, 77, 0, 0xF0},
        {0x3F, 0x3F, 0xE0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 219, 0, 0, 0, 0, 0, 0, 0},   // list used up: at rest, the wheel springs back
    };
    for (size_t i = 0; i < sizeof want / sizeof want[0]; i++) {
        io.update();
        EXPECT_EQ(Read(), want[i]) << "update " << i;
    }
    EXPECT_EQ(g_bAccelerator, 99) << "the game's byte is left alone";

    // Outputs, each logged with the update it followed.
    io.startLamp(1);
    io.selectLamp(0);
    io.updateLampState();
    io.selectLamp(1);
    io.startLamp(0);
    io.updateLampState();
    io.lamp(SARRIK_LAMP_LFOOT | SARRIK_LAMP_RFOOT);
    io.setVibration(7, 1);
    io.setVibration(15, 0);
    io.setSteeringBar(22);
    io.update();
    io.initialize();
    io.updateLampState();

    const std::vector<SarrikOutput_t>& log = qxp_SarrikOutputLog();
    struct Out {
        int kind, value, enable;
        unsigned update;
    };
    const Out wantLog[] = {
        {SARRIK_OUT_LAMPS, 1, 0, 10},
        {SARRIK_OUT_LAMPS, 2, 0, 10},
        {SARRIK_OUT_LAMP, 12, 0, 10},
        {SARRIK_OUT_VIBRATION, 7, 1, 10},
        {SARRIK_OUT_VIBRATION, 15, 0, 10},
        {SARRIK_OUT_STEERING, 22, 0, 10},
        {SARRIK_OUT_INITIALIZE, 0, 0, 11},
        {SARRIK_OUT_LAMPS, 0, 0, 11},
    };
    ASSERT_EQ(log.size(), sizeof wantLog / sizeof wantLog[0]);
    for (size_t i = 0; i < log.size(); i++) {
        EXPECT_EQ(log[i].kind, wantLog[i].kind) << i;
        EXPECT_EQ(log[i].value, wantLog[i].value) << i;
        EXPECT_EQ(log[i].enable, wantLog[i].enable) << i;
        EXPECT_EQ(log[i].update, wantLog[i].update) << i;
    }
    io.closeInterface();
    qxp_SarrikEndScript();
}

TEST(SarrikWheel, MotorCodesPushTheSimulatedWheel)
{
    Sarrik io;
    struct Case {
        int code;
        int direction;   // +1 higher readings, -1 lower, 0 no push
    };
    const Case cases[] = {{10, 1}, {11, -1}, {14, 1}, {15, -1}, {22, 1}, {23, -1}, {0, 0}, {6, 0}, {9, 0}, {24, 0}, {255, 0}};
    float moved[24] = {};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        qxp_SarrikRunScript({});
        io.update();
        float start = qxp_SarrikSimulatedWheel();
        EXPECT_EQ(start, 128.0f);
        io.setSteeringBar(static_cast<uint8_t>(k.code));
        for (int i = 0; i < 5; i++) io.update();
        float d = qxp_SarrikSimulatedWheel() - start;
        if (k.direction == 0) {
            EXPECT_EQ(d, 0.0f);
        } else {
            EXPECT_GT(d * k.direction, 0.0f);
        }
        if (k.code < 24) moved[k.code] = d * k.direction;
        EXPECT_EQ(g_bHandle, static_cast<int>(std::lround(qxp_SarrikSimulatedWheel())));
    }
    // Higher codes push harder, in both directions.
    EXPECT_GT(moved[22], moved[14]);
    EXPECT_GT(moved[14], moved[10]);
    EXPECT_GT(moved[23], moved[15]);
    EXPECT_GT(moved[15], moved[11]);

    // A command holds until the next; the wheel stops at its end, then
    // springs back to the centre once the motor is off.
    qxp_SarrikRunScript({});
    io.setSteeringBar(23);
    int last = 256;
    for (int i = 0; i < 200; i++) {
        io.update();
        EXPECT_LE(g_bHandle, last);
        last = g_bHandle;
    }
    int end = g_bHandle;
    EXPECT_LT(end, 0x40);
    io.setSteeringBar(0);
    for (int i = 0; i < 60; i++) io.update();
    EXPECT_EQ(g_bHandle, 0x80);

    // initialize stops the motor.
    io.setSteeringBar(22);
    io.initialize();
    for (int i = 0; i < 10; i++) io.update();
    EXPECT_EQ(g_bHandle, 0x80);
    qxp_SarrikEndScript();
}

TEST(SarrikWheel, PowerOnCalibrationFindsTwoEndsAndTheCentre)
{
    Sarrik io;
    io.openInterface();
    qxp_SarrikRunScript({});
    int left = 0, centre = 0, right = 0;
    CalibrateSteering(io, left, centre, right);
    EXPECT_LT(left, right);
    EXPECT_LT(left, 0x80 - 96) << "a standing rider can still turn";
    EXPECT_GT(right, 0x80 + 96);
    EXPECT_EQ(centre, 0x80);
    // Released, the wheel comes to rest at the centre found.
    for (int i = 0; i < 120; i++) io.update();
    EXPECT_EQ(g_bHandle, centre);

    // The motor commands were logged as sent.
    const std::vector<SarrikOutput_t>& log = qxp_SarrikOutputLog();
    ASSERT_GT(log.size(), 903u);
    EXPECT_EQ(log[0].value, 15);
    EXPECT_EQ(log[301].value, 14);
    EXPECT_EQ(log[602].value, 15);
    EXPECT_EQ(log.back().value, 0);
    io.closeInterface();
    qxp_SarrikEndScript();
}

TEST(SarrikWheel, ScriptedReadingOverridesAndTheSimulationContinuesFromIt)
{
    Sarrik io;
    SarrikInput_t held;
    held.handle = 0xF0;
    qxp_SarrikRunScript({held, SarrikInput_t()});
    io.update();
    EXPECT_EQ(g_bHandle, 0xF0);
    io.update();   // let go: the spring takes over from where it was
    EXPECT_LT(g_bHandle, 0xF0);
    EXPECT_GT(g_bHandle, 0x80);
    for (int i = 0; i < 60; i++) io.update();
    EXPECT_EQ(g_bHandle, 0x80);
    qxp_SarrikEndScript();
}

TEST(SarrikWheel, TheGroundShakeOnlyTremblesTheFreeWheelAboutTheCentre)
{
    Sarrik io;
    io.openInterface();
    for (const Shake& k : kShakes)
        for (int first = 0; first < 2; first++) {
            SCOPED_TRACE(k.name);
            SCOPED_TRACE(first);
            KeyboardAtRest(io);
            float sum = 0.0f;
            int far = 0, farLater = 0;
            const int frames = 120;
            for (int f = 0; f < frames; f++) {
                FrameWithCode(io, (f + first) % 2 ? k.lower : k.higher);
                const int d = std::abs(g_bHandle - 0x80);
                sum += g_bHandle;
                far = std::max(far, d);
                if (f >= 15) farLater = std::max(farLater, d);
            }
            EXPECT_NEAR(sum / frames, 128.0f, 1.0f) << "on average the centre";
            EXPECT_LE(far, 16) << "never out of the centring's dead band";
            EXPECT_LE(farLater, 5) << "after the first quarter second a tremble of a few units";
            EXPECT_LE(std::abs(g_bHandle - 0x80), 5) << "and it does not walk off";
        }
    io.closeInterface();
}

TEST(SarrikWheel, LetGoUnderTheShakeTheWheelIsBackInTheCentreInAFractionOfASecond)
{
    Sarrik io;
    io.openInterface();
    // What puts the wheel off the centre, frame by frame: a steering key held
    // half a second, or a hit pattern of the motor (short push one way, long
    // push the other).
    struct Case {
        const char* name;
        int key;               // held for 31 frames, or 0
        uint8_t first, then;   // else the pattern's codes: 7 frames, then 19
        int side;              // where it ends up: +1 right, -1 left
    };
    const Case cases[] = {
        {"half a second right", QXP_KEY_RIGHT, 0, 0, 1},
        {"half a second left", QXP_KEY_LEFT, 0, 0, -1},
        {"head-on hit", 0, 23, 22, 1},
        {"glancing hit", 0, 22, 23, -1},
    };
    for (const Case& c : cases)
        for (const Shake& k : kShakes) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(k.name);
            KeyboardAtRest(io);
            int f = 0;
            if (c.key != 0) {
                qxp_SetKeyDown(c.key, true);
                for (; f < 31; f++) FrameWithCode(io, f % 2 ? k.lower : k.higher);
                qxp_SetKeyDown(c.key, false);
            } else {
                for (; f < 7; f++) FrameWithCode(io, c.first);
                for (; f < 26; f++) FrameWithCode(io, c.then);
            }
            EXPECT_GT((g_bHandle - 0x80) * c.side, 96) << "turned far";
            int back = -1, after = 0;
            for (int n = 1; n <= 60; n++, f++) {
                FrameWithCode(io, f % 2 ? k.lower : k.higher);
                const int d = std::abs(g_bHandle - 0x80);
                if (back < 0 && d <= 3) back = n;
                if (back > 0) after = std::max(after, d);
            }
            EXPECT_GT(back, 0);
            EXPECT_LE(back, 20) << "within a third of a second";
            EXPECT_LE(after, 6) << "and stays near it";
        }
    io.closeInterface();
}

TEST(SarrikWheel, TheHandsHoldTheWheelAgainstTheMotor)
{
    Sarrik io;
    io.openInterface();
    // The right key held a second: the hands are at the right end. Each
    // case's motor works against them (or with them) meanwhile.
    struct Case {
        const char* name;
        uint8_t odd, even;   // codes of the odd and even frames
        int least;           // the lowest reading of the last half second
    };
    const Case cases[] = {
        {"motor off", 0, 0, 232},
        {"pushed the same way", 22, 22, 232},
        {"shaken at top speed", 19, 18, 226},
        {"centring at top speed against them", 23, 23, 128 + 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardAtRest(io);
        qxp_SetKeyDown(QXP_KEY_RIGHT, true);
        int least = 255;
        for (int f = 0; f < 60; f++) {
            FrameWithCode(io, f % 2 ? c.odd : c.even);
            if (f >= 30) least = std::min<int>(least, g_bHandle);
        }
        EXPECT_GE(least, c.least);
        qxp_SetKeyDown(QXP_KEY_RIGHT, false);
    }

    // Let go on its way back, then taken again: the hands take it where it
    // is, it does not jump.
    KeyboardAtRest(io);
    qxp_SetKeyDown(QXP_KEY_RIGHT, true);
    for (int f = 0; f < 30; f++) io.update();
    qxp_SetKeyDown(QXP_KEY_RIGHT, false);
    for (int f = 0; f < 4; f++) io.update();
    int last = g_bHandle;
    EXPECT_GT(last, 0x80 + 64);
    qxp_SetKeyDown(QXP_KEY_LEFT, true);
    for (int f = 0; f < 5; f++) {
        io.update();
        EXPECT_LE(std::abs(g_bHandle - last), 8) << f;
        last = g_bHandle;
    }
    qxp_SetKeyDown(QXP_KEY_LEFT, false);
    io.closeInterface();
}

TEST(SarrikKeyboard, ATapOfAWheelKeyTurnsTheWheelALittleAndItComesBack)
{
    Sarrik io;
    io.openInterface();
    for (int key : {static_cast<int>(QXP_KEY_RIGHT), static_cast<int>(QXP_KEY_LEFT)})
        for (uint8_t shakeLower : {0, 13}) {
            SCOPED_TRACE(key);
            SCOPED_TRACE(shakeLower);
            const int dir = key == QXP_KEY_RIGHT ? 1 : -1;
            const uint8_t shakeHigher = shakeLower ? shakeLower - 1 : 0;
            KeyboardAtRest(io);
            int peak = 0, f = 0;
            qxp_SetKeyDown(key, true);
            for (; f < 6; f++) {   // a tenth of a second
                FrameWithCode(io, f % 2 ? shakeLower : shakeHigher);
                peak = std::max(peak, (g_bHandle - 0x80) * dir);
            }
            qxp_SetKeyDown(key, false);
            for (int n = 0; n < 30; n++, f++) {
                FrameWithCode(io, f % 2 ? shakeLower : shakeHigher);
                peak = std::max(peak, (g_bHandle - 0x80) * dir);
            }
            EXPECT_GE(peak, 8) << "it turns";
            EXPECT_LE(peak, 104 / 4) << "a quarter of the lock at most";
            EXPECT_LE(std::abs(g_bHandle - 0x80), 3) << "back half a second later";
        }
    io.closeInterface();
}

TEST(SarrikKeyboard, ButtonKeysGiveOneEdgeAndAHeldBit)
{
    Sarrik io;
    io.openInterface();
    struct Case {
        int key;
        int bit;
    };
    const Case cases[] = {{QXP_KEY_5, SARRIK_KEY_COIN}, {QXP_KEY_RETURN, SARRIK_KEY_START}, {QXP_KEY_F2, SARRIK_KEY_TEST}, {QXP_KEY_9, SARRIK_KEY_SERVICE}, {QXP_KEY_Q, SARRIK_KEY_LSELECT}, {QXP_KEY_W, SARRIK_KEY_RSELECT}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bit);
        io.update();
        EXPECT_EQ(g_bKeyExc, 0);
        EXPECT_EQ(g_bKeyImm, 0);
        qxp_SetKeyDown(k.key, true);
        io.update();
        EXPECT_EQ(g_bKeyExc, k.bit);
        EXPECT_EQ(g_bKeyImm, k.bit);
        qxp_SetKeyDown(k.key, true);   // auto-repeat: no new press
        io.update();
        EXPECT_EQ(g_bKeyExc, 0);
        EXPECT_EQ(g_bKeyImm, k.bit);
        qxp_SetKeyDown(k.key, false);
        io.update();
        EXPECT_EQ(g_bKeyExc, 0);
        EXPECT_EQ(g_bKeyImm, 0);

        // A tap between two updates is still one press, held for one update.
        qxp_SetKeyDown(k.key, true);
        qxp_SetKeyDown(k.key, false);
        io.update();
        EXPECT_EQ(g_bKeyExc, k.bit);
        EXPECT_EQ(g_bKeyImm, k.bit);
        io.update();
        EXPECT_EQ(g_bKeyExc, 0);
        EXPECT_EQ(g_bKeyImm, 0);
    }

    // Keys that close the game, and unmapped keys, reach no byte.
    for (int key : {static_cast<int>(QXP_KEY_ESCAPE), static_cast<int>(QXP_KEY_F12), static_cast<int>('m')}) {
        qxp_SetKeyDown(key, true);
        io.update();
        EXPECT_EQ(Read(), (Bytes{0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0})) << key;
        qxp_SetKeyDown(key, false);
    }
    io.closeInterface();
}

TEST(SarrikKeyboard, AlternatingPedalKeysRideWithStrengthFromTheirPace)
{
    Sarrik io;
    io.openInterface();
    // One step on a key; answers the strength seen in that update and
    // checks that the step shows in that update only.
    auto step = [&](int key, int gap) {
        for (int i = 0; i < gap; i++) {
            io.update();
            EXPECT_EQ(g_bLAccel, 0);
            EXPECT_EQ(g_bRAccel, 0);
            EXPECT_EQ(g_bLAccelDif, 0);
            EXPECT_EQ(g_bRAccelDif, 0);
        }
        qxp_SetKeyDown(key, true);
        io.update();
        bool left = key == QXP_KEY_Z;
        EXPECT_EQ(g_bLAccel, left ? 1 : 0);
        EXPECT_EQ(g_bRAccel, left ? 0 : 1);
        EXPECT_EQ(left ? g_bLAccelEnd : g_bRAccelEnd, 0xFF);
        EXPECT_EQ(left ? g_bRAccelEnd : g_bLAccelEnd, 0x00);
        int strength = left ? g_bLAccelDif : g_bRAccelDif;
        EXPECT_EQ(left ? g_bRAccelDif : g_bLAccelDif, 0);
        qxp_SetKeyDown(key, false);
        return strength;
    };

    int first = step(QXP_KEY_Z, 3);
    int fast = step(QXP_KEY_X, 4);
    int fast2 = step(QXP_KEY_Z, 4);
    int medium = step(QXP_KEY_X, 25);
    int slow = step(QXP_KEY_Z, 80);
    int again = step(QXP_KEY_Z, 4);   // the same pedal twice is no alternation
    EXPECT_EQ(fast, 255);
    EXPECT_EQ(fast2, 255);
    EXPECT_LT(medium, fast);
    EXPECT_GT(medium, slow);
    EXPECT_GT(slow, 0);
    EXPECT_EQ(first, slow);
    EXPECT_EQ(again, slow);

    // A pedal tap between two updates is still a step.
    io.update();
    qxp_SetKeyDown(QXP_KEY_X, true);
    qxp_SetKeyDown(QXP_KEY_X, false);
    io.update();
    EXPECT_EQ(g_bRAccel, 1);
    EXPECT_EQ(g_bRAccelDif, 255);
    io.update();
    EXPECT_EQ(g_bRAccel, 0);
    EXPECT_EQ(g_bRAccelEnd, 0);
    io.closeInterface();
}

TEST(SarrikKeyboard, EveryPedalKeyPressIsOneStepHoweverShort)
{
    Sarrik io;
    io.openInterface();
    // A press of a given length at every offset from the 16 ms updates, the
    // key events coming between updates as the window gives them.
    for (int key : {static_cast<int>(QXP_KEY_Z), static_cast<int>(QXP_KEY_X)})
        for (int length : {1, 5, 15, 30, 50, 80})
            for (int offset = 0; offset < 16; offset++) {
                SCOPED_TRACE(key);
                SCOPED_TRACE(length);
                SCOPED_TRACE(offset);
                KeyboardAtRest(io);
                const int down = 40 + offset, up = down + length;
                int steps = 0, stepUpdate = -1;
                for (int ms = 0; ms < 200; ms++) {
                    if (ms == down) qxp_SetKeyDown(key, true);
                    if (ms == up) qxp_SetKeyDown(key, false);
                    if (ms % 16 != 15) continue;
                    io.update();
                    const int step = key == QXP_KEY_Z ? g_bLAccel : g_bRAccel;
                    const int strength = key == QXP_KEY_Z ? g_bLAccelDif : g_bRAccelDif;
                    EXPECT_EQ(step != 0, strength != 0) << ms;
                    if (step) {
                        steps++;
                        stepUpdate = ms;
                    }
                }
                EXPECT_EQ(steps, 1);
                EXPECT_GE(stepUpdate, down) << "in the first update after it went down";
                EXPECT_LT(stepUpdate, down + 16);
            }

    // Two presses between the same two updates are steps in two updates.
    KeyboardAtRest(io);
    qxp_SetKeyDown(QXP_KEY_X, true);
    qxp_SetKeyDown(QXP_KEY_X, false);
    qxp_SetKeyDown(QXP_KEY_X, true);
    qxp_SetKeyDown(QXP_KEY_X, false);
    int steps[3];
    for (int& n : steps) {
        io.update();
        n = g_bRAccel;
    }
    EXPECT_EQ(steps[0], 1);
    EXPECT_EQ(steps[1], 1);
    EXPECT_EQ(steps[2], 0);
    io.closeInterface();
}

TEST(SarrikKeyboard, BrakeBuildsUpWhileHeldAndWheelSpringsBack)
{
    Sarrik io;
    io.openInterface();
    qxp_SetKeyDown(QXP_KEY_SPACE, true);
    int last = 0, updates = 0;
    while (g_bBrake < 255 && updates < 100) {
        io.update();
        updates++;
        EXPECT_GT(g_bBrake, last);
        last = g_bBrake;
    }
    EXPECT_EQ(g_bBrake, 255);
    EXPECT_GT(updates, 4) << "builds up, not at once";
    EXPECT_LE(updates, 32);
    qxp_SetKeyDown(QXP_KEY_SPACE, false);
    for (int i = 0; i < 32 && g_bBrake > 0; i++) io.update();
    EXPECT_EQ(g_bBrake, 0);

    // Wheel: moves while held (up to the end), springs back when let go.
    for (int key : {static_cast<int>(QXP_KEY_RIGHT), static_cast<int>(QXP_KEY_LEFT)}) {
        SCOPED_TRACE(key);
        int dir = key == QXP_KEY_RIGHT ? 1 : -1;
        qxp_SetKeyDown(key, true);
        int prev = 0x80;
        for (int i = 0; i < 5; i++) {
            io.update();
            EXPECT_GT((g_bHandle - prev) * dir, 0);
            prev = g_bHandle;
        }
        for (int i = 0; i < 40; i++) io.update();
        EXPECT_GT((g_bHandle - 0x80) * dir, 96) << "held long, it reaches its end";
        qxp_SetKeyDown(key, false);
        io.update();
        EXPECT_LT((g_bHandle - 0x80) * dir, 104) << "let go, it starts back at once";
        for (int i = 0; i < 20; i++) io.update();
        EXPECT_LE(std::abs(g_bHandle - 0x80), 2) << "and is back in a third of a second";
        for (int i = 0; i < 20; i++) io.update();
        EXPECT_EQ(g_bHandle, 0x80);
    }
    // Both at once cancel out.
    qxp_SetKeyDown(QXP_KEY_LEFT, true);
    qxp_SetKeyDown(QXP_KEY_RIGHT, true);
    for (int i = 0; i < 10; i++) io.update();
    EXPECT_EQ(g_bHandle, 0x80);
    qxp_ReleaseAllKeys();
    io.closeInterface();
}

TEST(SarrikKeyboard, ScriptShutsTheKeyboardOutAndLeavesNoStalePresses)
{
    Sarrik io;
    io.openInterface();
    qxp_SarrikRunScript({});
    qxp_SetKeyDown(QXP_KEY_5, true);
    qxp_SetKeyDown(QXP_KEY_5, false);
    qxp_SetKeyDown(QXP_KEY_Z, true);
    io.update();
    EXPECT_EQ(Read(), (Bytes{0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}));
    qxp_SetKeyDown(QXP_KEY_Z, false);
    io.update();
    qxp_SarrikEndScript();
    io.update();
    EXPECT_EQ(Read(), (Bytes{0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0})) << "presses made under the script are gone";
    // Nothing is logged without a script.
    io.setSteeringBar(14);
    EXPECT_TRUE(qxp_SarrikOutputLog().empty());
    io.closeInterface();
}

// What one game leaves in the board is gone when the next game of the same
// process opens it: the first update reads the board at rest and the first
// pedal step is a first step, the weakest, as on a board never used.
TEST(SarrikKeyboard, ABoardOpenedAgainStartsAsANewOne)
{
    struct Case {
        const char* name;
        void (*play)(Sarrik& io);   // the end of the game before
    };
    const Case cases[] = {
        {"brake held",
         [](Sarrik& io) {
             qxp_SetKeyDown(QXP_KEY_SPACE, true);
             for (int i = 0; i < 20; i++) io.update();
         }},
        {"wheel key held",
         [](Sarrik& io) {
             qxp_SetKeyDown(QXP_KEY_RIGHT, true);
             for (int i = 0; i < 30; i++) io.update();
         }},
        {"pedal presses not yet stepped",
         [](Sarrik& io) {
             io.update();
             for (int key : {static_cast<int>(QXP_KEY_Z), static_cast<int>(QXP_KEY_X)}) {
                 qxp_SetKeyDown(key, true);
                 qxp_SetKeyDown(key, false);
             }
         }},
        {"a quick step of the other pedal",
         [](Sarrik& io) {
             qxp_SetKeyDown(QXP_KEY_Z, true);
             io.update();
             qxp_SetKeyDown(QXP_KEY_Z, false);
             io.update();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Sarrik io;
            ASSERT_NO_FATAL_FAILURE(KeyboardAtRest(io));
            c.play(io);
            // The window went with the game, and with it every key held.
            qxp_ReleaseAllKeys();
            io.closeInterface();
        }
        Sarrik io;
        io.openInterface();
        io.update();
        EXPECT_EQ(Read(), (Bytes{0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}));
        qxp_SetKeyDown(QXP_KEY_X, true);
        io.update();
        qxp_SetKeyDown(QXP_KEY_X, false);
        EXPECT_EQ(g_bRAccel, 1);
        EXPECT_EQ(g_bRAccelDif, 32) << "a first step";
        io.update();
        io.closeInterface();
    }
}

TEST(SarrikController, GamepadDrivesWheelPedalsBrakeButtonsAndRumble)
{
    Sarrik io;
    ASSERT_NE(io.openInterface(), 0);
    ASSERT_TRUE(qxp_SarrikPlugTestPad());
    io.update();
    EXPECT_EQ(Read(), (Bytes{0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}));

    // Wheel: the stick off its centre sets the reading; near the centre the
    // simulated wheel takes over from there and springs back.
    qxp_SarrikSetTestPadAxis(SARRIK_PAD_LEFTX, 32767);
    io.update();
    EXPECT_EQ(g_bHandle, 255);
    qxp_SarrikSetTestPadAxis(SARRIK_PAD_LEFTX, -32768);
    io.update();
    EXPECT_EQ(g_bHandle, 0);
    qxp_SarrikSetTestPadAxis(SARRIK_PAD_LEFTX, 3000);
    io.update();
    EXPECT_GT(g_bHandle, 0);
    EXPECT_LT(g_bHandle, 0x80);
    for (int i = 0; i < 60; i++) io.update();
    EXPECT_EQ(g_bHandle, 0x80);

    // Pedals: pressing a trigger down is one step, held it is no more; it
    // steps again only after coming back up.
    qxp_SarrikSetTestPadAxis(SARRIK_PAD_TRIGGERLEFT, 32767);
    io.update();
    EXPECT_EQ(g_bLAccel, 1);
    EXPECT_GT(g_bLAccelDif, 0);
    EXPECT_EQ(g_bLAccelEnd, 255);
    io.update();
    EXPECT_EQ(g_bLAccel, 0);
    EXPECT_EQ(g_bLAccelDif, 0);
    EXPECT_EQ(g_bLAccelEnd, 255);
    qxp_SarrikSetTestPadAxis(SARRIK_PAD_TRIGGERLEFT, -32768);
    qxp_SarrikSetTestPadAxis(SARRIK_PAD_TRIGGERRIGHT, 32767);
    io.update();
    EXPECT_EQ(g_bLAccelEnd, 0);
    EXPECT_EQ(g_bRAccel, 1);
    EXPECT_EQ(g_bRAccelDif, 255) << "quick alternation";
    qxp_SarrikSetTestPadAxis(SARRIK_PAD_TRIGGERRIGHT, 0);   // half way: neither up nor down
    io.update();
    qxp_SarrikSetTestPadAxis(SARRIK_PAD_TRIGGERRIGHT, 32767);
    io.update();
    EXPECT_EQ(g_bRAccel, 0) << "not back up yet";
    qxp_SarrikSetTestPadAxis(SARRIK_PAD_TRIGGERRIGHT, -32768);
    io.update();
    qxp_SarrikSetTestPadAxis(SARRIK_PAD_TRIGGERRIGHT, 32767);
    io.update();
    EXPECT_EQ(g_bRAccel, 1);
    qxp_SarrikSetTestPadAxis(SARRIK_PAD_TRIGGERRIGHT, -32768);

    // Brake: the right stick down, or B building up.
    qxp_SarrikSetTestPadAxis(SARRIK_PAD_RIGHTY, 32767);
    io.update();
    EXPECT_EQ(g_bBrake, 255);
    qxp_SarrikSetTestPadAxis(SARRIK_PAD_RIGHTY, 0);
    io.update();
    EXPECT_EQ(g_bBrake, 0);
    qxp_SarrikSetTestPadButton(SARRIK_PAD_B, true);
    io.update();
    EXPECT_GT(g_bBrake, 0);
    EXPECT_LT(g_bBrake, 255);
    qxp_SarrikSetTestPadButton(SARRIK_PAD_B, false);

    // Buttons.
    struct Case {
        int button;
        int bit;
    };
    const Case cases[] = {{SARRIK_PAD_START, SARRIK_KEY_START},
                          {SARRIK_PAD_BACK, SARRIK_KEY_COIN},
                          {SARRIK_PAD_DPAD_LEFT, SARRIK_KEY_LSELECT},
                          {SARRIK_PAD_DPAD_RIGHT, SARRIK_KEY_RSELECT}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bit);
        qxp_SarrikSetTestPadButton(k.button, true);
        io.update();
        EXPECT_EQ(g_bKeyExc, k.bit);
        EXPECT_EQ(g_bKeyImm, k.bit);
        io.update();
        EXPECT_EQ(g_bKeyExc, 0);
        EXPECT_EQ(g_bKeyImm, k.bit);
        qxp_SarrikSetTestPadButton(k.button, false);
        io.update();
        EXPECT_EQ(g_bKeyImm, 0);
    }

    // Vibration on the rumble: rest level and a disabled vibration are still.
    io.setVibration(15, 1);
    EXPECT_EQ(qxp_SarrikTestPadRumble(), 0xFFFF);
    io.setVibration(7, 1);
    EXPECT_EQ(qxp_SarrikTestPadRumble(), 4 * 0xFFFF / 12);
    io.setVibration(3, 1);
    EXPECT_EQ(qxp_SarrikTestPadRumble(), 0);
    io.setVibration(11, 1);
    io.setVibration(15, 0);
    EXPECT_EQ(qxp_SarrikTestPadRumble(), 0);
    io.setVibration(11, 1);
    io.initialize();
    EXPECT_EQ(qxp_SarrikTestPadRumble(), 0);

    // The stick turned full right under the shake, then let go: the wheel
    // is held where the stick points, and back in the centre within a third
    // of a second of letting go.
    for (const Shake& k : kShakes) {
        SCOPED_TRACE(k.name);
        qxp_SarrikSetTestPadAxis(SARRIK_PAD_LEFTX, 94 * 256);
        int f = 0;
        for (; f < 30; f++) {
            FrameWithCode(io, f % 2 ? k.lower : k.higher);
            EXPECT_EQ(g_bHandle, 128 + 94);
        }
        qxp_SarrikSetTestPadAxis(SARRIK_PAD_LEFTX, 1000);
        int back = -1;
        for (int n = 1; n <= 40; n++, f++) {
            FrameWithCode(io, f % 2 ? k.lower : k.higher);
            if (back < 0 && std::abs(g_bHandle - 0x80) <= 3) back = n;
        }
        EXPECT_GT(back, 0);
        EXPECT_LE(back, 20);
        EXPECT_LE(std::abs(g_bHandle - 0x80), 6);
    }
    io.setSteeringBar(0);
    for (int i = 0; i < 60; i++) io.update();
    EXPECT_EQ(g_bHandle, 0x80);

    // Unplugged, the keyboard and the simulated wheel remain.
    qxp_SarrikUnplugTestPad();
    io.update();
    qxp_SetKeyDown(QXP_KEY_RETURN, true);
    io.update();
    EXPECT_EQ(g_bKeyExc, SARRIK_KEY_START);
    EXPECT_EQ(g_bHandle, 0x80);
    io.closeInterface();
}
