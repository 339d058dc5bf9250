// QXEffDraw3D.cpp: the sprite camera and its own textured quad.
#include "QXEffDraw3D.h"

#include "QXTexture.h"

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

// The whole-texture coordinates of a quad's four corners.
static TexCoord_t* NewTexCoords()
{
    TexCoord_t* t = new TexCoord_t[4];
    t[0].u = 0.0f;
    t[0].v = 0.0f;
    t[1].u = 1.0f;
    t[1].v = 0.0f;
    t[2].u = 1.0f;
    t[2].v = 1.0f;
    t[3].u = 0.0f;
    t[3].v = 1.0f;
    return t;
}

// Opaque white.
static float* NewWhite()
{
    float* c = new float[4];
    c[0] = c[1] = c[2] = c[3] = 1.0f;
    return c;
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

CQXEffDraw3D::CQXEffDraw3D()
    : m_pColor(NewWhite()), m_pTexCoord(NewTexCoords()), m_pQuad(new CQXVector[4]),
      m_uiTexID(QX_EFF_NO_TEXTURE), m_fAngle(0.0f), m_cAxis(0)
{
}

CQXEffDraw3D::CQXEffDraw3D(char* path)
    : m_pColor(NewWhite()), m_pTexCoord(NewTexCoords()), m_pQuad(new CQXVector[4]),
      m_uiTexID(QX_EFF_NO_TEXTURE), m_fAngle(0.0f), m_cAxis(0)
{
    LoadTex(path);
}

// The camera owns its texture.
CQXEffDraw3D::~CQXEffDraw3D()
{
    DeleteTex();
    delete[] m_pColor;
    delete[] m_pTexCoord;
    delete[] m_pQuad;
}

// ---------------------------------------------------------------------------
// Camera modes
// ---------------------------------------------------------------------------

// Mode 0: screen pixels (preset 2); mode 1: perspective (preset 3).
void CQXEffDraw3D::SetModeLock(int mode)
{
    if (mode == 0)
        PushMode(2);
    else if (mode == 1)
        PushMode(3);
}

// Leaves the mode's preset.
void CQXEffDraw3D::SetModeUnLock(int mode)
{
    if (mode == 0)
        PopMode(2);
    else if (mode == 1)
        PopMode(3);
}

// Preset 2's matrices alone: the pictures of a run put back what their own
// drawing changes, so no attribute group is pushed (a push and pop per
// picture makes GL take up its whole state again) and lighting stays as the
// caller has it.
void CQXEffDraw3D::SetScreenRunLock()
{
    qx_GetViewport(m_pViewport);
    PushScreenMatrices();
}

void CQXEffDraw3D::SetScreenRunUnLock()
{
    qx_MatrixMode(1);
    qx_PopMatrix();
    qx_MatrixMode(0);
    qx_PopMatrix();
}

// ---------------------------------------------------------------------------
// Current matrix and culling
// ---------------------------------------------------------------------------

void CQXEffDraw3D::SetTranslate(float x, float y, float z)
{
    qx_Translate(x, y, z);
}

void CQXEffDraw3D::SetRotate3D(float angle, float x, float y, float z)
{
    qx_Rotate(angle, x, y, z);
}

void CQXEffDraw3D::SetScale(float x, float y, float z)
{
    qx_Scale(x, y, z);
}

void CQXEffDraw3D::SetPushMatrix()
{
    qx_PushMatrix();
}

void CQXEffDraw3D::SetPopMatrix()
{
    qx_PopMatrix();
}

// Two-sided drawing on 1, back faces culled otherwise.
void CQXEffDraw3D::Set2Side(char on)
{
    if (on == 1)
        qx_Disable(GL_CULL_FACE);
    else
        qx_CullFaceEnable(0);
}

// ---------------------------------------------------------------------------
// Texture
// ---------------------------------------------------------------------------

unsigned CQXEffDraw3D::LoadTex(char* path)
{
    m_uiTexID = qxu_Draw_TexLoad(path);
    return m_uiTexID;
}

// Only a texture actually held is deleted (GL may have given its name to
// another texture since a delete).
void CQXEffDraw3D::DeleteTex()
{
    if (m_uiTexID != QX_EFF_NO_TEXTURE)
        qxu_Draw_TexDelete(m_uiTexID);
    m_uiTexID = QX_EFF_NO_TEXTURE;
}

void CQXEffDraw3D::SetTextureID(unsigned id)
{
    DeleteTex();
    m_uiTexID = id;
}

// ---------------------------------------------------------------------------
// The quad
// ---------------------------------------------------------------------------

void CQXEffDraw3D::SetColor4f(float r, float g, float b, float a)
{
    m_pColor[0] = r;
    m_pColor[1] = g;
    m_pColor[2] = b;
    m_pColor[3] = a;
}

void CQXEffDraw3D::SetRotate2D(float angle, char axis)
{
    m_fAngle = angle;
    m_cAxis = axis;
}

// The quad about (cx, cy), stood up into the x-z plane, then turned.
void CQXEffDraw3D::Draw2D(short cx, short cy, short hw, short hh)
{
    const float x0 = (float)(cx - hw), x1 = (float)(cx + hw);
    const float y0 = (float)(cy - hh), y1 = (float)(cy + hh);
    m_pQuad[0].SetVector(x0, y0, 0.0f);
    m_pQuad[1].SetVector(x1, y0, 0.0f);
    m_pQuad[2].SetVector(x1, y1, 0.0f);
    m_pQuad[3].SetVector(x0, y1, 0.0f);
    Plane_t plane;
    for (int i = 0; i < 4; i++) {
        plane.v[i][0] = m_pQuad[i].x;
        plane.v[i][1] = m_pQuad[i].y;
        plane.v[i][2] = m_pQuad[i].z;
    }
    qx_PushMatrix();
    qx_Color4fv(m_pColor);
    qx_Rotate(90.0f, 1.0f, 0.0f, 0.0f);
    switch (m_cAxis) {
    case 1: qx_Rotate(m_fAngle, 1.0f, 0.0f, 0.0f); break;
    case 2: qx_Rotate(m_fAngle, 0.0f, 0.0f, 1.0f); break;
    case 3: qx_Rotate(m_fAngle, 0.0f, 1.0f, 0.0f); break;
    default: break;
    }
    qxu_Draw_PlaneTexCoord2f(m_pTexCoord, plane, m_uiTexID);
    qx_PopMatrix();
}
