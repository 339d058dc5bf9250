// Tests of the face record: its raw 124-byte layout, building it from a
// triangle, and the distance, crossing and angle queries on it.
#include "QXMath.h"
#include "QXPlane.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

class PlaneTest : public ::testing::Test {
protected:
    void SetUp() override { init_math(); }
};

// Table normalisation is good to a few parts in 10^5.
const float kTol = 2e-4f;

// The checks are non-fatal, so one failure reports all the wrong components, each labelled with
// what.
void ExpectVec(const CQXVector& v, float x, float y, float z, const char* what)
{
    EXPECT_NEAR(v.x, x, kTol) << what;
    EXPECT_NEAR(v.y, y, kTol) << what;
    EXPECT_NEAR(v.z, z, kTol) << what;
}

void ExpectPlane(const CQXPlane4f& p, float a, float b, float c, float d, const char* what)
{
    EXPECT_NEAR(p.a, a, kTol) << what;
    EXPECT_NEAR(p.b, b, kTol) << what;
    EXPECT_NEAR(p.c, c, kTol) << what;
    EXPECT_NEAR(p.d, d, kTol) << what;
}

}   // namespace

TEST_F(PlaneTest, RecordIsTheRaw124ByteLayout)
{
    // 31 little-endian floats as a map file stores them: 0, 1, 2, ...
    std::vector<float> raw(31);
    // Each float holds its own index, so the value found in a member is that member's offset in
    // floats: four planes take 0 to 15, three vertices 16 to 24, the centre 25 to 27 and the half
    // sizes 28 to 30.
    for (int i = 0; i < 31; ++i) raw[i] = static_cast<float>(i);
    CQXPlane p;
    std::memcpy(static_cast<void*>(&p), raw.data(), 124);
    ExpectPlane(p.m_Plane[0], 0, 1, 2, 3, "face");
    ExpectPlane(p.m_Plane[3], 12, 13, 14, 15, "edge 3");
    ExpectVec(p.m_vVertex[0], 16, 17, 18, "vertex 0");
    ExpectVec(p.m_vVertex[2], 22, 23, 24, "vertex 2");
    ExpectVec(p.GetCenterPos(), 25, 26, 27, "centre");
    CQXVector c;
    float hx, hy, hz;
    p.GetFaceRECT(c, hx, hy, hz);
    ExpectVec(c, 25, 26, 27, "rect centre");
    EXPECT_EQ(hx, 28.0f);
    EXPECT_EQ(hy, 29.0f);
    EXPECT_EQ(hz, 30.0f);

    // An array of records steps 124 bytes, as the file's face array does.
    CQXPlane arr[2];
    // Holds only while the class has no padding, virtual functions or extra members; any of these
    // would break reading an array of records straight from the file.
    EXPECT_EQ(reinterpret_cast<char*>(&arr[1]) - reinterpret_cast<char*>(&arr[0]), 124);

    // Copies take all 31 floats.
    CQXPlane q;
    q = p;
    EXPECT_EQ(std::memcmp(&q, &p, 124), 0);
    CQXPlane r(p);
    EXPECT_EQ(std::memcmp(&r, &p, 124), 0);
}

TEST_F(PlaneTest, NewRecordHasVerticesAndCentreAtOrigin)
{
    CQXPlane p;
    for (int i = 0; i < 3; ++i) ExpectVec(p.m_vVertex[i], 0, 0, 0, "vertex");
    ExpectVec(p.m_vCenter, 0, 0, 0, "centre");
}

TEST_F(PlaneTest, MakeEquationOfTheUnitTriangle)
{
    CQXPlane p;
    // The face normal is (v1 - v0) x (v2 - v0), here +z. Plane 0 is the face; planes 1 to 3 stand
    // on the edges v0-v1, v1-v2 and v2-v0, with normals pointing into the triangle.
    p.MakeEquation(CQXVector(0, 0, 0), CQXVector(1, 0, 0), CQXVector(0, 1, 0));
    ExpectPlane(p.m_Plane[0], 0, 0, 1, 0, "face");
    ExpectPlane(p.m_Plane[1], 0, 1, 0, 0, "edge 1");
    const float s = 0.70710678f;   // edge 2 runs from (1,0,0) to (0,1,0)
    // The point (1, 0, 0) lies on this edge: -s*1 + s = 0. At the corner (0, 0, 0) the value is s,
    // positive, so that side is the inside.
    ExpectPlane(p.m_Plane[2], -s, -s, 0, s, "edge 2");
    ExpectPlane(p.m_Plane[3], 1, 0, 0, 0, "edge 3");
    // This is the middle of the bounding box, not the average of the vertices, which would be
    // (1/3, 1/3, 0).
    ExpectVec(p.m_vCenter, 0.5f, 0.5f, 0, "centre");
    ExpectVec(p.m_vHalf, 0.5f, 0.5f, 0, "half");
    ExpectVec(p.m_vVertex[1], 1, 0, 0, "vertex 1");

    CQXVector above(0.2f, 0.2f, 5.0f);
    EXPECT_NEAR(p.GetLength(above, 0), 5.0f, kTol);
    // The edge planes are perpendicular to the face, so a point's height does not matter: positive
    // for all three means it lies above or below the triangle.
    for (short i = 1; i <= 3; ++i) EXPECT_GT(p.GetLength(above, i), 0.0f) << i;
    CQXVector outside(2.0f, 0.2f, 0.0f);
    // -s*2 - s*0.2 + s is about -0.85, so the point is beyond the slanted edge.
    EXPECT_LT(p.GetLength(outside, 2), 0.0f);
}

TEST_F(PlaneTest, ReversedOrderFlipsTheFaceButEdgesStillPointInside)
{
    CQXPlane p;
    // The opposite winding turns the face normal to -z. The edge normals must not turn with it, or
    // the inside test would fail for half of all windings.
    p.MakeEquation(CQXVector(0, 1, 0), CQXVector(1, 0, 0), CQXVector(0, 0, 0));
    ExpectPlane(p.m_Plane[0], 0, 0, -1, 0, "face");
    CQXVector inside(0.2f, 0.2f, 0.0f);
    for (short i = 1; i <= 3; ++i) EXPECT_GT(p.GetLength(inside, i), 0.0f) << i;
    // Each point is across exactly one edge. The test counts negatives and does not name the edge,
    // because the plane numbers follow the vertex order.
    for (CQXVector out : { CQXVector(-0.1f, 0.5f, 0), CQXVector(0.5f, -0.1f, 0), CQXVector(0.6f, 0.6f, 0) }) {
        int negative = 0;
        for (short i = 1; i <= 3; ++i) negative += p.GetLength(out, i) < 0.0f;
        EXPECT_EQ(negative, 1);
    }
}

TEST_F(PlaneTest, BoundingRectangleTakesEachAxisOnItsOwn)
{
    CQXPlane p;
    p.MakeEquation(CQXVector(0, 0, 0), CQXVector(0, 1, 0), CQXVector(2, 0, 0));
    ExpectVec(p.m_vCenter, 1.0f, 0.5f, 0.0f, "centre");
    ExpectVec(p.m_vHalf, 1.0f, 0.5f, 0.0f, "half");
    // The extremes come from different vertices: x runs from -3 to 5, y from -2 to 4, z from -5 to
    // 7, giving centre 1 and halves 4, 3 and 6. Reusing p also shows that the old box is replaced
    // and not grown.
    p.MakeEquation(CQXVector(-3, 4, 1), CQXVector(5, -2, 7), CQXVector(1, 0, -5));
    ExpectVec(p.m_vCenter, 1.0f, 1.0f, 1.0f, "centre");
    ExpectVec(p.m_vHalf, 4.0f, 3.0f, 6.0f, "half");
}

TEST_F(PlaneTest, SignSnapsTinyValuesToZero)
{
    CQXPlane p;
    const struct {
        float in, out;
        short sign;
    } cases[] = {
        { 0.000001f, 0.0f, 0 }, { -0.000009f, 0.0f, 0 }, { 0.0f, 0.0f, 0 }, { 0.00002f, 0.00002f, 1 }, { -0.5f, -0.5f, -1 }, { 3.0f, 3.0f, 1 }
    };
    for (const auto& c : cases) {
        // GetSign writes the snapped value back into its argument, so it gets a copy and the table
        // entry stays as it is.
        float f = c.in;
        EXPECT_EQ(p.GetSign(f), c.sign) << c.in;
        EXPECT_EQ(f, c.out) << c.in;
    }
}

TEST_F(PlaneTest, CollisionAndIntersectionPoint)
{
    CQXPlane p;
    p.MakeEquation(CQXVector(0, 0, 0), CQXVector(1, 0, 0), CQXVector(0, 1, 0));
    // coll is the answer of GetCollision and side the one GetCollInterSectPoint writes: 0 for a
    // crossing, 1 or -1 for a segment on one side. They differ in the last case, where
    // GetCollision answers 1, as for a segment lying in the plane, and the other still reports a
    // crossing.
    const struct {
        CQXVector a, b;
        short coll, side;
    } cases[] = {
        { CQXVector(0, 0, -1), CQXVector(0, 0, 1), 0, 0 },
        { CQXVector(0, 0, 1), CQXVector(0, 0, 2), 1, 1 },
        { CQXVector(0, 0, -1), CQXVector(0, 0, -2), -1, -1 },
        { CQXVector(3, 0, 0), CQXVector(0, 5, 0), 1, 1 },                    // both on the plane
        { CQXVector(0, 0, 0.000001f), CQXVector(0, 0, -0.000001f), 1, 0 },   // within the snap
    };
    for (auto c : cases) {
        EXPECT_EQ(p.GetCollision(c.a, c.b, 0), c.coll) << c.a.z << " " << c.b.z;
        // 99 is not a possible answer, so a call that leaves side unset fails the check.
        short side = 99;
        CQXVector x = p.GetCollInterSectPoint(c.a, c.b, side, 0);
        EXPECT_EQ(side, c.side) << c.a.z << " " << c.b.z;
        // Without a crossing the returned point is the origin. The first case really does cross
        // there, so callers must look at side and not at the point.
        if (c.side != 0) ExpectVec(x, 0, 0, 0, "no crossing");
    }
    CQXVector a(1, 2, -1), b(3, 4, 3);
    short side = 99;
    // z goes from -1 to 3 and reaches 0 a quarter of the way along, which gives (1 + 2/4, 2 + 2/4,
    // 0).
    CQXVector x = p.GetCollInterSectPoint(a, b, side, 0);
    EXPECT_EQ(side, 0);
    ExpectVec(x, 1.5f, 2.5f, 0.0f, "crossing point");
}

TEST_F(PlaneTest, IntersectionAndThetaOfLines)
{
    CQXPlane p;
    p.MakeEquation(CQXVector(0, 0, 0), CQXVector(1, 0, 0), CQXVector(0, 1, 0));
    // A probe down the face normal lands on the foot of the perpendicular.
    CQXLine down;
    // The result is the origin moved along the direction by its distance to the plane, here 2. It
    // lands on the plane when the line runs straight against the normal; for edge plane 1 below, z
    // only goes from 2.0 to 1.6.
    down.m_vOrigin = CQXVector(0.3f, 0.4f, 2.0f);
    down.m_vDirection = CQXVector(0, 0, -1);
    ExpectVec(p.GetIntersection(down, 0), 0.3f, 0.4f, 0.0f, "foot");
    // Against edge plane 1 (normal +y) the origin moves by its distance 0.4.
    ExpectVec(p.GetIntersection(down, 1), 0.3f, 0.4f, 1.6f, "edge plane");

    const float r = 0.70710678f;
    // theta is the angle between the line and the plane, not its normal, from 0 to 90 whichever
    // way the line points. A direction with z = -r has a sine of 0.7071 and gives 45. The last
    // entry's sine is just above 1 and must not become NaN.
    const struct {
        CQXVector dir;
        float theta;
    } cases[] = {
        { CQXVector(0, 0, -1), 90.0f },   // straight into the face
        { CQXVector(0, 0, 1), 90.0f },
        { CQXVector(1, 0, 0), 0.0f },   // along the face
        { CQXVector(r, 0, -r), 45.0f },
        { CQXVector(0.5f, 0, 0.8660254f), 60.0f },
        { CQXVector(0, 0, 1.0000001f), 90.0f },   // a rounded unit vector
    };
    for (auto c : cases) {
        CQXLine l;
        l.m_vOrigin = CQXVector(0, 0, 1);
        l.m_vDirection = c.dir;
        EXPECT_NEAR(p.GetTheta(l, 0), c.theta, 1e-3f) << c.dir.x << "," << c.dir.z;
    }
}

TEST_F(PlaneTest, SetVectorSetsOnlyTheVertices)
{
    CQXPlane p;
    p.MakeEquation(CQXVector(0, 0, 0), CQXVector(1, 0, 0), CQXVector(0, 1, 0));
    CQXVector a(7, 8, 9), b(1, 1, 1), c(2, 2, 2);
    // The planes and the centre still describe the old triangle after this call; MakeEquation is
    // what brings them in line with new vertices.
    p.SetVector(a, b, c);
    ExpectVec(p.m_vVertex[0], 7, 8, 9, "vertex 0");
    ExpectVec(p.m_vVertex[2], 2, 2, 2, "vertex 2");
    ExpectPlane(p.m_Plane[0], 0, 0, 1, 0, "face unchanged");
    ExpectVec(p.m_vCenter, 0.5f, 0.5f, 0, "centre unchanged");
}
