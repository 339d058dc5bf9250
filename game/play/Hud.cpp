// Hud.cpp: the elements of the head-up display.
//
// Every element keeps its own module-level time of its last step and
// compares unsigned millisecond differences with its period; those times
// are kept between runs (HudTimes_t). The element words are written by the
// play scene and the other play objects and acted on in the next DrawAll.
#include "Hud.h"

#include <cmath>
#include <string>

#include "DeliveryOrder.h"
#include "DeliveryQueue.h"   // g_pDeliveryQueue: the current order
#include "GameConfig.h"      // g_pConfig: the intro language
#include "HudPictures.h"     // g_szHudPictures, g_afValuePanelOffset
#include "PlayGlobals.h"     // g_vPlayerPos, g_fHeading, the destination functions
#include "PlayScene.h"
#include "PlayText.h"        // DrawPlayText
#include "ScreenPicture.h"   // LoadScreenPicture, DrawScreenPicture
#include "Services.h"        // g_pFontText, g_pFontNum, g_pFontDigit, g_pDraw25D, g_pDraw3D, g_pSound
#include "SoundSlots.h"      // the named sound slots

#include "Lumeth.h"
#include "QXEffDraw25D.h"
#include "QXEffDraw2D.h"
#include "QXEffDraw3D.h"
#include "QXEffMiniMap.h"
#include "QXGL.h"
#include "QXMath.h"   // fastRandom
#include "QXModel.h"
#include "Sarrik.h"   // g_bKeyExc

// ---- constants -------------------------------------------------------------

static const uint32_t kSoundHurryUp = SND_HURRY_UP;             // the hurry-up sign
static const uint32_t kSoundGameOver = SND_GAME_OVER;           // the game-over picture starts
static const uint32_t kSoundContinueTick = SND_CONTINUE_TICK;   // one second off the continue countdown
static const int kWrongWayVoiceFirst = SND_WRONG_WAY_FIRST;     // narration slots 24..26
static const int kWrongWayVoiceEnd = SND_WRONG_WAY_END;

// Depth of the signs that stand in front of the other pictures.
static const float kSignDepth = 120.0f;
// Height of the direction arrow and its target mark above their point.
static const float kArrowLift = 9.3f;

const float g_afValuePanelOffset[HUD_VALUE_PANEL_FRAMES] = {
    -9.3924f,
    -9.3924f,
    -9.3924f,
    -9.3924f,
    -9.3924f,
    -9.3924f,
    -9.3924f,
    -9.3924f,
    -9.3924f,
    -9.3924f,
    -9.3924f,
    -15.6384f,
    -21.8845f,
    -28.1306f,
    -34.3767f,
    -40.6227f,
    -46.8688f,
    -53.1149f,
    -59.3610f,
    -65.6070f,
    -71.8531f,
    -70.8345f,
    -69.8159f,
    -68.7973f,
    -67.7786f,
    -66.7600f,
    -65.7414f,
    -64.7228f,
    -63.7042f,
};

// The mini-map: the screen, its window and the world it shows.
static const Eff_MiniMapSet_t kMiniMapSet = {640, 480, 510, 135, 120, 200, 13, 5500.0f, 3400.0f};
static const float kMiniMapStage1Offset = 3200.0f;   // the stage 1 map image starts this far up

// Looks of the texts.
static const PlayTextStyle_t kValueLook = {0.125f, 0.3945f, 0.9922f, 1.0f, 17, 17, 21, 2};
static const PlayTextStyle_t kValueSmallLook = {0.125f, 0.3945f, 0.9922f, 1.0f, 12, 12, 13, 1};
static const PlayTextStyle_t kScoreLook = {1.0f, 0.0f, 0.0f, 1.0f, 22, 22, 25, 2};
static const PlayTextStyle_t kScoreSmallLook = {1.0f, 0.0f, 0.0f, 1.0f, 15, 15, 17, 1};
static const PlayTextStyle_t kTimeLook = {1.0f, 0.8471f, 0.1294f, 1.0f, 57, 57, 40, PLAY_TEXT_STYLE_KEEP};
static const PlayTextStyle_t kSpeedLook = {1.0f, 1.0f, 1.0f, 1.0f, 16, 32, 17, PLAY_TEXT_STYLE_KEEP};
static const PlayTextStyle_t kDistanceLook = {1.0f, 1.0f, 1.0f, 1.0f, 20, 20, 14, 1};
static const PlayTextStyle_t kDeliveryLook = {0.0f, 1.0f, 0.0f, 1.0f, 30, 30, 27, PLAY_TEXT_STYLE_KEEP};
static const PlayTextStyle_t kBonusLook = {1.0f, 0.0f, 0.0f, 1.0f, 35, 35, 25, 2};

// ---- module state ------------------------------------------------------------

// The last step (ms) of each timed element, kept between runs: no reset
// clears them, so the first step of a run comes when its period has passed
// since the element last stepped, in whichever run that was.
struct HudTimes_t {
    uint32_t burst = 0;
    uint32_t gear = 0;
    uint32_t gift = 0;
    uint32_t mark = 0;
    uint32_t wrongWay = 0;
    uint32_t mission = 0;
    uint32_t exclamation = 0;
    uint32_t bonus = 0;
    uint32_t continueFrame = 0;
    uint32_t continueSecond = 0;
    uint32_t gameOver = 0;
    uint32_t panel = 0;
};

static HudTimes_t s_Times;

// ---- helpers -----------------------------------------------------------------

// The end frame of a picture (0 for none, or for an end frame below 0).
static uint32_t Length(const CQXModel* model)
{
    if (model == nullptr) return 0;
    const int length = model->GetLength();
    return length > 0 ? (uint32_t)length : 0;
}

static uint32_t FrameOf(const CQXModel* model)
{
    return model != nullptr ? model->m_uiCurFrame : 0;
}

static void SetFrame(CQXModel* model, uint32_t frame)
{
    if (model != nullptr) model->m_uiCurFrame = frame;
}

static void SetSkin(CQXModel* model, int skin)
{
    if (model != nullptr) model->SetTexture((unsigned short)skin);
}

// Advances a picture's frame, back to 0 past its end; 1 when it wrapped.
static int StepLooping(CQXModel* model)
{
    if (model == nullptr) return 0;
    model->m_uiCurFrame++;
    if (model->m_uiCurFrame > Length(model)) {
        model->m_uiCurFrame = 0;
        return 1;
    }
    return 0;
}

// 1 (and the element's time moved to t) when more than period ms passed.
static int After(uint32_t& last, uint32_t t, uint32_t period)
{
    if ((uint32_t)(t - last) > period) {
        last = t;
        return 1;
    }
    return 0;
}

// 1 (and the time moved) when period ms or more passed.
static int AtLeast(uint32_t& last, uint32_t t, uint32_t period)
{
    if ((uint32_t)(t - last) >= period) {
        last = t;
        return 1;
    }
    return 0;
}

static void PlaySound(uint32_t slot)
{
    if (g_pSound != nullptr) g_pSound->playSound(slot, 0);
}

// A picture of the 3D world at p, lifted and turned about z by heading, in
// the colour (the arrow's materials leave the colour to the caller).
static void DrawWorldArrow(CQXModel* model, const CQXVector& p, float heading, float r, float g, float b, float a,
                           uint32_t frame)
{
    if (model == nullptr) return;
    PauseScreenPictures();   // the world's matrices
    qx_PushMatrix();
    qx_Translate(p.x, p.y, p.z + kArrowLift);
    qx_Rotate(heading, 0.0f, 0.0f, 1.0f);
    qx_Color4f(r, g, b, a);
    model->SetTexture(0);
    model->m_uiCurFrame = frame;
    model->Draw();
    qx_PopMatrix();
    ResumeScreenPictures();
}

// ---- the head-up display -----------------------------------------------------

CHud::CHud()
    : m_pScorePanel(nullptr), m_pValuePanel(nullptr), m_pGear(nullptr), m_pScoreBurst(nullptr),
      m_pSpeedBar(nullptr), m_pMap1(nullptr), m_pMap2(nullptr), m_pMapFrame(nullptr), m_pMapRider(nullptr),
      m_pMapTarget(nullptr), m_pMiniMap(nullptr), m_pArrow(nullptr), m_pGiftLeft(nullptr), m_pGiftRight(nullptr),
      m_pPanelAccel(nullptr), m_pPanelBrake(nullptr), m_pInfo(nullptr), m_pWrongWaySign(nullptr),
      m_pExclamationPic(nullptr), m_pMissionPic(nullptr), m_pHurryUpSign(nullptr), m_pContinuePic(nullptr),
      m_pGameOverPic(nullptr), m_nHurryUpSecond(-1)
{
    Load();
    Reset();
}

CHud::~CHud()
{
    CQXModel** models[] = {&m_pScorePanel, &m_pValuePanel, &m_pGear, &m_pScoreBurst, &m_pSpeedBar,
                           &m_pMapRider, &m_pMapTarget, &m_pArrow, &m_pGiftLeft, &m_pGiftRight,
                           &m_pPanelAccel, &m_pPanelBrake, &m_pInfo, &m_pWrongWaySign, &m_pExclamationPic,
                           &m_pMissionPic, &m_pHurryUpSign, &m_pContinuePic, &m_pGameOverPic};
    for (CQXModel** model : models) {
        delete *model;
        *model = nullptr;
    }
    CQXEffDraw2D** images[] = {&m_pMap1, &m_pMap2, &m_pMapFrame};
    for (CQXEffDraw2D** image : images) {
        if (*image != nullptr) (*image)->DeleteTex();
        delete *image;
        *image = nullptr;
    }
    delete m_pMiniMap;
    m_pMiniMap = nullptr;
}

// Pictures marked with 0, 0 take their textures from their skins; the arrow
// takes its colour from the caller.
void CHud::Load()
{
    m_pScorePanel = LoadScreenPicture(g_szHudPictures[HUD_PIC_SCORE_PANEL], -1, -1);
    m_pValuePanel = LoadScreenPicture(g_szHudPictures[HUD_PIC_VALUE_PANEL], -1, -1);
    m_pGear = LoadScreenPicture(g_szHudPictures[HUD_PIC_GEAR], -1, -1);
    m_pScoreBurst = LoadScreenPicture(g_szHudPictures[HUD_PIC_SCORE_BURST], -1, -1);
    m_pSpeedBar = LoadScreenPicture(g_szHudPictures[HUD_PIC_SPEED_BAR], -1, -1);
    // The bar's segments are many small meshes of plain colours.
    if (m_pSpeedBar != nullptr) m_pSpeedBar->SetFlagMergeRuns(1);
    std::string map1 = g_szHudPictures[HUD_PIC_MAP_STAGE1];
    std::string map2 = g_szHudPictures[HUD_PIC_MAP_STAGE2];
    std::string back = g_szHudPictures[HUD_PIC_MAP_FRAME];
    m_pMap1 = new CQXEffDraw2D(&map1[0]);
    m_pMap2 = new CQXEffDraw2D(&map2[0]);
    m_pMapFrame = new CQXEffDraw2D(&back[0]);
    m_pMapRider = LoadScreenPicture(g_szHudPictures[HUD_PIC_MAP_RIDER], -1, -1);
    m_pMapTarget = LoadScreenPicture(g_szHudPictures[HUD_PIC_MAP_TARGET], -1, -1);
    m_pMiniMap = new CQXEffMiniMap;
    m_pArrow = LoadScreenPicture(g_szHudPictures[HUD_PIC_ARROW], 0, 1);
    m_pGiftLeft = LoadScreenPicture(g_szHudPictures[HUD_PIC_GIFT_LEFT], 0, 0);
    m_pGiftRight = LoadScreenPicture(g_szHudPictures[HUD_PIC_GIFT_RIGHT], 0, 0);
    m_pPanelAccel = LoadScreenPicture(g_szHudPictures[HUD_PIC_PANEL_ACCEL], -1, -1);
    m_pPanelBrake = LoadScreenPicture(g_szHudPictures[HUD_PIC_PANEL_BRAKE], -1, -1);
    m_pInfo = LoadScreenPicture(g_szHudPictures[HUD_PIC_START_MESSAGE], 0, 0);
    m_pWrongWaySign = LoadScreenPicture(g_szHudPictures[HUD_PIC_WRONG_WAY], -1, -1);
    m_pExclamationPic = LoadScreenPicture(g_szHudPictures[HUD_PIC_EXCLAMATION], 0, 0);
    m_pMissionPic = LoadScreenPicture(g_szHudPictures[HUD_PIC_MISSION], 0, 0);
    m_pHurryUpSign = LoadScreenPicture(g_szHudPictures[HUD_PIC_HURRY_UP], -1, -1);
    m_pContinuePic = LoadScreenPicture(g_szHudPictures[HUD_PIC_CONTINUE], -1, -1);
    m_pGameOverPic = LoadScreenPicture(g_szHudPictures[HUD_PIC_GAME_OVER], -1, -1);
}

void CHud::Reset()
{
    m_bValueHidden = 1;
    SetFrame(m_pScorePanel, 0);
    SetFrame(m_pValuePanel, 0);
    SetFrame(m_pScoreBurst, 0);
    m_bScoreBurst = 0;
    m_nBurstCount = 0;
    for (uint32_t i = 0; i < HUD_BURST_COUNT; i++) m_nBurstFrame[i] = 0;
    SetFrame(m_pGear, 0);
    SetFrame(m_pSpeedBar, 0);
    SetFrame(m_pPanelAccel, 0);
    SetFrame(m_pPanelBrake, 0);
    SetFrame(m_pGameOverPic, 0);
    m_nGiftPhase = HUD_GIFT_OFF;
    m_nGiftFrame = 0;
    ResetArrow();
    m_bStartMessage = 1;
    SetFrame(m_pInfo, 0);
    ResetWrongWay();
    ResetHurryUp();
    m_nHurryUpSecond = -1;
    ResetContinue();
    m_bWrongWayVoice = 0;
    m_nWrongWayVoiceSlot = 0;
    m_nExclamation = -1;
    SetFrame(m_pExclamationPic, 0);
    m_nMission = -1;
    SetFrame(m_pMissionPic, 0);
    m_nBonusSeconds = 0;
    m_nBonusShown = 0;
}

void CHud::ResetArrow()
{
    SetFrame(m_pArrow, 0);
    m_nArrowMode = HUD_ARROW_OFF;
    m_nArrowFrame = 0;
    m_fArrowR = 1.0f;
    m_fArrowG = 1.0f;
    m_fArrowB = 0.0f;
    m_nMarkState = 0;
    m_nMarkLoops = 0;
    m_nMarkFrame = 20;
}

void CHud::ResetWrongWay()
{
    m_bWrongWay = 0;
    m_fApproachDistance = GetDestinationDistance();
    m_fLastDistance = m_fApproachDistance;
}

void CHud::ResetHurryUp()
{
    m_bHurryUp = 0;
    m_nHurryUpLoops = 0;
    SetFrame(m_pHurryUpSign, 0);
}

// The new countdown may bring the hurry-up sign at each of its marks again.
void CHud::StartDelivery()
{
    m_nArrowMode = HUD_ARROW_YELLOW;
    ResetWrongWay();
    ResetHurryUp();
    m_nHurryUpSecond = -1;
    m_bValueHidden = 0;
}

void CHud::ResetContinue()
{
    SetFrame(m_pContinuePic, 0);
    m_nContinuePhase = HUD_CONTINUE_IN;
    m_nContinueCount = HUD_CONTINUE_SECONDS;
}

// The elements up to the mini-map draw in one run of screen pictures (see
// ScreenPicture.h). The run wants lighting off: each picture turns it off
// for itself, the texts do, and the speed line turns it off for the rest
// of the frame, so turning it off at the start changes nothing drawn and
// leaves it as the elements one by one leave it.
void CHud::DrawAll(uint32_t t)
{
    BeginScreenPictures();
    if (ScreenPicturesOpen() != 0) qx_LightingDisable();
    DrawScore(t);
    DrawTime(t);
    DrawSpeed();
    DrawGift(t);
    DrawArrow(t);
    DrawDeliverySeconds();
    DrawWrongWay(t);
    DrawHurryUp();
    DrawStartMessage();
    DrawMission(t);
    DrawExclamation(t);
    DrawBonus(t);
    EndScreenPictures();
    DrawMiniMap();
}

// ---- score, time and speed ---------------------------------------------------

// The value panel slides down while hidden and up while a delivery is
// carried; the carried value rides on it. Frames past the offset table
// keep its last offset.
void CHud::DrawScore(uint32_t t)
{
    if (m_pValuePanel != nullptr) {
        if (m_bValueHidden != 0) {
            if (m_pValuePanel->m_uiCurFrame > 0) m_pValuePanel->m_uiCurFrame--;
        } else if (m_pValuePanel->m_uiCurFrame < Length(m_pValuePanel)) {
            m_pValuePanel->m_uiCurFrame++;
        }
    }
    DrawScoreBurst(t);

    const int32_t value = g_pPlayScene != nullptr ? g_pPlayScene->m_nPendingScore : 0;
    const int32_t score = g_pPlayScene != nullptr ? g_pPlayScene->m_nScore : 0;
    uint32_t frame = FrameOf(m_pValuePanel);
    if (frame >= HUD_VALUE_PANEL_FRAMES) frame = HUD_VALUE_PANEL_FRAMES - 1;
    const int y = (int)(64.0f + g_afValuePanelOffset[frame]);

    DrawScreenPicture(m_pValuePanel, 135.0f, 425.0f);
    DrawPlayText(g_pFontNum, kValueLook, 79, y + 362, "%04d", value / 100);
    DrawPlayText(g_pFontNum, kValueSmallLook, 164, y + 365, "%02d", value % 100);
    DrawScreenPicture(m_pScorePanel, 135.0f, 425.0f);
    DrawPlayText(g_pFontNum, kScoreLook, 58, 416, "%03d", score / 100000);
    DrawPlayText(g_pFontNum, kScoreLook, 137, 416, "%03d", (score % 100000) / 100);
    DrawPlayText(g_pFontNum, kScoreSmallLook, 215, 420, "%02d", score % 100);
}

// Up to ten bursts start 50 ms apart; each plays the burst picture once.
void CHud::DrawScoreBurst(uint32_t t)
{
    if (m_bScoreBurst == 0 || m_pScoreBurst == nullptr)
        return;
    if (After(s_Times.burst, t, 50) && m_nBurstCount < HUD_BURST_COUNT)
        m_nBurstCount++;
    int drawn = 0;
    const uint32_t length = Length(m_pScoreBurst);
    for (uint32_t i = 0; i < m_nBurstCount; i++) {
        if (m_nBurstFrame[i] >= length)
            continue;
        m_pScoreBurst->m_uiCurFrame = m_nBurstFrame[i];
        DrawScreenPicture(m_pScoreBurst, 320.0f, 240.0f);
        m_nBurstFrame[i]++;
        drawn = 1;
    }
    if (drawn == 0) {
        for (uint32_t i = 0; i < HUD_BURST_COUNT; i++) m_nBurstFrame[i] = 0;
        m_nBurstCount = 0;
        m_bScoreBurst = 0;
    }
}

void CHud::DrawTime(uint32_t t)
{
    if (AtLeast(s_Times.gear, t, 120))
        StepLooping(m_pGear);
    DrawScreenPicture(m_pGear, 545.0f, 422.0f);
    const int32_t left = g_pPlayScene != nullptr ? g_pPlayScene->m_nTimeLeft : 0;
    DrawPlayText(g_pFontNum, kTimeLook, 480, 395, "%03d", left);
}

// The bar and the number follow the distance the rider moved last frame.
void CHud::DrawSpeed()
{
    const float d = g_pPlayScene != nullptr ? g_pPlayScene->m_fLastDistance : 0.0f;
    if (m_pSpeedBar != nullptr) {
        float frame = d * 60.0f;
        const uint32_t length = Length(m_pSpeedBar);
        if (!(frame >= 0.0f)) frame = 0.0f;
        m_pSpeedBar->m_uiCurFrame = frame >= (float)length ? length : (uint32_t)frame;
    }
    qx_LightingDisable();
    DrawScreenPicture(m_pSpeedBar, 75.0f, 25.0f);
    DrawPlayText(g_pFontDigit, kSpeedLook, 50, 28, "%03d", (int)(d * 40.0f));
}

// ---- the delivery elements ------------------------------------------------------

// The gift picture of the current order by its phase; nothing while the
// queue has no order.
void CHud::DrawGift(uint32_t t)
{
    if (m_nGiftPhase == HUD_GIFT_OFF)
        return;
    if (After(s_Times.gift, t, 20))
        m_nGiftFrame++;
    switch (m_nGiftPhase) {
    case HUD_GIFT_IN:
        if (m_nGiftFrame > 10) m_nGiftFrame = 10;
        break;
    case HUD_GIFT_WAIT:
        if (m_nGiftFrame > 20) m_nGiftFrame = 10;
        break;
    case HUD_GIFT_SHOW:
        if (m_nGiftFrame > 43) m_nGiftFrame = 43;
        break;
    case HUD_GIFT_DISTANCE:
        if (m_nGiftFrame > 53) m_nGiftFrame = 43;
        break;
    case HUD_GIFT_FAILED:
        if (m_nGiftFrame < 53) m_nGiftFrame = 53;
        if (m_nGiftFrame >= 74) {
            m_nGiftPhase = HUD_GIFT_OFF;
            m_nGiftFrame = 0;
            return;
        }
        break;
    case HUD_GIFT_DONE:
        if (m_nGiftFrame < 74) m_nGiftFrame = 74;
        if (m_nGiftFrame >= 115) {
            m_nGiftPhase = HUD_GIFT_OFF;
            m_nGiftFrame = 0;
            return;
        }
        break;
    default:
        break;
    }
    const DeliveryOrder_t* order = g_pDeliveryQueue->GetCurrentOrder();
    if (order == nullptr)
        return;
    CQXModel* gift = order->side == 0 ? m_pGiftLeft : m_pGiftRight;
    SetSkin(gift, (int)order->senderPicture);
    SetFrame(gift, m_nGiftFrame);
    DrawScreenPicture(gift, 320.0f, 240.0f);
    if (m_nGiftFrame >= 43 && m_nGiftFrame <= 53)
        DrawPlayText(g_pFontText, kDistanceLook, 480, 30, "%dm", (int)GetDestinationDistance());
}

// The arrow above the rider points at the destination and changes colour as
// the rider comes near or the time runs short; its target mark circles the
// rider, then marks the destination.
void CHud::DrawArrow(uint32_t t)
{
    if (m_nArrowMode == HUD_ARROW_OFF)
        return;
    const float dd = GetDestinationDistance();
    const int32_t seconds = g_pPlayScene != nullptr ? g_pPlayScene->m_nDeliverySeconds : 0;

    if (m_nMarkState == 0) {
        if (dd < 300.0f) {
            m_nMarkState = 1;
        } else {
            m_nMarkLoops = 0;
            m_nMarkFrame = 0;
        }
    }

    if (seconds < 6) m_nArrowMode = HUD_ARROW_HURRY;
    else if (dd < 800.0f) m_nArrowMode = HUD_ARROW_NEAR;
    else if (dd < 1000.0f) m_nArrowMode = HUD_ARROW_GREEN;
    else if (dd < 1500.0f) m_nArrowMode = HUD_ARROW_YELLOW;

    float dr = 0.0f, dg = 0.0f;
    int animate = 0;
    switch (m_nArrowMode) {
    case HUD_ARROW_YELLOW:
        dr = 0.01f;
        dg = 0.01f;
        break;
    case HUD_ARROW_GREEN:
        dr = -0.01f;
        dg = 0.01f;
        break;
    case HUD_ARROW_NEAR:
        dr = -0.01f;
        dg = 0.01f;
        animate = 1;
        break;
    case HUD_ARROW_HURRY:
        dr = 0.01f;
        dg = -0.01f;
        animate = 1;
        break;
    default: break;
    }
    m_fArrowR = std::fmin(1.0f, std::fmax(0.0f, m_fArrowR + dr));
    m_fArrowG = std::fmin(1.0f, std::fmax(0.0f, m_fArrowG + dg));
    m_fArrowB = 0.0f;
    if (animate != 0) {
        m_nArrowFrame++;
        if (m_nArrowFrame > 21) m_nArrowFrame = 0;
    }

    const float heading = GetDestinationHeading();
    float colour[4];
    qx_GetColor4fv(colour);
    CQXVector markAt;
    int drawMark = 1;
    switch (m_nMarkState) {
    case 1:
        if (After(s_Times.mark, t, 32)) {
            m_nMarkFrame++;
            if (m_nMarkFrame > 40) {
                m_nMarkFrame = 21;
                m_nMarkLoops++;
                if (m_nMarkLoops > 2) {
                    m_nMarkState = 2;
                    m_nMarkLoops = 0;
                    m_nMarkFrame = 30;
                }
            }
        }
        markAt = m_nMarkState == 1 ? g_vPlayerPos : GetDestination();
        break;
    case 2:
        if (After(s_Times.mark, t, 41)) {
            m_nMarkFrame++;
            if (m_nMarkFrame > 51) m_nMarkState = 3;
        }
        markAt = GetDestination();
        break;
    case 3:
        if (After(s_Times.mark, t, 32)) {
            m_nMarkFrame++;
            if (m_nMarkFrame > 75) m_nMarkFrame = 51;
        }
        markAt = GetDestination();
        break;
    default:
        drawMark = 0;
        break;
    }
    if (drawMark != 0)
        DrawWorldArrow(m_pArrow, markAt, heading, m_fArrowR, m_fArrowG, m_fArrowB, 0.5f, m_nMarkFrame);
    DrawWorldArrow(m_pArrow, g_vPlayerPos, heading, m_fArrowR, m_fArrowG, m_fArrowB, 1.0f, m_nArrowFrame);
    qx_Color4fv(colour);
}

void CHud::DrawDeliverySeconds()
{
    if (g_pPlayScene == nullptr || g_pPlayScene->m_bDeliveryCountdown == 0)
        return;
    DrawPlayText(g_pFontNum, kDeliveryLook, 360, 335, "%02d", g_pPlayScene->m_nDeliverySeconds);
}

// While carrying: riding more than 100 units away from the nearest point
// reached since the last approach shows the sign and plays one narration.
void CHud::DrawWrongWay(uint32_t t)
{
    if (GetRiderState() != 1)
        return;
    const float dd = GetDestinationDistance();
    if (dd <= m_fLastDistance) {
        m_bWrongWay = 0;
        m_fLastDistance = dd;
        m_fApproachDistance = dd;
        if (m_bWrongWayVoice != 0 && (g_pSound == nullptr || g_pSound->isPlaySound(m_nWrongWayVoiceSlot) == 0))
            m_bWrongWayVoice = 0;
    } else {
        if (m_fLastDistance - m_fApproachDistance > 100.0f) {
            m_bWrongWay = 1;
            if (m_bWrongWayVoice == 0) {
                m_nWrongWayVoiceSlot = (uint32_t)fastRandom(kWrongWayVoiceFirst, kWrongWayVoiceEnd);
                PlaySound(m_nWrongWayVoiceSlot);
                m_bWrongWayVoice = 1;
            }
        }
        m_fLastDistance = dd;
    }
    if (m_bWrongWay != 0) {
        if (After(s_Times.wrongWay, t, 32))
            StepLooping(m_pWrongWaySign);
        DrawScreenPicture(m_pWrongWaySign, 320.0f, 240.0f, kSignDepth);
    }
}

// The sign comes at 15, 10 and 5 delivery seconds left, once per mark, and
// shows for three loops of its picture.
void CHud::DrawHurryUp()
{
    const int running = g_pPlayScene != nullptr && g_pPlayScene->m_bDeliveryCountdown != 0;
    if (!running) {
        if (m_bHurryUp != 0) {
            if (g_pSound != nullptr) g_pSound->stopSound(kSoundHurryUp);
            ResetHurryUp();
        }
        return;
    }
    const int32_t seconds = g_pPlayScene->m_nDeliverySeconds;
    if ((seconds == 5 || seconds == 10 || seconds == 15) && m_bHurryUp == 0 && seconds != m_nHurryUpSecond) {
        PlaySound(kSoundHurryUp);
        m_bHurryUp = 1;
        m_nHurryUpSecond = seconds;
    }
    if (m_bHurryUp == 0)
        return;
    if (StepLooping(m_pHurryUpSign) != 0) {
        m_nHurryUpLoops++;
        if (m_nHurryUpLoops >= 3) {
            ResetHurryUp();
            return;
        }
    }
    DrawScreenPicture(m_pHurryUpSign, 320.0f, 240.0f, kSignDepth);
}

// ---- messages and bonuses -------------------------------------------------------

void CHud::DrawStartMessage()
{
    if (m_bStartMessage == 0)
        return;
    SetSkin(m_pInfo, g_pConfig != nullptr ? (int)g_pConfig->GetSettings()->introLanguage : 0);
    DrawScreenPicture(m_pInfo, 320.0f, 240.0f);
    if (StepLooping(m_pInfo) != 0 || m_pInfo == nullptr)
        m_bStartMessage = 0;
}

void CHud::DrawMission(uint32_t t)
{
    if (m_nMission == -1)
        return;
    SetSkin(m_pMissionPic, m_nMission);
    DrawScreenPicture(m_pMissionPic, 320.0f, 240.0f);
    if (After(s_Times.mission, t, 48) && (StepLooping(m_pMissionPic) != 0 || m_pMissionPic == nullptr))
        m_nMission = -1;
}

void CHud::DrawExclamation(uint32_t t)
{
    if (m_nExclamation == -1)
        return;
    SetSkin(m_pExclamationPic, m_nExclamation);
    DrawScreenPicture(m_pExclamationPic, 320.0f, 240.0f);
    if (After(s_Times.exclamation, t, 32) && (StepLooping(m_pExclamationPic) != 0 || m_pExclamationPic == nullptr))
        m_nExclamation = -1;
}

void CHud::DrawBonus(uint32_t t)
{
    if (m_nBonusSeconds == 0)
        return;
    DrawPlayText(g_pFontText, kBonusLook, 400, 340, "+%d", m_nBonusSeconds);
    if (AtLeast(s_Times.bonus, t, 1000)) {
        m_nBonusShown++;
        if (m_nBonusShown > 3) {
            m_nBonusSeconds = 0;
            m_nBonusShown = 0;
        }
    }
}

// ---- the mini-map ----------------------------------------------------------------

// The map image scrolls under the rider's mark at the window's centre; the
// destination's mark shows while it lies inside the window. The set is
// given before the window is locked, so the first frame already draws into
// the window.
void CHud::DrawMiniMap()
{
    if (GetRiderState() != 1 || g_pPlayScene == nullptr || m_pMiniMap == nullptr)
        return;
    CQXEffDraw2D* image = nullptr;
    float offset = 0.0f;
    if (g_pPlayScene->m_nStageIndex == PLAYSTAGE_1) {
        image = m_pMap1;
        offset = kMiniMapStage1Offset;
    } else if (g_pPlayScene->m_nStageIndex == PLAYSTAGE_2) {
        image = m_pMap2;
    } else {
        return;
    }
    m_pMiniMap->Update(kMiniMapSet);
    m_pMiniMap->SetModeLock();
    float colour[4];
    qx_GetColor4fv(colour);
    qx_Color4f(1.0f, 1.0f, 1.0f, 0.5f);
    const CQXVertex4<float> rect = m_pMiniMap->mini_GetPos(g_vPlayerPos.x, g_vPlayerPos.y - offset);
    if (image != nullptr)
        image->Draw((int)rect.x, (int)rect.y, (int)rect.z, (int)rect.w);
    qx_Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (m_pMapFrame != nullptr)
        m_pMapFrame->Draw(0, 0, kMiniMapSet.windowWidth, kMiniMapSet.windowHeight);

    if (g_pDraw25D != nullptr) {
        g_pDraw25D->SetModeLock(CQXVector(0.0f, 0.0f, -2000.0f));
        const CQXVector rider = m_pMiniMap->player_GetPos();
        if (m_pMapRider != nullptr) {
            qx_PushMatrix();
            qx_Translate(rider.x, rider.y, rider.z);
            qx_Rotate(90.0f, 1.0f, 0.0f, 0.0f);
            qx_Rotate(g_fHeading - 180.0f, 0.0f, 0.0f, 1.0f);
            qx_Scale(0.5f, 0.5f, 0.5f);
            m_pMapRider->Draw();
            qx_PopMatrix();
        }
        const DeliveryOrder_t* order = g_pDeliveryQueue->GetCurrentOrder();
        if (order != nullptr && m_pMapTarget != nullptr) {
            const float tx = (float)(int)order->destination.x;
            const float ty = (float)((int)order->destination.y - (int)offset);
            const CQXVector m = m_pMiniMap->target_GetPos(g_vPlayerPos.x, g_vPlayerPos.y - offset, tx, ty);
            if (510.0f < m.x + 320.0f && m.x + 320.0f < 630.0f && 135.0f < m.z + 240.0f && m.z + 240.0f < 335.0f) {
                StepLooping(m_pMapTarget);
                qx_PushMatrix();
                qx_Translate(m.x, m.y, m.z);
                qx_Rotate(90.0f, 1.0f, 0.0f, 0.0f);
                qx_Scale(0.2f, 0.2f, 0.2f);
                m_pMapTarget->Draw();
                qx_PopMatrix();
            }
        }
        g_pDraw25D->SetModeUnLock();
    }
    qx_Color4fv(colour);
    m_pMiniMap->SetModeUnLock();
}

// ---- the screens the play scene asks for ------------------------------------------

int CHud::DrawContinue(uint32_t t)
{
    DrawScreenPicture(m_pContinuePic, 320.0f, 240.0f);
    if (m_nContinuePhase != HUD_CONTINUE_OUT) {
        const int32_t c = m_nContinueCount;
        PlayTextStyle_t look = {0.0f, 1.0f, 0.0f, 1.0f, 40, 40, 30, 2};
        if (c < 7) {
            look.r = 1.0f;
            look.g = 0.0f;
        } else if (c < 12) {
            look.r = 1.0f;
        }
        DrawPlayText(g_pFontNum, look, 280, 150, "%02d", c);
    }
    switch (m_nContinuePhase) {
    case HUD_CONTINUE_IN:
        if (After(s_Times.continueFrame, t, 20)) {
            SetFrame(m_pContinuePic, FrameOf(m_pContinuePic) + 1);
            if (FrameOf(m_pContinuePic) > 10) m_nContinuePhase = HUD_CONTINUE_COUNT;
        }
        return 0;
    case HUD_CONTINUE_COUNT:
        if (After(s_Times.continueFrame, t, 20)) {
            SetFrame(m_pContinuePic, FrameOf(m_pContinuePic) + 1);
            if (FrameOf(m_pContinuePic) > 29) SetFrame(m_pContinuePic, 10);
        }
        if (AtLeast(s_Times.continueSecond, t, 1000) || (g_bKeyExc & (SARRIK_KEY_LSELECT | SARRIK_KEY_RSELECT))) {
            PlaySound(kSoundContinueTick);
            m_nContinueCount--;
            if (m_nContinueCount < 0) m_nContinuePhase = HUD_CONTINUE_OUT;
        }
        if (GetCoinSeen() != 0) {
            m_nContinueCount = HUD_CONTINUE_SECONDS;
            s_Times.continueSecond = t;
        }
        return 0;
    case HUD_CONTINUE_OUT:
        if (After(s_Times.continueFrame, t, 20)) {
            SetFrame(m_pContinuePic, FrameOf(m_pContinuePic) + 1);
            if (FrameOf(m_pContinuePic) > Length(m_pContinuePic)) return 1;
        }
        return 0;
    default:
        return 0;
    }
}

int CHud::DrawGameOver(uint32_t t)
{
    DrawScreenPicture(m_pGameOverPic, 320.0f, 240.0f);
    const uint32_t length = Length(m_pGameOverPic);
    if (FrameOf(m_pGameOverPic) <= length && AtLeast(s_Times.gameOver, t, 33)) {
        if (FrameOf(m_pGameOverPic) == 0) PlaySound(kSoundGameOver);
        SetFrame(m_pGameOverPic, FrameOf(m_pGameOverPic) + 1);
    }
    return FrameOf(m_pGameOverPic) > length || m_pGameOverPic == nullptr ? 1 : 0;
}

int CHud::DrawHowToPanel(uint32_t brake, uint32_t t)
{
    CQXModel* panel = brake != 0 ? m_pPanelBrake : m_pPanelAccel;
    DrawScreenPicture(panel, 500.0f, 190.0f);
    if (panel == nullptr)
        return 1;
    if (AtLeast(s_Times.panel, t, 33)) {
        panel->m_uiCurFrame++;
        if (panel->m_uiCurFrame > Length(panel)) {
            panel->m_uiCurFrame = 0;
            return 1;
        }
    }
    return 0;
}
