// Sarrik.cpp: the I/O board stand-in.
//
// update() gathers the inputs of this frame tick from one of two places:
// the scripted records of a test, or else the keyboard table together with
// an SDL game controller or joystick when one is plugged in. Buttons held
// become g_bKeyImm and their down edges g_bKeyExc; a pedal step shows for
// one update with a strength; the wheel is either a controller's stick or
// a simulated wheel: a mass on a spring towards where the player's hands
// hold it (the centre when they let go), which the wheel motor's force
// displaces against that spring. Output commands go to the controller's
// rumble (vibration) and the simulated wheel (motor) and, under a script,
// to a log.
//
// The board is one per process, like the exported bytes, so its state is
// kept here rather than in the object.
#include "Sarrik.h"
#include "SarrikScript.h"

#include "PlatformKeys.h"   // the keyboard table the window fills

#include <SDL.h>   // game controllers, joysticks and their rumble

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

// ---- the board's bytes -------------------------------------------------------
uint8_t g_bKeyExc = 0;
uint8_t g_bKeyImm = 0;
uint8_t g_bHandle = 0x80;
uint8_t g_bBrake = 0;
uint8_t g_bLAccel = 0;
uint8_t g_bRAccel = 0;
uint8_t g_bLAccelDif = 0;
uint8_t g_bRAccelDif = 0;
uint8_t g_bAccelerator = 0;
uint8_t g_bLAccelEnd = 0;
uint8_t g_bRAccelEnd = 0;

// ---- constants ---------------------------------------------------------------

// Simulated wheel. Its mechanical ends sit inside the byte's range, as a real
// wheel's potentiometer does, and the calibration's centre of these ends is
// the spring's rest position.
//
// The wheel is a mass on a spring, critically damped, stepped a few times
// per update. Let go, the spring pulls it to the centre; held, a much
// stiffer spring (the hands) pulls it to where the hands are. The motor is
// a force against the spring: held long, a push of strength s moves the
// free wheel s x kWheelMotorReach from the centre, so the calibration's
// pushes (strength 3) reach both ends. A push that changes direction every
// update (the ground shake) is too quick for the wheel's mass to follow:
// it only trembles about where it is held.
static const float kWheelCentre = 128.0f;
static const float kWheelLeftEnd = 24.0f;      // 0x18
static const float kWheelRightEnd = 232.0f;    // 0xE8
static const float kWheelFreeRate = 0.3f;      // free wheel's natural frequency, radians per update
static const float kWheelHeldRate = 1.2f;      // held wheel's (hands 16 times as stiff as the spring)
static const float kWheelMotorReach = 40.0f;   // free wheel's offset per motor strength step, pushed long
static const int kWheelSubsteps = 4;           // integration steps per update
static const float kWheelKeySpeed = 4.0f;      // hands' movement per update while a wheel key is held

// Keyboard brake: held it builds up over about a quarter second, released it
// lets go twice as fast.
static const int kBrakeRise = 16;
static const int kBrakeFall = 32;

// Stroke strength from how fast the pedals alternate, in updates (16 ms)
// since the other pedal's step: at most kStrokeFast gives the strongest
// stroke, kStrokeSlow or more (or the same pedal twice) the weakest.
static const uint32_t kStrokeFast = 8;
static const uint32_t kStrokeSlow = 60;
static const int kStrokeMax = 255;
static const int kStrokeMin = 32;

// Pedal key presses are steps one update each, in turn: two presses made
// between the same two updates give steps in two updates. Presses beyond
// this many waiting are dropped (a stalled frame must not pay out a run of
// old steps afterwards).
static const uint32_t kPedalQueueMax = 2;

// Controller pedals (0..255 depth): a step when pressed past the upper level
// after having come back below the lower one.
static const int kPedalStepLevel = 160;
static const int kPedalRearmLevel = 80;

// A stick closer to its centre than this leaves the wheel to the simulation.
static const int kStickDeadZone = 8000;

// Rumble commands are refreshed this often (ms) and last a little longer.
static const Uint32 kRumbleRefresh = 500;
static const Uint32 kRumbleLength = 750;

// ---- types -------------------------------------------------------------------

// A keyboard key that stands for a board button.
struct KeyButton_t {
    int key;
    uint8_t bit;
};

// The keyboard mapping of the buttons (README, "Keyboard").
static const KeyButton_t s_keyButtons[] = {
    {QXP_KEY_5, SARRIK_KEY_COIN},
    {QXP_KEY_RETURN, SARRIK_KEY_START},
    {QXP_KEY_F2, SARRIK_KEY_TEST},
    {QXP_KEY_9, SARRIK_KEY_SERVICE},
    {QXP_KEY_Q, SARRIK_KEY_LSELECT},
    {QXP_KEY_W, SARRIK_KEY_RSELECT},
};
static const int kKeyButtonCount = sizeof(s_keyButtons) / sizeof(s_keyButtons[0]);
static const int kKeyPedal[2] = {QXP_KEY_Z, QXP_KEY_X};   // left, right pedal
static const int kKeyBrake = QXP_KEY_SPACE;
static const int kKeyWheelLeft = QXP_KEY_LEFT;
static const int kKeyWheelRight = QXP_KEY_RIGHT;

// What a controller reads in one update.
struct PadReading_t {
    bool present = false;
    int wheel = 0;            // -32768..32767, 0 at the centre
    int depth[2] = {0, 0};    // left, right pedal 0..255
    int brake = 0;            // 0..255
    bool brakeHeld = false;   // a brake button (builds up as the keyboard's)
    uint8_t buttons = 0;      // board button bits
};

// The plugged-in controller, if any.
struct Controller_t {
    SDL_GameController* pad = nullptr;   // when SDL knows it as a game controller
    SDL_Joystick* joy = nullptr;         // its joystick (or a plain joystick)
    Sint16 rest[4] = {0, 0, 0, 0};       // plain joystick: axis readings at rest
    bool pedalArmed[2] = {true, true};   // pedal came back up since its last step
    Uint16 rumble = 0;                   // rumble strength last sent
    Uint32 rumbleTime = 0;               // when it was sent (SDL ticks)
};

// Everything the board keeps between calls.
struct Board_t {
    bool sdlOpen = false;
    Controller_t ctl;

    uint32_t keyPresses[kKeyButtonCount] = {};   // press counts at the last update
    uint32_t pedalPresses[2] = {0, 0};
    uint32_t pedalQueued[2] = {0, 0};   // pedal key presses not yet given as steps
    int keyBrake = 0;                   // keyboard/button brake level

    uint32_t lastStep[2] = {0, 0};   // update of each pedal's last step
    int lastPedal = -1;              // pedal of the last step, -1 none

    float wheel = kWheelCentre;   // simulated wheel position
    float wheelSpeed = 0.0f;      // and its speed, per update
    bool gripped = false;         // the hands are on the wheel
    float grip = kWheelCentre;    // where they hold it
    uint8_t motor = 0;            // last wheel motor command

    int startOn = 0, selectOn = 0;   // lamp states for updateLampState
    uint8_t vibLevel = 0;
    int vibEnable = 0;

    uint8_t prevImm = 0;
    uint32_t updates = 0;

    bool scripted = false;
    std::vector<SarrikInput_t> script;
    size_t next = 0;
    std::vector<SarrikOutput_t> log;
};

// A virtual game controller plugged in by a test.
struct TestPad_t {
    int device = -1;               // its device index while plugged in
    SDL_Joystick* joy = nullptr;   // the test's own handle, for setting it
    Uint16 rumble = 0;             // last rumble strength received
};

// ---- globals -----------------------------------------------------------------

static Board_t s_board;
static TestPad_t s_testPad;

// The virtual pad's numbers are a game controller's.
static constexpr bool Same(int ours, int sdl) { return ours == sdl; }
static_assert(Same(SARRIK_PAD_LEFTX, SDL_CONTROLLER_AXIS_LEFTX) && Same(SARRIK_PAD_LEFTY, SDL_CONTROLLER_AXIS_LEFTY) &&
                  Same(SARRIK_PAD_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTX) &&
                  Same(SARRIK_PAD_RIGHTY, SDL_CONTROLLER_AXIS_RIGHTY) &&
                  Same(SARRIK_PAD_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERLEFT) &&
                  Same(SARRIK_PAD_TRIGGERRIGHT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) &&
                  Same(SARRIK_PAD_A, SDL_CONTROLLER_BUTTON_A) && Same(SARRIK_PAD_B, SDL_CONTROLLER_BUTTON_B) &&
                  Same(SARRIK_PAD_BACK, SDL_CONTROLLER_BUTTON_BACK) &&
                  Same(SARRIK_PAD_START, SDL_CONTROLLER_BUTTON_START) &&
                  Same(SARRIK_PAD_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT) &&
                  Same(SARRIK_PAD_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
              "virtual pad numbers must be a game controller's");

// ---- functions ---------------------------------------------------------------

// Appends an output command to the log while a script runs.
static void LogOutput(int kind, uint8_t value, int enable)
{
    if (s_board.scripted) s_board.log.push_back({kind, s_board.updates, value, enable});
}

// Strength 1..7 and direction (+1 towards a higher reading) of a motor code.
static void MotorPush(uint8_t command, int& strength, int& direction)
{
    if (command < 10 || command > 23) {
        strength = 0;
        direction = 0;
        return;
    }
    strength = command / 2 - 4;
    direction = (command % 2 == 0) ? 1 : -1;
}

// One update of the simulated wheel under the motor, held by the hands at
// *hand or, with none, let go.
static void StepWheel(const float* hand)
{
    int strength, direction;
    MotorPush(s_board.motor, strength, direction);
    const float rate = hand ? kWheelHeldRate : kWheelFreeRate;
    const float rest = hand ? *hand : kWheelCentre;
    const float force = direction * strength * kWheelMotorReach * kWheelFreeRate * kWheelFreeRate;
    const float h = 1.0f / kWheelSubsteps;
    float& w = s_board.wheel;
    float& v = s_board.wheelSpeed;
    for (int i = 0; i < kWheelSubsteps; i++) {
        const float a = rate * rate * (rest - w) - 2.0f * rate * v + force;
        v += a * h;
        w += v * h;
        // The ends are hard stops.
        if (w < kWheelLeftEnd) {
            w = kWheelLeftEnd;
            v = std::max(v, 0.0f);
        } else if (w > kWheelRightEnd) {
            w = kWheelRightEnd;
            v = std::min(v, 0.0f);
        }
    }
    // Let go and unpushed, it comes to rest on the centre itself.
    if (!hand && strength == 0 && std::fabs(kWheelCentre - w) < 0.5f && std::fabs(v) < 0.05f) {
        w = kWheelCentre;
        v = 0.0f;
    }
}

// The wheel put at a reading by something that holds it there (a
// controller's stick, a script), at rest.
static void SetWheel(float reading)
{
    s_board.wheel = reading;
    s_board.wheelSpeed = 0.0f;
    s_board.gripped = false;
}

// One update of the simulated wheel under the arrow keys: while one is held
// the hands take the wheel where it is and turn it at the keys' speed (both
// at once: they only hold it); let go, the spring has it.
static void StepWheelByKeys(bool left, bool right)
{
    Board_t& b = s_board;
    if (!left && !right) {
        b.gripped = false;
        StepWheel(nullptr);
        return;
    }
    if (!b.gripped) {
        b.gripped = true;
        b.grip = b.wheel;
    }
    b.grip += ((right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f)) * kWheelKeySpeed;
    b.grip = std::min(std::max(b.grip, kWheelLeftEnd), kWheelRightEnd);
    StepWheel(&b.grip);
}

// Strength of a step on pedal p in this update, from the time since the
// other pedal's last step; the step is remembered.
static uint8_t StepStrength(int p)
{
    int strength = kStrokeMin;
    if (s_board.lastPedal == 1 - p) {
        uint32_t n = s_board.updates - s_board.lastStep[1 - p];
        if (n <= kStrokeFast)
            strength = kStrokeMax;
        else if (n < kStrokeSlow)
            strength = kStrokeMax - static_cast<int>((n - kStrokeFast) * (kStrokeMax - kStrokeMin) /
                                                     (kStrokeSlow - kStrokeFast));
    }
    s_board.lastPedal = p;
    s_board.lastStep[p] = s_board.updates;
    return static_cast<uint8_t>(strength);
}

// Turns a rumble level of the board (3 at rest, 15 strongest) into the
// controller's rumble and sends it when it changed or is due again.
static void SendRumble()
{
    Controller_t& c = s_board.ctl;
    if (!c.joy) return;
    int level = s_board.vibEnable ? std::min<int>(s_board.vibLevel, 15) : 0;
    Uint16 strength = level > 3 ? static_cast<Uint16>((level - 3) * 0xFFFF / 12) : 0;
    Uint32 now = SDL_GetTicks();
    if (strength == c.rumble && (strength == 0 || now - c.rumbleTime < kRumbleRefresh)) return;
    SDL_JoystickRumble(c.joy, strength, strength, kRumbleLength);
    c.rumble = strength;
    c.rumbleTime = now;
}

// Closes the controller.
static void CloseController()
{
    Controller_t& c = s_board.ctl;
    if (c.joy) SDL_JoystickRumble(c.joy, 0, 0, 0);
    if (c.pad)
        SDL_GameControllerClose(c.pad);
    else if (c.joy)
        SDL_JoystickClose(c.joy);
    c = Controller_t();
}

// Opens the first controller or joystick plugged in, when none is open;
// closes one that was unplugged.
static void FindController()
{
    Controller_t& c = s_board.ctl;
    if (c.joy && !SDL_JoystickGetAttached(c.joy)) CloseController();
    if (c.joy) return;
    for (int i = 0; i < SDL_NumJoysticks() && !c.joy; i++) {
        if (SDL_IsGameController(i)) {
            c.pad = SDL_GameControllerOpen(i);
            if (c.pad) c.joy = SDL_GameControllerGetJoystick(c.pad);
        } else {
            c.joy = SDL_JoystickOpen(i);
            for (int a = 0; c.joy && a < 4 && a < SDL_JoystickNumAxes(c.joy); a++)
                if (!SDL_JoystickGetAxisInitialState(c.joy, a, &c.rest[a])) c.rest[a] = 0;
        }
        if (c.joy) std::fprintf(stderr, "Sarrik: using controller \"%s\"\n", SDL_JoystickName(c.joy));
    }
}

// Scales a 0..32767 reading to 0..255.
static int Depth(int value)
{
    return std::min(std::max(value, 0), 32767) * 255 / 32767;
}

// Reads the controller, if one is plugged in.
static PadReading_t ReadController()
{
    PadReading_t r;
    if (!s_board.sdlOpen) return r;
    SDL_JoystickUpdate();
    FindController();
    Controller_t& c = s_board.ctl;
    if (!c.joy) return r;
    r.present = true;
    if (c.pad) {
        // A gamepad (or a wheel SDL knows): left stick, triggers as pedals,
        // right stick down or B as the brake.
        r.wheel = SDL_GameControllerGetAxis(c.pad, SDL_CONTROLLER_AXIS_LEFTX);
        r.depth[0] = Depth(SDL_GameControllerGetAxis(c.pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        r.depth[1] = Depth(SDL_GameControllerGetAxis(c.pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        r.brake = Depth(SDL_GameControllerGetAxis(c.pad, SDL_CONTROLLER_AXIS_RIGHTY));
        r.brakeHeld = SDL_GameControllerGetButton(c.pad, SDL_CONTROLLER_BUTTON_B);
        if (SDL_GameControllerGetButton(c.pad, SDL_CONTROLLER_BUTTON_START)) r.buttons |= SARRIK_KEY_START;
        if (SDL_GameControllerGetButton(c.pad, SDL_CONTROLLER_BUTTON_BACK)) r.buttons |= SARRIK_KEY_COIN;
        if (SDL_GameControllerGetButton(c.pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) r.buttons |= SARRIK_KEY_LSELECT;
        if (SDL_GameControllerGetButton(c.pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) r.buttons |= SARRIK_KEY_RSELECT;
    } else {
        // A plain joystick such as a USB wheel with pedals: axis 0 the wheel,
        // axes 1 and 2 the pedals, axis 3 the brake, each measured from where
        // it rested when plugged in; buttons 0 to 3 START, coin, LEFT and
        // RIGHT SELECT.
        int axes = SDL_JoystickNumAxes(c.joy);
        auto travel = [&](int a) {
            return a < axes ? Depth(std::abs(SDL_JoystickGetAxis(c.joy, a) - c.rest[a])) : 0;
        };
        if (axes > 0) r.wheel = SDL_JoystickGetAxis(c.joy, 0);
        r.depth[0] = travel(1);
        r.depth[1] = travel(2);
        r.brake = travel(3);
        static const uint8_t bits[4] = {SARRIK_KEY_START, SARRIK_KEY_COIN, SARRIK_KEY_LSELECT,
                                        SARRIK_KEY_RSELECT};
        for (int b = 0; b < 4 && b < SDL_JoystickNumButtons(c.joy); b++)
            if (SDL_JoystickGetButton(c.joy, b)) r.buttons |= bits[b];
    }
    return r;
}

// Takes the keyboard's press counts as seen, so presses made while a script
// ran are not taken for new ones afterwards.
static void SyncKeyPresses()
{
    for (int i = 0; i < kKeyButtonCount; i++) s_board.keyPresses[i] = qxp_KeyPressCount(s_keyButtons[i].key);
    for (int p = 0; p < 2; p++) {
        s_board.pedalPresses[p] = qxp_KeyPressCount(kKeyPedal[p]);
        s_board.pedalQueued[p] = 0;
    }
}

// One update from the keyboard and the controller.
static void UpdateLive()
{
    PadReading_t pad = ReadController();

    // Buttons: held keys, plus keys tapped since the last update (down and
    // up again between two polls), which also count as a new press.
    uint8_t imm = pad.buttons;
    uint8_t tapped = 0;
    for (int i = 0; i < kKeyButtonCount; i++) {
        uint32_t presses = qxp_KeyPressCount(s_keyButtons[i].key);
        bool pressed = presses != s_board.keyPresses[i];
        s_board.keyPresses[i] = presses;
        if (pressed) tapped |= s_keyButtons[i].bit;
        if (pressed || qxp_IsKeyDown(s_keyButtons[i].key)) imm |= s_keyButtons[i].bit;
    }
    g_bKeyImm = imm;
    g_bKeyExc = static_cast<uint8_t>((imm & ~s_board.prevImm) | tapped);
    s_board.prevImm = imm;

    // Brake: the key or button builds up, the controller's axis adds to it.
    if (qxp_IsKeyDown(kKeyBrake) || pad.brakeHeld)
        s_board.keyBrake = std::min(s_board.keyBrake + kBrakeRise, 255);
    else
        s_board.keyBrake = std::max(s_board.keyBrake - kBrakeFall, 0);
    g_bBrake = static_cast<uint8_t>(std::max(s_board.keyBrake, pad.brake));

    // Wheel: a controller's stick off its centre sets it; otherwise the
    // simulated wheel moves under the arrow keys and the motor.
    if (pad.present && std::abs(pad.wheel) > kStickDeadZone)
        SetWheel(std::min(std::max(kWheelCentre + pad.wheel / 256.0f, 0.0f), 255.0f));
    else
        StepWheelByKeys(qxp_IsKeyDown(kKeyWheelLeft), qxp_IsKeyDown(kKeyWheelRight));
    g_bHandle = static_cast<uint8_t>(std::lround(s_board.wheel));

    // Pedals: a key press or a controller pedal pushed down is one step. A
    // press is counted however short it was, even down and up again
    // between two updates.
    uint8_t* step[2] = {&g_bLAccel, &g_bRAccel};
    uint8_t* dif[2] = {&g_bLAccelDif, &g_bRAccelDif};
    uint8_t* end[2] = {&g_bLAccelEnd, &g_bRAccelEnd};
    for (int p = 0; p < 2; p++) {
        uint32_t presses = qxp_KeyPressCount(kKeyPedal[p]);
        uint32_t& queued = s_board.pedalQueued[p];
        queued = std::min(queued + (presses - s_board.pedalPresses[p]), kPedalQueueMax);
        s_board.pedalPresses[p] = presses;
        bool stepped = queued > 0;
        if (stepped) queued--;
        bool held = stepped || qxp_IsKeyDown(kKeyPedal[p]);

        Controller_t& c = s_board.ctl;
        if (pad.present) {
            if (c.pedalArmed[p] && pad.depth[p] >= kPedalStepLevel) {
                stepped = true;
                c.pedalArmed[p] = false;
            } else if (pad.depth[p] <= kPedalRearmLevel) {
                c.pedalArmed[p] = true;
            }
        }
        *step[p] = stepped ? 1 : 0;
        *dif[p] = stepped ? StepStrength(p) : 0;
        *end[p] = static_cast<uint8_t>(std::max(held ? 255 : 0, pad.depth[p]));
    }
}

// One update from the next scripted record (rest once the list is used up).
static void UpdateScripted()
{
    SyncKeyPresses();
    SarrikInput_t in;
    if (s_board.next < s_board.script.size()) in = s_board.script[s_board.next++];
    g_bKeyImm = in.buttons & 0x3F;
    g_bKeyExc = static_cast<uint8_t>(g_bKeyImm & ~s_board.prevImm);
    s_board.prevImm = g_bKeyImm;
    if (in.handle >= 0)
        SetWheel(std::min<float>(in.handle, 255.0f));
    else
        StepWheel(nullptr);
    g_bHandle = static_cast<uint8_t>(std::lround(s_board.wheel));
    g_bBrake = in.brake;
    g_bLAccel = in.lStep;
    g_bRAccel = in.rStep;
    g_bLAccelDif = in.lDif;
    g_bRAccelDif = in.rDif;
    g_bLAccelEnd = in.lEnd;
    g_bRAccelEnd = in.rEnd;
}

Sarrik::Sarrik() {}

Sarrik::~Sarrik() {}

// The board's input memory as a board just opened has it: no button, brake
// or step remembered from before, the wheel let go in the centre, and key
// presses made before it opened not taken for new ones. A script that runs
// keeps running.
static void StartInputs()
{
    Board_t& b = s_board;
    SyncKeyPresses();
    b.keyBrake = 0;
    b.lastStep[0] = b.lastStep[1] = 0;
    b.lastPedal = -1;
    b.prevImm = 0;
    SetWheel(kWheelCentre);
    b.grip = kWheelCentre;
    b.motor = 0;
}

int Sarrik::openInterface()
{
    StartInputs();
    if (!s_board.sdlOpen) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            s_board.sdlOpen = true;
            // Polled by update() itself; no events pile up unread.
            SDL_JoystickEventState(SDL_IGNORE);
            SDL_GameControllerEventState(SDL_IGNORE);
        } else {
            std::fprintf(stderr, "Sarrik: no controller input: %s\n", SDL_GetError());
        }
    }
    // The keyboard (or a test's script) is always there to read.
    return 1;
}

void Sarrik::closeInterface()
{
    initialize();
    if (s_board.sdlOpen) {
        CloseController();
        qxp_SarrikUnplugTestPad();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        s_board.sdlOpen = false;
    }
}

void Sarrik::update()
{
    if (s_board.scripted)
        UpdateScripted();
    else
        UpdateLive();
    s_board.updates++;
}

void Sarrik::initialize()
{
    LogOutput(SARRIK_OUT_INITIALIZE, 0, 0);
    s_board.startOn = 0;
    s_board.selectOn = 0;
    s_board.motor = 0;
    s_board.vibLevel = 0;
    s_board.vibEnable = 0;
    SendRumble();
}

void Sarrik::updateLampState()
{
    uint8_t mask = (s_board.startOn ? SARRIK_LAMP_START : 0) | (s_board.selectOn ? SARRIK_LAMP_SELECT : 0);
    LogOutput(SARRIK_OUT_LAMPS, mask, 0);
}

void Sarrik::lamp(uint8_t mask)
{
    LogOutput(SARRIK_OUT_LAMP, mask, 0);
}

void Sarrik::startLamp(int on)
{
    s_board.startOn = on ? 1 : 0;
}

void Sarrik::selectLamp(int on)
{
    s_board.selectOn = on ? 1 : 0;
}

void Sarrik::setVibration(uint8_t level, int enable)
{
    LogOutput(SARRIK_OUT_VIBRATION, level, enable);
    s_board.vibLevel = level;
    s_board.vibEnable = enable;
    SendRumble();
}

void Sarrik::setSteeringBar(uint8_t command)
{
    LogOutput(SARRIK_OUT_STEERING, command, 0);
    s_board.motor = command;
}

void qxp_SarrikRunScript(const std::vector<SarrikInput_t>& inputs)
{
    s_board.scripted = true;
    s_board.script = inputs;
    s_board.next = 0;
    s_board.log.clear();
    SetWheel(kWheelCentre);
    s_board.motor = 0;
}

void qxp_SarrikEndScript()
{
    s_board.scripted = false;
    s_board.script.clear();
    s_board.next = 0;
    s_board.log.clear();
    // The board's bytes and its count of updates at rest, as the library
    // starts with them.
    s_board.prevImm = 0;
    s_board.updates = 0;
    s_board.lastStep[0] = s_board.lastStep[1] = 0;
    s_board.lastPedal = -1;
    g_bKeyExc = 0;
    g_bKeyImm = 0;
    g_bHandle = 0x80;
    g_bBrake = 0;
    g_bLAccel = 0;
    g_bRAccel = 0;
    g_bLAccelDif = 0;
    g_bRAccelDif = 0;
    g_bAccelerator = 0;
    g_bLAccelEnd = 0;
    g_bRAccelEnd = 0;
}

const std::vector<SarrikOutput_t>& qxp_SarrikOutputLog()
{
    return s_board.log;
}

float qxp_SarrikSimulatedWheel()
{
    return s_board.wheel;
}

// Receives the virtual controller's rumble.
static int TestPadRumble(void*, Uint16 low, Uint16)
{
    s_testPad.rumble = low;
    return 0;
}

bool qxp_SarrikPlugTestPad()
{
    if (!s_board.sdlOpen || s_testPad.joy) return false;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Sarrik test pad";
    desc.Rumble = TestPadRumble;
    s_testPad.device = SDL_JoystickAttachVirtualEx(&desc);
    if (s_testPad.device < 0) return false;
    s_testPad.joy = SDL_JoystickOpen(s_testPad.device);
    if (!s_testPad.joy) {
        SDL_JoystickDetachVirtual(s_testPad.device);
        s_testPad.device = -1;
        return false;
    }
    // Triggers start released.
    SDL_JoystickSetVirtualAxis(s_testPad.joy, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(s_testPad.joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    return true;
}

void qxp_SarrikSetTestPadAxis(int axis, int value)
{
    if (s_testPad.joy)
        SDL_JoystickSetVirtualAxis(s_testPad.joy, axis, static_cast<Sint16>(std::min(std::max(value, -32768), 32767)));
}

void qxp_SarrikSetTestPadButton(int button, bool down)
{
    if (s_testPad.joy) SDL_JoystickSetVirtualButton(s_testPad.joy, button, down ? 1 : 0);
}

uint16_t qxp_SarrikTestPadRumble()
{
    return s_testPad.rumble;
}

void qxp_SarrikUnplugTestPad()
{
    if (!s_testPad.joy) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(s_testPad.joy);
    SDL_JoystickClose(s_testPad.joy);
    for (int i = 0; i < SDL_NumJoysticks(); i++)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    s_testPad = TestPad_t();
}
