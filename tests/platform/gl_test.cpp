// Tests of the platform GL window: context, current window, swap and the
// extension answers, on the real GL driver.
#include "GLContext.h"
#include "PlatformGL.h"

#include <GL/gl.h>

#include <cstring>
#include <string>

// The first name of the context's GL_EXTENSIONS.
static std::string FirstExtension()
{
    const char* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // glGetString answers null when no context is current. The empty string lets the caller's
    // check fail cleanly instead of building a string from null.
    if (!list) return "";
    std::string s(list);
    // With a single name there is no space: find gives npos and substr keeps the whole string.
    return s.substr(0, s.find(' '));
}

TEST(PlatformGL, OpensHiddenWindowWithCurrentContextOfItsSize)
{
    HDC dc = qxp_GLOpen(640, 480, QXP_GL_HIDDEN);
    ASSERT_NE(dc, nullptr) << qxp_GLError();
    EXPECT_EQ(qxp_GLCurrentWindow(), dc);
    EXPECT_NE(qxp_GLCurrentContext(), nullptr);
    ASSERT_NE(glGetString(GL_VERSION), nullptr);
    GLint vp[4] = {0};
    // GL sets the viewport to the window's size when a context is first made current, so 640 by
    // 480 here proves the real size without a glViewport call.
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[2], 640);
    EXPECT_EQ(vp[3], 480);
    // A compatibility context has the fixed-function pipeline.
    glEnable(GL_LIGHTING);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    qxp_GLClose(dc);
    EXPECT_EQ(qxp_GLCurrentWindow(), nullptr);
    EXPECT_EQ(qxp_GLCurrentContext(), nullptr);
}

TEST(PlatformGL, RefusesBadSizeWithReason)
{
    EXPECT_EQ(qxp_GLOpen(0, 480, QXP_GL_HIDDEN), nullptr);
    EXPECT_STRNE(qxp_GLError(), "");
}

TEST(PlatformGL, NothingCurrentMeansNoSwapNoEntryPointsNoExtensions)
{
    // Nothing is opened here, so this holds only if the tests run before it in the same process
    // left no context current.
    EXPECT_FALSE(qxp_GLSwap());
    EXPECT_EQ(qxp_GLGetProcAddress("glActiveTextureARB"), nullptr);
    EXPECT_FALSE(qxp_GLHasExtension("GL_ARB_multitexture"));
}

TEST(PlatformGL, SeparateStepsMakeCurrentAndRelease)
{
    HDC dc = qxp_GLCreateWindow("test", 320, 240, QXP_GL_HIDDEN);
    ASSERT_NE(dc, nullptr) << qxp_GLError();
    HGLRC rc = qxp_GLCreateContext(dc);
    ASSERT_NE(rc, nullptr) << qxp_GLError();
    EXPECT_TRUE(qxp_GLMakeCurrent(nullptr, nullptr));
    EXPECT_EQ(qxp_GLCurrentWindow(), nullptr);
    EXPECT_FALSE(qxp_GLSwap());
    // A context without a window is refused, unlike the pair of nulls above, which is the way to
    // release.
    EXPECT_FALSE(qxp_GLMakeCurrent(nullptr, rc));
    ASSERT_TRUE(qxp_GLMakeCurrent(dc, rc)) << qxp_GLError();
    EXPECT_EQ(qxp_GLCurrentWindow(), dc);
    EXPECT_EQ(qxp_GLCurrentContext(), rc);
    EXPECT_TRUE(qxp_GLSwap());
    // Deleting the context while it is current must also release it. The window is destroyed after
    // its context.
    qxp_GLDeleteContext(rc);
    EXPECT_EQ(qxp_GLCurrentContext(), nullptr);
    qxp_GLDestroyWindow(dc);
}

class PlatformGLContext : public GLTest {};

TEST_F(PlatformGLContext, ClearsAndReadsBackAPixel)
{
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The pixel is read before the swap, because the back buffer's content is undefined
    // afterwards.
    qxt_Pixel p = qxt_ReadPixel(320, 240);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 0);
    EXPECT_TRUE(qxp_GLSwap());
    EXPECT_TRUE(qxp_GLSwapWindow(m_dc));
    EXPECT_FALSE(qxp_GLSwapWindow(nullptr));
}

TEST_F(PlatformGLContext, ExtensionsAnsweredFromTheListOnly)
{
    std::string real = FirstExtension();
    ASSERT_FALSE(real.empty());
    EXPECT_TRUE(qxp_GLHasExtension(real.c_str()));
    // The proc lookup may answer non-null for any name; the list decides.
    EXPECT_FALSE(qxp_GLHasExtension("GL_QX_made_up_extension"));
    // A real name short of its last letter would pass a plain substring search, so the match has
    // to cover whole names. The next line asks for two names joined by a space, which is no single
    // name.
    EXPECT_FALSE(qxp_GLHasExtension(real.substr(0, real.size() - 1).c_str()));
    EXPECT_FALSE(qxp_GLHasExtension((real + " " + real).c_str()));
    EXPECT_FALSE(qxp_GLHasExtension(""));
    EXPECT_FALSE(qxp_GLHasExtension(nullptr));
    EXPECT_EQ(qxp_GLGetProcAddress(nullptr), nullptr);
    EXPECT_NE(qxp_GLGetProcAddress("glBegin"), nullptr);
}

TEST_F(PlatformGLContext, FeedbackHelperReportsDrawnTriangle)
{
    // With both matrices at identity, vertex coordinates from -1 to 1 span the whole viewport: x =
    // 1 lands at (1 + 1) / 2 * 640 = 640, and y = 1 at 480.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A culled triangle would leave no record in the feedback buffer.
    glDisable(GL_CULL_FACE);
    qxt_BeginFeedback();
    glBegin(GL_TRIANGLES);
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glVertex3f(1.0f, -1.0f, 0.0f);
    glVertex3f(0.0f, 1.0f, 0.0f);
    glEnd();
    glBegin(GL_LINES);
    glVertex2f(-0.5f, 0.0f);
    glVertex2f(0.5f, 0.0f);
    glEnd();
    bool ok = false;
    auto items = qxt_EndFeedback(&ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(static_cast<int>(items[0].token), GL_POLYGON_TOKEN);
    ASSERT_EQ(items[0].vertices.size(), 3u);
    EXPECT_FLOAT_EQ(items[0].vertices[0].x, 0.0f);
    EXPECT_FLOAT_EQ(items[0].vertices[1].x, 640.0f);
    EXPECT_FLOAT_EQ(items[0].vertices[2].y, 480.0f);
    EXPECT_FLOAT_EQ(items[0].vertices[0].g, 1.0f);
    // GL reports a segment with the reset token when the line stipple restarts, as it does for
    // separate lines, so both tokens are accepted.
    const int line = static_cast<int>(items[1].token);
    EXPECT_TRUE(line == GL_LINE_TOKEN || line == GL_LINE_RESET_TOKEN) << line;
    EXPECT_EQ(items[1].vertices.size(), 2u);
}
