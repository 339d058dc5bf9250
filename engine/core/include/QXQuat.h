// QXQuat.h: the quaternion {x, y, z, w} and its slerp, Interpolate.
//
// The axis-angle, pitch and yaw conversions work in radians. The
// constructors and the small operations are inline; the conversions live in
// the engine core library.
#ifndef QX_QUAT_H
#define QX_QUAT_H

#include "QXVector.h"

#include <cmath>   // exact sqrt, atan2, sin, cos of the inline operations

class CQXMatrix;

class CQXQuat {
public:
    float x, y, z, w;

    // The identity.
    CQXQuat() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    // Note the order: w comes first.
    CQXQuat(float fw, float fx, float fy, float fz) : x(fx), y(fy), z(fz), w(fw) {}
    ~CQXQuat() {}

    // ---- inline operations ----

    // The conjugate (-x, -y, -z, w), not divided by the squared length.
    CQXQuat Invert() const { return CQXQuat(w, -x, -y, -z); }

    // The vector part.
    operator CQXVector() { return CQXVector(x, y, z); }

    // Exact length.
    float Magnitude() const
    {
        return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                            static_cast<double>(z) * z + static_cast<double>(w) * w));
    }

    // Logarithm of a unit quaternion: (k*x, k*y, k*z, 0), k = atan2(l, w) / l.
    CQXQuat LogN() const
    {
        double l = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z);
        double k = l > 0.0 ? std::atan2(l, static_cast<double>(w)) / l : 0.0;
        return CQXQuat(0.0f, static_cast<float>(k * x), static_cast<float>(k * y), static_cast<float>(k * z));
    }

    // Exponent of a pure quaternion: (s*x, s*y, s*z, cos l), s = sin(l) / l.
    CQXQuat Exp() const
    {
        double l = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z);
        double s = l > 1e-6 ? std::sin(l) / l : 1.0;
        return CQXQuat(static_cast<float>(std::cos(l)), static_cast<float>(s * x), static_cast<float>(s * y),
                       static_cast<float>(s * z));
    }

    // Divides by the exact length; the zero quaternion, which has no
    // direction, becomes the identity instead of dividing by 0.
    void Normalize()
    {
        double l = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z +
                             static_cast<double>(w) * w);
        if (l == 0.0) {
            x = 0.0f;
            y = 0.0f;
            z = 0.0f;
            w = 1.0f;
            return;
        }
        x = static_cast<float>(x / l);
        y = static_cast<float>(y / l);
        z = static_cast<float>(z / l);
        w = static_cast<float>(w / l);
    }

    // ---- library methods ----

    // Rotation by angle radians about axis (used as given); a zero axis or
    // angle gives the identity.
    void QuatFromRotation(const CQXVector& axis, float angle);
    // Axis and angle (radians) of the rotation; axis (0, 0, 1) below 0.001.
    void RotationFromQuat(CQXVector& axis, float& angle) const;
    // m becomes the rotation matrix (column-major).
    void MatrixFromQuat(CQXMatrix& m) const;
    // A new matrix holding the transpose of the MatrixFromQuat matrix.
    operator CQXMatrix();
    // Pitch and yaw (radians) of (1, 0, 0) turned by the quaternion.
    void PitchYawFromQuat(float& pitch, float& yaw) const;
};

// Slerp of a and b on the shorter arc, not renormalised.
CQXQuat Interpolate(const CQXQuat& a, const CQXQuat& b, float t);

#endif
