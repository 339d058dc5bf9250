// The placed-object test: the move lengthened by a unit at both ends, hits
// from the front only, the kept result, record and hit point (which stay
// readable after the placed object is gone), and the reset between series.
#include <gtest/gtest.h>

#include <vector>

#include "ChunkWriter.h"
#include "GLContext.h"
#include "ModelDrawWriter.h"
#include "ModelTestKit.h"
#include "qx3dModel.h"

namespace {

// A model whose collision node is a wall in the plane x = 0 facing +x.
class OptControlTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        init_math();
        ChunkWriter w;
        w.scene("s");
        qxt_Mesh(w, "CPH_wall", "", { 0, -10, -10, 0, 10, -10, 0, -10, 10, 0, 10, -10, 0, 10, 10, 0, -10, 10 },
                 { 0, 1, 2, 3, 4, 5 }, qxt_LocalTM(0, 0, 0));
        qxt_Normals(w);
        ASSERT_TRUE(w.save("wall.qx3"));
        ASSERT_TRUE(m_model.LoadFile("wall.qx3"));
        m_model.Init();
    }

    // Runs one test of the move from prev to cur against plane.
    int Test(CQXOptControl& ctl, CQXModelPlane* plane, CQXVector prev, CQXVector cur)
    {
        OPTControl_Init_t init = { plane, &cur, &prev };
        return ctl.CheckCollision(&init);
    }

    CQXModel m_model;
};

TEST_F(OptControlTest, StartsEmpty)
{
    CQXOptControl ctl;
    EXPECT_EQ(ctl.GetCollision(), 0);
    EXPECT_EQ(ctl.GetCollisionSlide(), nullptr);
    EXPECT_EQ(ctl.GetPlayerPos(), nullptr);
    EXPECT_EQ(ctl.CheckCollision(nullptr), 0);
}

TEST_F(OptControlTest, AMoveThatStopsJustShortOfTheWallStillHitsIt)
{
    CQXModelPlane plane;
    plane.CreateModel(&m_model, CQXVector(0, 0, 0), CQXVector(0, 0, 0));
    CQXOptControl ctl;
    CQXVector prev(3, -2, -2), cur(0.5f, -2, -2);
    EXPECT_EQ(Test(ctl, &plane, prev, cur), 1);
    EXPECT_EQ(ctl.GetCollision(), 1);
    ASSERT_NE(ctl.GetCollisionSlide(), nullptr);
    // Lengthened: the start is 4 in front of the wall.
    EXPECT_NEAR(ctl.GetCollisionSlide()->distance, 4.0f, 1e-4f);
    EXPECT_NEAR(ctl.GetCollisionSlide()->push.x, 1.0f, 1e-4f);
    ASSERT_NE(ctl.GetPlayerPos(), nullptr);
    EXPECT_NEAR(ctl.GetPlayerPos()->x, 0.0f, 1e-4f);
    EXPECT_NEAR(ctl.GetPlayerPos()->y, -2.0f, 1e-4f);

    // 1.5 short of the wall: the lengthened move ends 0.5 in front of it.
    CQXOptControl miss;
    EXPECT_EQ(Test(miss, &plane, CQXVector(5, -2, -2), CQXVector(1.5f, -2, -2)), 0);
    EXPECT_EQ(miss.GetCollision(), 0);
    EXPECT_EQ(miss.GetCollisionSlide(), nullptr);
}

TEST_F(OptControlTest, AHitFromBehindDoesNotCount)
{
    CQXModelPlane plane;
    plane.CreateModel(&m_model, CQXVector(0, 0, 0), CQXVector(0, 0, 0));
    CQXOptControl ctl;
    ASSERT_EQ(Test(ctl, &plane, CQXVector(3, -2, -2), CQXVector(0.5f, -2, -2)), 1);
    const CQXVector first = *ctl.GetPlayerPos();

    ctl.UpdateInitilize();
    EXPECT_EQ(ctl.GetCollision(), 0);
    EXPECT_EQ(ctl.GetCollisionSlide(), nullptr);
    ASSERT_NE(ctl.GetPlayerPos(), nullptr);   // the hit point stays

    // The plane object reports the crossing, the test does not accept it.
    EXPECT_EQ(Test(ctl, &plane, CQXVector(-3, 4, 4), CQXVector(-0.5f, 4, 4)), 0);
    EXPECT_NE(plane.m_iResult, 0);
    EXPECT_EQ(ctl.GetCollision(), 0);
    ASSERT_NE(ctl.GetCollisionSlide(), nullptr);
    EXPECT_LT(ctl.GetCollisionSlide()->distance, 0.0f);
    EXPECT_EQ(ctl.GetPlayerPos()->y, first.y);
    EXPECT_EQ(ctl.GetPlayerPos()->z, first.z);
}

TEST_F(OptControlTest, TheHitStaysReadableAfterThePlacedObjectIsDeleted)
{
    CQXOptControl ctl;
    CQXModelPlane* plane = new CQXModelPlane;
    plane->CreateModel(&m_model, CQXVector(0, 0, 0), CQXVector(0, 0, 0));
    ASSERT_EQ(Test(ctl, plane, CQXVector(3, -2, -3), CQXVector(0.5f, -2, -3)), 1);
    delete plane;   // a prop removed from the scene

    ASSERT_NE(ctl.GetPlayerPos(), nullptr);
    EXPECT_NEAR(ctl.GetPlayerPos()->x, 0.0f, 1e-4f);
    EXPECT_NEAR(ctl.GetPlayerPos()->z, -3.0f, 1e-4f);
    ASSERT_NE(ctl.GetCollisionSlide(), nullptr);
    EXPECT_NEAR(ctl.GetCollisionSlide()->push.x, 1.0f, 1e-4f);

    // A copy points at its own record and point.
    CQXOptControl copy;
    copy = ctl;
    EXPECT_EQ(copy.GetCollision(), 1);
    ASSERT_NE(copy.GetPlayerPos(), nullptr);
    EXPECT_NE(copy.GetPlayerPos(), ctl.GetPlayerPos());
    EXPECT_NEAR(copy.GetPlayerPos()->z, -3.0f, 1e-4f);
    EXPECT_NE(copy.GetCollisionSlide(), ctl.GetCollisionSlide());
}

}   // namespace
