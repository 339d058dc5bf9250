// QXMathTable.h: the object that holds the maths tables.
//
// One global instance, g_MathTable, is constructed when the engine core
// library is loaded and filled by init_math(); other deliverables use the
// free functions of QXMath.h instead of touching it.
#ifndef QX_MATH_TABLE_H
#define QX_MATH_TABLE_H

#include <cstdint>

// Number of precomputed random values.
#define QX_MATH_RANDOM_COUNT 1000
// Table resolution as a power of two: 1 << 6 = 64 steps per degree.
#define QX_MATH_SHIFT 6
// Sine of 0 to 90 degrees inclusive in 1/64 degree steps.
#define QX_MATH_SIN_COUNT (90 * 64 + 1)
// Tangent of 0 to 360 degrees (exclusive) in 1/64 degree steps.
#define QX_MATH_TAN_COUNT (360 * 64)
// Square-root mantissas: exponent parity bit and 15 mantissa bits.
#define QX_MATH_SQRT_COUNT 65536

class CQXMathTable {
public:
    CQXMathTable();
    ~CQXMathTable();

    double* m_pRandom;        // QX_MATH_RANDOM_COUNT random values in [0, 1)
    int m_nSeed;              // random generator state; 100001 at construction
    int m_nIndex;             // index of the last random value handed out
    int m_nShift;             // table resolution (1 << m_nShift steps per degree)
    float* m_pSinTable;       // QX_MATH_SIN_COUNT sines
    float* m_pTanTable;       // QX_MATH_TAN_COUNT tangents
    uint32_t* m_pSqrtTable;   // QX_MATH_SQRT_COUNT square-root mantissa bits
    int m_bFilled;            // 1 once init_math has filled the tables

private:
    // The tables are owned: the one object is never copied.
    CQXMathTable(const CQXMathTable&) = delete;
    CQXMathTable& operator=(const CQXMathTable&) = delete;
};

// The one table object of the engine.
extern CQXMathTable g_MathTable;

#endif
