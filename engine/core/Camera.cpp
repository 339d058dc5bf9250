// Camera.cpp: the camera record of a scene node.
#include "Camera.h"

#include "RecordCopy.h"

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// A camera without settings or roll keys; clip distances 1 and 100.
CCamera::CCamera()
    : m_fRollAngle(0.0f), m_pRoll(nullptr), m_uiRollNum(0), m_uiSettingNum(0),
      m_pSetting(nullptr), m_fNear(1.0f), m_fFar(100.0f), m_uiCameraType(0),
      m_uiTargetType(0), m_uiValue(0)
{
}

// Frees the settings and the roll keys; the base frees the rest.
CCamera::~CCamera()
{
    delete[] m_pSetting;
    delete[] m_pRoll;
}

// Stores n and a heap copy of n roll keys.
void CCamera::SetRollTrack(const ROLL_s* keys, uint32_t n)
{
    m_uiRollNum = n;
    m_pRoll = qxh_CopyArray(keys, n);
}
