// Tests of the immediate-mode drawing helpers and the small utilities of the
// GL layer, on a real context: what was drawn is read back in feedback mode.
#include "GLContext.h"
#include "MessageCapture.h"
#include "QXGL.h"
#include "QXMath.h"

#include <cmath>
#include <vector>

namespace {

// Window coordinates equal object x and y: an orthographic 640 x 480 view.
// Culling and lighting are off so every primitive comes back in feedback.
class GLDraw : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // A fatal failure in GLTest::SetUp leaves only that function, so this check keeps the GL
        // calls below from running after a failed setup.
        if (HasFatalFailure()) return;
        init_math();
        qx_Game_init();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 640, 0, 480, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }

    // Closes the feedback bracket that the test opened with qxt_BeginFeedback and returns what was
    // drawn in it. The checks are not fatal, so the items come back even when one fails; a GL
    // error raised by the helper under test shows up here.
    std::vector<qxt_FeedbackItem> End()
    {
        bool ok = false;
        auto items = qxt_EndFeedback(&ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return items;
    }
};

bool IsLine(const qxt_FeedbackItem& i)
{
    // GL marks a segment that restarts the line stipple with the reset token, so either token can
    // stand for an ordinary line.
    const int t = static_cast<int>(i.token);
    return t == GL_LINE_TOKEN || t == GL_LINE_RESET_TOKEN;
}

// Window depth of object z under the orthographic view (near -1, far 1).
float WindowZ(float z)
{
    // The view negates z and the default depth range maps -1..1 to 0..1, so z 0.5 gives 0.25 and z
    // 0 gives 0.5. The tests use this gap to tell a helper that passes z on from one that drops
    // it.
    return (1.0f - z) * 0.5f;
}

}   // namespace

TEST_F(GLDraw, LinesLoopsAndModes)
{
    CQXVector p[3] = { CQXVector(10, 20, 0), CQXVector(110, 20, 0), CQXVector(10, 120, 0.5f) };

    qxt_BeginFeedback();
    qx_LineDraw(p[0], p[2]);
    auto items = End();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(IsLine(items[0]));
    EXPECT_FLOAT_EQ(items[0].vertices[0].x, 10.0f);
    EXPECT_FLOAT_EQ(items[0].vertices[1].y, 120.0f);
    EXPECT_NEAR(items[0].vertices[1].z, WindowZ(0.5f), 1e-6f);

    qxt_BeginFeedback();
    qx_LineDrawLoop(3, p);
    items = End();
    // Three points give three segments, 0-1, 1-2 and 2-0, each an item of its own.
    ASSERT_EQ(items.size(), 3u);
    for (auto& i : items) EXPECT_TRUE(IsLine(i));
    EXPECT_FLOAT_EQ(items[2].vertices[1].x, 10.0f);   // closes back to the first point
    EXPECT_FLOAT_EQ(items[2].vertices[1].y, 20.0f);

    // No points: an empty loop is issued, nothing is drawn, no error.
    for (short n : { 0, -4 }) {
        // End also reads glGetError, so a negative count that reached a GL array call would fail
        // here even though nothing is drawn.
        qxt_BeginFeedback();
        qx_LineDrawLoop(n, p);
        EXPECT_TRUE(End().empty()) << n;
    }

    qxt_BeginFeedback();
    qx_LineDrawMode(3, p, GL_POINTS);
    items = End();
    ASSERT_EQ(items.size(), 3u);
    for (auto& i : items) EXPECT_EQ(static_cast<int>(i.token), GL_POINT_TOKEN);
    EXPECT_FLOAT_EQ(items[1].vertices[0].x, 110.0f);

    qxt_BeginFeedback();
    // The same three points now come back as one polygon item instead of three points, so the mode
    // argument alone decides the primitive.
    qx_LineDrawMode(3, p, GL_TRIANGLES);
    items = End();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(static_cast<int>(items[0].token), GL_POLYGON_TOKEN);
}

TEST_F(GLDraw, TrianglesIn3DAnd2D)
{
    CQXVector a(10, 10, 0.5f), b(200, 10, 0.5f), c(10, 200, 0.5f);
    qxt_BeginFeedback();
    qxu_Draw_Tri3f(a, b, c);
    // Both helpers draw in one bracket and get the same corners; items come back in drawing order,
    // so items[0] is the 3D triangle and items[1] the 2D one.
    qxu_Draw_Tri2f(a, b, c);
    auto items = End();
    ASSERT_EQ(items.size(), 2u);
    for (auto& i : items) {
        EXPECT_EQ(static_cast<int>(i.token), GL_POLYGON_TOKEN);
        ASSERT_EQ(i.vertices.size(), 3u);
        EXPECT_FLOAT_EQ(i.vertices[1].x, 200.0f);
        EXPECT_FLOAT_EQ(i.vertices[2].y, 200.0f);
    }
    EXPECT_NEAR(items[0].vertices[0].z, WindowZ(0.5f), 1e-6f);
    EXPECT_NEAR(items[1].vertices[0].z, WindowZ(0.0f), 1e-6f);   // x, y only
}

TEST_F(GLDraw, TexturedTrianglesCarryTheirCoordinates)
{
    CQXVector a(10, 10, 0.5f), b(200, 10, 0.5f), c(10, 200, 0.5f);
    TexCoord_t ta = { 0.1f, 0.2f }, tb = { 0.3f, 0.4f }, tc = { 0.5f, 0.6f };
    for (int pass = 0; pass < 2; ++pass) {
        // Second pass: a driver without multitexture gets glTexCoord2f.
        if (pass == 1) qx_glMultiTexCoord2fARB = nullptr;
        qxt_BeginFeedback();
        qxu_Draw_TriTex3f(ta, tb, tc, a, b, c);
        qxu_Draw_TriTex2f(ta, tb, tc, a, b, c);
        auto items = End();
        ASSERT_EQ(items.size(), 2u) << pass;
        for (auto& i : items) {
            ASSERT_EQ(i.vertices.size(), 3u);
            // Feedback reports the coordinates of texture unit 0 only, so the multitexture pass
            // must set that unit to give the same values as the plain one.
            EXPECT_FLOAT_EQ(i.vertices[0].s, 0.1f) << pass;
            EXPECT_FLOAT_EQ(i.vertices[1].t, 0.4f) << pass;
            EXPECT_FLOAT_EQ(i.vertices[2].s, 0.5f) << pass;
            EXPECT_FLOAT_EQ(i.vertices[2].t, 0.6f) << pass;
        }
        EXPECT_NEAR(items[0].vertices[0].z, WindowZ(0.5f), 1e-6f);
        EXPECT_NEAR(items[1].vertices[0].z, WindowZ(0.0f), 1e-6f);
    }
}

TEST_F(GLDraw, QuadsPlainAndTextured)
{
    // The corners run from lower left through lower right and upper right to upper left; the
    // texture coordinates below are listed in the same order.
    Plane_t q = { { { 10, 10, 0.5f }, { 100, 10, 0.5f }, { 100, 100, 0.5f }, { 10, 100, 0.5f } } };
    GLuint tex[2];
    // The names get no image: feedback returns vertices without rasterizing, and only the binding
    // and the coordinates are checked.
    glGenTextures(2, tex);

    // The feedback vertices at each corner of the quad, in the quad's
    // order, whatever triangles GL splits it into.
    auto corners = [&q](const std::vector<qxt_FeedbackItem>& items) {
        std::vector<qxt_FeedbackVertex> v;
        size_t count = 0;
        for (auto& i : items) count += i.vertices.size();
        // A whole quad gives 4 vertices and two triangles give 6, so only the lower bound is
        // fixed.
        EXPECT_GE(count, 4u);
        // The first vertex that matches a corner is kept, so a corner shared by two triangles
        // counts once. A corner that is not found is left out and shortens the result, which is
        // why callers assert a size of 4 before they index it.
        for (int k = 0; k < 4; ++k)
            for (auto& i : items) {
                bool found = false;
                for (auto& x : i.vertices)
                    if (x.x == q.v[k][0] && x.y == q.v[k][1]) {
                        v.push_back(x);
                        found = true;
                        break;
                    }
                // The break above leaves only the vertex loop; this one ends the search through
                // the items for this corner.
                if (found) break;
            }
        return v;
    };

    qxt_BeginFeedback();
    qxu_Draw_Plane(q);
    auto v = corners(End());
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].z, WindowZ(0.5f), 1e-6f);

    qxt_BeginFeedback();
    qxu_Draw_Plane2f(q);
    v = corners(End());
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].z, WindowZ(0.0f), 1e-6f);

    // With no coordinates passed in, each quad must show the whole texture, with (0, 0) at the
    // first corner and (1, 1) at the third.
    const float whole[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    for (int kind = 0; kind < 2; ++kind) {
        qxt_BeginFeedback();
        if (kind == 0) qxu_Draw_PlaneTex(q, tex[0]);
        else qxu_Draw_PlaneTex2f(q, tex[1]);
        v = corners(End());
        EXPECT_EQ(qxt_GetInt(GL_TEXTURE_BINDING_2D), static_cast<int>(tex[kind]));
        ASSERT_EQ(v.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(v[i].s, whole[i][0]) << kind << " " << i;
            EXPECT_FLOAT_EQ(v[i].t, whole[i][1]) << kind << " " << i;
        }
        EXPECT_NEAR(v[0].z, WindowZ(kind == 0 ? 0.5f : 0.0f), 1e-6f);
    }

    // These cover only part of the texture and differ from the whole-texture set at each corner,
    // so a helper that ignored its argument would fail.
    TexCoord_t t[4] = { { 0.5f, 0.25f }, { 0.75f, 0.25f }, { 0.75f, 0.5f }, { 0.5f, 0.5f } };
    for (int kind = 0; kind < 2; ++kind) {
        qxt_BeginFeedback();
        if (kind == 0) qxu_Draw_PlaneTexCoord(t, q, tex[1]);
        else qxu_Draw_PlaneTexCoord2f(t, q, tex[0]);
        v = corners(End());
        // Matches the names passed above: tex[1] for the 3D helper and tex[0] for the 2D one.
        EXPECT_EQ(qxt_GetInt(GL_TEXTURE_BINDING_2D), static_cast<int>(tex[1 - kind]));
        ASSERT_EQ(v.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(v[i].s, t[i].u) << kind << " " << i;
            EXPECT_FLOAT_EQ(v[i].t, t[i].v) << kind << " " << i;
        }
    }
    glDeleteTextures(2, tex);
}

// A run of font quads is one bracket: the quads still come out in turn,
// each in its own colour, and a second end (or an end with no run) is
// harmless.
TEST_F(GLDraw, FontQuadsOfOneRunKeepTheirOrderAndColours)
{
    TexCoord_t t[4] = { { 0, 0 }, { 0.0625f, 0 }, { 0.0625f, 0.0625f }, { 0, 0.0625f } };
    TexVerti_t a[4] = { { 20, 30, 0 }, { 36, 30, 0 }, { 36, 46, 0 }, { 20, 46, 0 } };
    // This quad overlaps the first between x 28 and 36, where drawing order matters, and its left
    // edge at 28 instead of 20 identifies it below.
    TexVerti_t b[4] = { { 28, 30, 0 }, { 44, 30, 0 }, { 44, 46, 0 }, { 28, 46, 0 } };
    float red[4] = { 1.0f, 0.0f, 0.0f, 1.0f };
    float blue[4] = { 0.0f, 0.0f, 1.0f, 1.0f };
    qxt_BeginFeedback();
    qxh_Font_EndPlanes();
    qxh_Font_BeginPlanes();
    qxh_Font_DrawPlane2i(t, a, 0, red, blue);
    qxh_Font_DrawPlane2i(t, b, 1, red, blue);
    // Going back to red after blue catches quads being grouped by colour instead of kept in turn.
    qxh_Font_DrawPlane2i(t, a, 0, red, blue);
    qxh_Font_EndPlanes();
    qxh_Font_EndPlanes();
    auto items = End();
    ASSERT_EQ(items.size() % 3, 0u);   // each quad gives the same number of items
    const size_t each = items.size() / 3;
    // Zero items would pass the remainder check and skip the loop, and the test would prove
    // nothing.
    ASSERT_GT(each, 0u);
    for (size_t i = 0; i < items.size(); i++) {
        // The division gives the number of the quad: if each quad comes back as two triangles
        // there are 6 items, and items 2 and 3 belong to quad 1, the blue one.
        const float* want = (i / each) == 1 ? blue : red;
        float left = 1e9f;
        for (const qxt_FeedbackVertex& p : items[i].vertices) {
            EXPECT_FLOAT_EQ(p.r, want[0]) << i;
            EXPECT_FLOAT_EQ(p.b, want[2]) << i;
            // Any three corners of a quad include one on its left edge, so the smallest x
            // identifies the quad even from a single triangle.
            left = std::fmin(left, p.x);
        }
        EXPECT_NEAR(left, (i / each) == 1 ? 28.0f : 20.0f, 0.01f) << i;
    }
    float c[4];
    qx_GetColor4fv(c);
    // The last quad was red, so the current colour keeps a red of 1; blue would give 0.
    EXPECT_FLOAT_EQ(c[0], 1.0f);
}

TEST_F(GLDraw, FontQuadTakesTheColourOfItsLine)
{
    TexCoord_t t[4] = { { 0, 0 }, { 0.0625f, 0 }, { 0.0625f, 0.0625f }, { 0, 0.0625f } };
    // A z of 9 lies outside the view's depth range of -1 to 1, so a helper that used it would have
    // the quad clipped away.
    TexVerti_t v[4] = { { 20, 30, 9 }, { 36, 30, 9 }, { 36, 46, 9 }, { 20, 46, 9 } };
    float first[4] = { 1.0f, 0.0f, 0.0f, 1.0f };
    float second[4] = { 0.0f, 0.0f, 1.0f, 0.5f };
    // The value 7 checks that any nonzero selector means the second colour, not just 1.
    for (unsigned char which : { 0, 1, 7 }) {
        qxt_BeginFeedback();
        // Drawn without a surrounding run, so a single quad must also work by itself.
        qxh_Font_DrawPlane2i(t, v, which, first, second);
        auto items = End();
        ASSERT_FALSE(items.empty());
        const qxt_FeedbackVertex& p = items[0].vertices[0];
        const float* want = which ? second : first;
        EXPECT_FLOAT_EQ(p.r, want[0]) << int(which);
        EXPECT_FLOAT_EQ(p.b, want[2]) << int(which);
        EXPECT_FLOAT_EQ(p.a, want[3]) << int(which);
        EXPECT_FLOAT_EQ(p.x, 20.0f);
        EXPECT_FLOAT_EQ(p.y, 30.0f);
        EXPECT_NEAR(p.z, WindowZ(0.0f), 1e-6f);   // z of the vertex is not used
        float c[4];
        qx_GetColor4fv(c);
        EXPECT_FLOAT_EQ(c[2], want[2]);
    }
}

TEST_F(GLDraw, BillboardCancelsTheTurnAboutZ)
{
    float id[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    float m[16];
    for (int i = 0; i < 16; ++i) m[i] = id[i];
    // The matrix is changed in place and the same pointer is returned; an identity has no turn to
    // cancel and stays as it is.
    EXPECT_EQ(qxu_BBoard_Set(m), m);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], id[i]) << i;

    // A modelview turned 30 degrees about z, moved and scaled in z.
    glLoadIdentity();
    glTranslatef(5.0f, 6.0f, 7.0f);
    glRotatef(30.0f, 0.0f, 0.0f, 1.0f);
    glScalef(1.0f, 1.0f, 3.0f);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    qxu_BBoard_Set(m);
    // Column by column, as GL stores it: only the opposite turn remains, about 0.866 and -0.5 in
    // the first column. The move by (5, 6, 7) and the z scale of 3 must be gone.
    const float want[16] = { dcos(-30.0f), dsin(-30.0f), 0, 0, -dsin(-30.0f), dcos(-30.0f), 0, 0,
                             0, 0, 1, 0, 0, 0, 0, 1 };
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], want[i]) << i;
    // A fixed number, so an error in dsin that affected both sides of the comparison above would
    // still show.
    EXPECT_NEAR(m[1], -0.5f, 1e-3f);
}

TEST_F(GLDraw, InverseMatrixUndoesTheTransform)
{
    glLoadIdentity();
    glTranslatef(3.0f, -4.0f, 5.0f);
    glRotatef(40.0f, 1.0f, 2.0f, 3.0f);
    glScalef(2.0f, 2.0f, 2.0f);
    float m[16], inv[16], prod[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    qxu_InvMatrix(m, inv);
    // GL itself multiplies the matrix by its inverse, so the check does not depend on the engine's
    // own matrix code.
    glLoadMatrixf(m);
    glMultMatrixf(inv);
    glGetFloatv(GL_MODELVIEW_MATRIX, prod);
    // Indices 0, 5, 10 and 15 are the diagonal, so the product must be the identity within
    // rounding.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(prod[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-4f) << i;
}

TEST_F(GLDraw, ErrorMessageGoesToTheMessageBoxWithTheDefaultCaption)
{
    // Must exist before the call so that it catches the message.
    MessageCapture capture;
    qxu_ERRORMSG("texture not found: gl\\x.tga");
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].text, "texture not found: gl\\x.tga");
    EXPECT_EQ(capture.Messages()[0].caption, "Error");
}

TEST_F(GLDraw, MemoryCounterAddsAndTakesAway)
{
    // The sums below build on a count of zero, so nothing done in SetUp may leave memory counted.
    EXPECT_EQ(qxu_Mem_CurCheck(), 0u);
    qxu_Mem_Add(100);
    qxu_Mem_Add(50);
    EXPECT_EQ(qxu_Mem_CurCheck(), 150u);
    qxu_Mem_Del(30);
    EXPECT_EQ(qxu_Mem_CurCheck(), 120u);
    qxu_Mem_Del(120);
    EXPECT_EQ(qxu_Mem_CurCheck(), 0u);
}
