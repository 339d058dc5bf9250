// QXMath.cpp: the maths table object and the table-driven angle, square-root
// and random functions.
//
// The tables step in 1/64 degree (1 << shift). Every look-up index is taken
// from an angle that anglify() has brought into [0, 360), so no input, not
// even NaN, an infinity or a huge value, reaches outside a table.
#include "QXMath.h"
#include "QXMathTable.h"

#include <cfloat>
#include <cmath>
#include <cstring>

// ---- globals ----

CQXMathTable g_MathTable;

// ---- the table object ----

// Allocates the tables; they are zero until init_math fills them.
CQXMathTable::CQXMathTable()
    : m_pRandom(new double[QX_MATH_RANDOM_COUNT]()),
      m_nSeed(100001),
      m_nIndex(0),
      m_nShift(QX_MATH_SHIFT),
      m_pSinTable(new float[QX_MATH_SIN_COUNT]()),
      m_pTanTable(new float[QX_MATH_TAN_COUNT]()),
      m_pSqrtTable(new uint32_t[QX_MATH_SQRT_COUNT]()),
      m_bFilled(0)
{
}

// Frees the four tables.
CQXMathTable::~CQXMathTable()
{
    delete[] m_pRandom;
    delete[] m_pSinTable;
    delete[] m_pTanTable;
    delete[] m_pSqrtTable;
}

// ---- helpers ----

// The bit pattern of a float.
static uint32_t FloatBits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof(b));
    return b;
}

// The float of a bit pattern.
static float BitsFloat(uint32_t b)
{
    float f;
    std::memcpy(&f, &b, sizeof(f));
    return f;
}

// Table steps per degree.
static float TableScale()
{
    return static_cast<float>(1 << g_MathTable.m_nShift);
}

// The next random value: the index moves on first, wrapping at the end.
static double NextRandom()
{
    CQXMathTable& t = g_MathTable;
    if (++t.m_nIndex >= QX_MATH_RANDOM_COUNT)
        t.m_nIndex = 0;
    return t.m_pRandom[t.m_nIndex];
}

// Wraps into [0, 360). fmod is exact, so this equals adding or subtracting
// 360 step by step, without the endless loop a huge value would cause. An
// angle with no value (NaN, an infinity) is taken as 0, and a tiny negative
// angle whose sum with 360 rounds to 360 becomes 0, so table indices built
// from the result always stay inside the tables.
static inline float Wrap360(float a)
{
    // Most angles are at most a turn away: one step, as the loop would take.
    if (a >= 0.0f && a < 360.0f)
        return a;
    if (a >= 360.0f && a < 720.0f)
        return a - 360.0f;
    if (a < 0.0f && a >= -360.0f) {
        float r = a + 360.0f;
        return r < 360.0f ? r : 0.0f;
    }
    if (!std::isfinite(a))
        return 0.0f;
    float r = std::fmod(a, 360.0f);
    if (r < 0.0f)
        r += 360.0f;
    if (r >= 360.0f)
        r = 0.0f;
    return r;
}

// ---- functions ----

// Fills the sine, tangent, square-root and random tables.
void init_math()
{
    CQXMathTable& t = g_MathTable;
    const double scale = static_cast<double>(1 << t.m_nShift);

    for (int i = 0; i < QX_MATH_TAN_COUNT; i++) {
        float a = static_cast<float>(i / scale);
        double r = a * 0.01745329251994;
        if (i < QX_MATH_SIN_COUNT)
            t.m_pSinTable[i] = static_cast<float>(std::sin(r));
        // The poles get the largest float, positive at both.
        t.m_pTanTable[i] = (a == 90.0f || a == 270.0f) ? FLT_MAX : static_cast<float>(std::tan(r));
    }

    // Square roots of [1, 2) at 32768 + m and of [2, 4) at m, keyed by the
    // 15 highest mantissa bits; only the mantissa bits are kept.
    for (uint32_t m = 0; m < 32768; m++) {
        float one = BitsFloat(0x3F800000u | (m << 8));
        float two = BitsFloat(0x40000000u | (m << 8));
        t.m_pSqrtTable[32768 + m] = FloatBits(std::sqrt(one)) & 0x007FFFFFu;
        t.m_pSqrtTable[m] = FloatBits(std::sqrt(two)) & 0x007FFFFFu;
    }

    // Linear congruential values seed / 2796203 in [0, 1).
    for (int i = 0; i < QX_MATH_RANDOM_COUNT; i++) {
        t.m_nSeed = (t.m_nSeed * 125 + 5) % 2796203;
        t.m_pRandom[i] = t.m_nSeed * 3.576278260197847e-7;
    }

    t.m_bFilled = 1;
}

// Table sine: the angle is folded into the first quadrant and looked up
// rounded down to 1/64 degree.
float dsin(float a)
{
    const float scale = TableScale();
    a = Wrap360(a);
    if (a < 180.0f) {
        float f = a >= 90.0f ? 180.0f - a : a;
        return g_MathTable.m_pSinTable[static_cast<int>(scale * f)];
    }
    float f = a >= 270.0f ? 360.0f - a : a - 180.0f;
    return -g_MathTable.m_pSinTable[static_cast<int>(scale * f)];
}

// Table cosine.
float dcos(float a)
{
    return dsin(a + 90.0f);
}

// Table tangent at the angle rounded down to 1/64 degree.
float dtan(float a)
{
    return g_MathTable.m_pTanTable[static_cast<int>(TableScale() * Wrap360(a))];
}

// Bearing sine.
float mil_dsin(float a)
{
    return dsin(90.0f - a);
}

// Bearing cosine.
float mil_dcos(float a)
{
    return dcos(90.0f - a);
}

// atan2 in degrees; a point at the origin gives 0.
float datan2(float y, float x)
{
    if (std::fabs(x) < 1e-5f && std::fabs(y) < 1e-5f)
        return 0.0f;
    // Adding +0 turns a y of -0 into +0, so the result stays in (-180, 180].
    return static_cast<float>(std::atan2(static_cast<double>(y) + 0.0, static_cast<double>(x)) * 57.29577951308232);
}

// Direction of (x, y); on the y axis only 90 (above) or 270.
float get_angle(float x, float y)
{
    if (x != 0.0f)
        return datan2(y, x);
    return y > 0.0f ? 90.0f : 270.0f;
}

// Wraps into [0, 360).
float anglify(float a)
{
    return Wrap360(a);
}

// Wraps into (-180, 180]: 360 is added while a <= -180, then subtracted
// while a > 180. fmod first brings a huge value near, so the loops run at
// most once; NaN and the infinities come out as NaN.
float anglify180(float a)
{
    if (!(a > -180.0f && a <= 180.0f))
        a = std::fmod(a, 360.0f);
    while (a <= -180.0f)
        a += 360.0f;
    while (a > 180.0f)
        a -= 360.0f;
    return a;
}

// Between counter-clockwise angles and clockwise bearings.
float milify(float a)
{
    return Wrap360(90.0f - a);
}

// One correction of a towards [lo, hi).
float justify_angle(float a, float lo, float hi)
{
    if (a < lo)
        return a + 360.0f;
    if (a >= hi)
        return a - 360.0f;
    return a;
}

// Table square root: the mantissa comes from the table, keyed by the lowest
// exponent bit and 15 mantissa bits, and the exponent is halved. A negative
// value has no square root and gives 0.
float fastsqrt(float v)
{
    if (v == 0.0f || v < 0.0f)
        return 0.0f;
    uint32_t b = FloatBits(v);
    uint32_t index = (b >> 8) & 0xFFFFu;
    uint32_t exponent = (((b - 0x3F800000u) >> 1) + 0x3F800000u) & 0x7F800000u;
    return BitsFloat(g_MathTable.m_pSqrtTable[index] | exponent);
}

// Next random integer in [lo, hi), truncated toward zero.
int fastRandom(int lo, int hi)
{
    double r = NextRandom();
    return static_cast<int>((static_cast<double>(hi) - lo) * r + lo);
}

// Next random float in [lo, hi).
float fastRandomf(float lo, float hi)
{
    double r = NextRandom();
    return static_cast<float>((static_cast<double>(hi) - lo) * r + lo);
}

// Moves the seed on; the table is rebuilt from it only by init_math.
void fastRandomize()
{
    CQXMathTable& t = g_MathTable;
    t.m_nSeed = t.m_nSeed + 1;
    if (t.m_nSeed > 10000)
        t.m_nSeed = 0;
}
