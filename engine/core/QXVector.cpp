// QXVector.cpp: the library methods of CQXVector: products, normalisation,
// rounding, lengths, angle helpers, interpolation and rotation about an axis.
//
// Lengths use the table square root and rotations the table sine and cosine
// (degrees); the angle helpers use the exact acos, in degrees.
#include "QXVector.h"

#include <charconv>   // locale-free printing and parsing for Round
#include <cmath>

// ---- helpers ----

// Radians to degrees.
static const double QX_RAD2DEG = 57.29577951308232;

// Angle in degrees of a cosine, clamped to 0 and 180 outside (-1, 1).
static double AcosDegree(double d)
{
    if (d >= 1.0)
        return 0.0;
    if (d <= -1.0)
        return 180.0;
    return std::acos(d) * QX_RAD2DEG;
}

// ---- methods ----

// a . b.
float CQXVector::DotProduct(CQXVector& a, CQXVector& b)
{
    return static_cast<float>(static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                              static_cast<double>(a.z) * b.z);
}

// this . b.
float CQXVector::DotProduct(CQXVector& b)
{
    return DotProduct(*this, b);
}

// Divides by the table length; a zero vector stays zero.
void CQXVector::Normalize()
{
    float l = fastsqrt(static_cast<float>(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                          static_cast<double>(z) * z));
    if (l != 0.0f) {
        x = x / l;
        y = y / l;
        z = z / l;
    } else {
        x = y = z = 0.0f;
    }
}

// a x b, not normalised.
CQXVector CQXVector::Cross(CQXVector& a, CQXVector& b)
{
    return CQXVector(static_cast<float>(static_cast<double>(a.y) * b.z - static_cast<double>(a.z) * b.y),
                     static_cast<float>(static_cast<double>(a.z) * b.x - static_cast<double>(a.x) * b.z),
                     static_cast<float>(static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x));
}

// a x b, normalised.
CQXVector CQXVector::CrossProduct(CQXVector& a, CQXVector& b)
{
    CQXVector c = Cross(a, b);
    c.Normalize();
    return c;
}

// this becomes this x b, normalised.
void CQXVector::CrossProduct(CQXVector& b)
{
    *this = CrossProduct(*this, b);
}

// Sets the three components.
void CQXVector::SetVector(float fx, float fy, float fz)
{
    x = fx;
    y = fy;
    z = fz;
}

// A copy of this vector.
CQXVector CQXVector::GetVector()
{
    return *this;
}

// v printed with four decimals ("%0.4f") and read back. The printing and
// the parsing are done without the C library's locale, so a process locale
// with a decimal comma cannot change the result.
float CQXVector::Round(float v)
{
    if (!std::isfinite(v))
        return v;
    char text[64];
    std::to_chars_result printed = std::to_chars(text, text + sizeof(text), static_cast<double>(v),
                                                 std::chars_format::fixed, 4);
    double parsed = 0.0;
    std::from_chars(text, printed.ptr, parsed);
    return static_cast<float>(parsed);
}

// this becomes v rounded component by component.
void CQXVector::Round(CQXVector v)
{
    x = Round(v.x);
    y = Round(v.y);
    z = Round(v.z);
}

// this becomes the unit vector from a to b.
void CQXVector::MakeVector(CQXVector& a, CQXVector& b)
{
    *this = b - a;
    Normalize();
}

// Table length, snapped to 0 below 1e-5 and rounded to four decimals.
float CQXVector::GetSize()
{
    float l = fastsqrt(static_cast<float>(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                          static_cast<double>(z) * z));
    SetIndefinite(l);
    return Round(l);
}

// Angle of two unit vectors, 0 to 90 for acute and -180 to -90 for obtuse
// ones; 180 for opposite vectors.
float CQXVector::GetDegree(CQXVector& a, CQXVector& b)
{
    double d = DotProduct(a, b);
    float r;
    if (d >= 1.0)
        r = 0.0f;
    else if (d <= -1.0)
        r = 180.0f;
    else if (d >= 0.0)
        r = static_cast<float>(AcosDegree(d));
    else
        r = static_cast<float>(-AcosDegree(d));
    SetIndefinite(r);
    return r;
}

// Signed angle from a to b: negative counter-clockwise seen from +z,
// positive clockwise; opposite vectors give +180.
float CQXVector::GetAngle(CQXVector& a, CQXVector& b)
{
    double d = DotProduct(a, b);
    double cz = static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
    float r;
    if (d >= 1.0)
        r = 0.0f;
    else if (d <= -1.0)
        r = 180.0f;
    else
        r = static_cast<float>(cz >= 0.0 ? -AcosDegree(d) : AcosDegree(d));
    SetIndefinite(r);
    return r;
}

// f becomes 0 when its magnitude is below 1e-5.
void CQXVector::SetIndefinite(float& f)
{
    if (std::fabs(f) < 1e-5f)
        f = 0.0f;
}

// The same for x, y and z.
void CQXVector::SetIndefinite()
{
    SetIndefinite(x);
    SetIndefinite(y);
    SetIndefinite(z);
}

// this becomes (1 - t) * a + t * b.
void CQXVector::GetLerp(const CQXVector& a, const CQXVector& b, float t)
{
    double s = 1.0 - t;
    x = static_cast<float>(s * a.x + static_cast<double>(t) * b.x);
    y = static_cast<float>(s * a.y + static_cast<double>(t) * b.y);
    z = static_cast<float>(s * a.z + static_cast<double>(t) * b.z);
}

// Rodrigues' rotation of v about the unit axis k by angle degrees:
// v*c + (k x v)*s + k*(k . v)*(1 - c), with the table sine and cosine.
void CQXVector::GetQuatVector(CQXVector v, CQXVector axis, float angle)
{
    double c = dcos(angle);
    double s = dsin(angle);
    CQXVector kv = Cross(axis, v);
    double kd = (static_cast<double>(axis.x) * v.x + static_cast<double>(axis.y) * v.y +
                 static_cast<double>(axis.z) * v.z) *
                (1.0 - c);
    x = static_cast<float>(v.x * c + kv.x * s + axis.x * kd);
    y = static_cast<float>(v.y * c + kv.y * s + axis.y * kd);
    z = static_cast<float>(v.z * c + kv.z * s + axis.z * kd);
}
