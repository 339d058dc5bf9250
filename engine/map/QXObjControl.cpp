// QXObjControl.cpp: direction, heading and pitch from one point towards
// another, measured with the engine vector's angle helpers.
#include "QXObjControl.h"

// Both angles 0, direction (0, 0, 0).
CQXObjControl::CQXObjControl() : m_fRotX(0.0f), m_fRotZ(0.0f), m_vTarget(0.0f, 0.0f, 0.0f)
{
}

// Nothing to free.
CQXObjControl::~CQXObjControl()
{
}

// The unit direction from from to to; the heading is 180 less the signed
// angle from +y to the direction's ground part, the pitch comes from the
// angle between +z and the direction's height part. The ground part of a
// tilted direction is made unit length first, so the heading of a slope is
// the heading of its level run (the angle helper reads a unit vector).
void CQXObjControl::SetPosition(CQXVector from, CQXVector to)
{
    m_vTarget = to - from;
    m_vTarget.Normalize();

    CQXVector helper;
    CQXVector up(0.0f, 1.0f, 0.0f);
    CQXVector ground(m_vTarget.x, m_vTarget.y, 0.0f);
    if (m_vTarget.z != 0.0f)
        ground.Normalize();
    m_fRotZ = 180.0f - helper.GetAngle(up, ground);

    CQXVector zAxis(0.0f, 0.0f, 1.0f);
    CQXVector height(0.0f, 0.0f, m_vTarget.z);
    float g = helper.GetDegree(zAxis, height);
    if (g >= 0.0f && g <= 90.0f)
        m_fRotX = g - 90.0f;
    else
        m_fRotX = -90.0f - g;
}

// Heading, degrees.
float CQXObjControl::GetRotZDegree()
{
    return m_fRotZ;
}

// Pitch, degrees.
float CQXObjControl::GetRotXDegree()
{
    return m_fRotX;
}

// p += direction x speed.
void CQXObjControl::Move(CQXVector& p, float speed, CQXVector direction)
{
    p += direction * speed;
}

// p += the stored direction x speed.
void CQXObjControl::Move(CQXVector& p, float speed)
{
    p += m_vTarget * speed;
}
