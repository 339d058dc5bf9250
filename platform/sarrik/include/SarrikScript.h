// SarrikScript.h: the scripted input of the I/O board, for tests.
//
// While a script runs, each update() takes the next record of a list as the
// board's raw readings (the keyboard and any controller are ignored), and
// every output command is appended to a log. When the list is used up the
// inputs stay at rest until the script ends. The wheel reading may be left
// to the simulated wheel, which the motor commands turn.
//
// For tests of the controller input, a virtual game controller can be
// plugged in; the board finds and reads it as it does a real one.
#ifndef SARRIK_SCRIPT_H
#define SARRIK_SCRIPT_H

#include <cstdint>
#include <vector>

// ---- types -------------------------------------------------------------------

// The raw readings of one update.
struct SarrikInput_t {
    uint8_t buttons = 0;   // held buttons, bits of g_bKeyImm (edges follow from them)
    int16_t handle = -1;   // wheel reading 0..255; -1 leaves it to the simulated wheel
    uint8_t brake = 0;     // brake reading
    uint8_t lStep = 0;     // 1: a step on the left pedal in this update
    uint8_t rStep = 0;     // 1: a step on the right pedal in this update
    uint8_t lDif = 0;      // strength of the left step
    uint8_t rDif = 0;      // strength of the right step
    uint8_t lEnd = 0;      // left pedal end reading
    uint8_t rEnd = 0;      // right pedal end reading
};

// Axes of the virtual game controller (a standard controller's numbers).
// The triggers read from -32768 (released) to 32767 (pressed fully).
enum {
    SARRIK_PAD_LEFTX = 0,
    SARRIK_PAD_LEFTY = 1,
    SARRIK_PAD_RIGHTX = 2,
    SARRIK_PAD_RIGHTY = 3,
    SARRIK_PAD_TRIGGERLEFT = 4,
    SARRIK_PAD_TRIGGERRIGHT = 5
};

// Buttons of the virtual game controller.
enum {
    SARRIK_PAD_A = 0,
    SARRIK_PAD_B = 1,
    SARRIK_PAD_BACK = 4,
    SARRIK_PAD_START = 6,
    SARRIK_PAD_DPAD_LEFT = 13,
    SARRIK_PAD_DPAD_RIGHT = 14
};

// Kinds of logged output commands.
enum {
    SARRIK_OUT_INITIALIZE,   // initialize(): every output to rest
    SARRIK_OUT_LAMPS,        // updateLampState(): value = START/SELECT lamp mask sent
    SARRIK_OUT_LAMP,         // lamp(mask): value = mask
    SARRIK_OUT_VIBRATION,    // setVibration: value = level, enable = the flag
    SARRIK_OUT_STEERING      // setSteeringBar: value = motor command
};

// One logged output command.
struct SarrikOutput_t {
    int kind;          // SARRIK_OUT_*
    uint32_t update;   // number of update() calls before the command
    uint8_t value;     // mask, level or motor command
    int enable;        // the vibration's enable flag (0 for the others)
};

// ---- functions ---------------------------------------------------------------

// Starts a script: the next updates take these records in order; the log
// and the simulated wheel start afresh (wheel centred, motor off).
void qxp_SarrikRunScript(const std::vector<SarrikInput_t>& inputs);

// Ends the script; keyboard and controllers count again, nothing is logged,
// and the board's bytes and its update count are at rest as when the
// library was loaded.
void qxp_SarrikEndScript();

// Every output command since the script started.
const std::vector<SarrikOutput_t>& qxp_SarrikOutputLog();

// The simulated wheel's position (0..255 scale, not rounded).
float qxp_SarrikSimulatedWheel();

// Plugs in a virtual game controller with rumble (after openInterface);
// the next update finds it. Answers false when SDL cannot make one.
bool qxp_SarrikPlugTestPad();

// Sets an axis (-32768..32767) or a button of the virtual controller.
void qxp_SarrikSetTestPadAxis(int axis, int value);
void qxp_SarrikSetTestPadButton(int button, bool down);

// The rumble strength (0..65535) the virtual controller was last sent.
uint16_t qxp_SarrikTestPadRumble();

// Unplugs the virtual controller.
void qxp_SarrikUnplugTestPad();

#endif
