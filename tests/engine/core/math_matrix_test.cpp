// CQXMatrix: construction and copying, post-multiplying transforms,
// projections, point transforms, Euler angles, both inversions (with the
// pivot exchange for zero pivots) and the push stack.
#include "Quaxvale3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

class Matrix : public ::testing::Test {
protected:
    void SetUp() override { init_math(); }
};

// A small deterministic generator for test inputs.
struct Lcg {
    uint32_t s = 987654321;
    uint32_t NextU()
    {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
    float Next() { return static_cast<float>(NextU() / 8388608.0 - 1.0); }   // in [-1, 1)
};

// Column-major product a x b in double.
void Mul(const float* a, const float* b, double* out)
{
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++) {
            double s = 0;
            for (int k = 0; k < 4; k++)
                s += static_cast<double>(a[4 * k + r]) * b[4 * c + k];
            out[4 * c + r] = s;
        }
}

// Largest distance of a x b from the identity.
double OffIdentity(const float* a, const float* b)
{
    double p[16];
    Mul(a, b, p);
    double worst = 0;
    for (int i = 0; i < 16; i++)
        worst = std::fmax(worst, std::fabs(p[i] - ((i % 5) == 0 ? 1.0 : 0.0)));
    return worst;
}

// Determinant of a 4 x 4 matrix of small integers, exactly.
long long Det4(const float* m)
{
    long long a[4][4];
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            a[r][c] = static_cast<long long>(m[4 * c + r]);
    long long det = 0;
    int perm[4] = { 0, 1, 2, 3 };
    // Sum over the 24 permutations with their signs.
    for (int i = 0; i < 24; i++) {
        int p[4], used[4] = { 0, 0, 0, 0 }, k = i;
        for (int j = 0; j < 4; j++) {
            int f = 1;
            for (int t = 1; t < 4 - j; t++)
                f *= t;
            int idx = k / f;
            k %= f;
            for (int t = 0; t < 4; t++)
                if (!used[t] && idx-- == 0) {
                    p[j] = t;
                    used[t] = 1;
                    break;
                }
        }
        int inv = 0;
        for (int x = 0; x < 4; x++)
            for (int y = x + 1; y < 4; y++)
                if (p[x] > p[y])
                    inv++;
        long long term = (inv % 2) ? -1 : 1;
        for (int j = 0; j < 4; j++)
            term *= a[j][p[j]];
        det += term;
    }
    (void)perm;
    return det;
}

// The elimination without any row exchange, as it stood before zero pivots
// were handled: row sums, then Gauss-Jordan on the diagonal.
void PlainInverse(const float* src, float* dst)
{
    double a[16], d[16];
    for (int i = 0; i < 16; i++) {
        a[i] = src[i];
        d[i] = (i % 5) == 0 ? 1.0 : 0.0;
    }
    for (int k = 0; k < 4; k++)
        for (int j = 0; j < 4; j++)
            for (int c = 0; c < 4; c++) {
                a[k + 4 * c] += a[j + 4 * c];
                d[k + 4 * c] += d[j + 4 * c];
            }
    for (int p = 0; p < 4; p++) {
        double pivot = a[p + 4 * p];
        // A zero pivot breaks the elimination down: dividing by it would
        // leave infinities and NaNs, so the answer is no number at all.
        if (pivot == 0.0) {
            for (int i = 0; i < 16; i++)
                dst[i] = std::numeric_limits<float>::quiet_NaN();
            return;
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

void ExpectElements(CQXMatrix& m, const float* e, float tol)
{
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(m.GetMatrix()[i], e[i], tol) << "element " << i;
}

}   // namespace

TEST_F(Matrix, ConstructionAndCopies)
{
    CQXMatrix id;
    const float ident[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    EXPECT_EQ(std::memcmp(id.GetMatrix(), ident, sizeof(ident)), 0);
    EXPECT_EQ(id.m_nSaveViewport1, 480);
    EXPECT_EQ(id.m_nSaveViewport2, 640);
    CQXMatrix m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(m.GetMatrix()[i], static_cast<float>(i));
    m.SetSaveViewport(100, 200);

    // Copies take the elements and sizes but keep their own push stacks.
    m.PushMatrix();
    CQXMatrix c(m);
    EXPECT_EQ(c.m_nSaveViewport1, 100);
    EXPECT_EQ(c.m_nSaveViewport2, 200);
    EXPECT_TRUE(c.m_pStack->empty());
    EXPECT_NE(c.m_pStack, m.m_pStack);
    CQXMatrix d;
    d.PushMatrix();
    d = m;
    EXPECT_EQ(std::memcmp(d.GetMatrix(), m.GetMatrix(), 64), 0);
    EXPECT_EQ(d.m_nSaveViewport1, 100);
    EXPECT_EQ(d.m_pStack->size(), 1u);
    d.PopMatrix();
    EXPECT_EQ(std::memcmp(d.GetMatrix(), ident, sizeof(ident)), 0);
    CQXMatrix& self = d;   // assigned to itself through another name
    d = self;
    EXPECT_EQ(std::memcmp(d.GetMatrix(), ident, sizeof(ident)), 0);

    m.Zero();
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(m.GetMatrix()[i], 0.0f);
    m.Identity();
    EXPECT_EQ(std::memcmp(m.GetMatrix(), ident, sizeof(ident)), 0);
    float e[16];
    for (int i = 0; i < 16; i++)
        e[i] = i * 0.5f;
    m.SetMatrix(e);
    EXPECT_EQ(std::memcmp(m.GetMatrix(), e, sizeof(e)), 0);
}

TEST_F(Matrix, PushAndPopInReverseOrder)
{
    CQXMatrix m;
    m.Translatef(1, 0, 0);
    m.PushMatrix();
    float first[16];
    std::memcpy(first, m.GetMatrix(), 64);
    m.RotateZf(30);
    m.PushMatrix();
    float second[16];
    std::memcpy(second, m.GetMatrix(), 64);
    m.Scalef(5, 5, 5);
    m.PopMatrix();
    EXPECT_EQ(std::memcmp(m.GetMatrix(), second, 64), 0);
    m.PopMatrix();
    EXPECT_EQ(std::memcmp(m.GetMatrix(), first, 64), 0);
    EXPECT_TRUE(m.m_pStack->empty());
    // Popping an empty stack leaves the matrix as it is.
    m.PopMatrix();
    EXPECT_EQ(std::memcmp(m.GetMatrix(), first, 64), 0);
    // Copies left on the stack go with the matrix.
    m.PushMatrix();
    m.PushMatrix();
}

TEST_F(Matrix, TransformsPostMultiply)
{
    CQXMatrix m;
    m.Translatef(1, 2, 3);
    EXPECT_EQ(m.GetMatrix()[12], 1.0f);
    EXPECT_EQ(m.GetMatrix()[13], 2.0f);
    EXPECT_EQ(m.GetMatrix()[14], 3.0f);
    float w = 0;
    CQXVector p = m.TransObjVertex(0, 0, 0, w);
    EXPECT_EQ(p, CQXVector(1, 2, 3));
    EXPECT_EQ(w, 1.0f);

    // Translate then rotate: the point is rotated first.
    m.RotateZf(90);
    p = m.TransObjVertex(1, 0, 0, w);
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_NEAR(p.y, 3.0f, 1e-6f);
    EXPECT_NEAR(p.z, 3.0f, 1e-6f);

    CQXMatrix rz;
    rz.RotateZf(90);
    p = rz.TransObjVertex(1, 0, 0, w);
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
    CQXMatrix rx;
    rx.RotateXf(90);
    p = rx.TransObjVertex(0, 1, 0, w);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
    EXPECT_NEAR(p.z, 1.0f, 1e-6f);
    CQXMatrix ry;
    ry.RotateYf(90);
    p = ry.TransObjVertex(0, 0, 1, w);
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_NEAR(p.z, 0.0f, 1e-6f);

    // Rotatef about a scaled z axis is RotateZf; with the table sine and
    // cosine, angles within one 1/64 degree step turn alike.
    CQXMatrix a, b;
    a.Rotatef(30.01f, 0, 0, 2);
    b.RotateZf(30.012f);
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(a.GetMatrix()[i], b.GetMatrix()[i], 1e-7f) << i;
    CQXMatrix k;
    k.Rotatef(120, 1, 1, 1);
    p = k.TransObjVertex(1, 0, 0, w);
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);

    CQXMatrix s;
    s.Scalef(2, 3, 4);
    s.Translatef(1, 1, 1);
    p = s.TransObjVertex(0, 0, 0, w);
    EXPECT_EQ(p, CQXVector(2, 3, 4));

    CQXMatrix mm;
    float t[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1 };
    mm.RotateZf(90);
    mm.MultMatrix(t);
    p = mm.TransObjVertex(0, 0, 0, w);
    EXPECT_NEAR(p.x, -6.0f, 1e-5f);
    EXPECT_NEAR(p.y, 5.0f, 1e-5f);
    EXPECT_NEAR(p.z, 7.0f, 1e-5f);
    // Multiplying by itself.
    CQXMatrix sq;
    sq.Translatef(1, 2, 3);
    sq.MultMatrix(sq.GetMatrix());
    EXPECT_EQ(sq.GetMatrix()[12], 2.0f);
    EXPECT_EQ(sq.GetMatrix()[14], 6.0f);

    CQXVector v(1, 0, 0);
    float vw = 0;
    CQXMatrix tr;
    tr.Translatef(5, 0, 0);
    tr.GetTransformVertex(v, vw);
    EXPECT_EQ(v, CQXVector(1, 0, 0));   // a direction (w = 0) is not moved
    EXPECT_EQ(vw, 0.0f);
    vw = 2;
    tr.GetTransformVertex(v, vw);
    EXPECT_EQ(v, CQXVector(11, 0, 0));
    EXPECT_EQ(vw, 2.0f);
}

TEST_F(Matrix, LookAtViews)
{
    CQXMatrix m;
    m.LookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    const float e[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1 };
    ExpectElements(m, e, 1e-6f);

    CQXMatrix s;
    s.LookAt(3, 0, 0, 3, 4, 0, 0, 0, 1);   // looking along +y from (3, 0, 0), z up
    float w;
    CQXVector p = s.TransObjVertex(3, 10, 0, w);
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, -10.0f, 1e-5f);
    p = s.TransObjVertex(3, 0, 1, w);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    p = s.TransObjVertex(4, 0, 0, w);
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);

    CQXMatrix o;
    o.LookAt(0, 0, 5, 9, 9, 9, 9);
    ExpectElements(o, e, 1e-6f);
    CQXMatrix o2;
    o2.LookAt(4, 0, 0, 0, 0, 0, 0);
    p = o2.TransObjVertex(4, 0, 0, w);
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    p = o2.TransObjVertex(0, 0, 0, w);
    EXPECT_NEAR(p.z, -4.0f, 1e-5f);
}

TEST_F(Matrix, Projections)
{
    CQXMatrix m;
    m.SetPerspective(90, 1, 1, 100);
    EXPECT_EQ(m.GetMatrix()[0], 1.0f);
    EXPECT_EQ(m.GetMatrix()[5], 1.0f);
    EXPECT_FLOAT_EQ(m.GetMatrix()[10], -101.0f / 99.0f);
    EXPECT_FLOAT_EQ(m.GetMatrix()[14], -200.0f / 99.0f);
    EXPECT_EQ(m.GetMatrix()[11], -1.0f);
    EXPECT_EQ(m.GetMatrix()[15], 0.0f);
    for (int i : { 1, 2, 3, 4, 6, 7, 8, 9, 12, 13 })
        EXPECT_EQ(m.GetMatrix()[i], 0.0f) << i;

    CQXVector c(0, 0, -10);
    float w = 1;
    m.GetPrjVertex(c, w);
    EXPECT_EQ(c.x, 0.5f);
    EXPECT_EQ(c.y, 0.5f);
    EXPECT_FLOAT_EQ(c.z, (-101.0f / 99.0f * -10 - 200.0f / 99.0f) / 10);
    EXPECT_EQ(w, 1.0f);
    CQXVector edge(10, 0, -10);
    w = 1;
    m.GetPrjVertex(edge, w);
    EXPECT_FLOAT_EQ(edge.x, 1.0f);

    CQXMatrix f;
    f.SetFrustum(-1, 3, -2, 2, 1, 11);
    const float fe[16] = { 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f, 0, -1.2f, -1, 0, 0, -2.2f, 0 };
    ExpectElements(f, fe, 1e-6f);
    CQXMatrix o;
    o.SetOrtho(0, 640, 0, 480, -1, 1);
    const float oe[16] = { 2.0f / 640, 0, 0, 0, 0, 2.0f / 480, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1 };
    ExpectElements(o, oe, 1e-7f);
}

TEST_F(Matrix, EulerAngles)
{
    CQXVector out;
    CQXMatrix x;
    x.RotateXf(30);
    x.GetEuler(out);
    EXPECT_NEAR(out.x, -30.0f, 1e-4f);
    EXPECT_NEAR(out.y, 0.0f, 1e-4f);
    EXPECT_NEAR(out.z, 0.0f, 1e-4f);
    CQXMatrix y;
    y.RotateYf(30);
    y.GetEuler(out);
    EXPECT_NEAR(out.x, 0.0f, 1e-4f);
    EXPECT_NEAR(out.y, -30.0f, 1e-4f);
    CQXMatrix z;
    z.RotateZf(30);
    z.GetEuler(out);
    EXPECT_NEAR(out.z, -30.0f, 1e-4f);
    // Looking straight along the axis: only the z angle is read.
    CQXMatrix g;
    g.RotateXf(20);
    g.RotateYf(90);
    g.GetEuler(out);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_NEAR(out.y, -90.0f, 1e-4f);
    EXPECT_TRUE(std::isfinite(out.z));
    // A rotation whose sine element a rounding step past 1 still answers
    // 90 degrees rather than NaN.
    CQXMatrix r(0, 0, -1, 0, 0, 1, 0, 0, 1.0000001f, 0, 0, 0, 0, 0, 0, 1);
    r.GetEuler(out);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_FLOAT_EQ(out.y, -90.0f);
    EXPECT_EQ(out.z, 0.0f);
    CQXMatrix rn(0, 0, 1, 0, 0, 1, 0, 0, -1.0000001f, 0, 0, 0, 0, 0, 0, 1);
    rn.GetEuler(out);
    EXPECT_FLOAT_EQ(out.y, 90.0f);
}

TEST_F(Matrix, InverseOfTransformsAndTheCyclicPermutation)
{
    CQXMatrix m, tool;
    m.Translatef(1, 2, 3);
    m.RotateZf(30);
    float inv[16];
    tool.InvMatrix(m.GetMatrix(), inv);
    EXPECT_LT(OffIdentity(inv, m.GetMatrix()), 1e-6);
    EXPECT_LT(OffIdentity(m.GetMatrix(), inv), 1e-6);

    // Rows (0,1,0,0), (0,0,1,0), (0,0,0,1), (1,0,0,0): every diagonal element 0.
    float cyc[16] = { 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0 };
    tool.InvMatrix(cyc, inv);
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            EXPECT_NEAR(inv[4 * c + r], cyc[4 * r + c], 1e-6f) << r << c;
    // The tool matrix is neither used nor changed.
    CQXMatrix id;
    EXPECT_EQ(std::memcmp(tool.GetMatrix(), id.GetMatrix(), 64), 0);

    // Source and destination may be the same array.
    float same[16];
    std::memcpy(same, m.GetMatrix(), 64);
    tool.InvMatrix(same, same);
    EXPECT_LT(OffIdentity(same, m.GetMatrix()), 1e-6);
}

// Matrices whose elimination meets a zero pivot: without a row exchange they
// come out NaN; with it they invert.
TEST_F(Matrix, ZeroPivotsAreExchangedAway)
{
    CQXMatrix tool;
    // Rows (1,0,0,0), (-2,1,0,0), (0,0,1,0), (0,0,0,1): the first column sums
    // to 2*1 - 2 = 0, the first pivot.
    float low[16] = { 1, -2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    float plain[16], inv[16];
    PlainInverse(low, plain);
    EXPECT_FALSE(std::isfinite(plain[0]) && std::isfinite(plain[1]) && std::isfinite(plain[5]));
    tool.InvMatrix(low, inv);
    const float lowInv[16] = { 1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(inv[i], lowInv[i], 1e-6f) << i;

    // Every invertible matrix of small integers inverts; some of them meet
    // a zero pivot on the way.
    Lcg rng;
    int tested = 0, zeroPivot = 0;
    for (int n = 0; n < 20000; n++) {
        float a[16];
        for (int i = 0; i < 16; i++)
            a[i] = static_cast<float>(static_cast<int>(rng.NextU() % 5) - 2);
        long long det = Det4(a);
        if (det == 0)
            continue;
        tested++;
        PlainInverse(a, plain);
        bool plainOk = true;
        for (int i = 0; i < 16; i++)
            plainOk = plainOk && std::isfinite(plain[i]);
        if (!plainOk)
            zeroPivot++;
        tool.InvMatrix(a, inv);
        ASSERT_LT(OffIdentity(a, inv), 1e-4) << "matrix " << n;
    }
    EXPECT_GT(tested, 10000);
    EXPECT_GT(zeroPivot, 10);
}

// A pivot that is 0 in exact arithmetic but keeps a rounding residue is
// exchanged too: dividing by the residue would ruin the inverse.
TEST_F(Matrix, RoundingResiduePivotIsExchanged)
{
    CQXMatrix tool;
    float a[16] = { -1, 0, -2, -1, -1, 2, 0, 0, 2, -2, 2, 2, -2, 2, 0, 1 };
    ASSERT_NE(Det4(a), 0);
    float plain[16], inv[16];
    PlainInverse(a, plain);
    EXPECT_FALSE(OffIdentity(a, plain) < 1e-2);
    tool.InvMatrix(a, inv);
    EXPECT_LT(OffIdentity(a, inv), 1e-6);
    EXPECT_LT(OffIdentity(inv, a), 1e-6);
}

// Matrices that inverted without an exchange give exactly what they gave.
TEST_F(Matrix, MatricesThatInvertedKeepTheirResults)
{
    CQXMatrix tool;
    Lcg rng;
    for (int n = 0; n < 5000; n++) {
        float a[16], plain[16], inv[16];
        for (int i = 0; i < 16; i++)
            a[i] = rng.Next() * 10.0f;
        PlainInverse(a, plain);
        tool.InvMatrix(a, inv);
        ASSERT_EQ(std::memcmp(plain, inv, sizeof(inv)), 0) << "matrix " << n;
    }
    CQXMatrix m;
    m.LookAt(3, -4, 2, 0, 1, 0, 0, 0, 1);
    m.RotateXf(17);
    float plain[16], inv[16];
    PlainInverse(m.GetMatrix(), plain);
    tool.InvMatrix(m.GetMatrix(), inv);
    EXPECT_EQ(std::memcmp(plain, inv, sizeof(inv)), 0);
}

TEST_F(Matrix, SingularMatrixGivesTheIdentity)
{
    CQXMatrix tool, id;
    float zero[16] = { 0 };
    float inv[16];
    tool.InvMatrix(zero, inv);
    EXPECT_EQ(std::memcmp(inv, id.GetMatrix(), 64), 0);
    // Two equal columns.
    float twin[16] = { 1, 2, 3, 4, 1, 2, 3, 4, 0, 1, 0, 0, 0, 0, 1, 1 };
    tool.InvMatrix(twin, inv);
    for (int i = 0; i < 16; i++)
        EXPECT_TRUE(std::isfinite(inv[i])) << i;
}

TEST_F(Matrix, AffineInverse)
{
    CQXMatrix tool, id;
    float inv[16];
    tool.Inverse(id.GetMatrix(), inv);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(inv[i], id.GetMatrix()[i]) << i;

    // Row-major block [R | t] with translation at 3, 7, 11.
    float c = 0.6f, s = 0.8f;
    float a[16] = { c, -s, 0, 5, s, c, 0, -2, 0, 0, 2, 1, 0, 0, 0, 1 };
    tool.Inverse(a, inv);
    // Block inverse: R^T with the z scale halved; translation -R^-1 t.
    const float e[16] = { c, s, 0, -(c * 5 + s * -2), -s, c, 0, -(-s * 5 + c * -2), 0, 0, 0.5f, -0.5f,
                          0, 0, 0, 1 };
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(inv[i], e[i], 1e-6f) << i;

    // Elements 12 to 14 always come out as minus the source's.
    float b[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1 };
    tool.Inverse(b, inv);
    EXPECT_EQ(inv[12], -7.0f);
    EXPECT_EQ(inv[13], -8.0f);
    EXPECT_EQ(inv[14], -9.0f);

    // A singular block gives the identity.
    float sing[16] = { 1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 1, 1, 0, 0, 0, 1 };
    tool.Inverse(sing, inv);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(inv[i], id.GetMatrix()[i]) << i;
    float rows[16] = { 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1 };
    tool.Inverse(rows, inv);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(inv[i], id.GetMatrix()[i]) << i;
}
