// Grid font on a real GL context: what fontDrawString draws (read back in
// feedback mode: one quad per glyph, its corners, its atlas cell and its
// colour), the layout rules, the shared state, the loaders and the GL state
// a string leaves behind.
#include "qx3dUtils.h"

#include "FeedbackQuads.h"
#include "FontAtlas.h"
#include "GLContext.h"
#include "MessageCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Reaches the font's token parser, which drawing does not use.
class CQXFontProbe {
public:
    static int SlashParser(CQXFont& f, const char* s, int* x, int* y) { return f.fontSlashParser(s, x, y); }
};

namespace {

class GridFont : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        WriteFile("gl/fonts/ascii.tga", qxt_MakeFontAtlasTGA(256, 256, 16, 16));
    }

    // The quads fn draws.
    template <class F>
    std::vector<qxt_Quad> Capture(F fn, size_t floats = 1 << 16)
    {
        qxt_BeginFeedback(floats);
        fn();
        bool drawn = false, quads = false;
        std::vector<qxt_Quad> q = qxt_FeedbackQuads(qxt_EndFeedback(&drawn), &quads);
        EXPECT_TRUE(drawn && quads) << "feedback held something other than glyph quads";
        return q;
    }
};

// Checks a glyph quad: lower-left (x, y), size w x h, italic shift k, drawn
// from cell n of a columns x rows atlas.
void ExpectGlyph(const qxt_Quad& q, int x, int y, int w, int h, int k, unsigned n, int columns = 16,
                 int rows = 16)
{
    const float cw = 1.0f / columns, ch = 1.0f / rows;
    const float u = static_cast<float>(n % columns) * cw;
    const float v = 1.0f - static_cast<float>(n / columns + 1) * ch;
    const float px[4] = { float(x), float(x + w), float(x + w + k), float(x + k) };
    const float py[4] = { float(y), float(y), float(y + h), float(y + h) };
    const float ps[4] = { u, u + cw, u + cw, u };
    const float pt[4] = { v, v, v + ch, v + ch };
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q.v[i].x, px[i], 1e-3) << "corner " << i << " of cell " << n;
        EXPECT_NEAR(q.v[i].y, py[i], 1e-3) << "corner " << i << " of cell " << n;
        EXPECT_NEAR(q.v[i].s, ps[i], 1e-6) << "corner " << i << " of cell " << n;
        EXPECT_NEAR(q.v[i].t, pt[i], 1e-6) << "corner " << i << " of cell " << n;
    }
}

void ExpectColor(const qxt_Quad& q, float r, float g, float b, float a)
{
    EXPECT_NEAR(q.r(), r, 1e-6);
    EXPECT_NEAR(q.g(), g, 1e-6);
    EXPECT_NEAR(q.b(), b, 1e-6);
    EXPECT_NEAR(q.a(), a, 1e-6);
}

}   // namespace

// ---- drawing and layout --------------------------------------------------

TEST_F(GridFont, EachCharacterIsOneQuadFromItsCell)
{
    CQXFont font;
    ASSERT_EQ(font.fontLoad("gl\\fonts\\ascii.tga"), 1);
    // Defaults: glyph 12 x 12, gap 12, proportional, left aligned, white.
    auto q = Capture([&] { EXPECT_EQ(font.fontDrawString(100, 50, "A%dz", 7), 1); });
    ASSERT_EQ(q.size(), 3u);
    ExpectGlyph(q[0], 100, 50, 12, 12, 0, 'A');
    ExpectGlyph(q[1], 109, 50, 12, 12, 0, '7');   // 12 + 13 - 16
    ExpectGlyph(q[2], 115, 50, 12, 12, 0, 'z');   // 12 + 10 - 16
    for (const qxt_Quad& g : q) ExpectColor(g, 1, 1, 1, 1);
}

TEST_F(GridFont, FormatPlacesTheTextByItsWidth)
{
    CQXFont font;
    ASSERT_EQ(font.fontLoad("gl\\fonts\\ascii.tga"), 1);
    font.fontSize(16);
    font.fontSetGap(16);
    // AB with glyph width 16 measures (16 + 13 - 16) + (16 + 11 - 16) = 24.
    EXPECT_EQ(font.GetSubreplen("AB", 16), 24);
    const struct {
        int format, start;
    } cases[] = { { 0, 300 }, { 1, 288 }, { 2, 276 }, { 7, 300 } };
    for (const auto& c : cases) {
        font.fontSetFormat(c.format);
        auto q = Capture([&] { font.fontDrawString(300, 100, "AB"); });
        ASSERT_EQ(q.size(), 2u) << c.format;
        ExpectGlyph(q[0], c.start, 100, 16, 16, 0, 'A');
        ExpectGlyph(q[1], c.start + 13, 100, 16, 16, 0, 'B');
    }
    // An odd width is halved toward zero: "." is 16 + 5 - 16 = 5 wide.
    font.fontSetFormat(1);
    auto q = Capture([&] { font.fontDrawString(300, 100, "."); });
    ASSERT_EQ(q.size(), 1u);
    EXPECT_NEAR(q[0].v[0].x, 298.0f, 1e-3);
}

TEST_F(GridFont, FixedAdvanceUsesTheGapAlone)
{
    CQXFont font;
    ASSERT_EQ(font.fontLoad("gl\\fonts\\ascii.tga"), 1);
    font.fontSetTruetype(0);
    font.fontSetGap(16);
    font.fontSize(20, 30);
    auto q = Capture([&] { font.fontDrawString(10, 20, "il!"); });
    ASSERT_EQ(q.size(), 3u);
    ExpectGlyph(q[0], 10, 20, 20, 30, 0, 'i');
    ExpectGlyph(q[1], 26, 20, 20, 30, 0, 'l');
    ExpectGlyph(q[2], 42, 20, 20, 30, 0, '!');   // il advanced 32 pixels
}

TEST_F(GridFont, EveryByteIsDrawnFromItsOwnCell)
{
    CQXFont font;
    ASSERT_EQ(font.fontLoad("gl\\fonts\\ascii.tga"), 1);
    // Codes above 127 are unsigned bytes (200: row 12, column 8, width 16);
    // newline and tab are cells too.
    auto q = Capture([&] { font.fontDrawString(0, 0, "\xC8"
                                                     "\n\t\\"); });
    ASSERT_EQ(q.size(), 4u);
    ExpectGlyph(q[0], 0, 0, 12, 12, 0, 200);
    ExpectGlyph(q[1], 12, 0, 12, 12, 0, '\n');
    ExpectGlyph(q[2], 24, 0, 12, 12, 0, '\t');
    ExpectGlyph(q[3], 36, 0, 12, 12, 0, '\\');
    EXPECT_EQ(font.GetSubreplen("\xC8\xFF", 10), 20);
}

TEST_F(GridFont, LongTextIsCutAt1023Characters)
{
    CQXFont font;
    ASSERT_EQ(font.fontLoad("gl\\fonts\\ascii.tga"), 1);
    font.fontSetTruetype(0);
    font.fontSetGap(0);
    const std::string text(3000, 'W');
    auto q = Capture([&] { EXPECT_EQ(font.fontDrawString(5, 5, "%s", text.c_str()), 1); }, 1 << 18);
    EXPECT_EQ(q.size(), 1023u);
}

TEST_F(GridFont, ShadowPassComesFirstInTheShadowColour)
{
    CQXFont font;
    ASSERT_EQ(font.fontLoad("gl\\fonts\\ascii.tga"), 1);
    font.fontSize(16);
    font.fontSetShadow(1);
    font.fontColorA(1.0f, 0.0f, 0.0f, 0.75f);
    font.fontShadowColor(0.0f, 0.0f, 1.0f);
    auto q = Capture([&] { font.fontDrawString(100, 100, "A"); });
    ASSERT_EQ(q.size(), 3u);
    // Shadow pass at (x + 3, y - 3): its extra copy 3 right, 1 up, then the glyph.
    ExpectGlyph(q[0], 106, 98, 16, 16, 0, 'A');
    ExpectGlyph(q[1], 103, 97, 16, 16, 0, 'A');
    ExpectGlyph(q[2], 100, 100, 16, 16, 0, 'A');
    ExpectColor(q[0], 0, 0, 1, 1);
    ExpectColor(q[1], 0, 0, 1, 1);
    ExpectColor(q[2], 1, 0, 0, 0.75f);

    // The shadow stays on for the next string; the gap is the object's own.
    font.fontSetShadowGap(5);
    q = Capture([&] { font.fontDrawString(100, 100, "A"); });
    ASSERT_EQ(q.size(), 3u);
    ExpectGlyph(q[1], 105, 95, 16, 16, 0, 'A');

    font.fontSetShadow(0);
    q = Capture([&] { font.fontDrawString(100, 100, "A"); });
    ASSERT_EQ(q.size(), 1u);
}

TEST_F(GridFont, BoldAndItalicsTokensChangeTheGlyphs)
{
    CQXFont font;
    ASSERT_EQ(font.fontLoad("gl\\fonts\\ascii.tga"), 1);
    font.fontSize(16);
    font.fontSetShadow(1);
    int x = 50, y = 60;
    ASSERT_EQ(CQXFontProbe::SlashParser(font, "\\b+", &x, &y), 2);
    ASSERT_EQ(CQXFontProbe::SlashParser(font, "\\i+", &x, &y), 2);
    auto q = Capture([&] { font.fontDrawString(100, 100, "A"); });
    ASSERT_EQ(q.size(), 5u);
    // Shadow pass: extra copy 2 right (bold), glyph, bold copy; then the text.
    ExpectGlyph(q[0], 105, 98, 16, 16, 8, 'A');
    ExpectGlyph(q[1], 103, 97, 16, 16, 8, 'A');
    ExpectGlyph(q[2], 104, 97, 16, 16, 8, 'A');
    ExpectGlyph(q[3], 100, 100, 16, 16, 8, 'A');
    ExpectGlyph(q[4], 101, 100, 16, 16, 8, 'A');
    for (int i = 0; i < 3; ++i) ExpectColor(q[i], 0.5f, 0.5f, 0.5f, 1);
    for (int i = 3; i < 5; ++i) ExpectColor(q[i], 1, 1, 1, 1);

    ASSERT_EQ(CQXFontProbe::SlashParser(font, "\\b-", &x, &y), 2);
    ASSERT_EQ(CQXFontProbe::SlashParser(font, "\\i-", &x, &y), 2);
    font.fontSetShadow(0);
    q = Capture([&] { font.fontDrawString(100, 100, "A"); });
    ASSERT_EQ(q.size(), 1u);
    ExpectGlyph(q[0], 100, 100, 16, 16, 0, 'A');
}

TEST_F(GridFont, SlashParserTokens)
{
    CQXFont font;
    ASSERT_EQ(font.fontLoad("gl\\fonts\\ascii.tga"), 1);
    font.fontSize(20);
    struct Case {
        const char* text;
        int answer;
        int penBack;   // how far the pen x moved back
    };
    const Case cases[] = {
        { "\\c(255 0 51)rest", 11, 20 },
        { "\\a(0 255 0 102)", 14, 20 },
        { "\\b+", 2, 20 },
        { "\\b-", 2, 20 },
        { "\\i-", 2, 20 },
        { "\\c(1 2)", -1, 0 },      // too few values
        { "\\c255 0 0)", -1, 0 },   // no opening bracket
        { "\\a(1 2 3)", -1, 0 },
        { "\\c(1 2 3", -1, 0 },   // no closing bracket
        { "\\bx", -1, 0 },        // no sign
        { "\\i", -1, 0 },
        { "\\", 0, 0 },   // the backslash ends the text
    };
    for (const Case& c : cases) {
        int x = 100, y = 40;
        auto q = Capture([&] { EXPECT_EQ(CQXFontProbe::SlashParser(font, c.text, &x, &y), c.answer) << c.text; });
        EXPECT_EQ(x, 100 - c.penBack) << c.text;
        EXPECT_EQ(y, 40) << c.text;
        EXPECT_TRUE(q.empty()) << c.text;
    }
    // Any other character draws the backslash glyph at the pen (in the
    // caller's screen space).
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 640, 0, 480, -1, 300);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    int x = 70, y = 80;
    auto q = Capture([&] { EXPECT_EQ(CQXFontProbe::SlashParser(font, "\\q", &x, &y), 0); });
    ASSERT_EQ(q.size(), 1u);
    ExpectGlyph(q[0], 70, 80, 20, 20, 0, '\\');
    EXPECT_EQ(x, 70);

    // The colour tokens set the text colour (alpha 1 for c).
    x = 0;
    ASSERT_EQ(CQXFontProbe::SlashParser(font, "\\c(255 0 51)", &x, &y), 11);
    q = Capture([&] { font.fontDrawString(10, 10, "A"); });
    ASSERT_EQ(q.size(), 1u);
    ExpectColor(q[0], 1, 0, 0.2f, 1);
    ASSERT_EQ(CQXFontProbe::SlashParser(font, "\\a(0 255 0 102)", &x, &y), 14);
    q = Capture([&] { font.fontDrawString(10, 10, "A"); });
    ASSERT_EQ(q.size(), 1u);
    ExpectColor(q[0], 0, 1, 0, 0.4f);
}

TEST_F(GridFont, ColourSetters)
{
    CQXFont font;
    ASSERT_EQ(font.fontLoad("gl\\fonts\\ascii.tga"), 1);
    font.fontSetShadow(1);
    const float rgb[3] = { 0.25f, 0.5f, 0.75f };
    const float rgba[4] = { 0.75f, 0.5f, 0.25f, 0.5f };
    const struct {
        void (*set)(CQXFont&, const float*, const float*);
        float fg[4], shadow[4];
    } cases[] = {
        { [](CQXFont& f, const float* c3, const float*) { f.fontColorp(c3); },
          { 0.25f, 0.5f, 0.75f, 1 },
          { 0.5f, 0.5f, 0.5f, 1 } },
        { [](CQXFont& f, const float*, const float* c4) { f.fontColorAp(c4); },
          { 0.75f, 0.5f, 0.25f, 0.5f },
          { 0.5f, 0.5f, 0.5f, 1 } },
        { [](CQXFont& f, const float* c3, const float*) { f.fontShadowColorp(c3); },
          { 1, 1, 1, 1 },
          { 0.25f, 0.5f, 0.75f, 1 } },
        { [](CQXFont& f, const float*, const float* c4) { f.fontShadowColorAp(c4); },
          { 1, 1, 1, 1 },
          { 0.75f, 0.5f, 0.25f, 0.5f } },
        { [](CQXFont& f, const float*, const float*) { f.fontShadowColorA(0, 1, 0, 0.5f); },
          { 1, 1, 1, 1 },
          { 0, 1, 0, 0.5f } },
        // The gradient colour is kept but never drawn.
        { [](CQXFont& f, const float* c3, const float* c4) {
             f.fontGradient();
             f.fontGradientColor(1, 0, 0);
             f.fontGradientColorA(1, 0, 0, 1);
             f.fontGradientColorp(c3);
             f.fontGradientColorAp(c4);
         },
          { 1, 1, 1, 1 },
          { 0.5f, 0.5f, 0.5f, 1 } },
    };
    for (const auto& c : cases) {
        font.fontColor(1, 1, 1);
        font.fontShadowColor(0.5f, 0.5f, 0.5f);
        c.set(font, rgb, rgba);
        auto q = Capture([&] { font.fontDrawString(10, 10, "A"); });
        ASSERT_EQ(q.size(), 3u);
        ExpectColor(q[0], c.shadow[0], c.shadow[1], c.shadow[2], c.shadow[3]);
        ExpectColor(q[2], c.fg[0], c.fg[1], c.fg[2], c.fg[3]);
    }
}

TEST_F(GridFont, GlyphShowsItsAtlasCell)
{
    CQXFont font;
    ASSERT_EQ(font.fontLoad("gl\\fonts\\ascii.tga"), 1);
    // Cells are 16 x 16 texels: a 16 x 16 glyph samples them one to one.
    font.fontSize(16);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_EQ(font.fontDrawString(200, 100, "%c%c", 'A', 200), 1);
    const qxt_CellColor a = qxt_AtlasCellColor('A'), e = qxt_AtlasCellColor(200);
    qxt_Pixel p = qxt_ReadPixel(208, 108);
    EXPECT_EQ(p.r, a.r);
    EXPECT_EQ(p.g, a.g);
    EXPECT_EQ(p.b, a.b);
    p = qxt_ReadPixel(200 + 13 + 8, 108);
    EXPECT_EQ(p.r, e.r);
    EXPECT_EQ(p.g, e.g);
    EXPECT_EQ(p.b, e.b);
}

// ---- GL state ------------------------------------------------------------

TEST_F(GridFont, StringLeavesTheStateAsFound)
{
    CQXFont font;
    ASSERT_EQ(font.fontLoad("gl\\fonts\\ascii.tga"), 1);
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    const auto modelview = qxt_GetFloats(GL_MODELVIEW_MATRIX, 16);
    const auto projection = qxt_GetFloats(GL_PROJECTION_MATRIX, 16);
    const int attribDepth = qxt_GetInt(GL_ATTRIB_STACK_DEPTH);
    const int modelviewDepth = qxt_GetInt(GL_MODELVIEW_STACK_DEPTH);
    const int projectionDepth = qxt_GetInt(GL_PROJECTION_STACK_DEPTH);

    // The string is drawn in screen pixels whatever the caller's matrices.
    auto q = Capture([&] { font.fontDrawString(40, 30, "A"); });
    ASSERT_EQ(q.size(), 1u);
    ExpectGlyph(q[0], 40, 30, 12, 12, 0, 'A');
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    EXPECT_EQ(qxt_GetFloats(GL_MODELVIEW_MATRIX, 16), modelview);
    EXPECT_EQ(qxt_GetFloats(GL_PROJECTION_MATRIX, 16), projection);
    EXPECT_EQ(qxt_GetInt(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(qxt_GetInt(GL_ATTRIB_STACK_DEPTH), attribDepth);
    EXPECT_EQ(qxt_GetInt(GL_MODELVIEW_STACK_DEPTH), modelviewDepth);
    EXPECT_EQ(qxt_GetInt(GL_PROJECTION_STACK_DEPTH), projectionDepth);
    EXPECT_EQ(qxt_GetInt(GL_TEXTURE_BINDING_2D), int(other));
    EXPECT_TRUE(qxt_IsEnabled(GL_LIGHTING));
    EXPECT_TRUE(qxt_IsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(qxt_IsEnabled(GL_BLEND));
    EXPECT_FALSE(qxt_IsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(qxt_GetInt(GL_DEPTH_FUNC), GL_LEQUAL);

    // With depth testing off before, it is off after.
    glDisable(GL_DEPTH_TEST);
    font.fontDrawString(40, 30, "A");
    EXPECT_FALSE(qxt_IsEnabled(GL_DEPTH_TEST));
    glDeleteTextures(1, &other);
}

TEST_F(GridFont, ScreenSpaceIsTheViewportMeasuredAtLoad)
{
    glViewport(0, 0, 320, 240);
    CQXFont font;
    ASSERT_EQ(font.fontLoad("gl\\fonts\\ascii.tga"), 1);
    EXPECT_EQ(font.m_iViewport[2], 320);
    EXPECT_EQ(font.m_iViewport[3], 240);
    EXPECT_EQ(font.m_iViewWidth04, 128);
    EXPECT_EQ(font.m_iViewHeight04, 96);
    // Drawn into the full window later, one font pixel is two window pixels.
    glViewport(0, 0, 640, 480);
    auto q = Capture([&] { font.fontDrawString(10, 20, "A"); });
    ASSERT_EQ(q.size(), 1u);
    EXPECT_NEAR(q[0].v[0].x, 20.0f, 1e-3);
    EXPECT_NEAR(q[0].v[0].y, 40.0f, 1e-3);
    EXPECT_NEAR(q[0].v[2].x, 44.0f, 1e-3);
}

// ---- loading and the shared state ----------------------------------------

TEST_F(GridFont, NothingIsDrawnBeforeALoad)
{
    CQXFont font;
    auto q = Capture([&] { EXPECT_EQ(font.fontDrawString(10, 10, "ABC"), 0); });
    EXPECT_TRUE(q.empty());
    EXPECT_EQ(qxt_GetInt(GL_ATTRIB_STACK_DEPTH), 0);

    // A second object that never loaded has no screen space of its own.
    ASSERT_EQ(font.fontLoad("gl\\fonts\\ascii.tga"), 1);
    CQXFont other;
    q = Capture([&] { EXPECT_EQ(other.fontDrawString(10, 10, "ABC"), 0); });
    EXPECT_TRUE(q.empty());
    q = Capture([&] { EXPECT_EQ(font.fontDrawString(10, 10, "ABC"), 1); });
    EXPECT_EQ(q.size(), 3u);
}

TEST_F(GridFont, SettingsAreSharedAndEveryConstructorResetsThem)
{
    CQXFont first;
    ASSERT_EQ(first.fontLoad("gl\\fonts\\ascii.tga"), 1);
    CQXFont second;
    second.fontSize(20);
    second.fontSetGap(30);
    second.fontColor(0, 1, 0);
    auto q = Capture([&] { first.fontDrawString(0, 0, "AB"); });
    ASSERT_EQ(q.size(), 2u);
    ExpectGlyph(q[0], 0, 0, 20, 20, 0, 'A');
    ExpectGlyph(q[1], 27, 0, 20, 20, 0, 'B');   // 30 + 13 - 16
    ExpectColor(q[0], 0, 1, 0, 1);

    // A third object resets size, gap and colour, but not the atlas.
    CQXFont third;
    EXPECT_EQ(third.m_sShadowGap, 3);
    q = Capture([&] { first.fontDrawString(0, 0, "AB"); });
    ASSERT_EQ(q.size(), 2u);
    ExpectGlyph(q[0], 0, 0, 12, 12, 0, 'A');
    ExpectGlyph(q[1], 9, 0, 12, 12, 0, 'B');
    ExpectColor(q[0], 1, 1, 1, 1);
}

TEST_F(GridFont, LoadExTakesOnlyGridsOf256Cells)
{
    WriteFile("wide.tga", qxt_MakeFontAtlasTGA(256, 64, 32, 8));
    CQXFont font;
    ASSERT_EQ(font.fontLoad("gl\\fonts\\ascii.tga"), 1);
    const int depth = qxt_GetInt(GL_ATTRIB_STACK_DEPTH);
    const struct {
        int rows, columns;
    } bad[] = { { 8, 16 }, { 0, 256 }, { -16, -16 }, { 256, 0 }, { 65536, 65536 }, { 17, 15 } };
    for (const auto& b : bad) {
        EXPECT_EQ(font.fontLoadEx("wide.tga", b.rows, b.columns), 0) << b.rows << " x " << b.columns;
        EXPECT_EQ(qxt_GetInt(GL_ATTRIB_STACK_DEPTH), depth);
        // The 16 x 16 atlas is still the one drawn from.
        auto q = Capture([&] { font.fontDrawString(0, 0, "A"); });
        ASSERT_EQ(q.size(), 1u);
        ExpectGlyph(q[0], 0, 0, 12, 12, 0, 'A');
    }
    // 8 rows of 32: 'A' (65) is row 2, column 1.
    ASSERT_EQ(font.fontLoadEx("wide.tga", 8, 32), 1);
    auto q = Capture([&] { font.fontDrawString(0, 0, "A\xFF"); });
    ASSERT_EQ(q.size(), 2u);
    ExpectGlyph(q[0], 0, 0, 12, 12, 0, 'A', 32, 8);
    ExpectGlyph(q[1], 9, 0, 12, 12, 0, 255, 32, 8);
    EXPECT_NEAR(q[0].v[0].s, 1.0f / 32, 1e-7);
    EXPECT_NEAR(q[0].v[0].t, 1.0f - 3.0f / 8, 1e-7);
}

TEST_F(GridFont, LoadLeavesTheTextureBindingAlone)
{
    GLuint mine = 0;
    glGenTextures(1, &mine);
    glBindTexture(GL_TEXTURE_2D, mine);
    CQXFont font;
    ASSERT_EQ(font.fontLoad("gl\\fonts\\ascii.tga"), 1);
    EXPECT_EQ(qxt_GetInt(GL_TEXTURE_BINDING_2D), int(mine));
    EXPECT_EQ(qxt_GetInt(GL_ATTRIB_STACK_DEPTH), 0);
    glDeleteTextures(1, &mine);
}

TEST_F(GridFont, MissingAtlasGivesTheLoaderMessage)
{
    MessageCapture messages;
    CQXFont font;
    EXPECT_EQ(font.fontLoad("gl\\fonts\\none.tga"), 1);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "gl\\fonts\\none.tga is NOT FOUND ");
    // The placeholder is drawn from like any atlas.
    auto q = Capture([&] { EXPECT_EQ(font.fontDrawString(0, 0, "A"), 1); });
    EXPECT_EQ(q.size(), 1u);
}

// The texture names alive among the first few GL hands out.
static std::vector<GLuint> LiveTextures()
{
    std::vector<GLuint> live;
    for (GLuint id = 1; id < 32; ++id)
        if (glIsTexture(id)) live.push_back(id);
    return live;
}

TEST_F(GridFont, TextureIsDeletedOnceAndReloadsReplaceIt)
{
    CQXFont* first = new CQXFont;
    CQXFont* second = new CQXFont;
    ASSERT_EQ(first->fontLoad("gl\\fonts\\ascii.tga"), 1);
    const std::vector<GLuint> loaded = LiveTextures();
    ASSERT_EQ(loaded.size(), 1u);

    // Reloading makes a new atlas and deletes the one it replaces.
    ASSERT_EQ(second->fontLoad("gl\\fonts\\ascii.tga"), 1);
    const std::vector<GLuint> reloaded = LiveTextures();
    ASSERT_EQ(reloaded.size(), 1u);
    EXPECT_NE(reloaded[0], loaded[0]);

    delete first;
    EXPECT_TRUE(LiveTextures().empty());
    // GL may hand the freed name out again (here: taken by binding it); the
    // second font's destructor must not delete that new owner's texture.
    const GLuint reused = reloaded[0];
    glBindTexture(GL_TEXTURE_2D, reused);
    ASSERT_TRUE(glIsTexture(reused));
    delete second;
    EXPECT_TRUE(glIsTexture(reused));
    glDeleteTextures(1, &reused);
}
