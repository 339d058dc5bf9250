// ResultScene.cpp: the delivery map and the count-up screen after a
// cleared stage.
//
// The first screen plays its map picture in, then every 128 ms adds the
// marker of the next receiver delivered to, holds for about four seconds
// and fades out; its music plays on into the second screen. The second
// screen plays its picture in, counts distance, deliveries, score and
// product up every 30 ms with a looping tick, holds three seconds and fades
// out. START skips each phase in turn.
#include "ResultScene.h"

#include "DeliveryQueue.h"   // g_pDeliveryQueue's delivered orders
#include "GameFlow.h"        // g_pSelect
#include "Services.h"        // g_pFade, g_pFontText, g_pDraw3D, g_pSound, g_pMusic, g_pFrameTimer
#include "PlayScene.h"       // stage index, start time, distance, deliveries, score
#include "SceneFrame.h"      // PictureLength, DrawLockedPicture
#include "ScenePictures.h"   // g_szScenePictures
#include "ScreenPicture.h"   // LoadScreenPicture
#include "SelectScene.h"     // the character and skin chosen
#include "SoundSlots.h"      // the named sound slots

#include "Dashen.h"
#include "Lumeth.h"
#include "QXEffDraw3D.h"
#include "QXEffFade.h"
#include "QXFontEx.h"
#include "QXModel.h"
#include "Sarrik.h"   // g_bKeyExc

#include <vector>

// ---- globals -------------------------------------------------------------

const ResultMarker_t g_ResultMarkers[RESULT_MARKERS] = {
    {49.290f, 325.784f, 1},
    {81.572f, 237.721f, 2},
    {116.734f, 184.430f, 3},
    {233.887f, 354.654f, 4},
    {157.517f, 366.906f, 5},
    {201.400f, 284.163f, 6},
    {213.116f, 124.838f, 7},
    {245.413f, 167.866f, 8},
    {281.501f, 239.546f, 9},
    {325.994f, 327.261f, 10},
    {311.688f, 169.564f, 11},
    {337.722f, 121.351f, 12},
    {399.957f, 248.475f, 13},
    {461.649f, 150.964f, 14},
    {478.661f, 104.844f, 15},
    {517.165f, 173.558f, 16},
    {573.263f, 270.686f, 17},
    {198.209f, 354.447f, 18},
    {40.315f, 204.147f, 19},
    {290.086f, 177.525f, 20},
    {83.262f, 341.366f, 21},
    {133.210f, 175.709f, 22},
    {266.989f, 308.491f, 23},
    {180.057f, 281.106f, 24},
    {299.021f, 108.468f, 25},
    {84.736f, 113.849f, 26},
    {532.746f, 284.666f, 27},
    {507.175f, 183.180f, 28},
    {551.530f, 159.779f, 29},
    {467.857f, 185.633f, 30},
    {500.448f, 117.573f, 31},
    {389.094f, 135.979f, 32},
    {590.417f, 305.533f, 33},
    {565.364f, 113.566f, 34},
    {417.105f, 246.398f, 35},
};

// ---- constants -----------------------------------------------------------

static const int kResultMusic = 6;
static const unsigned kMarkerSound = SND_RESULT_MARKER;
static const unsigned kCountSound = SND_BONUS_COUNT;
static const uint32_t kMarkerStepMs = 128;   // a marker step needs more than this
static const uint32_t kHoldStepMs = 1000;
static const uint32_t kHoldSeconds = 3;      // the first screen fades once the hold passes this
static const uint32_t kCountStepMs = 30;     // a count-up step needs more than this
static const uint32_t kFinalHoldMs = 3000;   // the second screen's hold needs more than this
static const float kFadeStep = 0.05f;
static const uint32_t kStage1EndBack = 25;    // stage 1: the picture stops this far before its end
static const uint32_t kStage2JumpFrom = 76;   // stage 2: the picture jumps from this frame ...
static const uint32_t kStage2JumpTo = 101;    // ... to this one

// ---- process-wide step times ---------------------------------------------------

// The last step (ms) of each timed picture, kept between runs: no reset
// clears them, so a screen's first step comes when its period has passed
// since it last stepped, in whichever run that was.
struct ResultTimes_t {
    uint32_t result1 = 0;
    uint32_t result2 = 0;
};

static ResultTimes_t s_Times;

// ---- helpers ---------------------------------------------------------------

// The play scene's stage index (0 stage 1, 1 stage 2); 0 without a play scene.
static uint32_t StageIndex()
{
    return g_pPlayScene ? g_pPlayScene->m_nStageIndex : 0;
}

// A count for the screen: a negative or non-numeric value counts as 0, one
// past the 32-bit range as its largest value.
static uint32_t CountOf(double value)
{
    if (!(value > 0.0)) return 0;
    if (value >= 4294967295.0) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(value);
}

// ---- construction ------------------------------------------------------------

CResultScene::CResultScene()
    : m_pResult1(nullptr), m_pMarker(nullptr), m_nResult1Phase(RESULT_PICTURE), m_nDelivered{}, m_nDeliveredCount(0),
      m_nShownCount(0), m_nHoldSeconds(0), m_pResult2(nullptr), m_nResult2Phase(RESULT_PICTURE), m_nMinutes(0),
      m_nSeconds(0), m_nSixtieths(0), m_nDistance(0), m_nDistanceShown(0), m_nDeliveries(0), m_nDeliveriesShown(0),
      m_nScore(0), m_nScoreShown(0), m_nRank('A'), m_nProduct(0), m_nProductShown(0), m_bMusic(0),
      m_nStageTime(0)
{
    Load();
}

CResultScene::~CResultScene()
{
    delete m_pResult1;
    delete m_pMarker;
    delete m_pResult2;
}

void CResultScene::Load()
{
    m_pResult1 = LoadScreenPicture(g_szScenePictures[SCENE_PIC_RESULT1], 0, 0);
    m_pMarker = LoadScreenPicture(g_szScenePictures[SCENE_PIC_RESULT_MARKER], -1, -1);
    m_pResult2 = LoadScreenPicture(g_szScenePictures[SCENE_PIC_RESULT2], 0, 0);
}

// ---- resets --------------------------------------------------------------------

void CResultScene::ResetResult1()
{
    m_nResult1Phase = RESULT_PICTURE;
    m_nDeliveredCount = 0;
    m_nHoldSeconds = 0;
    if (g_pDeliveryQueue) {
        const std::vector<uint32_t> receivers = g_pDeliveryQueue->GetDeliveredReceivers();
        for (uint32_t receiver : receivers) {
            if (m_nDeliveredCount == RESULT_DELIVERED_MAX) break;
            m_nDelivered[m_nDeliveredCount++] = receiver;
        }
    }
    m_nShownCount = 0;
    // The time is taken here, at the clear, so that the second screen's
    // time and rank leave out how long the first screen ran.
    m_nStageTime = 0;
    if (g_pPlayScene) {
        const uint32_t now = g_pFrameTimer ? g_pFrameTimer->m_nMs : 0;
        m_nStageTime = now - g_pPlayScene->m_nStartTime;
    }
    m_pResult1->m_uiCurFrame = 0;
    m_pMarker->m_uiCurFrame = 0;
}

void CResultScene::ResetResult2()
{
    const uint32_t elapsed = m_nStageTime;
    uint32_t deliveries = 0, score = 0, distance = 0;
    if (g_pPlayScene) {
        distance = CountOf(static_cast<double>(g_pPlayScene->m_fTotalDistance) * 10.0);
        deliveries = CountOf(g_pPlayScene->m_nDeliveries);
        score = CountOf(g_pPlayScene->m_nScore);
    }
    m_nMinutes = elapsed / 60000;
    m_nSeconds = (elapsed / 1000) % 60;
    m_nSixtieths = static_cast<uint32_t>(static_cast<double>(elapsed % 1000) * 0.06);
    m_nDistance = distance;
    m_nDeliveries = deliveries;
    m_nScore = score;
    m_nProduct = deliveries * distance;
    if (m_nMinutes <= 5)
        m_nRank = 'A';
    else if (m_nMinutes == 6)
        m_nRank = 'B';
    else if (m_nMinutes == 7)
        m_nRank = 'C';
    else
        m_nRank = 'D';
    m_nResult2Phase = RESULT_PICTURE;
    m_pResult2->m_uiCurFrame = 0;
    m_nDistanceShown = 0;
    m_nDeliveriesShown = 0;
    m_nScoreShown = 0;
    m_nProductShown = 0;
}

void CResultScene::Reset()
{
    ResetResult1();
    ResetResult2();
    m_bMusic = 0;
}

// ---- music -----------------------------------------------------------------------

void CResultScene::StartMusic()
{
    if (m_bMusic) return;
    m_bMusic = 1;
    g_pMusic->play(kResultMusic);
}

void CResultScene::StopMusic()
{
    if (!m_bMusic) return;
    m_bMusic = 0;
    g_pMusic->stop(kResultMusic);
}

// ---- first screen ----------------------------------------------------------------

int CResultScene::UpdateResult1(uint32_t now)
{
    StartMusic();
    const bool start = (g_bKeyExc & SARRIK_KEY_START) != 0;

    g_pDraw3D->SetModeLock(0);
    m_pResult1->SetTexture(static_cast<unsigned short>(StageIndex()));
    DrawLockedPicture(m_pResult1, 320.0f, 60.0f, 240.0f);
    g_pDraw3D->SetModeUnLock(0);
    for (uint32_t i = 0; i < m_nShownCount && i < m_nDeliveredCount; i++) {
        const uint32_t receiver = m_nDelivered[i];
        if (receiver >= RESULT_MARKERS) continue;
        g_pDraw3D->SetModeLock(0);
        DrawLockedPicture(m_pMarker, g_ResultMarkers[receiver].x, 60.0f, g_ResultMarkers[receiver].y);
        g_pDraw3D->SetModeUnLock(0);
    }

    switch (m_nResult1Phase) {
    case RESULT_PICTURE: {
        const uint32_t length = PictureLength(m_pResult1);
        m_pResult1->m_uiCurFrame++;
        if (m_pResult1->m_uiCurFrame > length || start) {
            m_pResult1->m_uiCurFrame = length;
            m_nResult1Phase = RESULT_COUNT;
        }
        break;
    }
    case RESULT_COUNT:
        if (start) {
            m_nResult1Phase = RESULT_HOLD;
        } else if (now - s_Times.result1 > kMarkerStepMs) {
            s_Times.result1 = now;
            if (m_nShownCount >= m_nDeliveredCount) {
                m_nResult1Phase = RESULT_HOLD;
            } else {
                g_pSound->playSound(kMarkerSound, 0);
                m_nShownCount++;
            }
        }
        break;
    case RESULT_HOLD:
        if (now - s_Times.result1 > kHoldStepMs) {
            s_Times.result1 = now;
            m_nHoldSeconds++;
        }
        if (m_nHoldSeconds > kHoldSeconds || start) {
            g_pFade->QxFadeInit(1, kFadeStep, 1, 1);
            m_nResult1Phase = RESULT_FADE;
        }
        break;
    default:
        if (g_pFade->QxFadeProcess() == 1) return 1;
        break;
    }
    return 0;
}

// ---- second screen -------------------------------------------------------------------

int CResultScene::StepResult2Picture()
{
    const uint32_t length = PictureLength(m_pResult2);
    uint32_t& frame = m_pResult2->m_uiCurFrame;
    uint32_t end = length;
    if (StageIndex() == 0) {
        end = length > kStage1EndBack ? length - kStage1EndBack : 0;
        frame++;
    } else {
        frame = frame == kStage2JumpFrom ? kStage2JumpTo : frame + 1;
    }
    if (frame >= end) {
        frame = end;
        return 1;
    }
    if (g_bKeyExc & SARRIK_KEY_START) {
        frame = end;
        return 1;
    }
    return 0;
}

int CResultScene::UpdateResult2(uint32_t now)
{
    const bool start = (g_bKeyExc & SARRIK_KEY_START) != 0;
    const uint32_t character = g_pSelect ? static_cast<uint32_t>(g_pSelect->GetSelectedCharacter()) : 0;
    const uint32_t skin = g_pSelect ? static_cast<uint32_t>(g_pSelect->GetSelectedSkin()) : 0;

    g_pDraw3D->SetModeLock(0);
    m_pResult2->SetTexture(static_cast<unsigned short>(character * 2 + skin));
    DrawLockedPicture(m_pResult2, 320.0f, 60.0f, 240.0f);
    g_pDraw3D->SetModeUnLock(0);

    switch (m_nResult2Phase) {
    case RESULT_PICTURE:
        if (StepResult2Picture()) m_nResult2Phase = RESULT_COUNT;
        break;
    case RESULT_COUNT: {
        if (!g_pSound->isPlaySound(kCountSound)) g_pSound->playSound(kCountSound, 1);
        bool finished = false;
        if (now - s_Times.result2 > kCountStepMs) {
            s_Times.result2 = now;
            const int distance = CountUp(m_nDistance, m_nDistanceShown);
            const int deliveries = CountUp(m_nDeliveries, m_nDeliveriesShown);
            const int score = CountUp(m_nScore, m_nScoreShown);
            const int product = CountUp(m_nProduct, m_nProductShown);
            finished = distance && deliveries && score && product;
        }
        DrawResult2Numbers();
        if (finished || start) {
            m_nDistanceShown += m_nDistance;
            m_nDistance = 0;
            m_nDeliveriesShown += m_nDeliveries;
            m_nDeliveries = 0;
            m_nScoreShown += m_nScore;
            m_nScore = 0;
            m_nProductShown += m_nProduct;
            m_nProduct = 0;
            g_pSound->stopSound(kCountSound);
            s_Times.result2 = now;
            m_nResult2Phase = RESULT_HOLD;
        }
        break;
    }
    case RESULT_HOLD:
        DrawResult2Numbers();
        if (now - s_Times.result2 > kFinalHoldMs || start) {
            g_pFade->QxFadeInit(1, kFadeStep, 1, 1);
            m_nResult2Phase = RESULT_FADE;
        }
        break;
    default:
        DrawResult2Numbers();
        if (g_pFade->QxFadeProcess() == 1) {
            StopMusic();
            return 1;
        }
        break;
    }
    return 0;
}

int CResultScene::CountUp(uint32_t& value, uint32_t& shown)
{
    if (value >= 1000000) {
        value -= 1000000;
        shown += 1000000;
    }
    if (value >= 100000) {
        value -= 100000;
        shown += 100000;
    }
    static const uint32_t kSteps[] = {10000, 1000, 100, 10, 1};
    for (uint32_t step : kSteps) {
        if (value >= step) {
            value -= step;
            shown += step;
            return 0;
        }
    }
    return 1;
}

void CResultScene::DrawResult2Numbers()
{
    CQXFontEx* font = g_pFontText;
    font->SetTexture();
    font->SetColorFG(1.0f, 1.0f, 1.0f, 1.0f);
    font->SetSize(27, 27);
    font->SetGap(20);
    font->DrawString(395, 255, "%02d", static_cast<int>(m_nMinutes));
    font->DrawString(440, 255, "%c", '\'');
    font->DrawString(450, 255, "%02d", static_cast<int>(m_nSeconds));
    font->DrawString(496, 255, "%c", '"');
    font->DrawString(506, 255, "%02d", static_cast<int>(m_nSixtieths));
    font->DrawString(395, 209, "%d", static_cast<int>(m_nDistanceShown));
    font->DrawString(395, 167, "%d", static_cast<int>(m_nDeliveriesShown));
    font->DrawString(395, 122, "%d", static_cast<int>(m_nScoreShown));
    font->DrawString(395, 77, "%c", static_cast<char>(m_nRank));
    font->DrawString(395, 32, "%d", static_cast<int>(m_nProductShown));
}
