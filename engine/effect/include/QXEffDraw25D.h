// QXEffDraw25D.h: a 2.5D overlay camera.
//
// An orthographic box of its own (by default 640 x 480 centred on the
// screen) into which the game draws marks and models, such as the marks of
// the mini-map. Between SetModeLock and SetModeUnLock a model's x runs right,
// its z up the screen and its y into it.
#ifndef QX_EFF_DRAW25D_H
#define QX_EFF_DRAW25D_H

#include <cstdint>

#include "QXVector.h"

// The viewport and orthographic box of an overlay camera.
struct Eff_CameraSet_t {
    int32_t x, y, width, height;                   // viewport
    float left, right, bottom, top, zNear, zFar;   // orthographic box
};
static_assert(sizeof(Eff_CameraSet_t) == 40, "a camera set is 40 bytes");

class CQXEffDraw25D {
public:
    // The current viewport, box -320..320 x -240..240, near -1, far 3500.
    CQXEffDraw25D();
    // The current viewport is saved; the camera set is a copy of set.
    CQXEffDraw25D(Eff_CameraSet_t* set);
    ~CQXEffDraw25D();

    // Attributes pushed, the set's viewport and box, the modelview at pos
    // turned -90 degrees about x.
    void SetModeLock(CQXVector pos);
    // Viewport (0, 0, saved width, saved height); both matrices and the
    // attributes popped.
    void SetModeUnLock();

    int* m_pViewport;          // the GL viewport at construction; owned
    Eff_CameraSet_t* m_pSet;   // owned copy

private:
    CQXEffDraw25D(const CQXEffDraw25D&);
    CQXEffDraw25D& operator=(const CQXEffDraw25D&);
};

#endif
