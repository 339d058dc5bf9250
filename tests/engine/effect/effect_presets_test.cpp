// The drawing presets of the effect base on a real context: what each one
// switches while it is in force, where it puts a point, and that its pop
// leaves matrices, attribute stack and viewport as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EffectFeedback.h"
#include "GLContext.h"
#include "GLStateSnapshot.h"
#include "QXEffect.h"
#include "QXGL.h"
#include "QXMath.h"

namespace {

// The presets are protected: the tests reach them through a derived class,
// as the effects do.
class TestEffect : public CQXEffect {
public:
    using CQXEffect::Init;
    using CQXEffect::PopMode;
    using CQXEffect::PushMode;
};

class EffectPresets : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        init_math();
        qx_Game_init();
        // A scene state that is nothing like the presets' own: a perspective,
        // a moved camera, lighting, depth and texturing on.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1, 1, -1, 1, 1, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(1.0f, 2.0f, -3.0f);
        glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
    }

    // Window x, y of one point drawn with the current state.
    std::vector<float> PointAt(float x, float y, float z)
    {
        qxt_BeginFeedback();
        glBegin(GL_POINTS);
        glVertex3f(x, y, z);
        glEnd();
        bool ok = false;
        auto items = qxt_EndFeedback(&ok);
        EXPECT_TRUE(ok);
        if (items.size() != 1 || items[0].vertices.empty()) {
            ADD_FAILURE() << "the point was not drawn";
            return { -1.0f, -1.0f };
        }
        return { items[0].vertices[0].x, items[0].vertices[0].y };
    }
};

}   // namespace

TEST_F(EffectPresets, EveryPairLeavesTheStateAsFound)
{
    for (short type = 0; type <= 8; type++) {
        SCOPED_TRACE(type);
        for (int vp : { 0, 1 }) {
            // Both a full-window viewport and one moved off the origin.
            if (vp == 0) glViewport(0, 0, 640, 480);
            else glViewport(30, 40, 320, 200);
            TestEffect e;
            const qxt_GLState before = qxt_TakeGLState();
            e.PushMode(type);
            e.PopMode(type);
            const qxt_GLState after = qxt_TakeGLState();
            EXPECT_TRUE(before == after) << before.Diff(after);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
}

TEST_F(EffectPresets, WhatEachPresetSwitches)
{
    struct Case {
        short type;
        int attribPushed;   // attribute stack depth added
        int modelviewPushed;
        int projectionPushed;
        bool depthTest;   // inside the preset
        bool lighting;
        bool texture2D;
    };
    const Case cases[] = {
        { 0, 1, 1, 0, false, false, true },
        { 1, 1, 1, 1, false, false, true },
        { 2, 1, 1, 1, true, false, true },   // depth test stays on
        { 3, 1, 1, 1, true, false, true },
        { 4, 1, 0, 0, true, true, false },
        { 5, 1, 0, 0, true, true, true },
        { 6, 0, 0, 0, true, true, true },
        { 7, 0, 0, 0, true, true, true },   // no such preset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TestEffect e;
        const qxt_GLState before = qxt_TakeGLState();
        ASSERT_TRUE(before.depthTest && before.lighting && before.texture2D);
        e.PushMode(c.type);
        const qxt_GLState in = qxt_TakeGLState();
        EXPECT_EQ(in.attribDepth - before.attribDepth, c.attribPushed);
        EXPECT_EQ(in.modelviewDepth - before.modelviewDepth, c.modelviewPushed);
        EXPECT_EQ(in.projectionDepth - before.projectionDepth, c.projectionPushed);
        EXPECT_EQ(in.depthTest, c.depthTest);
        EXPECT_EQ(in.lighting, c.lighting);
        EXPECT_EQ(in.texture2D, c.texture2D);
        e.PopMode(c.type);
    }
}

TEST_F(EffectPresets, ScreenPresetsMapPixels)
{
    glViewport(0, 0, 640, 480);
    TestEffect e;

    // Preset 1: (x, y) in pixels from the lower-left corner.
    e.PushMode(1);
    std::vector<float> p = PointAt(100.0f, 50.0f, 0.0f);
    EXPECT_NEAR(p[0], 100.0f, 1e-3f);
    EXPECT_NEAR(p[1], 50.0f, 1e-3f);
    EXPECT_EQ(e.m_pViewport[2], 640);
    EXPECT_EQ(e.m_pViewport[3], 480);
    e.PopMode(1);

    // Preset 2: x in pixels, the model's z up the screen, y into it.
    e.PushMode(2);
    p = PointAt(100.0f, 60.0f, 50.0f);
    EXPECT_NEAR(p[0], 100.0f, 1e-3f);
    EXPECT_NEAR(p[1], 50.0f, 1e-3f);
    e.PopMode(2);

    // Preset 3: the origin at the centre, +z up the screen.
    e.PushMode(3);
    p = PointAt(0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(p[0], 320.0f, 1e-2f);
    EXPECT_NEAR(p[1], 240.0f, 1e-2f);
    std::vector<float> up = PointAt(0.0f, 0.0f, 100.0f);
    EXPECT_NEAR(up[0], 320.0f, 1e-2f);
    EXPECT_GT(up[1], 240.0f);
    e.PopMode(3);
}

TEST_F(EffectPresets, ScreenPresetsUseTheViewportOfTheMoment)
{
    // A smaller viewport: preset 1 spans it, pixel for pixel.
    glViewport(0, 0, 320, 240);
    TestEffect e;
    e.PushMode(1);
    std::vector<float> p = PointAt(300.0f, 200.0f, 0.0f);
    EXPECT_NEAR(p[0], 300.0f, 1e-3f);
    EXPECT_NEAR(p[1], 200.0f, 1e-3f);
    EXPECT_EQ(e.m_pViewport[2], 320);
    e.PopMode(1);
}

TEST_F(EffectPresets, ViewportPresetsPutBackTheSavedViewport)
{
    // Whatever the drawing does to the viewport, presets 2, 3 and 6 restore
    // the one saved at the push.
    for (short type : { 2, 3, 6 }) {
        SCOPED_TRACE(type);
        glViewport(5, 6, 600, 400);
        TestEffect e;
        e.PushMode(type);
        glViewport(100, 100, 50, 50);
        e.PopMode(type);
        EXPECT_EQ(qxt_GetInt(GL_VIEWPORT), 5);
        std::vector<float> v = qxt_GetFloats(GL_VIEWPORT, 4);
        EXPECT_EQ(v[1], 6.0f);
        EXPECT_EQ(v[2], 600.0f);
        EXPECT_EQ(v[3], 400.0f);
    }
}

TEST_F(EffectPresets, LinePresetRestoresTexturing)
{
    TestEffect e;
    const int depth = qxt_GetInt(GL_ATTRIB_STACK_DEPTH);
    for (bool on : { true, false }) {
        if (on) glEnable(GL_TEXTURE_2D);
        else glDisable(GL_TEXTURE_2D);
        e.PushMode(4);
        EXPECT_FALSE(qxt_IsEnabled(GL_TEXTURE_2D));
        e.PopMode(4);
        EXPECT_EQ(qxt_IsEnabled(GL_TEXTURE_2D), on);
        EXPECT_EQ(qxt_GetInt(GL_ATTRIB_STACK_DEPTH), depth);
    }
}

TEST_F(EffectPresets, UnitQuadList)
{
    TestEffect e;
    EXPECT_EQ(e.m_uiDisplayList, QX_EFF_NO_LIST);
    EXPECT_EQ(e.m_pUnitQuad, nullptr);
    e.Init();
    ASSERT_NE(e.m_uiDisplayList, QX_EFF_NO_LIST);
    EXPECT_TRUE(glIsList(e.m_uiDisplayList));
    ASSERT_NE(e.m_pUnitQuad, nullptr);
    EXPECT_EQ(e.m_pUnitQuad[0], CQXVector(-1, -1, 0));
    EXPECT_EQ(e.m_pUnitQuad[1], CQXVector(1, -1, 0));
    EXPECT_EQ(e.m_pUnitQuad[2], CQXVector(1, 1, 0));
    EXPECT_EQ(e.m_pUnitQuad[3], CQXVector(-1, 1, 0));

    // Under identity matrices the quad covers the whole viewport.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    qxt_BeginFeedback();
    glCallList(e.m_uiDisplayList);
    PolygonBounds b = BoundsOf(qxt_EndFeedback());
    ASSERT_GE(b.polygons, 1);
    EXPECT_FLOAT_EQ(b.x0, 0.0f);
    EXPECT_FLOAT_EQ(b.y0, 0.0f);
    EXPECT_FLOAT_EQ(b.x1, 640.0f);
    EXPECT_FLOAT_EQ(b.y1, 480.0f);

    // Init again replaces the list rather than leaking it.
    const unsigned first = e.m_uiDisplayList;
    e.Init();
    EXPECT_FALSE(glIsList(first) && first != e.m_uiDisplayList);
}

TEST_F(EffectPresets, DestroyDeletesOnlyItsOwnList)
{
    // A list of someone else's survives an effect that never called Init.
    const GLuint other = glGenLists(1);
    glNewList(other, GL_COMPILE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEndList();
    ASSERT_TRUE(glIsList(other));
    {
        TestEffect e;
    }
    EXPECT_TRUE(glIsList(other));

    // An effect with a list deletes it.
    GLuint own;
    {
        TestEffect e;
        e.Init();
        own = e.m_uiDisplayList;
        ASSERT_TRUE(glIsList(own));
    }
    EXPECT_FALSE(glIsList(own));
    EXPECT_TRUE(glIsList(other));
}
