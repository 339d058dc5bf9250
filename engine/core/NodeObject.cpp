// NodeObject.cpp: the common record of every scene node.
#include "NodeObject.h"

#include <cstring>

#include "Animation.h"
#include "RecordCopy.h"

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// A node without header: type -1, no names or animations, LOD 0, parent
// dummy -1, flag word 1. The matrices and counts start zeroed so a node
// whose chunks are missing holds no stale memory.
CNodeObject::CNodeObject()
    : m_uiChildNum(0), m_uiHeaderValue(0), m_vVector(0.0f, 0.0f, 0.0f), m_sNodeType(-1),
      m_pAnimation(nullptr), m_pSamAnimation(nullptr), m_pNodeName(nullptr),
      m_pParentName(nullptr), m_uiSpare(0), m_usNodeIndex(0), m_sParentIndex(-1),
      m_sParentDummy(-1), m_sNodeTag(0), m_sLodLevel(0), m_usFlag(1)
{
    std::memset(m_fPivotOffset, 0, sizeof(m_fPivotOffset));
    std::memset(m_fNodeTM, 0, sizeof(m_fNodeTM));
    std::memset(m_fLocalTM, 0, sizeof(m_fLocalTM));
    std::memset(m_fRenderMatrix, 0, sizeof(m_fRenderMatrix));
    std::memset(m_fWorldMatrix, 0, sizeof(m_fWorldMatrix));
}

// Frees both names, then the keyed and the sampled animation.
CNodeObject::~CNodeObject()
{
    delete[] m_pNodeName;
    delete[] m_pParentName;
    delete m_pAnimation;
    delete m_pSamAnimation;
}

// Keeps a heap copy of the node's name.
void CNodeObject::SetNodeName(const char* name)
{
    delete[] m_pNodeName;
    m_pNodeName = qxh_CopyString(name);
}

// Keeps a heap copy of the parent's name.
void CNodeObject::SetParentName(const char* name)
{
    delete[] m_pParentName;
    m_pParentName = qxh_CopyString(name);
}

// Sets one flag bit for a non-zero argument, clears it for 0.
void CNodeObject::SetFlagBit(int bit, char on)
{
    if (on)
        m_usFlag = (uint16_t)(m_usFlag | (1u << bit));
    else
        m_usFlag = (uint16_t)(m_usFlag & ~(1u << bit));
}

void CNodeObject::SetFlagCPH_Plane(char on) { SetFlagBit(0, on); }
void CNodeObject::SetFlagCPV_Plane(char on) { SetFlagBit(1, on); }
void CNodeObject::SetFlagIsDraw(char on) { SetFlagBit(2, on); }
void CNodeObject::SetFlagIsUP(char on) { SetFlagBit(3, on); }
void CNodeObject::SetFlagIsJMP(char on) { SetFlagBit(4, on); }
void CNodeObject::SetFlagIsJMPType(char on) { SetFlagBit(5, on); }
void CNodeObject::SetFlagCOL_PlaneType(char on) { SetFlagBit(6, on); }
