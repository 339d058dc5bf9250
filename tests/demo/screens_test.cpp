// The demonstration tree's screen pictures, read back through the game's own
// loaders: every picture the screens and the head-up display open loads
// without a message, with its textures and skins, and holds the frames and
// skins its screen steps through; the screens themselves load on the tree
// without a message.
#include "MessageCapture.h"
#include "ProgramFixture.h"

#include "CityLayout.h"
#include "DemoAssets.h"

#include "GameConfig.h"
#include "GameFlow.h"
#include "Services.h"
#include "ModelTable.h"
#include "ResultScene.h"
#include "SceneFrame.h"
#include "ScreenPicture.h"
#include "SelectScene.h"
#include "TitleScene.h"
#include "VisualScene.h"

#include "QXEffDraw25D.h"
#include "QXEffFade.h"
#include "QXEffDraw3D.h"
#include "QXGL.h"
#include "QXFont.h"
#include "QXFontEx.h"
#include "QXModel.h"
#include "QXTexture.h"
#include "QXTextureData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// The engine's start-up and the settings store, through the program's
// services, on the fonts and screens the generator wrote.
class DemoScreensTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(qxd_WriteFonts());
        ASSERT_TRUE(qxd_WriteScreens());
        MakeProgramObjects(SERVICE_SETTINGS);
        MessageCapture messages;
        MakeProgramObjects(SERVICES_ENGINE);
        ASSERT_TRUE(messages.Texts().empty()) << messages.Texts().front();
    }
};

// One picture: how the game loads it (texture include and material
// attribute flags, -1 for the model's own), the last frame its screen steps
// to at least, and the skins it picks from (0: none asked).
struct Picture {
    const char* path;
    int texInclude, mtlAttr;
    int lastFrame;
    int skins;
};

// The frames each screen plays: the title calls at background frame 30;
// the how-to lessons run to frame 145; the intros' narration cues reach
// 195 and 190; the second result stops 25 frames before its end after stage
// 1 and jumps from 76 to 101 after stage 2; the select steps run the
// background to 264, the arrows to 53 and 64, the pedals to 40; the ranking rows slide in up to frame 37; the gift plays to 115; the
// continue loops to 29; the gauge shows readings 0 to 255; the speed items'
// effects loop back to frame 52.
const Picture kPictures[] = {
    {"GL\\TITLE\\LOGO.QX3", -1, -1, 1, 0},
    {"GL\\TITLE\\TITLE_BACK.QX3", -1, -1, 31, 0},
    {"GL\\TITLE\\TITLE_VANTREL.QX3", -1, -1, 31, 0},
    {"GL\\TITLE\\INSERT_COIN.QX3", -1, -1, 1, 0},
    {"GL\\TITLE\\PUSH_START.QX3", -1, -1, 1, 0},
    {"GL\\VISUAL\\HOWTOPLAY\\KICK_ANI.QX3", -1, -1, 145, 0},
    {"GL\\VISUAL\\HOWTOPLAY\\WORD_ANI.QX3", -1, -1, 145, 0},
    {"GL\\VISUAL\\INTRO\\STAGE1\\INTRO01.QX3", 0, 0, 196, 3},
    {"GL\\VISUAL\\INTRO\\STAGE2\\INTRO02.QX3", 0, 0, 191, 3},
    {"GL\\VISUAL\\ENDING\\ENDING.QX3", -1, -1, 1, 0},
    {"GL\\VISUAL\\RESULT\\RESULT1\\RESULT1.QX3", 0, 0, 1, 2},
    {"GL\\VISUAL\\RESULT\\RESULT1\\RESULTX.QX3", -1, -1, 1, 0},
    {"GL\\VISUAL\\RESULT\\RESULT2\\RESULT2.QX3", 0, 0, 102, 8},
    {"GL\\SELECT\\SELECT_TARROW.QX3", -1, -1, 53, 0},
    {"GL\\SELECT\\SELECT_BARROW.QX3", -1, -1, 64, 0},
    {"GL\\SELECT\\SELECT_PEDALLR.QX3", -1, -1, 40, 0},
    {"gl\\etc\\division\\division.QX3", 0, 0, 255, 2},
    {"gl\\etc\\score\\score_ani.qx3", -1, -1, 0, 0},
    {"gl\\etc\\score\\rate_ani.qx3", -1, -1, 28, 0},
    {"gl\\etc\\gear\\gear_ani.qx3", -1, -1, 1, 0},
    {"gl\\etc\\score\\ef_score_ani.qx3", -1, -1, 1, 0},
    {"gl\\etc\\speedbar\\speedbar_ani.qx3", -1, -1, 1, 0},
    {"gl\\minimap\\minimap_arrow.qx3", -1, -1, 0, 0},
    {"gl\\minimap\\minimap_alarm.qx3", -1, -1, 1, 0},
    {"gl\\mission\\gift\\gift_l_ani.qx3", 0, 0, 115, 18},
    {"gl\\mission\\gift\\gift_r_ani.qx3", 0, 0, 115, 18},
    {"gl\\visual\\howtogame\\accelerator.qx3", -1, -1, 1, 0},
    {"gl\\visual\\howtogame\\brake.qx3", -1, -1, 1, 0},
    {"gl\\visual\\intro\\info\\info.qx3", 0, 0, 1, 3},
    {"gl\\etc\\text\\wrong_way.qx3", -1, -1, 1, 0},
    {"gl\\etc\\text\\exclamation.qx3", 0, 0, 1, 4},
    {"gl\\etc\\text\\mission.qx3", 0, 0, 1, 3},
    {"gl\\etc\\text\\hurryup.qx3", -1, -1, 1, 0},
    {"gl\\etc\\text\\continue.qx3", -1, -1, 30, 0},
    {"gl\\etc\\text\\gameover.qx3", -1, -1, 1, 0},
    {"gl\\mission\\destination\\talk_left.qx3", 0, 0, 0, 36},
    {"gl\\etc\\item\\ef_can.qx3", -1, -1, 53, 0},
    {"gl\\etc\\item\\ef_clock01.qx3", -1, -1, 1, 0},
    {"gl\\etc\\item\\ef_clock02.qx3", -1, -1, 1, 0},
    {"gl\\etc\\item\\ef_coin.QX3", -1, -1, 1, 0},
    {"gl\\etc\\item\\ef_dollar.QX3", -1, -1, 1, 0},
    {"gl\\etc\\item\\ef_shues.QX3", -1, -1, 53, 0},
    {"gl\\etc\\item\\i_text_ani.qx3", 0, 0, 1, 6},
    {"gl\\mission\\destination\\talk_right.qx3", 0, 0, 0, 36},
};

// The ranking screens: a title per marked slot, a portrait (skins by
// character and costume) and a mark (skins by mark picture) per row.
std::vector<Picture> RankingPictures(std::vector<std::string>& names)
{
    static const char* const kPrefixes[5] = {"1ST", "2ND", "3RD", "4st", "5ST"};
    names.clear();
    for (const char* p : kPrefixes) {
        names.push_back(std::string("gl\\ranking\\") + p + ".QX3");
        for (int i = 1; i <= 5; i++) {
            names.push_back(std::string("gl\\ranking\\") + p + "_P" + std::to_string(i) + ".QX3");
            names.push_back(std::string("gl\\ranking\\") + p + "_L" + std::to_string(i) + ".QX3");
        }
    }
    std::vector<Picture> pictures;
    for (size_t i = 0; i < names.size(); i++) {
        const int kind = static_cast<int>(i % 11);   // 0 title, odd portraits, even marks
        if (kind == 0)
            pictures.push_back({names[i].c_str(), -1, -1, 38, 0});
        else
            pictures.push_back({names[i].c_str(), 0, 0, 38, kind % 2 == 1 ? 8 : 5});
    }
    return pictures;
}

void CheckPicture(const Picture& p)
{
    SCOPED_TRACE(p.path);
    MessageCapture messages;
    CQXModel* model = LoadScreenPicture(p.path, p.texInclude, p.mtlAttr);
    EXPECT_TRUE(messages.Texts().empty()) << messages.Texts().front();
    EXPECT_GE(model->GetLength(), p.lastFrame);
    EXPECT_FALSE(model->GetMatList()->empty());
    if (p.skins > 0) {
        EXPECT_EQ(model->GetTextureNum(), p.skins);
    }
    delete model;
}

}   // namespace

TEST_F(DemoScreensTest, EveryPictureLoadsWithItsFramesAndSkins)
{
    MakeGameFlow();
    for (const Picture& p : kPictures) CheckPicture(p);
    std::vector<std::string> names;
    for (const Picture& p : RankingPictures(names)) CheckPicture(p);

    // The model tables of the title's parade and the select screen.
    struct Table {
        ModelEntry_t* rows;
        const char* folder;
        int lastFrame;
        int skins;
    };
    // The parade picks a card's skin by its frame: one for each.
    const Table tables[] = {{g_TitleSubCharacters, "GL\\TITLE\\SUB\\", 36, 37},
                            {g_SelectBackgrounds, "GL\\SELECT\\", 264, 4}};
    for (const Table& t : tables) {
        MessageCapture messages;
        LoadModelTable(t.rows, 4, t.folder);
        EXPECT_TRUE(messages.Texts().empty()) << t.folder << ": " << messages.Texts().front();
        for (int i = 0; i < 4; i++) {
            SCOPED_TRACE(t.rows[i].file);
            EXPECT_GE(t.rows[i].model->GetLength(), t.lastFrame);
            EXPECT_EQ(t.rows[i].model->GetTextureNum(), t.skins);
        }
        FreeModelTable(t.rows, 4);
    }
    FreeGameFlow();
}

// The parade draws five copies of a card in fading colours: that shows
// only when the card is one material, whose skin binds its texture once and
// leaves the colour to the caller.
TEST_F(DemoScreensTest, TheParadeCardsAreOneMaterialEach)
{
    LoadModelTable(g_TitleSubCharacters, 4, "GL\\TITLE\\SUB\\");
    for (int i = 0; i < 4; i++) EXPECT_EQ(g_TitleSubCharacters[i].model->GetMatList()->size(), 1u) << i;
    FreeModelTable(g_TitleSubCharacters, 4);
}

// The parade draws five copies of a card a few frames apart: a card shows
// its name only in the frames it rests in the middle, so the copies of a
// moving card never lay one name over another. Each card is drawn at each
// of its frames with that frame's skin (as the parade does), face on,
// and the white of the name looked for in the card's bottom band.
TEST_F(DemoScreensTest, TheParadeCardsShowTheirNamesOnlyWhileTheyRest)
{
    qx_Game_init();
    glDisable(GL_LIGHTING);
    LoadModelTable(g_TitleSubCharacters, 4, "GL\\TITLE\\SUB\\");
    for (int c = 0; c < 4; c++) {
        CQXModel* card = g_TitleSubCharacters[c].model;
        int rests = 0;
        for (uint32_t f = 0; f <= static_cast<uint32_t>(card->GetLength()); f++) {
            qxt_ClearToOrtho(-320, 320, -240, 240, -500, 500);
            glRotatef(-90, 1, 0, 0);
            card->m_uiCurFrame = f;
            card->SetTexture(static_cast<unsigned short>(f));
            glColor4f(1, 1, 1, 1);
            card->Draw();
            std::vector<unsigned char> px(640 * 480 * 4);
            glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            int x0 = 640, x1 = -1, y0 = 480;
            for (int y = 0; y < 480; y++)
                for (int x = 0; x < 640; x++)
                    if (px[(static_cast<size_t>(y) * 640 + x) * 4 + 3] > 0 &&
                        (px[(static_cast<size_t>(y) * 640 + x) * 4] > 10 || px[(static_cast<size_t>(y) * 640 + x) * 4 + 2] > 10)) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                    }
            int white = 0;
            for (int y = y0; y < y0 + 22 && y < 480; y++)
                for (int x = std::max(0, x0); x <= x1; x++) {
                    const unsigned char* p = &px[(static_cast<size_t>(y) * 640 + x) * 4];
                    white += p[0] > 200 && p[1] > 200 && p[2] > 200;
                }
            const bool whole = x0 <= x1 && x0 > 0 && x1 < 639;               // the card wholly on the screen
            const bool rest = whole && std::abs((x0 + x1) / 2 - 320) <= 2;   // at the middle
            rests += rest;
            if (rest) {
                EXPECT_GT(white, 20) << "card " << c << " frame " << f << ": no name at rest";
            } else if (x0 <= x1) {
                EXPECT_LT(white, 5) << "card " << c << " frame " << f << ": a name while moving";
            }
        }
        EXPECT_GT(rests, 10) << "card " << c;
    }
    FreeModelTable(g_TitleSubCharacters, 4);
}

// The mini-map shows a stage's map at half opacity over the city: its
// roadways must be far brighter than its blocks to stand out.
TEST_F(DemoScreensTest, TheStageMapsShowBrightStreetsOnDarkBlocks)
{
    const struct {
        const char* file;
        int map;
        float yOffset;   // the display shows the map from this y up
    } maps[] = {{"gl/minimap/minimap_01.tga", 1, 3200.0f}, {"gl/minimap/minimap_02.tga", 2, 0.0f}};
    for (const auto& m : maps) {
        const std::string tga = ReadFile(m.file);
        ASSERT_EQ(tga.size(), 18u + 512u * 512u * 3u) << m.file;
        const std::vector<qxd_Building> buildings = qxd_CityBuildings(m.map);
        double road = 0, block = 0;
        int roads = 0, blocks = 0;
        for (unsigned y = 0; y < 512; y += 3)
            for (unsigned x = 0; x < 512; x += 3) {
                const float wx = (x + 0.5f) / 512 * 5500.0f, wy = m.yOffset + (y + 0.5f) / 512 * 3400.0f;
                const unsigned char* p = reinterpret_cast<const unsigned char*>(&tga[18 + (y * 512 + x) * 3]);
                const int v = (p[0] + p[1] + p[2]) / 3;
                if (qxd_OnRoadway(m.map, wx, wy)) {
                    road += v;
                    roads++;
                } else if (qxd_InBuilding(buildings, wx, wy, 20.0f)) {
                    block += v;
                    blocks++;
                }
            }
        ASSERT_GT(roads, 100) << m.file;
        ASSERT_GT(blocks, 100) << m.file;
        EXPECT_GT(road / roads - block / blocks, 180.0) << m.file;
    }
}

// The second result screen: after stage 1 it stops 25 frames before its
// end, which must lie past the frame (76) from which stage 2 jumps on.
TEST_F(DemoScreensTest, TheSecondResultKeepsTheStagesApart)
{
    CQXModel* model = LoadScreenPicture("GL\\VISUAL\\RESULT\\RESULT2\\RESULT2.QX3", 0, 0);
    EXPECT_GT(model->GetLength() - 25, 76);
    delete model;
}

// The full-screen images of the boot and test screens and the mini-map's
// frame load without a message.
TEST_F(DemoScreensTest, TheFullScreenImagesLoad)
{
    for (const char* path : {"gl\\warning.tga", "gl\\screen.tga", "gl\\rgb.tga", "gl\\minimap\\minimap_back.tga"}) {
        MessageCapture messages;
        const unsigned id = qxu_Draw_TexLoad(path);
        EXPECT_TRUE(messages.Texts().empty()) << path << ": " << messages.Texts().front();
        qxu_Draw_TexDelete(id);
    }
}

// The front-end screens load on the tree without a message.
TEST_F(DemoScreensTest, TheScreensLoadWithoutAMessage)
{
    MakeGameFlow();
    MessageCapture messages;
    g_pGameFlow->LoadScenes(SCENE_TITLE | SCENE_VISUAL | SCENE_RESULT);
    std::vector<std::string> texts = messages.Texts();
    EXPECT_TRUE(texts.empty()) << texts.front();
    ASSERT_NE(g_pTitle, nullptr);
    ASSERT_NE(g_pVisual, nullptr);
    ASSERT_NE(g_pResult, nullptr);
    FreeGameFlow();
}

// The pictures the overlay draws about the screen's centre (model units
// are pixels, x right, z up), drawn at a frame as the screens draw them.
class DemoOverlayTest : public DemoScreensTest {
protected:
    static void DrawAtCentre(const char* path, uint32_t frame, GLenum mode)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        CQXModel* model = LoadScreenPicture(path, -1, -1);
        model->m_uiCurFrame = frame;
        g_pDraw25D->SetModeLock(CQXVector(0.0f, 0.0f, -1000.0f));
        qx_LightingDisable();
        qx_PolygonMode(GL_FRONT_AND_BACK, mode);
        model->Draw();
        qx_PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        g_pDraw25D->SetModeUnLock();
        delete model;
    }

    // Whether any pixel within r of (x, y) (window pixels, origin at the
    // lower left) is lit.
    static bool LitNear(int x, int y, int r)
    {
        for (int dy = -r; dy <= r; dy++)
            for (int dx = -r; dx <= r; dx++) {
                const qxt_Pixel p = qxt_ReadPixel(x + dx, y + dy);
                if (p.r + p.g + p.b > 60) return true;
            }
        return false;
    }
};

// The how-to kick picture is drawn in lines: its wheel (a twelve-sided
// outline of radius 70, 80 pixels over the centre, with the hub bar across
// it) shows its rim, but no line across its inside, where the diagonals of
// a fan of triangles would run.
TEST_F(DemoOverlayTest, TheKickPictureShowsOutlinesOnly)
{
    DrawAtCentre("GL\\VISUAL\\HOWTOPLAY\\KICK_ANI.QX3", 0, GL_LINE);
    EXPECT_TRUE(LitNear(320 + 70, 240 + 80, 2));   // the rim's right corner
    EXPECT_TRUE(LitNear(320, 240 + 80 + 7, 1));    // the hub's top edge
    EXPECT_FALSE(LitNear(320, 240 + 80, 3));       // the wheel's centre
    EXPECT_FALSE(LitNear(320 + 35, 240 + 80 + 35, 3));
    EXPECT_FALSE(LitNear(320 - 35, 240 + 80 - 35, 3));
}

// The time panel's cog is an eight-pointed star (tips 16, notches 10
// pixels from its middle, 92 pixels left of the picture's centre, on the
// panel's left edge): filled, it covers its middle but not the gaps
// between its tips, which a fan of triangles from one tip would fill.
TEST_F(DemoOverlayTest, TheTimeCogIsAStarWithItsGapsOpen)
{
    DrawAtCentre("gl\\etc\\gear\\gear_ani.qx3", 0, GL_FILL);
    const qxt_Pixel middle = qxt_ReadPixel(320 - 92, 240);
    EXPECT_GT(middle.r, 200);
    EXPECT_GT(middle.g, 150);
    int gaps = 0;
    for (int k = 0; k < 8; k++) {
        SCOPED_TRACE(k);
        const float a = 1.5707963f + 0.39269908f + 0.78539816f * static_cast<float>(k);
        const int x = 320 - 92 + static_cast<int>(std::lround(14.0f * std::cos(a)));
        if (x >= 320 - 82) continue;   // on the panel's frame, as yellow as the cog
        const qxt_Pixel gap = qxt_ReadPixel(x, 240 + static_cast<int>(std::lround(14.0f * std::sin(a))));
        EXPECT_LT(gap.r, 150);
        gaps++;
    }
    EXPECT_GE(gaps, 4);
}

// What a drawing put where: the window-coordinate extent of every vertex
// the feedback reported.
struct Extent {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    int vertices = 0;
};

Extent FeedbackExtent(const std::function<void()>& draw)
{
    qxt_BeginFeedback(1 << 20);
    draw();
    bool ok = false;
    const std::vector<qxt_FeedbackItem> items = qxt_EndFeedback(&ok);
    EXPECT_TRUE(ok);
    Extent e;
    for (const qxt_FeedbackItem& it : items)
        for (const qxt_FeedbackVertex& v : it.vertices) {
            e.left = std::min(e.left, v.x);
            e.right = std::max(e.right, v.x);
            e.bottom = std::min(e.bottom, v.y);
            e.top = std::max(e.top, v.y);
            e.vertices++;
        }
    return e;
}

// The select screen's arrows and pedals, drawn in screen mode where the
// screen draws them, lie on the 640 x 480 screen at every frame (the side
// arrows nudged outwards included); so does the how-to kick picture in the
// overlay.
TEST_F(DemoOverlayTest, TheSelectAndHowToPicturesStayOnTheScreen)
{
    MakeProgramObjects(SERVICE_CONTROLS);
    struct Placed {
        const char* path;
        float x, y;   // where the select screen draws it; x < 0: the overlay's centre
    };
    const Placed pictures[] = {{"GL\\SELECT\\SELECT_TARROW.QX3", 327.0f, 229.0f},
                               {"GL\\SELECT\\SELECT_BARROW.QX3", 327.0f, 229.0f},
                               {"GL\\SELECT\\SELECT_PEDALLR.QX3", 336.0f, 243.0f},
                               {"GL\\VISUAL\\HOWTOPLAY\\KICK_ANI.QX3", -1.0f, 0.0f}};
    for (const Placed& p : pictures) {
        SCOPED_TRACE(p.path);
        CQXModel* model = LoadScreenPicture(p.path, -1, -1);
        int drawn = 0;
        for (int f = 0; f <= model->GetLength(); f++) {
            SCOPED_TRACE(f);
            model->m_uiCurFrame = static_cast<uint32_t>(f);
            const Extent e = FeedbackExtent([&] {
                if (p.x < 0.0f) {
                    g_pDraw25D->SetModeLock(CQXVector(0.0f, 0.0f, -1000.0f));
                    model->Draw();
                    g_pDraw25D->SetModeUnLock();
                } else {
                    g_pDraw3D->SetModeLock(0);
                    DrawLockedPicture(model, p.x, 70.0f, p.y);
                    g_pDraw3D->SetModeUnLock(0);
                }
            });
            if (e.vertices == 0) continue;
            drawn++;
            // Feedback clips to the window: a picture crossing an edge
            // comes back with corners on it.
            EXPECT_GT(e.left, 0.5f);
            EXPECT_LT(e.right, 639.5f);
            EXPECT_GT(e.bottom, 0.5f);
            EXPECT_LT(e.top, 479.5f);
        }
        EXPECT_GT(drawn, 0);
        delete model;
    }
}
