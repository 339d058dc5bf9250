// CQXQuat and Interpolate: construction order, axis-angle, matrices, pitch
// and yaw, logarithm and exponent, normalisation and slerp, with the zero
// lengths that have no direction.
#include "Quaxvale3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

const float kPi = 3.14159265f;

class Quat : public ::testing::Test {
protected:
    void SetUp() override { init_math(); }
};

// A rotation of angle radians about a unit axis.
CQXQuat AxisAngle(float ax, float ay, float az, float angle)
{
    CQXQuat q;
    q.QuatFromRotation(CQXVector(ax, ay, az), angle);
    return q;
}

// A small deterministic generator for test inputs.
struct Lcg {
    uint32_t s = 12345;
    float Next()   // in [-1, 1)
    {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>((s >> 8) / 8388608.0 - 1.0);
    }
};

bool AllFinite(const float* e, int n)
{
    for (int i = 0; i < n; i++)
        if (!std::isfinite(e[i]))
            return false;
    return true;
}

}   // namespace

TEST_F(Quat, ConstructionOrder)
{
    CQXQuat id;
    EXPECT_EQ(id.x, 0.0f);
    EXPECT_EQ(id.y, 0.0f);
    EXPECT_EQ(id.z, 0.0f);
    EXPECT_EQ(id.w, 1.0f);
    // The four-float constructor takes w first: this is the identity.
    CQXQuat q(1, 0, 0, 0);
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(q.x, 0.0f);
    CQXQuat r(4, 1, 2, 3);
    EXPECT_EQ(r.x, 1.0f);
    EXPECT_EQ(r.y, 2.0f);
    EXPECT_EQ(r.z, 3.0f);
    EXPECT_EQ(r.w, 4.0f);
    CQXQuat c = r.Invert();
    EXPECT_EQ(c.x, -1.0f);
    EXPECT_EQ(c.y, -2.0f);
    EXPECT_EQ(c.z, -3.0f);
    EXPECT_EQ(c.w, 4.0f);
    CQXVector v = r;
    EXPECT_EQ(v, CQXVector(1, 2, 3));
    EXPECT_EQ(CQXQuat(1, 2, 2, 4).Magnitude(), 5.0f);
}

TEST_F(Quat, AxisAngleBothWays)
{
    CQXQuat q = AxisAngle(0, 0, 0, 1.0f);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.w, 1.0f);
    q = AxisAngle(0, 0, 1, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(q.w, 1.0f);
    q = AxisAngle(0, 0, 1, kPi);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_NEAR(q.z, 1.0f, 1e-7f);
    EXPECT_NEAR(q.w, 0.0f, 1e-7f);
    // The axis is used as given.
    q = AxisAngle(0, 0, 2, kPi);
    EXPECT_NEAR(q.z, 2.0f, 1e-6f);

    CQXVector axis;
    float angle = -1;
    CQXQuat().RotationFromQuat(axis, angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, CQXVector(0, 0, 1));
    float k = 1.0f / std::sqrt(2.0f);
    AxisAngle(k, 0, k, 1.25f).RotationFromQuat(axis, angle);
    EXPECT_NEAR(angle, 1.25f, 1e-6f);
    EXPECT_NEAR(axis.x, k, 1e-6f);
    EXPECT_NEAR(axis.y, 0.0f, 1e-6f);
    EXPECT_NEAR(axis.z, k, 1e-6f);
    CQXQuat(-1, 0, 0, 0).RotationFromQuat(axis, angle);
    EXPECT_EQ(angle, 6.2831853f);
    CQXQuat(2, 0, 0, 0).RotationFromQuat(axis, angle);
    EXPECT_EQ(angle, 0.0f);
}

TEST_F(Quat, MatrixAndItsTranspose)
{
    CQXQuat q = AxisAngle(0, 0, 1, kPi / 2);
    CQXMatrix m;
    q.MatrixFromQuat(m);
    const float* e = m.GetMatrix();
    // Column-major: x goes to y.
    EXPECT_NEAR(e[0], 0.0f, 1e-6f);
    EXPECT_NEAR(e[1], 1.0f, 1e-6f);
    EXPECT_NEAR(e[4], -1.0f, 1e-6f);
    EXPECT_NEAR(e[5], 0.0f, 1e-6f);
    EXPECT_EQ(e[10], 1.0f);
    EXPECT_EQ(e[15], 1.0f);
    EXPECT_EQ(e[3], 0.0f);
    EXPECT_EQ(e[12], 0.0f);

    CQXQuat g(0.8f, 0.2f, -0.4f, 0.4f);   // unit: 0.64 + 0.04 + 0.16 + 0.16
    g.MatrixFromQuat(m);
    CQXMatrix t = g;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            EXPECT_EQ(t.GetMatrix()[4 * c + r], m.GetMatrix()[4 * r + c]) << r << c;
    // The squared length divides out: a scaled quaternion gives the same.
    CQXMatrix m2;
    CQXQuat(1.6f, 0.4f, -0.8f, 0.8f).MatrixFromQuat(m2);
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(m2.GetMatrix()[i], m.GetMatrix()[i], 1e-6f) << i;
}

// The zero quaternion has no rotation: its matrices are the identity, not NaN.
TEST_F(Quat, ZeroQuaternionMatrixIsTheIdentity)
{
    CQXQuat zero(0, 0, 0, 0);
    CQXMatrix m;
    m.Scalef(2, 3, 4);
    zero.MatrixFromQuat(m);
    CQXMatrix t = zero;
    CQXMatrix id;
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(m.GetMatrix()[i], id.GetMatrix()[i]) << i;
        EXPECT_EQ(t.GetMatrix()[i], id.GetMatrix()[i]) << i;
    }
}

TEST_F(Quat, NormalizeAndTheZeroQuaternion)
{
    CQXQuat q(2, 0, 0, 0);
    q.Normalize();
    EXPECT_EQ(q.w, 1.0f);
    CQXQuat r(4, 1, 2, 2);
    r.Normalize();
    EXPECT_FLOAT_EQ(r.w, 0.8f);
    EXPECT_FLOAT_EQ(r.x, 0.2f);
    EXPECT_FLOAT_EQ(r.y, 0.4f);
    EXPECT_FLOAT_EQ(r.z, 0.4f);
    // Tiny components whose float squares would vanish still normalise.
    CQXQuat t(0, 0, 3e-30f, 4e-30f);
    t.Normalize();
    EXPECT_FLOAT_EQ(t.y, 0.6f);
    EXPECT_FLOAT_EQ(t.z, 0.8f);
    // Zero length: the identity instead of 0 / 0.
    CQXQuat z(0, 0, 0, 0);
    z.Normalize();
    EXPECT_EQ(z.x, 0.0f);
    EXPECT_EQ(z.y, 0.0f);
    EXPECT_EQ(z.z, 0.0f);
    EXPECT_EQ(z.w, 1.0f);
    CQXQuat nz(-0.0f, 0.0f, -0.0f, 0.0f);
    nz.Normalize();
    EXPECT_EQ(nz.w, 1.0f);
}

TEST_F(Quat, LogarithmAndExponent)
{
    CQXQuat l = CQXQuat().LogN();
    EXPECT_EQ(l.x, 0.0f);
    EXPECT_EQ(l.w, 0.0f);
    CQXQuat e = CQXQuat(0, 0, 0, 0).Exp();
    EXPECT_EQ(e.w, 1.0f);
    EXPECT_EQ(e.x, 0.0f);
    CQXQuat q = AxisAngle(0, 0.6f, 0.8f, 1.0f);
    l = q.LogN();
    EXPECT_NEAR(l.y, 0.6f * 0.5f, 1e-6f);
    EXPECT_NEAR(l.z, 0.8f * 0.5f, 1e-6f);
    EXPECT_EQ(l.w, 0.0f);
    e = l.Exp();
    EXPECT_NEAR(e.x, q.x, 1e-6f);
    EXPECT_NEAR(e.y, q.y, 1e-6f);
    EXPECT_NEAR(e.z, q.z, 1e-6f);
    EXPECT_NEAR(e.w, q.w, 1e-6f);
}

TEST_F(Quat, PitchAndYaw)
{
    float pitch = -1, yaw = -1;
    CQXQuat().PitchYawFromQuat(pitch, yaw);
    EXPECT_EQ(pitch, 0.0f);
    EXPECT_FLOAT_EQ(yaw, kPi / 2);

    // Against the rotated x axis read from the matrix: conj(q) * x * q turns
    // x by the inverse rotation, the first row of the rotation matrix.
    Lcg rng;
    for (int i = 0; i < 2000; i++) {
        CQXQuat q(rng.Next(), rng.Next(), rng.Next(), rng.Next());
        q.Normalize();
        CQXMatrix m;
        q.MatrixFromQuat(m);
        const float* e = m.GetMatrix();
        double rx = e[0], ry = e[4], rz = e[8];
        double l = std::sqrt(rx * rx + rz * rz);
        if (l < 0.05 || std::fabs(rz / l) > 0.999)
            continue;
        double ep = std::asin(ry);
        double ey = rx >= 0 ? std::acos(rz / l) : 6.2831853 - std::acos(rz / l);
        q.PitchYawFromQuat(pitch, yaw);
        ASSERT_NEAR(pitch, ep, 1e-4) << i;
        ASSERT_NEAR(yaw, ey, 2e-3) << i;
    }
}

// Where the turned x axis has no x-z part the yaw divides by a zero length:
// it answers 0 and the pitch stays right.
TEST_F(Quat, PitchYawWithoutAnXzPart)
{
    float pitch = -1, yaw = -1;
    float s = std::sqrt(0.5f);
    CQXQuat(s, 0, 0, s).PitchYawFromQuat(pitch, yaw);
    EXPECT_NEAR(std::fabs(pitch), kPi / 2, 1e-3f);
    EXPECT_EQ(yaw, 0.0f);
    CQXQuat(s, 0, 0, -s).PitchYawFromQuat(pitch, yaw);
    EXPECT_NEAR(std::fabs(pitch), kPi / 2, 1e-3f);
    EXPECT_EQ(yaw, 0.0f);
    CQXQuat(0, 0, 0, 0).PitchYawFromQuat(pitch, yaw);
    EXPECT_EQ(pitch, 0.0f);
    EXPECT_EQ(yaw, 0.0f);
    // Unit to float precision, but the turned axis comes out a rounding
    // step longer than 1: the sine is kept at 1.
    float big = 0.70710683f;
    CQXQuat(big, 0, 0, big).PitchYawFromQuat(pitch, yaw);
    EXPECT_FLOAT_EQ(std::fabs(pitch), kPi / 2);
    EXPECT_EQ(yaw, 0.0f);
}

// Unit quaternions whose turned axis lies almost in the y-z plane: the table
// length is a little short, and the cosine handed to acos is kept at 1.
TEST_F(Quat, PitchYawIsFiniteForEveryUnitQuaternion)
{
    Lcg rng;
    int nearPlane = 0;
    for (int i = 0; i < 200000; i++) {
        CQXQuat q(rng.Next(), rng.Next(), rng.Next(), rng.Next());
        if (i % 2) {
            // A rotation whose turned x axis lies close to the y-z plane.
            q = AxisAngle(0, 1, 0, -kPi / 2 + rng.Next() * 1e-3f);
        }
        q.Normalize();
        CQXMatrix m;
        q.MatrixFromQuat(m);
        const float* e = m.GetMatrix();
        if (std::fabs(e[0]) < 1e-3f * std::fabs(e[8]))
            nearPlane++;
        float pitch, yaw;
        q.PitchYawFromQuat(pitch, yaw);
        ASSERT_TRUE(std::isfinite(pitch)) << i;
        ASSERT_TRUE(std::isfinite(yaw)) << i;
        ASSERT_TRUE(yaw >= 0.0f && yaw <= 6.2831853f) << i;
    }
    EXPECT_GT(nearPlane, 1000);
}

TEST_F(Quat, InterpolateOnTheShorterArc)
{
    CQXQuat a = AxisAngle(0, 0, 1, 0.4f), b = AxisAngle(0, 0, 1, 1.2f);
    CQXQuat r = Interpolate(a, b, 0.0f);
    EXPECT_FLOAT_EQ(r.z, a.z);
    EXPECT_FLOAT_EQ(r.w, a.w);
    r = Interpolate(a, b, 1.0f);
    EXPECT_FLOAT_EQ(r.z, b.z);
    EXPECT_FLOAT_EQ(r.w, b.w);
    r = Interpolate(a, b, 0.5f);
    CQXQuat mid = AxisAngle(0, 0, 1, 0.8f);
    EXPECT_NEAR(r.z, mid.z, 1e-6f);
    EXPECT_NEAR(r.w, mid.w, 1e-6f);
    // a . b < 0: a is negated first.
    CQXQuat na(-a.w, -a.x, -a.y, -a.z);
    r = Interpolate(na, b, 0.0f);
    EXPECT_FLOAT_EQ(r.z, a.z);
    EXPECT_FLOAT_EQ(r.w, a.w);
    r = Interpolate(na, b, 0.5f);
    EXPECT_NEAR(r.z, mid.z, 1e-6f);
    // Nearly equal: the linear blend, which gives a back exactly.
    r = Interpolate(a, a, 0.5f);
    EXPECT_EQ(r.x, a.x);
    EXPECT_EQ(r.y, a.y);
    EXPECT_EQ(r.z, a.z);
    EXPECT_EQ(r.w, a.w);
    // Not renormalised.
    CQXQuat s(2, 0, 0, 0);
    r = Interpolate(s, s, 0.3f);
    EXPECT_FLOAT_EQ(r.w, 2.0f);
}

TEST_F(Quat, MatricesOfManyQuaternionsAreFinite)
{
    Lcg rng;
    for (int i = 0; i < 1000; i++) {
        CQXQuat q(rng.Next(), rng.Next(), rng.Next(), rng.Next());
        CQXMatrix m;
        q.MatrixFromQuat(m);
        ASSERT_TRUE(AllFinite(m.GetMatrix(), 16));
    }
}
