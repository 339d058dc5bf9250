// QXQuat.cpp: the library methods of CQXQuat (axis-angle, matrix, pitch and
// yaw conversions, in radians) and the slerp Interpolate.
#include "QXQuat.h"
#include "QXMatrix.h"

#include <cmath>

// ---- helpers ----

// A quaternion in double precision for the intermediate products.
struct QuatD {
    double x, y, z, w;
};

// Hamilton product p * q: w = p.w*q.w - p.v . q.v,
// v = p.w*q.v + q.w*p.v + p.v x q.v.
static QuatD QuatProduct(const QuatD& p, const QuatD& q)
{
    QuatD r;
    r.w = p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z;
    r.x = p.w * q.x + q.w * p.x + (p.y * q.z - p.z * q.y);
    r.y = p.w * q.y + q.w * p.y + (p.z * q.x - p.x * q.z);
    r.z = p.w * q.z + q.w * p.z + (p.x * q.y - p.y * q.x);
    return r;
}

// v limited to [-1, 1], for asin and acos.
static double ClampUnit(double v)
{
    return v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
}

// ---- methods ----

// Rotation by angle radians about the axis as given (not normalised).
void CQXQuat::QuatFromRotation(const CQXVector& axis, float angle)
{
    if ((axis.x == 0.0f && axis.y == 0.0f && axis.z == 0.0f) || angle == 0.0f) {
        x = 0.0f;
        y = 0.0f;
        z = 0.0f;
        w = 1.0f;
        return;
    }
    double half = angle * 0.5;
    double s = std::sin(half);
    w = static_cast<float>(std::cos(half));
    x = static_cast<float>(s * axis.x);
    y = static_cast<float>(s * axis.y);
    z = static_cast<float>(s * axis.z);
}

// Axis and angle (radians); a rotation below 0.001 gets the axis (0, 0, 1).
void CQXQuat::RotationFromQuat(CQXVector& axis, float& angle) const
{
    double a;
    if (w >= 1.0f)
        a = 0.0;
    else if (w <= -1.0f)
        a = 6.2831853;
    else
        a = 2.0 * std::acos(static_cast<double>(w));
    angle = static_cast<float>(a);
    if (angle < 0.001f) {
        axis.SetVector(0.0f, 0.0f, 1.0f);
        return;
    }
    double s = std::sin(a * 0.5);
    axis.SetVector(static_cast<float>(x / s), static_cast<float>(y / s), static_cast<float>(z / s));
}

// The rotation matrix, column-major. The zero quaternion has no rotation and
// gives the identity instead of dividing by its zero length.
void CQXQuat::MatrixFromQuat(CQXMatrix& m) const
{
    double n = static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z +
               static_cast<double>(w) * w;
    double s = n != 0.0 ? 2.0 / n : 0.0;
    double xx = s * x * x, yy = s * y * y, zz = s * z * z;
    double xy = s * x * y, xz = s * x * z, yz = s * y * z;
    double wx = s * w * x, wy = s * w * y, wz = s * w * z;
    float e[16] = {
        static_cast<float>(1.0 - (yy + zz)),
        static_cast<float>(xy + wz),
        static_cast<float>(xz - wy),
        0.0f,
        static_cast<float>(xy - wz),
        static_cast<float>(1.0 - (xx + zz)),
        static_cast<float>(yz + wx),
        0.0f,
        static_cast<float>(xz + wy),
        static_cast<float>(yz - wx),
        static_cast<float>(1.0 - (xx + yy)),
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        1.0f,
    };
    m.SetMatrix(e);
}

// A new matrix holding the transpose of the MatrixFromQuat matrix.
CQXQuat::operator CQXMatrix()
{
    CQXMatrix m;
    MatrixFromQuat(m);
    float* e = m.GetMatrix();
    float t;
    t = e[1];
    e[1] = e[4];
    e[4] = t;
    t = e[2];
    e[2] = e[8];
    e[8] = t;
    t = e[6];
    e[6] = e[9];
    e[9] = t;
    return m;
}

// Pitch and yaw (radians) of r = conj(q) * (1, 0, 0) * q: pitch = asin(r.y),
// yaw from r's direction in the x-z plane, in [0, 2 pi). When r has no x-z
// part (pointing straight along y, or the zero quaternion) the yaw is 0
// instead of 0 / 0; the sine and cosine handed to asin and acos are kept in
// [-1, 1], which rounding and the table length can push them out of.
void CQXQuat::PitchYawFromQuat(float& pitch, float& yaw) const
{
    QuatD q = {x, y, z, w};
    QuatD c = {-q.x, -q.y, -q.z, q.w};
    QuatD v = {1.0, 0.0, 0.0, 0.0};
    QuatD r = QuatProduct(QuatProduct(c, v), q);

    pitch = static_cast<float>(std::asin(ClampUnit(r.y)));

    float l = fastsqrt(static_cast<float>(r.x * r.x + r.z * r.z));
    if (l == 0.0f) {
        yaw = 0.0f;
        return;
    }
    double a = r.x / l;
    double b = ClampUnit(r.z / l);
    yaw = static_cast<float>(a >= 0.0 ? std::acos(b) : 6.2831853 - std::acos(b));
}

// ---- free functions ----

// Slerp on the shorter arc; close quaternions are blended linearly.
CQXQuat Interpolate(const CQXQuat& a, const CQXQuat& b, float t)
{
    double ax = a.x, ay = a.y, az = a.z, aw = a.w;
    double d = ax * b.x + ay * b.y + az * b.z + aw * b.w;
    if (d < 0.0) {
        d = -d;
        ax = -ax;
        ay = -ay;
        az = -az;
        aw = -aw;
    }
    double k0, k1;
    if (1.0 - d > 0.0001) {
        double omega = std::acos(d);
        double sn = std::sin(omega);
        k0 = std::sin((1.0 - t) * omega) / sn;
        k1 = std::sin(t * omega) / sn;
    } else {
        k0 = 1.0 - t;
        k1 = t;
    }
    return CQXQuat(static_cast<float>(k0 * aw + k1 * b.w), static_cast<float>(k0 * ax + k1 * b.x),
                   static_cast<float>(k0 * ay + k1 * b.y), static_cast<float>(k0 * az + k1 * b.z));
}
