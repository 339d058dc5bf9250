// QXEffSmoke.cpp: the particle puff.
//
// Particles start along -y at growing random distances and random heights,
// small and random in size, and grow 0.03 at each draw until they pass 0.6
// and die. The shared tick (800 ms) restarts the puff every third tick.
#include "QXEffSmoke.h"

#include "QXGL.h"
#include "QXMath.h"

// ---------------------------------------------------------------------------
// Globals
// ---------------------------------------------------------------------------

uint32_t CQXEffSmoke::s_uiLastTick = 0;
int CQXEffSmoke::s_iTick = 0;

// Milliseconds of one tick; the puff restarts when the count passes 2.
static const uint32_t SMOKE_TICK_MS = 800;
static const int SMOKE_TICKS_PER_PUFF = 2;
// A particle dies when its scale passes this.
static const float SMOKE_MAX_SCALE = 0.6f;

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

CQXEffSmoke::CQXEffSmoke()
    : m_uiUnused0(0), m_fUnused1(0.01f), m_pSmokePos(new CQXVector(0.0f, 0.0f, 0.0f)),
      m_pSmokeColor(new float[4]), m_fSmokeRot(0.0f), m_pParticles(nullptr), m_sParticles(0)
{
    m_pSmokeColor[0] = 1.0f;
    m_pSmokeColor[1] = 1.0f;
    m_pSmokeColor[2] = 0.5f;
    m_pSmokeColor[3] = 1.0f;
}

CQXEffSmoke::~CQXEffSmoke()
{
    delete[] m_pParticles;
    delete m_pSmokePos;
    delete[] m_pSmokeColor;
}

void CQXEffSmoke::SetSmokePos(float x, float y, float z)
{
    m_pSmokePos->SetVector(x, y, z);
}

void CQXEffSmoke::SetSmokeRot(float degrees)
{
    m_fSmokeRot = degrees;
}

void CQXEffSmoke::SetSmokeColor(float r, float g, float b, float a)
{
    m_pSmokeColor[0] = r;
    m_pSmokeColor[1] = g;
    m_pSmokeColor[2] = b;
    m_pSmokeColor[3] = a;
}

// The texture of every particle, then a first puff.
void CQXEffSmoke::LoadSmoke(char* path, short n)
{
    LoadTex(path);
    ReInitSmoke(n);
}

// n new particles along -y (none for n <= 0).
void CQXEffSmoke::ReInitSmoke(short n)
{
    fastRandomize();
    delete[] m_pParticles;
    m_pParticles = nullptr;
    m_sParticles = n > 0 ? n : 0;
    if (m_sParticles == 0)
        return;
    m_pParticles = new Eff_SmokeParticle_t[m_sParticles];
    float b = -4.0f;
    for (short i = 0; i < m_sParticles; i++) {
        Eff_SmokeParticle_t& p = m_pParticles[i];
        b -= fastRandomf(0.2f, 1.0f);
        float z = fastRandomf(0.5f, 2.0f);
        p.pos.SetVector(0.0f, b, z);
        p.alive = 1;
        p.scale = fastRandomf(0.01f, 0.1f);
        p.growth = 0.03f;
    }
}

// Draws every live particle, ages them, counts the tick.
int CQXEffSmoke::DrawSmoke(unsigned long now)
{
    float saved[4];
    qx_GetColor4fv(saved);
    PushMode(5);
    qx_PushMatrix();
    qx_Translate(m_pSmokePos->x, m_pSmokePos->y, m_pSmokePos->z);
    SetColor4f(m_pSmokeColor[0], m_pSmokeColor[1], m_pSmokeColor[2], m_pSmokeColor[3]);

    for (short i = 0; i < m_sParticles; i++) {
        Eff_SmokeParticle_t& p = m_pParticles[i];
        if (p.alive != 1)
            continue;
        qx_PushMatrix();
        qx_Scale(p.scale, p.scale, p.scale);
        qx_Rotate(m_fSmokeRot - 180.0f, 0.0f, 0.0f, 1.0f);
        qx_Translate(p.pos.x, p.pos.y, p.pos.z);
        Draw2D(0, 0, 2, 2);
        qx_PopMatrix();
        p.scale += p.growth;
        if (p.scale > SMOKE_MAX_SCALE) {
            p.alive = 0;
            p.scale = SMOKE_MAX_SCALE;
        }
    }

    int restarted = 0;
    const uint32_t t = (uint32_t)now;
    if (t - s_uiLastTick >= SMOKE_TICK_MS) {
        s_iTick++;
        s_uiLastTick = t;
    }
    if (s_iTick > SMOKE_TICKS_PER_PUFF) {
        s_iTick = 0;
        ReInitSmoke(6);
        restarted = 1;
    }

    qx_PopMatrix();
    PopMode(5);
    qx_Color4fv(saved);
    return restarted;
}
