// AnimationKeys.h: the key records of animation tracks.
//
// The chunk-file readers read whole arrays of these records straight out of
// the model and map files, so their layout here is their layout in the file:
// little-endian, packed, the frame number of the key first.
#ifndef QX_ANIMATION_KEYS_H
#define QX_ANIMATION_KEYS_H

#include <cstdint>

#pragma pack(push, 1)

// A linear position key.
struct POS_s {
    uint32_t frame;   // frame number of the key
    float x, y, z;    // position
};

// A position key with tension, continuity and bias.
struct POS_TCB_s {
    uint32_t frame;
    float x, y, z;   // position
    float tension, continuity, bias;
};

// A position key with its two Bezier tangents.
struct POS_BEZIER_s {
    uint32_t frame;
    float x, y, z;            // position
    float inX, inY, inZ;      // first tangent
    float outX, outY, outZ;   // second tangent
};

// A rotation key as a quaternion.
struct QUAT_s {
    uint32_t frame;
    float x, y, z, w;
};

// A rotation key of four floats (the map files' rotation keys).
struct ROT_s {
    uint32_t frame;
    float r[4];
};

// A scale key.
struct SCL_s {
    uint32_t frame;
    float x, y, z;
};

// A field-of-view key.
struct FOV_s {
    uint32_t frame;
    float fov;
};

// A camera roll key.
struct ROLL_s {
    uint32_t frame;
    float roll;
};

#pragma pack(pop)

static_assert(sizeof(POS_s) == 16, "POS_s is 16 bytes in the files");
static_assert(sizeof(POS_TCB_s) == 28, "POS_TCB_s is 28 bytes in the files");
static_assert(sizeof(POS_BEZIER_s) == 40, "POS_BEZIER_s is 40 bytes in the files");
static_assert(sizeof(QUAT_s) == 20, "QUAT_s is 20 bytes in the files");
static_assert(sizeof(ROT_s) == 20, "ROT_s is 20 bytes in the files");
static_assert(sizeof(SCL_s) == 16, "SCL_s is 16 bytes in the files");
static_assert(sizeof(FOV_s) == 8, "FOV_s is 8 bytes in the files");
static_assert(sizeof(ROLL_s) == 8, "ROLL_s is 8 bytes in the files");

#endif
