// Animation.cpp: the key tracks of one scene node.
//
// Every track is a heap copy of the key array the reader passed in; the
// animation frees them all when it is destroyed.
#include "Animation.h"

#include "RecordCopy.h"

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// An animation without tracks: position type linear, no name, pivot (0, 0, 0).
CAnimation::CAnimation()
    : m_cPosType(0), m_ucDummy(0),
      m_pScl(nullptr), m_pRot(nullptr), m_pPos(nullptr), m_pFov(nullptr),
      m_pRoll(nullptr), m_pQuat(nullptr), m_pPosBezier(nullptr), m_pPosTcb(nullptr),
      m_uiSclNum(0), m_uiRotNum(0), m_uiPosNum(0), m_uiFovNum(0), m_uiRollNum(0),
      m_uiQuatNum(0), m_vPivot(0.0f, 0.0f, 0.0f), m_sHierarchy(0), m_pObjName(nullptr),
      m_sNodeID(0)
{
}

// Frees the name and all eight key arrays.
CAnimation::~CAnimation()
{
    delete[] m_pObjName;
    delete[] m_pScl;
    delete[] m_pRot;
    delete[] m_pPos;
    delete[] m_pFov;
    delete[] m_pRoll;
    delete[] m_pQuat;
    delete[] m_pPosBezier;
    delete[] m_pPosTcb;
}

// Scale track.
void CAnimation::SetSclTrack(const SCL_s* keys, uint32_t n)
{
    m_uiSclNum = n;
    m_pScl = qxh_CopyArray(keys, n);
}

// Rotation track (the map files' four-float rotation keys).
void CAnimation::SetRotTrack(const ROT_s* keys, uint32_t n)
{
    m_uiRotNum = n;
    m_pRot = qxh_CopyArray(keys, n);
}

// Quaternion track.
void CAnimation::SetQuatTrack(const QUAT_s* keys, uint32_t n)
{
    m_uiQuatNum = n;
    m_pQuat = qxh_CopyArray(keys, n);
}

// Field-of-view track.
void CAnimation::SetFovTrack(const FOV_s* keys, uint32_t n)
{
    m_uiFovNum = n;
    m_pFov = qxh_CopyArray(keys, n);
}

// Roll track.
void CAnimation::SetRollTrack(const ROLL_s* keys, uint32_t n)
{
    m_uiRollNum = n;
    m_pRoll = qxh_CopyArray(keys, n);
}

// Linear position track; position type 0.
void CAnimation::SetPosTrack(const POS_s* keys, uint32_t n)
{
    m_uiPosNum = n;
    m_pPos = qxh_CopyArray(keys, n);
    m_cPosType = 0;
}

// Bezier position track; position type 1.
void CAnimation::SetPosBezierTrack(const POS_BEZIER_s* keys, uint32_t n)
{
    m_uiPosNum = n;
    m_pPosBezier = qxh_CopyArray(keys, n);
    m_cPosType = 1;
}

// TCB position track; position type 2.
void CAnimation::SetPosTcbTrack(const POS_TCB_s* keys, uint32_t n)
{
    m_uiPosNum = n;
    m_pPosTcb = qxh_CopyArray(keys, n);
    m_cPosType = 2;
}

int CAnimation::GetSclTrack(SCL_s** out) const { return qxh_HandOut(m_pScl, out); }
int CAnimation::GetRotTrack(ROT_s** out) const { return qxh_HandOut(m_pRot, out); }
int CAnimation::GetQuatTrack(QUAT_s** out) const { return qxh_HandOut(m_pQuat, out); }
int CAnimation::GetFovTrack(FOV_s** out) const { return qxh_HandOut(m_pFov, out); }
int CAnimation::GetRollTrack(ROLL_s** out) const { return qxh_HandOut(m_pRoll, out); }
int CAnimation::GetPosTrack(POS_s** out) const { return qxh_HandOut(m_pPos, out); }
int CAnimation::GetPosBezierTrack(POS_BEZIER_s** out) const { return qxh_HandOut(m_pPosBezier, out); }
int CAnimation::GetPosTcbTrack(POS_TCB_s** out) const { return qxh_HandOut(m_pPosTcb, out); }
int CAnimation::GetObjName(char** out) const { return qxh_HandOut(m_pObjName, out); }

// Copies the three pivot floats.
void CAnimation::SetPivot(const float* pivot)
{
    m_vPivot = CQXVector(pivot[0], pivot[1], pivot[2]);
}

// Keeps a heap copy of the name.
void CAnimation::SetObjName(const char* name)
{
    delete[] m_pObjName;
    m_pObjName = qxh_CopyString(name);
}

// The argument is not looked at.
void CAnimation::SetDummy(const char*)
{
    m_ucDummy = 1;
}
