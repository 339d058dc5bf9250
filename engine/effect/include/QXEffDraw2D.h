// QXEffDraw2D.h: a textured rectangle in screen pixels.
//
// Draws title pictures and the mini-map images: a rectangle given in pixels
// from the lower-left corner of the current viewport, with depth test and
// lighting off (preset 1), in the current GL colour. The texture belongs to
// the caller, who deletes it with DeleteTex.
#ifndef QX_EFF_DRAW2D_H
#define QX_EFF_DRAW2D_H

#include "QXEffect.h"
#include "QXGL.h"

class CQXEffDraw2D : public CQXEffect {
public:
    // No texture.
    CQXEffDraw2D();
    // Sets the current colour to opaque white and loads path as the texture.
    CQXEffDraw2D(char* path);
    // Frees the quad records; the texture is left to its owner.
    ~CQXEffDraw2D();

    // Loads the image at path as the kept texture and answers its id.
    unsigned LoadTex(char* path);
    // Deletes the kept texture (none is kept afterwards).
    void DeleteTex();
    // Deletes the given texture.
    void DeleteTex(unsigned id);

    // The rectangle (x, y) to (x + w, y + h) in pixels, with the kept
    // texture / the given texture stretched over it.
    void Draw(int x, int y, int w, int h);
    void Draw(int x, int y, int w, int h, unsigned tex);

    TexCoord_t* m_pTexCoord;   // (0, 0), (1, 0), (1, 1), (0, 1); owned
    CQXVector* m_pQuad;        // the four corners last drawn (z 0); owned
    unsigned m_uiTexID;        // QX_EFF_NO_TEXTURE = none
};

#endif
