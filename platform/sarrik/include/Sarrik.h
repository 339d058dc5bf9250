// Sarrik.h: the cabinet's I/O board, as the game reaches it.
//
// One object (the game's g_pIO) opens the board, polls it once per frame
// tick with update() and sends the lamp, vibration and steering-wheel motor
// commands. The inputs are eleven exported bytes that only update() refreshes
// (the game itself writes g_bAccelerator, and some others while it plays
// back recorded input).
//
// The cabinet's board is not on a PC, so behind these bytes are: the
// keyboard (see the README's "Keyboard" section), an SDL game controller or
// joystick where one is plugged in, and a scripted input for tests
// (SarrikScript.h). The motor commands drive a simulated wheel whenever no
// real one moves it.
#ifndef SARRIK_H
#define SARRIK_H

#include <cstdint>

// Bits of g_bKeyExc and g_bKeyImm.
enum {
    SARRIK_KEY_START = 1,
    SARRIK_KEY_SERVICE = 2,
    SARRIK_KEY_TEST = 4,
    SARRIK_KEY_COIN = 8,
    SARRIK_KEY_LSELECT = 16,
    SARRIK_KEY_RSELECT = 32
};

// Bits of the lamp mask.
enum {
    SARRIK_LAMP_START = 1,
    SARRIK_LAMP_SELECT = 2,
    SARRIK_LAMP_LFOOT = 4,
    SARRIK_LAMP_RFOOT = 8
};

class Sarrik {
public:
    Sarrik();
    ~Sarrik();

    // Opens the board; non-zero when an input is ready.
    int openInterface();
    // Closes the board; outputs go to rest first.
    void closeInterface();
    // Polls the inputs and refreshes the input bytes; once per frame tick.
    void update();
    // Lamps off, vibration and wheel motor stopped.
    void initialize();
    // Sends the START and SELECT lamp states set by startLamp and selectLamp.
    void updateLampState();
    // Lights the lamps of mask at once (0 all off).
    void lamp(uint8_t mask);
    // START lamp on (1) or off (0) at the next updateLampState.
    void startLamp(int on);
    // SELECT lamp on (1) or off (0) at the next updateLampState.
    void selectLamp(int on);
    // Vibration motor level (3 at rest, up to 15); enable 0 keeps it still.
    void setVibration(uint8_t level, int enable);
    // Wheel motor: 0 off; 10 to 23 push, even codes towards a higher
    // g_bHandle, odd towards a lower one, higher codes harder.
    void setSteeringBar(uint8_t command);
};

// ---- the board's bytes -------------------------------------------------------
extern uint8_t g_bKeyExc;        // buttons that went down in the last update
extern uint8_t g_bKeyImm;        // buttons held
extern uint8_t g_bHandle;        // wheel 0..255, larger to the right
extern uint8_t g_bBrake;         // brake 0..255, larger when pressed harder
extern uint8_t g_bLAccel;        // 1 in the update of a left pedal step
extern uint8_t g_bRAccel;        // 1 in the update of a right pedal step
extern uint8_t g_bLAccelDif;     // stroke strength of that left step
extern uint8_t g_bRAccelDif;     // stroke strength of that right step
extern uint8_t g_bAccelerator;   // written by the game: the driving strength
extern uint8_t g_bLAccelEnd;     // left pedal end reading
extern uint8_t g_bRAccelEnd;     // right pedal end reading

#endif
