// VisualScene.cpp: the how-to-play animation, the two stage intros with
// their narration and the ending.
//
// The how-to-play animation steps the kick picture through thirteen frame
// ranges, each played a few times, with the word picture one step behind;
// it is drawn through the 2.5D overlay, the kick picture as lines. The intros
// and the ending fade in, play their picture at one frame per 32 ms and fade
// out to black; an intro can be skipped with START once it has faded in.
#include "VisualScene.h"

#include "GameConfig.h"      // g_pConfig: the intro language
#include "Services.h"        // g_pFade, g_pDraw25D, g_pDraw3D, g_pSound, g_pMusic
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

// ---- types ---------------------------------------------------------------

// A narration line: the intro picture's frame that starts it and its slot.
struct NarrationCue_t {
    uint32_t frame;
    unsigned slot;
};

// ---- constants -----------------------------------------------------------

const HowToStep_t g_HowToSteps[HOWTO_STEPS] = {
    {1, 30, 3},
    {31, 40, 1},
    {41, 60, 2},
    {61, 70, 1},
    {1, 30, 2},
    {71, 80, 1},
    {81, 95, 3},
    {96, 105, 1},
    {1, 30, 2},
    {106, 115, 1},
    {116, 135, 2},
    {136, 145, 1},
    {1, 30, 2},
};

static const NarrationCue_t s_Intro1Cues[] = {
    {5, SND_INTRO_CUE1}, {70, SND_INTRO_CUE2}, {130, SND_INTRO_CUE3}, {195, SND_INTRO_CUE4}};
static const NarrationCue_t s_Intro2Cues[] = {
    {6, SND_INTRO_CUE3}, {70, SND_INTRO_CUE4}, {130, SND_INTRO_CUE1}, {190, SND_INTRO_CUE2}};

static const int kHowToMusic = 1;
static const int kIntroMusic = 3;
static const int kEndingMusic = 10;
static const uint32_t kHowToStepMs = 20;     // a how-to step needs more than this
static const uint32_t kPictureStepMs = 32;   // an intro or ending step needs more than this
static const float kFadeStep = 0.05f;        // the intros' and the ending's fades

// ---- process-wide step times ---------------------------------------------------

// The last step (ms) of each timed picture, kept between runs: no reset
// clears them, so a screen's first step comes when its period has passed
// since it last stepped, in whichever run that was.
struct VisualTimes_t {
    uint32_t howTo = 0;
    uint32_t intro = 0;
    uint32_t ending = 0;
};

static VisualTimes_t s_Times;

// ---- helpers ---------------------------------------------------------------

// Plays the narration line cued at the picture's frame unless it plays already.
static void PlayNarration(const NarrationCue_t* cues, int count, const CQXModel* picture)
{
    for (int i = 0; i < count; i++) {
        if (picture->m_uiCurFrame != cues[i].frame) continue;
        if (!g_pSound->isPlaySound(cues[i].slot)) g_pSound->playSound(cues[i].slot, 0);
    }
}

// ---- construction ------------------------------------------------------------

CVisualScene::CVisualScene()
    : m_pKick(nullptr), m_pWord(nullptr), m_nHowToStep(0), m_nHowToPlays(1), m_bHowToMusic(0),
      m_pIntro1(nullptr), m_pIntro2(nullptr), m_nIntroPhase(VISUAL_FADE_IN), m_bIntro1Music(0), m_bIntro2Music(0),
      m_pEnding(nullptr), m_nEndingPhase(VISUAL_FADE_IN), m_bEndingMusic(0)
{
    Load();
}

CVisualScene::~CVisualScene()
{
    delete m_pKick;
    delete m_pWord;
    delete m_pIntro1;
    delete m_pIntro2;
    delete m_pEnding;
}

void CVisualScene::Load()
{
    m_pKick = LoadScreenPicture(g_szScenePictures[SCENE_PIC_HOWTO_KICK], -1, -1);
    m_pWord = LoadScreenPicture(g_szScenePictures[SCENE_PIC_HOWTO_WORD], -1, -1);
    m_pIntro1 = LoadScreenPicture(g_szScenePictures[SCENE_PIC_INTRO_STAGE1], 0, 0);
    m_pIntro2 = LoadScreenPicture(g_szScenePictures[SCENE_PIC_INTRO_STAGE2], 0, 0);
    m_pEnding = LoadScreenPicture(g_szScenePictures[SCENE_PIC_ENDING], -1, -1);
}

// ---- resets --------------------------------------------------------------------

void CVisualScene::ResetHowToPlay()
{
    m_pKick->m_uiCurFrame = 0;
    m_pWord->m_uiCurFrame = 0;
    m_nHowToStep = 0;
    m_nHowToPlays = 1;
    m_bHowToMusic = 0;
}

void CVisualScene::ResetIntro()
{
    g_pFade->QxFadeInit(0, kFadeStep, 1, 1);
    m_pIntro1->m_uiCurFrame = 0;
    m_pIntro2->m_uiCurFrame = 0;
    m_nIntroPhase = VISUAL_FADE_IN;
    m_bIntro1Music = 0;
    m_bIntro2Music = 0;
}

void CVisualScene::ResetEnding()
{
    g_pFade->QxFadeInit(0, kFadeStep, 1, 1);
    m_pEnding->m_uiCurFrame = 0;
    m_nEndingPhase = VISUAL_FADE_IN;
    m_bEndingMusic = 0;
}

void CVisualScene::Reset()
{
    ResetHowToPlay();
    ResetIntro();
    ResetEnding();
}

// ---- how to play -----------------------------------------------------------------

int CVisualScene::UpdateHowToPlay(uint32_t now)
{
    int done = 0;
    if (!m_bHowToMusic) {
        m_bHowToMusic = 1;
        g_pMusic->play(kHowToMusic);
    }
    // The word picture shows the frame the kick picture had before this step.
    m_pWord->m_uiCurFrame = m_pKick->m_uiCurFrame;

    if (now - s_Times.howTo > kHowToStepMs) {
        s_Times.howTo = now;
        m_pKick->m_uiCurFrame++;
        if (m_pKick->m_uiCurFrame > g_HowToSteps[m_nHowToStep].last) {
            m_nHowToPlays++;
            if (m_nHowToPlays > g_HowToSteps[m_nHowToStep].plays) {
                m_nHowToPlays = 1;
                m_nHowToStep++;
            }
            if (m_nHowToStep >= HOWTO_STEPS) {
                // The last range has played: the kick picture stays on its end.
                m_nHowToStep = HOWTO_STEPS - 1;
                m_pKick->m_uiCurFrame = g_HowToSteps[m_nHowToStep].last;
                done = 1;
            } else {
                m_pKick->m_uiCurFrame = g_HowToSteps[m_nHowToStep].first;
            }
        }
    }

    g_pDraw25D->SetModeLock(CQXVector(0.0f, 0.0f, -1000.0f));
    qx_LightingDisable();
    qx_PolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    m_pKick->Draw();
    qx_PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    m_pWord->Draw();
    g_pDraw25D->SetModeUnLock();

    if (g_bKeyExc & SARRIK_KEY_START) done = 1;
    if (done) g_pMusic->stop(kHowToMusic);
    return done;
}

// ---- intros ------------------------------------------------------------------------

int CVisualScene::IntroFrame(uint32_t now, CQXModel* picture)
{
    g_pDraw3D->SetModeLock(0);
    picture->SetTexture(static_cast<unsigned short>(g_pConfig->GetSettings()->introLanguage));
    DrawLockedPicture(picture, 320.0f, 60.0f, 240.0f);
    g_pDraw3D->SetModeUnLock(0);

    switch (m_nIntroPhase) {
    case VISUAL_FADE_IN:
        if (g_pFade->QxFadeProcess() == 1) m_nIntroPhase = VISUAL_PLAYING;
        break;
    case VISUAL_PLAYING: {
        const bool skip = (g_bKeyExc & SARRIK_KEY_START) != 0;
        if (now - s_Times.intro > kPictureStepMs) {
            s_Times.intro = now;
            picture->m_uiCurFrame++;
        }
        const uint32_t length = PictureLength(picture);
        if (picture->m_uiCurFrame > length || skip) {
            g_pFade->QxFadeInit(1, kFadeStep, 1, 1);
            picture->m_uiCurFrame = length;
            m_nIntroPhase = VISUAL_FADE_OUT;
        }
        break;
    }
    default:
        if (g_pFade->QxFadeProcess() == 1) return 1;
        break;
    }
    return 0;
}

int CVisualScene::UpdateIntro(uint32_t now)
{
    if (!m_bIntro1Music) {
        m_bIntro1Music = 1;
        g_pMusic->play(kIntroMusic);
    }
    if (IntroFrame(now, m_pIntro1)) {
        g_pMusic->stop(kIntroMusic);
        return 1;
    }
    PlayNarration(s_Intro1Cues, 4, m_pIntro1);
    return 0;
}

int CVisualScene::UpdateIntro2(uint32_t now)
{
    if (!m_bIntro2Music) {
        m_bIntro2Music = 1;
        g_pMusic->play(kIntroMusic);
    }
    if (IntroFrame(now, m_pIntro2)) {
        g_pMusic->stop(kIntroMusic);
        return 1;
    }
    PlayNarration(s_Intro2Cues, 4, m_pIntro2);
    return 0;
}

// ---- ending --------------------------------------------------------------------------

int CVisualScene::UpdateEnding(uint32_t now)
{
    if (!m_bEndingMusic) {
        m_bEndingMusic = 1;
        g_pMusic->play(kEndingMusic);
    }
    g_pDraw3D->SetModeLock(0);
    DrawLockedPicture(m_pEnding, 320.0f, 60.0f, 240.0f);
    g_pDraw3D->SetModeUnLock(0);

    switch (m_nEndingPhase) {
    case VISUAL_FADE_IN:
        if (g_pFade->QxFadeProcess() == 1) m_nEndingPhase = VISUAL_PLAYING;
        break;
    case VISUAL_PLAYING:
        if (now - s_Times.ending > kPictureStepMs) {
            s_Times.ending = now;
            m_pEnding->m_uiCurFrame++;
            const uint32_t length = PictureLength(m_pEnding);
            if (m_pEnding->m_uiCurFrame > length) {
                g_pFade->QxFadeInit(1, kFadeStep, 1, 1);
                m_pEnding->m_uiCurFrame = length;
                m_nEndingPhase = VISUAL_FADE_OUT;
            }
        }
        break;
    default:
        if (g_pFade->QxFadeProcess() == 1) {
            g_pMusic->stop(kEndingMusic);
            return 1;
        }
        break;
    }
    return 0;
}
