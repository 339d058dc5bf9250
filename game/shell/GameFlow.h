// GameFlow.h: the game's top-level sequencer, its coins, credits and lamps.
//
// CGameFlow runs once per game frame: it wraps the rider's heading, counts
// coins and steps one of two state machines, the attract cycle between games
// (logo, title, how-to-play, the recorded how-to run or demonstration game,
// press start) or the game itself (how-to-play, character select, stage
// intros, stages, results, ending). It owns every screen object and the play
// scene; the four engine controls that all scenes and play objects share
// live as long as it does (the services make them with it). It registers
// the calls the play scene makes to it (FlowCalls.h), and it turns coin pulses into credits by the operator's coin mode, takes
// the price of starts and continues, draws the credit line and blinks the
// START and SELECT lamps.
#ifndef GAME_FLOW_H
#define GAME_FLOW_H

#include "Services.h"   // the shared engine controls the game flow's lifetime brackets

#include <cstdint>

class CTitleScene;
class CVisualScene;
class CSelectScene;
class CResultScene;

// ---- types ---------------------------------------------------------------

// States of the attract cycle (m_nAttractState).
enum AttractState_e {
    ATTRACT_LOGO = 0,         // the logo
    ATTRACT_TITLE = 1,        // the title with its character parade
    ATTRACT_HOWTOPLAY = 2,    // the how-to-play animation
    ATTRACT_HOWTO_RUN = 3,    // the recorded how-to run
    ATTRACT_DEMO_GAME = 4,    // the recorded demonstration game
    ATTRACT_LOOP_END = 5,     // one frame counting the demonstration
    ATTRACT_PRESS_START = 6   // a paid start fading to black
};

// States of the game (m_nGameState).
enum GameState_e {
    GAME_HOWTOPLAY = 0,   // the how-to-play animation (show-instruction setting on)
    GAME_SELECT = 1,      // character select
    GAME_INTRO1 = 2,      // the stage-1 intro
    GAME_INTRO2 = 3,      // the stage-2 intro
    GAME_STAGE = 4,       // a stage
    GAME_RESULT1 = 5,     // the first result screen
    GAME_RESULT2 = 6,     // the second result screen
    GAME_ENDING = 7       // the ending
};

// The scenes the game flow loads, a bit each, in the order they are made.
enum SceneSet_e {
    SCENE_PLAYER_EFFECT = 0x01,   // g_pPlayerEffect
    SCENE_TITLE = 0x02,           // g_pTitle
    SCENE_VISUAL = 0x04,          // g_pVisual
    SCENE_SELECT = 0x08,          // g_pSelect
    SCENE_PLAY = 0x10,            // g_pPlayScene, with every play object
    SCENE_RESULT = 0x20,          // g_pResult
    SCENES_ALL = 0x3F
};

// Modes of the game flow (m_nMode).
enum GameFlowMode_e {
    FLOW_ATTRACT = 0,
    FLOW_GAME = 1
};

// One text of the credit line: where it starts and what it says.
struct CreditText_t {
    int x;           // left end in pixels (the line lies at y 0)
    char text[32];   // the text as drawn
};

// ---- the game flow ---------------------------------------------------------

class CGameFlow {
public:
    // Attract and game state, mode and lamp phases cleared; the four engine
    // controls made through the services; the play scene's calls registered.
    CGameFlow();
    // The play scene's calls taken back; the four engine controls deleted
    // through the services, then the scenes.
    ~CGameFlow();

    // Makes the player effects, title, visual, select, play-scene and result
    // objects of set (SceneSet_e bits; the program loads them all), each
    // loading its assets and replacing one made before; answers 1.
    int LoadScenes(uint32_t set = SCENES_ALL);
    // Deletes title, visual, select, play scene, result and player effects
    // of set, clearing each pointer.
    void UnloadScenes(uint32_t set = SCENES_ALL);

    // The boot reset frame: every scene reset for a new game; states, mode,
    // the freeze flag, coin count, credits and the attract counters cleared
    // (the lamp phases are kept).
    void ResetAll();
    // Back to the attract cycle after a game, starting at the logo.
    void EnterAttract();
    // A game begins: the board's outputs to rest and the game's scenes reset.
    void EnterGame();

    // One game frame at now (ms).
    void Update(uint32_t now);
    // The attract state machine; non-zero when a game is to begin.
    int UpdateAttract(uint32_t now);
    // The game state machine; non-zero when the game is over.
    int UpdateGame(uint32_t now);
    // One step of the heading wrap: above 360 loses 360, negative gains 360.
    void WrapHeading(float* pHeading);
    // 1 when the attract cycle mutes sound and music this frame.
    int IsAttractMuted();

    // Every sound stopped.
    void StopAllSounds();
    // Every music clip stopped.
    void StopAllMusic();

    // ---- coins, credits and lamps ----
    // Counts a coin (or SERVICE) of this update into the credits.
    void CheckCoins();
    // 1 when a start can be paid (or free play is on).
    int CanStart();
    // Blinks START while a start can be paid; 1 when START paid one.
    int TryStart(uint32_t now);
    // 1 when a continue can be paid (or free play is on).
    int CanContinue();
    // Blinks START while a continue can be paid; 1 when START paid one.
    int TryContinue(uint32_t now);
    // The credit line with the start price (attract screens).
    void DrawCredits();
    // The credit line with the continue price (over the continue prompt).
    void DrawCreditsContinue();
    // Composes the credit line for a price; answers the number of texts (1 or 2).
    int MakeCreditLine(int price, CreditText_t texts[2]);
    // Blinks (on non-zero) or switches off the START lamp.
    void BlinkStartLamp(uint32_t now, int on);
    // Blinks (on non-zero) or switches off the SELECT lamp.
    void BlinkSelectLamp(uint32_t now, int on);

    uint32_t m_bCoinSeen;          // 1 when a coin or SERVICE came in this frame
    uint32_t m_nAttractState;      // AttractState_e
    uint32_t m_nGameState;         // GameState_e
    uint32_t m_nMode;              // GameFlowMode_e
    uint32_t m_nStartLampPhase;    // START lamp: 0 off, 1 on
    uint32_t m_nSelectLampPhase;   // SELECT lamp: 0 off, 1 on
    uint32_t m_nLoopCount;         // demonstrations since the last logo, 0..2
    uint32_t m_nDemoToggle;        // 0: the next demonstration is the how-to run; 1: the demonstration game
    uint32_t m_nAttractCycle;      // demonstrations modulo 4; the attract-sound setting reads it

private:
    // Blinks or stops one lamp with its phase and last toggle time.
    void BlinkLamp(uint32_t now, int on, uint32_t& phase, uint32_t& lastToggle, int select);
    // Pays a start or a continue of price minus 1 (settings word 8 or 9).
    int TryPay(uint32_t now, uint32_t priceMinus1);
    // Draws the credit line for a price.
    void DrawCreditLine(int price);
    // Locks (1) or unlocks (0) the sound and music libraries.
    void LockMedia(int flag);
};

// ---- globals -------------------------------------------------------------

extern CGameFlow* g_pGameFlow;   // the game's one game flow

// Makes the game flow into g_pGameFlow (deleting one made before) as the
// program's start-up does, and deletes it (with its scenes and the engine
// controls) as the shutdown does.
void MakeGameFlow();
void FreeGameFlow();

// The shared engine controls (g_pModelControl, g_pDraw3D, g_pObjControl,
// g_pOptControl, Services.h) are made through the services when the game
// flow is made and deleted when it goes.

// The scenes, made by CGameFlow::LoadScenes and deleted by UnloadScenes
// (the play scene and the rider's effects are the play module's objects:
// g_pPlayScene and g_pPlayerEffect, PlayGlobals.h).
extern CTitleScene* g_pTitle;
extern CVisualScene* g_pVisual;
extern CSelectScene* g_pSelect;
extern CResultScene* g_pResult;

// Credits (at most 99) and the coins counted towards the next credit in the
// coin modes that take several coins; both cleared by ResetAll.
extern int32_t g_nCredits;
extern int32_t g_nCoinCount;

// Last toggle times (ms) of the START and SELECT lamps; 0 at start.
extern uint32_t g_nStartLampTime;
extern uint32_t g_nSelectLampTime;

#endif
