// QXOptControl.cpp: the mover against one placed object's collision planes.
//
// The move from the previous to the current position is lengthened by one
// unit at both ends (so a mover that stopped right at a wall still crosses
// it) and tested on the object. Only hits from the front of a plane count.
#include "QXOptControl.h"

// ---- construction ------------------------------------------------------------

CQXOptControl::CQXOptControl() : m_iResult(0), m_pColSliding(nullptr), m_pPlayerPos(nullptr)
{
    m_ColSliding.result = 0;
    m_ColSliding.distance = 0.0f;
}

CQXOptControl::~CQXOptControl()
{
}

CQXOptControl::CQXOptControl(const CQXOptControl& other) : CQXOptControl()
{
    *this = other;
}

// The pointers of the copy point at the copy's own record and point.
CQXOptControl& CQXOptControl::operator=(const CQXOptControl& other)
{
    if (this == &other) return *this;
    m_iResult = other.m_iResult;
    m_ColSliding = other.m_ColSliding;
    m_vPlayerPos = other.m_vPlayerPos;
    m_pColSliding = other.m_pColSliding != nullptr ? &m_ColSliding : nullptr;
    m_pPlayerPos = other.m_pPlayerPos != nullptr ? &m_vPlayerPos : nullptr;
    return *this;
}

// ---- tests -------------------------------------------------------------------

// Clears the result and the record before a series of tests.
void CQXOptControl::UpdateInitilize()
{
    m_iResult = 0;
    m_pColSliding = nullptr;
}

// Tests the lengthened move; a hit counts only when the move started in
// front of the plane it hit.
int CQXOptControl::CheckCollision(const OPTControl_Init_t* init)
{
    if (init == nullptr || init->pModelPlane == nullptr || init->pPos == nullptr || init->pOldPos == nullptr)
        return 0;
    CQXModelPlane* plane = init->pModelPlane;

    CQXVector d = *init->pPos - *init->pOldPos;
    d.Normalize();
    CQXVector start = *init->pOldPos - d;
    CQXVector end = *init->pPos + d;

    int hit = plane->CheckCollision(start, end);
    if (hit == 0 || plane->GetCollisionInfo() == nullptr) return 0;

    m_ColSliding = *plane->GetCollisionInfo();
    m_pColSliding = &m_ColSliding;
    if (m_ColSliding.distance >= 0.0f) {
        m_iResult = hit;
        m_vPlayerPos = m_ColSliding.point;
        m_pPlayerPos = &m_vPlayerPos;
        return 1;
    }
    return 0;
}
