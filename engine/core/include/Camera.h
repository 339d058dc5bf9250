// Camera.h: the camera record of a scene node (node type 2).
#ifndef QX_CAMERA_H
#define QX_CAMERA_H

#include <cstdint>

#include "AnimationKeys.h"
#include "NodeObject.h"

// One camera setting of chunk 0x7030, kept raw as seven 32-bit words. Of the
// first record, words 1 to 3 are the camera position and words 4 to 6 its
// target point (floats).
#pragma pack(push, 1)
struct CAMERA_SETTING_s {
    uint32_t word[7];
};
#pragma pack(pop)
static_assert(sizeof(CAMERA_SETTING_s) == 28, "CAMERA_SETTING_s is 28 bytes in the files");

class CCamera : public CNodeObject {
public:
    CCamera();
    ~CCamera();

    // Stores n and a heap copy of n roll keys.
    void SetRollTrack(const ROLL_s* keys, uint32_t n);

    float m_fRollAngle;   // chunk 0x7090
    ROLL_s* m_pRoll;      // roll keys, owned
    uint32_t m_uiRollNum;
    uint32_t m_uiSettingNum;        // chunk 0x7080
    CAMERA_SETTING_s* m_pSetting;   // chunk 0x7030, owned
    float m_fNear;                  // 1.0 at construction
    float m_fFar;                   // 100.0 at construction
    uint32_t m_uiCameraType;        // chunk 0x7060
    uint32_t m_uiTargetType;
    uint32_t m_uiValue;   // second value of chunk 0x7080, kept as read
};

#endif
