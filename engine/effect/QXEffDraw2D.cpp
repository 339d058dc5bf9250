// QXEffDraw2D.cpp: a textured rectangle in screen pixels (preset 1).
#include "QXEffDraw2D.h"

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

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

// No texture.
CQXEffDraw2D::CQXEffDraw2D()
    : m_pTexCoord(NewTexCoords()), m_pQuad(new CQXVector[4]), m_uiTexID(QX_EFF_NO_TEXTURE)
{
}

// Opaque white, then the picture at path.
CQXEffDraw2D::CQXEffDraw2D(char* path)
    : m_pTexCoord(NewTexCoords()), m_pQuad(new CQXVector[4]), m_uiTexID(QX_EFF_NO_TEXTURE)
{
    qx_Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    LoadTex(path);
}

// The texture stays with its owner.
CQXEffDraw2D::~CQXEffDraw2D()
{
    delete[] m_pTexCoord;
    delete[] m_pQuad;
}

// ---------------------------------------------------------------------------
// Texture
// ---------------------------------------------------------------------------

// Loads the picture and keeps its texture.
unsigned CQXEffDraw2D::LoadTex(char* path)
{
    m_uiTexID = qxu_Draw_TexLoad(path);
    return m_uiTexID;
}

// Deletes the kept texture once (GL would hand its name to a later texture).
void CQXEffDraw2D::DeleteTex()
{
    if (m_uiTexID != QX_EFF_NO_TEXTURE)
        qxu_Draw_TexDelete(m_uiTexID);
    m_uiTexID = QX_EFF_NO_TEXTURE;
}

// Deletes a texture of the caller's.
void CQXEffDraw2D::DeleteTex(unsigned id)
{
    qxu_Draw_TexDelete(id);
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

// With the kept texture.
void CQXEffDraw2D::Draw(int x, int y, int w, int h)
{
    Draw(x, y, w, h, m_uiTexID);
}

// The rectangle in pixels of the current viewport, origin lower left.
void CQXEffDraw2D::Draw(int x, int y, int w, int h, unsigned tex)
{
    m_pQuad[0].SetVector((float)x, (float)y, 0.0f);
    m_pQuad[1].SetVector((float)(x + w), (float)y, 0.0f);
    m_pQuad[2].SetVector((float)(x + w), (float)(y + h), 0.0f);
    m_pQuad[3].SetVector((float)x, (float)(y + h), 0.0f);
    Plane_t plane;
    for (int i = 0; i < 4; i++) {
        plane.v[i][0] = m_pQuad[i].x;
        plane.v[i][1] = m_pQuad[i].y;
        plane.v[i][2] = m_pQuad[i].z;
    }
    PushMode(1);
    qxu_Draw_PlaneTexCoord2f(m_pTexCoord, plane, tex);
    PopMode(1);
}
