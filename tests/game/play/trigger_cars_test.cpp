// Tests of the trigger cars, frame by frame on the play scene's stage 1 map:
// the car models and rows, starting when the rider comes inside the 50 box,
// driving the distance to the linked placement forward or in reverse with
// the wheel frames turning (and wrapping), being put back when the rider
// has left the 200 box but not the 900 box, bumping the rider (slide,
// recoil, horn by kind and speed, played once), the active option layers
// and the drawing of visible cars.
#include <gtest/gtest.h>

#include "CarsFixture.h"

#include "GLContext.h"
#include "QXGL.h"
#include "QXModel.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Placements of map 1's layer 0:
//  - car A: type 2000 (kind 0) at the origin, heading 90, linked to the
//    2100 placement 20 along +x: it drives forward 20 units along +x;
//  - car B: type 2010 (kind 1) at (0, -100), heading 0, linked to a 2011
//    placement 10 along +y: it drives in reverse (+y) 10 units;
//  - car C: type 2030 (kind 3) at (100, 100), heading 0, without link.
const std::vector<qxt_Placement> kLayer0 = {
    {2000, {0, 0, 0}, {0, 0, 90}, 1, 7, 2100},
    {2100, {20, 0, 0}, {0, 0, 0}, 7},
    {2010, {0, -100, 0}, {0, 0, 0}, 2, 8, 2011},
    {2011, {0, -90, 0}, {0, 0, 0}, 8},
    {2030, {100, 100, 0}, {0, 0, 0}, 3},
};

class TriggerCarsTest : public CarsTest {
protected:
    void SetUp() override
    {
        CarsTest::SetUp();
        if (HasFatalFailure()) return;
        qxt_WritePlayOption("map10", kLayer0);
        qxt_WritePlayOption("map11", {{2060, {-60, 0, 0}}});
    }

    // The only car of a row's layer list.
    static TriggerCar_t& Car(int row, int layer = 0)
    {
        ObjectList_t<TriggerCar_t>* list = g_aTriggerCarRows[row].lists[layer];
        EXPECT_NE(list, nullptr);
        EXPECT_EQ(list->count, 1u);
        return list->records[0];
    }

    // One trigger-car frame, then the clock moves on.
    void Frame()
    {
        g_pTriggerCars->Frame(m_now);
        Tick();
    }

    // Polygons drawn by one trigger-car frame under a top-down orthographic
    // view of 600 x 600 units around the origin.
    int DrawnPolygons()
    {
        qx_MatrixMode(1);
        qx_LoadIdentity();
        glOrtho(-300, 300, -300, 300, -1000, 1000);
        qx_MatrixMode(0);
        qx_LoadIdentity();
        qxt_BeginFeedback();
        Frame();
        bool ok = false;
        std::vector<qxt_FeedbackItem> items = qxt_EndFeedback(&ok);
        EXPECT_TRUE(ok);
        int n = 0;
        for (const qxt_FeedbackItem& item : items) n += item.token == GL_POLYGON_TOKEN ? 1 : 0;
        return n;
    }

    static const int kRowA = 0;    // type 2000
    static const int kRowB = 4;    // type 2010
    static const int kRowC = 11;   // type 2030
    static const int kRowG = 23;   // type 2060 (layer 1)
};

}   // namespace

// ---- tables -------------------------------------------------------------------------

TEST_F(TriggerCarsTest, CarModelsAndRowsAreTheSevenKindsAndTheTwentyFourTypes)
{
    StartStage();
    for (uint32_t k = 0; k < CAR_MODEL_COUNT; k++) {
        EXPECT_EQ(g_aCarModels[k].id, k);
        EXPECT_EQ(std::string(g_aCarModels[k].file), "CAR_0" + std::to_string(k + 1) + ".QX3");
        EXPECT_EQ(g_aCarModels[k].scale, 0.0f);
        ASSERT_NE(g_aCarModels[k].model, nullptr);
        EXPECT_EQ(g_aCarModels[k].model->GetLength(), static_cast<int>(k) + 2) << "loaded from gl\\car\\";
    }
    const struct {
        uint16_t type, model, skin;
    } rows[TRIGGER_CAR_ROW_COUNT] = {
        {2000, 0, 0},
        {2001, 0, 1},
        {2002, 0, 2},
        {2003, 0, 3},
        {2010, 1, 0},
        {2011, 1, 1},
        {2012, 1, 2},
        {2013, 1, 3},
        {2020, 2, 0},
        {2021, 2, 1},
        {2022, 2, 2},
        {2030, 3, 0},
        {2031, 3, 1},
        {2032, 3, 2},
        {2033, 3, 3},
        {2040, 4, 0},
        {2041, 4, 1},
        {2042, 4, 2},
        {2050, 5, 0},
        {2051, 5, 1},
        {2052, 5, 2},
        {2053, 5, 3},
        {2054, 5, 4},
        {2060, 6, 0},
    };
    for (uint32_t r = 0; r < TRIGGER_CAR_ROW_COUNT; r++) {
        SCOPED_TRACE(r);
        EXPECT_EQ(g_aTriggerCarRows[r].type, rows[r].type);
        EXPECT_EQ(g_aTriggerCarRows[r].modelIndex, rows[r].model);
        EXPECT_EQ(g_aTriggerCarRows[r].skin, rows[r].skin);
        EXPECT_EQ(g_aTriggerCarRows[r].model, g_aCarModels[rows[r].model].model);
        // The traffic rows have the same types, models and skins.
        EXPECT_EQ(g_aTrafficRows[r].type, rows[r].type);
        EXPECT_EQ(g_aTrafficRows[r].modelIndex, rows[r].model);
        EXPECT_EQ(g_aTrafficRows[r].skin, rows[r].skin);
    }
}

TEST_F(TriggerCarsTest, TheHornSlotFollowsKindAndTheRiderSpeed)
{
    const struct {
        uint32_t kind;
        float moved;
        unsigned slot;
    } cases[] = {
        {0, 1.01f, 437},
        {0, 1.0f, 436},
        {5, 0.51f, 436},
        {6, 0.5f, 435},
        {1, 2.0f, 443},
        {2, 0.8f, 442},
        {4, 0.0f, 441},
        {3, 1.5f, 440},
        {3, 0.6f, 439},
        {3, 0.5f, 438},
    };
    for (const auto& c : cases) EXPECT_EQ(CarHornSlot(c.kind, c.moved), c.slot) << c.kind << " " << c.moved;
}

// ---- starting and driving ---------------------------------------------------------------

TEST_F(TriggerCarsTest, ACarStartsInsideTheFiftyBoxAndDrivesExactlyToItsLink)
{
    StartStage(1, CQXVector(0, 60, 2));   // inside the 200 box, outside the 50 box
    TriggerCar_t& a = Car(kRowA);
    EXPECT_EQ(a.linkType, 2100u);
    for (int i = 0; i < 5; i++) Frame();
    EXPECT_EQ(a.visible, 1u);
    EXPECT_EQ(a.started, 0u);
    EXPECT_EQ(a.lodLevel, 0u);   // inside the 100 box

    PutRider(CQXVector(0, 49.9f, 2));
    Frame();
    EXPECT_EQ(a.started, 1u);
    EXPECT_EQ(a.direction, 1u);    // link type - type = 100: forward
    EXPECT_EQ(a.stepsLeft, 39u);   // 2 x 20, one step made this frame
    EXPECT_NEAR(a.position.x, 0.5f, 1e-3f);
    EXPECT_NEAR(a.position.y, 0.0f, 1e-3f);

    // The rider stepping back out of the 50 box does not stop it.
    PutRider(CQXVector(0, 80, 2));
    for (int i = 0; i < 39; i++) Frame();
    EXPECT_EQ(a.stepsLeft, 0u);
    EXPECT_NEAR(a.position.x, 20.0f, 0.02f);
    for (int i = 0; i < 10; i++) Frame();
    EXPECT_NEAR(a.position.x, 20.0f, 0.02f);   // stopped at the end of its distance
    EXPECT_EQ(a.started, 1u);

    // Inside the 50 box again, a stopped car does not start again.
    PutRider(CQXVector(20, 10, 2));
    Frame();
    EXPECT_EQ(a.stepsLeft, 0u);
}

TEST_F(TriggerCarsTest, WheelFramesRunForwardAndBackwardAndWrap)
{
    StartStage(1, CQXVector(0, -70, 2));   // inside car B's 50 box only
    TriggerCar_t& b = Car(kRowB);
    TriggerCar_t& a = Car(kRowA);
    std::vector<uint32_t> frames;
    for (int i = 0; i < 13; i++) {
        Frame();
        frames.push_back(b.frame);
    }
    EXPECT_EQ(b.direction, 2u);   // link type - type = 1: reverse
    // A wheel step when more than 32 ms have passed: every third 16 ms frame.
    // Model 1 ends at frame 3; backwards from 0 wraps to it.
    EXPECT_EQ(frames, (std::vector<uint32_t>{3, 3, 3, 2, 2, 2, 1, 1, 1, 0, 0, 0, 3}));
    // Reverse at heading 0 drives along +y.
    EXPECT_NEAR(b.position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(b.position.y, -100.0f + 13 * 0.5f, 0.01f);
    EXPECT_EQ(a.started, 0u);

    // Forward on model 0 (end frame 2): 1, 2, then past the end back to 0.
    PutRider(CQXVector(0, 30, 2));
    frames.clear();
    for (int i = 0; i < 10; i++) {
        Frame();
        frames.push_back(a.frame);
    }
    EXPECT_EQ(frames, (std::vector<uint32_t>{1, 1, 1, 2, 2, 2, 0, 0, 0, 1}));
}

TEST_F(TriggerCarsTest, ALeftCarIsPutBackParkedButOneFarAwayKeepsItsPlace)
{
    StartStage(1, CQXVector(0, 30, 2));
    TriggerCar_t& a = Car(kRowA);
    for (int i = 0; i < 10; i++) Frame();
    ASSERT_EQ(a.started, 1u);
    ASSERT_NEAR(a.position.x, 5.0f, 0.01f);

    // Outside the 200 box, inside the 900 box: back home and parked.
    PutRider(CQXVector(0, 500, 2));
    Frame();
    EXPECT_EQ(a.started, 0u);
    EXPECT_EQ(a.stepsLeft, 0u);
    EXPECT_FLOAT_EQ(a.position.x, 0.0f);
    EXPECT_EQ(a.visible, 0u);

    // Coming back inside the 200 box but not the 50 box, the parked car
    // stays parked: the rest of its drive went with the put-back.
    PutRider(CQXVector(0, 150, 2));
    for (int i = 0; i < 10; i++) Frame();
    EXPECT_FLOAT_EQ(a.position.x, 0.0f);
    EXPECT_EQ(a.visible, 1u);

    // It starts again from its place when the rider comes close.
    PutRider(CQXVector(0, 30, 2));
    Frame();
    EXPECT_EQ(a.started, 1u);
    EXPECT_EQ(a.stepsLeft, 39u);

    // Let it finish, then pass it far away: beyond 900 it keeps its place.
    for (int i = 0; i < 39; i++) Frame();
    PutRider(CQXVector(0, 1000, 2));
    for (int i = 0; i < 5; i++) Frame();
    EXPECT_EQ(a.started, 1u);
    EXPECT_NEAR(a.position.x, 20.0f, 0.02f);
    PutRider(CQXVector(0, 899, 2));
    Frame();
    EXPECT_EQ(a.started, 0u);
    EXPECT_FLOAT_EQ(a.position.x, 0.0f);
}

TEST_F(TriggerCarsTest, ACarOutOfViewNeitherStartsNorDrawsButDrivesOnInsideTheBox)
{
    StartStage(1, CQXVector(0, 30, 2));
    TriggerCar_t& a = Car(kRowA);
    Frame();
    ASSERT_EQ(a.started, 1u);

    // The view ends at x = 0.7: car A (at 0.5) is seen, car C (at 100) is not.
    SeeOnlyBelowX(1, 0.7f);
    PutRider(CQXVector(100, 60, 2));   // C's 50 box: C has no link anyway
    Frame();
    EXPECT_EQ(a.visible, 1u);
    Frame();
    EXPECT_EQ(a.visible, 0u);   // at 1.0 it has left the view
    const float x = a.position.x;
    Frame();
    EXPECT_NEAR(a.position.x, x + 0.5f, 1e-3f);   // unseen, it still drives
    EXPECT_EQ(a.visible, 0u);
    EXPECT_EQ(Car(kRowC).visible, 0u);
}

// ---- bumping the rider -----------------------------------------------------------------

TEST_F(TriggerCarsTest, ACarWithoutLinkBumpsTheRiderWithSlideRecoilAndOneHorn)
{
    StartStage(1, CQXVector(100, 70, 2));
    TriggerCar_t& c = Car(kRowC);
    EXPECT_EQ(c.linkType, PLACEMENT_NO_LINK);
    g_pPlayScene->m_fLastDistance = 0.7f;

    // The arm points away from the car's front face: slide kind 1.
    g_vPlayerDir = CQXVector(0, -10, 0);
    MoveRider(CQXVector(100, 88, 2), CQXVector(100, 93.5f, 2));   // into the front face (y = 94)
    Frame();
    EXPECT_EQ(c.started, 0u);                                 // never starts
    EXPECT_EQ(g_pModelControl->GetCollisionDirection(), 1);   // head-on recoil
    EXPECT_EQ(g_pModelControl->m_pSlide->type, 1);
    EXPECT_NEAR(g_pModelControl->m_pSlide->normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(Playing(439), 1);   // kind 3, moved 0.7
    EXPECT_EQ(g_pTriggerCars->m_nHornSlot, 439u);
    EXPECT_EQ(CountPlaying(435, 444), 1);

    // The arm pointing into the car: slide kind 0. The horn still plays,
    // so no second one starts, whatever the speed.
    g_vPlayerDir = CQXVector(0, 10, 0);
    g_pPlayScene->m_fLastDistance = 1.5f;
    MoveRider(CQXVector(100, 88, 2), CQXVector(100, 93.5f, 2));
    Frame();
    EXPECT_EQ(g_pModelControl->m_pSlide->type, 0);
    EXPECT_EQ(CountPlaying(435, 444), 1);
    EXPECT_EQ(g_pTriggerCars->m_nHornSlot, 439u);

    // Once it has ended, the next bump honks at the new speed.
    Wait(2500);
    ASSERT_EQ(Playing(439), 0);
    MoveRider(CQXVector(100, 88, 2), CQXVector(100, 93.5f, 2));
    Frame();
    EXPECT_EQ(Playing(440), 1);

    // Outside the 20 box no test is made.
    SilenceAll();
    g_pModelControl->SetCollisionDirection(0);
    MoveRider(CQXVector(100, 70, 2), CQXVector(100, 79.5f, 2));
    Frame();
    EXPECT_EQ(g_pModelControl->GetCollisionDirection(), 0);
    EXPECT_EQ(CountPlaying(435, 444), 0);
}

TEST_F(TriggerCarsTest, ABumpStopsADrivingCarWhereItIs)
{
    StartStage(1, CQXVector(30, 10, 2));
    TriggerCar_t& a = Car(kRowA);
    Frame();
    ASSERT_EQ(a.started, 1u);
    const float x = a.position.x;
    // Into the car's face across its heading (the box reaches 6 along x).
    MoveRider(CQXVector(x + 12, 0, 2), CQXVector(x + 6.5f, 0, 2));
    Frame();
    EXPECT_NE(g_pModelControl->GetCollisionDirection(), 0);
    EXPECT_EQ(a.stepsLeft, 0u);
    EXPECT_FLOAT_EQ(a.position.x, x);
    EXPECT_EQ(CountPlaying(435, 438), 1);   // kind 0
    PutRider(CQXVector(x + 30, 10, 2));
    for (int i = 0; i < 5; i++) Frame();
    EXPECT_FLOAT_EQ(a.position.x, x);
    EXPECT_EQ(a.started, 1u);
}

// ---- layers and drawing -----------------------------------------------------------------

TEST_F(TriggerCarsTest, OnlyTheLayersUpToThePlaySceneOptionLayerRunAndDraw)
{
    StartStage(1, CQXVector(0, 150, 2));
    TriggerCar_t& g = Car(kRowG, 1);
    EXPECT_EQ(g_aTriggerCarRows[kRowG].lists[0], nullptr);

    // Layer 0: cars A and C (B is 250 away).
    EXPECT_EQ(DrawnPolygons(), 2 * 2);   // A and C, two polygons each
    EXPECT_EQ(g.visible, 0u);

    g_pPlayScene->m_nOptionLayer = 1;
    EXPECT_EQ(DrawnPolygons(), 3 * 2);
    EXPECT_EQ(g.visible, 1u);

    // Above layer 5 nothing is updated or drawn.
    g_pPlayScene->m_nOptionLayer = 6;
    PutRider(CQXVector(0, 30, 2));
    EXPECT_EQ(DrawnPolygons(), 0);
    EXPECT_EQ(Car(kRowA).started, 0u);
}

TEST_F(TriggerCarsTest, OnAMapOfFiveLayersTheSixthSlotStaysEmpty)
{
    qxt_WritePlayOption("map24", {{2050, {10, 10, 0}}});
    StartStage(2, CQXVector(0, 0, 2));
    for (uint32_t r = 0; r < TRIGGER_CAR_ROW_COUNT; r++) EXPECT_EQ(g_aTriggerCarRows[r].lists[5], nullptr);
    g_pPlayScene->m_nOptionLayer = 5;
    EXPECT_EQ(DrawnPolygons(), 2);
    EXPECT_EQ(Car(18, 4).visible, 1u);   // type 2050 on layer 4
    // Map 1's cars are gone with the new run's sets.
    EXPECT_EQ(g_aTriggerCarRows[kRowA].lists[0], nullptr);
}

// The demonstrations' frames leave the trigger cars out: a rider inside the
// 50 box starts a car in a stage frame's world update, never in a
// demonstration frame.
TEST_F(TriggerCarsTest, DemonstrationFramesLeaveTheTriggerCarsOut)
{
    StartStage(1, CQXVector(0, 60, 2));
    TriggerCar_t& a = Car(kRowA);
    const uint8_t sample[6] = {0, 0, 0, 0, 0x80, 0};
    g_fSpeed = 0.0f;
    for (int i = 0; i < 5; i++) g_pTriggerCars->Frame(m_now);   // seen, not started
    PutRider(CQXVector(0, 49.9f, 2));
    for (int i = 0; i < 10; i++) {
        g_pPlayScene->RunDemoStep(sample, m_now);
        Tick();
    }
    EXPECT_EQ(a.started, 0u);
    EXPECT_NEAR(a.position.x, 0.0f, 1e-3f);
    PutRider(CQXVector(0, 49.9f, 2));
    g_pPlayScene->UpdateWorld(m_now);
    EXPECT_EQ(a.started, 1u) << "the stage frame's world update runs them";
}
