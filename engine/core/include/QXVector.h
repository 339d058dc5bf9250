// QXVector.h: the three-float vector of the engine (z is up).
//
// Used for every position, direction and colour triple. The operators are
// inline so every deliverable compiles the same ones; the other methods live
// in the engine core library. Several methods take their operands as
// arguments and neither read nor change the vector they are called on.
#ifndef QX_VECTOR_H
#define QX_VECTOR_H

#include "QXMath.h"

class CQXVector {
public:
    float x, y, z;

    CQXVector() : x(0.0f), y(0.0f), z(0.0f) {}
    CQXVector(float fx, float fy, float fz) : x(fx), y(fy), z(fz) {}
    ~CQXVector() {}

    // ---- inline operators ----

    // Length by the table square root.
    float Magnitude() const { return fastsqrt(x * x + y * y + z * z); }

    bool operator==(const CQXVector& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const CQXVector& v) const { return !(*this == v); }

    CQXVector& operator=(const CQXVector& v)
    {
        x = v.x;
        y = v.y;
        z = v.z;
        return *this;
    }
    CQXVector& operator=(const float* p)
    {
        x = p[0];
        y = p[1];
        z = p[2];
        return *this;
    }
    CQXVector& operator=(const float& f)
    {
        x = f;
        y = f;
        z = f;
        return *this;
    }
    CQXVector(const CQXVector& v) : x(v.x), y(v.y), z(v.z) {}

    CQXVector operator+(const CQXVector& v) const { return CQXVector(x + v.x, y + v.y, z + v.z); }
    CQXVector operator-(const CQXVector& v) const { return CQXVector(x - v.x, y - v.y, z - v.z); }
    CQXVector operator*(const float& f) const { return CQXVector(x * f, y * f, z * f); }
    CQXVector operator/(const float& f) const { return CQXVector(x / f, y / f, z / f); }
    CQXVector operator*(const int& i) const { return *this * static_cast<float>(i); }
    CQXVector operator/(const int& i) const { return *this / static_cast<float>(i); }
    void operator+=(const CQXVector& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
    }
    void operator-=(const CQXVector& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
    }

    // ---- library methods ----

    // a . b (static use).
    float DotProduct(CQXVector& a, CQXVector& b);
    // this . b.
    float DotProduct(CQXVector& b);
    // Divides by the table length; a zero length gives (0, 0, 0).
    void Normalize();
    // a x b, not normalised (static use).
    CQXVector Cross(CQXVector& a, CQXVector& b);
    // a x b, normalised (static use).
    CQXVector CrossProduct(CQXVector& a, CQXVector& b);
    // this becomes this x b, normalised.
    void CrossProduct(CQXVector& b);
    void SetVector(float fx, float fy, float fz);
    CQXVector GetVector();
    // v rounded to four decimals as "%0.4f" prints it (static use).
    float Round(float v);
    // this becomes v with each component rounded by Round(float).
    void Round(CQXVector v);
    // this becomes b - a, normalised.
    void MakeVector(CQXVector& a, CQXVector& b);
    // Table length, 0 below 1e-5, rounded to four decimals.
    float GetSize();
    // Angle of two unit vectors in degrees; obtuse angles come out negative
    // (static use).
    float GetDegree(CQXVector& a, CQXVector& b);
    // Signed angle from a to b in degrees, negative counter-clockwise seen
    // from +z (static use).
    float GetAngle(CQXVector& a, CQXVector& b);
    // f becomes 0 when its magnitude is below 1e-5 (static use).
    void SetIndefinite(float& f);
    // The same for the three components.
    void SetIndefinite();
    // this becomes (1 - t) * a + t * b.
    void GetLerp(const CQXVector& a, const CQXVector& b, float t);
    // this becomes v turned about the unit axis by angle degrees.
    void GetQuatVector(CQXVector v, CQXVector axis, float angle);
};

#endif
