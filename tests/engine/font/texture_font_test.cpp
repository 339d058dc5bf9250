// Texture font on a real GL context: the cell map over the used area of the
// texture, the walk of the text (newline, tab, backslash, the right edge),
// shadow and outline copies, the colour and GL state a string leaves, and
// the set-up calls.
#include "qx3dUtils.h"

#include "FeedbackQuads.h"
#include "FontAtlas.h"
#include "GLContext.h"
#include "MessageCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The game's text font list: a to z, ' ! ? ", A to Z, $ + ~ /, 0 to 9,
// . , # % ( ) = (77 characters, given with the count 81).
const char kTextList[] = "abcdefghijklmnopqrstuvwxyz'!?\"ABCDEFGHIJKLMNOPQRSTUVWXYZ$+~/0123456789.,#%()=";
static_assert(sizeof kTextList - 1 == 77, "the text font list has 77 characters");

class TextureFont : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        WriteFile("gl/fonts/ascii27.tga", qxt_MakeFontAtlasTGA(256, 256, 10, 8, 250, 216));
        WriteFile("gl/fonts/num.tga", qxt_MakeFontAtlasTGA(64, 64, 4, 4));
    }

    // The game's text font: texture 256 x 256, used 250 x 216, grid 10 x 8.
    void InitText(CQXFontEx& font)
    {
        ASSERT_EQ(font.Load("gl\\fonts\\ascii27.tga"), 1);
        font.Init(81, CQXVertex2<short>(256, 256), CQXVertex2<short>(250, 216), CQXVertex2<short>(10, 8),
                  kTextList);
        ASSERT_EQ(font.SetTexture(), 1);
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

// Cell size and place of the game's text font.
const float kCellW = (250.0f / 256.0f) / 10.0f;
const float kCellH = (216.0f / 256.0f) / 8.0f;

// Checks a quad: corners (x, y) to (x + w, y + h) and cell n of a grid of
// columns, cell size cw x ch.
void ExpectQuad(const qxt_Quad& q, int x, int y, int w, int h, int n, int columns = 10, float cw = kCellW,
                float ch = kCellH)
{
    const float u = static_cast<float>(n % columns) * cw;
    const float v = 1.0f - static_cast<float>(n / columns + 1) * ch;
    const float px[4] = { float(x), float(x + w), float(x + w), float(x) };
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

// The place of c in the text list.
int Cell(char c)
{
    return static_cast<int>(std::strchr(kTextList, c) - kTextList);
}

}   // namespace

// ---- cells ---------------------------------------------------------------

TEST_F(TextureFont, CharactersAreDrawnFromTheirPlaceInTheList)
{
    CQXFontEx font;
    InitText(font);
    EXPECT_NEAR(font.m_fCellWidth, kCellW, 1e-7);
    EXPECT_NEAR(font.m_fCellHeight, kCellH, 1e-7);
    font.SetSize(20, 30);
    font.SetGap(22);
    // Defaults: white, no shadow, no outline.
    auto q = Capture([&] { EXPECT_EQ(font.DrawString(10, 100, "aA%d=", 9), 1); });
    ASSERT_EQ(q.size(), 4u);
    ExpectQuad(q[0], 10, 100, 20, 30, 0);
    ExpectQuad(q[1], 32, 100, 20, 30, Cell('A'));   // row 3, column 0
    ExpectQuad(q[2], 54, 100, 20, 30, Cell('9'));
    ExpectQuad(q[3], 76, 100, 20, 30, Cell('='));   // the last cell of the list: 76
    for (const qxt_Quad& g : q) ExpectColor(g, 1, 1, 1, 1);
    EXPECT_EQ(Cell('A'), 30);
    EXPECT_EQ(Cell('='), 76);
}

TEST_F(TextureFont, CharactersOutsideTheListUseTheFirstCell)
{
    // The game's count (81) is larger than its list (77): only the list is
    // searched. The list is copied to a buffer of its exact size so a read
    // past its end shows under the sanitizer.
    std::vector<char> list(kTextList, kTextList + sizeof kTextList);
    CQXFontEx font;
    ASSERT_EQ(font.Load("gl\\fonts\\ascii27.tga"), 1);
    font.Init(81, CQXVertex2<short>(256, 256), CQXVertex2<short>(250, 216), CQXVertex2<short>(10, 8),
              list.data());
    font.SetSize(10, 10);
    font.SetGap(10);
    auto q = Capture([&] { font.DrawString(0, 0, "@*\xC8 ;b"); });
    ASSERT_EQ(q.size(), 6u);
    for (int i = 0; i < 5; ++i) ExpectQuad(q[i], i * 10, 0, 10, 10, 0);
    ExpectQuad(q[5], 50, 0, 10, 10, 1);

    // A character whose place lies beyond the grid's cells also uses the
    // first cell: a 4 x 4 grid holds 16 cells, "q" is the 17th of the list.
    CQXFontEx small;
    ASSERT_EQ(small.Load("gl\\fonts\\num.tga"), 1);
    small.Init(26, CQXVertex2<short>(64, 64), CQXVertex2<short>(64, 64), CQXVertex2<short>(4, 4), kTextList);
    small.SetSize(10, 10);
    small.SetGap(10);
    q = Capture([&] { small.DrawString(0, 0, "pq"); });
    ASSERT_EQ(q.size(), 2u);
    ExpectQuad(q[0], 0, 0, 10, 10, 15, 4, 0.25f, 0.25f);
    ExpectQuad(q[1], 10, 0, 10, 10, 0, 4, 0.25f, 0.25f);

    // The list is searched for the given count only.
    small.Init(3, CQXVertex2<short>(64, 64), CQXVertex2<short>(64, 64), CQXVertex2<short>(4, 4), kTextList);
    q = Capture([&] { small.DrawString(0, 0, "cd"); });
    ASSERT_EQ(q.size(), 2u);
    ExpectQuad(q[0], 0, 0, 10, 10, 2, 4, 0.25f, 0.25f);
    ExpectQuad(q[1], 10, 0, 10, 10, 0, 4, 0.25f, 0.25f);
}

TEST_F(TextureFont, CellMapCoversTheGridExactly)
{
    // Grids whose cell sizes are not exact in binary: every cell is still
    // its own, the last one ending at the used area's edge.
    const struct {
        short tw, th, uw, uh, cols, rows;
    } cases[] = { { 256, 256, 250, 216, 10, 8 }, { 256, 256, 224, 201, 4, 3 }, { 128, 64, 128, 64, 8, 2 }, { 100, 30, 99, 29, 7, 3 }, { 100, 100, 100, 100, 10, 10 }, { 256, 256, 255, 255, 255, 1 } };
    for (const auto& c : cases) {
        CQXFontEx font;
        font.Init(static_cast<short>(c.cols * c.rows), CQXVertex2<short>(c.tw, c.th), CQXVertex2<short>(c.uw, c.uh),
                  CQXVertex2<short>(c.cols, c.rows), kTextList);
        ASSERT_NE(font.m_pMap, nullptr);
        const float usedU = float(c.uw) / float(c.tw), usedV = float(c.uh) / float(c.th);
        const int last = c.cols * c.rows - 1;
        EXPECT_FLOAT_EQ(font.m_pMap[0].u, 0.0f);
        EXPECT_NEAR(font.m_pMap[0].v, 1.0f - usedV / c.rows, 1e-6);
        EXPECT_NEAR(font.m_pMap[last].u + font.m_fCellWidth, usedU, 1e-5) << c.cols;
        EXPECT_NEAR(font.m_pMap[last].v, 1.0f - usedV, 1e-5) << c.cols;
        if (c.rows > 1) {
            EXPECT_NEAR(font.m_pMap[c.cols].u, 0.0f, 1e-7);   // the second row starts at the left
        }
    }
}

// ---- walking the text ----------------------------------------------------

TEST_F(TextureFont, NewlineTabAndBackslash)
{
    CQXFontEx font;
    InitText(font);
    font.SetSize(20, 30);
    font.SetGap(20);
    // a, newline, b at (100, 200): b goes one line down at x.
    auto q = Capture([&] { font.DrawString(100, 200, "a\nb"); });
    ASSERT_EQ(q.size(), 2u);
    ExpectQuad(q[0], 100, 200, 20, 30, Cell('a'));
    ExpectQuad(q[1], 100, 170, 20, 30, Cell('b'));

    // The newline's pen is x - glyph width + gap: with gap 25, x + 5.
    font.SetGap(25);
    q = Capture([&] { font.DrawString(100, 200, "a\nb"); });
    ASSERT_EQ(q.size(), 2u);
    ExpectQuad(q[1], 105, 170, 20, 30, Cell('b'));

    // A tab moves 4 glyph widths and the gap.
    font.SetGap(20);
    q = Capture([&] { font.DrawString(0, 0, "a\tb"); });
    ASSERT_EQ(q.size(), 2u);
    ExpectQuad(q[1], 20 + 80 + 20, 0, 20, 30, Cell('b'));

    // A backslash draws its glyph (not in the list: the first cell) and uses
    // up the next character; the pen moves one gap for both.
    q = Capture([&] { font.DrawString(0, 0, "\\zb"); });
    ASSERT_EQ(q.size(), 2u);
    ExpectQuad(q[0], 0, 0, 20, 30, 0);
    ExpectQuad(q[1], 20, 0, 20, 30, Cell('b'));

    // Before a newline or tab the backslash glyph is drawn and the newline
    // or tab still moves the pen, followed by the backslash's gap.
    q = Capture([&] { font.DrawString(100, 200, "\\\nb"); });
    ASSERT_EQ(q.size(), 2u);
    ExpectQuad(q[0], 100, 200, 20, 30, 0);
    ExpectQuad(q[1], 120, 170, 20, 30, Cell('b'));
    q = Capture([&] { font.DrawString(0, 0, "\\\tb"); });
    ASSERT_EQ(q.size(), 2u);
    ExpectQuad(q[1], 0 + 80 + 20 + 20, 0, 20, 30, Cell('b'));

    // A backslash at the end draws nothing.
    q = Capture([&] { font.DrawString(0, 0, "a\\"); });
    ASSERT_EQ(q.size(), 1u);
}

TEST_F(TextureFont, TextStopsPastTheRightEdge)
{
    CQXFontEx font;
    InitText(font);
    font.SetSize(10, 10);
    font.SetGap(100);
    // Pens 0, 100, ..., 600 are inside the 640-pixel viewport; 700 is past
    // it, and nothing after it is drawn, not even on the next line.
    auto q = Capture([&] { font.DrawString(0, 300, "abcdefghij\nk"); });
    ASSERT_EQ(q.size(), 7u);
    ExpectQuad(q[6], 600, 300, 10, 10, Cell('g'));

    // Measured against the viewport of Init (x + width).
    glViewport(0, 0, 320, 240);
    font.Init(81, CQXVertex2<short>(256, 256), CQXVertex2<short>(250, 216), CQXVertex2<short>(10, 8), kTextList);
    EXPECT_EQ(font.m_sViewWidth04, 128);
    EXPECT_EQ(font.m_sViewHeight04, 96);
    font.SetGap(50);
    q = Capture([&] { font.DrawString(0, 100, "abcdefghij"); });
    EXPECT_EQ(q.size(), 7u);   // pens 0 to 300
}

TEST_F(TextureFont, LongTextIsCutAt1023Characters)
{
    CQXFontEx font;
    InitText(font);
    font.SetSize(10, 10);
    font.SetGap(0);
    const std::string text(4000, 'x');
    auto q = Capture([&] { EXPECT_EQ(font.DrawString(5, 5, "%s", text.c_str()), 1); }, 1 << 18);
    EXPECT_EQ(q.size(), 1023u);
}

// ---- shadow and outline --------------------------------------------------

TEST_F(TextureFont, ShadowAndOutlineCopies)
{
    CQXFontEx font;
    InitText(font);
    font.SetSize(20, 20);
    font.SetGap(20);
    font.SetColorFG(1.0f, 0.0f, 0.0f);
    font.SetColorBG(0.0f, 0.0f, 1.0f, 0.5f);
    font.SetOutLineGap(2);
    const int a = Cell('a');

    // Shadow: a background copy 3 right and 3 down first.
    font.SetShadow(1);
    auto q = Capture([&] { font.DrawString(50, 50, "a"); });
    ASSERT_EQ(q.size(), 2u);
    ExpectQuad(q[0], 53, 47, 20, 20, a);
    ExpectColor(q[0], 0, 0, 1, 0.5f);
    ExpectQuad(q[1], 50, 50, 20, 20, a);
    ExpectColor(q[1], 1, 0, 0, 1);

    // Outline: a black copy grown by the outline gap on every side.
    font.SetShadow(0);
    font.SetOutLine(1);
    q = Capture([&] { font.DrawString(50, 50, "a"); });
    ASSERT_EQ(q.size(), 2u);
    ExpectQuad(q[0], 48, 48, 24, 24, a);
    ExpectColor(q[0], 0, 0, 0, 1);
    ExpectQuad(q[1], 50, 50, 20, 20, a);
    ExpectColor(q[1], 1, 0, 0, 1);

    // Both: outline, grown shadow, glyph.
    font.SetShadow(1);
    font.SetShadowGap(4);
    q = Capture([&] { font.DrawString(50, 50, "a"); });
    ASSERT_EQ(q.size(), 3u);
    ExpectQuad(q[0], 48, 48, 24, 24, a);
    ExpectColor(q[0], 0, 0, 0, 1);
    ExpectQuad(q[1], 52, 44, 24, 24, a);
    ExpectColor(q[1], 0, 0, 1, 0.5f);
    ExpectQuad(q[2], 50, 50, 20, 20, a);
    ExpectColor(q[2], 1, 0, 0, 1);

    // Any other setting draws as both and leaves the shadow flag at 1.
    font.SetOutLine(0);
    font.SetShadow(2);
    q = Capture([&] { font.DrawString(50, 50, "a"); });
    ASSERT_EQ(q.size(), 3u);
    ExpectQuad(q[1], 52, 44, 24, 24, a);
    EXPECT_EQ(font.m_cShadow, 1);
    q = Capture([&] { font.DrawString(50, 50, "a"); });
    EXPECT_EQ(q.size(), 2u);   // now shadow 1, outline 0
}

TEST_F(TextureFont, ColourSetters)
{
    CQXFontEx font;
    const float rgba[4] = { 0.1f, 0.2f, 0.3f, 0.4f };
    font.SetColorFG(rgba);
    font.SetColorBG(0.5f, 0.6f, 0.7f);
    EXPECT_EQ(std::vector<float>(font.GetColorFG(), font.GetColorFG() + 4),
              std::vector<float>(rgba, rgba + 4));
    EXPECT_EQ(std::vector<float>(font.GetColorBG(), font.GetColorBG() + 4),
              (std::vector<float>{ 0.5f, 0.6f, 0.7f, 1.0f }));
    font.SetColorBG(rgba);
    font.SetColorFG(0.9f, 0.8f, 0.7f, 0.6f);
    EXPECT_EQ(std::vector<float>(font.GetColorBG(), font.GetColorBG() + 4),
              std::vector<float>(rgba, rgba + 4));
    EXPECT_EQ(std::vector<float>(font.GetColorFG(), font.GetColorFG() + 4),
              (std::vector<float>{ 0.9f, 0.8f, 0.7f, 0.6f }));
    font.Reset();
    EXPECT_EQ(std::vector<float>(font.GetColorFG(), font.GetColorFG() + 4),
              (std::vector<float>{ 1, 1, 1, 1 }));
    EXPECT_EQ(std::vector<float>(font.GetColorBG(), font.GetColorBG() + 4),
              (std::vector<float>{ 0, 0, 0, 0 }));
    EXPECT_EQ(font.m_sGap, 48);
    EXPECT_EQ(font.m_sWidth, 48);
    EXPECT_EQ(font.m_sHeight, 48);
    EXPECT_EQ(font.m_sShadowGap, 3);
    EXPECT_EQ(font.m_sOutLineGap, 0);
}

// ---- GL state ------------------------------------------------------------

TEST_F(TextureFont, StringLeavesTheStateAndColourAsFound)
{
    CQXFontEx font;
    InitText(font);
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(30, 0, 0, 1);
    glColor4f(0.25f, 0.5f, 0.75f, 0.125f);
    const auto modelview = qxt_GetFloats(GL_MODELVIEW_MATRIX, 16);
    const auto projection = qxt_GetFloats(GL_PROJECTION_MATRIX, 16);
    const auto colour = qxt_GetFloats(GL_CURRENT_COLOR, 4);
    const int attribDepth = qxt_GetInt(GL_ATTRIB_STACK_DEPTH);
    const int modelviewDepth = qxt_GetInt(GL_MODELVIEW_STACK_DEPTH);
    const int projectionDepth = qxt_GetInt(GL_PROJECTION_STACK_DEPTH);

    font.SetColorFG(0, 1, 0);
    font.SetSize(16, 16);
    auto q = Capture([&] { font.DrawString(40, 30, "a"); });
    ASSERT_EQ(q.size(), 1u);
    ExpectQuad(q[0], 40, 30, 16, 16, 0);
    ExpectColor(q[0], 0, 1, 0, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    EXPECT_EQ(qxt_GetFloats(GL_MODELVIEW_MATRIX, 16), modelview);
    EXPECT_EQ(qxt_GetFloats(GL_PROJECTION_MATRIX, 16), projection);
    EXPECT_EQ(qxt_GetFloats(GL_CURRENT_COLOR, 4), colour);
    EXPECT_EQ(qxt_GetInt(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(qxt_GetInt(GL_ATTRIB_STACK_DEPTH), attribDepth);
    EXPECT_EQ(qxt_GetInt(GL_MODELVIEW_STACK_DEPTH), modelviewDepth);
    EXPECT_EQ(qxt_GetInt(GL_PROJECTION_STACK_DEPTH), projectionDepth);
    EXPECT_EQ(qxt_GetInt(GL_TEXTURE_BINDING_2D), int(other));
    EXPECT_TRUE(qxt_IsEnabled(GL_LIGHTING));
    EXPECT_TRUE(qxt_IsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(qxt_IsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(qxt_GetInt(GL_DEPTH_FUNC), GL_LEQUAL);
    glDeleteTextures(1, &other);
}

// Whatever the enables of texturing, the depth test, lighting and blending
// and the binding are before a line, they are so after it, drawn and
// undrawn; the depth function is left at GL_LEQUAL as the depth test's
// set-up leaves it.
TEST_F(TextureFont, StringPutsBackEveryStartingState)
{
    struct Start {
        bool texturing, depth, lighting, blend, fontBound;
        GLenum depthFunc;
    };
    const Start starts[] = {
        { false, false, false, false, false, GL_LESS },
        { true, false, false, true, true, GL_GREATER },
        { false, true, false, false, true, GL_ALWAYS },
        { true, true, true, true, false, GL_LEQUAL },
        { false, false, true, true, true, GL_LESS },
    };
    CQXFontEx font;
    InitText(font);
    GLuint other = 0;
    glGenTextures(1, &other);
    for (size_t i = 0; i < sizeof starts / sizeof starts[0]; i++) {
        const Start& st = starts[i];
        auto set = [](GLenum cap, bool on) { on ? glEnable(cap) : glDisable(cap); };
        set(GL_TEXTURE_2D, st.texturing);
        set(GL_DEPTH_TEST, st.depth);
        set(GL_LIGHTING, st.lighting);
        set(GL_BLEND, st.blend);
        glDepthFunc(st.depthFunc);
        if (st.fontBound)
            font.SetTexture();
        else
            glBindTexture(GL_TEXTURE_2D, other);
        const int binding = qxt_GetInt(GL_TEXTURE_BINDING_2D);
        const int attribDepth = qxt_GetInt(GL_ATTRIB_STACK_DEPTH);

        auto q = Capture([&] { font.DrawString(40, 30, "ab"); });
        EXPECT_EQ(q.size(), 2u) << i;
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << i;
        EXPECT_EQ(qxt_IsEnabled(GL_TEXTURE_2D), st.texturing) << i;
        EXPECT_EQ(qxt_IsEnabled(GL_DEPTH_TEST), st.depth) << i;
        EXPECT_EQ(qxt_IsEnabled(GL_LIGHTING), st.lighting) << i;
        EXPECT_EQ(qxt_IsEnabled(GL_BLEND), st.blend) << i;
        EXPECT_EQ(qxt_GetInt(GL_DEPTH_FUNC), GL_LEQUAL) << i;
        EXPECT_EQ(qxt_GetInt(GL_TEXTURE_BINDING_2D), binding) << i;
        EXPECT_EQ(qxt_GetInt(GL_ATTRIB_STACK_DEPTH), attribDepth) << i;
    }
    glDeleteTextures(1, &other);
}

TEST_F(TextureFont, GlyphShowsItsAtlasCell)
{
    // A 64 x 64 texture of 4 x 4 cells of 16 texels, drawn one to one.
    CQXFontEx font;
    ASSERT_EQ(font.Load("gl\\fonts\\num.tga"), 1);
    font.Init(11, CQXVertex2<short>(64, 64), CQXVertex2<short>(64, 64), CQXVertex2<short>(4, 4), "0123456789");
    font.SetSize(16, 16);
    font.SetGap(16);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_EQ(font.SetTexture(), 1);
    ASSERT_EQ(font.DrawString(100, 100, "%d", 73), 1);
    for (int i = 0; i < 2; ++i) {
        const qxt_CellColor want = qxt_AtlasCellColor(i == 0 ? 7 : 3);
        const qxt_Pixel p = qxt_ReadPixel(100 + 16 * i + 8, 108);
        EXPECT_EQ(p.r, want.r) << i;
        EXPECT_EQ(p.g, want.g) << i;
        EXPECT_EQ(p.b, want.b) << i;
    }
}

// ---- set-up --------------------------------------------------------------

TEST_F(TextureFont, NothingIsDrawnBeforeInit)
{
    CQXFontEx font;
    ASSERT_EQ(font.Load("gl\\fonts\\ascii27.tga"), 1);
    auto q = Capture([&] { EXPECT_EQ(font.DrawString(10, 10, "abc"), 0); });
    EXPECT_TRUE(q.empty());
    EXPECT_EQ(qxt_GetInt(GL_ATTRIB_STACK_DEPTH), 0);
}

TEST_F(TextureFont, InitRejectsSizesItWouldDivideBy)
{
    MessageCapture messages;
    CQXFontEx font;
    const struct {
        short tw, th, cols, rows;
    } bad[] = { { 0, 256, 10, 8 }, { 256, 0, 10, 8 }, { 256, 256, 0, 8 }, { 256, 256, 10, -1 }, { -256, 256, 10, 8 } };
    for (const auto& b : bad) {
        font.Init(81, CQXVertex2<short>(b.tw, b.th), CQXVertex2<short>(250, 216), CQXVertex2<short>(b.cols, b.rows),
                  kTextList);
        EXPECT_EQ(font.m_pMap, nullptr);
    }
    ASSERT_EQ(messages.Texts().size(), 5u);
    EXPECT_EQ(messages.Texts()[0], "font texture size 0 x 256 and grid 10 x 8 must be greater than 0");

    // A good Init, then a bad one: the good set-up stays.
    InitText(font);
    font.SetSize(10, 10);
    font.Init(81, CQXVertex2<short>(256, 256), CQXVertex2<short>(250, 216), CQXVertex2<short>(0, 0), kTextList);
    EXPECT_EQ(font.m_pGrid->x, 10);
    auto q = Capture([&] { EXPECT_EQ(font.DrawString(0, 0, "A"), 1); });
    ASSERT_EQ(q.size(), 1u);
    ExpectQuad(q[0], 0, 0, 10, 10, Cell('A'));
}

TEST_F(TextureFont, SetTextureBindsTheLoadedTexture)
{
    MessageCapture messages;
    CQXFontEx font;
    EXPECT_EQ(font.m_uTexture, QX_FONTEX_NOTEXTURE);
    EXPECT_EQ(font.Load("gl\\fonts\\missing.tga"), 1);   // the placeholder
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "gl\\fonts\\missing.tga is NOT FOUND ");
    const GLuint placeholder = font.m_uTexture;
    EXPECT_TRUE(glIsTexture(placeholder));

    // A second Load replaces (and deletes) the first texture.
    EXPECT_EQ(font.Load("gl\\fonts\\ascii27.tga"), 1);
    EXPECT_FALSE(glIsTexture(placeholder));
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(font.SetTexture(), 1);
    EXPECT_EQ(qxt_GetInt(GL_TEXTURE_BINDING_2D), int(font.m_uTexture));
}

TEST_F(TextureFont, DestructorAndResetDeleteTheTexture)
{
    GLuint texture = 0;
    {
        CQXFontEx font;
        InitText(font);
        texture = font.m_uTexture;
        EXPECT_TRUE(glIsTexture(texture));
    }
    EXPECT_FALSE(glIsTexture(texture));

    CQXFontEx font;
    InitText(font);
    texture = font.m_uTexture;
    font.Reset();
    EXPECT_EQ(font.m_uTexture, QX_FONTEX_NOTEXTURE);
    EXPECT_FALSE(glIsTexture(texture));
    // Init's map and the list survive Reset.
    font.SetSize(10, 10);
    auto q = Capture([&] { EXPECT_EQ(font.DrawString(0, 0, "b"), 1); });
    ASSERT_EQ(q.size(), 1u);
    ExpectQuad(q[0], 0, 0, 10, 10, 1);
}

TEST_F(TextureFont, FontsKeepTheirOwnState)
{
    CQXFontEx first, second;
    InitText(first);
    InitText(second);
    first.SetSize(10, 10);
    first.SetColorFG(1, 0, 0);
    second.SetSize(30, 30);
    second.SetColorFG(0, 0, 1);
    auto q = Capture([&] {
        first.DrawString(0, 0, "a");
        second.DrawString(0, 0, "a");
    });
    ASSERT_EQ(q.size(), 2u);
    ExpectQuad(q[0], 0, 0, 10, 10, 0);
    ExpectColor(q[0], 1, 0, 0, 1);
    ExpectQuad(q[1], 0, 0, 30, 30, 0);
    ExpectColor(q[1], 0, 0, 1, 1);
    EXPECT_NE(first.m_uTexture, second.m_uTexture);
}
