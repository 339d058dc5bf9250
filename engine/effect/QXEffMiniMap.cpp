// QXEffMiniMap.cpp: placing the scrolling mini-map and its marks.
#include "QXEffMiniMap.h"

#include <cmath>

#include "QXGL.h"

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// An empty set: everything 0 until Update.
CQXEffMiniMap::CQXEffMiniMap()
    : m_pSet(new Eff_MiniMapSet_t()), m_fScale(0.0f), m_fHalfScreenW(0.0f), m_fHalfScreenH(0.0f),
      m_fHalfWindowW(0.0f), m_fHalfWindowH(0.0f), m_fImageW(0.0f), m_fImageH(0.0f)
{
}

CQXEffMiniMap::~CQXEffMiniMap()
{
    delete m_pSet;
}

// Scale and half sizes of a new set. A set of no world units per pixel has
// no map to show: its scale is 0 (rather than a division by zero).
void CQXEffMiniMap::Update(Eff_MiniMapSet_t set)
{
    *m_pSet = set;
    m_fScale = set.unitsPerPixel != 0 ? 1.0f / (float)set.unitsPerPixel : 0.0f;
    m_fHalfScreenW = (float)set.screenWidth * 0.5f;
    m_fHalfScreenH = (float)set.screenHeight * 0.5f;
    m_fHalfWindowW = (float)set.windowWidth * 0.5f;
    m_fHalfWindowH = (float)set.windowHeight * 0.5f;
    m_fImageW = set.worldWidth * m_fScale;
    m_fImageH = set.worldHeight * m_fScale;
}

// Drawing restricted to the window.
void CQXEffMiniMap::SetModeLock()
{
    PushMode(6);
    qx_Viewport(m_pSet->windowX, m_pSet->windowY, m_pSet->windowWidth, m_pSet->windowHeight);
}

void CQXEffMiniMap::SetModeUnLock()
{
    PopMode(6);
}

// The image moved so that (x, y) sits at the window's centre; the offset in
// whole pixels, rounded toward zero.
CQXVertex4<float> CQXEffMiniMap::mini_GetPos(float x, float y)
{
    return CQXVertex4<float>(m_fHalfWindowW - std::trunc(x * m_fScale),
                             m_fHalfWindowH - std::trunc(y * m_fScale), m_fImageW, m_fImageH);
}

// The window's centre, measured from the screen's centre.
CQXVector CQXEffMiniMap::player_GetPos()
{
    return CQXVector((float)m_pSet->windowX - m_fHalfScreenW + m_fHalfWindowW, 0.0f,
                     (float)m_pSet->windowY - m_fHalfScreenH + m_fHalfWindowH);
}

// The player's mark moved by the target's offset in map pixels.
CQXVector CQXEffMiniMap::target_GetPos(float px, float py, float tx, float ty)
{
    return player_GetPos() + CQXVector(tx * m_fScale - m_fScale * px, 0.0f, ty * m_fScale - m_fScale * py);
}
