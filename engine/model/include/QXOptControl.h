// QXOptControl.h: the collision test of the mover against one placed object.
//
// The game keeps one of these for all its tests. A test lengthens the move
// by one unit at both ends, runs it against the object's collision planes
// (CQXModelPlane) and keeps the result for the caller: the class of the hit,
// its record and the point where the move met the object. The record and
// the point are copied into this object, so they stay readable after the
// placed object that gave them has been deleted.
#ifndef QX_OPT_CONTROL_H
#define QX_OPT_CONTROL_H

#include <cstdint>

#include "QXModelPlane.h"
#include "QXVector.h"

// ---- types -----------------------------------------------------------------

// What the caller hands to CQXOptControl::CheckCollision.
struct OPTControl_Init_t {
    CQXModelPlane* pModelPlane;   // the object's collision planes
    CQXVector* pPos;              // current position of the mover
    CQXVector* pOldPos;           // previous position of the mover
};

// ---- the test object ---------------------------------------------------------

class CQXOptControl {
public:
    // Nothing hit yet: result 0, no record, no hit point.
    CQXOptControl();
    ~CQXOptControl();
    CQXOptControl(const CQXOptControl& other);
    // Copies the result, the record and the hit point; the pointers point
    // at this object's own copies.
    CQXOptControl& operator=(const CQXOptControl& other);

    // Result 0 and no record (the hit point stays); before each series of tests.
    void UpdateInitilize();
    // 1 when the move hits the object from its front, else 0.
    int CheckCollision(const OPTControl_Init_t* init);

    int GetCollision() const { return m_iResult; }
    // The record of the last hit, null after UpdateInitilize.
    OPTColSliding_t* GetCollisionSlide() { return m_pColSliding; }
    // The point of the last accepted hit, null before the first.
    CQXVector* GetPlayerPos() { return m_pPlayerPos; }

    int32_t m_iResult;                // class of the last accepted hit
    OPTColSliding_t* m_pColSliding;   // the last hit's record (points at m_ColSliding) or null
    CQXVector* m_pPlayerPos;          // the last accepted hit point (points at m_vPlayerPos) or null

private:
    OPTColSliding_t m_ColSliding;   // copy of the last hit's record
    CQXVector m_vPlayerPos;         // copy of the last accepted hit point
};

#endif
