// QXEffDraw3D.h: the sprite camera.
//
// Every screen picture of the game is an animated model drawn while this
// camera is locked: mode 0 is an orthographic screen of pixels in which a
// model's x runs right, its z up the screen and its y into it (place it with
// SetTranslate(x, depth, y)); mode 1 is a perspective view from 400 units in
// front of the origin. The camera can also draw one textured, coloured and
// rotated quad of its own (Draw2D), and owns that quad's texture.
#ifndef QX_EFF_DRAW3D_H
#define QX_EFF_DRAW3D_H

#include "QXEffect.h"
#include "QXGL.h"

class CQXEffDraw3D : public CQXEffect {
public:
    // Colour opaque white, no texture, no 2D rotation.
    CQXEffDraw3D();
    // The same, then LoadTex(path).
    CQXEffDraw3D(char* path);
    // Deletes the texture and frees the records.
    ~CQXEffDraw3D();

    // Mode 0 enters preset 2, mode 1 preset 3; other modes do nothing.
    void SetModeLock(int mode);
    // Leaves the preset of that mode.
    void SetModeUnLock(int mode);
    // Mode 0's projection and modelview alone, pushed (no attribute push,
    // lighting and viewport as they are), for a run of pictures that each
    // put back what their drawing changes; the unlock pops both, the
    // modelview selected after.
    void SetScreenRunLock();
    void SetScreenRunUnLock();

    // Multiply the current GL matrix by a translation, a rotation (degrees
    // about the axis) or a scale; push and pop it.
    void SetTranslate(float x, float y, float z);
    void SetRotate3D(float angle, float x, float y, float z);
    void SetScale(float x, float y, float z);
    void SetPushMatrix();
    void SetPopMatrix();
    // 1: face culling off (two-sided); anything else: back faces culled.
    void Set2Side(char on);

    // Loads the image at path as the texture and answers its id.
    unsigned LoadTex(char* path);
    // Deletes the texture (when one is held); none afterwards.
    void DeleteTex();
    // Deletes the held texture, then takes (and owns) id.
    void SetTextureID(unsigned id);

    // The colour of Draw2D's quad.
    void SetColor4f(float r, float g, float b, float a);
    // Angle and axis code (1 x, 2 z, 3 y, other none) of Draw2D's turn.
    void SetRotate2D(float angle, char axis);
    // A quad of half sizes hw, hh about (cx, cy), turned into the x-z plane
    // and by the 2D rotation, with the texture, at the current matrix.
    void Draw2D(short cx, short cy, short hw, short hh);

    // The viewport record as the last preset saved it.
    int* GetViewport() { return m_pViewport; }

    float* m_pColor;           // r, g, b, a; owned
    TexCoord_t* m_pTexCoord;   // (0, 0), (1, 0), (1, 1), (0, 1); owned
    CQXVector* m_pQuad;        // corners of the last Draw2D; owned
    unsigned m_uiTexID;        // QX_EFF_NO_TEXTURE = none
    float m_fAngle;            // Draw2D's turn in degrees
    char m_cAxis;              // 1 x, 2 z, 3 y, other no turn
};

#endif
