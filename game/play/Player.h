// Player.h: the player's rider.
//
// CPlayer (one object, g_pPlayer, made by the play scene) reads the
// cabinet's pedals, brake and wheel each frame and turns them into the
// shared speed g_fSpeed and heading g_fHeading; the play frame then moves
// the rider through the movement control, into which the rider writes the
// jump tuning of its character, foot and animation state. The rider also
// runs its animation state machine (the rows of PlayerAnimTable.h, chosen
// from the play scene's event requests and its own action flags), awards
// tricks on jump platforms, blinks after a crash, plays its sound events
// and voice lines, and draws its shadow and model.
//
// Sources: Player.cpp (object, input, speed, steering, drawing),
// PlayerAnimation.cpp (animation, tricks, blinking, sounds and voices),
// PlayerAnimTable.cpp (the animation rows of every character and foot).
#ifndef PLAYER_H
#define PLAYER_H

#include "QXVector.h"

#include <cstdint>

struct CharacterTuning_t;
struct MotionTuning_t;
struct ModelEntry_t;
struct PlayerAnimRow_t;

// ---- constants -------------------------------------------------------------

// Action flags (m_nAction), rebuilt every frame in which input is read.
enum PlayerAction_e : uint32_t {
    PLAYER_ACT_LOCKED = 0x1,        // input locked: the input step is skipped
    PLAYER_ACT_FOOT_CHANGE = 0x2,   // the rider changed foot in this frame
    PLAYER_ACT_KICK = 0x4,          // the driving pedal stepped
    PLAYER_ACT_STEER_RIGHT = 0x8,   // a turn above 0.5 degrees
    PLAYER_ACT_STEER_LEFT = 0x10,   // a turn below -0.5 degrees
    PLAYER_ACT_BRAKE = 0x20,        // braking while moving
    PLAYER_ACT_PLATFORM = 0x40,     // on a jump platform
    PLAYER_ACT_PLATFORM2 = 0x80,    // on a jump platform of the second kind
    PLAYER_ACT_AIRBORNE = 0x100,    // in the air
    PLAYER_ACT_LANDED = 0x200,      // landed from a trick
    PLAYER_ACT_HEAD_ON = 0x400,     // head-on hit while moving
    PLAYER_ACT_GLANCE3 = 0x800,     // glancing hit, type 3
    PLAYER_ACT_GLANCE2 = 0x1000     // glancing hit, type 2
};

// Event flags (m_nEvents): the play scene's requests.
enum PlayerEvent_e : uint32_t {
    PLAYER_EVT_HANDOVER0 = 0x2000,      // hand-over, current order on side 0
    PLAYER_EVT_HANDOVER1 = 0x4000,      // hand-over, the other side
    PLAYER_EVT_HANDOVER_END = 0x8000,   // hand-over end
    PLAYER_EVT_STOP = 0x10000,          // stop at a sender or receiver
    PLAYER_EVT_FAILED = 0x20000,        // delivery failed
    PLAYER_EVT_GAME_OVER = 0x80000,     // game over
    PLAYER_EVT_TIME_OVER = 0x100000     // time over
};

// Sound-event flags (m_nSoundEvents), played and cleared after each update.
enum PlayerSoundEvent_e : uint32_t {
    PLAYER_SND_STROKE = 0x1,       // the pedal-stroke row was entered
    PLAYER_SND_LAND = 0x2,         // landing from a jump without a requested trick
    PLAYER_SND_LAND_TRICK = 0x4,   // landing from a jump with a requested trick
    PLAYER_SND_CRASH = 0x8,        // crash
    PLAYER_SND_BUMP = 0x10,        // bump
    PLAYER_SND_GLANCE = 0x20       // glancing hit
};

// Delivery states (m_nDeliveryState).
enum PlayerDelivery_e : int32_t {
    PLAYER_FREE = 0,       // no parcel
    PLAYER_CARRYING = 1,   // carrying a parcel
    PLAYER_FAILED = 2,     // the delivery failed
    PLAYER_WAITING = 3,    // waiting after the time ran out
    PLAYER_OVER = 4        // time over or game over
};

const int PLAYER_CHARACTERS = 4;          // Obrend, Marisk, Pimla, Tovik
const float PLAYER_MODEL_SCALE = 0.13f;   // the rider models' uniform scale

// ---- the rider ---------------------------------------------------------------

class CPlayer {
public:
    // Constructs the two vectors; loads the eight rider models.
    CPlayer();
    // Frees the eight rider models.
    ~CPlayer();

    // ---- the run (Player.cpp) ----
    // A new run: the rider's words cleared, the select screen's choices read.
    void Reset();
    // The rider's frame in the world update: update (unless frozen), blink,
    // drawing, then the distance of this frame kept for the next one.
    void Frame(uint32_t t);
    // Tuning, movement-control set-up, input, animation, motion parameters
    // and sound events of one frame.
    void Update(uint32_t t);
    // The input step: recoil, jumps and landing, pedals, brake, speed,
    // steering and the wall test.
    void HandleInput(uint32_t t);
    // The brake step; 1 when the brake is pressed (the speed step is skipped).
    int Brake();
    // The speed step: decay by the slope, top speed, the stroke.
    void UpdateSpeed();
    // The heading from the wheel.
    void Steer();
    // The arm test against walls: a rider stuck at a wall keeps moving.
    void WallTest();
    // Shadow and model.
    void Draw();

    // ---- requests of the play scene (Player.cpp) ----
    void SetCarrying();
    // done 1: free again; 0: failed, with its animation.
    void EndDelivery(int done);
    void GameOver();
    void TimeOver();
    // The hand-over on the current order's side; answers the event set.
    uint32_t StartHandOver();
    void EndHandOver();
    void StopForHandOver();
    void LockInput();
    // Clears every action flag (and so the lock).
    void UnlockInput();

    // ---- animation, tricks and voices (PlayerAnimation.cpp) ----
    // One step of the animation state machine, the frame and the cheer line.
    void UpdateAnimation(uint32_t t);
    // Switches the current (and requested) row to row of rows: forced at
    // once, otherwise only to a stronger row or at the current row's end
    // frame; 1 when switched.
    int SetAnimation(const PlayerAnimRow_t* rows, int row, int forced);
    // Advances the animation frame by the row's play mode (unforced steps
    // at most every 18 ms); 1 when the row finished.
    int StepFrame(const PlayerAnimRow_t* row, int forced, uint32_t t);
    // The exclamation picture, the trick points and voice b + offset.
    void AwardTrick(int32_t picture, int32_t points, int32_t lineOffset);
    // The rider's line of a voice kind; 1 while it plays.
    int PlayDeliveryLine(int32_t kind);
    // A hit line; 1 while it plays.
    int PlayHitLine();
    // The coasting and riding cheers; 1 while one plays.
    int PlayCheerLine(uint32_t t);
    // The blink after a crash; 1 when the rider is hidden in this frame.
    int UpdateBlink(uint32_t t);
    // Plays and clears the sound-event flags.
    void PlaySoundEvents();
    // The landing check of a request that keeps the input step from running.
    void LandingCheck();
    // The row array of the current character and foot.
    const PlayerAnimRow_t* GetAnimRows() const;

    // ---- the rider's words, in this order ----
    uint32_t m_bDeliveryLine;       // delivery line playing
    uint32_t m_nDeliveryLineSlot;   // its sound slot
    uint32_t m_bIdleLine;           // the hit line (PlayHitLine) playing
    uint32_t m_nIdleLineSlot;       // its sound slot
    uint32_t m_bCheerLine;          // cheer line playing
    uint32_t m_nCheerLineSlot;      // its sound slot
    uint32_t m_bBrakeSound;         // brake sound started since the last speed step
    uint32_t m_nBrakeSoundSlot;     // its sound slot
    uint32_t m_nSoundEvents;        // PlayerSoundEvent_e
    int32_t m_nDeliveryState;       // PlayerDelivery_e
    uint32_t m_bTrickChosen;        // a trick row was chosen for this jump
    uint32_t m_bTrickRequested;     // driving pedal stepped on a jump platform
    uint32_t m_bTrickInProgress;    // a jump (with or without trick) is under way
    CharacterTuning_t* m_pTuning;   // tuning of the character
    MotionTuning_t* m_pMotion;      // motion tuning of the character and foot
    float* m_pMotionGroup;          // the six values in use, inside m_pMotion
    int32_t m_nCharacter;           // 0..3
    int32_t m_nFoot;                // driving foot: 0 left pedal, 1 right pedal
    int32_t m_nSkin;                // texture set
    int32_t m_nVoiceBase;           // first voice slot of the character
    uint32_t m_nPrevAction;         // action flags of the previous frame
    uint32_t m_nAction;             // PlayerAction_e
    uint32_t m_nEvents;             // PlayerEvent_e
    int32_t m_nAnimRow;             // current animation row
    int32_t m_nRequestedRow;        // requested animation row
    uint32_t m_bBlink;              // blinking after a crash
    uint32_t m_nBlinkPhase;         // 0..2
    uint32_t m_nBlinkSeconds;       // seconds blinked
    uint32_t m_bFootChange;         // foot change pending
    uint32_t m_bAnimFinished;       // the current row finished
    int32_t m_nAnimFrame;           // animation frame of both foot models
    CQXVector m_vDrawPos;           // where the model is drawn
    CQXVector m_vRotation;          // only z (the heading) is used
    float m_fSlope;                 // the control's look-up: > 0 uphill, < 0 downhill
    int32_t m_nRecoil;              // the control's hit direction 0..3
    uint32_t m_nSpare;              // stays 0
    float m_fLastDistance;          // the play scene's distance of the frame before
    float m_fTurn;                  // turn of this frame in degrees
    int32_t m_nTurnDirection;       // last turn direction, +1 or -1

private:
    // The select screen's choices, each outside its range taken as 0.
    void ReadChoices();

    CPlayer(const CPlayer&);   // the model table is shared: never copied
    CPlayer& operator=(const CPlayer&);
};

// ---- static tables -------------------------------------------------------------

// The two foot models of each character (left foot first), from
// "gl\char\player\".
extern ModelEntry_t* g_apPlayerModels[PLAYER_CHARACTERS];
extern const char g_szPlayerModelDirectory[];   // the folder of the rider models

#endif
