// Tests of the scene map's drawing passes on the real GL context: what the
// near, far and alpha passes draw from the current way's visibility record
// (read back with GL's feedback mode), the rectangle and frustum tests, LOD
// levels, subtree walks, material display lists and culling, and the
// variants without a caller in the game (display-list walks, clipped drawing).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ImageWriters.h"
#include "QXGL.h"   // qx_SetBatchedDrawing
#include "SceneMapTestKit.h"

namespace {

// The world square the tests look at: an orthographic view straight down
// onto x and y in -2000 to 2000.
const float WORLD = 2000.0f;

// A scene map with the drawing walks opened to the tests.
class DrawMap : public TestSceneMap {
public:
    using CQXRenderMap::CalcVisibilityLength;
    using CQXRenderMap::CalcVisibilityLength2;
    using CQXRenderMap::DrawObjListClip;
    using CQXRenderMap::GetLodLevelData;
    using CQXRenderMap::IsMaxAndMinValue;
    using CQXRenderMap::NodeEnum;
    using CQXRenderMap::NodeEnumDummy;
    using CQXRenderMap::NodeEnumTree;
    using CQXRenderMap::NodeProcessTree;
};

// A map being written, with the node-list index of every node it names.
struct City {
    MapWriter map;
    std::vector<std::string> names;

    // A small triangle around (x, y) at height 0, counter-clockwise seen
    // from above (clockwise on request), whose node stands at (x, y).
    City& tri(const std::string& name, float x, float y, uint16_t mtl = 0,
              const std::string& parent = "Scene Root", bool clockwise = false)
    {
        names.push_back(name);
        std::vector<uint32_t> faces = clockwise ? std::vector<uint32_t>{ 0, 2, 1 }
                                                : std::vector<uint32_t>{ 0, 1, 2 };
        map.mesh(name, { x - 10, y - 10, 0, x + 10, y - 10, 0, x, y + 10, 0 }, faces, mtl, parent);
        return at(x, y);
    }
    // The node written last stands at (x, y) with an identity pivot; its
    // vertices stay where they are (identity local transform).
    City& at(float x, float y)
    {
        qxt_PlaceNode(map, { x, y, 0 });
        return *this;
    }
    City& way(int number, float x0, float y0, float x1, float y1)
    {
        char n[16];
        std::snprintf(n, sizeof(n), "WAY_%04d", number);
        names.push_back(n);
        map.way(number, x0, y0, x1, y1, 0);
        return *this;
    }
    City& helper(const std::string& name, const std::string& parent = "Scene Root")
    {
        names.push_back(name);
        map.helper(name, { 0, 0, 0 }, parent);
        return *this;
    }
    int operator[](const std::string& name) const
    {
        for (size_t i = 0; i < names.size(); i++)
            if (names[i] == name)
                return (int)i;
        ADD_FAILURE() << "no node " << name;
        return -1;
    }
};

// A record of six lists: way near, way far, solid near, solid far, alpha,
// collision.
qxt_BinRecord Record(int way, std::vector<int32_t> wayNear, std::vector<int32_t> wayFar = {},
                     std::vector<int32_t> solidNear = {}, std::vector<int32_t> solidFar = {},
                     std::vector<int32_t> alpha = {})
{
    return { way, { wayNear, wayFar, solidNear, solidFar, alpha, {} } };
}

class MapDrawTest : public SceneMapTest {
protected:
    void SetUp() override
    {
        SceneMapTest::SetUp();
        glViewport(0, 0, 640, 480);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-WORLD, WORLD, -WORLD, WORLD, -100000.0, 100000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        m_camera = CQXVector(0, -100, 50);
        m_target = CQXVector(0, 0, 0);
        m_player = CQXVector(0, 0, 0);
    }

    // Loads the city with its visibility file and stands on way.
    void LoadCity(DrawMap& m, City& city, const std::vector<int32_t>& types,
                  const std::vector<qxt_BinRecord>& records, int way = 0)
    {
        WriteFile("gl/map/city.bin", qxt_BinFile(types, records));
        Load(m, city.map, 1);
        ASSERT_EQ(m.GetIsMspFile(), 1);
        m.m_sCurWayIndex = (int16_t)way;
    }

    // The frame's update: camera (0, -100, 50) looking at the origin (a
    // heading near 0: the view runs along +y), the player at the origin,
    // the game's ranges; the culling frustum of the game's run start.
    void Update(DrawMap& m)
    {
        m.SetCameraClipFar(1800.0f, 4.0f, 70.0f);
        m_update = { &m_camera, &m_target, &m_player, 1200.0f, 500.0f, 250.0f, 0 };
        m.SetUpdate(&m_update);
    }

    // The nodes drawn by f, one name per triangle in drawing order: each
    // triangle's centre read back from feedback is matched to the node
    // whose triangle stands there.
    template <class F>
    std::vector<std::string> Drawn(DrawMap& m, F f)
    {
        qxt_BeginFeedback();
        f();
        bool ok = true;
        std::vector<qxt_FeedbackItem> items = qxt_EndFeedback(&ok);
        EXPECT_TRUE(ok);
        m_items = items;
        std::vector<std::string> out;
        for (const qxt_FeedbackItem& it : items) {
            if (it.token != GL_POLYGON_TOKEN || it.vertices.size() != 3)
                continue;
            float x = 0, y = 0;
            for (const qxt_FeedbackVertex& v : it.vertices) {
                x += v.x / 3.0f;
                y += v.y / 3.0f;
            }
            out.push_back(NodeAt(m, x / 640.0f * 2 * WORLD - WORLD, y / 480.0f * 2 * WORLD - WORLD));
        }
        return out;
    }

    // The mesh whose first three vertices have their centre near (x, y).
    std::string NodeAt(DrawMap& m, float x, float y)
    {
        for (CNodeObject* n : *m.m_pNodeList) {
            if (n->m_sNodeType != QX_NODE_MESH)
                continue;
            CMesh* mesh = static_cast<CMesh*>(n);
            if (mesh->m_uiVertexNum < 3)
                continue;
            float cx = 0, cy = 0;
            for (int k = 0; k < 3; k++) {
                cx += mesh->m_pVertex[k * 3] / 3.0f;
                cy += mesh->m_pVertex[k * 3 + 1] / 3.0f;
            }
            if (std::fabs(cx - x) < 8 && std::fabs(cy - y) < 8)
                return n->m_pNodeName;
        }
        return "?";
    }

    // The textures of the batching cases: stone and brick (RGB), glass
    // (RGBA, alpha from 0 to 255, its first texel 255 and its second 0) and
    // solid (RGBA, alpha 255 everywhere).
    void WriteBatchTextures()
    {
        WriteFile("Image/stone.tga", qxt_MakeTGA(4, 4, 24, qxt_Pattern(48, 3)));
        WriteFile("Image/brick.tga", qxt_MakeTGA(4, 4, 24, qxt_Pattern(48, 7)));
        std::string glass = qxt_Pattern(64, 11);
        glass[3] = '\xff';
        glass[7] = '\0';
        WriteFile("Image/glass.tga", qxt_MakeTGA(4, 4, 32, glass));
        std::string solid = qxt_Pattern(64, 13);
        for (size_t i = 3; i < solid.size(); i += 4)
            solid[i] = '\xff';
        WriteFile("Image/solid.tga", qxt_MakeTGA(4, 4, 32, solid));
    }

    CQXVector m_camera, m_target, m_player;
    MAP_UPDATA_t m_update;
    std::vector<qxt_FeedbackItem> m_items;
};

using Names = std::vector<std::string>;

}   // namespace

// ---- the passes ------------------------------------------------------------

TEST_F(MapDrawTest, NearPassTestsTheRectangleFarPassTheFrustum)
{
    City c;
    c.way(1, -50, -50, 50, 50)
        .tri("nearIn", 0, 300)
        .at(0, 300)   // ahead, inside the rectangle
        .tri("nearBehind", 0, -400)
        .at(0, -400)   // 400 behind: outside
        .tri("nearSide", 600, 100)
        .at(600, 100)   // 600 to the side: outside
        .tri("farIn", -100, 900)
        .at(-100, 900)   // in front of the pulled-back camera
        .tri("farBehind", 0, -1500)
        .at(0, -1500)   // behind it
        .tri("farSide", 1500, 600)
        .at(1500, 600);   // beyond its side planes
    DrawMap m;
    LoadCity(m, c, { 7 },
             { Record(c["WAY_0001"], { c["nearIn"], c["nearBehind"], c["nearSide"] },
                      { c["farIn"], c["farBehind"], c["farSide"] }) });
    Update(m);
    m.m_usTotVertsNum = 5;
    m.m_usTotFaceNum = 6;
    m.m_uiUnused = 9;

    EXPECT_EQ(Drawn(m, [&] { m.Draw(); }), Names({ "nearIn", "farIn" }));
    EXPECT_EQ(m.GetMsp_WayType(), 7);
    EXPECT_EQ(m.m_iVisibleMode, 2);
    EXPECT_EQ(m.GetTotVertsNumber(), 0);
    EXPECT_EQ(m.GetTotFaceNumber(), 0);
    EXPECT_EQ(m.m_uiUnused, 0u);
    // Drawn nodes are flagged; the others keep their flag as it was.
    EXPECT_EQ(m.Node(c["nearIn"])->GetFlagIsDraw(), 1);
    EXPECT_EQ(m.Node(c["farIn"])->GetFlagIsDraw(), 1);
    m.Node(c["farSide"])->SetFlagIsDraw(0);
    m.Draw();
    EXPECT_EQ(m.Node(c["farSide"])->GetFlagIsDraw(), 0);
    // The frustum of the last Draw answers the inline test.
    CQXVector in(-100, 900, 0), behind(0, -1500, 0);
    EXPECT_NE(m.GetInsideViewFrustum(in), 0);
    EXPECT_EQ(m.GetInsideViewFrustum(behind), 0);
    // The modelview, the client arrays and texturing as Draw leaves them.
    EXPECT_TRUE(qxt_IsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY) && glIsEnabled(GL_NORMAL_ARRAY) &&
                glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(qxt_GetInt(GL_MODELVIEW_STACK_DEPTH), 1);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(MapDrawTest, LodLevelOneDrawsNearOnlyAndLevelTwoFarOnly)
{
    City c;
    c.way(1, -50, -50, 50, 50)
        .tri("LV1_a", 0, 300)
        .at(0, 300)
        .tri("LV2_b", 0, 400)
        .at(0, 400)
        .tri("c", 0, 500)
        .at(0, 500);
    DrawMap m;
    const std::vector<int32_t> all = { c["LV1_a"], c["LV2_b"], c["c"] };
    LoadCity(m, c, {}, { Record(c["WAY_0001"], all, all) });
    Update(m);
    EXPECT_EQ(Drawn(m, [&] { m.Draw(); }), Names({ "LV1_a", "c", "LV2_b", "c" }));
    // No way type for the record: the way type stays as it was.
    EXPECT_EQ(m.GetMsp_WayType(), 0);
}

TEST_F(MapDrawTest, AChildListedInAWayListIsAlwaysVisible)
{
    City c;
    c.way(1, -50, -50, 50, 50).helper("GRP_parent");
    // Both children stand far outside the rectangle and the frustum.
    c.tri("kid", 0, 700, 0, "GRP_parent").at(5000, 5000);
    c.tri("LV2_kid", 0, 800, 0, "GRP_parent").at(5000, 5000);
    DrawMap m;
    LoadCity(m, c, {}, { Record(c["WAY_0001"], { c["kid"], c["LV2_kid"] }, { c["kid"], c["LV2_kid"] }) });
    Update(m);
    // A child's visible value is 1 in both passes, so level 2 never draws.
    EXPECT_EQ(Drawn(m, [&] { m.Draw(); }), Names({ "kid", "kid" }));
}

TEST_F(MapDrawTest, SolidSubtreesShareTheirVisibility)
{
    City c;
    c.way(1, -50, -50, 50, 50);
    // Visible root in the far pass (value 2) with its children in order.
    c.helper("GRP_root").at(0, 600);
    c.tri("LV2_before", -300, 600, 0, "GRP_root");
    c.tri("ABC_JP0_jump", -100, 600, 0, "GRP_root");   // a jump node: value 1 from here
    c.tri("LV2_after", 100, 600, 0, "GRP_root");
    c.tri("LV1_after", 300, 600, 0, "GRP_root");
    // A root outside the rectangle: its whole subtree is skipped.
    c.helper("GRP_away").at(3000, 3000);
    c.tri("hidden", 0, 200, 0, "GRP_away");
    // A visible root in the near pass.
    c.helper("GRP_near").at(0, 100);
    c.tri("m", -200, 100, 0, "GRP_near");
    DrawMap m;
    LoadCity(m, c, {},
             { Record(c["WAY_0001"], {}, {}, { c["GRP_away"], c["GRP_near"] }, { c["GRP_root"] }) });
    Update(m);
    EXPECT_EQ(Drawn(m, [&] { m.Draw(); }),
              Names({ "m", "LV2_before", "ABC_JP0_jump", "LV1_after" }));
    EXPECT_EQ(m.Node(c["GRP_root"])->GetFlagIsDraw(), 1);
    EXPECT_EQ(m.Node(c["LV2_after"])->GetFlagIsDraw(), 0);
}

TEST_F(MapDrawTest, ListsDrawAsTheyStandAtEachFrameAndRootsPassOnTheirValue)
{
    City c;
    c.way(1, -50, -50, 50, 50);
    c.tri("away", 0, 100).at(3000, 3000);   // outside the rectangle
    c.tri("seen", 0, 300).at(0, 300);       // inside it
    c.helper("GRP_parent").at(5000, 5000);
    c.tri("kid", 0, 500, 0, "GRP_parent").at(5000, 5000);
    DrawMap m;
    LoadCity(m, c, {}, { Record(c["WAY_0001"], {}, {}, { c["away"], c["kid"], c["seen"], c["kid"] }) });
    Update(m);
    // A child listed as a root takes the value the root before it left.
    for (int frame = 0; frame < 2; frame++)
        EXPECT_EQ(Drawn(m, [&] { m.Draw(); }), Names({ "seen", "kid" })) << "frame " << frame;

    // Lists changed between frames are walked as they are now, whether
    // their length changed or not.
    MspNodeList_t* rec = (*m.m_pMspList)[0];
    rec->solidNear->assign({ c["seen"], c["away"], c["kid"], c["kid"] });
    EXPECT_EQ(Drawn(m, [&] { m.Draw(); }), Names({ "seen" }));
    rec->wayNear->push_back(c["kid"]);
    EXPECT_EQ(Drawn(m, [&] { m.Draw(); }), Names({ "kid", "seen" }));
    rec->solidNear->assign({ c["seen"], c["kid"] });
    EXPECT_EQ(Drawn(m, [&] { m.Draw(); }), Names({ "kid", "seen", "kid" }));
}

TEST_F(MapDrawTest, ADeepChainOfGroupsDrawsWithoutExhaustingTheMatrixStack)
{
    City c;
    c.way(1, -50, -50, 50, 50);
    c.helper("GRP_0").at(0, 100);
    const int depth = 200;
    for (int i = 1; i < depth; i++)
        c.helper("GRP_" + std::to_string(i), "GRP_" + std::to_string(i - 1));
    c.tri("leaf", 0, 300, 0, "GRP_" + std::to_string(depth - 1));
    DrawMap m;
    LoadCity(m, c, {}, { Record(c["WAY_0001"], {}, {}, { c["GRP_0"] }) });
    Update(m);
    EXPECT_EQ(Drawn(m, [&] { m.Draw(); }), Names({ "leaf" }));
    EXPECT_EQ(qxt_GetInt(GL_MODELVIEW_STACK_DEPTH), 1);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(MapDrawTest, AlphaPassDrawsItsListInOrderUnderTheViewOfDraw)
{
    City c;
    c.way(1, -50, -50, 50, 50)
        .tri("ALP_1", 0, 300)
        .at(0, 300)
        .tri("ALP_2", 0, 500)
        .at(0, 500)
        .tri("ALP_far", 0, 1500)
        .at(0, 1500)   // beyond the rectangle
        .tri("solid", 200, 300)
        .at(200, 300);
    DrawMap m;
    LoadCity(m, c, {},
             { Record(c["WAY_0001"], { c["solid"] }, {}, {}, {},
                      { c["ALP_2"], c["ALP_far"], c["ALP_1"] }) });
    Update(m);
    EXPECT_EQ(Drawn(m, [&] { m.Draw(); }), Names({ "solid" }));
    // Between the passes the caller's modelview moves; the alpha pass keeps
    // the one Draw captured.
    glTranslatef(700, 0, 0);
    EXPECT_EQ(Drawn(m, [&] { m.DrawAlpha(); }), Names({ "ALP_2", "ALP_1" }));
    EXPECT_EQ(m.m_iVisibleMode, 1);
    EXPECT_EQ(qxt_GetInt(GL_MODELVIEW_STACK_DEPTH), 1);
}

TEST_F(MapDrawTest, TheWayHitChoosesTheRecordAndTheWayType)
{
    City c;
    c.way(1, -50, -50, 50, 50).way(2, 950, -50, 1050, 50).tri("one", 0, 300).at(0, 300).tri("two", 100, 300).at(100, 300).tri("three", 200, 300).at(200, 300);
    DrawMap m;
    // Way 2 has two records: the first is used. Only record 0 has a way type.
    LoadCity(m, c, { 7 },
             { Record(c["WAY_0001"], { c["one"] }), Record(c["WAY_0002"], { c["two"] }),
               Record(c["WAY_0002"], { c["three"] }) },
             -1);
    Update(m);
    EXPECT_TRUE(Drawn(m, [&] { m.Draw(); }).empty());   // no way hit yet

    // A ground probe onto a way makes it the current way.
    const CQXVector up2(1000, 0, 50), down2(1000, 0, -50), up1(0, 0, 50), down1(0, 0, -50);
    ASSERT_EQ(m.CheckCollision(up2, down2, 0).result, 0);
    EXPECT_EQ(m.m_sCurWayIndex, c["WAY_0002"]);
    EXPECT_EQ(Drawn(m, [&] { m.Draw(); }), Names({ "two" }));
    EXPECT_EQ(m.GetMsp_WayType(), 0);

    ASSERT_EQ(m.CheckCollision(up1, down1, 0).result, 0);
    EXPECT_EQ(Drawn(m, [&] { m.Draw(); }), Names({ "one" }));
    EXPECT_EQ(m.GetMsp_WayType(), 7);

    // A record without a way type leaves the type of the record drawn before.
    ASSERT_EQ(m.CheckCollision(up2, down2, 0).result, 0);
    EXPECT_EQ(Drawn(m, [&] { m.Draw(); }), Names({ "two" }));
    EXPECT_EQ(m.GetMsp_WayType(), 7);
}

// Entries are node indices by their low 16 bits (as the collision walks
// take them); one whose low 16 bits are no index of the node list is
// skipped.
TEST_F(MapDrawTest, EntriesTakeTheirLow16BitsAndOthersAreSkipped)
{
    City c;
    c.way(1, -50, -50, 50, 50)
        .tri("a", 0, 300)
        .at(0, 300)
        .tri("b", 100, 300)
        .at(100, 300)
        .tri("s", 200, 300)
        .at(200, 300);
    DrawMap m;
    const int32_t a = c["a"], b = c["b"], s = c["s"];
    // -1 and -5 are 0xFFFF and 0xFFFB, 70000 is 4464: none is a node; 65536 + a
    // and 0x20000 + s have the low 16 bits of a and s.
    LoadCity(m, c, {},
             { Record(c["WAY_0001"], { -1, a, 999, 65536 + a, b }, { 70000 }, { -5, 0x20000 + s, 4000 }, {},
                      { 12345, 65536 + b, a }) });
    Update(m);
    EXPECT_EQ(Drawn(m, [&] { m.Draw(); }), Names({ "a", "a", "b", "s" }));
    EXPECT_EQ(Drawn(m, [&] { m.DrawAlpha(); }), Names({ "b", "a" }));
}

TEST_F(MapDrawTest, WithoutAVisibilityFileNothingIsDrawn)
{
    City c;
    c.way(1, -50, -50, 50, 50).tri("a", 0, 300).at(0, 300);
    DrawMap m;
    Load(m, c.map, 1);   // no .bin beside the map
    ASSERT_EQ(m.GetIsMspFile(), 0);
    ASSERT_EQ(m.CheckCollision(CQXVector(0, 0, 50), CQXVector(0, 0, -50), 0).result, 0);
    Update(m);
    EXPECT_TRUE(Drawn(m, [&] {
                    m.Draw();
                    m.DrawAlpha();
                    m.DrawMDN(0);
                }).empty());
    EXPECT_EQ(qxt_GetInt(GL_MODELVIEW_STACK_DEPTH), 1);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// ---- the rectangle -----------------------------------------------------------

TEST_F(MapDrawTest, TheHeadingPicksTheRectangle)
{
    DrawMap m;
    CQXVector player(1000, 2000, 5);
    m.SetPlayerPos(player, 1200.0f, 500.0f, 250.0f);
    m.m_iVisibleMode = 1;
    struct Case {
        float heading;
        float lx, ly, hx, hy;   // the rectangle around the player
    };
    const Case cases[] = {
        { 0.0f, -500, -250, 500, 1200 },   // along +y
        { -45.0f, -500, -250, 500, 1200 },
        { 44.9f, -500, -250, 500, 1200 },
        { 45.0f, -1200, -500, 250, 500 },   // along -x
        { 134.9f, -1200, -500, 250, 500 },
        { -135.0f, -250, -500, 1200, 500 },   // along +x
        { -45.1f, -250, -500, 1200, 500 },
        { 135.0f, -500, -1200, 500, 250 },   // along -y
        { 180.0f, -500, -1200, 500, 250 },
        { -180.0f, -500, -1200, 500, 250 },
        { -135.1f, -500, -1200, 500, 250 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.heading);
        m.m_fCameraAngle = k.heading;
        const float X = player.x, Y = player.y;
        EXPECT_EQ(m.CalcVisibilityLength(CQXVector(X + k.lx + 1, Y + k.ly + 1, 900)), 1);
        EXPECT_EQ(m.CalcVisibilityLength(CQXVector(X + k.hx - 1, Y + k.hy - 1, -900)), 1);
        // On an edge is outside.
        EXPECT_EQ(m.CalcVisibilityLength(CQXVector(X + k.lx, Y, 5)), 0);
        EXPECT_EQ(m.CalcVisibilityLength(CQXVector(X + k.hx, Y, 5)), 0);
        EXPECT_EQ(m.CalcVisibilityLength(CQXVector(X, Y + k.ly, 5)), 0);
        EXPECT_EQ(m.CalcVisibilityLength(CQXVector(X, Y + k.hy, 5)), 0);
        // The rectangle is kept in the front box (z unchanged).
        EXPECT_VEC_NEAR(m.m_vFrontMin, X + k.lx, Y + k.ly, 5, 1e-3);
        EXPECT_VEC_NEAR(m.m_vFrontMax, X + k.hx, Y + k.hy, 5, 1e-3);
    }
    // No heading: nothing is visible and the front box stays.
    m.m_fCameraAngle = 190.0f;
    EXPECT_EQ(m.CalcVisibilityLength(player), 0);
    m.m_fCameraAngle = NAN;
    EXPECT_EQ(m.CalcVisibilityLength(player), 0);
    EXPECT_VEC_NEAR(m.m_vFrontMin, 500, 800, 5, 1e-3);
}

TEST_F(MapDrawTest, SquareTestsAndLodLevelByDistance)
{
    City c;
    c.tri("near", 0, 0).at(150, -150).tri("edge", 0, 0).at(200, 0);
    DrawMap m;
    Load(m, c.map);
    CQXVector player(0, 0, 0);
    m.SetPlayerPos(player, 1, 1, 1);
    EXPECT_EQ(m.CalcVisibilityLength2(CQXVector(99, -99, 1000), 100.0f), 1);
    EXPECT_EQ(m.CalcVisibilityLength2(CQXVector(100, 0, 0), 100.0f), 0);
    EXPECT_EQ(m.GetLodLevelData(m.Node(0)), 1);   // the LOD range is 200
    EXPECT_EQ(m.GetLodLevelData(m.Node(1)), 2);
    m.SetLodLength(100);
    EXPECT_EQ(m.GetLodLevelData(m.Node(0)), 2);
    EXPECT_EQ(m.IsMaxAndMinValue(CQXVector(0.5f, -0.5f, 0.9f), -1, 1), 1);
    EXPECT_EQ(m.IsMaxAndMinValue(CQXVector(0.5f, -1.0f, 0.9f), -1, 1), 0);
}

// ---- meshes and materials ------------------------------------------------------

namespace {

// A mesh node of one triangle around (x, y) with the material ids given.
void MultiMaterialTri(City& c, const std::string& name, float x, float y,
                      const std::vector<uint16_t>& ids)
{
    c.names.push_back(name);
    ChunkWriter& w = c.map.chunks();
    w.mesh(name, "Scene Root");
    w.nodeTM(qxt_NodeTM({ x, y, 0 })).localTM(qxt_NodeTM({ 0, 0, 0 })).pivotOffset(qxt_PivotTranslate());
    w.mapInfo(3, 1).vertices({ x - 10, y - 10, 0, x + 10, y - 10, 0, x, y + 10, 0 }).faces({ 0, 1, 2 });
    w.faceNormals().smoothNormals();
    w.tvertices({ 0, 0, 0, 1, 0, 0, 0, 1, 0 }).tfaces({ 0, 1, 2 });
    if (!ids.empty())
        w.mtlList(ids);
    for (uint16_t id : ids)
        w.faceMtl(id, { 0 });
}

// A material of the given diffuse colour; with a texture file when given.
void Material(City& c, const std::string& name, float r, float g, float b, int16_t twoSide,
              const std::string& texture = std::string())
{
    ChunkWriter::Material mtl;
    mtl.name = name;
    mtl.diffuse[0] = r;
    mtl.diffuse[1] = g;
    mtl.diffuse[2] = b;
    mtl.twoSide = twoSide;
    c.map.chunks().material(mtl);
    if (!texture.empty())
        c.map.chunks().texture(texture);
}

}   // namespace

TEST_F(MapDrawTest, MeshesDrawInTheirMaterialsDisplayList)
{
    WriteFile("Image/stone.tga", qxt_MakeTGA(2, 2, 24, qxt_Pattern(12)));
    for (int attr = 0; attr < 2; attr++) {
        SCOPED_TRACE(attr);
        City c;
        Material(c, "red", 1, 0, 0, 0);                  // 0
        Material(c, "stone", 0, 1, 0, 0, "stone.tga");   // 1
        c.way(1, -50, -50, 50, 50)
            .tri("plain", 0, 300, 0)
            .at(0, 300)
            .tri("textured", 100, 300, 1)
            .at(100, 300)
            .tri("missing", 200, 300, 7)
            .at(200, 300);   // a material the map lacks
        MultiMaterialTri(c, "none", 300, 300, {});
        MultiMaterialTri(c, "several", 400, 300, { 0, 1 });
        c.map.wall("CPH_hidden", -100, 300, -100, 320, -10, 10);
        c.names.push_back("CPH_hidden");
        qxt_PlaceNode(c.map, { -100, 310, 0 });
        DrawMap m;
        m.SetIsMtlAttr((unsigned char)attr);
        LoadCity(m, c, {},
                 { Record(c["WAY_0001"], { c["plain"], c["textured"], c["missing"], c["none"],
                                           c["several"], c["CPH_hidden"] }) });
        Update(m);
        glColor4f(0, 0, 1, 1);
        // Hidden collision planes and meshes of several materials are not drawn.
        ASSERT_EQ(Drawn(m, [&] { m.Draw(); }), Names({ "plain", "textured", "missing", "none" }));
        auto colour = [&](size_t i) {
            const qxt_FeedbackVertex& v = m_items[i].vertices[0];
            return std::vector<float>({ v.r, v.g, v.b });
        };
        if (attr == 0) {
            EXPECT_EQ(colour(0), std::vector<float>({ 1, 0, 0 }));   // the diffuse colour
            EXPECT_EQ(colour(1), std::vector<float>({ 1, 1, 1 }));   // white under a texture
        } else {
            // The lists leave the colour alone.
            EXPECT_EQ(colour(0), std::vector<float>({ 0, 0, 1 }));
            EXPECT_EQ(colour(1), std::vector<float>({ 0, 0, 1 }));
        }
        // The textured mesh's texture coordinates go with its corners.
        EXPECT_FLOAT_EQ(m_items[1].vertices[0].s, 90.0f);
        EXPECT_FLOAT_EQ(m_items[1].vertices[0].t, 290.0f);
        // The last list called bound the stone texture; texturing is on again.
        EXPECT_EQ((GLuint)qxt_GetInt(GL_TEXTURE_BINDING_2D), m.m_pMaterialList->back()->m_uiTextureID);
        EXPECT_TRUE(qxt_IsEnabled(GL_TEXTURE_2D));
    }
}

TEST_F(MapDrawTest, MeshesInARowKeepTheirOwnMaterialsAndThoseOutOfViewDrawNothing)
{
    City c;
    Material(c, "red", 1, 0, 0, 0);    // 0
    Material(c, "blue", 0, 0, 1, 0);   // 1
    // A triangle whose corners all lie beyond the far plane, and one that
    // reaches past the right edge of the view, both standing inside the
    // near rectangle.
    auto place = [&](const std::string& name, std::vector<float> v) {
        c.names.push_back(name);
        c.map.mesh(name, v, { 0, 1, 2 }, 0, "Scene Root");
        c.at(0, 300);
    };
    c.way(1, -50, -50, 50, 50)
        .tri("a0", 0, 300, 0)
        .tri("a1", 100, 300, 0);
    place("beyond", { 200, 300, 200000, 220, 300, 200000, 210, 320, 200000 });
    c.tri("b0", 300, 300, 1).tri("a2", 400, 300, 0);
    place("edge", { 1990, 300, 0, 2030, 300, 0, 1990, 330, 0 });
    c.tri("a3", 0, 500, 0);
    DrawMap m;
    LoadCity(m, c, {},
             { Record(c["WAY_0001"], { c["a0"], c["a1"], c["beyond"], c["b0"], c["a2"], c["edge"], c["a3"] }) });
    Update(m);
    const int depth = qxt_GetInt(GL_MODELVIEW_STACK_DEPTH);
    const Names drawn = Drawn(m, [&] { m.Draw(); });
    // The cut triangle comes back in pieces at the right edge of the window;
    // nothing comes from beyond the far plane.
    Names whole;
    size_t pieces = 0;
    for (const std::string& name : drawn) {
        if (name != "?" && name != "edge")
            whole.push_back(name);
    }
    for (const qxt_FeedbackItem& it : m_items) {
        bool right = true;
        for (const qxt_FeedbackVertex& v : it.vertices)
            right = right && v.x > 630.0f;
        pieces += right ? 1 : 0;
    }
    EXPECT_EQ(whole, Names({ "a0", "a1", "b0", "a2", "a3" }));
    EXPECT_GE(pieces, 1u);
    ASSERT_EQ(m_items.size(), 5 + pieces);
    // Every triangle in its own mesh's colour: only the third is blue.
    for (size_t i = 0; i < m_items.size(); i++) {
        const qxt_FeedbackVertex& v = m_items[i].vertices[0];
        const std::vector<float> colour = i == 2 ? std::vector<float>({ 0, 0, 1 }) : std::vector<float>({ 1, 0, 0 });
        EXPECT_EQ(std::vector<float>({ v.r, v.g, v.b }), colour) << i;
    }
    EXPECT_EQ(qxt_GetInt(GL_MODELVIEW_STACK_DEPTH), depth);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    EXPECT_TRUE(qxt_IsEnabled(GL_TEXTURE_2D));
}

// A mesh all of whose corners lie outside the view, each beyond another
// edge, may still cover part of the window: here its corners lie right of
// it, below it and beyond both, and the triangle covers the window's
// lower-right corner. Only a mesh whose corners all lie beyond one and the
// same edge is left out.
TEST_F(MapDrawTest, AMeshWithItsCornersBeyondDifferentEdgesIsStillDrawn)
{
    struct Case {
        const char* what;
        std::vector<float> corners;
        bool drawn;
    };
    const Case cases[] = {
        { "right, below, and right and below: covers the lower-right corner",
          { 2100, -1800, 0, 1800, -2100, 0, 2100, -2100, 0 },
          true },
        { "the same corners in the other order",
          { 2100, -2100, 0, 1800, -2100, 0, 2100, -1800, 0 },
          true },
        { "all three right of the window", { 2100, -1800, 0, 2300, -2100, 0, 2100, -2100, 0 }, false },
        { "all three below the window", { 1800, -2100, 0, 1900, -2300, 0, 2100, -2100, 0 }, false },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        City c;
        Material(c, "red", 1, 0, 0, 0);
        c.way(1, -50, -50, 50, 50);
        c.names.push_back("corner");
        c.map.mesh("corner", k.corners, { 0, 1, 2 }, 0, "Scene Root");
        c.at(0, 300);   // the node stands inside the near rectangle
        DrawMap m;
        LoadCity(m, c, {}, { Record(c["WAY_0001"], { c["corner"] }) });
        Update(m);
        Drawn(m, [&] { m.Draw(); });
        // What comes back lies in the window's lower-right corner.
        size_t inCorner = 0;
        for (const qxt_FeedbackItem& it : m_items) {
            bool corner = it.token == GL_POLYGON_TOKEN && !it.vertices.empty();
            for (const qxt_FeedbackVertex& v : it.vertices)
                corner = corner && v.x > 620.0f && v.y < 20.0f;
            inCorner += corner ? 1 : 0;
        }
        EXPECT_EQ(inCorner, m_items.size());
        EXPECT_EQ(!m_items.empty(), k.drawn);
    }
}

// A mesh left out because it lies wholly outside the view still leaves GL's
// current normal as drawing its triangles would: the smooth normal of its
// last corner, not that of the mesh drawn before it.
TEST_F(MapDrawTest, AMeshOutsideTheViewLeavesItsLastCornersNormal)
{
    City c;
    Material(c, "red", 1, 0, 0, 0);
    c.way(1, -50, -50, 50, 50).tri("flat", 0, 300, 0);
    // Right of the window and tilted: its normal leans toward -x.
    c.names.push_back("gone");
    c.map.mesh("gone", { 2500, 300, 0, 2600, 300, 100, 2500, 400, 0 }, { 0, 1, 2 }, 0, "Scene Root");
    c.at(100, 300);
    DrawMap m;
    LoadCity(m, c, {}, { Record(c["WAY_0001"], { c["flat"], c["gone"] }) });
    Update(m);
    float* n = nullptr;
    ASSERT_EQ(m.Mesh(c["gone"])->GetSmoothNormal(&n), 1);
    const std::vector<float> last(n + 6, n + 9);   // the normal of vertex 2, the last corner
    ASSERT_LT(last[0], -0.5f);
    glNormal3f(0.0f, 1.0f, 0.0f);
    // Nothing comes back from the mesh outside the view.
    EXPECT_EQ(Drawn(m, [&] { m.Draw(); }), Names({ "flat" }));
    const std::vector<float> current = qxt_GetFloats(GL_CURRENT_NORMAL, 3);
    for (int i = 0; i < 3; i++)
        EXPECT_FLOAT_EQ(current[i], last[i]) << i;

    // The other way round the normal is the flat mesh's (0, 0, 1).
    DrawMap m2;
    City c2;
    Material(c2, "red", 1, 0, 0, 0);
    c2.way(1, -50, -50, 50, 50);
    c2.names.push_back("gone");
    c2.map.mesh("gone", { 2500, 300, 0, 2600, 300, 100, 2500, 400, 0 }, { 0, 1, 2 }, 0, "Scene Root");
    c2.at(100, 300).tri("flat", 0, 300, 0);
    LoadCity(m2, c2, {}, { Record(c2["WAY_0001"], { c2["gone"], c2["flat"] }) });
    Update(m2);
    EXPECT_EQ(Drawn(m2, [&] { m2.Draw(); }), Names({ "flat" }));
    EXPECT_EQ(qxt_GetFloats(GL_CURRENT_NORMAL, 3), std::vector<float>({ 0, 0, 1 }));
}

TEST_F(MapDrawTest, TwoSidedTexturedMeshesDrawWithCullingOff)
{
    WriteFile("Image/stone.tga", qxt_MakeTGA(2, 2, 24, qxt_Pattern(12)));
    City c;
    Material(c, "stone2", 1, 1, 1, 1, "stone.tga");   // 0: textured, two-sided
    Material(c, "stone1", 1, 1, 1, 0, "stone.tga");   // 1: textured, one-sided
    Material(c, "plain2", 1, 1, 1, 1);                // 2: untextured, two-sided
    // Every triangle faces away from the view (clockwise seen from above).
    c.way(1, -50, -50, 50, 50)
        .tri("tex2", 0, 300, 0, "Scene Root", true)
        .at(0, 300)
        .tri("tex1", 100, 300, 1, "Scene Root", true)
        .at(100, 300)
        .tri("plain2", 200, 300, 2, "Scene Root", true)
        .at(200, 300)
        .tri("tex2again", 300, 300, 0, "Scene Root", true)
        .at(300, 300);
    DrawMap m;
    LoadCity(m, c, {},
             { Record(c["WAY_0001"], { c["tex2"], c["tex1"], c["plain2"], c["tex2again"] }) });
    Update(m);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    EXPECT_EQ(Drawn(m, [&] { m.Draw(); }), Names({ "tex2", "tex2again" }));
    EXPECT_TRUE(qxt_IsEnabled(GL_CULL_FACE));
}

// ---- batched drawing --------------------------------------------------------

namespace {

// What a frame of the passes shows and leaves in GL.
struct PassResult {
    std::vector<unsigned char> pixels;
    float colour[4], normal[3], uv[4], specular[2][4], diffuse[4];
    GLint texture, envMode, depth;
    GLenum error;
    bool cull, texturing, colourArray, blend, alphaTest;
};

PassResult DrawPasses(DrawMap& m, const std::function<void()>& state)
{
    // What the passes may leave as they found it starts the same.
    glNormal3f(0, 0, 1);
    glTexCoord2f(0, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    state();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m.Draw();
    m.DrawAlpha();
    PassResult r;
    r.pixels.resize(640 * 480 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, r.pixels.data());
    glGetFloatv(GL_CURRENT_COLOR, r.colour);
    glGetFloatv(GL_CURRENT_NORMAL, r.normal);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, r.uv);
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, r.specular[0]);
    glGetMaterialfv(GL_BACK, GL_SPECULAR, r.specular[1]);
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, r.diffuse);
    r.texture = qxt_GetInt(GL_TEXTURE_BINDING_2D);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &r.envMode);
    r.depth = qxt_GetInt(GL_MODELVIEW_STACK_DEPTH);
    r.error = glGetError();
    r.cull = qxt_IsEnabled(GL_CULL_FACE);
    r.texturing = qxt_IsEnabled(GL_TEXTURE_2D);
    r.colourArray = qxt_IsEnabled(GL_COLOR_ARRAY);
    r.blend = qxt_IsEnabled(GL_BLEND);
    r.alphaTest = qxt_IsEnabled(GL_ALPHA_TEST);
    return r;
}

// The passes drawn mesh by mesh, then batched, each from state.
struct OneAndBatched {
    PassResult one, batched;
};
OneAndBatched DrawBothWays(DrawMap& m, const std::function<void()>& state)
{
    OneAndBatched r;
    qx_SetBatchedDrawing(0);
    r.one = DrawPasses(m, state);
    qx_SetBatchedDrawing(1);
    r.batched = DrawPasses(m, state);
    return r;
}

// The pixels in which the two drawings differ.
size_t DifferingPixels(const OneAndBatched& r)
{
    size_t differ = 0;
    for (size_t k = 0; k < r.one.pixels.size(); k += 4)
        differ += std::memcmp(&r.one.pixels[k], &r.batched.pixels[k], 4) != 0;
    return differ;
}

std::vector<float> V(const float* f, int n) { return std::vector<float>(f, f + n); }

// A quad from (x0, y0) to (x1, y1) at height z, facing up (down when asked).
void Quad(City& c, const std::string& name, float x0, float y0, float x1, float y1, float z, uint16_t mtl,
          bool down = false)
{
    c.names.push_back(name);
    c.map.mesh(name, { x0, y0, z, x1, y0, z, x1, y1, z, x0, y1, z },
               down ? std::vector<uint32_t>{ 0, 2, 1, 0, 3, 2 } : std::vector<uint32_t>{ 0, 1, 2, 0, 2, 3 },
               { 0, 0, 1, 0, 1, 1, 0, 1 }, mtl);
    c.at(0.5f * (x0 + x1), 0.5f * (y0 + y1));
}

// A quad whose node carries its own transform (moved by dx), so its world
// matrix is not the identity.
void MovedQuad(City& c, const std::string& name, float x, float y, float dx, uint16_t mtl)
{
    c.names.push_back(name);
    ChunkWriter& w = c.map.chunks();
    w.mesh(name, "Scene Root");
    w.nodeTM(qxt_NodeTM({ x + dx, y, 0 })).localTM(qxt_NodeTM({ dx, 0, 0 })).pivotOffset(qxt_PivotTranslate());
    w.mapInfo(4, 2).vertices({ x - 50, y - 50, 0, x + 50, y - 50, 0, x + 50, y + 50, 0, x - 50, y + 50, 0 });
    w.faces({ 0, 1, 2, 0, 2, 3 }).faceNormals().smoothNormals();
    w.tvertices({ 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0 }).tfaces({ 0, 1, 2, 0, 2, 3 }).mtlListOne(mtl);
}

// A closed cube of side 2 * half centred at (x, y, z), its faces turned
// counter-clockwise seen from outside: from anywhere outside, some face
// away from the eye.
void Cube(City& c, const std::string& name, float x, float y, float z, float half, uint16_t mtl)
{
    c.names.push_back(name);
    std::vector<float> v;
    for (int k = 0; k < 8; k++)
        v.insert(v.end(), { x + ((k & 1) ? half : -half), y + ((k & 2) ? half : -half), z + ((k & 4) ? half : -half) });
    const std::vector<uint32_t> f = { 0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                      2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5 };
    std::vector<float> uv;
    for (int k = 0; k < 8; k++)
        uv.insert(uv.end(), { (k & 1) ? 1.0f : 0.0f, (k & 2) ? 1.0f : 0.0f });
    c.map.mesh(name, v, f, uv, mtl);
    c.at(x, y);
}

// A quad from (x0, y0) to (x1, y1) facing up whose two faces share two
// vertices but not their texture vertices: each face maps the texture on
// its own, mirrored, so those vertices carry two texture coordinates.
void SeamQuad(City& c, const std::string& name, float x0, float y0, float x1, float y1, uint16_t mtl)
{
    c.names.push_back(name);
    ChunkWriter& w = c.map.chunks();
    w.mesh(name, "Scene Root");
    w.nodeTM(qxt_NodeTM({ 0, 0, 0 })).localTM(qxt_NodeTM({ 0, 0, 0 }));
    w.mapInfo(4, 2).vertices({ x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0 });
    w.faces({ 0, 1, 2, 0, 2, 3 }).faceNormals().smoothNormals();
    w.tvertices({ 0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0 }).tfaces({ 0, 1, 2, 3, 4, 5 }).mtlListOne(mtl);
    c.at(0.5f * (x0 + x1), 0.5f * (y0 + y1));
}

// Three faces from (x0, y0) to (x1, y1) facing up, a fan about its first
// vertex, which the first and last face map to one texture vertex and the
// middle face to another: the last face's corner must find the first
// face's texture vertex past the one the middle face added.
void SeamFan(City& c, const std::string& name, float x0, float y0, float x1, float y1, uint16_t mtl)
{
    const float ym = 0.5f * (y0 + y1);
    c.names.push_back(name);
    ChunkWriter& w = c.map.chunks();
    w.mesh(name, "Scene Root");
    w.nodeTM(qxt_NodeTM({ 0, 0, 0 })).localTM(qxt_NodeTM({ 0, 0, 0 }));
    w.mapInfo(5, 3).vertices({ x0, y0, 0, x1, y0, 0, x1, ym, 0, x1, y1, 0, x0, y1, 0 });
    w.faces({ 0, 1, 2, 0, 2, 3, 0, 3, 4 }).faceNormals().smoothNormals();
    w.tvertices({ 0, 0, 0, 1, 0, 0, 1, 0.5f, 0, 1, 1, 0, 0, 0.5f, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0 })
        .tfaces({ 0, 1, 2, 3, 4, 5, 0, 6, 7 })
        .mtlListOne(mtl);
    c.at(0.5f * (x0 + x1), ym);
}

// One case: the map, its lists and the GL state the passes start from.
struct BatchCase {
    const char* what;
    std::function<void(City&)> build;         // materials and nodes after the way
    std::vector<std::string> opaque, alpha;   // the way-near list and the alpha list
    std::function<void()> state;              // GL state before the passes
    int mtlAttr;
};

}   // namespace

TEST_F(MapDrawTest, BatchedPassesDrawAndLeaveWhatDrawingMeshByMeshDoes)
{
    WriteBatchTextures();
    auto materials = [](City& c) {
        Material(c, "red", 1, 0, 0, 0);                   // 0
        Material(c, "blue", 0, 0, 1, 0);                  // 1
        Material(c, "stone", 1, 1, 1, 0, "stone.tga");    // 2
        Material(c, "brick", 1, 1, 1, 0, "brick.tga");    // 3
        Material(c, "stone2", 1, 1, 1, 1, "stone.tga");   // 4: two-sided
        Material(c, "green", 0, 1, 0, 0);                 // 5
        Material(c, "glass", 1, 1, 1, 0, "glass.tga");    // 6: texels of alpha below 1
        Material(c, "solid", 1, 1, 1, 0, "solid.tga");    // 7: texels of alpha 1
    };
    auto unlit = [] { glDisable(GL_LIGHTING); glDisable(GL_CULL_FACE); glColor4f(0.3f, 0.6f, 0.9f, 1.0f); };
    auto blended = [unlit] {
        unlit();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.01f);
    };
    auto lit = [] {
        const float specular[4] = { 0.2f, 0.3f, 0.4f, 1.0f };
        const float light[4] = { 0.3f, -0.5f, 1.0f, 0.0f };
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 20.0f);
        glDisable(GL_CULL_FACE);
        glColor4f(0.3f, 0.6f, 0.9f, 1.0f);
    };
    const std::vector<BatchCase> cases = {
        { "colours of untextured materials with textures between them",
          [&](City& c) {
              materials(c);
              Quad(c, "r0", -450, 100, -330, 300, 0, 0);
              Quad(c, "b0", -300, 100, -180, 300, 0, 1);
              Quad(c, "s0", -150, 100, -30, 300, 0, 2);
              Quad(c, "r1", 0, 100, 120, 300, 0, 0);
              Quad(c, "k0", 150, 100, 270, 300, 0, 3);
              Quad(c, "g0", 300, 100, 420, 300, 0, 5);
          },
          { "r0", "b0", "s0", "r1", "k0", "g0" },
          {},
          unlit,
          0 },
        { "lit meshes without material among textured ones",
          [&](City& c) {
              materials(c);
              Quad(c, "s0", -450, 100, -330, 300, 0, 2);
              MultiMaterialTri(c, "none0", -240, 200, {});
              Quad(c, "s1", -150, 100, -30, 300, 0, 2);
              Quad(c, "r0", 0, 100, 120, 300, 0, 0);
              MultiMaterialTri(c, "none1", 210, 200, {});
          },
          { "s0", "none0", "s1", "r0", "none1" },
          {},
          lit,
          0 },
        { "a two-sided mesh turns culling on for the meshes after it",
          [&](City& c) {
              materials(c);
              Quad(c, "down0", -450, 100, -330, 300, 0, 2, true);
              Quad(c, "two", -300, 100, -180, 300, 0, 4, true);
              Quad(c, "down1", -150, 100, -30, 300, 0, 2, true);
              Quad(c, "up", 0, 100, 120, 300, 0, 3);
          },
          { "down0", "two", "down1", "up" },
          {},
          unlit,
          0 },
        { "meshes of two textures overlapping at equal depth keep their order",
          [&](City& c) {
              materials(c);
              Quad(c, "s0", -300, 0, 0, 300, 0, 2);
              Quad(c, "k0", -150, 100, 150, 400, 0, 3);
              Quad(c, "s1", -50, 200, 250, 500, 0, 2);
          },
          { "s0", "k0", "s1" },
          {},
          unlit,
          0 },
        { "the last mesh lies outside the view",
          [&](City& c) {
              materials(c);
              Quad(c, "s0", -300, 100, -180, 300, 0, 2);
              Quad(c, "r0", 0, 100, 120, 300, 0, 0);
              c.names.push_back("beyond");
              c.map.mesh("beyond", { 200, 300, 200000, 220, 300, 200030, 210, 320, 200000 }, { 0, 1, 2 },
                         { 0.25f, 0.5f, 0.75f, 0.5f, 0.5f, 0.75f }, 2);
              c.at(0, 300);
          },
          { "s0", "r0", "beyond" },
          {},
          unlit,
          0 },
        { "vertices shared by faces with texture vertices of their own",
          [&](City& c) {
              materials(c);
              SeamQuad(c, "seam0", -300, 100, -100, 300, 2);
              SeamQuad(c, "seam1", 0, 100, 200, 300, 3);
          },
          { "seam0", "seam1" },
          {},
          unlit,
          0 },
        { "a vertex back at the texture vertex it had before another",
          [&](City& c) {
              materials(c);
              SeamFan(c, "fan0", -300, 100, -100, 300, 2);
              SeamFan(c, "fan1", 0, 100, 200, 300, 3);
          },
          { "fan0", "fan1" },
          {},
          unlit,
          0 },
        { "the texture the walk bound last stays bound after an untextured mesh",
          [&](City& c) {
              materials(c);
              Quad(c, "k0", -450, 100, -330, 300, 0, 3);
              Quad(c, "s0", -300, 100, -180, 300, 0, 2);
              Quad(c, "k1", -150, 100, -30, 300, 0, 3);
              Quad(c, "r0", 0, 100, 120, 300, 0, 0);
          },
          { "k0", "s0", "k1", "r0" },
          {},
          unlit,
          0 },
        { "material lists that leave the colour alone",
          [&](City& c) {
              materials(c);
              Quad(c, "r0", -300, 100, -180, 300, 0, 0);
              Quad(c, "s0", -150, 100, -30, 300, 0, 2);
              Quad(c, "b0", 0, 100, 120, 300, 0, 1);
          },
          { "r0", "s0", "b0" },
          {},
          unlit,
          1 },
        { "the alpha pass draws its overlapping meshes in list order",
          [&](City& c) {
              materials(c);
              Quad(c, "solid", -450, 100, -330, 300, 0, 0);
              Quad(c, "ALP_r0", -300, 0, 0, 300, 0, 0);
              Quad(c, "ALP_b0", -150, 100, 150, 400, 0, 1);
              Quad(c, "ALP_r1", -50, 200, 250, 500, 0, 0);
          },
          { "solid" },
          { "ALP_r0", "ALP_b0", "ALP_r1" },
          unlit,
          0 },
        { "a mesh with a transform of its own draws on its own between batched ones",
          [&](City& c) {
              materials(c);
              Quad(c, "s0", -450, 100, -330, 300, 0, 2);
              MovedQuad(c, "moved", -300, 200, 60, 3);
              Quad(c, "k0", -150, 100, -30, 300, 0, 3);
              Quad(c, "s1", 150, 100, 270, 300, 0, 2);
          },
          { "s0", "moved", "k0", "s1" },
          {},
          lit,
          0 },
        { "with blending on, translucent texels blend over the meshes under them and opaque ones cover them",
          [&](City& c) {
              materials(c);
              Quad(c, "r0", -300, 0, 0, 300, 0, 0);
              Quad(c, "g0", -150, 100, 150, 400, 0, 6);
              Quad(c, "q0", -50, 200, 250, 500, 0, 7);
              Quad(c, "g1", 100, 250, 400, 550, 0, 6);
              Quad(c, "b0", -450, 100, -330, 300, 0, 1);
          },
          { "r0", "g0", "q0", "g1", "b0" },
          {},
          blended,
          0 },
        { "with blending on, the alpha pass after opaque batches blends",
          [&](City& c) {
              materials(c);
              Quad(c, "q0", -300, 0, 0, 300, 0, 7);
              Quad(c, "s0", -150, 100, 150, 400, 0, 2);
              Quad(c, "ALP_g0", -200, 50, 100, 350, 0, 6);
              Quad(c, "ALP_q1", 0, 200, 300, 500, 0, 7);
          },
          { "q0", "s0" },
          { "ALP_g0", "ALP_q1" },
          blended,
          0 },
    };
    // Culling and the depth test on under a perspective view from above
    // and in front, with the ways GL can be told which side to cull.
    auto perspective = [unlit](GLenum cullFace, GLenum frontFace, float mirror) {
        return [=] {
            unlit();
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            qxu_Perspective(60.0, 640.0 / 480.0, 10.0, 5000.0);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glScalef(mirror, 1.0f, 1.0f);
            qxu_LookAt(40.0, -700.0, 450.0, 0.0, 200.0, 0.0, 0.0, 0.0, 1.0);
            glEnable(GL_CULL_FACE);
            glCullFace(cullFace);
            glFrontFace(frontFace);
            glEnable(GL_DEPTH_TEST);   // as the game draws its map
        };
    };
    auto cubes = [&](City& c) {
        materials(c);
        Cube(c, "c0", -300, 200, 60, 60, 2);
        Cube(c, "c1", -100, 350, 60, 60, 0);
        Cube(c, "c2", 120, 150, 80, 80, 3);
        Cube(c, "c3", 320, 400, 60, 60, 1);
        Quad(c, "up", -400, -100, 400, 0, 0, 2);
        Quad(c, "down", -400, 500, 400, 600, 0, 3, true);
        // Seen edge-on: a wall in the plane through the eye and the origin.
        c.names.push_back("edge");
        c.map.mesh("edge", { 0, 0, 0, 40, -700, 0, 40, -700, 100, 0, 0, 100 }, { 0, 1, 2, 0, 2, 3 },
                   { 0, 0, 1, 0, 1, 1, 0, 1 }, 0);
        c.at(20, -350);
    };
    const std::vector<std::string> cubeList = { "c0", "c1", "c2", "c3", "up", "down", "edge" };
    const std::vector<BatchCase> culled = {
        { "faces turned from the eye, back faces culled", cubes, cubeList, {}, perspective(GL_BACK, GL_CCW, 1), 0 },
        { "faces turned from the eye, front faces culled", cubes, cubeList, {}, perspective(GL_FRONT, GL_CCW, 1), 0 },
        { "faces turned from the eye, clockwise front faces", cubes, cubeList, {}, perspective(GL_BACK, GL_CW, 1), 0 },
        { "faces turned from the eye under a mirroring view", cubes, cubeList, {}, perspective(GL_BACK, GL_CCW, -1), 0 },
        // Drawn nearest first, a mesh reaching nearer the eye would go
        // before the far one walked first, which would then win the
        // pixels of equal depth they share: meshes that meet keep their
        // order.
        { "a nearer mesh over the same faces as a farther one walked first",
          [&](City& c) {
              materials(c);
              Quad(c, "far", -200, 100, 200, 700, 0, 2);
              c.names.push_back("near");
              c.map.mesh("near",
                         { -200, 100, 0, 200, 100, 0, 200, 700, 0, -200, 700, 0, -200, -750, 0, 200, -750, 0, 200,
                           -650, 0, -200, -650, 0 },
                         { 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7 }, { 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1 },
                         3);
              c.at(0, -25);
          },
          { "far", "near" },
          {},
          [perspective] {
              perspective(GL_BACK, GL_CCW, 1)();
              glDepthFunc(GL_LEQUAL);
          },
          0 },
    };
    std::vector<BatchCase> all = cases;
    all.insert(all.end(), culled.begin(), culled.end());
    for (const BatchCase& bc : all) {
        SCOPED_TRACE(bc.what);
        City c;
        c.way(1, -50, -50, 50, 50);
        bc.build(c);
        DrawMap m;
        m.SetIsMtlAttr((unsigned char)bc.mtlAttr);
        std::vector<int32_t> opaque, alpha;
        for (const std::string& n : bc.opaque)
            opaque.push_back(c[n]);
        for (const std::string& n : bc.alpha)
            alpha.push_back(c[n]);
        LoadCity(m, c, {}, { Record(c["WAY_0001"], opaque, {}, {}, {}, alpha) });
        Update(m);
        const OneAndBatched both = DrawBothWays(m, bc.state);
        const PassResult& one = both.one;
        const PassResult& batched = both.batched;
        EXPECT_EQ(DifferingPixels(both), 0u);
        size_t lit = 0;
        for (size_t k = 0; k < one.pixels.size(); k += 4)
            lit += one.pixels[k] + one.pixels[k + 1] + one.pixels[k + 2] > 0;
        EXPECT_GT(lit, 0u) << "the passes drew nothing";
        EXPECT_EQ(V(batched.colour, 4), V(one.colour, 4));
        EXPECT_EQ(V(batched.normal, 3), V(one.normal, 3));
        EXPECT_EQ(V(batched.uv, 4), V(one.uv, 4));
        EXPECT_EQ(V(batched.specular[0], 4), V(one.specular[0], 4));
        EXPECT_EQ(V(batched.specular[1], 4), V(one.specular[1], 4));
        EXPECT_EQ(V(batched.diffuse, 4), V(one.diffuse, 4));
        EXPECT_EQ(batched.texture, one.texture);
        EXPECT_EQ(batched.envMode, one.envMode);
        EXPECT_EQ(batched.depth, one.depth);
        EXPECT_EQ(batched.error, (GLenum)GL_NO_ERROR);
        EXPECT_EQ(one.error, (GLenum)GL_NO_ERROR);
        EXPECT_EQ(batched.cull, one.cull);
        EXPECT_EQ(batched.texturing, one.texturing);
        EXPECT_EQ(batched.colourArray, one.colourArray);
        EXPECT_EQ(batched.blend, one.blend);
        EXPECT_EQ(batched.alphaTest, one.alphaTest);
    }
    qx_SetBatchedDrawing(1);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
}

// An untextured material of opacity 0.6 (its blue at full) draws translucent
// in the batches as mesh by mesh: over the red mesh under it, over the
// window's black and under the blue one after it, with blending on, in the
// opaque pass (also walked twice there) and in the alpha pass.
TEST_F(MapDrawTest, AnUntexturedTranslucentColourBlendsInBatchesAsMeshByMesh)
{
    const struct {
        const char* what;
        bool alphaPass, twice;
    } passes[] = { { "the opaque pass", false, false },
                   { "the opaque pass walking it twice", false, true },
                   { "the alpha pass", true, false } };
    auto blended = [] {
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glColor4f(0.3f, 0.6f, 0.9f, 1.0f);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.01f);
    };
    for (const auto& pass : passes) {
        SCOPED_TRACE(pass.what);
        City c;
        c.way(1, -50, -50, 50, 50);
        Material(c, "red", 1, 0, 0, 0);   // 0
        ChunkWriter::Material haze;       // 1
        haze.name = "haze";
        haze.diffuse[0] = 0.2f;
        haze.diffuse[1] = 0.4f;
        haze.diffuse[2] = 1.0f;
        haze.transparency = 0.4f;
        c.map.chunks().material(haze);
        Material(c, "blue", 0, 0, 1, 0);   // 2
        const std::string h = pass.alphaPass ? "ALP_haze" : "haze";
        Quad(c, "r0", -300, 0, 0, 300, 0, 0);
        Quad(c, h, -150, 100, 150, 400, 0, 1);
        Quad(c, "b0", 100, 250, 400, 550, 0, 2);
        std::vector<int32_t> opaque = { c["r0"], c["b0"] }, alpha;
        (pass.alphaPass ? alpha : opaque).insert((pass.alphaPass ? alpha.end() : opaque.begin() + 1), c[h]);
        if (pass.twice) opaque.push_back(c[h]);
        DrawMap m;
        LoadCity(m, c, {}, { Record(c["WAY_0001"], opaque, {}, {}, {}, alpha) });
        Update(m);
        const OneAndBatched both = DrawBothWays(m, blended);
        EXPECT_EQ(DifferingPixels(both), 0u);
        // The haze over the red: 0.6 of (51, 102, 255) and 0.4 of what lies
        // under it, (255, 0, 0) first, once for each time it is drawn.
        float over[3] = { 255, 0, 0 };
        const float hazeColour[3] = { 51, 102, 255 };
        for (int n = 0; n < (pass.twice ? 2 : 1); n++)
            for (int i = 0; i < 3; i++) over[i] = 0.6f * hazeColour[i] + 0.4f * over[i];
        size_t blends = 0, solid = 0;
        for (size_t k = 0; k < both.batched.pixels.size(); k += 4) {
            const unsigned char* px = &both.batched.pixels[k];
            blends += std::fabs(px[0] - over[0]) <= 3 && std::fabs(px[1] - over[1]) <= 3 && std::fabs(px[2] - over[2]) <= 3;
            solid += std::abs(px[0] - 51) <= 3 && std::abs(px[1] - 102) <= 3 && px[2] >= 252;
        }
        EXPECT_GT(blends, 0u) << "the haze never blends over the red";
        EXPECT_EQ(solid, 0u) << "the haze draws solid";
    }
    qx_SetBatchedDrawing(1);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
}

// A mesh the opaque passes walk twice is drawn once, its later time, only
// where that leaves the pixels as drawing both copies does: the later copy
// covers whatever was drawn between at equal depth, but not a translucent
// mesh drawn over the earlier copy, nor under GL_LESS, nor after culling
// turned on between the two.
TEST_F(MapDrawTest, AMeshWalkedTwiceDrawsOnceWhereOnlyItsLaterCopyShows)
{
    WriteBatchTextures();
    auto depth = [](GLenum func, bool blend) {
        return [=] {
            glDisable(GL_LIGHTING);
            glDisable(GL_CULL_FACE);
            glColor4f(0.3f, 0.6f, 0.9f, 1.0f);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(func);
            if (blend) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glEnable(GL_ALPHA_TEST);
                glAlphaFunc(GL_GREATER, 0.01f);
            } else {
                glDisable(GL_BLEND);
                glDisable(GL_ALPHA_TEST);
            }
        };
    };
    struct Case {
        const char* what;
        std::vector<std::string> walk;   // the way-near list, a mesh in it twice
        std::function<void()> state;
        size_t triangles;   // the batched passes hand GL
    };
    const Case cases[] = {
        { "an opaque mesh between at equal depth: the later copy covers it",
          { "s0", "k0", "s0" },
          depth(GL_LEQUAL, false),
          4 },
        { "the same with blending on", { "s0", "k0", "s0" }, depth(GL_LEQUAL, true), 4 },
        { "a translucent mesh drawn over the earlier copy", { "s0", "glass", "s0" }, depth(GL_LEQUAL, true), 6 },
        { "under GL_LESS the earlier copy wins equal depth", { "s0", "k0", "s0" }, depth(GL_LESS, false), 6 },
        { "culling turned on by a two-sided mesh between", { "down", "two", "down" }, depth(GL_LEQUAL, false), 4 },
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        City c;
        c.way(1, -50, -50, 50, 50);
        Material(c, "solid", 1, 1, 1, 0, "solid.tga");   // 0
        Material(c, "brick", 1, 1, 1, 0, "brick.tga");   // 1
        Material(c, "glass", 1, 1, 1, 0, "glass.tga");   // 2
        Material(c, "two", 1, 1, 1, 1, "brick.tga");     // 3: two-sided
        Quad(c, "s0", -300, 0, 0, 300, 0, 0);
        Quad(c, "k0", -150, 100, 150, 400, 0, 1);
        Quad(c, "glass", -200, 50, 100, 350, 0.5f, 2);    // just over s0: nearer, the boxes touch
        Quad(c, "down", 200, -300, 500, 0, 0, 0, true);   // faces down: culled once culling is on
        Quad(c, "two", -500, -300, -350, -150, 0, 3, true);
        DrawMap m;
        std::vector<int32_t> walk;
        for (const std::string& n : tc.walk)
            walk.push_back(c[n]);
        LoadCity(m, c, {}, { Record(c["WAY_0001"], walk) });
        Update(m);
        EXPECT_EQ(DifferingPixels(DrawBothWays(m, tc.state)), 0u);
        tc.state();
        EXPECT_EQ(Drawn(m, [&] { m.Draw(); }).size(), tc.triangles);
    }
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
}

// Drawn nearest first, a nearer mesh walked after a farther one goes first
// unless their faces come near enough to share a depth value: the faces'
// distance, not their boxes', decides, against a margin that shrinks with
// the depth step nearer the eye (the far plane sets how far that is). The
// same view drawn again takes the order found for it; another far plane
// finds its own.
TEST_F(MapDrawTest, NearestFirstMovesOnlyMeshesWhoseFacesKeepApart)
{
    struct Case {
        const char* what;
        float nearEndX, nearEndY;   // where the near wall's far end stands
        double farPlane;
        bool nearFirst;        // the near wall drawn first
        double thenFarPlane;   // the same map drawn again from the same eye
        bool thenNearFirst;
    };
    // The far wall stands across y = 600 from x = -400 to 400; the near
    // wall runs from (300, 150) to its far end. Their boxes overlap in each
    // case.
    const Case cases[] = {
        { "a wall that passes beyond the far wall's end", 420, 620, 5000.0, true, 5000.0, true },
        { "a wall that ends on the far wall", 380, 600, 5000.0, false, 5000.0, false },
        { "half a unit short of the far wall, the depth step small there", 380, 599.5f, 5000.0, true, 1000.0, false },
        { "half a unit short, with the far plane just behind", 380, 599.5f, 1000.0, false, 5000.0, true },
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.what);
        City c;
        c.way(1, -50, -50, 50, 50);
        Material(c, "red", 1, 0, 0, 0);    // 0
        Material(c, "blue", 0, 0, 1, 0);   // 1
        auto wall = [&](const std::string& name, float x0, float y0, float x1, float y1, uint16_t mtl) {
            c.names.push_back(name);
            c.map.mesh(name, { x0, y0, 0, x1, y1, 0, x1, y1, 200, x0, y0, 200 }, { 0, 1, 2, 0, 2, 3 },
                       { 0, 0, 1, 0, 1, 1, 0, 1 }, mtl);
            c.at(0.5f * (x0 + x1), 0.5f * (y0 + y1));
        };
        wall("far", -400, 600, 400, 600, 0);
        wall("near", 300, 150, tc.nearEndX, tc.nearEndY, 1);
        DrawMap m;
        LoadCity(m, c, {}, { Record(c["WAY_0001"], { c["far"], c["near"] }) });
        Update(m);
        auto state = [](double farPlane) {
            glDisable(GL_LIGHTING);
            glDisable(GL_CULL_FACE);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            qxu_Perspective(60.0, 640.0 / 480.0, 1.0, farPlane);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            qxu_LookAt(360.0, 0.0, 100.0, 300.0, 600.0, 100.0, 0.0, 0.0, 1.0);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_TRUE);
        };
        EXPECT_EQ(DifferingPixels(DrawBothWays(m, [&] { state(tc.farPlane); })), 0u);
        // Whether the first triangle the batched passes hand GL is the near
        // wall's, told by its colour.
        auto nearFirst = [&](double farPlane) {
            state(farPlane);
            qxt_BeginFeedback();
            m.Draw();
            bool ok = true;
            const std::vector<qxt_FeedbackItem> items = qxt_EndFeedback(&ok);
            EXPECT_TRUE(ok);
            for (const qxt_FeedbackItem& it : items)
                if (it.token == GL_POLYGON_TOKEN && !it.vertices.empty())
                    return it.vertices[0].b > 0.5f && it.vertices[0].r < 0.5f;
            ADD_FAILURE() << "nothing drawn";
            return false;
        };
        EXPECT_EQ(nearFirst(tc.farPlane), tc.nearFirst);
        EXPECT_EQ(nearFirst(tc.thenFarPlane), tc.thenNearFirst);
    }
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
}

// ---- variants without a caller -----------------------------------------------

TEST_F(MapDrawTest, DisplayListWalksComposeOnTheMapsStack)
{
    City c;
    c.way(1, -50, -50, 50, 50).helper("GRP_p").at(0, 300);
    c.tri("kid", 0, 300, 0, "GRP_p");
    c.helper("GRP_out").at(0, -900);
    c.tri("outKid", 100, 300, 0, "GRP_out");
    c.helper("ALP_glass").at(0, 300);
    c.tri("pane", 200, 300, 0, "ALP_glass");
    DrawMap m;
    LoadCity(m, c, {}, { Record(c["WAY_0001"], {}) });
    Update(m);
    m.GenObjDspList();
    m.Draw();   // captures the view matrix (identity here)
    m.m_iVisibleMode = 1;

    auto enumerate = [&](const std::vector<std::string>& nodes, bool tree) {
        return Drawn(m, [&] {
            for (const std::string& n : nodes) {
                m.m_usCurNodeIndex = (uint16_t)c[n];
                if (tree)
                    m.NodeEnumTree();
                else
                    m.NodeEnum();
            }
        });
    };
    // A child is drawn only after its parent was (and each node clears its
    // flag first).
    EXPECT_EQ(enumerate({ "GRP_p", "kid", "GRP_out", "outKid" }, false), Names({ "kid" }));
    EXPECT_EQ(m.Node(c["GRP_out"])->GetFlagIsDraw(), 0);
    EXPECT_EQ(m.Node(c["outKid"])->GetFlagIsDraw(), 0);
    // Subtrees: the children of an "ALP_" node are skipped.
    EXPECT_EQ(enumerate({ "GRP_p", "GRP_out", "ALP_glass" }, true), Names({ "kid" }));
    EXPECT_EQ(m.Node(c["ALP_glass"])->GetFlagIsDraw(), 1);

    // NodeEnumDummy moves the cursor past a node and its subtree.
    m.m_itNode = m.m_pNodeList->begin() + c["GRP_p"];
    m.NodeEnumDummy();
    EXPECT_EQ(m.m_itNode - m.m_pNodeList->begin(), c["GRP_out"]);
    m.m_itNode = m.m_pNodeList->begin() + c["ALP_glass"];
    m.NodeEnumDummy();
    EXPECT_TRUE(m.m_itNode == m.m_pNodeList->end());
    m.NodeEnumDummy();
    EXPECT_TRUE(m.m_itNode == m.m_pNodeList->end());
}

TEST_F(MapDrawTest, ClippedDrawingHandsGLDeviceCoordinates)
{
    City c;
    c.tri("inside", 0, 0).tri("right", 3000, 0).tri("across", 2000, 0);
    DrawMap m;
    Load(m, c.map);
    CQXVector eye(0, 0, 1000);
    m.SetCameraPos(eye);
    glDisable(GL_CULL_FACE);

    EXPECT_EQ(Drawn(m, [&] { m.DrawObjListClip(m.Node(c["inside"])); }).size(), 1u);
    ASSERT_EQ(m_items.size(), 1u);
    // Device coordinates drawn under identity matrices land where the
    // caller's ortho view put the triangle.
    EXPECT_NEAR(m_items[0].vertices[0].x, (-10 + WORLD) / (2 * WORLD) * 640, 0.5);
    EXPECT_TRUE(Drawn(m, [&] { m.DrawObjListClip(m.Node(c["right"])); }).empty());
    // A triangle across the right plane is cut to the part inside.
    Drawn(m, [&] { m.DrawObjListClip(m.Node(c["across"])); });
    EXPECT_FALSE(m_items.empty());
    for (const qxt_FeedbackItem& it : m_items)
        for (const qxt_FeedbackVertex& v : it.vertices)
            EXPECT_LE(v.x, 640.5f);
    // A camera below the map sees the triangle's back: nothing.
    CQXVector below(0, 0, -1000);
    m.SetCameraPos(below);
    EXPECT_TRUE(Drawn(m, [&] { m.DrawObjListClip(m.Node(c["inside"])); }).empty());
    EXPECT_EQ(qxt_GetInt(GL_MODELVIEW_STACK_DEPTH), 1);
    EXPECT_EQ(qxt_GetInt(GL_PROJECTION_STACK_DEPTH), 1);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

// The map answers whether its opaque passes draw only fragments of alpha 1
// (so that other opaque geometry may be drawn after them) from what the
// current record's near and far lists can draw, subtrees whole.
TEST_F(MapDrawTest, OpaquePassesAreToldByWhatTheRecordCanDraw)
{
    WriteBatchTextures();
    struct Case {
        const char* what;
        std::vector<std::string> wayNear, wayFar, solidNear, alpha;
        bool batched, opaque;
    };
    const std::vector<Case> cases = {
        { "colours and textures of alpha 1", { "red", "stone" }, { "solid" }, {}, {}, true, true },
        { "a texture with texels below alpha 1 in the far list", { "red" }, { "glass" }, {}, {}, true, false },
        { "a colour below alpha 1", { "red", "clear" }, {}, {}, {}, true, false },
        { "a mesh without material, which takes the colour it finds", { "none" }, {}, {}, {}, true, false },
        { "a subtree reaching a texture below alpha 1", {}, {}, { "GRP_mixed" }, {}, true, false },
        { "a subtree of alpha 1", {}, {}, { "GRP_solid" }, {}, true, true },
        { "what the alpha pass draws does not count", { "red" }, {}, {}, { "glass" }, true, true },
        { "meshes drawn one by one", { "red" }, {}, {}, {}, false, false },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        City c;
        c.way(1, -50, -50, 50, 50);
        Material(c, "red", 1, 0, 0, 0);                  // 0
        Material(c, "stone", 1, 1, 1, 0, "stone.tga");   // 1
        Material(c, "glass", 1, 1, 1, 0, "glass.tga");   // 2: texels of alpha below 1
        Material(c, "solid", 1, 1, 1, 0, "solid.tga");   // 3: texels of alpha 1
        ChunkWriter::Material half;
        half.name = "half";
        half.transparency = 0.5f;
        c.map.chunks().material(half);   // 4
        Quad(c, "red", -450, 100, -330, 300, 0, 0);
        Quad(c, "stone", -300, 100, -180, 300, 0, 1);
        Quad(c, "glass", -150, 100, -30, 300, 0, 2);
        Quad(c, "solid", 0, 100, 120, 300, 0, 3);
        Quad(c, "clear", 150, 100, 270, 300, 0, 4);
        MultiMaterialTri(c, "none", 300, 200, {});
        // Groups of quads: the glass one the group's second child.
        auto child = [&](const std::string& name, const std::string& parent, float x, uint16_t mtl) {
            c.names.push_back(name);
            c.map.mesh(name, { x, 400, 0, x + 50, 400, 0, x + 50, 450, 0, x, 450, 0 }, { 0, 1, 2, 0, 2, 3 },
                       { 0, 0, 1, 0, 1, 1, 0, 1 }, mtl, parent);
            c.at(x + 25, 425);
        };
        c.helper("GRP_mixed").at(-200, 425);
        child("m0", "GRP_mixed", -300, 3);
        child("m1", "GRP_mixed", -200, 2);
        c.helper("GRP_solid").at(200, 425);
        child("s0", "GRP_solid", 100, 3);
        child("s1", "GRP_solid", 200, 1);
        auto nodes = [&](const std::vector<std::string>& names) {
            std::vector<int32_t> v;
            for (const std::string& n : names)
                v.push_back(c[n]);
            return v;
        };
        DrawMap m;
        LoadCity(m, c, {},
                 { Record(c["WAY_0001"], nodes(k.wayNear), nodes(k.wayFar), nodes(k.solidNear), {}, nodes(k.alpha)) });
        Update(m);
        glDisable(GL_LIGHTING);
        qx_SetBatchedDrawing(k.batched ? 1 : 0);
        EXPECT_EQ(m.DrawsOnlyOpaque(), k.opaque);
        qx_SetBatchedDrawing(1);
    }
}
