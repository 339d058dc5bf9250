// Tests of the view-volume clipper: planes from a matrix, point tests, the
// worked clipping examples, and polygons that grow past 13 vertices.
#include "GLContext.h"
#include "QXClip.h"
#include "QXMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

Clip_t Vertex(float x, float y, float z, float u = 0, float v = 0, float nz = 1)
{
    Clip_t c;
    c.distance = 0.0f;
    c.position = CQXVector(x, y, z);
    c.normal = CQXVector(0, 0, nz);
    c.texcoord = CQXVector(u, v, 7);
    return c;
}

// A clipper whose volume is the cube -1..1 on every axis.
void UnitCube(CQXClip& clip)
{
    float m[16];
    for (int i = 0; i < 16; ++i) m[i] = kIdentity[i];
    clip.calcViewVolumePlanes(nullptr, nullptr, m);
}

bool InCube(const CQXVector& p, float tol = 1e-4f)
{
    return std::fabs(p.x) <= 1 + tol && std::fabs(p.y) <= 1 + tol && std::fabs(p.z) <= 1 + tol;
}

}   // namespace

TEST(Clip, PlanesComeFromTheRowsOfTheMatrix)
{
    // Row i of a column-major matrix is (m[i], m[4+i], m[8+i], m[12+i]).
    float m[16];
    for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(i + 1);
    CQXClip clip;
    clip.calcViewVolumePlanes(nullptr, nullptr, m);
    const float row[4][4] = { { 1, 5, 9, 13 }, { 2, 6, 10, 14 }, { 3, 7, 11, 15 }, { 4, 8, 12, 16 } };
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(clip.m_fPlane[0][j], row[3][j] - row[0][j]) << "right " << j;
        EXPECT_EQ(clip.m_fPlane[1][j], row[3][j] + row[0][j]) << "left " << j;
        EXPECT_EQ(clip.m_fPlane[2][j], row[3][j] + row[1][j]) << "bottom " << j;
        EXPECT_EQ(clip.m_fPlane[3][j], row[3][j] - row[1][j]) << "top " << j;
        EXPECT_EQ(clip.m_fPlane[4][j], row[3][j] + row[2][j]) << "near " << j;
        EXPECT_EQ(clip.m_fPlane[5][j], row[3][j] - row[2][j]) << "far " << j;
    }
}

TEST(Clip, InsideTestsAllSixPlanes)
{
    CQXClip clip;
    EXPECT_EQ(clip.m_nVertexNum, 0u);
    UnitCube(clip);
    const struct {
        CQXVector p;
        int in;
    } cases[] = {
        { CQXVector(0, 0, 0), 1 }, { CQXVector(1, -1, 1), 1 }, { CQXVector(1.01f, 0, 0), 0 }, { CQXVector(-1.01f, 0, 0), 0 }, { CQXVector(0, -2, 0), 0 }, { CQXVector(0, 2, 0), 0 }, { CQXVector(0, 0, -1.5f), 0 }, { CQXVector(0, 0, 1.5f), 0 }
    };
    for (auto c : cases) {
        EXPECT_EQ(clip.Inside(c.p), c.in) << c.p.x << "," << c.p.y << "," << c.p.z;
        EXPECT_EQ(clip.InsideExt(c.p, 0.5f), 1);
    }
}

TEST(Clip, TriangleInsideComesOutUnchanged)
{
    CQXClip clip;
    UnitCube(clip);
    Clip_t tri[3] = { Vertex(-0.5f, -0.5f, 0, 0, 0), Vertex(0.5f, -0.5f, 0, 1, 0), Vertex(0, 0.5f, 0, 0.5f, 1) };
    clip.SutherlandHodgmanPolyClip(tri, 3);
    ASSERT_EQ(clip.m_nVertexNum, 3u);
    EXPECT_EQ(clip.GetTrianglesFaceNum(), 1u);
    EXPECT_EQ(clip.GetTrianglesVertexNum(), 3u);
    Clip_t* t = clip.GetTrianglesData();
    ASSERT_EQ(t, clip.m_pTriangle);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t[i].position, tri[i].position) << i;
        EXPECT_EQ(t[i].texcoord, tri[i].texcoord) << i;
        EXPECT_EQ(t[i].normal, tri[i].normal) << i;
    }
}

TEST(Clip, TriangleBehindTheNearPlaneVanishes)
{
    CQXClip clip;
    UnitCube(clip);
    Clip_t tri[3] = { Vertex(-0.5f, -0.5f, -2), Vertex(0.5f, -0.5f, -2), Vertex(0, 0.5f, -3) };
    clip.SutherlandHodgmanPolyClip(tri, 3);
    EXPECT_EQ(clip.m_nVertexNum, 0u);
    EXPECT_EQ(clip.GetTrianglesFaceNum(), 0u);
    EXPECT_EQ(clip.GetTrianglesVertexNum(), 0u);
    EXPECT_EQ(clip.GetTrianglesData(), clip.m_pTriangle);
}

TEST(Clip, TriangleCrossingTheNearPlaneBecomesAQuad)
{
    CQXClip clip;
    UnitCube(clip);
    // Vertex 2 is behind the near plane z = -1; its normal differs so the
    // cut vertices show whose normal they took.
    Clip_t tri[3] = { Vertex(-0.5f, 0, 0, 0, 0, 1), Vertex(0.5f, 0, 0, 1, 0, 2), Vertex(0, 0, -3, 0.5f, 1, 3) };
    clip.SutherlandHodgmanPolyClip(tri, 3);
    ASSERT_EQ(clip.m_nVertexNum, 4u);
    EXPECT_EQ(clip.GetTrianglesFaceNum(), 2u);
    EXPECT_EQ(clip.GetTrianglesVertexNum(), 6u);
    const Clip_t* p = clip.m_pPoly;
    // The pass starts with the edge from the last vertex: the cut of 2-0
    // (normal of 0), vertex 0, vertex 1, the cut of 1-2 (normal of 1), each
    // cut a third of the way from the inside vertex.
    EXPECT_NEAR(p[0].position.x, -0.5f + 0.5f / 3, 1e-5f);
    EXPECT_NEAR(p[0].position.z, -1.0f, 1e-5f);
    EXPECT_EQ(p[0].normal, CQXVector(0, 0, 1));
    EXPECT_NEAR(p[0].texcoord.x, 0.5f / 3, 1e-5f);
    EXPECT_NEAR(p[0].texcoord.y, 1.0f / 3, 1e-5f);
    EXPECT_EQ(p[0].texcoord.z, 0.0f);
    EXPECT_EQ(p[1].position, tri[0].position);
    EXPECT_EQ(p[1].normal, tri[0].normal);
    EXPECT_EQ(p[1].texcoord, tri[0].texcoord);
    EXPECT_EQ(p[2].position, tri[1].position);
    EXPECT_NEAR(p[3].position.x, 0.5f - 0.5f / 3, 1e-5f);
    EXPECT_NEAR(p[3].position.z, -1.0f, 1e-5f);
    EXPECT_EQ(p[3].normal, CQXVector(0, 0, 2));
    EXPECT_NEAR(p[3].texcoord.x, 1.0f - 0.5f / 3, 1e-5f);
    EXPECT_NEAR(p[3].texcoord.y, 1.0f / 3, 1e-5f);

    Clip_t* t = clip.GetTrianglesData();
    const int fan[6] = { 0, 1, 2, 0, 2, 3 };
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t[i].position, p[fan[i]].position) << i;
}

TEST(Clip, ClipsAgainstAPerspectiveViewAsTheDrawingPathsPassIt)
{
    // The projection times the modelview of a real GL view.
    float proj[16] = { 0 }, mv[16], m[16];
    const float n = 1.0f, f = 100.0f;
    proj[0] = 1.0f;
    proj[5] = 1.0f;
    proj[10] = -(f + n) / (f - n);
    proj[11] = -1.0f;
    proj[14] = -2.0f * f * n / (f - n);
    for (int i = 0; i < 16; ++i) mv[i] = kIdentity[i];
    mv[14] = -10.0f;   // the eye 10 units back
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            m[4 * c + r] = 0;
            for (int k = 0; k < 4; ++k) m[4 * c + r] += proj[4 * k + r] * mv[4 * c + k];
        }
    CQXClip clip;
    clip.calcViewVolumePlanes(nullptr, nullptr, m);
    CQXVector centre(0, 0, 0), wide(20, 0, 0), behind(0, 0, 20);
    EXPECT_EQ(clip.Inside(centre), 1);
    EXPECT_EQ(clip.Inside(wide), 0);
    EXPECT_EQ(clip.Inside(behind), 0);
    // A triangle reaching out past the right side (x = 10 at this depth).
    Clip_t tri[3] = { Vertex(0, 0, 0), Vertex(30, 0, 0), Vertex(0, 5, 0) };
    clip.SutherlandHodgmanPolyClip(tri, 3);
    ASSERT_EQ(clip.m_nVertexNum, 4u);
    for (unsigned i = 0; i < 4; ++i) EXPECT_LE(clip.m_pPoly[i].position.x, 10.0f + 1e-4f);
}

TEST(Clip, PolygonsThatGrowPastThirteenVerticesStayWhole)
{
    // A 13-sided polygon wider than the cube: every side cuts off corners,
    // so the result has more vertices than the 13 that went in.
    CQXClip clip;
    UnitCube(clip);
    std::vector<Clip_t> poly;
    for (int i = 0; i < 13; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / 13.0 + 0.1;
        poly.push_back(Vertex(static_cast<float>(1.05 * std::cos(a)), static_cast<float>(1.05 * std::sin(a)), 0));
    }
    clip.SutherlandHodgmanPolyClip(poly.data(), 13);
    EXPECT_EQ(clip.m_nVertexNum, 16u);
    EXPECT_LE(clip.m_nVertexNum, QX_CLIP_POLY_MAX);
    for (unsigned i = 0; i < clip.m_nVertexNum; ++i) EXPECT_TRUE(InCube(clip.m_pPoly[i].position)) << i;
    Clip_t* t = clip.GetTrianglesData();
    ASSERT_EQ(clip.GetTrianglesVertexNum(), 3 * (clip.m_nVertexNum - 2));
    EXPECT_EQ(t[clip.GetTrianglesVertexNum() - 1].position, clip.m_pPoly[clip.m_nVertexNum - 1].position);

    // A comb whose teeth cross every side of the cube again and again: the
    // most a 13-vertex polygon can grow by.
    const float zig[13][3] = { { -3, -3, 0 }, { 3, -0.9f, 0.5f }, { -3, -0.6f, -3 }, { 3, -0.3f, 3 }, { -3, 0, -0.5f }, { 3, 0.3f, 3 }, { -3, 0.6f, -3 }, { 3, 0.9f, 0.2f }, { -3, 3, 3 }, { 0, 3, -3 }, { 0.5f, -3, 3 }, { 0.9f, 3, -3 }, { -0.5f, -3, 2 } };
    std::vector<Clip_t> comb;
    for (auto& v : zig) comb.push_back(Vertex(v[0], v[1], v[2]));
    clip.SutherlandHodgmanPolyClip(comb.data(), 13);
    EXPECT_GT(clip.m_nVertexNum, 20u);
    EXPECT_LE(clip.m_nVertexNum, QX_CLIP_POLY_MAX);
    for (unsigned i = 0; i < clip.m_nVertexNum; ++i) EXPECT_TRUE(InCube(clip.m_pPoly[i].position)) << i;
    clip.GetTrianglesData();
}

TEST(Clip, MoreThanThirteenVerticesAreRefused)
{
    CQXClip clip;
    UnitCube(clip);
    std::vector<Clip_t> poly(14, Vertex(0, 0, 0));
    Clip_t tri[3] = { Vertex(0, 0, 0), Vertex(0.5f, 0, 0), Vertex(0, 0.5f, 0) };
    clip.SutherlandHodgmanPolyClip(tri, 3);
    ASSERT_EQ(clip.m_nVertexNum, 3u);
    clip.SutherlandHodgmanPolyClip(poly.data(), 14);
    EXPECT_EQ(clip.m_nVertexNum, 0u);
    EXPECT_EQ(clip.GetTrianglesFaceNum(), 0u);
    clip.SutherlandHodgmanPolyClip(nullptr, 3);
    EXPECT_EQ(clip.m_nVertexNum, 0u);
}

TEST(Clip, CopiesKeepTheirOwnBuffers)
{
    CQXClip a;
    UnitCube(a);
    Clip_t tri[3] = { Vertex(-0.5f, 0, 0), Vertex(0.5f, 0, 0), Vertex(0, 0, -3) };
    a.SutherlandHodgmanPolyClip(tri, 3);
    a.GetTrianglesData();

    CQXClip b;
    b = a;
    CQXClip c(a);
    for (CQXClip* x : { &b, &c }) {
        EXPECT_NE(x->m_pPoly, a.m_pPoly);
        EXPECT_NE(x->m_pTriangle, a.m_pTriangle);
        ASSERT_EQ(x->m_nVertexNum, 4u);
        for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(x->m_pPoly[i].position, a.m_pPoly[i].position);
        for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(x->m_pTriangle[i].position, a.m_pTriangle[i].position);
        EXPECT_EQ(x->m_fPlane[4][3], a.m_fPlane[4][3]);
    }
    // Clipping again in the original leaves the copies as they were.
    Clip_t inside[3] = { Vertex(0, 0, 0), Vertex(0.1f, 0, 0), Vertex(0, 0.1f, 0) };
    a.SutherlandHodgmanPolyClip(inside, 3);
    EXPECT_EQ(b.m_nVertexNum, 4u);
    EXPECT_EQ(c.m_pPoly[3].position.z, -1.0f);
    CQXClip& self = b;   // assigned to itself through another name
    b = self;
    EXPECT_EQ(b.m_nVertexNum, 4u);
}
