// QXEffFade.cpp: the full-screen fade.
//
// The unit quad is drawn 1 + a units in front of a 45-degree perspective
// (a = the viewport's aspect as a whole number), which covers the whole
// viewport, in the fade's grey level and alpha.
#include "QXEffFade.h"

#include "QXGL.h"

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------

int CQXEffFade::s_iStepCount = 0;

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// A finished reveal (draws nothing) with its unit-quad list.
CQXEffFade::CQXEffFade()
    : m_sFinished(1), m_sDirection(0), m_sDelay(0), m_fStep(0.01f), m_fLevel(0.0f), m_fAlpha(0.0f)
{
    Init();
}

CQXEffFade::~CQXEffFade()
{
    Delete();
}

// Starts a cover (direction non-zero) or a reveal (0).
void CQXEffFade::QxFadeInit(short direction, float step, short delay, short black)
{
    m_sDelay = delay;
    m_fStep = step;
    m_sDirection = direction;
    m_sFinished = 0;
    m_fAlpha = direction == 1 ? 0.0f : 1.0f;
    m_fLevel = black != 0 ? 0.0f : 1.0f;
}

// One frame: maybe a step, then the quad over the whole viewport.
short CQXEffFade::QxFadeProcess()
{
    // A revealed screen costs nothing.
    if (m_sDirection == 0 && m_sFinished)
        return 1;

    int viewport[4];
    qx_GetViewport(viewport);
    PushMode(0);
    qx_LoadIdentity();
    qx_MatrixMode(1);
    qx_PushMatrix();
    qx_LoadIdentity();
    // The aspect as a whole number (1 for 640 x 480); a viewport of no
    // height counts as square rather than dividing by zero.
    float aspect = viewport[3] != 0 ? (float)(viewport[2] / viewport[3]) : 1.0f;
    qxu_Perspective(45.0, aspect, 1.0, 300.0);
    qx_Translate(0.0f, 0.0f, -aspect - 1.0f);
    qx_TextureDisable(1);
    m_sFinished = 0;

    // A step every m_sDelay + 2 calls of any fade.
    int count = s_iStepCount;
    s_iStepCount = count + 1;
    if (count > m_sDelay) {
        s_iStepCount = 0;
        if (m_sDirection != 0) {
            if (m_fAlpha >= 1.0f)
                m_sFinished = 1;
            else
                m_fAlpha += m_fStep;
        } else {
            if (m_fAlpha > 0.0f)
                m_fAlpha -= m_fStep;
            else
                m_sFinished = 1;
        }
    }

    qx_Color4f(m_fLevel, m_fLevel, m_fLevel, m_fAlpha);
    qx_CallList(m_uiDisplayList);
    qx_TextureEnable(1);
    qx_MatrixMode(1);
    qx_PopMatrix();
    PopMode(0);
    return m_sFinished;
}

// Arrives at once.
short CQXEffFade::QxFadeClose()
{
    m_sFinished = 1;
    m_fAlpha = m_sDirection != 0 ? 1.0f : 0.0f;
    return 1;
}
