// Object headings: direction, heading and pitch from one point towards
// another, and moving points along a direction.
#include <gtest/gtest.h>

#include "QXMath.h"
#include "QXObjControl.h"

namespace {

// Checks the heading, pitch and direction a CQXObjControl works out from two points, and how it
// moves a point. SetPosition stores a direction of length one, or zero when both points are equal;
// the getters and the two-argument Move then read that stored state. The maths set-up runs before
// each test body, and each test builds its own control.
class ObjControlTest : public ::testing::Test {
protected:
    void SetUp() override { init_math(); }
};

TEST_F(ObjControlTest, AFreshControlHasNoDirection)
{
    CQXObjControl c;
    EXPECT_EQ(0.0f, c.GetRotZDegree());
    EXPECT_EQ(0.0f, c.GetRotXDegree());
    EXPECT_EQ(CQXVector(0, 0, 0), c.GetTarget());
}

// Heading 0 facing -y, 90 facing +x, 180 facing +y, 270 facing -x; pitch
// -asin(z) of the unit direction, straight down -270; a slope has the
// heading of its level run.
TEST_F(ObjControlTest, HeadingAndPitchFromOnePointTowardsAnother)
{
    // One over the square root of 2: each component of a unit vector halfway between two axes.
    const float r = 0.70710678f;
    const struct {
        CQXVector from, to;
        float heading, pitch;
        CQXVector dir;
        const char* what;
    } cases[] = {
        { { 5, 5, 1 }, { 5, 15, 1 }, 180, 0, { 0, 1, 0 }, "+y" },
        { { 5, 5, 1 }, { 5, -3, 1 }, 0, 0, { 0, -1, 0 }, "-y" },
        { { 5, 5, 1 }, { 9, 5, 1 }, 90, 0, { 1, 0, 0 }, "+x" },
        { { 5, 5, 1 }, { -9, 5, 1 }, 270, 0, { -1, 0, 0 }, "-x" },
        { { 0, 0, 0 }, { 3, 3, 0 }, 135, 0, { r, r, 0 }, "+x+y" },
        { { 0, 0, 0 }, { -3, -3, 0 }, 315, 0, { -r, -r, 0 }, "-x-y" },
        { { 0, 0, 0 }, { 0, 4, 4 }, 180, -45, { 0, r, r }, "+y rising" },
        { { 0, 0, 0 }, { 4, 0, -4 }, 90, 45, { r, 0, -r }, "+x falling" },
        { { 0, 0, 0 }, { 2, 2, 0.5f }, 135, -10.024988f, { 0.6963106f, 0.6963106f, 0.1740777f }, "+x+y gently rising" },
        { { 0, 0, 0 }, { 0, 0, 3 }, 270, -90, { 0, 0, 1 }, "straight up" },
        { { 0, 0, 0 }, { 0, 0, -3 }, 270, -270, { 0, 0, -1 }, "straight down" },
        { { 2, 3, 4 }, { 2, 3, 4 }, 270, 0, { 0, 0, 0 }, "the same point" },
    };
    // One control serves every row, so SetPosition must replace all earlier results. The last row
    // follows straight down and would still show pitch -270 if equal points left the old state in
    // place.
    CQXObjControl c;
    for (const auto& k : cases) {
        c.SetPosition(k.from, k.to);
        EXPECT_NEAR(k.heading, c.GetRotZDegree(), 0.01f) << k.what;
        EXPECT_NEAR(k.pitch, c.GetRotXDegree(), 0.01f) << k.what;
        const CQXVector d = c.GetTarget();
        EXPECT_NEAR(k.dir.x, d.x, 1e-3f) << k.what;
        EXPECT_NEAR(k.dir.y, d.y, 1e-3f) << k.what;
        EXPECT_NEAR(k.dir.z, d.z, 1e-3f) << k.what;
    }
}

TEST_F(ObjControlTest, MoveAlongAGivenOrTheStoredDirection)
{
    CQXObjControl c;
    CQXVector p(1, 2, 3);
    c.Move(p, 2.5f, CQXVector(0, 0, -1));
    EXPECT_EQ(CQXVector(1, 2, 0.5f), p);
    c.SetPosition(CQXVector(0, 0, 0), CQXVector(10, 0, 0));
    // The stored direction has length one although the points lie 10 apart, so x goes from 1 to 5,
    // not to 41.
    c.Move(p, 4.0f);
    EXPECT_NEAR(5.0f, p.x, 1e-4f);
    EXPECT_EQ(2.0f, p.y);
    EXPECT_EQ(0.5f, p.z);
}

}   // namespace
