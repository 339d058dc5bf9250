// Helper.h: the helper (dummy) record of a scene node (node type 4).
#ifndef QX_HELPER_H
#define QX_HELPER_H

#include <cstdint>

#include "NodeObject.h"

class CHelper : public CNodeObject {
public:
    CHelper();
    ~CHelper();

    float m_fBBox[9];          // bounding box of chunk 0x5010, kept raw
    uint16_t m_usHelperType;   // chunk 0x5000
};

#endif
