// The mini-map's placement of the map image and the marks, and its window
// lock on a real context.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GLContext.h"
#include "QXEffMiniMap.h"

namespace {

// The head-up display's mini-map: a 120 x 200 window at (510, 135) of a
// 640 x 480 screen, 13 world units per map pixel, a 5500 x 3400 world.
Eff_MiniMapSet_t HudSet()
{
    Eff_MiniMapSet_t s = { 640, 480, 510, 135, 120, 200, 13, 5500.0f, 3400.0f };
    return s;
}

}   // namespace

TEST(EffectMiniMap, UpdateWorksOutTheScaleAndSizes)
{
    CQXEffMiniMap map;
    map.Update(HudSet());
    EXPECT_FLOAT_EQ(map.m_fScale, 1.0f / 13.0f);
    EXPECT_FLOAT_EQ(map.m_fHalfScreenW, 320.0f);
    EXPECT_FLOAT_EQ(map.m_fHalfScreenH, 240.0f);
    EXPECT_FLOAT_EQ(map.m_fHalfWindowW, 60.0f);
    EXPECT_FLOAT_EQ(map.m_fHalfWindowH, 100.0f);
    EXPECT_NEAR(map.m_fImageW, 423.08f, 0.005f);
    EXPECT_NEAR(map.m_fImageH, 261.54f, 0.005f);
    EXPECT_EQ(map.m_pSet->windowX, 510);
    EXPECT_EQ(map.player_GetPos(), CQXVector(250.0f, 0.0f, -5.0f));
}

TEST(EffectMiniMap, ImageRectanglePutsThePositionAtTheCentre)
{
    CQXEffMiniMap map;
    map.Update(HudSet());
    struct Case {
        float x, y;
        float rx, ry;
    };
    const Case cases[] = {
        { 1300.0f, 650.0f, -40.0f, 50.0f },
        { 0.0f, 0.0f, 60.0f, 100.0f },
        { 25.0f, 12.0f, 59.0f, 100.0f },     // 1.92 and 0.92 pixels: cut to 1 and 0
        { -25.0f, -12.0f, 61.0f, 100.0f },   // toward zero on both sides
        { 5500.0f, 3400.0f, 60.0f - 423.0f, 100.0f - 261.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        CQXVertex4<float> r = map.mini_GetPos(c.x, c.y);
        EXPECT_FLOAT_EQ(r.x, c.rx);
        EXPECT_FLOAT_EQ(r.y, c.ry);
        EXPECT_FLOAT_EQ(r.z, map.m_fImageW);
        EXPECT_FLOAT_EQ(r.w, map.m_fImageH);
    }
}

TEST(EffectMiniMap, TargetsRelativeToThePlayer)
{
    CQXEffMiniMap map;
    map.Update(HudSet());
    // At the player's own position: the player's mark.
    EXPECT_EQ(map.target_GetPos(1000.0f, 2000.0f, 1000.0f, 2000.0f), map.player_GetPos());
    CQXVector t = map.target_GetPos(1000.0f, 2000.0f, 1130.0f, 1740.0f);
    EXPECT_NEAR(t.x, 260.0f, 1e-4f);
    EXPECT_EQ(t.y, 0.0f);
    EXPECT_NEAR(t.z, -25.0f, 1e-4f);
}

TEST(EffectMiniMap, SetWithoutUnitsPerPixel)
{
    // No units per pixel would divide by zero: such a set has no map to
    // show, so the scale is 0 and every answer stays a plain number.
    CQXEffMiniMap map;
    Eff_MiniMapSet_t s = HudSet();
    s.unitsPerPixel = 0;
    map.Update(s);
    EXPECT_EQ(map.m_fScale, 0.0f);
    EXPECT_EQ(map.m_fImageW, 0.0f);
    CQXVertex4<float> r = map.mini_GetPos(1e30f, -1e30f);
    EXPECT_EQ(r.x, 60.0f);
    EXPECT_EQ(r.y, 100.0f);
    EXPECT_EQ(map.target_GetPos(0.0f, 0.0f, 5000.0f, 5000.0f), map.player_GetPos());

    // A fresh map answers zeros before any Update.
    CQXEffMiniMap fresh;
    EXPECT_EQ(fresh.mini_GetPos(10.0f, 10.0f), CQXVertex4<float>(0, 0, 0, 0));
}

TEST(EffectMiniMap, PositionsFarOutsideTheMap)
{
    // The offset is cut to whole pixels in floating point: positions beyond
    // any int give large offsets, not undefined ones.
    CQXEffMiniMap map;
    Eff_MiniMapSet_t s = HudSet();
    s.unitsPerPixel = 1;
    map.Update(s);
    CQXVertex4<float> r = map.mini_GetPos(1e12f, 3.7f);
    EXPECT_FLOAT_EQ(r.x, 60.0f - 1e12f);
    EXPECT_FLOAT_EQ(r.y, 97.0f);
}

class EffectMiniMapGL : public GLTest {};

TEST_F(EffectMiniMapGL, LockRestrictsDrawingToTheWindow)
{
    glViewport(0, 0, 640, 480);
    CQXEffMiniMap map;
    map.Update(HudSet());
    map.SetModeLock();
    EXPECT_EQ(qxt_GetFloats(GL_VIEWPORT, 4), std::vector<float>({ 510, 135, 120, 200 }));
    EXPECT_EQ(std::vector<int>(map.m_pViewport, map.m_pViewport + 4), std::vector<int>({ 0, 0, 640, 480 }));
    map.SetModeUnLock();
    EXPECT_EQ(qxt_GetFloats(GL_VIEWPORT, 4), std::vector<float>({ 0, 0, 640, 480 }));
    EXPECT_EQ(qxt_GetInt(GL_ATTRIB_STACK_DEPTH), 0);
}
