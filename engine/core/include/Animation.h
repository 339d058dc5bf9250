// Animation.h: the key tracks of one scene node.
//
// A node record holds up to two of these (its keyed and its sampled
// animation). The chunk-file readers set each track once from a whole array
// of key records read out of the file; the model library and the scene map
// read the tracks back through the getters.
#ifndef QX_ANIMATION_H
#define QX_ANIMATION_H

#include <cstdint>

#include "AnimationKeys.h"
#include "QXVector.h"

class CAnimation {
public:
    CAnimation();
    ~CAnimation();

    // Tracks: each stores n and a heap copy of n keys.
    void SetSclTrack(const SCL_s* keys, uint32_t n);
    void SetRotTrack(const ROT_s* keys, uint32_t n);
    void SetQuatTrack(const QUAT_s* keys, uint32_t n);
    void SetFovTrack(const FOV_s* keys, uint32_t n);
    void SetRollTrack(const ROLL_s* keys, uint32_t n);
    // The three position tracks share one count; each sets the position type.
    void SetPosTrack(const POS_s* keys, uint32_t n);
    void SetPosBezierTrack(const POS_BEZIER_s* keys, uint32_t n);
    void SetPosTcbTrack(const POS_TCB_s* keys, uint32_t n);

    // Getters: 1 and the array, or 0xE000 (out untouched) when absent.
    int GetSclTrack(SCL_s** out) const;
    int GetRotTrack(ROT_s** out) const;
    int GetQuatTrack(QUAT_s** out) const;
    int GetFovTrack(FOV_s** out) const;
    int GetRollTrack(ROLL_s** out) const;
    int GetPosTrack(POS_s** out) const;
    int GetPosBezierTrack(POS_BEZIER_s** out) const;
    int GetPosTcbTrack(POS_TCB_s** out) const;
    int GetObjName(char** out) const;

    // Key counts (GetPosKeyNum is the count shared by the position tracks).
    uint32_t GetSclKeyNum() const { return m_uiSclNum; }
    uint32_t GetRotKeyNum() const { return m_uiRotNum; }
    uint32_t GetPosKeyNum() const { return m_uiPosNum; }
    uint32_t GetFovKeyNum() const { return m_uiFovNum; }
    uint32_t GetRollKeyNum() const { return m_uiRollNum; }
    uint32_t GetQuatKeyNum() const { return m_uiQuatNum; }

    void SetPosType(char type) { m_cPosType = type; }
    char GetPosType() const { return m_cPosType; }
    // Copies three floats.
    void SetPivot(const float* pivot);
    CQXVector GetPivot() const { return m_vPivot; }
    void SetHierarchy(short h) { m_sHierarchy = h; }
    short GetHierarchy() const { return m_sHierarchy; }
    void SetNodeID(short id) { m_sNodeID = id; }
    short GetNodeID() const { return m_sNodeID; }
    // Stores a heap copy of the name.
    void SetObjName(const char* name);
    // Marks the animation as a dummy's, whatever the argument.
    void SetDummy(const char* name);

    int8_t m_cPosType;            // 0 linear, 1 Bezier, 2 TCB: position array set last
    uint8_t m_ucDummy;            // 1 after SetDummy
    SCL_s* m_pScl;                // scale keys, owned
    ROT_s* m_pRot;                // rotation keys (map files), owned
    POS_s* m_pPos;                // linear position keys, owned
    FOV_s* m_pFov;                // field-of-view keys, owned
    ROLL_s* m_pRoll;              // roll keys, owned (the readers never fill it)
    QUAT_s* m_pQuat;              // quaternion keys, owned
    POS_BEZIER_s* m_pPosBezier;   // Bezier position keys, owned
    POS_TCB_s* m_pPosTcb;         // TCB position keys, owned
    uint32_t m_uiSclNum;
    uint32_t m_uiRotNum;
    uint32_t m_uiPosNum;   // shared by the three position arrays
    uint32_t m_uiFovNum;
    uint32_t m_uiRollNum;
    uint32_t m_uiQuatNum;
    CQXVector m_vPivot;
    int16_t m_sHierarchy;   // not set by the constructor
    char* m_pObjName;       // owned
    int16_t m_sNodeID;

private:
    CAnimation(const CAnimation&);   // records are never copied
    CAnimation& operator=(const CAnimation&);
};

#endif
