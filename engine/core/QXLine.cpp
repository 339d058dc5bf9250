// QXLine.cpp: the library methods of CQXLine: building the line from two
// points and the angles between its direction and another vector.
#include "QXLine.h"

#include <cmath>

// ---- methods ----

// Origin p, unit direction from p towards q.
void CQXLine::MakeEquation(CQXVector& p, CQXVector& q)
{
    m_vOrigin = p;
    m_vDirection = q - p;
    m_vDirection.Normalize();
}

// The direction.
CQXVector CQXLine::GetVector()
{
    return m_vDirection;
}

// Unsigned angle in degrees between the direction and the unit vector v.
float CQXLine::GetTheta(CQXVector& v)
{
    double d = m_vDirection.DotProduct(v);
    float r;
    if (d >= 1.0)
        r = 0.0f;
    else if (d <= -1.0)
        r = 180.0f;
    else
        r = static_cast<float>(std::acos(d) * 57.29577951308232);
    m_vDirection.SetIndefinite(r);
    return r;
}

// Signed angle: positive when v lies counter-clockwise of the direction
// seen from +z, negative otherwise (-180 for opposite directions).
float CQXLine::GetTheta360(CQXVector& v)
{
    float theta = GetTheta(v);
    CQXVector c = m_vDirection.Cross(m_vDirection, v);
    float r = c.z <= 0.0f ? -theta : theta;
    m_vDirection.SetIndefinite(r);
    return r;
}

// CQXVector::GetAngle from the direction to v.
float CQXLine::GetAngle(CQXVector v)
{
    return m_vDirection.GetAngle(m_vDirection, v);
}
