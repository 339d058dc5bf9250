// QXObjControl.h: the heading of an object from one point towards another.
//
// CQXObjControl turns a pair of points into a unit direction, a heading
// (the turn about z) and a pitch (the turn about x), in degrees, and moves
// points along a direction. Cars, people, props and trains use the game's
// one instance to face their targets; each caller reads the results right
// after its own SetPosition, which overwrites them.
//
// Heading: 0 facing -y, 90 facing +x, 180 facing +y, 270 facing -x.
// Pitch: -asin(direction z) in degrees (negative pointing up); straight
// down gives -270.
#ifndef QX_OBJ_CONTROL_H
#define QX_OBJ_CONTROL_H

#include "QXVector.h"

class CQXObjControl {
public:
    // Both angles 0, direction (0, 0, 0).
    CQXObjControl();
    ~CQXObjControl();

    // Direction, heading and pitch from from towards to.
    void SetPosition(CQXVector from, CQXVector to);
    // Heading (turn about z) and pitch (turn about x) in degrees.
    float GetRotZDegree();
    float GetRotXDegree();
    // The unit direction of the last SetPosition.
    CQXVector GetTarget() { return m_vTarget; }

    // p += direction x speed.
    void Move(CQXVector& p, float speed, CQXVector direction);
    // p += the stored direction x speed.
    void Move(CQXVector& p, float speed);

    float m_fRotX;         // pitch, degrees
    float m_fRotZ;         // heading, degrees
    CQXVector m_vTarget;   // unit direction
};

#endif
