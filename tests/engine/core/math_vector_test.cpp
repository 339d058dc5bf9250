// CQXVector, CQXLine and CQXPlane4f: operators, products, lengths, rounding
// (also under a locale with a decimal comma), angle helpers and rotation.
#include "Quaxvale3D.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <string>

namespace {

// Every test here starts with init_math(), so none of them relies on another having run first.
class Vector : public ::testing::Test {
protected:
    void SetUp() override { init_math(); }
    CQXVector v;   // the vector the static-use methods are called on
};

// Copies the argument into a_ first, so a call passed in runs once and not once per component. The
// do/while (0) makes the three checks one statement that needs its own semicolon.
#define EXPECT_VEC_NEAR(a, ex, ey, ez, tol) \
    do {                                    \
        CQXVector a_ = (a);                 \
        EXPECT_NEAR(a_.x, (ex), (tol));     \
        EXPECT_NEAR(a_.y, (ey), (tol));     \
        EXPECT_NEAR(a_.z, (ez), (tol));     \
    } while (0)

}   // namespace

TEST_F(Vector, InlineOperators)
{
    CQXVector a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(CQXVector(), CQXVector(0, 0, 0));
    EXPECT_EQ(a + b, CQXVector(5, -3, 9));
    EXPECT_EQ(a - b, CQXVector(-3, 7, -3));
    EXPECT_EQ(a * 2.0f, CQXVector(2, 4, 6));
    EXPECT_EQ(a * 2, CQXVector(2, 4, 6));
    EXPECT_EQ(b / 2.0f, CQXVector(2, -2.5f, 3));
    EXPECT_EQ(b / 2, CQXVector(2, -2.5f, 3));
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a != CQXVector(1, 2, 3));
    // Vector equality has no slack as wide as 0.0001, so the EXPECT_EQ checks on whole vectors
    // below are at least that strict.
    EXPECT_FALSE(a == CQXVector(1, 2, 3.0001f));
    CQXVector c;
    c += a;
    c += a;
    // The two additions give (2, 4, 6); taking away (4, -5, 6) leaves (-2, 9, 0).
    c -= b;
    EXPECT_EQ(c, CQXVector(-2, 9, 0));
    const float arr[3] = { 7, 8, 9 };
    c = arr;
    EXPECT_EQ(c, CQXVector(7, 8, 9));
    // A single float fills all three components, while the array above is taken element by
    // element.
    c = 2.5f;
    EXPECT_EQ(c, CQXVector(2.5f, 2.5f, 2.5f));
    EXPECT_EQ(CQXVector(3, 4, 0).Magnitude(), 5.0f);
    // Compared exactly with fastsqrt and not with a literal: Magnitude must return the same value
    // as that function, whatever its rounding.
    EXPECT_EQ(CQXVector(1, 1, 0).Magnitude(), fastsqrt(2.0f));
}

TEST_F(Vector, ProductsAndNormalize)
{
    CQXVector a(1, 2, 3), b(4, -5, 6), x(1, 0, 0), y(0, 1, 0);
    // 1*4 + 2*(-5) + 3*6 = 12. The two-argument form uses only its arguments; the one-argument
    // form below uses the object as the left side.
    EXPECT_EQ(v.DotProduct(a, b), 12.0f);
    EXPECT_EQ(a.DotProduct(b), 12.0f);
    // Cross keeps the raw length: (2*6 - 3*(-5), 3*4 - 1*6, 1*(-5) - 2*4) = (27, 6, -13).
    // CrossProduct below scales the same direction to length 1.
    EXPECT_EQ(v.Cross(a, b), CQXVector(27, 6, -13));
    EXPECT_EQ(v.Cross(x, y), CQXVector(0, 0, 1));
    EXPECT_EQ(v.CrossProduct(x, y), CQXVector(0, 0, 1));
    CQXVector c = v.CrossProduct(a, b);
    EXPECT_NEAR(c.Magnitude(), 1.0f, 1e-4f);
    // Any multiple of (27, 6, -13) makes this sum zero, since 27*13 - 13*27 = 0, so the direction
    // is checked without knowing the scale.
    EXPECT_NEAR(c.x * 13 + c.z * 27, 0.0f, 1e-5f);
    CQXVector d(2, 0, 0);
    // The one-argument form overwrites the object: (2, 0, 0) x (0, 1, 0) is (0, 0, 2), stored as
    // (0, 0, 1).
    d.CrossProduct(y);
    EXPECT_EQ(d, CQXVector(0, 0, 1));
    // Parallel vectors have no normal.
    CQXVector p(1, 2, 3), q(2, 4, 6);
    EXPECT_EQ(v.CrossProduct(p, q), CQXVector(0, 0, 0));

    CQXVector n(3, 0, 4);
    n.Normalize();
    EXPECT_EQ(n, CQXVector(0.6f, 0, 0.8f));
    CQXVector z;
    // A zero vector has no direction; it must stay zero and not turn into NaN through a division
    // by its length.
    z.Normalize();
    EXPECT_EQ(z, CQXVector(0, 0, 0));

    CQXVector m;
    CQXVector from(1, 1, 1), to(1, 1, 4);
    // The direction runs from the first point to the second and is normalised: (0, 0, 3) becomes
    // (0, 0, 1).
    m.MakeVector(from, to);
    EXPECT_EQ(m, CQXVector(0, 0, 1));
    m.SetVector(1, 2, 3);
    EXPECT_EQ(m.GetVector(), CQXVector(1, 2, 3));
}

TEST_F(Vector, RoundAndSize)
{
    // Round keeps four decimals and takes the sign along; values under half of 0.0001, such as
    // 0.00004, become 0.
    EXPECT_EQ(v.Round(1.23456f), 1.2346f);
    EXPECT_EQ(v.Round(2.5f), 2.5f);
    EXPECT_EQ(v.Round(-1.23456f), -1.2346f);
    EXPECT_EQ(v.Round(0.00004f), 0.0f);
    // Floats of this size are 1/128 apart, so the fourth decimal is finer than the type can hold
    // and rounding must give back the same float.
    EXPECT_EQ(v.Round(123456.78125f), 123456.78125f);
    // With four decimals this value has 39 digits before the point, so any text it is printed into
    // must hold 44 characters and the NUL.
    EXPECT_EQ(v.Round(3.4e38f), 3.4e38f);
    EXPECT_TRUE(std::isinf(v.Round(INFINITY)));
    EXPECT_TRUE(std::isnan(v.Round(NAN)));
    CQXVector r;
    r.Round(CQXVector(1.23456f, -0.00001f, 9.99999f));
    EXPECT_EQ(r, CQXVector(1.2346f, 0, 10.0f));

    EXPECT_EQ(CQXVector(3, 4, 0).GetSize(), 5.0f);
    // GetSize is the length rounded to four decimals, unlike Magnitude. A length of 5e-6 therefore
    // comes back as 0.
    EXPECT_EQ(CQXVector(1, 1, 0).GetSize(), 1.4142f);
    EXPECT_EQ(CQXVector(5e-6f, 0, 0).GetSize(), 0.0f);
    EXPECT_EQ(CQXVector(0, 0, 0).GetSize(), 0.0f);

    // SetIndefinite changes the float it is given, zeroing values closer to 0 than 1e-5 on either
    // side. The bound itself is kept, as the 1e-5f case shows.
    float f = 9e-6f;
    v.SetIndefinite(f);
    EXPECT_EQ(f, 0.0f);
    f = -9e-6f;
    v.SetIndefinite(f);
    EXPECT_EQ(f, 0.0f);
    f = 1e-5f;
    v.SetIndefinite(f);
    EXPECT_EQ(f, 1e-5f);
    CQXVector s(1e-6f, -2e-6f, 0.5f);
    s.SetIndefinite();
    EXPECT_EQ(s, CQXVector(0, 0, 0.5f));
}

// Makes a locale whose decimal separator is ',' available and selects it
// for C and C++; answers false when the machine has none and cannot build one.
static bool UseDecimalCommaLocale(const std::string& dir)
{
    const char* found = nullptr;
    // setlocale returns null for a name the machine lacks and changes nothing; on success the C
    // locale is already switched.
    for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8" }) {
        if (std::setlocale(LC_ALL, name)) {
            found = name;
            break;
        }
    }
    if (!found) {
        // Build de_DE into the test's own directory from the system's
        // locale sources, when they are installed.
        std::string cmd = "localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0)
            return false;
        // The C library looks for compiled locales under LOCPATH, so this has to be set before
        // setlocale is tried again.
        setenv("LOCPATH", dir.c_str(), 1);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            return false;
        found = "de_DE.UTF-8";
    }
    // The std::locale constructor throws when the C++ library cannot provide the name. The C
    // locale is then selected alone, which is enough for printf-style calls.
    try {
        std::locale::global(std::locale(found));
    } catch (...) {
        std::setlocale(LC_ALL, found);
    }
    return true;
}

class VectorLocale : public TempDirTest {};

// Round prints and reads a number; a decimal comma locale must not change it.
TEST_F(VectorLocale, RoundDoesNotDependOnTheProcessLocale)
{
    // This fixture derives from TempDirTest and not from Vector, so the set-up call is made by
    // hand.
    init_math();
    if (!UseDecimalCommaLocale(m_dir))
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    char text[32];
    std::snprintf(text, sizeof(text), "%0.4f", 1.5);
    ASSERT_EQ(std::string(text), "1,5000");   // the locale is in effect

    CQXVector v;
    EXPECT_EQ(v.Round(1.23456f), 1.2346f);
    EXPECT_EQ(v.Round(2.5f), 2.5f);
    // The nearest float to 7.00005 is about 7.00005007, just past the half, so it rounds away to
    // 7.0001.
    EXPECT_EQ(v.Round(-7.00005f), -7.0001f);
    EXPECT_EQ(CQXVector(1, 1, 0).GetSize(), 1.4142f);
    CQXVector r;
    r.Round(CQXVector(0.12345f, 100.5f, -3.33333f));
    EXPECT_EQ(r, CQXVector(0.1235f, 100.5f, -3.3333f));
    // The global locale belongs to the whole process; setting the classic one also puts the C
    // locale back to "C" for the tests that follow.
    std::locale::global(std::locale::classic());
}

TEST_F(Vector, DegreeAndAngleOfUnitVectors)
{
    CQXVector x(1, 0, 0), y(0, 1, 0), nx(-1, 0, 0), ny(0, -1, 0);
    CQXVector obtuse(-0.5f, 0.866f, 0);
    EXPECT_FLOAT_EQ(v.GetDegree(x, y), 90.0f);
    // Past 90 degrees GetDegree answers with a negative angle: the dot product is -0.5, which is
    // 120 degrees, returned as -120. Exactly opposite vectors still give +180.
    EXPECT_NEAR(v.GetDegree(x, obtuse), -120.0f, 0.01f);
    EXPECT_EQ(v.GetDegree(x, x), 0.0f);
    EXPECT_EQ(v.GetDegree(x, nx), 180.0f);
    CQXVector d45(0.70710678f, 0.70710678f, 0);
    EXPECT_NEAR(v.GetDegree(x, d45), 45.0f, 1e-4f);

    // The sign of GetAngle depends on the order of the arguments: a counter-clockwise turn seen
    // from +z is negative, and swapping the vectors flips it. Opposite vectors give +180 either
    // way round.
    EXPECT_FLOAT_EQ(v.GetAngle(x, y), -90.0f);
    EXPECT_FLOAT_EQ(v.GetAngle(y, x), 90.0f);
    EXPECT_EQ(v.GetAngle(x, nx), 180.0f);
    EXPECT_EQ(v.GetAngle(y, ny), 180.0f);
    EXPECT_EQ(v.GetAngle(x, x), 0.0f);
    EXPECT_NEAR(v.GetAngle(x, obtuse), -120.0f, 0.01f);
    EXPECT_NEAR(v.GetAngle(obtuse, x), 120.0f, 0.01f);
    // Unit vectors a rounding step too long still answer 0 and 180.
    CQXVector xl(1.0000001f, 0, 0), nxl(-1.0000001f, 0, 0);
    EXPECT_EQ(v.GetDegree(xl, x), 0.0f);
    EXPECT_EQ(v.GetAngle(xl, nxl), 180.0f);
}

TEST_F(Vector, LerpAndRotationAboutAnAxis)
{
    CQXVector a(0, 0, 0), b(10, -20, 4), r;
    r.GetLerp(a, b, 0.25f);
    EXPECT_EQ(r, CQXVector(2.5f, -5, 1));
    r.GetLerp(a, b, 0.0f);
    EXPECT_EQ(r, a);
    r.GetLerp(a, b, 1.0f);
    EXPECT_EQ(r, b);

    // Arguments are the vector, the unit axis and degrees. The turn is right-handed: x about z by
    // 90 gives y.
    r.GetQuatVector(CQXVector(1, 0, 0), CQXVector(0, 0, 1), 90);
    EXPECT_VEC_NEAR(r, 0, 1, 0, 1e-6f);
    r.GetQuatVector(CQXVector(0, 1, 0), CQXVector(1, 0, 0), 90);
    EXPECT_VEC_NEAR(r, 0, 0, 1, 1e-6f);
    r.GetQuatVector(CQXVector(1, 2, 3), CQXVector(0, 0, 1), 180);
    EXPECT_VEC_NEAR(r, -1, -2, 3, 1e-6f);
    // The table sine and cosine: angles within one 1/64 degree step turn alike.
    CQXVector r2;
    // In steps of 1/64 degree the angles are 1920.64 and 1920.77, which share a table entry, so
    // the results must match exactly.
    r.GetQuatVector(CQXVector(1, 0, 0), CQXVector(0, 0, 1), 30.01f);
    r2.GetQuatVector(CQXVector(1, 0, 0), CQXVector(0, 0, 1), 30.012f);
    EXPECT_EQ(r, r2);
    // Rodrigues about a slanted axis keeps the length and the axis part.
    float k = 1.0f / std::sqrt(3.0f);
    // A turn of 120 degrees about the diagonal moves each axis onto the next, so x lands on y.
    r.GetQuatVector(CQXVector(1, 0, 0), CQXVector(k, k, k), 120);
    EXPECT_VEC_NEAR(r, 0, 1, 0, 1e-5f);
}

TEST_F(Vector, LineAngles)
{
    CQXLine line;
    EXPECT_EQ(line.m_vDirection, CQXVector(0, 0, 0));
    EXPECT_EQ(line.m_vOrigin, CQXVector(0, 0, 0));
    CQXVector p(1, 1, 0), q(5, 1, 0);
    // The first point becomes the origin, and the direction (4, 0, 0) is stored at unit length.
    line.MakeEquation(p, q);
    EXPECT_EQ(line.m_vOrigin, p);
    EXPECT_EQ(line.GetVector(), CQXVector(1, 0, 0));

    CQXVector y(0, 1, 0), ny(0, -1, 0), nx(-1, 0, 0), x(1, 0, 0);
    EXPECT_FLOAT_EQ(line.GetTheta(y), 90.0f);
    EXPECT_EQ(line.GetTheta(nx), 180.0f);
    EXPECT_EQ(line.GetTheta(x), 0.0f);
    // GetTheta360 and GetAngle use opposite signs: for y they give 90 and -90, and for the
    // reversed direction -180 and 180.
    EXPECT_FLOAT_EQ(line.GetTheta360(y), 90.0f);
    EXPECT_FLOAT_EQ(line.GetTheta360(ny), -90.0f);
    EXPECT_EQ(line.GetTheta360(nx), -180.0f);
    EXPECT_FLOAT_EQ(line.GetAngle(y), -90.0f);
    EXPECT_FLOAT_EQ(line.GetAngle(ny), 90.0f);
    EXPECT_EQ(line.GetAngle(nx), 180.0f);

    CQXLine copy;
    copy = line;
    EXPECT_EQ(copy.m_vDirection, line.m_vDirection);
    EXPECT_EQ(copy.m_vOrigin, line.m_vOrigin);

    // Four different values, copied over zeros, show up a member that is skipped or swapped.
    CQXPlane4f a = { 1, 2, 3, 4 }, b = { 0, 0, 0, 0 };
    b = a;
    EXPECT_EQ(b.a, 1.0f);
    EXPECT_EQ(b.b, 2.0f);
    EXPECT_EQ(b.c, 3.0f);
    EXPECT_EQ(b.d, 4.0f);
}
