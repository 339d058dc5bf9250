// SelectScene.h: the character select screen.
//
// CSelectScene lets the player choose, in three steps, the character (one
// of four), its skin (one of two) and the starting foot (left or right
// pedal): LEFT SELECT and RIGHT SELECT change the choice, START confirms it,
// and a 10-second countdown confirms it by itself. The choices stay in the
// object after the screen ends; the play scene reads them when a stage or a
// demonstration starts and writes the foot back when the rider changes foot.
#ifndef SELECT_SCENE_H
#define SELECT_SCENE_H

#include <cstdint>

class CQXModel;
struct ModelEntry_t;

// ---- types ---------------------------------------------------------------

// Steps of the select screen (m_nStep).
enum SelectStep_e {
    SELECT_CHARACTER = 0,
    SELECT_SKIN = 1,
    SELECT_FOOT = 2,
    SELECT_LEAVING = 3
};

// Pending sound bits (m_nPendingSounds), played in this order at the end of
// a frame.
enum {
    SELECT_SOUND_OPEN = 1,        // slot 4: the screen opens
    SELECT_SOUND_CHARACTER = 2,   // a slot 7..11: the character's call
    SELECT_SOUND_SKIN = 4,        // a slot 2..3: the skin's call
    SELECT_SOUND_CONFIRM = 8,     // slot 353
    SELECT_SOUND_MOVE = 16        // slot 352
};

// Frame limits of one character's select picture.
struct SelectFrames_t {
    uint32_t idleEnd;         // the idle loop runs frames 1..idleEnd
    uint32_t confirmEnd;      // the character confirm ends past this frame
    uint32_t skinLoopEnd;     // the skin loop runs back past this frame ...
    uint32_t skinLoopStart;   // ... to this one
};

// Characters and skins to choose from.
enum { SELECT_CHARACTERS = 4,
       SELECT_SKINS = 2 };

// ---- the screen ------------------------------------------------------------

class CSelectScene {
public:
    // The arrow and pedal pictures, then the three picture tables.
    CSelectScene();
    // Deletes the three pictures and frees the three tables.
    ~CSelectScene();

    // Character 0, skin 0, right foot; the first step from its start.
    void Reset();
    // One frame; 1 when the screen is done.
    int Update(uint32_t now);
    // One second of the countdown when due; 1 when it has run out.
    int CountDown(uint32_t now);
    // Plays the sounds asked for in this frame, once each.
    void PlayPendingSounds();

    // The choices as the play scene reads them. A value outside its range
    // (written by a caller) reads as the default: character 0, skin 0,
    // right foot.
    int GetSelectedCharacter() const;
    int GetSelectedSkin() const;
    int GetSelectedFoot() const;
    // The rider changed foot: 0 left, 1 right; any other value is ignored.
    void SetSelectedFoot(int foot);

    CQXModel* m_pTopArrow;       // "GL\SELECT\SELECT_TARROW.QX3"
    CQXModel* m_pBottomArrow;    // "GL\SELECT\SELECT_BARROW.QX3"
    CQXModel* m_pPedal;          // "GL\SELECT\SELECT_PEDALLR.QX3"
    float m_fFootAngle;          // turn of the foot picture in degrees (132 at reset)
    uint32_t m_nSkinBase;        // 0, or 2 once the skin is confirmed
    uint32_t m_nCharacter;       // 0 Obrend, 1 Marisk, 2 Pimla, 3 Tovik
    uint32_t m_nSkin;            // 0 or 1
    uint32_t m_nFoot;            // 0 left, 1 right
    int32_t m_nCountDown;        // seconds left, 10 at each step's start
    uint32_t m_bConfirmed;       // the step's choice is made and its animation plays
    uint32_t m_nBackFrame;       // frame of the character's background, one up per game frame
    uint32_t m_nCharFrame;       // frame of the character picture, one up per 32 ms
    uint32_t m_nStep;            // SelectStep_e
    uint32_t m_nDirection;       // direction of the last change: 0 left, 1 right
    uint32_t m_bMusic;           // 1 once the select music was started
    uint32_t m_nPendingSounds;   // SELECT_SOUND_* bits

private:
    CSelectScene(const CSelectScene&);
    CSelectScene& operator=(const CSelectScene&);

    // The character as a row of the tables (an out-of-range value as 0).
    uint32_t CharacterRow() const;
    // The skin as a skin index (an out-of-range value as 0).
    uint32_t SkinIndex() const;
    // START went down this update, or else the countdown ran out.
    int Confirm(uint32_t now);
    // The steps' logic.
    void StepCharacter(uint32_t now);
    void StepSkin(uint32_t now);
    void StepFoot(uint32_t now);
    // 1 when the screen is done.
    int StepLeaving(uint32_t now);
    // The pictures and the countdown.
    void Draw();
};

// ---- globals -------------------------------------------------------------

// The select pictures, one row per character: backgrounds and foot pictures
// in g_szSelectDirectory, characters in g_szSelectCharacterDirectory.
extern const char g_szSelectDirectory[];            // "GL\SELECT\"
extern const char g_szSelectCharacterDirectory[];   // "GL\CHAR\PLAYER\"
extern ModelEntry_t g_SelectBackgrounds[SELECT_CHARACTERS];
extern ModelEntry_t g_SelectCharacters[SELECT_CHARACTERS];
extern ModelEntry_t g_SelectFeet[SELECT_CHARACTERS];

// Frame limits of the character pictures, one row per character.
extern const SelectFrames_t g_SelectFrames[SELECT_CHARACTERS];

#endif
