// QXEffect.cpp: the drawing presets shared by every overlay effect.
//
// Each preset pushes what it changes (attribute groups, matrices) or saves
// it (the viewport, into the object's record) and its pop puts it back, so a
// pair leaves GL as it found it. Matrix-mode code 0 is the modelview, 1 the
// projection; every pop ends with the modelview selected.
#include "QXEffect.h"

#include "QXGL.h"

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

// No list, no quad; the viewport record is allocated but not filled.
CQXEffect::CQXEffect()
    : m_uiDisplayList(QX_EFF_NO_LIST), m_pViewport(new int[4]), m_pUnitQuad(nullptr),
      m_uiUnused0(0), m_uiUnused1(0)
{
    for (int i = 0; i < 4; i++)
        m_pViewport[i] = 0;
}

// Frees what the object owns.
CQXEffect::~CQXEffect()
{
    Delete();
}

// The unit quad and its display list (an earlier quad and list replaced).
void CQXEffect::Init()
{
    if (m_uiDisplayList != QX_EFF_NO_LIST)
        qx_DeleteLists(m_uiDisplayList, 1);
    delete[] m_pUnitQuad;
    m_uiDisplayList = qx_GenLists(1);
    m_pUnitQuad = new CQXVector[4];
    m_pUnitQuad[0].SetVector(-1.0f, -1.0f, 0.0f);
    m_pUnitQuad[1].SetVector(1.0f, -1.0f, 0.0f);
    m_pUnitQuad[2].SetVector(1.0f, 1.0f, 0.0f);
    m_pUnitQuad[3].SetVector(-1.0f, 1.0f, 0.0f);
    Plane_t plane;
    for (int i = 0; i < 4; i++) {
        plane.v[i][0] = m_pUnitQuad[i].x;
        plane.v[i][1] = m_pUnitQuad[i].y;
        plane.v[i][2] = m_pUnitQuad[i].z;
    }
    qx_NewList(m_uiDisplayList);
    qxu_Draw_Plane2f(plane);
    qx_EndList();
}

// Each buffer freed once, the list deleted only when there is one.
void CQXEffect::Delete()
{
    delete[] m_pViewport;
    m_pViewport = nullptr;
    delete[] m_pUnitQuad;
    m_pUnitQuad = nullptr;
    if (m_uiDisplayList != QX_EFF_NO_LIST) {
        qx_DeleteLists(m_uiDisplayList, 1);
        m_uiDisplayList = QX_EFF_NO_LIST;
    }
}

// ---------------------------------------------------------------------------
// Presets
// ---------------------------------------------------------------------------

// Saves the current viewport into the record and sets it again unchanged.
static void SaveViewport(int* v)
{
    qx_GetViewport(v);
    qx_Viewport(v[0], v[1], v[2], v[3]);
}

// Enters preset type (see QXEffect.h).
void CQXEffect::PushMode(short type)
{
    switch (type) {
    case 0:
        qx_PushAttrib(QX_EFF_ATTRIB_MASK);
        qx_MatrixMode(0);
        qx_PushMatrix();
        qx_Disable(GL_DEPTH_TEST);
        qx_LightingDisable();
        break;
    case 1:
        qx_PushAttrib(QX_EFF_ATTRIB_MASK);
        qx_Disable(GL_DEPTH_TEST);
        qx_LightingDisable();
        SaveViewport(m_pViewport);
        qx_MatrixMode(1);
        qx_PushMatrix();
        qx_LoadIdentity();
        qx_Ortho(0.0, m_pViewport[2], 0.0, m_pViewport[3], -1.0, 300.0);
        qx_MatrixMode(0);
        qx_PushMatrix();
        qx_LoadIdentity();
        qx_Translate(0.0f, 0.0f, -10.0f);
        break;
    case 2:
        // The depth test stays as it was: pictures are drawn with depth.
        qx_PushAttrib(QX_EFF_ATTRIB_MASK);
        qx_LightingDisable();
        SaveViewport(m_pViewport);
        PushScreenMatrices();
        break;
    case 3:
        qx_PushAttrib(QX_EFF_ATTRIB_MASK);
        qx_LightingDisable();
        SaveViewport(m_pViewport);
        qx_MatrixMode(1);
        qx_PushMatrix();
        qx_LoadIdentity();
        qxu_Perspective(60.0, 1.3334, 1.0, 1500.0);
        qx_MatrixMode(0);
        qx_PushMatrix();
        qx_LoadIdentity();
        qxu_LookAt(0.0, -400.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
        break;
    case 4:
        qx_PushAttrib(QX_EFF_ATTRIB_MASK);
        qx_TextureDisable(1);
        break;
    case 5:
        qx_PushAttrib(QX_EFF_ATTRIB_MASK);
        break;
    case 6:
        qx_GetViewport(m_pViewport);
        break;
    default:
        break;
    }
}

// Both matrices pushed; the projection orthographic over the saved
// viewport, depth -1 to 500, and the modelview 10 units back, model z up
// the screen and model y into it; the modelview selected.
void CQXEffect::PushScreenMatrices()
{
    qx_MatrixMode(1);
    qx_PushMatrix();
    qx_LoadIdentity();
    qx_Ortho(0.0, m_pViewport[2], 0.0, m_pViewport[3], -1.0, 500.0);
    qx_MatrixMode(0);
    qx_PushMatrix();
    qx_LoadIdentity();
    qx_Translate(0.0f, 0.0f, -10.0f);
    qx_Rotate(-90.0f, 1.0f, 0.0f, 0.0f);
}

// Leaves preset type.
void CQXEffect::PopMode(short type)
{
    switch (type) {
    case 0:
        qx_MatrixMode(0);
        qx_PopMatrix();
        qx_PopAttrib();
        break;
    case 1:
        qx_MatrixMode(1);
        qx_PopMatrix();
        qx_MatrixMode(0);
        qx_PopMatrix();
        qx_PopAttrib();
        break;
    case 2:
    case 3:
        qx_Viewport(m_pViewport[0], m_pViewport[1], m_pViewport[2], m_pViewport[3]);
        qx_MatrixMode(1);
        qx_PopMatrix();
        qx_MatrixMode(0);
        qx_PopMatrix();
        qx_PopAttrib();
        break;
    case 4:
    case 5:
        qx_PopAttrib();
        break;
    case 6:
        qx_Viewport(m_pViewport[0], m_pViewport[1], m_pViewport[2], m_pViewport[3]);
        break;
    default:
        break;
    }
}
