// QXEffDraw25D.cpp: the 2.5D overlay camera.
#include "QXEffDraw25D.h"

#include "QXEffect.h"   // QX_EFF_ATTRIB_MASK
#include "QXGL.h"

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

// The current viewport and a 640 x 480 box centred on the origin.
CQXEffDraw25D::CQXEffDraw25D() : m_pViewport(new int[4]), m_pSet(new Eff_CameraSet_t)
{
    qx_GetViewport(m_pViewport);
    m_pSet->x = m_pViewport[0];
    m_pSet->y = m_pViewport[1];
    m_pSet->width = m_pViewport[2];
    m_pSet->height = m_pViewport[3];
    m_pSet->left = -320.0f;
    m_pSet->right = 320.0f;
    m_pSet->bottom = -240.0f;
    m_pSet->top = 240.0f;
    m_pSet->zNear = -1.0f;
    m_pSet->zFar = 3500.0f;
}

// The current viewport and a copy of the caller's set.
CQXEffDraw25D::CQXEffDraw25D(Eff_CameraSet_t* set) : m_pViewport(new int[4]), m_pSet(new Eff_CameraSet_t)
{
    qx_GetViewport(m_pViewport);
    *m_pSet = *set;
}

CQXEffDraw25D::~CQXEffDraw25D()
{
    delete[] m_pViewport;
    delete m_pSet;
}

// ---------------------------------------------------------------------------
// Lock
// ---------------------------------------------------------------------------

// Into the camera's box, the modelview at pos with model z up the screen.
void CQXEffDraw25D::SetModeLock(CQXVector pos)
{
    qx_PushAttrib(QX_EFF_ATTRIB_MASK);
    qx_Viewport(m_pSet->x, m_pSet->y, m_pSet->width, m_pSet->height);
    qx_MatrixMode(1);
    qx_PushMatrix();
    qx_LoadIdentity();
    qx_Ortho(m_pSet->left, m_pSet->right, m_pSet->bottom, m_pSet->top, m_pSet->zNear, m_pSet->zFar);
    qx_MatrixMode(0);
    qx_PushMatrix();
    qx_LoadIdentity();
    qx_Translate(pos.x, pos.y, pos.z);
    qx_Rotate(-90.0f, 1.0f, 0.0f, 0.0f);
}

// Back to the viewport size saved at construction, matrices and attributes.
void CQXEffDraw25D::SetModeUnLock()
{
    qx_Viewport(0, 0, m_pViewport[2], m_pViewport[3]);
    qx_MatrixMode(1);
    qx_PopMatrix();
    qx_MatrixMode(0);
    qx_PopMatrix();
    qx_PopAttrib();
}
