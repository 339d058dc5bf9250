// QXMatrix.cpp: CQXMatrix, the column-major 4 x 4 matrix: construction and
// copying, post-multiplying transforms, projections, point transforms,
// Euler angles, inversion and the matrix's own push stack.
//
// Element (row r, column c) is at 4*c + r. Angles are in degrees through the
// table sine and cosine, as everywhere in the engine.
#include "QXMatrix.h"

#include <cmath>
#include <cstring>

// ---- helpers ----

// Radians to degrees.
static const double QX_RAD2DEG = 57.29577951308232;

// A pivot smaller than this fraction of the largest element below it in its
// column is treated as a zero left over by rounding, and a row is exchanged.
static const double QX_PIVOT_RATIO = 1e-5;

static const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// e becomes e x t (both column-major); t may be e itself.
static void PostMultiply(float* e, const float* t)
{
    float r[16];
    for (int c = 0; c < 4; c++) {
        for (int row = 0; row < 4; row++) {
            double sum = 0.0;
            for (int k = 0; k < 4; k++)
                sum += static_cast<double>(e[4 * k + row]) * t[4 * c + k];
            r[4 * c + row] = static_cast<float>(sum);
        }
    }
    std::memcpy(e, r, sizeof(r));
}

// Row dst of a becomes row dst + row src (rows are the elements r, r+4, r+8, r+12).
static void AddRow(double* a, int dst, int src)
{
    for (int c = 0; c < 4; c++)
        a[dst + 4 * c] += a[src + 4 * c];
}

// Exchanges rows i and j of a.
static void SwapRows(double* a, int i, int j)
{
    for (int c = 0; c < 4; c++) {
        double t = a[i + 4 * c];
        a[i + 4 * c] = a[j + 4 * c];
        a[j + 4 * c] = t;
    }
}

// ---- construction and copying ----

// The identity with an empty push stack.
CQXMatrix::CQXMatrix()
    : m_nSaveViewport1(480), m_nSaveViewport2(640), m_pRelease(nullptr), m_pStack(new std::list<float*>)
{
    Identity();
}

// The 16 elements in storage order, with an empty push stack.
CQXMatrix::CQXMatrix(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                     float m9, float m10, float m11, float m12, float m13, float m14, float m15)
    : m_nSaveViewport1(480), m_nSaveViewport2(640), m_pRelease(nullptr), m_pStack(new std::list<float*>)
{
    float e[16] = {m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15};
    SetMatrix(e);
}

// A copy of the elements and saved sizes with a push stack of its own, so
// two matrices never free the same copies.
CQXMatrix::CQXMatrix(const CQXMatrix& m)
    : m_nSaveViewport1(m.m_nSaveViewport1),
      m_nSaveViewport2(m.m_nSaveViewport2),
      m_pRelease(nullptr),
      m_pStack(new std::list<float*>)
{
    std::memcpy(m_fMatrix, m.m_fMatrix, sizeof(m_fMatrix));
}

// Frees every copy still on the push stack, then the stack.
CQXMatrix::~CQXMatrix()
{
    for (float* copy : *m_pStack) {
        m_pRelease = copy;
        delete[] m_pRelease;
    }
    m_pRelease = nullptr;
    delete m_pStack;
}

// Copies the elements and the saved sizes; the push stacks stay apart.
CQXMatrix& CQXMatrix::operator=(const CQXMatrix& m)
{
    std::memmove(m_fMatrix, m.m_fMatrix, sizeof(m_fMatrix));
    m_nSaveViewport1 = m.m_nSaveViewport1;
    m_nSaveViewport2 = m.m_nSaveViewport2;
    return *this;
}

// All elements 0.
void CQXMatrix::Zero()
{
    std::memset(m_fMatrix, 0, sizeof(m_fMatrix));
}

// The identity.
void CQXMatrix::Identity()
{
    std::memcpy(m_fMatrix, s_Identity, sizeof(m_fMatrix));
}

// Copies 16 floats in storage order.
void CQXMatrix::SetMatrix(float* m)
{
    std::memmove(m_fMatrix, m, sizeof(m_fMatrix));
}

// Keeps two viewport sizes (nothing reads them).
void CQXMatrix::SetSaveViewport(short a, short b)
{
    m_nSaveViewport1 = static_cast<uint16_t>(a);
    m_nSaveViewport2 = static_cast<uint16_t>(b);
}

// ---- transforms ----

// Post-multiplies by a scale.
void CQXMatrix::Scalef(float x, float y, float z)
{
    float t[16] = {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1};
    PostMultiply(m_fMatrix, t);
}

// Post-multiplies by a translation.
void CQXMatrix::Translatef(float x, float y, float z)
{
    float t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    PostMultiply(m_fMatrix, t);
}

// Post-multiplies by a rotation of a degrees about x.
void CQXMatrix::RotateXf(float a)
{
    float s = dsin(a), c = dcos(a);
    float t[16] = {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
    PostMultiply(m_fMatrix, t);
}

// Post-multiplies by a rotation of a degrees about y.
void CQXMatrix::RotateYf(float a)
{
    float s = dsin(a), c = dcos(a);
    float t[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
    PostMultiply(m_fMatrix, t);
}

// Post-multiplies by a rotation of a degrees about z.
void CQXMatrix::RotateZf(float a)
{
    float s = dsin(a), c = dcos(a);
    float t[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    PostMultiply(m_fMatrix, t);
}

// Post-multiplies by a rotation of a degrees about the normalised axis.
void CQXMatrix::Rotatef(float a, float x, float y, float z)
{
    CQXVector k(x, y, z);
    k.Normalize();
    double s = dsin(a), c = dcos(a), t = 1.0 - c;
    double kx = k.x, ky = k.y, kz = k.z;
    float r[16] = {
        static_cast<float>(t * kx * kx + c),
        static_cast<float>(t * kx * ky + kz * s),
        static_cast<float>(t * kx * kz - ky * s),
        0.0f,
        static_cast<float>(t * kx * ky - kz * s),
        static_cast<float>(t * ky * ky + c),
        static_cast<float>(t * ky * kz + kx * s),
        0.0f,
        static_cast<float>(t * kx * kz + ky * s),
        static_cast<float>(t * ky * kz - kx * s),
        static_cast<float>(t * kz * kz + c),
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        1.0f,
    };
    PostMultiply(m_fMatrix, r);
}

// Post-multiplies by the column-major matrix m.
void CQXMatrix::MultMatrix(float* m)
{
    PostMultiply(m_fMatrix, m);
}

// Post-multiplies by the view from the eye towards the centre: rows s, u'
// and -f, then the translation by minus the eye.
void CQXMatrix::LookAt(float ex, float ey, float ez, float cx, float cy, float cz, float ux, float uy, float uz)
{
    CQXVector f(cx - ex, cy - ey, cz - ez);
    f.Normalize();
    CQXVector u(ux, uy, uz);
    u.Normalize();
    CQXVector s = f.CrossProduct(f, u);
    CQXVector up = s.CrossProduct(s, f);
    float t[16] = {s.x, up.x, -f.x, 0, s.y, up.y, -f.y, 0, s.z, up.z, -f.z, 0, 0, 0, 0, 1};
    PostMultiply(m_fMatrix, t);
    Translatef(-ex, -ey, -ez);
}

// Post-multiplies by the view from p = (x, y, z) towards the origin (rows
// r0, r2 and the unit p), then the translation by -p. The last four
// arguments are not used.
void CQXMatrix::LookAt(float x, float y, float z, float, float, float, float)
{
    CQXVector d(x, y, z);
    d.Normalize();
    CQXVector up(0.0f, 1.0f, 0.0f);
    CQXVector r1 = up.CrossProduct(up, d);
    CQXVector r2 = d.CrossProduct(d, r1);
    CQXVector r0 = r2.CrossProduct(r2, d);
    PostMultiply(m_fMatrix, s_Identity);
    float t[16] = {r0.x, r2.x, d.x, 0, r0.y, r2.y, d.y, 0, r0.z, r2.z, d.z, 0, 0, 0, 0, 1};
    PostMultiply(m_fMatrix, t);
    Translatef(-x, -y, -z);
}

// ---- projections ----

// The perspective frustum of OpenGL's glFrustum.
void CQXMatrix::SetFrustum(float l, float r, float b, float t, float n, float f)
{
    Zero();
    m_fMatrix[0] = static_cast<float>(2.0 * n / (static_cast<double>(r) - l));
    m_fMatrix[5] = static_cast<float>(2.0 * n / (static_cast<double>(t) - b));
    m_fMatrix[8] = static_cast<float>((static_cast<double>(r) + l) / (static_cast<double>(r) - l));
    m_fMatrix[9] = static_cast<float>((static_cast<double>(t) + b) / (static_cast<double>(t) - b));
    m_fMatrix[10] = static_cast<float>(-(static_cast<double>(f) + n) / (static_cast<double>(f) - n));
    m_fMatrix[11] = -1.0f;
    m_fMatrix[14] = static_cast<float>(-2.0 * f * n / (static_cast<double>(f) - n));
}

// The parallel projection of OpenGL's glOrtho.
void CQXMatrix::SetOrtho(float l, float r, float b, float t, float n, float f)
{
    Zero();
    m_fMatrix[0] = static_cast<float>(2.0 / (static_cast<double>(r) - l));
    m_fMatrix[5] = static_cast<float>(2.0 / (static_cast<double>(t) - b));
    m_fMatrix[10] = static_cast<float>(-2.0 / (static_cast<double>(f) - n));
    m_fMatrix[12] = static_cast<float>(-(static_cast<double>(r) + l) / (static_cast<double>(r) - l));
    m_fMatrix[13] = static_cast<float>(-(static_cast<double>(t) + b) / (static_cast<double>(t) - b));
    m_fMatrix[14] = static_cast<float>(-(static_cast<double>(f) + n) / (static_cast<double>(f) - n));
    m_fMatrix[15] = 1.0f;
}

// The perspective of gluPerspective, with the table tangent.
void CQXMatrix::SetPerspective(float fovy, float aspect, float n, float f)
{
    double k = 1.0 / dtan(fovy * 0.5f);
    Zero();
    m_fMatrix[0] = static_cast<float>(k / aspect);
    m_fMatrix[5] = static_cast<float>(k);
    m_fMatrix[10] = static_cast<float>((static_cast<double>(n) + f) / (static_cast<double>(n) - f));
    m_fMatrix[11] = -1.0f;
    m_fMatrix[14] = static_cast<float>(2.0 * n * f / (static_cast<double>(n) - f));
}

// ---- points and vectors ----

// M x (x, y, z, w) into out (x, y, z, w).
static void Transform(const float* m, double x, double y, double z, double w, double* out)
{
    for (int r = 0; r < 4; r++)
        out[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r] * w;
}

// (v, w) becomes M x (v, w).
void CQXMatrix::GetTransformVertex(CQXVector& v, float& w)
{
    double o[4];
    Transform(m_fMatrix, v.x, v.y, v.z, w, o);
    v.SetVector(static_cast<float>(o[0]), static_cast<float>(o[1]), static_cast<float>(o[2]));
    w = static_cast<float>(o[3]);
}

// The x, y, z of M x (x, y, z, 1); its w goes to w.
CQXVector CQXMatrix::TransObjVertex(float x, float y, float z, float& w)
{
    double o[4];
    Transform(m_fMatrix, x, y, z, 1.0, o);
    w = static_cast<float>(o[3]);
    return CQXVector(static_cast<float>(o[0]), static_cast<float>(o[1]), static_cast<float>(o[2]));
}

// Projects v: x and y to [0, 1] across the view, z divided by w'; w becomes 1.
void CQXMatrix::GetPrjVertex(CQXVector& v, float& w)
{
    double o[4];
    Transform(m_fMatrix, v.x, v.y, v.z, w, o);
    v.SetVector(static_cast<float>((o[0] / o[3] + 1.0) * 0.5), static_cast<float>((o[1] / o[3] + 1.0) * 0.5),
                static_cast<float>(o[2] / o[3]));
    w = 1.0f;
}

// Euler angles in degrees. Element 8 is the sine of the middle angle; a
// rotation matrix can carry it a rounding step past 1, which is kept at 1
// so the angle is 90 instead of NaN.
void CQXMatrix::GetEuler(CQXVector& out)
{
    const float* m = m_fMatrix;
    double s = m[8] > 1.0f ? 1.0 : (m[8] < -1.0f ? -1.0 : m[8]);
    double b = -std::asin(s);
    double c = std::cos(b);
    double ax, az;
    if (std::fabs(c) > 0.005) {
        double k = 1.0 / c;
        ax = std::atan2(-k * m[9], k * m[10]);
        az = std::atan2(-k * m[4], k * m[0]);
    } else {
        ax = 0.0;
        az = std::atan2(static_cast<double>(m[1]), static_cast<double>(m[5]));
    }
    out.SetVector(static_cast<float>(-ax * QX_RAD2DEG), static_cast<float>(b * QX_RAD2DEG),
                  static_cast<float>(-az * QX_RAD2DEG));
}

// ---- inversion ----

// Gauss-Jordan inversion: first every row k gets the rows 0 to 3 added in
// turn (its own doubling it), which makes a zero diagonal unlikely without
// changing the inverse, then each pivot row is scaled to 1 and cleared from
// the other rows. Where a pivot is still zero (or only a rounding residue
// next to a larger element below it), the row below with the largest
// element in that column is exchanged in, so every invertible matrix
// inverts; other matrices take exactly the same steps as without the
// exchange. A singular matrix gives the identity.
void CQXMatrix::InvMatrix(float* src, float* dst)
{
    // Both matrices are worked in double and stored as floats at the end.
    double a[16], d[16];
    for (int i = 0; i < 16; i++) {
        a[i] = src[i];
        d[i] = s_Identity[i];
    }

    for (int k = 0; k < 4; k++) {
        for (int j = 0; j < 4; j++) {
            AddRow(a, k, j);
            AddRow(d, k, j);
        }
    }

    for (int p = 0; p < 4; p++) {
        double pivot = a[p + 4 * p];
        int best = p;
        double bestSize = std::fabs(pivot);
        for (int r = p + 1; r < 4; r++) {
            if (std::fabs(a[r + 4 * p]) > bestSize) {
                best = r;
                bestSize = std::fabs(a[r + 4 * p]);
            }
        }
        if (bestSize == 0.0) {
            std::memcpy(dst, s_Identity, sizeof(s_Identity));
            return;
        }
        if (!(std::fabs(pivot) >= QX_PIVOT_RATIO * bestSize)) {
            SwapRows(a, p, best);
            SwapRows(d, p, best);
            pivot = a[p + 4 * p];
        }

        for (int c = 0; c < 4; c++) {
            a[p + 4 * c] /= pivot;
            d[p + 4 * c] /= pivot;
        }
        for (int r = 0; r < 4; r++) {
            if (r == p)
                continue;
            double f = a[r + 4 * p];
            if (f == 0.0)
                continue;
            for (int c = 0; c < 4; c++) {
                a[r + 4 * c] -= f * a[p + 4 * c];
                d[r + 4 * c] -= f * d[p + 4 * c];
            }
        }
    }

    for (int i = 0; i < 16; i++)
        dst[i] = static_cast<float>(d[i]);
}

// Affine inversion: the 3 x 3 block (0-2, 4-6, 8-10, read row-major) by
// cofactors, the translation (3, 7, 11) by minus the inverse block times it.
// A singular block, or one whose determinant is lost in rounding against
// its terms, gives the identity. Last, 12 to 14 become minus the source's.
void CQXMatrix::Inverse(float* src, float* dst)
{
    double in[3][3];
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            in[r][c] = src[4 * r + c];
    double t3 = src[3], t7 = src[7], t11 = src[11];
    double s12 = src[12], s13 = src[13], s14 = src[14];

    double terms[6] = {
        in[0][0] * in[1][1] * in[2][2],
        in[0][1] * in[1][2] * in[2][0],
        in[0][2] * in[1][0] * in[2][1],
        -in[0][2] * in[1][1] * in[2][0],
        -in[0][1] * in[1][0] * in[2][2],
        -in[0][0] * in[1][2] * in[2][1],
    };
    double pos = 0.0, neg = 0.0;
    for (double t : terms) {
        if (t >= 0.0)
            pos += t;
        else
            neg += t;
    }
    double det = pos + neg;

    if (det == 0.0 || std::fabs(det / (pos - neg)) < 1e-15) {
        std::memcpy(dst, s_Identity, sizeof(s_Identity));
    } else {
        double inv[3][3];
        inv[0][0] = (in[1][1] * in[2][2] - in[1][2] * in[2][1]) / det;
        inv[0][1] = -(in[0][1] * in[2][2] - in[0][2] * in[2][1]) / det;
        inv[0][2] = (in[0][1] * in[1][2] - in[0][2] * in[1][1]) / det;
        inv[1][0] = -(in[1][0] * in[2][2] - in[1][2] * in[2][0]) / det;
        inv[1][1] = (in[0][0] * in[2][2] - in[0][2] * in[2][0]) / det;
        inv[1][2] = -(in[0][0] * in[1][2] - in[0][2] * in[1][0]) / det;
        inv[2][0] = (in[1][0] * in[2][1] - in[1][1] * in[2][0]) / det;
        inv[2][1] = -(in[0][0] * in[2][1] - in[0][1] * in[2][0]) / det;
        inv[2][2] = (in[0][0] * in[1][1] - in[0][1] * in[1][0]) / det;
        for (int r = 0; r < 3; r++) {
            for (int c = 0; c < 3; c++)
                dst[4 * r + c] = static_cast<float>(inv[r][c]);
            dst[4 * r + 3] = static_cast<float>(-(inv[r][0] * t3 + inv[r][1] * t7 + inv[r][2] * t11));
        }
        dst[12] = 0.0f;
        dst[13] = 0.0f;
        dst[14] = 0.0f;
        dst[15] = 1.0f;
    }
    dst[12] = static_cast<float>(-s12);
    dst[13] = static_cast<float>(-s13);
    dst[14] = static_cast<float>(-s14);
}

// ---- the push stack ----

// Appends a copy of the elements.
void CQXMatrix::PushMatrix()
{
    float* copy = new float[16];
    std::memcpy(copy, m_fMatrix, sizeof(m_fMatrix));
    m_pStack->push_back(copy);
}

// Restores and frees the last pushed copy; an empty stack leaves the matrix
// as it is.
void CQXMatrix::PopMatrix()
{
    if (m_pStack->empty())
        return;
    m_pRelease = m_pStack->back();
    std::memcpy(m_fMatrix, m_pRelease, sizeof(m_fMatrix));
    m_pStack->pop_back();
    delete[] m_pRelease;
    m_pRelease = nullptr;
}
