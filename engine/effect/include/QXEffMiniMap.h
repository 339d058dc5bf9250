// QXEffMiniMap.h: where the scrolling mini-map and its marks go.
//
// Turns world positions into the rectangle at which the map image is drawn
// inside a small window of the screen (the player always at the window's
// centre, the map moving under it) and into the positions of the marks that
// a 2.5D overlay (CQXEffDraw25D, box centred on the screen) draws over it.
// It draws nothing itself; SetModeLock restricts drawing to the window.
#ifndef QX_EFF_MINIMAP_H
#define QX_EFF_MINIMAP_H

#include <cstdint>

#include "QXEffect.h"
#include "QXVertex4.h"

// The screen, the window and the map of a mini-map.
struct Eff_MiniMapSet_t {
    int32_t screenWidth, screenHeight;
    int32_t windowX, windowY;   // pixels from the lower-left corner
    int32_t windowWidth, windowHeight;
    int32_t unitsPerPixel;           // world units per map pixel
    float worldWidth, worldHeight;   // world units
};
static_assert(sizeof(Eff_MiniMapSet_t) == 36, "a mini-map set is nine 4-byte values");

class CQXEffMiniMap : public CQXEffect {
public:
    // An empty set (all 0).
    CQXEffMiniMap();
    ~CQXEffMiniMap();

    // Takes a set and works out the scale and the half sizes.
    void Update(Eff_MiniMapSet_t set);
    // Saves the viewport and restricts drawing to the window / restores it.
    void SetModeLock();
    void SetModeUnLock();

    // The map image's rectangle (x, y, width, height) that puts the world
    // position (x, y) at the window's centre.
    CQXVertex4<float> mini_GetPos(float x, float y);
    // The window's centre in the 2.5D overlay's coordinates (x right, z up).
    CQXVector player_GetPos();
    // Where world position (tx, ty) shows, with the player at (px, py).
    CQXVector target_GetPos(float px, float py, float tx, float ty);

    Eff_MiniMapSet_t* m_pSet;   // owned copy
    float m_fScale;             // map pixels per world unit
    float m_fHalfScreenW, m_fHalfScreenH;
    float m_fHalfWindowW, m_fHalfWindowH;
    float m_fImageW, m_fImageH;   // map image in pixels
};

#endif
