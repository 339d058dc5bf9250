// PlayScene.h: the play scene, the one object that owns a run of play.
//
// The game flow makes CPlayScene while the loading screen shows (it is held
// in g_pPlayScene) and deletes it at shutdown. Its constructor makes every
// play object and publishes each in its global pointer (PlayGlobals.h); its
// destructor deletes them. Before every game the game flow calls ResetGame,
// before each run one of the four starts (how-to demonstration,
// demonstration game, stage 1, stage 2), then every frame the matching
// per-frame operation: UpdateHowToDemo or UpdateDemoGame (0 running,
// 1 ended) or UpdatePlay (PlayAnswer_e: 0 running, 1 continue prompt
// showing, 2 stage cleared, 3 game over).
//
// The stage frame moves the rider and its chase camera, places eye, target
// and light, runs the voice lines, the intro camera walk and the music,
// updates and draws the world and every play object, drives the wheel and
// steps the play state machine. The play scene also owns the clocks of a
// run (the one-second time countdown, the delivery countdown and the
// bonus-time transfer), the score tally, the trick and speed bonuses, the
// delivery bookkeeping the people trigger and the continues.
//
// Sources: PlayScene.cpp (objects, starts, free functions), PlayFrame.cpp
// (the stage frame, clocks, score, deliveries, state machine),
// PlayObjects.cpp (the free functions the play objects ask the rider and
// the head-up display through). The demonstration frames (UpdateHowToDemo,
// UpdateDemoGame, PlayDemoFrame, RunDemoStep) and the wheel feedback
// (UpdateWheelFeedback) live in the sources of the recorded input and of
// the wheel force.
#ifndef PLAY_SCENE_H
#define PLAY_SCENE_H

#include "PlayGlobals.h"

#include <cstdint>

// ---- types ---------------------------------------------------------------

// States of the play state machine (m_nPlayState). No transition leads to 2.
enum PlayState_e {
    PLAYSTATE_PLAY = 0,         // riding; tally and timers run
    PLAYSTATE_TIME_OVER = 1,    // waiting for the rider to stop
    PLAYSTATE_CONTINUE = 3,     // the continue prompt with its countdown
    PLAYSTATE_CLEARED = 4,      // the stage was cleared: fade out
    PLAYSTATE_GAME_OVER = 5,    // waiting for the game-over picture
    PLAYSTATE_NAME_ENTRY = 6,   // entering a name into the ranking
    PLAYSTATE_FADING = 7        // fading out to the end of the run
};

// Stage index (m_nStageIndex).
enum PlayStage_e {
    PLAYSTAGE_1 = 0,      // stage 1 and the demonstration game (map 1)
    PLAYSTAGE_2 = 1,      // stage 2 (map 2)
    PLAYSTAGE_HOWTO = 2   // the how-to demonstration (map 0)
};

// Answers of CPlayScene::UpdatePlay.
enum PlayAnswer_e {
    PLAY_RUNNING = 0,
    PLAY_CONTINUE = 1,   // the continue prompt shows
    PLAY_CLEARED = 2,    // the stage was cleared
    PLAY_OVER = 3        // the game is over
};

// Voice kinds of the delivery lines (m_nVoiceKind).
enum PlayVoice_e {
    PLAYVOICE_NONE = 0,
    PLAYVOICE_SENDER = 1,    // the rider stopped at a sender
    PLAYVOICE_FAST = 2,      // delivered with more than 10 s left
    PLAYVOICE_IN_TIME = 3,   // delivered with 8 to 10 s left
    PLAYVOICE_LATE = 4       // delivered with 7 s or less
};

// The recordings the two recorded-input players load.
extern const char g_szHowToHistoryFile[];   // the how-to demonstration
extern const char g_szDemoHistoryFile[];    // the demonstration game

// ---- the play scene --------------------------------------------------------

class CPlayScene {
public:
    // Stage music track 7, then Create.
    CPlayScene();
    // Destroy.
    ~CPlayScene();

    // ---- objects (PlayScene.cpp) ----
    // Makes every play object in order and stores its pointer: delivery
    // queue (34), world, trigger cars, traffic (5 cars per row, queues of
    // 7), people, props, rider, ranking, head-up display, the how-to and
    // the demonstration players with their files.
    void Create();
    // Deletes what Create made, in the reverse order, nulling each pointer.
    void Destroy();

    // ---- per game and per run (PlayScene.cpp) ----
    // Per game: play time, divisor and delivery time base from the
    // difficulty; phases, play state, result and continues used cleared.
    void ResetGame();
    // The part every start shares: fade-in, every play object reset on the
    // map just selected, the run's words cleared.
    void StartCommon();
    // The recorded how-to run on map 0 (character 3, skin 0, right foot).
    void StartHowToDemo();
    // The recorded demonstration game on map 1 at start point 4.
    void StartDemoGame();
    // Stage 1 on map 1, target score 1500000.
    void StartStage1();
    // Stage 2 on map 2, target score 2000000.
    void StartStage2();

    // ---- the demonstrations (recorded input) ----
    // One how-to demonstration frame: 0 running, 1 ended.
    int UpdateHowToDemo(uint32_t t);
    // One demonstration-game frame: 0 running, 1 ended.
    int UpdateDemoGame(uint32_t t);
    // Writes the six input bytes into the board's inputs and updates the
    // world of a demonstration.
    void PlayDemoFrame(const uint8_t sample[6], uint32_t t);
    // The demonstration step of one sample: factory calibration and default
    // tuning for the frame, camera, eye, voice, PlayDemoFrame, tally, timers.
    void RunDemoStep(const uint8_t sample[6], uint32_t t);

    // ---- the stage frame (PlayFrame.cpp) ----
    // One stage frame; answers PlayAnswer_e.
    int UpdatePlay(uint32_t t);
    // Moves the rider and the camera arm; smooths the camera offset.
    void UpdateCamera();
    // Places target, eye and light; measures the distance moved.
    void UpdateEye();
    // The pending voice line: the rider's line, then the partner's reaction.
    void UpdateVoice();
    // One step of the intro camera walk while it runs.
    void UpdateIntroWalk();
    // Plays the stage track when it is not playing yet.
    void StartMusic();
    // Stops the stage track and moves on to the next of tracks 7, 8, 9.
    void StopMusic();
    // Look-at, the world, every play object, trick transfer, speed bonus;
    // the trigger cars and the traffic only with cars set.
    void UpdateWorld(uint32_t t, bool cars = true);
    // The steering-wheel force and the vibration level (wheel feedback).
    void UpdateWheelFeedback(uint32_t t);
    // One step of the play state machine; answers PlayAnswer_e.
    int StepPlayState(uint32_t t);

    // ---- clocks, score and bonuses (PlayFrame.cpp) ----
    // The bonus-time transfer and the one-second countdowns; 1 when the
    // time runs out, else 0.
    int UpdateTimers(uint32_t t);
    // One step of the score tally; 1 when a finished tally leaves the score
    // above the target, else 0.
    int UpdateScoreTally();
    // A pending time bonus of s seconds (replaces a pending one).
    void AddTimeBonus(int32_t seconds);
    // A pending trick bonus of p points (replaces a pending one).
    void AddTrickBonus(int32_t points);
    // Moves 100 points of the pending trick bonus into the score per frame.
    void TransferTrickBonus();
    // Raises the rider's top speed by v for 11 seconds.
    void StartSpeedBonus(float value);
    // Counts the speed bonus's seconds and ends it.
    void UpdateSpeedBonus(uint32_t t);

    // ---- deliveries (PlayFrame.cpp) ----
    // A sender handed over the current order: its countdown and score.
    void StartDelivery();
    // The countdown and pending score of a delivery of value v.
    void BeginDeliveryCountdown(float value);
    // The rider stopped at a sender or the awaited receiver.
    void GradeDelivery();
    // The grade of a carried delivery by the delivery seconds left.
    void GradeCarriedDelivery();
    // The receiver took the parcel.
    void CompleteDelivery();
    // The hand-over is over: the time runs again.
    void EndHandOver();
    // The delivery countdown ran out.
    void FailDelivery();

    // ---- continues (PlayFrame.cpp) ----
    // Asks the game flow for a paid continue; 1 when one was paid.
    int TryContinue(uint32_t t);
    // The full play time again after a paid continue.
    void RestartTime();

    // Straight distance (three axes) from g_vPlayerPos to a point.
    static float DistanceToPlayer(const CQXVector& p);

    // ---- the run's words, in this order ----
    uint32_t m_bIntroWalk;              // intro camera walk running
    uint32_t m_bTimeCountdown;          // time countdown running
    uint32_t m_bTimeOver;               // time over
    int32_t m_nPlayTime;                // play time of a stage in seconds (difficulty)
    int32_t m_nValueDivisor;            // 100: value / 100 = seconds
    int32_t m_nDeliveryTimeBase;        // delivery time base in seconds (difficulty)
    int32_t m_nDeliveryTimeReduction;   // seconds taken off the base, + 2 per delivery
    int32_t m_nTimeLeft;                // time left in seconds
    uint32_t m_bDeliveryCountdown;      // delivery countdown running
    int32_t m_nDeliverySeconds;         // delivery seconds left
    uint32_t m_bTally;                  // score tally running
    int32_t m_nTargetScore;             // target score of the stage
    int32_t m_nPendingScore;            // pending delivery score, counted in by the tally
    int32_t m_nScore;                   // score
    int32_t m_nPendingTimeBonus;        // pending time bonus in seconds
    int32_t m_nPendingTrickBonus;       // pending trick bonus in points
    int32_t m_nDeliveries;              // deliveries completed
    int32_t m_nOptionLayer;             // placement layer in use 0..5, + 1 per delivery
    uint32_t m_nSteerBarMode;           // steering-bar mode 0..4 (wheel feedback)
    uint32_t m_nSteerBarStep;           // steering-bar step (wheel feedback)
    float m_fLastDistance;              // distance moved on the ground in the last frame
    uint32_t m_nStartTime;              // ms of the run's start
    float m_fTotalDistance;             // sum of the speeds of all frames
    uint32_t m_bSpeedBonus;             // speed bonus active
    float m_fSpeedBonus;                // added to the rider's top speed
    uint32_t m_nSpeedBonusSeconds;      // speed bonus seconds elapsed
    int32_t m_nVoiceKind;               // PlayVoice_e
    uint32_t m_nVoicePhase;             // 0 rider line, 1 partner's reaction
    int32_t m_nContinues;               // continues used in this game
    CInputHistory* m_pHowToHistory;     // player of "history\howtogame.his"
    CInputHistory* m_pDemoHistory;      // player of "history\demogame.his"
    uint32_t m_nHowToPhase;             // 0 fade-in, 1 playing, 2 fade-out
    uint32_t m_nHowToPanel;             // 0 none, 1 accelerator, 2 brake
    uint32_t m_nDemoPhase;              // 0 fade-in, 1 playing
    uint32_t m_nPlayState;              // PlayState_e
    uint32_t m_bMusicPlaying;           // stage music playing
    int32_t m_nMusicTrack;              // stage music track 7..9
    uint32_t m_nPlayResult;             // 0 none, 2 stage cleared, 3 game over
    uint32_t m_nStageIndex;             // PlayStage_e

private:
    CPlayScene(const CPlayScene&);   // owns the play objects: never copied
    CPlayScene& operator=(const CPlayScene&);
};

// ---- making and deleting -------------------------------------------------------
// The game flow makes the play scene (with every play object) and the
// rider's effects when it loads its scenes and deletes them when it unloads
// them, through these four calls; tests make them the same way. A make
// deletes the object made before, so the pointer always holds one object
// or none; a free clears the pointer.
void MakePlayScene();
void FreePlayScene();
void MakePlayerEffect();
void FreePlayerEffect();

#endif
