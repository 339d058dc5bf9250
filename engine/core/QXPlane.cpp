// QXPlane.cpp: building face records and the distance, crossing and angle
// queries the collision code runs on them.
#include "QXPlane.h"

#include <cmath>

// ---- functions -----------------------------------------------------------

// Sets plane p to the normal n and the d that puts the point on it.
static void SetPlane(CQXPlane4f& p, CQXVector& n, CQXVector& on)
{
    p.a = n.x;
    p.b = n.y;
    p.c = n.z;
    p.d = -(n.x * on.x + n.y * on.y + n.z * on.z);
}

// Vertices, bounding rectangle, face plane and the three inward edge planes.
void CQXPlane::MakeEquation(CQXVector p0, CQXVector p1, CQXVector p2)
{
    m_vVertex[0] = p0;
    m_vVertex[1] = p1;
    m_vVertex[2] = p2;

    // Bounding rectangle, each axis on its own.
    const float* axes[3][3] = {
        {&p0.x, &p1.x, &p2.x}, {&p0.y, &p1.y, &p2.y}, {&p0.z, &p1.z, &p2.z}};
    float centre[3], half[3];
    for (int a = 0; a < 3; ++a) {
        float lo = *axes[a][0], hi = *axes[a][0];
        for (int k = 1; k < 3; ++k) {
            if (*axes[a][k] < lo) lo = *axes[a][k];
            if (*axes[a][k] > hi) hi = *axes[a][k];
        }
        centre[a] = (lo + hi) * 0.5f;
        half[a] = hi - centre[a];
    }
    m_vCenter = CQXVector(centre[0], centre[1], centre[2]);
    m_vHalf = CQXVector(half[0], half[1], half[2]);

    // Edge directions.
    CQXVector e[3] = {p1 - p0, p2 - p1, p0 - p2};
    for (int k = 0; k < 3; ++k) e[k].Normalize();

    // Face plane.
    CQXVector tool;
    CQXVector n = tool.CrossProduct(e[0], e[1]);
    SetPlane(m_Plane[0], n, p0);

    // Edge planes: n x e, pointing into the triangle.
    for (int k = 0; k < 3; ++k) {
        CQXVector inward = tool.CrossProduct(e[k], n) * -1.0f;
        SetPlane(m_Plane[k + 1], inward, m_vVertex[k]);
    }
}

void CQXPlane::SetVector(CQXVector& p0, CQXVector& p1, CQXVector& p2)
{
    m_vVertex[0] = p0;
    m_vVertex[1] = p1;
    m_vVertex[2] = p2;
}

float CQXPlane::GetLength(CQXVector& p, short i)
{
    const CQXPlane4f& q = m_Plane[i];
    return q.a * p.x + q.b * p.y + q.c * p.z + q.d;
}

// Values within 1e-5 of zero count as on the plane.
short CQXPlane::GetSign(float& f)
{
    if (std::fabs(f) < 1e-5f) f = 0.0f;
    if (f > 0.0f) return 1;
    if (f < 0.0f) return -1;
    return 0;
}

short CQXPlane::GetCollision(CQXVector& a, CQXVector& b, short i)
{
    float la = GetLength(a, i);
    float lb = GetLength(b, i);
    short sa = GetSign(la);
    short sb = GetSign(lb);
    if (sa >= 0 && sb >= 0) return 1;
    if (sa < 0 && sb < 0) return -1;
    return 0;
}

CQXVector CQXPlane::GetCollInterSectPoint(CQXVector& a, CQXVector& b, short& side, short i)
{
    const float da = GetLength(a, i);
    const float db = GetLength(b, i);
    if (da >= 0.0f && db >= 0.0f) {
        side = 1;
        return CQXVector(0.0f, 0.0f, 0.0f);
    }
    if (da < 0.0f && db < 0.0f) {
        side = -1;
        return CQXVector(0.0f, 0.0f, 0.0f);
    }
    side = 0;
    return a + (b - a) * (da / (da - db));
}

CQXVector CQXPlane::GetIntersection(CQXLine& line, short i)
{
    return line.m_vOrigin + line.m_vDirection * GetLength(line.m_vOrigin, i);
}

// The angle between the line and the plane: 90 degrees less the angle
// between the line and the plane's normal, taken without sign.
float CQXPlane::GetTheta(CQXLine& line, short i)
{
    const CQXPlane4f& q = m_Plane[i];
    const CQXVector& d = line.m_vDirection;
    float cosine = d.x * q.a + d.y * q.b + d.z * q.c;
    // Rounding can carry the product of two unit vectors just past 1,
    // where acos has no value.
    if (cosine > 1.0f) cosine = 1.0f;
    if (cosine < -1.0f) cosine = -1.0f;
    float t = static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
    CQXVector tool;
    tool.SetIndefinite(t);
    if (t > 90.0f) return t - 90.0f;
    if (t < 90.0f) return 90.0f - t;
    return 0.0f;
}

void CQXPlane::GetFaceRECT(CQXVector& centre, float& hx, float& hy, float& hz)
{
    centre = m_vCenter;
    hx = m_vHalf.x;
    hy = m_vHalf.y;
    hz = m_vHalf.z;
}
