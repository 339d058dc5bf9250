// Collision planes of placed models: the world-space planes built from the
// "CPH_" node for a position and rotation, the segment test and its result
// record, the hit classes by angle and side, the corrected end point, and
// copies that own their planes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ChunkWriter.h"
#include "GLContext.h"
#include "ModelDrawWriter.h"
#include "ModelTestKit.h"
#include "qx3dModel.h"

namespace {

// The wall in the plane x = 0, facing +x, from y, z = -10 to 10 (two faces).
const std::vector<float> kWall = { 0, -10, -10, 0, 10, -10, 0, -10, 10, 0, 10, -10, 0, 10, 10, 0, -10, 10 };
const std::vector<uint32_t> kWallFaces = { 0, 1, 2, 3, 4, 5 };

// n faces of one small triangle each, at x = 0 facing +x.
void SmallFaces(unsigned n, std::vector<float>& v, std::vector<uint32_t>& f)
{
    for (unsigned i = 0; i < n; i++) {
        const float z = (float)i;
        const float tri[9] = { 0, 0, z, 0, 1, z, 0, 0, z + 1 };
        v.insert(v.end(), tri, tri + 9);
        f.push_back(3 * i);
        f.push_back(3 * i + 1);
        f.push_back(3 * i + 2);
    }
}

class ModelPlaneTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        init_math();
    }

    // Loads and sets up the file.
    void Load(CQXModel& model, ChunkWriter& w, const char* path = "plane.qx3")
    {
        ASSERT_TRUE(w.save(path));
        ASSERT_TRUE(model.LoadFile(path));
        model.Init();
    }

    // A model whose only collision node is the wall.
    void LoadWall(CQXModel& model)
    {
        ChunkWriter w;
        w.scene("s");
        qxt_Mesh(w, "body", "", qxt_Triangle(), { 0, 1, 2 }, qxt_LocalTM(0, 0, 0));
        qxt_Normals(w);
        qxt_Mesh(w, "CPH_wall", "", kWall, kWallFaces, qxt_LocalTM(0, 0, 0));
        qxt_Normals(w);
        Load(model, w);
    }
};

void ExpectNear(const CQXVector& v, float x, float y, float z, float eps = 1e-3f)
{
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

TEST_F(ModelPlaneTest, ANewObjectHasNoPlanesAndAnswersNoHit)
{
    CQXModelPlane plane;
    EXPECT_EQ(plane.m_usPlaneNum, 0);
    EXPECT_EQ(plane.m_pPlane, nullptr);
    EXPECT_EQ(plane.m_pModel, nullptr);
    ASSERT_NE(plane.GetCollisionInfo(), nullptr);
    EXPECT_FLOAT_EQ(plane.m_fCollisionAngle, 70.0f);
    CQXVector a(3, 0, 0), b(-3, 0, 0);
    EXPECT_EQ(plane.CheckCollisionSub(a, b).result, -1);
    EXPECT_EQ(plane.CheckCollision(a, b), 0);
    ExpectNear(b, -3, 0, 0);
}

TEST_F(ModelPlaneTest, AModelWithoutACollisionNodeNeverHits)
{
    CQXModel model;
    ChunkWriter w;
    w.scene("s");
    qxt_Mesh(w, "body", "", kWall, kWallFaces, qxt_LocalTM(0, 0, 0));
    qxt_Normals(w);
    Load(model, w);

    CQXModelPlane plane;
    plane.CreateModel(&model, CQXVector(0, 0, 0), CQXVector(0, 0, 0));
    EXPECT_EQ(plane.m_pModel, &model);
    EXPECT_EQ(plane.m_usPlaneNum, 0);
    CQXVector a(3, -2, -2), b(-3, -2, -2);
    EXPECT_EQ(plane.CheckCollisionSub(a, b).result, -1);
    EXPECT_EQ(plane.CheckCollision(a, b), 0);
    EXPECT_EQ(plane.m_iResult, 0);
}

TEST_F(ModelPlaneTest, AHeadOnHitIsClassOneAndPutsTheEndInFrontOfTheWall)
{
    CQXModel model;
    LoadWall(model);
    CQXModelPlane plane;
    plane.CreateModel(&model, CQXVector(0, 0, 0), CQXVector(0, 0, 0));
    EXPECT_EQ(plane.m_iFromVector, 1);
    ASSERT_EQ(plane.m_usPlaneNum, 2);

    OPTColSliding_t sub = plane.CheckCollisionSub(CQXVector(3, -2, -2), CQXVector(-3, -2, -2));
    EXPECT_EQ(sub.result, 0);
    ExpectNear(sub.push, 3, 0, 0);
    ExpectNear(sub.point, 0, -2, -2);
    EXPECT_NEAR(sub.distance, 3.0f, 1e-4f);

    CQXVector start(3, -2, -2), end(-3, -2, -2);
    EXPECT_EQ(plane.CheckCollision(start, end), 1);
    EXPECT_EQ(plane.m_iResult, 1);
    EXPECT_NEAR(plane.GetCollisionAngle(), 90.0f, 1e-3f);
    ExpectNear(end, 1, -2, -2);
    ExpectNear(start, 3, -2, -2);
    const OPTColSliding_t* rec = plane.GetCollisionInfo();
    EXPECT_EQ(rec->result, 0);
    ExpectNear(rec->push, 1, 0, 0);
    ExpectNear(rec->point, 0, -2, -2);
    EXPECT_NEAR(rec->distance, 3.0f, 1e-4f);
}

TEST_F(ModelPlaneTest, GlancingHitsAreClassTwoOrThreeBySide)
{
    CQXModel model;
    LoadWall(model);
    CQXModelPlane plane;
    plane.CreateModel(&model, CQXVector(0, 0, 0), CQXVector(0, 0, 0));

    // 30 degrees to the wall, once towards +y and once towards -y.
    struct Case {
        float dy;
        int cls;
    };
    const Case cases[] = { { 0.8660254f, 3 }, { -0.8660254f, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dy);
        CQXVector start(3, c.dy > 0 ? -4.0f : 4.0f, -2);
        CQXVector dir(-0.5f, c.dy, 0);
        CQXVector end = start + dir * 8.0f;
        EXPECT_EQ(plane.CheckCollision(start, end), c.cls);
        EXPECT_NEAR(plane.GetCollisionAngle(), 30.0f, 0.05f);
        // The test point moves from the start along the move by the start's
        // distance; the end goes one unit out from it along the normal.
        CQXVector p = start + dir * 3.0f;
        ExpectNear(plane.GetCollisionInfo()->point, p.x, p.y, p.z, 2e-3f);
        ExpectNear(end, p.x + 1.0f, p.y, p.z, 2e-3f);
    }
}

TEST_F(ModelPlaneTest, TheCollisionAngleSetsTheHeadOnThreshold)
{
    CQXModel model;
    LoadWall(model);
    CQXModelPlane plane;
    plane.CreateModel(&model, CQXVector(0, 0, 0), CQXVector(0, 0, 0));

    // A move at 80 degrees to the wall: head-on under 70, glancing under 89.
    const float a = 80.0f * 3.14159265f / 180.0f;
    CQXVector dir(-std::sin(a), std::cos(a), 0);
    struct Case {
        float threshold;
        int cls;
    };
    const Case cases[] = { { 70.0f, 1 }, { 89.0f, 3 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        plane.SetCollision_Angle_LR(c.threshold);
        CQXVector start(3, -3, -2), end = start + dir * 8.0f;
        EXPECT_EQ(plane.CheckCollision(start, end), c.cls);
        EXPECT_NEAR(plane.GetCollisionAngle(), 80.0f, 0.05f);
    }
    // Head-on stays class 1 even at 89.
    CQXVector start(3, -2, -2), end(-3, -2, -2);
    EXPECT_EQ(plane.CheckCollision(start, end), 1);
}

TEST_F(ModelPlaneTest, MissesAnswerOneOrMinusOne)
{
    CQXModel model;
    LoadWall(model);
    CQXModelPlane plane;
    plane.CreateModel(&model, CQXVector(0, 0, 0), CQXVector(0, 0, 0));

    // Crosses the wall's plane outside both triangles.
    EXPECT_EQ(plane.CheckCollisionSub(CQXVector(3, 20, 0), CQXVector(-3, 20, 0)).result, 1);
    // Never reaches the plane; both ends behind it.
    EXPECT_EQ(plane.CheckCollisionSub(CQXVector(5, 0, 0), CQXVector(3, 0, 0)).result, 1);
    EXPECT_EQ(plane.CheckCollisionSub(CQXVector(-1, 0, 0), CQXVector(-3, 0, 0)).result, -1);
    CQXVector start(3, 20, 0), end(-3, 20, 0);
    EXPECT_EQ(plane.CheckCollision(start, end), 0);
    ExpectNear(end, -3, 20, 0);
}

TEST_F(ModelPlaneTest, AHitFromBehindIsStillClassifiedAndPutBackBehind)
{
    CQXModel model;
    LoadWall(model);
    CQXModelPlane plane;
    plane.CreateModel(&model, CQXVector(0, 0, 0), CQXVector(0, 0, 0));
    CQXVector start(-3, -2, -2), end(3, -2, -2);
    EXPECT_EQ(plane.CheckCollision(start, end), 1);
    const OPTColSliding_t* rec = plane.GetCollisionInfo();
    EXPECT_NEAR(rec->distance, -3.0f, 1e-4f);
    ExpectNear(rec->push, -1, 0, 0);
    // The test point is the start moved along the move by its (negative)
    // distance; the end goes one unit behind it.
    ExpectNear(rec->point, -6, -2, -2);
    ExpectNear(end, -5, -2, -2);
}

TEST_F(ModelPlaneTest, PlanesArePlacedByPositionRotationAndTheNodesOwnTransform)
{
    // A car's face at x = 1 in model space, under a parent moved by 50 (the
    // parent does not count) and with its own local TM lifting it by 2.
    CQXModel model;
    ChunkWriter w;
    w.scene("s");
    qxt_Helper(w, "GRP_car", "", qxt_LocalTM(50, 0, 0));
    qxt_Mesh(w, "CPH_side", "GRP_car", { 1, -1, 0, 1, 1, 0, 1, -1, 2 }, { 0, 1, 2 }, qxt_LocalTM(0, 0, 2));
    qxt_Normals(w);
    Load(model, w);

    CQXModelPlane plane;
    plane.CreateModel(&model, CQXVector(100, 0, 0), CQXVector(0, 0, 90));
    ASSERT_EQ(plane.m_usPlaneNum, 1);
    const CQXPlane& p = plane.m_pPlane[0];
    ExpectNear(p.m_vVertex[0], 101, 1, 2);
    ExpectNear(p.m_vVertex[1], 99, 1, 2);
    ExpectNear(p.m_vVertex[2], 101, 1, 4);
    // The face normal +x turns to +y.
    EXPECT_NEAR(p.m_Plane[0].a, 0.0f, 1e-3f);
    EXPECT_NEAR(p.m_Plane[0].b, 1.0f, 1e-3f);

    // UpdateModel rebuilds at the new place; SetPos alone does not.
    plane.SetPos(0, 0, 0);
    ExpectNear(plane.m_pPlane[0].m_vVertex[0], 101, 1, 2);
    plane.UpdateModel(&model, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(plane.m_iFromVector, 0);
    ExpectNear(plane.m_pPlane[0].m_vVertex[0], 1, -1, 2);
}

TEST_F(ModelPlaneTest, TheLastCollisionNodeGivesThePlanes)
{
    CQXModel model;
    ChunkWriter w;
    w.scene("s");
    std::vector<float> v4, v6;
    std::vector<uint32_t> f4, f6;
    SmallFaces(4, v4, f4);
    SmallFaces(6, v6, f6);
    qxt_Mesh(w, "CPH_a", "", v4, f4, qxt_LocalTM(0, 0, 0));
    qxt_Normals(w);
    qxt_Mesh(w, "CPH_b", "", v6, f6, qxt_LocalTM(0, 0, 0));
    qxt_Normals(w);
    qxt_Helper(w, "CPH_helper", "", qxt_LocalTM(0, 0, 0));   // no faces to give
    Load(model, w);

    CQXModelPlane plane;
    plane.CreateModel(&model, CQXVector(0, 0, 0), CQXVector(0, 0, 0));
    EXPECT_EQ(plane.m_usPlaneNum, 6);
}

TEST_F(ModelPlaneTest, ACopyOwnsItsPlanesAndRecord)
{
    CQXModel model;
    LoadWall(model);
    CQXModelPlane copy;
    {
        CQXModelPlane plane;
        plane.CreateModel(&model, CQXVector(0, 0, 0), CQXVector(0, 0, 0));
        plane.SetCollision_Angle_LR(45.0f);
        CQXVector start(3, -2, -2), end(-3, -2, -2);
        plane.CheckCollision(start, end);
        copy = plane;
        EXPECT_NE(copy.m_pPlane, plane.m_pPlane);
        EXPECT_NE(copy.GetCollisionInfo(), plane.GetCollisionInfo());
        CQXModelPlane second(plane);
        EXPECT_EQ(second.m_usPlaneNum, 2);
        EXPECT_NE(second.m_pPlane, plane.m_pPlane);
    }
    // The original is gone; the copy still tests and reads its record.
    EXPECT_EQ(copy.m_usPlaneNum, 2);
    EXPECT_FLOAT_EQ(copy.m_fCollisionAngle, 45.0f);
    ExpectNear(copy.GetCollisionInfo()->point, 0, -2, -2);
    CQXVector start(3, -2, -2), end(-3, -2, -2);
    EXPECT_EQ(copy.CheckCollision(start, end), 1);
    copy.AutoDelete();
    EXPECT_EQ(copy.m_pPlane, nullptr);
    EXPECT_EQ(copy.GetCollisionInfo(), nullptr);
    // A test after AutoDelete has no planes and keeps a fresh record.
    EXPECT_EQ(copy.CheckCollision(start, end), 0);
    ASSERT_NE(copy.GetCollisionInfo(), nullptr);
    EXPECT_EQ(copy.GetCollisionInfo()->result, -1);
}

}   // namespace
