// Tests of the model tables and the placement sets: loading and freeing a
// table (scale, missing files, reloads), the lists built from option
// layers for trigger cars, props and people (null slots, link targets,
// the float value of a sender), the moving-car pools with their rings, the
// list resize and the path ring.
#include <gtest/gtest.h>

#include "GLContext.h"
#include "MessageCapture.h"
#include "ModelDrawWriter.h"
#include "PlayWorldWriter.h"
#include "SceneMapWriter.h"

#include "ModelTable.h"
#include "PlacementSets.h"
#include "QXMath.h"
#include "QXModel.h"
#include "QXModelPlane.h"
#include "QXOption.h"

#include <cstring>

namespace {

// A model of one triangle.
void WriteModel(const std::string& path)
{
    ChunkWriter w;
    w.scene("m");
    // One triangle in one mesh. The node counts of 1 checked in the tests below come from this
    // single mesh.
    qxt_Mesh(w, "body", "", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}, qxt_NodeTM({0, 0, 0}));
    qxt_Normals(w);
    // ASSERT_TRUE returns from this helper alone. A failed save marks the test as failed, but the
    // calling test runs on.
    ASSERT_TRUE(w.save(path));
}

// An option loaded from placements written to "gl/map/<name>.opt".
void LoadOption(CQXOption& option, const std::string& name,
                const std::vector<qxt_Placement>& placements)
{
    qxt_WritePlayOption(name, placements);
    // The directories are given in upper case with backslashes, although the file was written
    // under gl/map, so the load also relies on the path being mapped. On failure the helper
    // returns here and Init is not reached.
    ASSERT_EQ(option.LoadFile(("GL\\MAP\\" + name + ".opt").c_str()), 1);
    option.Init();
}

// A placement carries its float value in an integer field, bit for bit. 120.0f, for example,
// travels as 0x42F00000, not as the integer 120. The copy through memcpy keeps the bits without
// breaking the aliasing rules.
uint32_t FloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof(u));
    return u;
}

class ModelTableTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before going on.
        if (HasFatalFailure()) return;
        init_math();
    }
};

}   // namespace

// ---- model tables ----------------------------------------------------------------

TEST_F(ModelTableTest, LoadsEveryRowFromTheDirectoryWithItsScale)
{
    WriteModel("gl/char/man/im_01.qx3");
    WriteModel("gl/char/man/im_02.qx3");
    // A scale of 0.0 means "leave the size alone", not "shrink to nothing": the second row must
    // end with 1.0 in its matrix. The file names are upper case while the files on disk are lower
    // case.
    ModelEntry_t table[2] = {{0, "IM_01.QX3", 0.125f, nullptr}, {1, "IM_02.QX3", 0.0f, nullptr}};
    LoadModelTable(table, 2, "gl\\char\\man\\");
    ASSERT_NE(table[0].model, nullptr);
    ASSERT_NE(table[1].model, nullptr);
    EXPECT_NE(table[0].model->m_pNodeList, nullptr);
    EXPECT_EQ(table[0].model->m_pNodeList->size(), 1u);
    EXPECT_EQ(table[0].model->m_uiCurFrame, 0u);
    // An eighth in every axis for the scaled row; none for the other.
    EXPECT_NEAR(table[0].model->GetInitTransform()[0], 0.125f, 1e-6);
    // Elements 0 and 10 lie on the diagonal of a 4x4 matrix, whether it is stored by rows or by
    // columns, so they are the x and z scales.
    EXPECT_NEAR(table[0].model->GetInitTransform()[10], 0.125f, 1e-6);
    EXPECT_EQ(table[1].model->GetInitTransform()[0], 1.0f);

    // Loading again replaces the models; freeing clears the pointers.
    LoadModelTable(table, 2, "gl\\char\\man\\");
    EXPECT_NE(table[0].model, nullptr);
    FreeModelTable(table, 2);
    EXPECT_EQ(table[0].model, nullptr);
    EXPECT_EQ(table[1].model, nullptr);
}

TEST_F(ModelTableTest, MissingFileReportsAndLeavesAnEmptyModel)
{
    MessageCapture capture;
    ModelEntry_t table[1] = {{0, "CAR_01.QX3", 0.0f, nullptr}};
    LoadModelTable(table, 1, "gl\\car\\");
    // The row gets a model object even though its file is missing, so code that draws through the
    // table finds a pointer it can call.
    ASSERT_NE(table[0].model, nullptr);
    table[0].model->Draw();   // draws nothing, does not fail
    EXPECT_FALSE(capture.Messages().empty());
    FreeModelTable(table, 1);

    ModelEntry_t none[1] = {{0, "X.QX3", 0.0f, nullptr}};
    LoadModelTable(none, 0, "gl\\");   // a count of 0 does nothing
    EXPECT_EQ(none[0].model, nullptr);
}

// A file that declares far more faces than it holds loads as damaged; the
// table sets its model up anyway, as the game does, and goes on to the
// next row.
TEST_F(ModelTableTest, DamagedFileReportsAndTheNextRowStillLoads)
{
    // Two sizes of false count: 0x7FFFFFFF times three corners no longer fits in 32 bits, while
    // 20000000 times three, 60 million, does. Both must end in the same report.
    for (uint32_t faces : {0x7FFFFFFFu, 20000000u}) {
        SCOPED_TRACE(faces);
        ChunkWriter w;
        // No face data is written after the counts, so the declared number cannot be met by the
        // file.
        w.scene("Box").mesh("M", "Scene Root").info(0, faces);
        ASSERT_TRUE(w.save("gl/car/car_01.qx3"));
        WriteModel("gl/car/car_02.qx3");
        MessageCapture capture;
        ModelEntry_t table[2] = {{0, "CAR_01.QX3", 0.0f, nullptr}, {1, "CAR_02.QX3", 0.0f, nullptr}};
        LoadModelTable(table, 2, "gl\\car\\");
        // Exactly one message: the damaged row reports once and the good row adds nothing. It is
        // an ASSERT because the next line reads element 0.
        ASSERT_EQ(capture.Texts().size(), 1u);
        // A find result of 0 means the text starts with this prefix; what follows the bracket is
        // left open.
        EXPECT_EQ(capture.Texts()[0].find("gl\\car\\CAR_01.QX3 : Damaged File!!! ("), 0u) << capture.Texts()[0];
        ASSERT_NE(table[0].model, nullptr);
        table[0].model->Draw();
        ASSERT_NE(table[1].model, nullptr);
        EXPECT_EQ(table[1].model->m_pNodeList->size(), 1u);
        table[1].model->Draw();
        FreeModelTable(table, 2);
    }
}

// ---- layered sets -------------------------------------------------------------------

TEST_F(ModelTableTest, TriggerCarsAreBuiltPerLayerWithTheirLinkedTargets)
{
    WriteModel("gl/car/car_01.qx3");
    ModelEntry_t cars[1] = {{0, "CAR_01.QX3", 0.0f, nullptr}};
    LoadModelTable(cars, 1, "gl\\car\\");

    // In a placement the numbers after the rotation are its own id, then the id and type it links
    // to: 1, 7, 2100 is placement 1 linked to number 7 of type 2100.
    CQXOption layers[2];
    // Layer 0: two cars of type 2000, the first linked to its stop mark
    // (type 2100, id 7); layer 1: none of that type.
    LoadOption(layers[0], "cars0",
               {{2000, {10, 20, 0}, {0, 0, 90}, 1, 7, 2100},
                {2000, {30, 40, 0}, {0, 0, 45}, 2},
                {2100, {10, 60, 0}, {0, 0, 0}, 7}});
    // This layer loads properly but holds another type, so the null list expected for it comes
    // from the type search, not from a failed load.
    LoadOption(layers[1], "cars1", {{40, {0, 0, 0}}});

    OptObjectRow_t<TriggerCar_t> rows[2] = {{2000, {}, 0, 0, nullptr}, {2010, {}, 0, 1, nullptr}};
    BuildTriggerCarSets(rows, cars, layers, 2, 2);
    EXPECT_EQ(rows[0].model, cars[0].model);
    ASSERT_NE(rows[0].lists[0], nullptr);
    EXPECT_EQ(rows[0].lists[1], nullptr);   // no placement of the type on layer 1
    for (int L = 2; L < PLACEMENT_LAYER_MAX; L++) EXPECT_EQ(rows[0].lists[L], nullptr);
    for (int L = 0; L < PLACEMENT_LAYER_MAX; L++) EXPECT_EQ(rows[1].lists[L], nullptr);

    ObjectList_t<TriggerCar_t>* list = rows[0].lists[0];
    ASSERT_EQ(list->count, 2u);
    const TriggerCar_t& a = list->records[0];
    EXPECT_EQ(a.type, 2000u);
    EXPECT_EQ(a.linkType, 2100u);
    // The link is kept as a position among the placements of the linked type, not as the id: the
    // mark has id 7 but is the first of type 2100, hence 0.
    EXPECT_EQ(a.linkIndex, 0u);
    EXPECT_EQ(a.target, CQXVector(10, 60, 0));
    EXPECT_EQ(a.position, CQXVector(10, 20, 0));
    EXPECT_EQ(a.home, CQXVector(10, 20, 0));
    EXPECT_EQ(a.rotation, CQXVector(0, 0, 90));
    EXPECT_EQ(a.model, cars[0].model);
    ASSERT_NE(a.plane, nullptr);
    const TriggerCar_t& b = list->records[1];
    // A target of (0, 0, 0) could also be a real place, so linkType is what tells an unlinked car
    // from a linked one.
    EXPECT_EQ(b.linkType, PLACEMENT_NO_LINK);
    EXPECT_EQ(b.target, CQXVector(0, 0, 0));
    EXPECT_EQ(b.started, 0u);
    EXPECT_EQ(b.stepsLeft, 0u);

    // The records point at the table's own model, so the sets go first and the table that owns the
    // model last.
    FreeTriggerCarSets(rows, 2);
    for (int L = 0; L < PLACEMENT_LAYER_MAX; L++) EXPECT_EQ(rows[0].lists[L], nullptr);
    FreeModelTable(cars, 1);
}

TEST_F(ModelTableTest, TriggerCarLinkedToAMissingPlacementHasNoLink)
{
    CQXOption layers[1];
    // Linked to type 2100, which the layer does not hold, and to an id of
    // type 2000 that does not exist.
    LoadOption(layers[0], "cars0",
               {{2000, {10, 20, 0}, {0, 0, 0}, 1, 7, 2100}, {2000, {5, 5, 0}, {0, 0, 0}, 2, 99, 2000}});
    // The table is not loaded and its model stays null; building the records and resolving their
    // links needs only the placements.
    ModelEntry_t cars[1] = {{0, "none", 0.0f, nullptr}};
    OptObjectRow_t<TriggerCar_t> rows[1] = {{2000, {}, 0, 0, nullptr}};
    BuildTriggerCarSets(rows, cars, layers, 1, 1);
    ASSERT_NE(rows[0].lists[0], nullptr);
    for (uint32_t i = 0; i < 2; i++) {
        EXPECT_EQ(rows[0].lists[0]->records[i].linkType, PLACEMENT_NO_LINK);
        EXPECT_EQ(rows[0].lists[0]->records[i].target, CQXVector(0, 0, 0));
    }
    FreeTriggerCarSets(rows, 1);
}

TEST_F(ModelTableTest, PropsFillOnlyTheLayersTheMapHas)
{
    CQXOption layers[6];
    // The x coordinate is the layer number, so the check below shows that slot L was filled from
    // layer L and not from a neighbour.
    for (int k = 0; k < 6; k++)
        LoadOption(layers[k], "props" + std::to_string(k), {{90, {(float)k, 1, 2}, {0, 0, 30}}});
    ModelEntry_t boxes[1] = {{0, "none", 0.0f, nullptr}};
    OptObjectRow_t<Prop_t> rows[1] = {{90, {}, 0, 0, nullptr}};

    // A count of 7, one more than the six options here, must fill nothing at all rather than the
    // first six.
    const struct {
        uint32_t layerCount;
        int filled;
    } cases[] = {{1, 1}, {5, 5}, {6, 6}, {0, 0}, {7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layerCount);
        BuildPropSets(rows, boxes, layers, c.layerCount, 1);
        for (int L = 0; L < PLACEMENT_LAYER_MAX; L++) {
            if (L < c.filled) {
                ASSERT_NE(rows[0].lists[L], nullptr);
                ASSERT_EQ(rows[0].lists[L]->count, 1u);
                const Prop_t& p = rows[0].lists[L]->records[0];
                EXPECT_EQ(p.position.x, (float)L);
                EXPECT_EQ(p.rotation.z, 30.0f);
                EXPECT_EQ(p.present, 1u);
                EXPECT_EQ(p.speed, 0.1f);
                EXPECT_NE(p.plane, nullptr);
            } else {
                EXPECT_EQ(rows[0].lists[L], nullptr);
            }
        }
        // The same row is used for the next count, so the lists must be null again: after six
        // filled slots, the count of 0 expects none.
        FreePropSets(rows, 1);
    }
}

// ---- people ----------------------------------------------------------------------------

TEST_F(ModelTableTest, PeopleTakeTheirKindSerialValueAndPicture)
{
    CQXOption option;
    LoadOption(option, "people",
               {{1500, {1, 2, 3}, {5, 0, 90}, 1, 3, 9001, FloatBits(2500.5f)},
                {1500, {4, 5, 6}, {0, 0, 0}, 2, 3, 9001, FloatBits(120.0f)},
                {9001, {50, 50, 0}, {0, 0, 0}, 3}});
    ModelEntry_t men[1] = {{0, "none", 0.125f, nullptr}};
    PeopleRow_t rows[2] = {{1500, nullptr, 1, 0, 0, nullptr}, {1501, nullptr, 1, 0, 1, nullptr}};
    BuildPedestrianSets(rows, men, &option, 2);
    EXPECT_EQ(rows[1].list, nullptr);
    ASSERT_NE(rows[0].list, nullptr);
    ASSERT_EQ(rows[0].list->count, 2u);
    for (uint32_t i = 0; i < 2; i++) {
        const Pedestrian_t& p = rows[0].list->records[i];
        // Serials count from 0 in list order and do not follow the placement ids, which are 1 and
        // 2 here.
        EXPECT_EQ(p.serial, i);
        EXPECT_EQ(p.kind, 1u);
        EXPECT_EQ(p.type, 1500u);
        EXPECT_EQ(p.linkType, 9001u);
        EXPECT_EQ(p.linkIndex, 0u);
        EXPECT_LT(p.picture, 18u);
        EXPECT_EQ(p.speed, 0.1f);
        EXPECT_EQ(p.position, p.home);
    }
    // Exact comparison is right here, since the bits pass through the option file without any
    // conversion or rounding.
    EXPECT_EQ(rows[0].list->records[0].value, 2500.5f);
    EXPECT_EQ(rows[0].list->records[1].value, 120.0f);
    EXPECT_EQ(rows[0].list->records[0].homeRotation, CQXVector(5, 0, 90));
    FreePedestrianSets(rows, 2);
    EXPECT_EQ(rows[0].list, nullptr);
}

// ---- moving cars -------------------------------------------------------------------------

TEST_F(ModelTableTest, TrafficPoolsHoldFreeCarsWithEmptyRings)
{
    ModelEntry_t cars[1] = {{0, "none", 0.0f, nullptr}};
    TrafficRow_t rows[2] = {{2000, nullptr, 0, 12.5f, 0, nullptr}, {2010, nullptr, 0, 9.0f, 1, nullptr}};
    BuildTrafficCarSets(rows, cars, 5, 2);
    for (int r = 0; r < 2; r++) {
        ASSERT_NE(rows[r].list, nullptr);
        ASSERT_EQ(rows[r].list->count, 5u);
        for (uint32_t i = 0; i < 5; i++) {
            const TrafficCar_t& c = rows[r].list->records[i];
            EXPECT_EQ(c.type, rows[r].type);
            EXPECT_EQ(c.length, rows[r].length);
            EXPECT_EQ(c.state, 0u);
            EXPECT_EQ(c.speed, 0.1f);
            ASSERT_NE(c.ring, nullptr);
            EXPECT_EQ(c.ring->capacity, 10u);
            EXPECT_EQ(c.ring->count, 0u);
            EXPECT_EQ(c.ring->head, 0u);
            // An empty ring has its tail one slot behind its head, at capacity - 1 = 9. A push
            // first moves the tail on, so the first point lands in slot 0, where the head reads.
            EXPECT_EQ(c.ring->tail, 9u);
            EXPECT_NE(c.plane, nullptr);
        }
    }
    // A run's cars, then the reset frees them all again.
    TrafficCar_t& c = rows[0].list->records[2];
    // These changes dirty the car so that the reset has something to undo. The reference stays
    // valid because the reset works on the records in place.
    c.state = 3;
    c.position = CQXVector(1, 2, 3);
    c.speed = 2.0f;
    static const float points[] = {1, 2, 3, 0, 0, 0};
    c.cursor = points;
    // This push moves the tail from 9 to 0 and the count to 1; the reset has to bring both back.
    c.ring->Push(PathPoint_t());
    ResetTrafficCarSets(rows, 2);
    EXPECT_EQ(c.state, 0u);
    EXPECT_EQ(c.position, CQXVector(0, 0, 0));
    EXPECT_EQ(c.speed, 0.1f);
    EXPECT_EQ(c.cursor, nullptr);
    EXPECT_EQ(c.ring->count, 0u);
    EXPECT_EQ(c.ring->tail, 9u);
    FreeTrafficCarSets(rows, 2);
    EXPECT_EQ(rows[0].list, nullptr);
    EXPECT_EQ(rows[1].list, nullptr);
}

TEST_F(ModelTableTest, PathRingWrapsAndRefusesWhenFullOrEmpty)
{
    // The ring gets its storage from the test, which also releases it at the end; head, tail and
    // count keep their starting values.
    PathRing_t ring;
    ring.points = new PathPoint_t[PATH_RING_CAPACITY];
    EXPECT_EQ(ring.Pop(), 0);
    for (uint32_t i = 0; i < PATH_RING_CAPACITY; i++) {
        PathPoint_t p;
        p.flag = i;
        EXPECT_EQ(ring.Push(p), 1);
    }
    EXPECT_EQ(ring.tail, 9u);   // the first push wrapped from capacity - 1 to 0
    // After ten pushes head is 0 and tail is 9, the same as in an empty ring, so only the count
    // can tell full from empty.
    EXPECT_EQ(ring.Push(PathPoint_t()), 0);
    EXPECT_EQ(ring.Pop(), 1);
    EXPECT_EQ(ring.head, 1u);
    PathPoint_t p;
    p.flag = 42;
    // The pop freed slot 0 by moving the head to 1, so this push wraps the tail from 9 to 0 and
    // fills that slot. The count goes from 10 to 9 and back.
    EXPECT_EQ(ring.Push(p), 1);
    EXPECT_EQ(ring.tail, 0u);
    EXPECT_EQ(ring.points[0].flag, 42u);
    EXPECT_EQ(ring.count, 10u);
    delete[] ring.points;
}

TEST_F(ModelTableTest, ResizeKeepsTheFirstRecordsAndTheirPointers)
{
    ObjectList_t<Prop_t> list;
    list.Resize(3);
    CQXModelPlane* plane = new CQXModelPlane;
    list.records[1].plane = plane;
    list.records[2].type = 7;
    list.Resize(2);
    ASSERT_EQ(list.count, 2u);
    EXPECT_EQ(list.records[1].plane, plane);
    list.Resize(4);
    EXPECT_EQ(list.count, 4u);
    EXPECT_EQ(list.records[1].plane, plane);
    EXPECT_EQ(list.records[3].present, 1u);   // new records are constructed
    EXPECT_EQ(list.records[3].plane, nullptr);
    // The test owns the plane, and the record still holds its pointer, so the following Resize(0)
    // must drop the records without following or deleting it.
    delete plane;
    list.Resize(0);
    EXPECT_EQ(list.records, nullptr);
}
