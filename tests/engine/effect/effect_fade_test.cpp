// The full-screen fade on a real context: the stepping rhythm and its
// shared counter, what each frame draws (feedback and pixels) and the state
// it leaves.
#include <gtest/gtest.h>

#include <vector>

#include "EffectFeedback.h"
#include "GLContext.h"
#include "GLStateSnapshot.h"
#include "QXEffFade.h"
#include "QXGL.h"
#include "QXMath.h"

namespace {

class EffectFade : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        init_math();
        qx_Game_init();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1, 1, -0.75, 0.75, 1, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(3.0f, 0.0f, -50.0f);
        // The shared step counter as at load (one process may run many tests).
        CQXEffFade::s_iStepCount = 0;
    }

    // One frame of the fade in feedback mode: its answer and what it drew.
    short Frame(CQXEffFade& fade, PolygonBounds& drawn)
    {
        qxt_BeginFeedback();
        short answer = fade.QxFadeProcess();
        drawn = BoundsOf(qxt_EndFeedback());
        return answer;
    }
};

}   // namespace

TEST_F(EffectFade, FreshFadeDrawsNothing)
{
    CQXEffFade fade;
    EXPECT_EQ(fade.m_sFinished, 1);
    EXPECT_EQ(fade.m_sDirection, 0);
    EXPECT_FLOAT_EQ(fade.m_fStep, 0.01f);
    ASSERT_NE(fade.m_uiDisplayList, QX_EFF_NO_LIST);
    PolygonBounds drawn;
    EXPECT_EQ(Frame(fade, drawn), 1);
    EXPECT_EQ(drawn.polygons, 0);
    EXPECT_EQ(CQXEffFade::s_iStepCount, 0);   // not even counted
}

TEST_F(EffectFade, CoverStepsEverySecondCall)
{
    CQXEffFade fade;
    fade.QxFadeInit(1, 0.5f, 0, 1);
    EXPECT_EQ(fade.m_sFinished, 0);
    EXPECT_FLOAT_EQ(fade.m_fAlpha, 0.0f);
    EXPECT_FLOAT_EQ(fade.m_fLevel, 0.0f);

    const float alpha[6] = { 0.0f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f };
    const short answer[6] = { 0, 0, 0, 0, 0, 1 };
    const qxt_GLState before = qxt_TakeGLState();
    for (int call = 0; call < 6; call++) {
        SCOPED_TRACE(call + 1);
        PolygonBounds drawn;
        EXPECT_EQ(Frame(fade, drawn), answer[call]);
        EXPECT_FLOAT_EQ(fade.m_fAlpha, alpha[call]);
        // Every frame covers the whole viewport in black at the alpha.
        ASSERT_GE(drawn.polygons, 1);
        EXPECT_FLOAT_EQ(drawn.x0, 0.0f);
        EXPECT_FLOAT_EQ(drawn.x1, 640.0f);
        EXPECT_FLOAT_EQ(drawn.y0, 0.0f);
        EXPECT_FLOAT_EQ(drawn.y1, 480.0f);
        EXPECT_FLOAT_EQ(drawn.first.r, 0.0f);
        EXPECT_FLOAT_EQ(drawn.first.a, alpha[call]);
        EXPECT_TRUE(before == qxt_TakeGLState()) << before.Diff(qxt_TakeGLState());
    }
}

TEST_F(EffectFade, DelayStretchesTheSteps)
{
    // With delay d a step comes every d + 2 calls.
    for (short delay : { 1, 3 }) {
        SCOPED_TRACE(delay);
        CQXEffFade::s_iStepCount = 0;
        CQXEffFade fade;
        fade.QxFadeInit(1, 0.25f, delay, 1);
        for (int call = 1; call <= 3 * (delay + 2); call++) {
            fade.QxFadeProcess();
            EXPECT_FLOAT_EQ(fade.m_fAlpha, 0.25f * (call / (delay + 2))) << call;
        }
    }
}

TEST_F(EffectFade, CoverDarkensThePicture)
{
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    CQXEffFade fade;
    fade.QxFadeInit(1, 0.5f, 0, 1);
    const int expected[4] = { 255, 128, 128, 0 };   // grey after each call
    for (int call = 0; call < 4; call++) {
        SCOPED_TRACE(call + 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        fade.QxFadeProcess();
        for (int xy : { 0, 320, 639 }) {
            qxt_Pixel p = qxt_ReadPixel(xy, xy * 479 / 639);
            EXPECT_NEAR(p.r, expected[call], 1);
            EXPECT_NEAR(p.b, expected[call], 1);
        }
    }
}

TEST_F(EffectFade, RevealToWhite)
{
    CQXEffFade fade;
    fade.QxFadeInit(0, 0.5f, 0, 0);
    EXPECT_FLOAT_EQ(fade.m_fAlpha, 1.0f);
    EXPECT_FLOAT_EQ(fade.m_fLevel, 1.0f);
    const float alpha[6] = { 1.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f };
    const short answer[6] = { 0, 0, 0, 0, 0, 1 };
    for (int call = 0; call < 6; call++) {
        SCOPED_TRACE(call + 1);
        PolygonBounds drawn;
        EXPECT_EQ(Frame(fade, drawn), answer[call]);
        EXPECT_FLOAT_EQ(fade.m_fAlpha, alpha[call]);
        ASSERT_GE(drawn.polygons, 1);
        EXPECT_FLOAT_EQ(drawn.first.r, 1.0f);
    }
    // Revealed: nothing more is drawn.
    PolygonBounds drawn;
    EXPECT_EQ(Frame(fade, drawn), 1);
    EXPECT_EQ(drawn.polygons, 0);
}

TEST_F(EffectFade, TwoFadesShareTheCounter)
{
    CQXEffFade a, b;
    a.QxFadeInit(1, 0.5f, 0, 1);
    b.QxFadeInit(1, 0.5f, 0, 1);
    // Called in turn, the second always finds the counter past the delay.
    for (int i = 0; i < 2; i++) {
        a.QxFadeProcess();
        b.QxFadeProcess();
    }
    EXPECT_FLOAT_EQ(a.m_fAlpha, 0.0f);
    EXPECT_FLOAT_EQ(b.m_fAlpha, 1.0f);
}

TEST_F(EffectFade, CloseArrivesAtOnce)
{
    CQXEffFade fade;
    fade.QxFadeInit(1, 0.01f, 1, 1);
    EXPECT_EQ(fade.QxFadeClose(), 1);
    EXPECT_EQ(fade.m_sFinished, 1);
    EXPECT_FLOAT_EQ(fade.m_fAlpha, 1.0f);
    fade.QxFadeInit(0, 0.01f, 1, 1);
    EXPECT_EQ(fade.QxFadeClose(), 1);
    EXPECT_FLOAT_EQ(fade.m_fAlpha, 0.0f);
    PolygonBounds drawn;
    EXPECT_EQ(Frame(fade, drawn), 1);
    EXPECT_EQ(drawn.polygons, 0);
}

TEST_F(EffectFade, ViewportOfNoHeight)
{
    // The aspect would divide by the height: a flat viewport counts as
    // square, and the frame still steps and leaves the state alone.
    glViewport(0, 0, 640, 0);
    CQXEffFade fade;
    fade.QxFadeInit(1, 0.5f, 0, 1);
    const qxt_GLState before = qxt_TakeGLState();
    fade.QxFadeProcess();
    fade.QxFadeProcess();
    EXPECT_FLOAT_EQ(fade.m_fAlpha, 0.5f);
    EXPECT_TRUE(before == qxt_TakeGLState()) << before.Diff(qxt_TakeGLState());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
