// ModelShadow.cpp: the planar shadow of a model.
//
// The model is drawn once more through the ordinary walk with a projection
// matrix in front of it that flattens every point onto the ground plane
// z = 0 along the light direction; the shadow pass draws positions only, in
// black, with texturing off.
#include "QXModel.h"

#include "QXGL.h"   // matrix and texture wrappers

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// (n . L) I - L n^T for the unit normal n and light L, column-major; with
// n = (0, 0, 1) a point p goes to p - L (p.z / L.z) after the division by
// w = L.z.
void CQXModel::MakeShadowMatrix(float* m, CQXVector normal, CQXVector light)
{
    CQXVector n = normal;
    CQXVector l = light;
    n.Normalize();
    l.Normalize();
    const float d = n.x * l.x + n.y * l.y + n.z * l.z;
    m[0] = d - n.x * l.x;
    m[4] = -n.y * l.x;
    m[8] = -n.z * l.x;
    m[1] = -l.y * n.x;
    m[5] = d - l.y * n.y;
    m[9] = -l.y * n.z;
    m[2] = -l.z * n.x;
    m[6] = -l.z * n.y;
    m[10] = d - l.z * n.z;
    m[12] = 0.0f;
    m[13] = 0.0f;
    m[14] = 0.0f;
    m[3] = -n.x;
    m[7] = -n.x;
    m[11] = -n.x;
    m[15] = d;
}

// The shadow through Draw(): the projection, then the model turned by
// angle degrees about x. The shadow pass stays 2 afterwards (the draw that
// follows is the model itself) until the owner writes it.
void CQXModel::DrawShadow(CQXVector light, float angle)
{
    float m[16];
    MakeShadowMatrix(m, CQXVector(0.0f, 0.0f, 1.0f), light);
    qx_PushMatrix();
    qx_TextureDisable(1);
    qx_Rotate(angle, 1.0f, 0.0f, 0.0f);
    qx_MultMatrix(m);
    m_ucShadow = 1;
    Draw();
    m_ucShadow = 2;
    qx_TextureEnable(1);
    qx_PopMatrix();
}

// The same through Draw(short).
void CQXModel::DrawShadow(CQXVector light, float angle, short mode)
{
    float m[16];
    MakeShadowMatrix(m, CQXVector(0.0f, 0.0f, 1.0f), light);
    qx_PushMatrix();
    qx_TextureDisable(1);
    qx_Rotate(angle, 1.0f, 0.0f, 0.0f);
    qx_MultMatrix(m);
    m_ucShadow = 1;
    Draw(mode);
    m_ucShadow = 2;
    qx_TextureEnable(1);
    qx_PopMatrix();
}
