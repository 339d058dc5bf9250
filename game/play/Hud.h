// Hud.h: the head-up display of a run.
//
// CHud draws everything on the screen of a run that is not the 3D world:
// score, time, speed, the carried delivery's value, the gift picture of the
// current order, the direction arrow above the rider with its target mark,
// the mini-map, the delivery countdown and the mission, hurry-up, wrong-way,
// exclamation and bonus texts; the play scene also has it draw the continue
// screen, the game-over picture and the how-to panels.
//
// The play scene and the other play objects make requests by writing the
// element words below (value panel hidden, score burst, gift phase, arrow
// colour mode, mission and exclamation pictures, bonus seconds, start
// message); each element acts on its word in the next DrawAll. Pictures are
// animated QX3 models in the sprite camera's screen mode; numbers go
// through the boot's texture fonts.
#ifndef HUD_H
#define HUD_H

#include <cstdint>

class CQXModel;
class CQXEffDraw2D;
class CQXEffMiniMap;

// ---- types ---------------------------------------------------------------

// Bursts the score burst shows at most.
const uint32_t HUD_BURST_COUNT = 10;
// Seconds of the continue countdown.
const int32_t HUD_CONTINUE_SECONDS = 15;

// Gift picture phases (m_nGiftPhase), set by the people and the play scene.
enum HudGiftPhase_e {
    HUD_GIFT_OFF = 0,
    HUD_GIFT_IN = 1,         // runs to frame 10 and stops
    HUD_GIFT_WAIT = 2,       // loops 10..20
    HUD_GIFT_SHOW = 3,       // runs to frame 43 and stops
    HUD_GIFT_DISTANCE = 4,   // loops 43..53 with the distance shown
    HUD_GIFT_FAILED = 5,     // 53..74, then off
    HUD_GIFT_DONE = 6        // 74..115, then off
};

// Arrow colour modes (m_nArrowMode): 0 off, then by the destination's
// distance and the delivery seconds left.
enum HudArrowMode_e {
    HUD_ARROW_OFF = 0,
    HUD_ARROW_YELLOW = 1,   // far
    HUD_ARROW_GREEN = 2,    // under 1000
    HUD_ARROW_NEAR = 3,     // under 800: green, the arrow animates
    HUD_ARROW_HURRY = 4     // fewer than 6 delivery seconds: red, animates
};

// Phases of the continue screen.
enum HudContinuePhase_e {
    HUD_CONTINUE_IN = 0,      // the picture comes in
    HUD_CONTINUE_COUNT = 1,   // the countdown runs
    HUD_CONTINUE_OUT = 2      // the picture goes out
};

// ---- the head-up display -----------------------------------------------------

class CHud {
public:
    // Clears the pointers, loads every picture, Reset.
    CHud();
    // Deletes every model and texture object.
    ~CHud();

    // Loads the 23 assets in their order.
    void Load();
    // Start of each run: every element to its start.
    void Reset();
    // Every element of a stage or demonstration frame at t (ms).
    void DrawAll(uint32_t t);
    // The continue screen: 1 when its countdown has ended and the picture
    // has run out.
    int DrawContinue(uint32_t t);
    // The game-over picture: 1 once it has run out.
    int DrawGameOver(uint32_t t);
    // The how-to panel (brake 0 accelerator, 1 brake): 1 each time it has
    // run out.
    int DrawHowToPanel(uint32_t brake, uint32_t t);
    // The continue screen back to its start (countdown 15).
    void ResetContinue();
    // The direction arrow off and its target mark back to the start.
    void ResetArrow();
    // The wrong-way element off, measuring from the destination's distance.
    void ResetWrongWay();
    // The hurry-up sign off.
    void ResetHurryUp();
    // A delivery started: the arrow in colour mode 1, the wrong-way and
    // hurry-up elements restarted, the value panel shown.
    void StartDelivery();

    // ---- the pictures ----
    CQXModel* m_pScorePanel;       // "gl\etc\score\score_ani.qx3"
    CQXModel* m_pValuePanel;       // "gl\etc\score\rate_ani.qx3"
    CQXModel* m_pGear;             // "gl\etc\gear\gear_ani.qx3"
    CQXModel* m_pScoreBurst;       // "gl\etc\score\ef_score_ani.qx3"
    CQXModel* m_pSpeedBar;         // "gl\etc\speedbar\speedbar_ani.qx3"
    CQXEffDraw2D* m_pMap1;         // "gl\minimap\minimap_01.tga"
    CQXEffDraw2D* m_pMap2;         // "gl\minimap\minimap_02.tga"
    CQXEffDraw2D* m_pMapFrame;     // "gl\minimap\minimap_back.tga"
    CQXModel* m_pMapRider;         // "gl\minimap\minimap_arrow.qx3"
    CQXModel* m_pMapTarget;        // "gl\minimap\minimap_alarm.qx3"
    CQXEffMiniMap* m_pMiniMap;     // the mini-map window
    CQXModel* m_pArrow;            // "gl\etc\arrow\arrow_ani.qx3"
    CQXModel* m_pGiftLeft;         // "gl\mission\gift\gift_l_ani.qx3"
    CQXModel* m_pGiftRight;        // "gl\mission\gift\gift_r_ani.qx3"
    CQXModel* m_pPanelAccel;       // "gl\visual\howtogame\accelerator.qx3"
    CQXModel* m_pPanelBrake;       // "gl\visual\howtogame\brake.qx3"
    CQXModel* m_pInfo;             // "gl\visual\intro\info\info.qx3"
    CQXModel* m_pWrongWaySign;     // "gl\etc\text\wrong_way.qx3"
    CQXModel* m_pExclamationPic;   // "gl\etc\text\exclamation.qx3"
    CQXModel* m_pMissionPic;       // "gl\etc\text\mission.qx3"
    CQXModel* m_pHurryUpSign;      // "gl\etc\text\hurryup.qx3"
    CQXModel* m_pContinuePic;      // "gl\etc\text\continue.qx3"
    CQXModel* m_pGameOverPic;      // "gl\etc\text\gameover.qx3"

    // ---- the element words ----
    uint32_t m_bValueHidden;                   // 1: the value panel goes (or stays) down
    uint32_t m_bScoreBurst;                    // 1: the score burst runs
    uint32_t m_nBurstCount;                    // bursts started, 0..10
    uint32_t m_nBurstFrame[HUD_BURST_COUNT];   // frame of each burst
    uint32_t m_nGiftPhase;                     // HudGiftPhase_e
    uint32_t m_nGiftFrame;                     // the gift picture's frame
    uint32_t m_nArrowMode;                     // HudArrowMode_e
    uint32_t m_nArrowFrame;                    // the arrow's frame counter, 0..21
    float m_fArrowR, m_fArrowG, m_fArrowB;     // the arrow's colour
    uint32_t m_nMarkState;                     // target mark 0 off, 1 at the rider, 2 and 3 at the destination
    uint32_t m_nMarkLoops;                     // the mark's loops in state 1
    uint32_t m_nMarkFrame;                     // the mark's frame
    uint32_t m_bStartMessage;                  // 1: the stage-start message shows
    uint32_t m_bWrongWay;                      // 1: the wrong-way sign shows
    float m_fApproachDistance;                 // destination distance at the last approach
    float m_fLastDistance;                     // destination distance of the last frame
    uint32_t m_bWrongWayVoice;                 // 1: a wrong-way narration has been played
    uint32_t m_nWrongWayVoiceSlot;             // its sound slot
    uint32_t m_bHurryUp;                       // 1: the hurry-up sign shows
    uint32_t m_nHurryUpLoops;                  // its loops
    int32_t m_nHurryUpSecond;                  // delivery second the sign last started at, -1 none
    uint32_t m_nContinuePhase;                 // HudContinuePhase_e
    int32_t m_nContinueCount;                  // continue countdown in seconds
    int32_t m_nExclamation;                    // exclamation picture's skin, -1 none
    int32_t m_nMission;                        // mission picture's skin, -1 none
    int32_t m_nBonusSeconds;                   // bonus seconds shown, 0 none
    int32_t m_nBonusShown;                     // seconds the bonus has shown

private:
    // The elements of DrawAll, in their order.
    void DrawScore(uint32_t t);
    void DrawScoreBurst(uint32_t t);
    void DrawTime(uint32_t t);
    void DrawSpeed();
    void DrawGift(uint32_t t);
    void DrawArrow(uint32_t t);
    void DrawDeliverySeconds();
    void DrawWrongWay(uint32_t t);
    void DrawHurryUp();
    void DrawStartMessage();
    void DrawMission(uint32_t t);
    void DrawExclamation(uint32_t t);
    void DrawBonus(uint32_t t);
    void DrawMiniMap();

    CHud(const CHud&);
    CHud& operator=(const CHud&);
};

#endif
