// GameConfig.h: the game's settings store and its file "x.cfg".
//
// Five blocks, in file order: the operator's general settings (with the
// total coin count), the steering and brake calibration, the camera set-up,
// the riding tuning of each of the four characters, and the motion tuning of
// each character and starting foot. The file is these blocks packed one
// after another (1153 bytes, little-endian, no header); a missing, empty or
// short file leaves the built-in defaults where it has nothing.
//
// Callers read and write the blocks in place through the accessors; a
// change reaches the file at the next Save.
#ifndef GAME_CONFIG_H
#define GAME_CONFIG_H

#include <cstdint>
#include <cstdio>
#include <string>

// ---- records -------------------------------------------------------------------
// No record has padding inside it (the asserts below). In the file the
// records follow one another with no gap, which leaves the floats of blocks
// C to E unaligned there, so the file is read and written field by field;
// in memory each record keeps its natural alignment.

// Block A: the general settings, eleven u32 words.
struct GameSettings_t {
    uint32_t attractSound;      // 0: sound all the time, 1: once every 4 cycles, 2: off
    uint32_t volume;            // percent of the full wave volume, 0..100
    uint32_t difficulty;        // 0..7 (shown 1 to 8)
    uint32_t showInstruction;   // 0 off, 1 on
    uint32_t introLanguage;     // 0 English, 1 Korean, 2 Japanese
    uint32_t vibration;         // 0 off, 1 on
    uint32_t freePlay;          // 0 off, 1 on
    uint32_t coinMode;          // 0..21
    uint32_t startCredits;      // credits to start, minus 1: 0..15
    uint32_t continueCredits;   // credits to continue, minus 1: 0..15
    uint32_t totalCoins;        // every coin counted
};

// Block B: readings of the I/O board's wheel and brake bytes.
struct Calibration_t {
    uint8_t steerLeft;       // wheel at its left end
    uint8_t steerCentre;     // wheel centred
    uint8_t steerRight;      // wheel at its right end
    uint8_t brakeReleased;   // brake let go
    uint8_t brakeFull;       // brake fully pressed
};

// Block C: the chase camera.
struct CameraSetup_t {
    float fov;               // field of view in degrees
    uint32_t targetLength;   // camera target length
    uint32_t eyeHeight;      // eye height above the target
    uint32_t targetHeight;   // target height above the rider
};

// Block D row: the riding tuning of one character.
struct CharacterTuning_t {
    float reserved0;        // not read by the game
    float reserved1;        // not read by the game
    float speedDecay;       // speed lost per frame on the level
    float kickDivisor;      // pedal strength / this is added to the speed
    float brakeDivisor;     // brake reading / this is taken from the speed
    float steerSpeedTerm;   // speed term of the steering divisor
    float animThreshold;    // speed threshold of the rider's animation states
    float topSpeed;         // maximum speed without bonus
};

// Block E row: five groups of six values, one group per animation state:
// [0] velocity factor, [1] fall value, [2] jump-up value, [3] flying length
// in frames, [4] flying ratio, [5] not read.
struct MotionTuning_t {
    float group[5][6];
};

static_assert(sizeof(GameSettings_t) == 44, "block A is 44 bytes");
static_assert(sizeof(Calibration_t) == 5, "block B is 5 bytes");
static_assert(sizeof(CameraSetup_t) == 16, "block C is 16 bytes");
static_assert(sizeof(CharacterTuning_t) == 32, "a block D row is 32 bytes");
static_assert(sizeof(MotionTuning_t) == 120, "a block E row is 120 bytes");

// Size of "x.cfg" and the offset of each block in it.
enum {
    CONFIG_OFFSET_SETTINGS = 0,
    CONFIG_OFFSET_CALIBRATION = 44,
    CONFIG_OFFSET_CAMERA = 49,
    CONFIG_OFFSET_TUNING = 65,
    CONFIG_OFFSET_MOTION = 193,
    CONFIG_FILE_SIZE = 1153
};

// The built-in defaults (the demonstrations also lay the factory calibration
// and a character's default tuning over the stored ones for a frame).
extern const GameSettings_t g_DefaultSettings;
extern const Calibration_t g_DefaultCalibration;
extern const CameraSetup_t g_DefaultCameraSetup;
extern const CharacterTuning_t g_DefaultCharacterTuning[4];
extern const MotionTuning_t g_DefaultMotionTuning[8];

// ---- the store ---------------------------------------------------------------------

class CGameConfig {
public:
    // Loads "x.cfg".
    CGameConfig();
    // Saves "x.cfg".
    ~CGameConfig();

    // Defaults, then whatever "x.cfg" holds over them; a value outside its
    // range (a float that is no finite number among them) is reported and
    // keeps its default, as is an empty file, and bytes past the layout are
    // reported and left out. A missing file is no fault; one that is there
    // but cannot be read, or is no regular file (a named pipe, a device, a
    // directory: never opened in a way that could wait), is reported, and
    // then never saved over. New files killed saves left beside it are
    // removed; one another program is still writing stays.
    void Load();
    // Writes all five blocks to "x.cfg". The file is replaced whole (a new
    // file of this save's own is written beside it, flushed to disk and
    // renamed over it), so a power cut leaves the old file or the new one;
    // it keeps its mode, and through a symbolic link the file the link
    // names is replaced. Only a regular file is replaced: one this user
    // may not write, one without any write bit (for root too), one Load
    // could not read, and anything that is no regular file are left as
    // they are. A failure is reported on stderr; the values stay in memory.
    // Messages name the file a link leads to as well. The save of the
    // destructor, which follows the test mode's at every close, says
    // nothing when the save before it failed the same way on the same
    // values: one message per close.
    void Save();

    // Block A.
    GameSettings_t* GetSettings();
    // Block B.
    Calibration_t* GetCalibration();
    // Block C.
    CameraSetup_t* GetCameraSetup();
    // Row character (0..3) of block D; not range-checked.
    CharacterTuning_t* GetCharacterTuning(int character);
    // Row character x 2 + foot (foot 0 left, 1 right) of block E; not range-checked.
    MotionTuning_t* GetMotionTuning(int character, int foot);

    GameSettings_t m_settings;               // block A
    Calibration_t m_calibration;             // block B
    CameraSetup_t m_camera;                  // block C
    CharacterTuning_t m_tuning[4];           // block D, one row per character
    MotionTuning_t m_motion[8];              // block E, row character x 2 + foot
    FILE* m_pFile;                           // open only inside Load and Save
    bool m_bKeepFile;                        // x.cfg is there but could not be read: never saved over
    std::string m_sLastFailure;              // the last save's failure message; empty after a save that worked
    uint8_t m_lastImage[CONFIG_FILE_SIZE];   // what that save would have written

private:
    // Save, quiet when quietRepeat is set and it fails as the last one did.
    void SaveOnce(bool quietRepeat);
    // Writes the file; answers the line saying why it was not saved, or "".
    std::string Write(const uint8_t (&image)[CONFIG_FILE_SIZE]);
};

// The game's one settings store, made and deleted by the services
// (Services.h).
extern CGameConfig* g_pConfig;

#endif
