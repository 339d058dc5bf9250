// QXEffSmoke.h: a small particle puff of textured quads.
//
// Six (or n) textured 4 x 4 quads lined up along -y grow each time they are
// drawn until they vanish; every third tick of 800 ms starts a new puff. The
// tick is shared by every smoke of the process.
#ifndef QX_EFF_SMOKE_H
#define QX_EFF_SMOKE_H

#include <cstdint>

#include "QXEffDraw3D.h"

// One particle of a puff.
struct Eff_SmokeParticle_t {
    int alive;       // 1 = alive
    CQXVector pos;   // offset from the smoke's position
    float scale;     // current size
    float growth;    // added to scale at each draw
};

class CQXEffSmoke : public CQXEffDraw3D {
public:
    // Position (0, 0, 0), colour (1, 1, 0.5, 1), no turn, no particles.
    CQXEffSmoke();
    ~CQXEffSmoke();

    void SetSmokePos(float x, float y, float z);
    void SetSmokeRot(float degrees);
    void SetSmokeColor(float r, float g, float b, float a);
    // Loads the particle texture, then starts a puff of n particles.
    void LoadSmoke(char* path, short n);
    // Replaces the particles by n new ones.
    void ReInitSmoke(short n);
    // Draws and ages the particles; answers 1 when the puff restarted.
    int DrawSmoke(unsigned long now);

    uint32_t m_uiUnused0;                // 0
    float m_fUnused1;                    // 0.01
    CQXVector* m_pSmokePos;              // owned
    float* m_pSmokeColor;                // r, g, b, a; owned
    float m_fSmokeRot;                   // degrees about z
    Eff_SmokeParticle_t* m_pParticles;   // owned; null when none
    short m_sParticles;                  // particles in the array

    // Time of the last tick (ms) and ticks counted, shared by every smoke.
    static uint32_t s_uiLastTick;
    static int s_iTick;
};

#endif
