// The maths tables: construction state, the table trigonometry and its
// bounds for every float input, angle wrapping, the table square root and
// the random generator.
#include "Quaxvale3D.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The sine table entry i as the tables define it: sin of i/64 degrees.
float TableSine(int i)
{
    float a = static_cast<float>(i / 64.0);
    return static_cast<float>(std::sin(a * 0.01745329251994));
}

// anglify as repeated adding or subtracting of 360.
float StepAnglify(float a)
{
    while (a < 0.0f)
        a += 360.0f;
    while (a >= 360.0f)
        a -= 360.0f;
    return a;
}

// anglify180 as repeated adding, then subtracting, of 360.
float StepAnglify180(float a)
{
    while (a <= -180.0f)
        a += 360.0f;
    while (a > 180.0f)
        a -= 360.0f;
    return a;
}

class MathTable : public ::testing::Test {
protected:
    void SetUp() override { init_math(); }
};

}   // namespace

TEST(MathTableState, ConstructedEmptyAndFilledByInitMath)
{
    EXPECT_EQ(g_MathTable.m_nSeed, 100001);
    EXPECT_EQ(g_MathTable.m_nIndex, 0);
    EXPECT_EQ(g_MathTable.m_nShift, 6);
    EXPECT_EQ(g_MathTable.m_bFilled, 0);
    init_math();
    EXPECT_EQ(g_MathTable.m_bFilled, 1);
    EXPECT_EQ(g_MathTable.m_nIndex, 0);
    EXPECT_EQ(g_MathTable.m_pSinTable[5760], 1.0f);
    EXPECT_EQ(g_MathTable.m_pTanTable[90 * 64], FLT_MAX);
    EXPECT_EQ(g_MathTable.m_pTanTable[270 * 64], FLT_MAX);
}

TEST_F(MathTable, SineAnswersFromTheTable)
{
    EXPECT_EQ(dsin(90), 1.0f);
    EXPECT_EQ(dsin(270), -1.0f);
    EXPECT_EQ(dsin(-90), dsin(270));
    EXPECT_EQ(dsin(720.5f), dsin(0.5f));
    EXPECT_EQ(dcos(0), 1.0f);
    EXPECT_EQ(dsin(0), 0.0f);
    // 30.01 * 64 truncates to index 1920, the entry for 30 degrees.
    EXPECT_EQ(dsin(30.01f), dsin(30.0f));
    EXPECT_EQ(dsin(30.01f), TableSine(1920));
    // Each quadrant folds onto the first; the index rounds down.
    EXPECT_EQ(dsin(150.0f), TableSine(1920));
    EXPECT_EQ(dsin(210.0f), -TableSine(1920));
    EXPECT_EQ(dsin(330.0f), -TableSine(1920));
    EXPECT_EQ(dsin(10.0f + 1.0f / 128.0f), TableSine(640));
    EXPECT_EQ(mil_dsin(60.0f), dsin(30.0f));
    EXPECT_EQ(mil_dcos(60.0f), dcos(30.0f));
}

TEST_F(MathTable, TablesMatchTheExactFunctions)
{
    for (int i = 0; i < 360 * 64; i += 7) {
        double a = i / 64.0;
        double r = a * 0.017453292519943295;
        EXPECT_NEAR(dsin(static_cast<float>(a)), std::sin(r), 1e-6) << a;
        EXPECT_NEAR(dcos(static_cast<float>(a)), std::cos(r), 1e-6) << a;
        if (std::fabs(std::cos(r)) > 0.1) {
            EXPECT_NEAR(dtan(static_cast<float>(a)), std::tan(r), 1e-5 * (1 + std::fabs(std::tan(r)))) << a;
        }
    }
}

TEST_F(MathTable, TangentPolesAndValues)
{
    EXPECT_EQ(dtan(90), FLT_MAX);
    EXPECT_EQ(dtan(270), FLT_MAX);
    EXPECT_EQ(dtan(-90), FLT_MAX);
    EXPECT_FLOAT_EQ(dtan(45), 1.0f);
    EXPECT_EQ(dtan(0), 0.0f);
    EXPECT_EQ(dtan(45.01f), dtan(45.0f));
}

// Every look-up stays inside its table and answers a finite value, whatever
// the float: angles that wrap to exactly 360, NaN, infinities, huge and
// negative values. (The sanitizer build reports any read past a table.)
TEST_F(MathTable, LookUpsStayInsideTheTablesForEveryInput)
{
    const float inputs[] = {
        360.0f,
        -360.0f,
        720.0f,
        -1e-6f,
        -1e-30f,
        -FLT_MIN,
        -1e-45f,
        std::nextafter(360.0f, 0.0f),
        -std::nextafter(360.0f, 0.0f),
        359.99999f,
        89.999999f,
        90.0f,
        270.0f,
        kNaN,
        -kNaN,
        kInf,
        -kInf,
        FLT_MAX,
        -FLT_MAX,
        1e30f,
        -1e30f,
        1e9f,
        -1e9f,
        16777216.0f,
        3.0e7f,
        -0.0f,
        1e-45f,
    };
    for (float a : inputs) {
        float w = anglify(a);
        EXPECT_TRUE(w >= 0.0f && w < 360.0f) << a << " -> " << w;
        for (float r : { dsin(a), dcos(a), mil_dsin(a), mil_dcos(a) }) {
            EXPECT_TRUE(r >= -1.0f && r <= 1.0f) << a;
        }
        float t = dtan(a);
        EXPECT_FALSE(std::isnan(t)) << a;
        float m = milify(a);
        EXPECT_TRUE(m >= 0.0f && m < 360.0f) << a;
    }
    // A tiny negative angle whose sum with 360 rounds to 360 is angle 0.
    EXPECT_EQ(-1e-6f + 360.0f, 360.0f);
    EXPECT_EQ(anglify(-1e-6f), 0.0f);
    EXPECT_EQ(dtan(-1e-6f), dtan(0.0f));
    EXPECT_EQ(dsin(-1e-6f), dsin(0.0f));
    // Angles without a value are taken as 0.
    EXPECT_EQ(anglify(kNaN), 0.0f);
    EXPECT_EQ(dtan(kNaN), 0.0f);
    EXPECT_EQ(dsin(kInf), 0.0f);
    // A huge angle wraps by its exact remainder: 1e9 = 2777777 * 360 + 280.
    EXPECT_EQ(anglify(1e9f), 280.0f);
    EXPECT_EQ(anglify(-1e9f), 80.0f);
    EXPECT_EQ(dsin(1e9f), dsin(280.0f));
}

TEST(MathAngles, WrappingAsStepByStep)
{
    EXPECT_EQ(anglify(-30), 330.0f);
    EXPECT_EQ(anglify(360), 0.0f);
    EXPECT_EQ(anglify180(180), 180.0f);
    EXPECT_EQ(anglify180(-180), 180.0f);
    EXPECT_EQ(anglify180(190), -170.0f);
    EXPECT_EQ(milify(0), 90.0f);
    EXPECT_EQ(milify(180), 270.0f);
    // The remainder gives the very results of adding or subtracting 360 one
    // step at a time.
    for (float a = -5000.0f; a < 5000.0f; a += 0.37f) {
        ASSERT_EQ(anglify(a), StepAnglify(a)) << a;
        ASSERT_EQ(anglify180(a), StepAnglify180(a)) << a;
    }
    for (float a : { -1e-6f, 1e-6f, -180.0f, 540.0f, -540.0f, 1234567.5f, -7654321.25f }) {
        EXPECT_EQ(anglify(a), StepAnglify(a)) << a;
        EXPECT_EQ(anglify180(a), StepAnglify180(a)) << a;
    }
}

TEST(MathAngles, HugeAndMissingValuesEndTheWrapping)
{
    // These would never leave a step-by-step loop.
    float h = anglify180(1e30f);
    EXPECT_TRUE(h > -180.0f && h <= 180.0f);
    h = anglify180(-FLT_MAX);
    EXPECT_TRUE(h > -180.0f && h <= 180.0f);
    EXPECT_TRUE(std::isnan(anglify180(kInf)));
    EXPECT_TRUE(std::isnan(anglify180(kNaN)));
    EXPECT_EQ(anglify180(1e9f), -80.0f);
}

TEST(MathAngles, JustifyAtan2AndGetAngle)
{
    EXPECT_EQ(justify_angle(400, 0, 360), 40.0f);
    EXPECT_EQ(justify_angle(800, 0, 360), 440.0f);
    EXPECT_EQ(justify_angle(-10, 0, 360), 350.0f);
    EXPECT_EQ(justify_angle(10, 0, 360), 10.0f);
    EXPECT_EQ(justify_angle(360, 0, 360), 0.0f);

    EXPECT_EQ(datan2(0, 0), 0.0f);
    EXPECT_EQ(datan2(0.000001f, -0.000001f), 0.0f);
    EXPECT_FLOAT_EQ(datan2(1, -1), 135.0f);
    EXPECT_FLOAT_EQ(datan2(0, -1), 180.0f);
    EXPECT_FLOAT_EQ(datan2(-0.0f, -1), 180.0f);
    EXPECT_FLOAT_EQ(datan2(-1, 0), -90.0f);
    EXPECT_FLOAT_EQ(datan2(1e-5f, 0), 90.0f);

    EXPECT_EQ(get_angle(0, 0), 270.0f);
    EXPECT_EQ(get_angle(0, 2), 90.0f);
    EXPECT_EQ(get_angle(0, -2), 270.0f);
    EXPECT_NEAR(get_angle(0.0001f, -2), -90.0f, 0.01f);
    EXPECT_FLOAT_EQ(get_angle(-3, 0), 180.0f);
}

TEST_F(MathTable, SquareRootFromTheTable)
{
    EXPECT_EQ(fastsqrt(4), 2.0f);
    EXPECT_EQ(fastsqrt(2), 1.4142135f);
    EXPECT_EQ(fastsqrt(0), 0.0f);
    EXPECT_EQ(fastsqrt(-0.0f), 0.0f);
    EXPECT_EQ(fastsqrt(25), 5.0f);
    EXPECT_EQ(fastsqrt(0.25f), 0.5f);
    EXPECT_EQ(fastsqrt(1), 1.0f);
    // The input is resolved to 15 mantissa bits.
    EXPECT_EQ(fastsqrt(2.00001f), fastsqrt(2.0f));
    // A negative value has no square root.
    EXPECT_EQ(fastsqrt(-4.0f), 0.0f);
    // Across many binades the result is the square root to 15 bits.
    for (float v = 1e-30f; v < 1e30f; v *= 1.37f) {
        double e = std::sqrt(static_cast<double>(v));
        ASSERT_NEAR(fastsqrt(v) / e, 1.0, 1.0 / 32768) << v;
    }
}

TEST(MathRandom, RandomValuesFromTheSeed)
{
    // The state the table object is constructed with.
    g_MathTable.m_nSeed = 100001;
    g_MathTable.m_nIndex = 0;
    init_math();
    // seed 100001 -> 1315318 at index 0; the first value handed out is index 1.
    int s0 = 1315318;
    int s1 = (s0 * 125 + 5) % 2796203;
    EXPECT_EQ(g_MathTable.m_pRandom[0], s0 * 3.576278260197847e-7);
    EXPECT_EQ(g_MathTable.m_pRandom[1], s1 * 3.576278260197847e-7);
    int first = fastRandom(0, 1000);
    EXPECT_EQ(first, static_cast<int>(1000 * (s1 * 3.576278260197847e-7)));
    EXPECT_EQ(g_MathTable.m_nIndex, 1);
    EXPECT_EQ(fastRandom(5, 5), 5);
    float f = fastRandomf(2.0f, 4.0f);
    EXPECT_EQ(f, static_cast<float>(2.0 * g_MathTable.m_pRandom[3] + 2.0));
    for (int i = 0; i < 1000; i++) {
        int r = fastRandom(-3, 7);
        ASSERT_TRUE(r >= -3 && r < 7);
    }
    // 3 + 1000 values: the index went round once.
    EXPECT_EQ(g_MathTable.m_nIndex, 3);
    for (int i = 0; i < 996; i++)
        fastRandom(0, 1);
    EXPECT_EQ(g_MathTable.m_nIndex, 999);
    fastRandomf(0.0f, 1.0f);
    EXPECT_EQ(g_MathTable.m_nIndex, 0);
    for (int i = 0; i < QX_MATH_RANDOM_COUNT; i++) {
        ASSERT_GE(g_MathTable.m_pRandom[i], 0.0);
        ASSERT_LT(g_MathTable.m_pRandom[i], 1.0);
    }
}

TEST(MathRandom, RandomizeMovesOnlyTheSeed)
{
    init_math();
    int seed = g_MathTable.m_nSeed;
    double kept = g_MathTable.m_pRandom[5];
    g_MathTable.m_nSeed = 9999;
    fastRandomize();
    EXPECT_EQ(g_MathTable.m_nSeed, 10000);
    fastRandomize();
    EXPECT_EQ(g_MathTable.m_nSeed, 0);
    fastRandomize();
    EXPECT_EQ(g_MathTable.m_nSeed, 1);
    EXPECT_EQ(g_MathTable.m_pRandom[5], kept);
    // A later init_math draws from the new seed: 1 -> 130.
    init_math();
    EXPECT_EQ(g_MathTable.m_pRandom[0], 130 * 3.576278260197847e-7);
    EXPECT_NE(g_MathTable.m_nSeed, seed);
}
