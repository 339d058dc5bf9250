// TitleScene.cpp: the logo, the title with its character parade, and the
// press-start screen.
//
// The logo plays through the 2.5D overlay at one frame per step of more
// than 32 ms and fades out to black. The title shows its background, the
// insert-coin or push-start prompt and the title word through the sprite
// camera at one frame per 32 ms; once the background has played to its end
// the four characters parade, each as five fading copies started a few
// ticks apart, and after the fourth the title fades out. The press-start
// screen holds the title's last frame while the fade begun by a paid start
// covers it.
#include "TitleScene.h"

#include "GameFlow.h"        // g_pGameFlow (CanStart)
#include "Services.h"        // g_pFade, g_pDraw25D, g_pDraw3D, g_pSound, g_pMusic
#include "ModelTable.h"      // ModelEntry_t, LoadModelTable, FreeModelTable
#include "SceneFrame.h"      // PictureLength, DrawLockedPicture
#include "ScenePictures.h"   // g_szScenePictures
#include "ScreenPicture.h"   // LoadScreenPicture
#include "SoundSlots.h"      // the named sound slots

#include "Dashen.h"
#include "Lumeth.h"
#include "QXEffDraw25D.h"
#include "QXEffDraw3D.h"
#include "QXEffFade.h"
#include "QXGL.h"
#include "QXModel.h"
#include "Sarrik.h"   // g_bKeyExc

// ---- globals -------------------------------------------------------------

ModelEntry_t g_TitleSubCharacters[TITLE_PARADE_CHARACTERS] = {
    {0, "sub_obrend.QX3", 0.0f, nullptr},
    {1, "sub_marisk.QX3", 0.0f, nullptr},
    {2, "sub_pimla.QX3", 0.0f, nullptr},
    {3, "sub_tovik.QX3", 0.0f, nullptr},
};

// ---- constants -----------------------------------------------------------

const char g_szTitleParadeDirectory[] = "GL\\TITLE\\SUB\\";
static const unsigned kLogoSound = SND_LOGO;
static const unsigned kTitleCall = SND_TITLE_CALL;   // the title call, at background frame 30
static const uint32_t kTitleCallFrame = 30;
static const int kTitleMusic = 0;
static const uint32_t kLogoStepMs = 32;     // a logo step needs more than this
static const uint32_t kTitleStepMs = 32;    // a title step needs this or more
static const uint32_t kParadeStepMs = 30;   // a parade tick needs this or more
static const float kFadeStep = 0.1f;
static const float kPictureX = 320.0f, kPictureY = 240.0f, kPictureDepth = 60.0f;
static const float kParadeDepth = 20.0f;

// ---- process-wide step times ---------------------------------------------------

// The last step (ms) of each timed picture, kept between runs: no reset
// clears them, so a screen's first step comes when its period has passed
// since it last stepped, in whichever run that was.
struct TitleTimes_t {
    uint32_t logo = 0;
    uint32_t title = 0;
    uint32_t parade = 0;
};

static TitleTimes_t s_Times;

// ---- construction ------------------------------------------------------------

CTitleScene::CTitleScene()
    : m_bLogoDone(0), m_pLogo(nullptr), m_bLogoSound(0), m_bLeaving(0), m_bBackDone(0), m_bMusic(0),
      m_pBack(nullptr), m_pTitleWord(nullptr), m_pInsertCoin(nullptr), m_pPushStart(nullptr), m_nSubCharacter(0),
      m_nSubTicks(0), m_nSubThreshold(1), m_nSubFrame{0, 0, 0, 0, 0}, m_nSubCopies(0)
{
    Load();
}

CTitleScene::~CTitleScene()
{
    delete m_pLogo;
    delete m_pBack;
    delete m_pTitleWord;
    delete m_pInsertCoin;
    delete m_pPushStart;
    FreeModelTable(g_TitleSubCharacters, TITLE_PARADE_CHARACTERS);
}

void CTitleScene::Load()
{
    m_pLogo = LoadScreenPicture(g_szScenePictures[SCENE_PIC_LOGO], -1, -1);
    m_pBack = LoadScreenPicture(g_szScenePictures[SCENE_PIC_TITLE_BACK], -1, -1);
    m_pTitleWord = LoadScreenPicture(g_szScenePictures[SCENE_PIC_TITLE_WORD], -1, -1);
    m_pInsertCoin = LoadScreenPicture(g_szScenePictures[SCENE_PIC_INSERT_COIN], -1, -1);
    m_pPushStart = LoadScreenPicture(g_szScenePictures[SCENE_PIC_PUSH_START], -1, -1);
    LoadModelTable(g_TitleSubCharacters, TITLE_PARADE_CHARACTERS, g_szTitleParadeDirectory);
}

// ---- resets --------------------------------------------------------------------

void CTitleScene::ResetLogo()
{
    g_pFade->QxFadeInit(0, kFadeStep, 1, 1);
    m_bLogoDone = 0;
    m_pLogo->m_uiCurFrame = 0;
    m_bLogoSound = 0;
}

void CTitleScene::ResetTitle()
{
    g_pFade->QxFadeInit(0, 1.0f, 1, 1);
    m_bLeaving = 0;
    m_bBackDone = 0;
    m_bMusic = 0;
    m_pBack->m_uiCurFrame = 0;
    m_pTitleWord->m_uiCurFrame = 0;
    m_nSubCharacter = 0;
    m_nSubTicks = 0;
    for (uint32_t& frame : m_nSubFrame) frame = 0;
    m_nSubCopies = 0;
    m_nSubThreshold = 1;
}

void CTitleScene::Reset()
{
    ResetLogo();
    ResetTitle();
}

// ---- logo ------------------------------------------------------------------------

int CTitleScene::UpdateLogo(uint32_t now)
{
    g_pDraw25D->SetModeLock(CQXVector(0.0f, 0.0f, -1000.0f));
    qx_LightingDisable();
    m_pLogo->Draw();
    g_pDraw25D->SetModeUnLock();

    if (!m_bLogoSound) {
        m_bLogoSound = 1;
        g_pSound->playSound(kLogoSound, 0);
    }

    if (!m_bLogoDone) {
        const uint32_t length = PictureLength(m_pLogo);
        if (now - s_Times.logo > kLogoStepMs) {
            s_Times.logo = now;
            m_pLogo->m_uiCurFrame++;
            if (m_pLogo->m_uiCurFrame > length) m_bLogoDone = 1;
        }
        if (g_bKeyExc & SARRIK_KEY_START) m_bLogoDone = 1;
        if (m_bLogoDone) {
            g_pFade->QxFadeInit(1, kFadeStep, 1, 1);
            m_pLogo->m_uiCurFrame = length;
        }
    }

    if (g_pFade->QxFadeProcess() && m_bLogoDone) {
        g_pSound->stopSound(kLogoSound);
        return 1;
    }
    return 0;
}

// ---- title -------------------------------------------------------------------------

int CTitleScene::UpdateTitle(uint32_t now)
{
    if (!m_bMusic) {
        m_bMusic = 1;
        g_pMusic->play(kTitleMusic);
    }

    g_pDraw3D->SetModeLock(0);
    DrawLockedPicture(m_pBack, kPictureX, kPictureDepth, kPictureY);
    if (!m_bLeaving)
        DrawLockedPicture(g_pGameFlow->CanStart() == 1 ? m_pPushStart : m_pInsertCoin, kPictureX, kPictureDepth,
                          kPictureY);
    if (m_bBackDone && !m_bLeaving && DrawSubCharacters(now) == 1) {
        g_pFade->QxFadeInit(1, kFadeStep, 1, 1);
        m_bLeaving = 1;
    }
    m_pTitleWord->m_uiCurFrame = m_pBack->m_uiCurFrame;
    DrawLockedPicture(m_pTitleWord, kPictureX, kPictureDepth, kPictureY);
    g_pDraw3D->SetModeUnLock(0);

    if (now - s_Times.title >= kTitleStepMs) {
        s_Times.title = now;
        const uint32_t length = PictureLength(m_pBack);
        m_pBack->m_uiCurFrame++;
        bool held = false;
        if (m_pBack->m_uiCurFrame > length) {
            m_pBack->m_uiCurFrame = length;
            m_bBackDone = 1;
            held = true;
        }
        CQXModel* prompts[2] = {m_pInsertCoin, m_pPushStart};
        for (CQXModel* prompt : prompts) {
            prompt->m_uiCurFrame++;
            if (prompt->m_uiCurFrame > PictureLength(prompt)) prompt->m_uiCurFrame = 0;
        }
        // The call sounds as the background reaches frame 30, not again
        // while a background that ends there is held on it.
        if (m_pBack->m_uiCurFrame == kTitleCallFrame && !held) g_pSound->playSound(kTitleCall, 0);
    }

    if (g_pFade->QxFadeProcess() && m_bLeaving) {
        g_pMusic->stop(kTitleMusic);
        return 1;
    }
    return 0;
}

// ---- parade --------------------------------------------------------------------------

int CTitleScene::DrawSubCharacters(uint32_t now)
{
    int answer = 0;
    CQXModel* model = g_TitleSubCharacters[m_nSubCharacter].model;
    const uint32_t length = PictureLength(model);

    if (now - s_Times.parade >= kParadeStepMs) {
        s_Times.parade = now;
        m_nSubTicks++;
        if (m_nSubTicks > m_nSubThreshold) {
            m_nSubThreshold++;
            m_nSubTicks = 0;
            if (m_nSubCopies < TITLE_PARADE_COPIES) m_nSubCopies++;
        }
        for (uint32_t i = 0; i < m_nSubCopies; i++) {
            if (m_nSubFrame[i] < length) m_nSubFrame[i]++;
            if (m_nSubFrame[i] > length) m_nSubFrame[i] = length;
        }
        if (m_nSubFrame[TITLE_PARADE_COPIES - 1] == length) {
            for (uint32_t& frame : m_nSubFrame) frame = 0;
            m_nSubCopies = 0;
            m_nSubTicks = 0;
            m_nSubThreshold = 1;
            m_nSubCharacter++;
            if (m_nSubCharacter >= TITLE_PARADE_CHARACTERS) {
                m_nSubCharacter = 0;
                answer = 1;
            }
            model = g_TitleSubCharacters[m_nSubCharacter].model;
        }
    }

    // The last copy started is the faintest; copy 0 is drawn last, opaque.
    if (model) {
        float colour[4];
        qx_GetColor4fv(colour);
        for (int i = TITLE_PARADE_COPIES - 1; i >= 0; i--) {
            const float alpha = 0.2f * static_cast<float>(TITLE_PARADE_COPIES - i);
            model->SetTexture(static_cast<unsigned short>(m_nSubFrame[i]));
            qx_Color4f(1.0f, 1.0f, 1.0f, alpha);
            model->m_uiCurFrame = m_nSubFrame[i];
            DrawLockedPicture(model, kPictureX, kParadeDepth, kPictureY);
        }
        qx_Color4fv(colour);
    }
    return answer;
}

// ---- press start ---------------------------------------------------------------------

void CTitleScene::BeginPressStart()
{
    g_pFade->QxFadeInit(1, kFadeStep, 1, 1);
}

int CTitleScene::UpdatePressStart(uint32_t)
{
    m_pBack->m_uiCurFrame = PictureLength(m_pBack);
    m_pTitleWord->m_uiCurFrame = PictureLength(m_pTitleWord);
    g_pDraw3D->SetModeLock(0);
    DrawLockedPicture(m_pBack, kPictureX, kPictureDepth, kPictureY);
    DrawLockedPicture(m_pTitleWord, kPictureX, kPictureDepth, kPictureY);
    g_pDraw3D->SetModeUnLock(0);
    return g_pFade->QxFadeProcess();
}
