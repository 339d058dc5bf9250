// TestMode.h: the operator's test mode and the steering and brake
// calibration.
//
// The operator enters the test mode with the cabinet's TEST switch from the
// game and leaves it through the main menu's GAME MODE. Its pages check the
// inputs, the lamps, the screen geometry and the colours, edit the sound,
// game and coin settings, calibrate the steering wheel and the brake, show
// and clear the coin count and restore the factory settings. LEFT SELECT and
// RIGHT SELECT move the cursor, START acts on the item under it; every text
// goes through the grid font (DrawGridText).
//
// The settings are edited in two copies of the general settings words: copy
// A is what is to be stored, copy B what the operator edits; a page's SAVE
// AND EXIT takes copy B's values into copy A, its EXIT takes them back.
// GAME MODE stores copy A and the working calibration into the settings and
// saves "x.cfg".
//
// The steering calibration drives the wheel with its motor and so also runs
// unattended at every power-on; the brake calibration asks the operator to
// press the pedal. Both are timed procedures called once per frame.
#ifndef TEST_MODE_H
#define TEST_MODE_H

#include "GameConfig.h"    // GameSettings_t
#include "QXEffDraw2D.h"   // the screen and colour check pictures

#include <cstdint>

class CQXModel;

// ---- types ---------------------------------------------------------------

// One line of a menu page.
struct TestMenuItem_t {
    uint16_t item;    // item index; TEST_MENU_CAPTION for a caption or help line
    int32_t x, y;     // position in pixels from the lower-left corner
    char text[256];   // the line's text
    int32_t format;   // 0 text starts at x, 1 centred on x, 2 ends at x
    int32_t size;     // glyph size and gap
};

// The item index of a line the cursor never reaches.
enum { TEST_MENU_CAPTION = 0xFFFF };

// Pages of the test mode (CTestMode::m_nState).
enum TestModeState_e {
    TEST_MAIN_MENU = 0,
    TEST_IO_CHECK = 1,
    TEST_LAMP_CHECK = 2,
    TEST_SCREEN_CHECK = 3,
    TEST_COLOR_CHECK = 4,
    TEST_SOUND_OPTIONS = 5,
    TEST_GAME_OPTIONS = 6,
    TEST_COIN_OPTIONS = 7,
    TEST_CALIBRATION = 8,
    TEST_STEERING_CALIBRATION = 9,
    TEST_BRAKE_CALIBRATION = 10,
    TEST_BOOKKEEPING = 11
};

// Phases of the steering calibration.
enum SteeringPhase_e {
    STEER_PUSH_LEFT = 0,    // wheel pushed to the left to start from a known side
    STEER_FIND_RIGHT = 1,   // pushed right: the right end is read at the end
    STEER_FIND_LEFT = 2,    // pushed left: the left end is read at the end
    STEER_CENTRING = 3,     // pushed right until it is near the centre
    STEER_RELEASED = 4,     // motor off; the result is judged at the end
    STEER_ERROR = 5,        // the ends were not in order
    STEER_DEFAULT = 6,      // the factory readings are taken
    STEER_DONE = 7
};

// Phases of the brake calibration.
enum BrakePhase_e {
    BRAKE_RELEASED = 0,   // released reading at the end
    BRAKE_FULL = 1,       // full reading at the end
    BRAKE_LET_GO = 2,     // the operator lets the pedal go
    BRAKE_DONE = 3
};

// ---- the test mode ---------------------------------------------------------

class CTestMode {
public:
    // Both copies and the working calibration at the factory values, the
    // lamps, the vibration test, the cursor and the page at 0; then Load.
    CTestMode();
    // Deletes the pictures and stores the values into the settings (saving
    // "x.cfg"); see the source for what a store at shutdown keeps.
    ~CTestMode();

    // Loads the gauge and the two check pictures, then LoadFromConfig.
    void Load();
    // Both copies := the settings words; the working calibration := the
    // stored calibration.
    void LoadFromConfig();
    // The settings words := copy A; the stored calibration := the working
    // calibration; "x.cfg" is saved.
    void StoreToConfig();
    // Resets the steering calibration; the brake calibration restarts but
    // keeps its readings.
    void ResetCalibration();
    // Draws count lines of a menu page, the one whose item is cursor in red.
    void DrawMenuItems(const TestMenuItem_t* table, int count, int cursor);
    // One frame of the test mode at time now (ms); 1 when the operator
    // leaves it through GAME MODE, else 0.
    int Update(uint32_t now);

    // ---- calibration (TestModeCalibration.cpp) ----

    // Phase 0, motor command 0, counter 0; readings 0x00, 0x80, 0xFF.
    void ResetSteeringCalibration();
    // Phase 0, counter 0; readings 0x00 and 0xFF.
    void ResetBrakeCalibration();
    // One frame of the steering calibration; non-zero once it is done.
    int CalibrateSteering();
    // One frame of the brake calibration; non-zero once it is done.
    int CalibrateBrake();

    // Steering calibration working state.
    uint32_t m_nSteerPhase;     // SteeringPhase_e
    uint8_t m_bySteerCommand;   // last wheel-motor command sent
    uint32_t m_nSteerCount;     // frames in the current phase
    // Working steering calibration.
    uint8_t m_bySteerLeft;
    uint8_t m_bySteerCentre;
    uint8_t m_bySteerRight;
    // Brake calibration working state.
    uint32_t m_nBrakePhase;   // BrakePhase_e
    uint32_t m_nBrakeCount;   // frames in the current phase
    // Working brake calibration.
    uint8_t m_byBrakeReleased;
    uint8_t m_byBrakeFull;

    CQXEffDraw2D m_ScreenPicture;   // "gl\screen.tga", the screen check
    CQXEffDraw2D m_ColorPicture;    // "gl\rgb.tga", the colour check
    CQXModel* m_pGauge;             // skin 0 the wheel, skin 1 the brake; frame = reading

    uint32_t m_bMusic;     // 1 while the volume page's music clip plays
    char m_szVolume[20];   // the volume line

    GameSettings_t m_Stored;   // copy A: the settings words as they are to be stored
    GameSettings_t m_Edit;     // copy B: the settings words as the operator edits them

    uint32_t m_bLampOn;     // lamp check: the lamp under the cursor is lit
    uint32_t m_nLampStep;   // all-lamps sequence: the lit lamp, 0..3
    uint32_t m_nLampMask;   // lamp check's lamp: 1, 2, 4, 8, 16 (all) or 0 (none)

    uint32_t m_bVibration;        // the vibration test runs
    uint32_t m_nVibrationTicks;   // its seconds so far

    int32_t m_nCursor;   // item under the cursor
    uint32_t m_nState;   // TestModeState_e

private:
    // The pages' frames; each answers 1 only for GAME MODE.
    int MainMenu(int start);
    void IoCheck(int start);
    void LampCheck(uint32_t now, int start);
    void PictureCheck(CQXEffDraw2D& picture, const TestMenuItem_t* table, int count, int start, int cursor);
    void SoundOptions(int start);
    void GameOptions(uint32_t now, int start);
    void CoinOptions(int start);
    void Calibration(int start);
    void CalibrationRun(int start);
    void Bookkeeping(int start);

    // Writes the working calibration into c.
    void PutCalibration(Calibration_t* c) const;
    // Keeps the cursor within items 0..last, wrapping around.
    void WrapCursor(int last);
    // Draws the gauge with a skin at a frame, at (x, depth, y) on the screen.
    void DrawGauge(float x, float depth, float y, unsigned short skin, uint8_t frame);
    // Runs one frame of the vibration test.
    void VibrationTest(uint32_t now);
    // Ends the vibration test: the rest level, the test and its seconds off.
    void StopVibrationTest();
    // Sends a wheel-motor command and remembers it.
    void SteeringBar(uint8_t command);

    // The test mode owns its pictures.
    CTestMode(const CTestMode&);
    CTestMode& operator=(const CTestMode&);
};

// The game's one test mode.
extern CTestMode* g_pTestMode;

#endif
