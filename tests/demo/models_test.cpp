// The demonstration tree's models, loaded through the game's own model
// tables: every file loads without a message, its skins resolve, its time
// line covers every frame the game steps, and its animation rows move the
// figure as they say (seen from the side in an orthographic view).
#include "GLContext.h"
#include "MessageCapture.h"

#include "DemoAssets.h"

#include "ModelTable.h"
#include "Player.h"
#include "PlayerAnimTable.h"
#include "SelectScene.h"
#include "People.h"
#include "Props.h"
#include "Player.h"
#include "PlayerEffect.h"
#include "ScreenPicture.h"
#include "Traffic.h"
#include "TriggerCars.h"
#include "PlacementSets.h"

#include "GameConfig.h"

#include "QXGL.h"
#include "QXMath.h"
#include "QXModel.h"
#include "QXModelPlane.h"
#include "QXVector.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The extent of what a draw put on screen, in window pixels.
struct Extent {
    int triangles = 0;
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
};

class DemoModelsTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        init_math();
        ASSERT_TRUE(qxd_WriteModels());
    }

    // Loads a table with the game's loader; every message is a failure.
    void LoadTable(ModelEntry_t* table, uint32_t count, const char* directory)
    {
        MessageCapture messages;
        LoadModelTable(table, count, directory);
        EXPECT_TRUE(messages.Texts().empty()) << directory << ": " << messages.Texts().front();
        for (uint32_t i = 0; i < count; i++) {
            ASSERT_NE(table[i].model, nullptr);
            EXPECT_FALSE(table[i].model->GetNodeInformation()->empty()) << directory << table[i].file;
        }
    }

    // Draws the model at a frame and skin, seen from its right side (+x
    // looking towards -x, z up; or from above) in a box of 2 half x 1.5
    // half units around the origin (8 pixels a unit for the half of 40).
    static Extent SideView(CQXModel* model, uint32_t frame, unsigned short skin = 0, float half = 40.0f,
                           bool fromAbove = false)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-half, half, -0.75f * half, 0.75f * half, -4.0f * half, 4.0f * half);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (!fromAbove) {
            glRotatef(-90, 1, 0, 0);
            glRotatef(-90, 0, 0, 1);
        }
        model->m_uiCurFrame = frame;
        model->SetTexture(skin);
        qxt_BeginFeedback(1 << 22);
        model->Draw();
        bool ok = false;
        std::vector<qxt_FeedbackItem> items = qxt_EndFeedback(&ok);
        EXPECT_TRUE(ok);
        Extent e;
        for (const qxt_FeedbackItem& it : items) {
            if ((GLint)it.token != GL_POLYGON_TOKEN) continue;
            e.triangles++;
            for (const qxt_FeedbackVertex& v : it.vertices) {
                e.left = std::min(e.left, v.x);
                e.right = std::max(e.right, v.x);
                e.bottom = std::min(e.bottom, v.y);
                e.top = std::max(e.top, v.y);
            }
        }
        return e;
    }

    // The frame buffer after drawing the model at a frame and skin in the
    // side view.
    static std::vector<unsigned char> Picture(CQXModel* model, uint32_t frame, unsigned short skin)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SideView(model, frame, skin);   // sets the view up
        model->Draw();
        std::vector<unsigned char> px(640 * 480 * 4);
        glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
};

// The play objects load their own models from their own folders: not one
// of them is missing or damaged on the written tree (the screen pictures
// the props show at a pick-up come with the screens).
TEST_F(DemoModelsTest, ThePlayObjectsLoadEveryModelWithoutAMessage)
{
    ASSERT_TRUE(qxd_WriteScreens());
    MessageCapture messages;
    {
        CPlayer rider;
        CPlayerEffect effects;
        CTriggerCars cars;
        CProps props;
        CPeople people;   // its constructor loads its models
        for (int c = 0; c < PLAYER_CHARACTERS; c++)
            for (int foot = 0; foot < 2; foot++) EXPECT_GT(g_apPlayerModels[c][foot].model->GetTextureNum(), 1);
        for (uint32_t k = 0; k < CAR_MODEL_COUNT; k++) EXPECT_FALSE(g_aCarModels[k].model->GetNodeInformation()->empty());
        people.Free();
    }
    EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().size() << " messages, the first: " << messages.Texts().front();
}

// The frame of a row at a share of its way from start to end.
int RowFrame(const PlayerAnimRow_t& row, float share)
{
    return row.start + (int)((float)(row.end - row.start) * share);
}

TEST_F(DemoModelsTest, EveryRiderModelLoadsWithBothSkinsAndCoversItsRows)
{
    for (int c = 0; c < PLAYER_CHARACTERS; c++) {
        LoadTable(g_apPlayerModels[c], 2, "gl\\char\\player\\");
        for (int foot = 0; foot < 2; foot++) {
            CQXModel* model = g_apPlayerModels[c][foot].model;
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->GetTextureNum(), 2) << g_apPlayerModels[c][foot].file;
            const PlayerAnimRow_t* rows = g_apPlayerAnimRows[c][foot];
            for (int r = 0; r < PLAYER_ANIM_ROWS; r++)
                EXPECT_GE(model->GetLength(), std::max(rows[r].start, rows[r].end))
                    << g_apPlayerModels[c][foot].file << " row " << r;
        }
        // The second skin draws the rider in other colours.
        const std::vector<unsigned char> skin0 = Picture(g_apPlayerModels[c][0].model, 0, 0);
        const std::vector<unsigned char> skin1 = Picture(g_apPlayerModels[c][0].model, 0, 1);
        int lit = 0, differ = 0;
        for (size_t i = 0; i < skin0.size(); i += 4) {
            if (skin0[i] + skin0[i + 1] + skin0[i + 2] == 0) continue;
            lit++;
            if (std::abs(skin0[i] - skin1[i]) + std::abs(skin0[i + 1] - skin1[i + 1]) +
                    std::abs(skin0[i + 2] - skin1[i + 2]) >
                30)
                differ++;
        }
        EXPECT_GT(lit, 150) << "character " << c;
        EXPECT_GT(differ, lit / 4) << "character " << c;
        FreeModelTable(g_apPlayerModels[c], 2);
    }
}

TEST_F(DemoModelsTest, TheSelectScreensCharactersCoverTheirLoopsAndTheFootFrames)
{
    LoadTable(g_SelectCharacters, SELECT_CHARACTERS, "GL\\CHAR\\PLAYER\\");
    LoadTable(g_SelectFeet, SELECT_CHARACTERS, "GL\\SELECT\\");
    for (int c = 0; c < SELECT_CHARACTERS; c++) {
        CQXModel* character = g_SelectCharacters[c].model;
        EXPECT_EQ(character->GetTextureNum(), SELECT_SKINS);
        // The confirmed skin step runs on to the picture's end: past the loop.
        EXPECT_GT(character->GetLength(), (int)g_SelectFrames[c].skinLoopEnd);
        // The leaving step holds the right foot's model at frame 28.
        EXPECT_GE(g_SelectFeet[c].model->GetLength(), 28);
        EXPECT_EQ(g_SelectFeet[c].model->GetTextureNum(), SELECT_SKINS);
        // Standing 95 units before the select screen's eye, whose view is 110
        // units high there, the character (feet 30 below the middle) fills
        // the lower half of the screen beside the panels and keeps clear of
        // the title: 35 to 55 units tall.
        const Extent e = SideView(character, 1, 0, 160.0f);
        EXPECT_GT(e.top - e.bottom, 35.0f * 2.0f) << c;
        EXPECT_LT(e.top - e.bottom, 55.0f * 2.0f) << c;
    }
    FreeModelTable(g_SelectCharacters, SELECT_CHARACTERS);
    FreeModelTable(g_SelectFeet, SELECT_CHARACTERS);
}

// Whether a move from start to end at a placed model's collision planes hits.
int Hits(CQXModel* model, CQXVector start, CQXVector end)
{
    CQXModelPlane plane;
    plane.CreateModel(model, CQXVector(0, 0, 0), CQXVector(0, 0, 0));
    return plane.CheckCollision(start, end);
}

TEST_F(DemoModelsTest, EveryCarKindHasItsSkinsLengthTurningWheelsAndCollisionBox)
{
    LoadTable(g_aCarModels, CAR_MODEL_COUNT, "gl\\car\\");
    for (const TrafficRow_t& row : g_aTrafficRows) {
        CQXModel* car = g_aCarModels[row.modelIndex].model;
        EXPECT_GT(car->GetTextureNum(), row.skin) << "traffic type " << row.type;
        // As long as the traffic's queues space it (8 pixels a unit).
        const Extent e = SideView(car, 0);
        EXPECT_NEAR((e.right - e.left) / 8.0f, row.length, 1.5f) << "traffic type " << row.type;
    }
    for (const OptObjectRow_t<TriggerCar_t>& row : g_aTriggerCarRows)
        EXPECT_GT(g_aCarModels[row.modelIndex].model->GetTextureNum(), row.skin) << "car type " << row.type;
    for (uint32_t k = 0; k < CAR_MODEL_COUNT; k++) {
        CQXModel* car = g_aCarModels[k].model;
        ASSERT_GT(car->GetLength(), 1);
        // The wheels turn from frame to frame: the drawn corners move.
        std::vector<float> corners[2];
        for (int i = 0; i < 2; i++) {
            car->m_uiCurFrame = (uint32_t)i * 2;
            qxt_BeginFeedback(1 << 20);
            car->Draw();
            for (const qxt_FeedbackItem& it : qxt_EndFeedback())
                for (const qxt_FeedbackVertex& v : it.vertices) corners[i].push_back(v.x + 7.0f * v.y);
        }
        EXPECT_NE(corners[0], corners[1]) << g_aCarModels[k].file;
        // A rider riding at the car's side from ahead hits it; one passing
        // well to its side does not.
        EXPECT_NE(Hits(car, CQXVector(0, -30, 1), CQXVector(0, 0, 1)), 0) << g_aCarModels[k].file;
        EXPECT_EQ(Hits(car, CQXVector(20, -30, 1), CQXVector(20, 30, 1)), 0) << g_aCarModels[k].file;
    }
    FreeModelTable(g_aCarModels, CAR_MODEL_COUNT);
}

TEST_F(DemoModelsTest, EveryPersonHasItsSkinsAndStateRangesAndWalks)
{
    LoadTable(g_aPeopleModels, PEOPLE_MODEL_COUNT, "gl\\char\\man\\");
    const PeopleRow_t* tables[3] = {g_aPasserRows, g_aSenderRows, g_aReceiverRows};
    const uint32_t counts[3] = {PEOPLE_PASSER_ROWS, PEOPLE_SENDER_ROWS, PEOPLE_RECEIVER_ROWS};
    for (int t = 0; t < 3; t++)
        for (uint32_t i = 0; i < counts[t]; i++)
            EXPECT_GT(g_aPeopleModels[tables[t][i].modelIndex].model->GetTextureNum(), tables[t][i].skin)
                << "people type " << tables[t][i].type;
    for (uint32_t m = 0; m < PEOPLE_MODEL_COUNT; m++) {
        CQXModel* model = g_aPeopleModels[m].model;
        const PeopleAnimRange_t* ranges = g_aPeopleAnimRanges[m];
        for (uint32_t s = 0; s < PEOPLE_STATE_COUNT; s++)
            EXPECT_GE(model->GetLength(), (int)std::max(ranges[s].start, ranges[s].end)) << g_aPeopleModels[m].file;
        // A person of about four units stands on the road; walking moves
        // the feet along the way (the side view's width changes).
        const Extent stand = SideView(model, ranges[PERSON_IDLE].start);
        EXPECT_NEAR(stand.bottom, 240.0f, 2.0f) << g_aPeopleModels[m].file;
        EXPECT_GT(stand.top - stand.bottom, 2.5f * 8.0f) << g_aPeopleModels[m].file;
        EXPECT_LT(stand.top - stand.bottom, 5.5f * 8.0f) << g_aPeopleModels[m].file;
        float widest = 0.0f;
        for (uint32_t f = ranges[PERSON_TO_SPOT].start; f <= ranges[PERSON_TO_SPOT].end; f++) {
            const Extent e = SideView(model, f);
            widest = std::max(widest, e.right - e.left);
        }
        EXPECT_GT(widest, (stand.right - stand.left) + 3.0f) << g_aPeopleModels[m].file;
    }
    FreeModelTable(g_aPeopleModels, PEOPLE_MODEL_COUNT);
}

TEST_F(DemoModelsTest, TheMarkersLoadAndTheGiftHasASkinForEverySenderPicture)
{
    MessageCapture messages;
    const char* const files[] = {"gl\\etc\\zone\\sendzone.qx3", "gl\\etc\\zone\\receivezone.qx3",
                                 "gl\\char\\man\\shadow.qx3"};
    for (const char* file : files) {
        CQXModel* marker = LoadScreenPicture(file, -1, -1);
        EXPECT_GT(SideView(marker, 0, 0, 40.0f, true).triangles, 0) << file;
        delete marker;
    }
    // The send and receive zones ring a hand-over's reach (a rider within
    // 20 of the person is handed the parcel) and stand tall enough to be
    // seen over the traffic from down the street.
    for (const char* file : {"gl\\etc\\zone\\sendzone.qx3", "gl\\etc\\zone\\receivezone.qx3"}) {
        CQXModel* zone = LoadScreenPicture(file, -1, -1);
        const Extent above = SideView(zone, 0, 0, 40.0f, true);
        const float radius = (above.right - above.left) / 2.0f / 8.0f;
        EXPECT_GT(radius, 14.0f) << file;
        EXPECT_LT(radius, 19.5f) << file;
        EXPECT_GT((SideView(zone, 0).top - 240.0f) / 8.0f, 15.0f) << file;
        delete zone;
    }
    CQXModel* gift = LoadScreenPicture("gl\\mission\\gift\\gift.qx3", 0, 0);
    EXPECT_EQ(gift->GetTextureNum(), 18);   // pictures 0..17
    // The gift floats over the sender's head and bobs.
    const Extent a = SideView(gift, 0), b = SideView(gift, (uint32_t)gift->GetLength() / 4);
    EXPECT_GT(a.bottom, 240.0f + 5.0f * 8.0f);
    EXPECT_NE(a.top, b.top);
    delete gift;
    EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
}

TEST_F(DemoModelsTest, EveryPropLoadsAndStandsInTheRidersWay)
{
    struct Table {
        ModelEntry_t* rows;
        uint32_t count;
    };
    const Table tables[] = {{g_aTreeModels, PROPS_TREE_ROWS}, {g_aItemModels, PROPS_ITEM_ROWS}, {g_aStreetModels, PROPS_STREET_ROWS}, {g_aLandmarkModels, PROPS_LANDMARK_ROWS}};
    for (const Table& t : tables) {
        LoadTable(t.rows, t.count, "gl\\etc\\");
        for (uint32_t i = 0; i < t.count; i++) {
            CQXModel* prop = t.rows[i].model;
            EXPECT_GT(SideView(prop, 0).triangles, 0) << t.rows[i].file;
            EXPECT_NE(Hits(prop, CQXVector(0, -30, 1), CQXVector(0, 0, 1)), 0) << t.rows[i].file;
            EXPECT_EQ(Hits(prop, CQXVector(40, -30, 1), CQXVector(40, 30, 1)), 0) << t.rows[i].file;
        }
    }
    // Trees have a flat far level; items turn over their frames.
    for (uint32_t i = 0; i < PROPS_TREE_ROWS; i++) EXPECT_EQ(g_aTreeModels[i].model->GetLodModel(), 1);
    for (uint32_t i = 0; i < PROPS_ITEM_ROWS; i++) {
        CQXModel* item = g_aItemModels[i].model;
        ASSERT_GT(item->GetLength(), 4) << g_aItemModels[i].file;
        const Extent a = SideView(item, 0), b = SideView(item, (uint32_t)item->GetLength() / 4);
        EXPECT_TRUE(a.left != b.left || a.right != b.right || a.top != b.top) << g_aItemModels[i].file;
    }
    // What a hit starts runs over frames: the fly-aways and falls end
    // (the prop is gone) only after some frames.
    for (const OptObjectRow_t<Prop_t>& row : g_aStreetRows) {
        const uint32_t t = row.type;
        const bool reacts = t == 20 || t == 30 || t == 90 || t == 91 || t == 230 || (t >= 162 && t <= 165) ||
                            t == 10 || t == 21 || t == 80 || t == 81 || t == 150;
        if (reacts) {
            EXPECT_GE(g_aStreetModels[row.modelIndex].model->GetLength(), 8) << "street type " << t;
        }
    }
    for (const Table& t : tables) FreeModelTable(t.rows, t.count);
}

TEST_F(DemoModelsTest, TheRidersEffectsFlyOutAndTheDustTrailsHaveASkinForEveryPuff)
{
    MessageCapture messages;
    for (const char* file : {"gl\\effect\\spark.qx3", "gl\\effect\\grass.qx3"}) {
        CQXModel model;
        model.LoadFile(file);
        model.Init();
        ASSERT_GT(model.GetLength(), 4) << file;
        // The pieces spread out from the wheel, then shrink away.
        const Extent start = SideView(&model, 0), middle = SideView(&model, (uint32_t)model.GetLength() / 2);
        EXPECT_GT(middle.right - middle.left, (start.right - start.left) * 2.0f) << file;
    }
    for (const char* file : {"gl\\effect\\dust_01.qx3", "gl\\effect\\dust_02.qx3"}) {
        CQXModel model;
        model.InitTexInclude(0);
        model.SetIsMtlAttr(0);
        model.LoadFile(file);
        model.Init();
        ASSERT_GT(model.GetLength(), 2) << file;
        // Puff i is drawn with skin i, for every i below the length.
        EXPECT_GE(model.GetTextureNum(), model.GetLength()) << file;
        const Extent first = SideView(&model, 0), last = SideView(&model, (uint32_t)model.GetLength() - 1);
        EXPECT_GT(last.top - last.bottom, first.top - first.bottom) << file;
    }
    EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
}

// The brake dust reads as dust: each puff is a soft cloud cut out of its
// square (its corners and edge let the road through), not a tile.
TEST_F(DemoModelsTest, TheDustPuffsAreCloudsCutOutOfTheirSquares)
{
    qx_Game_init();
    for (const char* file : {"gl\\effect\\dust_01.qx3", "gl\\effect\\dust_02.qx3"}) {
        CQXModel model;
        model.InitTexInclude(0);
        model.SetIsMtlAttr(0);
        model.LoadFile(file);
        model.Init();
        // From behind the rider, as the chase camera sees the trail: the
        // upright picture across the heading.
        for (uint32_t puff : {0u, 5u}) {
            qxt_ClearToOrtho(-4, 4, -3, 3, -20, 20);
            glRotatef(-90, 1, 0, 0);
            model.m_uiCurFrame = puff;
            model.SetTexture((unsigned short)puff);
            model.Draw();
            std::vector<unsigned char> px(640 * 480 * 4);
            glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            int lit = 0, soft = 0, x0 = 640, x1 = -1, y0 = 480, y1 = -1;
            for (int y = 0; y < 480; y++)
                for (int x = 0; x < 640; x++) {
                    const unsigned char* p = &px[(static_cast<size_t>(y) * 640 + x) * 4];
                    const int v = std::max(p[0], std::max(p[1], p[2]));
                    if (v < 8) continue;
                    lit++;
                    soft += v < 100;
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            ASSERT_GT(lit, 0) << file << " puff " << puff;
            const float box = static_cast<float>((x1 - x0 + 1) * (y1 - y0 + 1));
            EXPECT_LT(lit / box, 0.8f) << file << " puff " << puff;   // a square would fill its box
            EXPECT_GT(soft, lit / 20) << file << " puff " << puff;    // the edge fades out
        }
    }
}

// The cars, people and props are drawn unlit: their faces carry a light of
// their own, so a car's roof is brighter than its side in the same paint.
TEST_F(DemoModelsTest, TheCarsCarryTheirOwnShadingInTheirPaint)
{
    qx_Game_init();
    glDisable(GL_LIGHTING);
    LoadTable(g_aCarModels, CAR_MODEL_COUNT, "gl\\car\\");
    CQXModel* car = g_aCarModels[0].model;
    // The middle of the roof from above and of the left side from the
    // side: the body's paint, seen on two faces.
    auto middle = [&](bool fromAbove, float height) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SideView(car, 0, 0, 40.0f, fromAbove);
        glColor4f(1, 1, 1, 1);
        car->Draw();
        // 8 pixels a unit about the window's middle.
        return qxt_ReadPixel(320, fromAbove ? 240 : 240 + static_cast<int>(height * 8.0f));
    };
    const qxt_Pixel roof = middle(true, 0.0f);
    const qxt_Pixel side = middle(false, 0.9f);
    ASSERT_GT(roof.r, 60) << "the roof is the body's red";
    EXPECT_LT(side.r, roof.r * 0.85f) << int(side.r) << " against " << int(roof.r);
    EXPECT_GT(side.r, roof.r * 0.3f);
    EXPECT_LT(std::abs(int(side.g) * int(roof.r) - int(roof.g) * int(side.r)), 40 * 255)
        << "the same paint, darker";
    FreeModelTable(g_aCarModels, CAR_MODEL_COUNT);
}

// The direction arrow, loaded as the display loads it: an arrow with its
// head at +y (the display turns +y to the destination), lying wholly above
// the chase camera's eye at the height the display lifts it to (so it never
// hides the rider or the street ahead), seen from the side its tip higher
// than its tail (the arrow the eye sees while it points away), and drawn in
// the display's colour: seen from a little below and behind, as the chase
// camera sees it pointing away, faces in that colour whole and others
// darker in the same colour.
TEST_F(DemoModelsTest, TheDirectionArrowIsASolidTwoTonedArrowAboveTheEye)
{
    qx_Game_init();
    MessageCapture messages;
    CQXModel arrow;
    arrow.LoadFile((char*)"gl\\etc\\arrow\\arrow_ani.qx3");
    arrow.InitTexInclude(0);
    arrow.SetIsMtlAttr(1);
    arrow.Init();
    EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
    ASSERT_GE(arrow.GetLength(), 75);   // the arrow's bobbing, then the target mark

    // From above: a point at its +y end, a flat tail at its -y end, and a
    // head far wider than the tail.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-40, 40, -30, 30, -160, 160);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    arrow.m_uiCurFrame = 0;
    arrow.SetTexture(0);
    qxt_BeginFeedback(1 << 20);
    arrow.Draw();
    std::vector<std::pair<float, float>> corners;   // (x, y) in model units
    for (const qxt_FeedbackItem& it : qxt_EndFeedback())
        for (const qxt_FeedbackVertex& v : it.vertices) corners.push_back({(v.x - 320.0f) / 8.0f, (v.y - 240.0f) / 8.0f});
    ASSERT_FALSE(corners.empty());
    float minY = 1e9f, maxY = -1e9f, widest = 0.0f;
    for (const auto& c : corners) {
        minY = std::min(minY, c.second);
        maxY = std::max(maxY, c.second);
        widest = std::max(widest, std::fabs(c.first));
    }
    float tipWidth = 0.0f, tailWidth = 0.0f;
    for (const auto& c : corners) {
        if (c.second > maxY - 0.05f) tipWidth = std::max(tipWidth, std::fabs(c.first));
        if (c.second < minY + 0.05f) tailWidth = std::max(tailWidth, std::fabs(c.first));
    }
    EXPECT_GT(maxY, 1.5f);
    EXPECT_LT(tipWidth, 0.1f) << "no point at +y";
    EXPECT_GT(tailWidth, 0.2f) << "no tail at -y";
    EXPECT_GT(widest, tailWidth * 2.0f) << "no head";

    // From the side, at every frame of its bobbing: thick enough to be
    // seen, over the eye (the default camera puts the eye the target and
    // eye heights over the rider; the display lifts the arrow 9.3), and
    // rising towards its tip (in the side view +y runs to the left).
    const float eye = static_cast<float>(g_DefaultCameraSetup.targetHeight + g_DefaultCameraSetup.eyeHeight) - 9.3f;
    for (uint32_t f = 0; f <= 21; f++) {
        const Extent e = SideView(&arrow, f);
        EXPECT_GT((e.top - e.bottom) / 8.0f, 0.4f) << "frame " << f;
        EXPECT_GT((e.bottom - 240.0f) / 8.0f, eye + 0.5f) << "frame " << f;
    }
    {
        // The side view puts the model's +y to the right and its z up.
        SideView(&arrow, 0);
        qxt_BeginFeedback(1 << 20);
        arrow.Draw();
        float tipX = -1e9f, tipY = 0.0f, tailX = 1e9f;
        std::vector<qxt_FeedbackVertex> all;
        for (const qxt_FeedbackItem& it : qxt_EndFeedback())
            for (const qxt_FeedbackVertex& v : it.vertices) {
                all.push_back(v);
                if (v.x > tipX) {
                    tipX = v.x;
                    tipY = v.y;
                }
                tailX = std::min(tailX, v.x);
            }
        float tailTop = -1e9f;
        for (const qxt_FeedbackVertex& v : all)
            if (v.x < tailX + 0.5f) tailTop = std::max(tailTop, v.y);
        ASSERT_FALSE(all.empty());
        EXPECT_GT(tipY, tailTop + 0.5f * 8.0f) << "the tip does not rise";
    }

    // Seen from 10 degrees below and behind, as the chase camera sees it,
    // in the display's yellow, lighting off.
    glDisable(GL_LIGHTING);
    qxt_ClearToOrtho(-5, 5, -3.75f, 3.75f, -20, 20);
    glRotatef(-100, 1, 0, 0);   // past the side view: from below
    glRotatef(30, 0, 0, 1);
    glTranslatef(0, 0, 0.7f);
    glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
    arrow.m_uiCurFrame = 0;
    arrow.SetTexture(0);
    glColor4f(1.0f, 1.0f, 0.0f, 1.0f);   // as the display: its colour, then the skin, then the draw
    arrow.Draw();
    std::vector<unsigned char> px(640 * 480 * 4);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    int whole = 0, darker = 0, other = 0;
    for (size_t k = 0; k < px.size(); k += 4) {
        const int r = px[k], g = px[k + 1], b = px[k + 2];
        if (r < 8 && g < 8 && b < 8) continue;
        if (b > 40 || std::abs(r - g) > 12) other++;
        else if (r > 240) whole++;
        else if (r > 30 && r < 200) darker++;
    }
    EXPECT_GT(whole, 500) << "no face in the display's colour";
    EXPECT_GT(darker, 500) << "no darker face";
    EXPECT_LT(other, (whole + darker) / 50) << "colours the display did not give";
}

TEST_F(DemoModelsTest, TheRidersRowsMoveTheFigureAsTheySay)
{
    ModelEntry_t* models = g_apPlayerModels[0];
    LoadTable(models, 2, "gl\\char\\player\\");
    for (int foot = 0; foot < 2; foot++) {
        CQXModel* model = models[foot].model;
        const PlayerAnimRow_t* rows = g_apPlayerAnimRows[0][foot];
        const Extent ride = SideView(model, (uint32_t)rows[PLAYER_ROW_RIDE].start);
        ASSERT_GT(ride.triangles, 100);
        const float height = ride.top - ride.bottom;
        // A rider of about five units, standing on the ground.
        EXPECT_GT(height, 4.0f / 80.0f * 640.0f);
        EXPECT_LT(height, 7.0f / 60.0f * 480.0f);
        // The crash lies the rider down on the road.
        const Extent crash = SideView(model, (uint32_t)RowFrame(rows[PLAYER_ROW_CRASH], 0.5f));
        EXPECT_LT(crash.top - crash.bottom, height * 0.6f) << "foot " << foot;
        // The coast crouches, the stand keeps the height.
        const Extent coast = SideView(model, (uint32_t)rows[PLAYER_ROW_COAST].end);
        EXPECT_LT(coast.top, ride.top - 2.0f) << "foot " << foot;
        // A trick's flip turns the figure upside down half way: the top of
        // the head is no longer the highest point above the deck's middle.
        const Extent flip = SideView(model, (uint32_t)RowFrame(rows[PLAYER_ROW_TRICK_C], 0.5f));
        EXPECT_GT(flip.bottom, ride.bottom + 2.0f) << "the flip leaves the road, foot " << foot;
        // The kick steps down to the road: the lowest point of the stroke
        // lies below the deck-standing ride's feet, so the extent changes.
        int changed = 0;
        for (int f = rows[PLAYER_ROW_STROKE].start; f <= rows[PLAYER_ROW_STROKE].end; f++) {
            const Extent e = SideView(model, (uint32_t)f);
            if (e.top < ride.top - 1.0f || e.left < ride.left - 1.0f || e.right > ride.right + 1.0f) changed++;
        }
        EXPECT_GT(changed, 3) << "foot " << foot;
    }
    FreeModelTable(models, 2);
}

}   // namespace
