// QXEffect.h: the common base of the overlay effects.
//
// Every overlay effect draws over the finished 3D scene by switching GL into
// one of a few fixed states and back afterwards. CQXEffect holds those
// switches as numbered drawing presets: PushMode(n) before the drawing,
// PopMode(n) after it. A preset pair leaves GL's matrices, pushed attribute
// groups and viewport as it found them; the viewport record is the only
// state kept between the push and the pop.
//
//   0  attributes, modelview pushed; depth test and lighting off   (fade)
//   1  screen pixels of the current viewport, ortho near -1 far 300 (CQXEffDraw2D)
//   2  screen pixels, ortho near -1 far 500, model z up the screen  (CQXEffDraw3D mode 0)
//   3  perspective 60 degrees from (0, -400, 0) at the origin       (CQXEffDraw3D mode 1)
//   4  attributes pushed, 2D texturing off                           (lines)
//   5  attributes pushed                                             (smoke)
//   6  viewport saved / restored                                     (mini-map)
//
// The effects derive from this class and call the presets themselves; the
// game never does (they are protected).
#ifndef QX_EFFECT_H
#define QX_EFFECT_H

#include "QXVector.h"

// Attribute groups every preset that saves attributes pushes: enable,
// colour buffer and texture (GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT |
// GL_TEXTURE_BIT).
#define QX_EFF_ATTRIB_MASK 0x46000

// The display-list id that means "no list".
#define QX_EFF_NO_LIST 0xFFFFFFFFu
// The texture id that means "no texture".
#define QX_EFF_NO_TEXTURE 0xFFFFFFFFu

class CQXEffect {
public:
    // No list, no unit quad, the viewport record allocated (not filled).
    CQXEffect();
    // Delete().
    ~CQXEffect();

    unsigned m_uiDisplayList;   // list of the unit quad; QX_EFF_NO_LIST = none
    int* m_pViewport;           // x, y, width, height saved by the presets; owned
    CQXVector* m_pUnitQuad;     // four corners of the unit quad (Init); owned
    unsigned m_uiUnused0;
    unsigned m_uiUnused1;

protected:
    // Makes the unit quad (-1, -1), (1, -1), (1, 1), (-1, 1) and compiles it
    // untextured into a new display list.
    void Init();
    // Frees the viewport record and the unit quad and deletes the list.
    void Delete();
    // Enters / leaves drawing preset type (other numbers do nothing).
    void PushMode(short type);
    void PopMode(short type);
    // Preset 2's matrices: both pushed, the screen's projection over the
    // saved viewport and its modelview (model z up the screen).
    void PushScreenMatrices();

private:
    CQXEffect(const CQXEffect&);   // owns its buffers and list: never copied
    CQXEffect& operator=(const CQXEffect&);
};

#endif
