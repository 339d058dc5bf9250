// QXViewVolume.h: whether points lie wholly outside the view volume, for
// the map's mesh-by-mesh and batched passes (local header, not part of the
// library's interface).
#ifndef QX_VIEW_VOLUME_H
#define QX_VIEW_VOLUME_H

#include <cmath>
#include <cstdint>

// True when every one of the n vertices v lies outside one and the same
// plane of the view volume of m (projection times modelview, column-major),
// by more than a rounding margin: then every triangle of them is clipped
// away whole.
inline bool qxh_OutsideView(const float* m, const float* v, uint32_t n)
{
    if (n == 0)
        return false;
    unsigned outside = 0x3F;   // the planes -x, +x, -y, +y, -z, +z every vertex is outside of so far
    for (uint32_t i = 0; i < n && outside != 0; i++) {
        const float x = v[i * 3], y = v[i * 3 + 1], z = v[i * 3 + 2];
        const float cx = m[0] * x + m[4] * y + m[8] * z + m[12];
        const float cy = m[1] * x + m[5] * y + m[9] * z + m[13];
        const float cz = m[2] * x + m[6] * y + m[10] * z + m[14];
        const float cw = m[3] * x + m[7] * y + m[11] * z + m[15];
        const float margin = 1e-4f * (std::fabs(cx) + std::fabs(cy) + std::fabs(cz) + std::fabs(cw)) + 1e-6f;
        unsigned out = 0;
        if (cx + cw < -margin) out |= 0x01;
        if (cw - cx < -margin) out |= 0x02;
        if (cy + cw < -margin) out |= 0x04;
        if (cw - cy < -margin) out |= 0x08;
        if (cz + cw < -margin) out |= 0x10;
        if (cw - cz < -margin) out |= 0x20;
        outside &= out;
    }
    return outside != 0;
}

#endif
