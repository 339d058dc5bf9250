// Lines and smoke on a real context: the primitive of each line type, the
// colour and width, the puff's particles, their ageing, where they are
// drawn, and the shared tick that restarts the puff.
#include <gtest/gtest.h>

#include <vector>

#include "EffectFeedback.h"
#include "GLContext.h"
#include "GLStateSnapshot.h"
#include "QXEffDraw3D.h"
#include "QXEffLine.h"
#include "QXEffSmoke.h"
#include "QXGL.h"
#include "QXMath.h"

namespace {

class EffectLineSmoke : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        init_math();
        qx_Game_init();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 640, 0, 480, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        // The shared smoke tick as at load (one process may run many tests).
        CQXEffSmoke::s_iTick = 0;
        CQXEffSmoke::s_uiLastTick = 0;
    }

    // The sprite camera's screen (x right, z up the screen), the origin at
    // (320, 240) and 250 pixels deep, enlarged 100 times: a particle of
    // scale s is a 400 s pixel quad facing the viewer.
    void LockSmokeView(CQXEffDraw3D& cam)
    {
        cam.SetModeLock(0);
        cam.SetTranslate(320.0f, 250.0f, 240.0f);
        cam.SetScale(100.0f, 100.0f, 100.0f);
    }
};

int Count(const std::vector<qxt_FeedbackItem>& items, std::vector<int> tokens)
{
    int n = 0;
    for (const auto& i : items)
        for (int t : tokens)
            if (static_cast<int>(i.token) == t) n++;
    return n;
}

}   // namespace

// ---------------------------------------------------------------------------
// CQXEffLine
// ---------------------------------------------------------------------------

TEST_F(EffectLineSmoke, LineTypes)
{
    CQXEffLine line;
    EXPECT_EQ(std::vector<float>(line.m_pColor, line.m_pColor + 4), std::vector<float>(4, 0.0f));
    EXPECT_FLOAT_EQ(line.m_fWidth, 1.0f);
    line.SetColor4f(0.0f, 1.0f, 0.5f, 1.0f);
    line.SetWidth(3.0f);
    CQXVector p[4] = { CQXVector(10, 10, 0), CQXVector(100, 10, 0), CQXVector(100, 100, 0),
                       CQXVector(10, 100, 0) };
    struct Case {
        unsigned type;
        int points, lines;
        bool polygon;
    };
    const Case cases[] = {
        { 0, 4, 0, false },   // points
        { 1, 0, 2, false },   // lines: pairs
        { 2, 0, 3, false },   // strip
        { 3, 0, 4, false },   // loop (3 is no code of its own)
        { 4, 0, 0, true },    // polygon
        { 9, 0, 4, false },   // loop
    };
    const qxt_GLState before = qxt_TakeGLState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        qxt_BeginFeedback();
        line.Draw(4, p, c.type);
        auto items = qxt_EndFeedback();
        EXPECT_EQ(Count(items, { GL_POINT_TOKEN }), c.points);
        EXPECT_EQ(Count(items, { GL_LINE_TOKEN, GL_LINE_RESET_TOKEN }), c.lines);
        EXPECT_EQ(Count(items, { GL_POLYGON_TOKEN }) > 0, c.polygon);
        ASSERT_FALSE(items.empty());
        EXPECT_FLOAT_EQ(items[0].vertices[0].g, 1.0f);
        EXPECT_FLOAT_EQ(items[0].vertices[0].b, 0.5f);
        EXPECT_TRUE(before == qxt_TakeGLState()) << before.Diff(qxt_TakeGLState());
    }
    // The width is not in the groups the preset saves: it stays set.
    EXPECT_FLOAT_EQ(qxt_GetFloat(GL_LINE_WIDTH), 3.0f);

    float c[4] = { 1.0f, 0.0f, 0.0f, 0.25f };
    line.SetColorfv(c);
    qxt_BeginFeedback();
    line.Draw(2, p, 1);
    auto items = qxt_EndFeedback();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].vertices[1].r, 1.0f);
    EXPECT_FLOAT_EQ(items[0].vertices[1].a, 0.25f);
    EXPECT_FLOAT_EQ(items[0].vertices[1].x, 100.0f);
}

TEST_F(EffectLineSmoke, LinesAreUntextured)
{
    // A texture bound and on: the line is drawn in its plain colour.
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    const unsigned char black[4] = { 0, 0, 0, 255 };
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, black);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glEnable(GL_TEXTURE_2D);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    CQXEffLine line;
    line.SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    line.SetWidth(5.0f);
    CQXVector p[2] = { CQXVector(10, 50.5f, 0), CQXVector(200, 50.5f, 0) };
    line.Draw(2, p, 1);
    qxt_Pixel px = qxt_ReadPixel(100, 50);
    EXPECT_EQ(px.r, 255);
    EXPECT_EQ(px.g, 255);
    EXPECT_TRUE(qxt_IsEnabled(GL_TEXTURE_2D));
}

// ---------------------------------------------------------------------------
// CQXEffSmoke
// ---------------------------------------------------------------------------

TEST_F(EffectLineSmoke, PuffParticles)
{
    CQXEffSmoke smoke;
    EXPECT_EQ(smoke.m_pParticles, nullptr);
    EXPECT_EQ(*smoke.m_pSmokePos, CQXVector(0, 0, 0));
    EXPECT_EQ(std::vector<float>(smoke.m_pSmokeColor, smoke.m_pSmokeColor + 4),
              std::vector<float>({ 1, 1, 0.5f, 1 }));
    smoke.ReInitSmoke(6);
    ASSERT_EQ(smoke.m_sParticles, 6);
    float last = -4.0f;
    for (int i = 0; i < 6; i++) {
        const Eff_SmokeParticle_t& p = smoke.m_pParticles[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(p.alive, 1);
        EXPECT_EQ(p.pos.x, 0.0f);
        // Each a random 0.2 to 1 further along -y than the one before.
        EXPECT_LE(p.pos.y, last - 0.2f + 1e-5f);
        EXPECT_GT(p.pos.y, last - 1.0f);
        last = p.pos.y;
        EXPECT_GE(p.pos.z, 0.5f);
        EXPECT_LT(p.pos.z, 2.0f);
        EXPECT_GE(p.scale, 0.01f);
        EXPECT_LT(p.scale, 0.1f);
        EXPECT_FLOAT_EQ(p.growth, 0.03f);
    }
    for (short n : { 0, -3 }) {
        smoke.ReInitSmoke(n);
        EXPECT_EQ(smoke.m_sParticles, 0);
        EXPECT_EQ(smoke.m_pParticles, nullptr);
        EXPECT_EQ(smoke.DrawSmoke(0), 0);
    }
}

TEST_F(EffectLineSmoke, ParticlesGrowThenDie)
{
    CQXEffDraw3D cam;
    LockSmokeView(cam);
    CQXEffSmoke smoke;
    smoke.Set2Side(1);
    smoke.ReInitSmoke(1);
    qxt_BeginFeedback();
    smoke.DrawSmoke(0);
    const int perQuad = BoundsOf(qxt_EndFeedback()).polygons;
    ASSERT_GE(perQuad, 1);

    smoke.ReInitSmoke(6);
    std::vector<float> scale;
    for (int i = 0; i < 6; i++) scale.push_back(smoke.m_pParticles[i].scale);
    const qxt_GLState before = qxt_TakeGLState();
    glColor4f(0.2f, 0.3f, 0.4f, 0.5f);
    qxt_BeginFeedback();
    EXPECT_EQ(smoke.DrawSmoke(0), 0);
    PolygonBounds b = BoundsOf(qxt_EndFeedback());
    EXPECT_EQ(b.polygons, 6 * perQuad);
    EXPECT_FLOAT_EQ(b.first.b, 0.5f);   // in the smoke's colour
    EXPECT_TRUE(before == qxt_TakeGLState()) << before.Diff(qxt_TakeGLState());
    // The colour of the moment is put back.
    EXPECT_EQ(qxt_GetFloats(GL_CURRENT_COLOR, 4), std::vector<float>({ 0.2f, 0.3f, 0.4f, 0.5f }));
    for (int i = 0; i < 6; i++) EXPECT_FLOAT_EQ(smoke.m_pParticles[i].scale, scale[i] + 0.03f);

    // Past 0.6 a particle dies at 0.6 and is drawn no more.
    for (int i = 0; i < 25; i++) smoke.DrawSmoke(0);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(smoke.m_pParticles[i].alive, 0);
        EXPECT_FLOAT_EQ(smoke.m_pParticles[i].scale, 0.6f);
    }
    qxt_BeginFeedback();
    smoke.DrawSmoke(0);
    EXPECT_EQ(BoundsOf(qxt_EndFeedback()).polygons, 0);
    cam.SetModeUnLock(0);
}

TEST_F(EffectLineSmoke, ParticlesStandAtTheSmokeTurnedByItsRotation)
{
    // A particle of scale 0.5 at (2, -4, 1) is a 200-pixel quad.
    CQXEffDraw3D cam;
    CQXEffSmoke smoke;
    smoke.Set2Side(1);
    smoke.ReInitSmoke(1);
    smoke.SetSmokePos(0.0f, 0.0f, 0.0f);
    smoke.SetSmokeColor(0.0f, 1.0f, 0.0f, 1.0f);
    struct Case {
        float rotation;
        float centreX;
    };
    for (const Case& c : { Case{ 180.0f, 420.0f }, Case{ 0.0f, 220.0f } }) {
        SCOPED_TRACE(c.rotation);
        smoke.m_pParticles[0].alive = 1;
        smoke.m_pParticles[0].pos.SetVector(2.0f, -4.0f, 1.0f);
        smoke.m_pParticles[0].scale = 0.5f;
        smoke.SetSmokeRot(c.rotation);
        LockSmokeView(cam);
        qxt_BeginFeedback();
        smoke.DrawSmoke(0);
        PolygonBounds b = BoundsOf(qxt_EndFeedback());
        cam.SetModeUnLock(0);
        ASSERT_GE(b.polygons, 1);
        EXPECT_NEAR((b.x0 + b.x1) / 2, c.centreX, 1e-2f);
        EXPECT_NEAR((b.y0 + b.y1) / 2, 290.0f, 1e-2f);
        EXPECT_NEAR(b.x1 - b.x0, 200.0f, 1e-2f);
        EXPECT_NEAR(b.y1 - b.y0, 200.0f, 1e-2f);
        EXPECT_FLOAT_EQ(b.first.g, 1.0f);
        EXPECT_FLOAT_EQ(b.first.r, 0.0f);
    }
    // The smoke's position moves the whole puff.
    smoke.m_pParticles[0].scale = 0.5f;
    smoke.SetSmokeRot(180.0f);
    smoke.SetSmokePos(1.0f, 0.0f, 0.5f);
    LockSmokeView(cam);
    qxt_BeginFeedback();
    smoke.DrawSmoke(0);
    PolygonBounds b = BoundsOf(qxt_EndFeedback());
    cam.SetModeUnLock(0);
    EXPECT_NEAR((b.x0 + b.x1) / 2, 520.0f, 1e-2f);
    EXPECT_NEAR((b.y0 + b.y1) / 2, 340.0f, 1e-2f);
}

TEST_F(EffectLineSmoke, EveryThirdTickRestartsThePuff)
{
    CQXEffSmoke smoke;
    smoke.ReInitSmoke(3);
    struct Step {
        unsigned long now;
        int tick;   // count after the call
        int answer;
    };
    const Step steps[] = {
        { 100, 0, 0 },   // less than 800 since load
        { 800, 1, 0 },   // a tick at once
        { 1599, 1, 0 },
        { 1600, 2, 0 },
        { 2400, 0, 1 },   // the third tick restarts the puff
        { 3000, 0, 0 },
        { 3200, 1, 0 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now);
        EXPECT_EQ(smoke.DrawSmoke(s.now), s.answer);
        EXPECT_EQ(CQXEffSmoke::s_iTick, s.tick);
        if (s.answer == 1) {
            ASSERT_EQ(smoke.m_sParticles, 6);   // a fresh puff of six
            for (int i = 0; i < 6; i++) EXPECT_EQ(smoke.m_pParticles[i].alive, 1);
        }
    }
    EXPECT_EQ(CQXEffSmoke::s_uiLastTick, 3200u);
}

TEST_F(EffectLineSmoke, SmokesShareTheTick)
{
    CQXEffSmoke a, b;
    EXPECT_EQ(a.DrawSmoke(800), 0);
    EXPECT_EQ(b.DrawSmoke(1600), 0);
    EXPECT_EQ(a.DrawSmoke(2400), 1);
    EXPECT_EQ(CQXEffSmoke::s_iTick, 0);
    // The difference is taken unsigned: a clock that wrapped still ticks.
    CQXEffSmoke::s_uiLastTick = 0xFFFFFF00u;
    EXPECT_EQ(b.DrawSmoke(0x300), 0);
    EXPECT_EQ(CQXEffSmoke::s_iTick, 1);
}

TEST_F(EffectLineSmoke, LoadSmokeTakesTheTexture)
{
    std::string white(16, '\xff');
    WriteFile("fx/smoke.tga", std::string("\0\0\2\0\0\0\0\0\0\0\0\0\2\0\2\0\x20\x08", 18) + white);
    CQXEffSmoke smoke;
    smoke.LoadSmoke(const_cast<char*>("FX\\Smoke.tga"), 4);
    EXPECT_TRUE(glIsTexture(smoke.m_uiTexID));
    EXPECT_EQ(smoke.m_sParticles, 4);
}
