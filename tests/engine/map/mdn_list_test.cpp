// Tests of the MDN model list and placement readers (loading, skipped
// words, blocks cut short, damaged files), the binding of items to model
// types with their collision planes, and the scene map's MDN lists and
// drawing on the real GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MessageCapture.h"
#include "ModelDrawWriter.h"
#include "QXModel.h"
#include "QXModelPlane.h"
#include "SceneMapTestKit.h"

namespace {

// A model of one visible triangle with its centre at (10, 0, 0) (two for
// the "tree") and a "CPH_" node of one collision face.
void WriteModel(const std::string& path, int triangles)
{
    ChunkWriter w;
    w.scene("m");
    std::vector<float> v;
    std::vector<uint32_t> f;
    for (int i = 0; i < triangles; i++) {
        const float z = (float)i;
        const uint32_t b = (uint32_t)(v.size() / 3);
        v.insert(v.end(), { 5, -5, z, 15, -5, z, 10, 10, z });
        f.insert(f.end(), { b, b + 1, b + 2 });
    }
    qxt_Mesh(w, "body", "", v, f, qxt_NodeTM({ 0, 0, 0 }));
    qxt_Normals(w);
    qxt_Mesh(w, "CPH_box", "", { 0, 0, 0, 1, 0, 0, 0, 0, 1 }, { 0, 1, 2 }, qxt_NodeTM({ 0, 0, 0 }));
    qxt_Normals(w);
    ASSERT_TRUE(w.save(path));
}

// One item line of a placement file.
std::string Item(const std::string& name, const std::string& numbers, const std::string& file)
{
    return "0 " + name + " " + numbers + " lbl " + file + "\n";
}

const char* const kPlacements =
    "junk *QX_MDN_MDN_TYPE { x\n"
    "0 itemA 1 2 3 4 5 6 7 100 200 0 90 0 0 1 lbl car.QX3\n"
    "0 itemB 0 0 0 1 0 0 0 -300 50 0 0 0 0 1 lbl tree.QX3\n"
    "}\n"
    "*QX_MDN_WAY WAY_0001 { 1 0 99 -1 2 }\n"
    "stray words\n"
    "*QX_MDN_WAY WAY_0002 { }\n"
    "*QX_MDN_MDN_TYPE a b\n"
    "0 itemC 0 0 0 0 0 0 0 0 0 0 0 0 0 1 lbl Car.QX3\n"
    "}\n";

class MdnTest : public SceneMapTest {
protected:
    void SetUp() override
    {
        SceneMapTest::SetUp();
        MakeDir("gl/mdn");
        WriteModel("gl/mdn/car.QX3", 1);
        WriteModel("gl/mdn/tree.QX3", 2);
        WriteFile("gl/mdn/models.mdn",
                  "words before *QX_MDN_MODEL_TYPE { x\n"
                  "  1 car car.QX3\n"
                  "  2 tree tree.QX3\n"
                  "}\n"
                  "between *QX_MDN_MODEL_TYPE a b\n"
                  "  3 car2 car.QX3\n"
                  "}\n");
        WriteFile("gl/mdn/items.mdn", kPlacements);
    }
};

}   // namespace

// ---- model lists -------------------------------------------------------------

TEST_F(MdnTest, ModelListLoadsEveryTypeFromTheListsFolder)
{
    CQXMdnModelLoader list;
    EXPECT_EQ(list.GetMdnModelList(), nullptr);
    ASSERT_EQ(list.Load("gl\\mdn\\models.mdn"), 1);
    std::vector<MDN_ModelType_t*>& types = *list.GetMdnModelList();
    ASSERT_EQ(types.size(), 3u);
    const char* names[] = { "car", "tree", "car2" };
    const char* files[] = { "car.QX3", "tree.QX3", "car.QX3" };
    for (size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(types[i]->name, names[i]);
        EXPECT_EQ(types[i]->file, files[i]);
        ASSERT_NE(types[i]->model, nullptr);
        EXPECT_EQ(types[i]->model->GetNodeInformation()->size(), 2u);
        EXPECT_EQ(types[i]->model->GetFlagIncludeTexture(), 0);
    }
    // Loading again starts afresh.
    ASSERT_EQ(list.Load("gl\\mdn\\models.mdn"), 1);
    EXPECT_EQ(list.GetMdnModelList()->size(), 3u);
}

TEST_F(MdnTest, ModelListWithoutAFolderAndDamagedLists)
{
    CQXMdnModelLoader list;
    // A list path without a backslash takes the model file alone.
    WriteFile("top.mdn", "*QX_MDN_MODEL_TYPE a b 1 car gl\\mdn\\car.QX3 }");
    ASSERT_EQ(list.Load("top.mdn"), 1);
    ASSERT_EQ(list.GetMdnModelList()->size(), 1u);
    EXPECT_EQ(list.GetMdnModelList()->at(0)->model->GetNodeInformation()->size(), 2u);

    // A missing list: 0 and no types.
    EXPECT_EQ(list.Load("gl\\mdn\\none.mdn"), 0);
    ASSERT_NE(list.GetMdnModelList(), nullptr);
    EXPECT_TRUE(list.GetMdnModelList()->empty());

    // A model that cannot be loaded keeps its type (the model reader says why).
    {
        MessageCapture messages;
        WriteFile("gl/mdn/gone.mdn", "*QX_MDN_MODEL_TYPE a b 1 gone gone.QX3 }");
        ASSERT_EQ(list.Load("gl\\mdn\\gone.mdn"), 1);
        ASSERT_EQ(list.GetMdnModelList()->size(), 1u);
        EXPECT_NE(list.GetMdnModelList()->at(0)->model, nullptr);
        EXPECT_FALSE(messages.Messages().empty());
    }

    // Lists that end inside a block or an entry keep the entries before.
    const std::string whole = "*QX_MDN_MODEL_TYPE a b 1 car car.QX3 2 tree tree.QX3 }";
    for (size_t cut = 0; cut < whole.size(); cut++) {
        SCOPED_TRACE(cut);
        WriteFile("gl/mdn/cut.mdn", whole.substr(0, cut));
        ASSERT_EQ(list.Load("gl\\mdn\\cut.mdn"), 1);
        const size_t want = cut >= 36 ? 1 : 0;   // "... car car.QX3" is whole from 36
        EXPECT_GE(list.GetMdnModelList()->size(), want);
        EXPECT_LE(list.GetMdnModelList()->size(), 2u);
    }
}

// ---- placement files ---------------------------------------------------------

TEST_F(MdnTest, PlacementFileGivesItemsAndWaysInFileOrder)
{
    CQXMdnLoader items;
    ASSERT_EQ(items.Load("gl\\mdn\\items.mdn"), 1);
    std::vector<MDN_Data_t*>& d = *items.m_pData;
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]->name, "itemA");
    EXPECT_EQ(std::vector<int>(d[0]->value, d[0]->value + 3), std::vector<int>({ 1, 2, 3 }));
    EXPECT_EQ(d[0]->skin, 4);
    EXPECT_EQ(std::vector<int>(d[0]->extra, d[0]->extra + 3), std::vector<int>({ 5, 6, 7 }));
    EXPECT_VEC_NEAR(d[0]->position, 100, 200, 0, 0);
    EXPECT_FLOAT_EQ(d[0]->angle, 90);
    EXPECT_VEC_NEAR(d[0]->rotation, 0, 0, 1, 0);
    EXPECT_EQ(d[0]->label, "lbl");
    EXPECT_EQ(d[0]->file, "car.QX3");
    EXPECT_EQ(d[0]->model, nullptr);
    EXPECT_EQ(d[0]->plane, nullptr);
    EXPECT_EQ(d[2]->name, "itemC");

    std::vector<MDN_Way_t*>& w = *items.m_pWay;
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0]->name, "WAY_0001");
    EXPECT_EQ(*w[0]->index, std::vector<int>({ 1, 0, 99, -1, 2 }));
    EXPECT_EQ(w[1]->name, "WAY_0002");
    EXPECT_TRUE(w[1]->index->empty());

    // A missing file: 0 and empty lists.
    EXPECT_EQ(items.Load("gl\\mdn\\none.mdn"), 0);
    EXPECT_TRUE(items.m_pData->empty());
    EXPECT_TRUE(items.m_pWay->empty());
}

TEST_F(MdnTest, DamagedPlacementFilesKeepWhatIsWhole)
{
    CQXMdnLoader items;
    // Words that are not numbers read as 0; numbers past the int range are
    // held at its ends; a word longer than 63 characters keeps 63.
    const std::string longName(100, 'n');
    WriteFile("gl/mdn/odd.mdn", "*QX_MDN_MDN_TYPE a b\n" +
                                    Item(longName, "x 99999999999 -99999999999 1 2 3 4 1e50 y 3 0 0 0 1",
                                         "car.QX3") +
                                    "}\n*QX_MDN_WAY W a 1 two 3");
    ASSERT_EQ(items.Load("gl\\mdn\\odd.mdn"), 1);
    ASSERT_EQ(items.m_pData->size(), 1u);
    const MDN_Data_t* d = (*items.m_pData)[0];
    EXPECT_EQ(d->name, std::string(63, 'n'));
    EXPECT_EQ(d->value[0], 0);
    EXPECT_EQ(d->value[1], 2147483647);
    EXPECT_EQ(d->value[2], -2147483647 - 1);
    EXPECT_TRUE(std::isinf(d->position.x));
    EXPECT_EQ(d->position.y, 0.0f);
    // A way the file ends inside keeps the indices read.
    ASSERT_EQ(items.m_pWay->size(), 1u);
    EXPECT_EQ(*(*items.m_pWay)[0]->index, std::vector<int>({ 1, 0, 3 }));

    // Every cut of a good file loads the whole items before the cut and
    // never reads on past its end.
    const std::string whole(kPlacements);
    const size_t itemB = whole.find("0 itemB"), fileB = whole.find("tree.QX3", itemB);
    for (size_t cut = 0; cut < whole.size(); cut++) {
        SCOPED_TRACE(cut);
        WriteFile("gl/mdn/cut.mdn", whole.substr(0, cut));
        ASSERT_EQ(items.Load("gl\\mdn\\cut.mdn"), 1);
        const size_t n = items.m_pData->size();
        EXPECT_LE(n, 3u);
        if (cut > itemB && cut <= fileB) {
            EXPECT_EQ(n, 1u);   // itemA whole, itemB cut short and dropped
        }
        EXPECT_LE(items.m_pWay->size(), 2u);
    }
}

TEST_F(MdnTest, ItemsBindToTheFirstTypeOfTheirModelFile)
{
    CQXMdnModelLoader list;
    ASSERT_EQ(list.Load("gl\\mdn\\models.mdn"), 1);
    CQXMdnLoader items;
    ASSERT_EQ(items.Load("gl\\mdn\\items.mdn"), 1);
    MessageCapture messages;
    EXPECT_EQ(items.CloneModelType(list.GetMdnModelList()), 1);

    std::vector<MDN_ModelType_t*>& types = *list.GetMdnModelList();
    std::vector<MDN_Data_t*>& d = *items.m_pData;
    EXPECT_EQ(items.m_pModelType, &types);
    EXPECT_EQ(items.GetEqualModelTypeIndex("car.QX3"), 0);   // "car", not "car2"
    EXPECT_EQ(items.GetEqualModelTypeIndex("tree.QX3"), 1);
    EXPECT_EQ(items.GetEqualModelTypeIndex("car.QX"), -1);
    EXPECT_EQ(items.GetEqualModelTypeIndex("CAR.QX3"), -1);
    EXPECT_EQ(d[0]->model, types[0]->model);
    EXPECT_EQ(d[1]->model, types[1]->model);
    // The collision planes of the "CPH_" face, placed at the item and
    // turned by its rotation values (here 1 degree about z).
    ASSERT_NE(d[0]->plane, nullptr);
    ASSERT_EQ(d[0]->plane->m_usPlaneNum, 1);
    EXPECT_VEC_NEAR(d[0]->plane->m_pPlane[0].m_vVertex[0], 100, 200, 0, 1e-3);
    EXPECT_VEC_NEAR(d[0]->plane->m_pPlane[0].m_vVertex[1], 100.9998f, 200.0175f, 0, 1e-3);
    // The same model file written in other letters names no type: a message
    // and no binding.
    EXPECT_EQ(d[2]->model, nullptr);
    EXPECT_EQ(d[2]->plane, nullptr);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "File Not Found (*.MDN)");
    EXPECT_EQ(messages.Messages()[0].caption, "MDN - QX3 File");

    // Binding again rebuilds the planes (nothing is lost or kept twice).
    EXPECT_EQ(items.CloneModelType(list.GetMdnModelList()), 1);
    EXPECT_EQ(messages.Messages().size(), 2u);
    ASSERT_NE(d[1]->plane, nullptr);
    // Deleting the placement reader leaves the models to the list.
    items.DeleteMdnVector();
    EXPECT_EQ(types[0]->model->GetNodeInformation()->size(), 2u);
}

// ---- the scene map's MDN lists -------------------------------------------------

TEST_F(MdnTest, TheCurrentWaysItemsDrawAtTheirPlaces)
{
    MapWriter city;
    city.way(1, -50, -50, 50, 50, 0).way(2, 950, -50, 1050, 50, 0);
    WriteFile("gl/map/city.bin", qxt_BinFile({}, { { 0, {} }, { 1, {} } }));
    TestSceneMap m;
    Load(m, city, 1);
    ASSERT_EQ(m.GetIsMspFile(), 1);

    CQXMdnModelLoader list;
    ASSERT_EQ(list.Load("gl\\mdn\\models.mdn"), 1);
    CQXMdnLoader items;
    ASSERT_EQ(items.Load("gl\\mdn\\items.mdn"), 1);
    items.CloneModelType(list.GetMdnModelList());
    EXPECT_EQ(m.InitMDN(&items), 1);
    EXPECT_EQ(m.m_pMdnLoader, &items);
    // Each way's list is shared with its record.
    EXPECT_EQ((*m.m_pMspList)[0]->mdn, (*items.m_pWay)[0]->index);
    EXPECT_EQ((*m.m_pMspList)[1]->mdn, (*items.m_pWay)[1]->index);

    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2000, 2000, -2000, 2000, -10000, 10000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    CQXVector eye(0, -100, 50), target(0, 0, 0), player(0, 0, 0);
    MAP_UPDATA_t u = { &eye, &target, &player, 1200, 500, 250, 0 };
    m.SetUpdate(&u);
    m.m_sCurWayIndex = 0;
    m.Draw();

    // The way's list is 1, 0, 99, -1, 2: the tree (two triangles), then
    // the car turned by -90 degrees about z; the entries that name no item
    // and the item bound to no model are skipped.
    qxt_BeginFeedback();
    m.DrawMDN(0);
    std::vector<qxt_FeedbackItem> fb = qxt_EndFeedback();
    std::vector<std::pair<float, float>> centres;
    for (const qxt_FeedbackItem& it : fb) {
        if (it.token != GL_POLYGON_TOKEN || it.vertices.size() != 3)
            continue;
        float x = 0, y = 0;
        for (const qxt_FeedbackVertex& v : it.vertices) {
            x += v.x / 3.0f / 640.0f * 4000.0f;
            y += v.y / 3.0f / 480.0f * 4000.0f;
        }
        centres.push_back({ x - 2000.0f, y - 2000.0f });
    }
    ASSERT_EQ(centres.size(), 3u);
    const float want[3][2] = { { -290, 50 }, { -290, 50 }, { 100, 190 } };
    for (int i = 0; i < 3; i++) {
        EXPECT_NEAR(centres[i].first, want[i][0], 7) << i;
        EXPECT_NEAR(centres[i].second, want[i][1], 7) << i;
    }
    EXPECT_EQ(m.m_iVisibleMode, 1);
    EXPECT_EQ(qxt_GetInt(GL_MODELVIEW_STACK_DEPTH), 1);

    // On way 2 the list is empty; without a loader nothing is drawn.
    m.m_sCurWayIndex = 1;
    qxt_BeginFeedback();
    m.DrawMDN(0);
    EXPECT_TRUE(qxt_EndFeedback().empty());
    m.m_sCurWayIndex = 0;
    m.InitMDN(nullptr);
    qxt_BeginFeedback();
    m.DrawMDN(0);
    EXPECT_TRUE(qxt_EndFeedback().empty());
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(MdnTest, WaysWithoutARecordAreLeftAlone)
{
    MapWriter city;
    city.way(1, -50, -50, 50, 50, 0);
    TestSceneMap m;
    Load(m, city, 1);   // no visibility file
    CQXMdnLoader items;
    ASSERT_EQ(items.Load("gl\\mdn\\items.mdn"), 1);
    EXPECT_EQ(m.InitMDN(&items), 1);
    m.m_sCurWayIndex = 0;
    qxt_BeginFeedback();
    m.DrawMDN(0);
    EXPECT_TRUE(qxt_EndFeedback().empty());

    // With records, a way whose name no node has goes to node 0's record.
    WriteFile("gl/map/city2.bin", qxt_BinFile({}, { { 0, {} } }));
    MapWriter city2;
    city2.way(1, -50, -50, 50, 50, 0);
    TestSceneMap m2;
    Load(m2, city2, 1, "city2");
    WriteFile("gl/mdn/ways.mdn", "*QX_MDN_WAY NoSuchWay x 1 }");
    ASSERT_EQ(items.Load("gl\\mdn\\ways.mdn"), 1);
    m2.InitMDN(&items);
    EXPECT_EQ((*m2.m_pMspList)[0]->mdn, (*items.m_pWay)[0]->index);
}
