// GameFlow.cpp: the game flow's state machines, its coins, credits and lamps.
//
// Every call into a screen or the play scene goes through one small function
// of the "scene calls" section below, so the state machines read as the
// sequence they run. A scene that has not been made (before LoadScenes, or
// in a test that runs the flow alone) answers "done" at once, which keeps
// the flow moving instead of touching a null object.
#include "GameFlow.h"

#include "Boot.h"          // DrawGridText: the credit line
#include "GameConfig.h"    // g_pConfig: free play, coin mode, prices, total coins
#include "Services.h"      // g_pFont, g_pSound, g_pMusic, g_pIO, the engine controls
#include "ResultScene.h"   // CResultScene
#include "Sarrik.h"        // g_bKeyExc, the lamps, initialize
#include "SelectScene.h"   // CSelectScene
#include "SoundSlots.h"    // the named sound slots
#include "TitleScene.h"    // CTitleScene
#include "VisualScene.h"   // CVisualScene

#include "FlowCalls.h"      // the calls the play scene makes to the game flow
#include "PlayGlobals.h"    // g_fHeading, g_bFreeze, StopPlayLoopSounds
#include "PlayScene.h"      // CPlayScene
#include "PlayerEffect.h"   // CPlayerEffect

#include "Dashen.h"   // lock, stopAll
#include "Lumeth.h"   // lock, playSound, stopSoundAll
#include "QXFont.h"   // the credit line's colour

#include <cstdio>

// ---- globals -------------------------------------------------------------

CGameFlow* g_pGameFlow = nullptr;

CTitleScene* g_pTitle = nullptr;
CVisualScene* g_pVisual = nullptr;
CSelectScene* g_pSelect = nullptr;
CResultScene* g_pResult = nullptr;

int32_t g_nCredits = 0;
int32_t g_nCoinCount = 0;

uint32_t g_nStartLampTime = 0;
uint32_t g_nSelectLampTime = 0;

// ---- constants -----------------------------------------------------------

static const int32_t kMaxCredits = 99;                            // the credit line has two digits
static const unsigned kCoinSound = SND_COIN;                      // the coin chime
static const int kLastCreditsPerCoinMode = 6;                     // modes 0..6 give 7..1 credits a coin
static const int kLastCoinMode = 21;                              // modes 7..21 take 2..16 coins a credit
static const uint32_t kLampOffMs = 120;                           // a blinking lamp stays off this long
static const uint32_t kLampOnMs = 240;                            // and on this long
static const float kCreditColour[3] = {1.0f, 0.8471f, 0.1294f};   // the credit line's yellow
static const int kCreditSize = 20;                                // glyph size and gap of the credit line

// ---- scene calls -----------------------------------------------------------

// The title scene: logo, title and press start.
static int StepLogo(uint32_t now) { return g_pTitle ? g_pTitle->UpdateLogo(now) : 1; }
static int StepTitle(uint32_t now) { return g_pTitle ? g_pTitle->UpdateTitle(now) : 1; }
static int StepPressStart(uint32_t now) { return g_pTitle ? g_pTitle->UpdatePressStart(now) : 1; }
static void ResetLogo()
{
    if (g_pTitle) g_pTitle->ResetLogo();
}
static void ResetTitle()
{
    if (g_pTitle) g_pTitle->ResetTitle();
}
static void ResetTitleScene()
{
    if (g_pTitle) g_pTitle->Reset();
}
static void BeginPressStart()
{
    if (g_pTitle) g_pTitle->BeginPressStart();
}

// The visual scene: how-to-play, the two intros and the ending.
static int StepHowToPlay(uint32_t now) { return g_pVisual ? g_pVisual->UpdateHowToPlay(now) : 1; }
static int StepIntro(uint32_t now) { return g_pVisual ? g_pVisual->UpdateIntro(now) : 1; }
static int StepIntro2(uint32_t now) { return g_pVisual ? g_pVisual->UpdateIntro2(now) : 1; }
static int StepEnding(uint32_t now) { return g_pVisual ? g_pVisual->UpdateEnding(now) : 1; }
static void ResetHowToPlay()
{
    if (g_pVisual) g_pVisual->ResetHowToPlay();
}
static void ResetVisualScene()
{
    if (g_pVisual) g_pVisual->Reset();
}
static void ResetIntro()
{
    if (g_pVisual) g_pVisual->ResetIntro();
}
static void ResetEnding()
{
    if (g_pVisual) g_pVisual->ResetEnding();
}

// The character select screen.
static int StepSelect(uint32_t now) { return g_pSelect ? g_pSelect->Update(now) : 1; }
static void ResetSelect()
{
    if (g_pSelect) g_pSelect->Reset();
}

// The result screens.
static int StepResult1(uint32_t now) { return g_pResult ? g_pResult->UpdateResult1(now) : 1; }
static int StepResult2(uint32_t now) { return g_pResult ? g_pResult->UpdateResult2(now) : 1; }
static void ResetResult1()
{
    if (g_pResult) g_pResult->ResetResult1();
}
static void ResetResult2()
{
    if (g_pResult) g_pResult->ResetResult2();
}
static void ResetResultScene()
{
    if (g_pResult) g_pResult->Reset();
}

// The play scene: the demonstrations and the stages. Without one a stage
// counts as cleared, and as the second, so a game runs through to its end.
static int StepHowToDemo(uint32_t now) { return g_pPlayScene ? g_pPlayScene->UpdateHowToDemo(now) : 1; }
static int StepDemoGame(uint32_t now) { return g_pPlayScene ? g_pPlayScene->UpdateDemoGame(now) : 1; }
static int StepPlay(uint32_t now) { return g_pPlayScene ? g_pPlayScene->UpdatePlay(now) : PLAY_CLEARED; }
static void ResetPlayGame()
{
    if (g_pPlayScene) g_pPlayScene->ResetGame();
}
static void StartHowToDemo()
{
    if (g_pPlayScene) g_pPlayScene->StartHowToDemo();
}
static void StartDemoGame()
{
    if (g_pPlayScene) g_pPlayScene->StartDemoGame();
}
static void StartStage1()
{
    if (g_pPlayScene) g_pPlayScene->StartStage1();
}
static void StartStage2()
{
    if (g_pPlayScene) g_pPlayScene->StartStage2();
}
// The play scene's stage index: 0 stage 1, 1 stage 2.
static uint32_t GetStageIndex() { return g_pPlayScene ? g_pPlayScene->m_nStageIndex : static_cast<uint32_t>(PLAYSTAGE_2); }

// Every scene reset for a new game (the boot reset frame).
static void ResetScenesForNewGame()
{
    if (g_pPlayerEffect) g_pPlayerEffect->Reset();
    ResetTitleScene();
    ResetVisualScene();
    ResetSelect();
    ResetPlayGame();
    ResetResultScene();
}

// ---- the calls of the play scene -------------------------------------------

// The game flow's coin-seen flag.
static uint32_t FlowCoinSeen() { return g_pGameFlow != nullptr ? g_pGameFlow->m_bCoinSeen : 0; }

static int FlowPayContinueCall(uint32_t now) { return g_pGameFlow != nullptr ? g_pGameFlow->TryContinue(now) : 0; }

static void FlowBlinkSelectLampCall(uint32_t now, int on)
{
    if (g_pGameFlow != nullptr) g_pGameFlow->BlinkSelectLamp(now, on);
}

// The select screen's field of a choice, or null without a select screen.
static uint32_t* ChoiceField(int choice)
{
    if (g_pSelect == nullptr) return nullptr;
    switch (choice) {
    case CHOICE_CHARACTER: return &g_pSelect->m_nCharacter;
    case CHOICE_SKIN: return &g_pSelect->m_nSkin;
    case CHOICE_FOOT: return &g_pSelect->m_nFoot;
    default: return nullptr;
    }
}

static int FlowGetChoice(int choice)
{
    const uint32_t* field = ChoiceField(choice);
    return field ? static_cast<int>(*field) : 0;
}

static void FlowSetChoice(int choice, int value)
{
    uint32_t* field = ChoiceField(choice);
    if (field) *field = static_cast<uint32_t>(value);
}

// What the play scene reaches of the game flow, registered while it exists.
static const PlayFlowCalls_t s_FlowCalls = {FlowCoinSeen, FlowPayContinueCall, FlowBlinkSelectLampCall,
                                            FlowGetChoice, FlowSetChoice};

// ---- construction and scenes -------------------------------------------------

// Deletes the object p holds and clears p.
template <class T>
static void Free(T*& p)
{
    delete p;
    p = nullptr;
}

// A new object into p, the one made before deleted first.
template <class T>
static void Remake(T*& p)
{
    Free(p);
    p = new T;
}

CGameFlow::CGameFlow()
    : m_bCoinSeen(0), m_nAttractState(0), m_nGameState(0), m_nMode(0), m_nStartLampPhase(0),
      m_nSelectLampPhase(0), m_nLoopCount(0), m_nDemoToggle(0), m_nAttractCycle(0)
{
    ServicesMake(SERVICE_CONTROLS);
    SetPlayFlowCalls(&s_FlowCalls);
}

CGameFlow::~CGameFlow()
{
    SetPlayFlowCalls(nullptr);
    ServicesFree(SERVICE_CONTROLS);
    UnloadScenes();
}

int CGameFlow::LoadScenes(uint32_t set)
{
    if (set & SCENE_PLAYER_EFFECT) MakePlayerEffect();
    if (set & SCENE_TITLE) Remake(g_pTitle);
    if (set & SCENE_VISUAL) Remake(g_pVisual);
    if (set & SCENE_SELECT) Remake(g_pSelect);
    if (set & SCENE_PLAY) MakePlayScene();
    if (set & SCENE_RESULT) Remake(g_pResult);
    return 1;
}

void CGameFlow::UnloadScenes(uint32_t set)
{
    if (set & SCENE_TITLE) Free(g_pTitle);
    if (set & SCENE_VISUAL) Free(g_pVisual);
    if (set & SCENE_SELECT) Free(g_pSelect);
    if (set & SCENE_PLAY) FreePlayScene();
    if (set & SCENE_RESULT) Free(g_pResult);
    if (set & SCENE_PLAYER_EFFECT) FreePlayerEffect();
}

void MakeGameFlow()
{
    FreeGameFlow();
    g_pGameFlow = new CGameFlow;
}

void FreeGameFlow() { Free(g_pGameFlow); }

void CGameFlow::ResetAll()
{
    ResetScenesForNewGame();
    m_bCoinSeen = 0;
    m_nAttractState = ATTRACT_LOGO;
    m_nGameState = GAME_HOWTOPLAY;
    m_nMode = FLOW_ATTRACT;
    g_bFreeze = 0;
    g_nCoinCount = 0;
    g_nCredits = 0;
    m_nLoopCount = 0;
    m_nDemoToggle = 0;
    m_nAttractCycle = 0;
}

void CGameFlow::EnterAttract()
{
    ResetTitleScene();
    ResetHowToPlay();
    ResetPlayGame();
    m_nAttractState = ATTRACT_LOGO;
    m_nLoopCount = 0;
    m_nDemoToggle = 0;
    m_nAttractCycle = 0;
}

void CGameFlow::EnterGame()
{
    g_pIO->initialize();
    ResetHowToPlay();
    ResetVisualScene();
    ResetSelect();
    ResetPlayGame();
    ResetResultScene();
    m_nGameState = g_pConfig->GetSettings()->showInstruction != 0 ? GAME_HOWTOPLAY : GAME_SELECT;
    g_bFreeze = 0;
}

// ---- the frame -------------------------------------------------------------

void CGameFlow::Update(uint32_t now)
{
    WrapHeading(&g_fHeading);
    CheckCoins();
    if (m_nMode == FLOW_ATTRACT) {
        if (UpdateAttract(now)) {
            m_nMode = FLOW_GAME;
            EnterGame();
        }
    } else {
        if (UpdateGame(now)) {
            m_nMode = FLOW_ATTRACT;
            EnterAttract();
        }
    }
}

void CGameFlow::WrapHeading(float* pHeading)
{
    if (*pHeading > 360.0f)
        *pHeading -= 360.0f;
    else if (*pHeading < 0.0f)
        *pHeading += 360.0f;
}

// Attract sound 2 is silent throughout; 1 sounds only in the fourth cycle.
int CGameFlow::IsAttractMuted()
{
    const uint32_t setting = g_pConfig->GetSettings()->attractSound;
    return setting == 2 || (setting == 1 && m_nAttractCycle != 3);
}

void CGameFlow::LockMedia(int flag)
{
    g_pSound->lock(flag);
    g_pMusic->lock(flag);
}

int CGameFlow::UpdateAttract(uint32_t now)
{
    LockMedia(IsAttractMuted());
    // The attract screens see no button: START would cut them short.
    const uint8_t keys = g_bKeyExc;
    g_bKeyExc = 0;

    switch (m_nAttractState) {
    case ATTRACT_LOGO:
        if (StepLogo(now)) {
            m_nAttractState = ATTRACT_TITLE;
            ResetTitle();
        }
        break;
    case ATTRACT_TITLE:
        if (StepTitle(now)) {
            m_nAttractState = ATTRACT_HOWTOPLAY;
            ResetHowToPlay();
        }
        break;
    case ATTRACT_HOWTOPLAY:
        if (StepHowToPlay(now)) {
            if (m_nDemoToggle == 1) {
                m_nAttractState = ATTRACT_DEMO_GAME;
                m_nDemoToggle = 0;
                StartDemoGame();
            } else {
                m_nAttractState = ATTRACT_HOWTO_RUN;
                m_nDemoToggle = 1;
                StartHowToDemo();
            }
        }
        break;
    case ATTRACT_HOWTO_RUN:
        if (StepHowToDemo(now)) m_nAttractState = ATTRACT_LOOP_END;
        break;
    case ATTRACT_DEMO_GAME:
        if (StepDemoGame(now)) m_nAttractState = ATTRACT_LOOP_END;
        break;
    case ATTRACT_LOOP_END:
        m_nLoopCount++;
        if (m_nLoopCount < 3) {
            m_nAttractState = ATTRACT_TITLE;
            ResetTitle();
        } else {
            m_nAttractState = ATTRACT_LOGO;
            m_nLoopCount = 0;
            ResetLogo();
        }
        m_nAttractCycle = (m_nAttractCycle + 1) % 4;
        break;
    case ATTRACT_PRESS_START:
        // The paid start fades out with sound and the buttons back.
        g_bKeyExc = keys;
        LockMedia(0);
        return StepPressStart(now);
    default:
        break;
    }

    g_bKeyExc = keys;

    // A coin cuts any attract screen or demonstration short.
    if (m_nAttractState != ATTRACT_TITLE && m_bCoinSeen) {
        m_nAttractState = ATTRACT_TITLE;
        ResetTitle();
        StopPlayLoopSounds();
        StopAllMusic();
    }
    if (TryStart(now) && m_nAttractState != ATTRACT_PRESS_START) {
        m_nAttractState = ATTRACT_PRESS_START;
        BeginPressStart();
        StopPlayLoopSounds();
        StopAllMusic();
    }

    LockMedia(0);
    DrawCredits();
    return 0;
}

int CGameFlow::UpdateGame(uint32_t now)
{
    switch (m_nGameState) {
    case GAME_HOWTOPLAY:
        if (StepHowToPlay(now)) {
            m_nGameState = GAME_SELECT;
            ResetSelect();
        }
        break;
    case GAME_SELECT:
        if (StepSelect(now)) {
            m_nGameState = GAME_INTRO1;
            ResetIntro();
        }
        break;
    case GAME_INTRO1:
        if (StepIntro(now)) {
            m_nGameState = GAME_STAGE;
            StartStage1();
        }
        break;
    case GAME_INTRO2:
        if (StepIntro2(now)) {
            m_nGameState = GAME_STAGE;
            StartStage2();
        }
        break;
    case GAME_STAGE:
        switch (StepPlay(now)) {
        case PLAY_CONTINUE:
            DrawCreditsContinue();
            break;
        case PLAY_CLEARED:
            m_nGameState = GAME_RESULT1;
            ResetResult1();
            break;
        case PLAY_OVER:
            return 1;
        default:
            break;
        }
        break;
    case GAME_RESULT1:
        if (StepResult1(now)) {
            m_nGameState = GAME_RESULT2;
            ResetResult2();
        }
        break;
    case GAME_RESULT2:
        if (StepResult2(now)) {
            if (GetStageIndex() != 0) {
                m_nGameState = GAME_ENDING;
                ResetEnding();
            } else {
                m_nGameState = GAME_INTRO2;
                ResetIntro();
            }
        }
        break;
    case GAME_ENDING:
        if (StepEnding(now)) return 1;
        break;
    default:
        break;
    }
    return 0;
}

void CGameFlow::StopAllSounds()
{
    g_pSound->stopSoundAll();
}

void CGameFlow::StopAllMusic()
{
    g_pMusic->stopAll();
}

// ---- coins and credits -------------------------------------------------------

void CGameFlow::CheckCoins()
{
    if (!(g_bKeyExc & (SARRIK_KEY_COIN | SARRIK_KEY_SERVICE))) {
        m_bCoinSeen = 0;
        return;
    }
    m_bCoinSeen = 1;
    GameSettings_t* settings = g_pConfig->GetSettings();
    const uint32_t mode = settings->coinMode;
    if (mode <= static_cast<uint32_t>(kLastCreditsPerCoinMode)) {
        // Coins left over from a several-coins mode convert at this rate too.
        const int32_t perCoin = 7 - static_cast<int32_t>(mode);
        g_nCredits += perCoin * (g_nCoinCount + 1);
        g_nCoinCount = 0;
    } else if (mode <= static_cast<uint32_t>(kLastCoinMode)) {
        g_nCoinCount++;
        if (g_nCoinCount >= static_cast<int32_t>(mode) - 5) {
            g_nCredits++;
            g_nCoinCount = 0;
        }
    }
    settings->totalCoins++;
    g_pConfig->Save();
    if (g_nCredits > kMaxCredits) g_nCredits = kMaxCredits;
    g_pSound->playSound(kCoinSound, 0);
}

// Compared in 64 bits so that no stored price can turn the test around.
int CGameFlow::CanStart()
{
    const GameSettings_t* settings = g_pConfig->GetSettings();
    return settings->freePlay != 0 || static_cast<int64_t>(g_nCredits) > static_cast<int64_t>(settings->startCredits);
}

int CGameFlow::CanContinue()
{
    const GameSettings_t* settings = g_pConfig->GetSettings();
    return settings->freePlay != 0 ||
           static_cast<int64_t>(g_nCredits) > static_cast<int64_t>(settings->continueCredits);
}

// The price is taken in free play too, but never below no credits.
int CGameFlow::TryPay(uint32_t now, uint32_t priceMinus1)
{
    BlinkStartLamp(now, 1);
    if (!(g_bKeyExc & SARRIK_KEY_START)) return 0;
    BlinkStartLamp(now, 0);
    const int64_t left = static_cast<int64_t>(g_nCredits) - (static_cast<int64_t>(priceMinus1) + 1);
    g_nCredits = left > 0 ? static_cast<int32_t>(left) : 0;
    return 1;
}

int CGameFlow::TryStart(uint32_t now)
{
    if (!CanStart()) return 0;
    return TryPay(now, g_pConfig->GetSettings()->startCredits);
}

int CGameFlow::TryContinue(uint32_t now)
{
    if (!CanContinue()) return 0;
    return TryPay(now, g_pConfig->GetSettings()->continueCredits);
}

// ---- the credit line ---------------------------------------------------------

int CGameFlow::MakeCreditLine(int price, CreditText_t texts[2])
{
    const GameSettings_t* settings = g_pConfig->GetSettings();
    const uint32_t mode = settings->coinMode;
    if (settings->freePlay != 0) {
        texts[0].x = 500;
        std::snprintf(texts[0].text, sizeof texts[0].text, "FREE PLAY");
        return 1;
    }
    if (mode >= static_cast<uint32_t>(kLastCreditsPerCoinMode) + 1 && mode <= static_cast<uint32_t>(kLastCoinMode)) {
        const int coins = static_cast<int>(mode) - 5;
        if (price == 1) {
            texts[0].x = 400;
            std::snprintf(texts[0].text, sizeof texts[0].text, "CREDIT(S)%02d %02d/%02d", g_nCredits, g_nCoinCount,
                          coins);
            return 1;
        }
        texts[0].x = 270;
        std::snprintf(texts[0].text, sizeof texts[0].text, "CREDIT(S)%02d/%02d", g_nCredits, price);
        texts[1].x = 470;
        std::snprintf(texts[1].text, sizeof texts[1].text, "COIN(S)%02d/%02d", g_nCoinCount, coins);
        return 2;
    }
    // Modes 0 to 6 (and a mode outside the table, which counts no coin
    // towards a credit) show the credits alone.
    if (price == 1) {
        texts[0].x = 475;
        std::snprintf(texts[0].text, sizeof texts[0].text, "CREDIT(S) %02d", g_nCredits);
    } else {
        texts[0].x = 430;
        std::snprintf(texts[0].text, sizeof texts[0].text, "CREDIT(S) %02d/%02d", g_nCredits, price);
    }
    return 1;
}

void CGameFlow::DrawCreditLine(int price)
{
    CreditText_t texts[2];
    const int count = MakeCreditLine(price, texts);
    g_pFont->fontColor(kCreditColour[0], kCreditColour[1], kCreditColour[2]);
    for (int i = 0; i < count; i++) DrawGridText(texts[i].x, 0, texts[i].text, 0, kCreditSize);
    g_pFont->fontColor(1.0f, 1.0f, 1.0f);
}

void CGameFlow::DrawCredits()
{
    DrawCreditLine(static_cast<int>(g_pConfig->GetSettings()->startCredits) + 1);
}

void CGameFlow::DrawCreditsContinue()
{
    DrawCreditLine(static_cast<int>(g_pConfig->GetSettings()->continueCredits) + 1);
}

// ---- lamps -------------------------------------------------------------------

// A lamp that blinks flips on the first frame strictly past its phase's length.
void CGameFlow::BlinkLamp(uint32_t now, int on, uint32_t& phase, uint32_t& lastToggle, int select)
{
    if (on) {
        const uint32_t length = phase ? kLampOnMs : kLampOffMs;
        if (now - lastToggle <= length) return;
        lastToggle = now;
        phase = phase ? 0 : 1;
    } else {
        if (!phase) return;
        phase = 0;
    }
    if (select)
        g_pIO->selectLamp(static_cast<int>(phase));
    else
        g_pIO->startLamp(static_cast<int>(phase));
}

void CGameFlow::BlinkStartLamp(uint32_t now, int on)
{
    BlinkLamp(now, on, m_nStartLampPhase, g_nStartLampTime, 0);
}

void CGameFlow::BlinkSelectLamp(uint32_t now, int on)
{
    BlinkLamp(now, on, m_nSelectLampPhase, g_nSelectLampTime, 1);
}
