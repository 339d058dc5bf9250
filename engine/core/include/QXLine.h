// QXLine.h: a line as a unit direction and an origin, with angle helpers.
//
// Angles are in degrees. The copy assignment is inline; the rest lives in
// the engine core library.
#ifndef QX_LINE_H
#define QX_LINE_H

#include "QXVector.h"

class CQXLine {
public:
    CQXVector m_vDirection;   // unit direction
    CQXVector m_vOrigin;      // a point on the line

    CQXLine() {}
    CQXLine(const CQXLine& l) : m_vDirection(l.m_vDirection), m_vOrigin(l.m_vOrigin) {}

    CQXLine& operator=(const CQXLine& l)
    {
        m_vDirection = l.m_vDirection;
        m_vOrigin = l.m_vOrigin;
        return *this;
    }

    // The line from p through q.
    void MakeEquation(CQXVector& p, CQXVector& q);
    // The direction.
    CQXVector GetVector();
    // Unsigned angle between the direction and v, in [0, 180].
    float GetTheta(CQXVector& v);
    // Signed angle, positive when v lies counter-clockwise of the direction
    // seen from +z, in [-180, 180].
    float GetTheta360(CQXVector& v);
    // CQXVector::GetAngle(direction, v).
    float GetAngle(CQXVector v);
};

#endif
