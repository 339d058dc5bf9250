// NodeObject.h: the common record of every scene node.
//
// The chunk-file readers make one heap record per node of a model or map
// file: a mesh, a camera or a helper, each derived from CNodeObject. The
// model library, the scene map and the game read the fields directly; the
// model and map set-up write the tag, LOD level, parent dummy, flag bits and
// the two matrices after loading. The reader that made a record owns it.
#ifndef QX_NODE_OBJECT_H
#define QX_NODE_OBJECT_H

#include <cstdint>

#include "QXVector.h"

class CAnimation;

// Node types as the node header chunk gives them.
enum {
    QX_NODE_MESH = 0,
    QX_NODE_CAMERA = 2,
    QX_NODE_HELPER = 4
};

class CNodeObject {
public:
    CNodeObject();
    ~CNodeObject();

    // Store heap copies of the names.
    void SetNodeName(const char* name);
    void SetParentName(const char* name);

    void SetParentDummy(short d) { m_sParentDummy = d; }
    short GetParentDummy() const { return m_sParentDummy; }
    void SetNodeTag(short tag) { m_sNodeTag = tag; }
    short GetNodeTag() const { return m_sNodeTag; }
    void SetLodLevel(short lod) { m_sLodLevel = lod; }
    short GetLodLevel() const { return m_sLodLevel; }

    // Flag word bits: getters answer 0 or 1; setters set the bit for a
    // non-zero argument and clear it for 0, leaving the other bits alone.
    char GetFlagCPH_Plane() const { return GetFlagBit(0); }
    char GetFlagCPV_Plane() const { return GetFlagBit(1); }
    char GetFlagIsDraw() const { return GetFlagBit(2); }
    char GetFlagIsUP() const { return GetFlagBit(3); }
    char GetFlagIsJMP() const { return GetFlagBit(4); }
    char GetFlagIsJMPType() const { return GetFlagBit(5); }
    char GetFlagCOL_PlaneType() const { return GetFlagBit(6); }
    void SetFlagCPH_Plane(char on);
    void SetFlagCPV_Plane(char on);
    void SetFlagIsDraw(char on);
    void SetFlagIsUP(char on);
    void SetFlagIsJMP(char on);
    void SetFlagIsJMPType(char on);
    void SetFlagCOL_PlaneType(char on);

    float m_fPivotOffset[16];      // 4 x 4 matrix of chunk 0x4040
    uint32_t m_uiChildNum;         // second value of the node header; recounted by the set-up
    uint32_t m_uiHeaderValue;      // first value of the node header, kept as read
    float m_fNodeTM[17];           // node transform (chunk 0x4020); floats 0 to 2 the position
    float m_fLocalTM[17];          // local transform (chunk 0x4030), laid out as QX_NODE_TM_s
    CQXVector m_vVector;           // (0, 0, 0); the readers do not set it
    int16_t m_sNodeType;           // -1 until the node header; 0 mesh, 2 camera, 4 helper
    CAnimation* m_pAnimation;      // keyed tracks, owned; null when none
    CAnimation* m_pSamAnimation;   // sampled tracks (QX3 only), owned; null when none
    char* m_pNodeName;             // owned
    char* m_pParentName;           // owned
    uint32_t m_uiSpare;            // not used by the core library
    uint16_t m_usNodeIndex;        // order of the node header in the file
    int16_t m_sParentIndex;        // parent in the node vector, -1 none (scene map set-up)
    float m_fRenderMatrix[16];     // written by the model library while drawing
    float m_fWorldMatrix[16];      // written by the scene map set-up
    int16_t m_sParentDummy;        // -1 none
    int16_t m_sNodeTag;            // tag from the name prefix (set-up)
    int16_t m_sLodLevel;           // 0 at construction
    uint16_t m_usFlag;             // flag bits, 1 at construction

private:
    char GetFlagBit(int bit) const { return (char)((m_usFlag >> bit) & 1); }
    void SetFlagBit(int bit, char on);

    CNodeObject(const CNodeObject&);   // records are never copied
    CNodeObject& operator=(const CNodeObject&);
};

#endif
