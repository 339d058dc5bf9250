// The screen quad, the 2.5D overlay camera and the sprite camera on a real
// context: where they put what they draw (feedback mode and pixels read
// back), the state they switch while locked and what they leave afterwards,
// and who deletes which texture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectFeedback.h"
#include "GLContext.h"
#include "GLStateSnapshot.h"
#include "ImageWriters.h"
#include "MessageCapture.h"
#include "QXEffDraw25D.h"
#include "QXEffDraw2D.h"
#include "QXEffDraw3D.h"
#include "QXGL.h"
#include "QXMath.h"

namespace {

class EffectQuads : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        init_math();
        qx_Game_init();
        // The scene's own camera, which the overlays must leave alone.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-1, 1, -0.75, 0.75, 1, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -50.0f);
        // A solid red picture, 2 x 2 (TGA stores B, G, R, A).
        std::string red;
        for (int i = 0; i < 4; i++) red += std::string("\x00\x00\xff\xff", 4);
        WriteFile("pic/red.tga", qxt_MakeTGA(2, 2, 32, red));
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Window x, y of one point drawn at the current matrices.
    std::vector<float> PointAt(float x, float y, float z)
    {
        qxt_BeginFeedback();
        glBegin(GL_POINTS);
        glVertex3f(x, y, z);
        glEnd();
        auto items = qxt_EndFeedback();
        if (items.size() != 1 || items[0].vertices.empty()) {
            ADD_FAILURE() << "the point was not drawn";
            return { -1.0f, -1.0f };
        }
        return { items[0].vertices[0].x, items[0].vertices[0].y };
    }

    // Window x, y of the polygon vertex with texture coordinate (s, t).
    static std::vector<float> CornerWith(const std::vector<qxt_FeedbackItem>& items, float s, float t)
    {
        for (const auto& item : items)
            for (const auto& v : item.vertices)
                if (v.s == s && v.t == t) return { v.x, v.y };
        ADD_FAILURE() << "no vertex with texture coordinate " << s << ", " << t;
        return { -1.0f, -1.0f };
    }

    static bool IsRed(qxt_Pixel p) { return p.r == 255 && p.g == 0 && p.b == 0; }
    static bool IsBlack(qxt_Pixel p) { return p.r == 0 && p.g == 0 && p.b == 0; }
};

char* Path(const char* p)
{
    return const_cast<char*>(p);
}

}   // namespace

// ---------------------------------------------------------------------------
// CQXEffDraw2D
// ---------------------------------------------------------------------------

TEST_F(EffectQuads, ScreenQuadCoversItsPixelsWithTheWholeTexture)
{
    CQXEffDraw2D pic(Path("PIC\\RED.TGA"));
    ASSERT_NE(pic.m_uiTexID, QX_EFF_NO_TEXTURE);
    EXPECT_EQ(qxt_GetFloats(GL_CURRENT_COLOR, 4), std::vector<float>({ 1, 1, 1, 1 }));

    const qxt_GLState before = qxt_TakeGLState();
    qxt_BeginFeedback();
    pic.Draw(10, 20, 30, 40);
    PolygonBounds b = BoundsOf(qxt_EndFeedback());
    ASSERT_GE(b.polygons, 1);
    EXPECT_FLOAT_EQ(b.x0, 10.0f);
    EXPECT_FLOAT_EQ(b.x1, 40.0f);
    EXPECT_FLOAT_EQ(b.y0, 20.0f);
    EXPECT_FLOAT_EQ(b.y1, 60.0f);
    EXPECT_FLOAT_EQ(b.s0, 0.0f);
    EXPECT_FLOAT_EQ(b.s1, 1.0f);
    EXPECT_FLOAT_EQ(b.t0, 0.0f);
    EXPECT_FLOAT_EQ(b.t1, 1.0f);
    EXPECT_TRUE(before == qxt_TakeGLState()) << before.Diff(qxt_TakeGLState());
    EXPECT_EQ(pic.m_pQuad[2], CQXVector(40, 60, 0));

    // Drawn for real: red on exactly those pixels, whatever the depth
    // buffer holds (the depth test is off inside).
    glClearDepth(0.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    pic.Draw(10, 20, 30, 40);
    EXPECT_TRUE(IsRed(qxt_ReadPixel(10, 20)));
    EXPECT_TRUE(IsRed(qxt_ReadPixel(39, 59)));
    EXPECT_TRUE(IsBlack(qxt_ReadPixel(9, 30)));
    EXPECT_TRUE(IsBlack(qxt_ReadPixel(40, 30)));
    EXPECT_TRUE(IsBlack(qxt_ReadPixel(20, 60)));
    EXPECT_TRUE(IsBlack(qxt_ReadPixel(20, 19)));
    pic.DeleteTex();
}

TEST_F(EffectQuads, ScreenQuadWithAGivenTextureAndColour)
{
    CQXEffDraw2D pic;
    EXPECT_EQ(pic.m_uiTexID, QX_EFF_NO_TEXTURE);
    unsigned tex = pic.LoadTex(Path("pic\\red.tga"));
    EXPECT_EQ(pic.m_uiTexID, tex);

    // Drawn in the current colour (red times blue is black), with the
    // texture given rather than the kept one.
    CQXEffDraw2D other;
    glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
    other.Draw(100, 100, 10, 10, tex);
    EXPECT_TRUE(IsBlack(qxt_ReadPixel(105, 105)));
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    other.Draw(100, 100, 10, 10, tex);
    EXPECT_TRUE(IsRed(qxt_ReadPixel(105, 105)));

    // The picture's texture is the caller's: destroying the object keeps it.
    {
        CQXEffDraw2D temp(Path("pic\\red.tga"));
        tex = temp.m_uiTexID;
    }
    EXPECT_TRUE(glIsTexture(tex));
    pic.DeleteTex(tex);
    EXPECT_FALSE(glIsTexture(tex));
}

TEST_F(EffectQuads, ScreenQuadDeletesItsTextureOnce)
{
    CQXEffDraw2D pic(Path("pic\\red.tga"));
    const unsigned first = pic.m_uiTexID;
    pic.DeleteTex();
    EXPECT_FALSE(glIsTexture(first));
    EXPECT_EQ(pic.m_uiTexID, QX_EFF_NO_TEXTURE);
    // GL hands the freed name to the next texture; a second DeleteTex must
    // not delete that one.
    GLuint next = 0;
    glGenTextures(1, &next);
    glBindTexture(GL_TEXTURE_2D, next);
    pic.DeleteTex();
    EXPECT_TRUE(glIsTexture(next));
}

TEST_F(EffectQuads, MissingPictureGetsThePlaceholder)
{
    MessageCapture messages;
    CQXEffDraw2D pic(Path("pic\\none.tga"));
    EXPECT_TRUE(glIsTexture(pic.m_uiTexID));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.Messages()[0].text.find("pic\\none.tga"), std::string::npos);
    pic.DeleteTex();
}

// ---------------------------------------------------------------------------
// CQXEffDraw25D
// ---------------------------------------------------------------------------

TEST_F(EffectQuads, OverlayCameraCentredBox)
{
    CQXEffDraw25D cam;
    EXPECT_EQ(cam.m_pSet->width, 640);
    EXPECT_EQ(cam.m_pSet->height, 480);
    EXPECT_EQ(cam.m_pSet->left, -320.0f);
    EXPECT_EQ(cam.m_pSet->top, 240.0f);
    EXPECT_EQ(cam.m_pSet->zNear, -1.0f);
    EXPECT_EQ(cam.m_pSet->zFar, 3500.0f);

    const qxt_GLState before = qxt_TakeGLState();
    cam.SetModeLock(CQXVector(100.0f, 50.0f, 0.0f));
    EXPECT_EQ(qxt_GetInt(GL_ATTRIB_STACK_DEPTH), before.attribDepth + 1);
    // Model x right, model z up the screen, after the move by pos; the box
    // is centred on the screen.
    std::vector<float> p = PointAt(10.0f, 0.0f, 20.0f);
    EXPECT_NEAR(p[0], 430.0f, 1e-3f);
    EXPECT_NEAR(p[1], 310.0f, 1e-3f);
    // Model y runs into the screen (away from the viewer).
    qxt_BeginFeedback();
    glBegin(GL_POINTS);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(0.0f, 100.0f, 0.0f);
    glEnd();
    auto items = qxt_EndFeedback();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_GT(items[1].vertices[0].z, items[0].vertices[0].z);
    cam.SetModeUnLock();
    EXPECT_TRUE(before == qxt_TakeGLState()) << before.Diff(qxt_TakeGLState());
}

TEST_F(EffectQuads, OverlayCameraOfItsOwnSet)
{
    Eff_CameraSet_t set = { 100, 50, 200, 100, 0.0f, 200.0f, 0.0f, 100.0f, -10.0f, 10.0f };
    CQXEffDraw25D cam(&set);
    set.width = 1;   // the camera keeps its own copy
    EXPECT_EQ(cam.m_pSet->width, 200);

    cam.SetModeLock(CQXVector(0.0f, 0.0f, 0.0f));
    std::vector<float> v = qxt_GetFloats(GL_VIEWPORT, 4);
    EXPECT_EQ(v, std::vector<float>({ 100, 50, 200, 100 }));
    std::vector<float> p = PointAt(20.0f, 0.0f, 30.0f);
    EXPECT_NEAR(p[0], 120.0f, 1e-3f);
    EXPECT_NEAR(p[1], 80.0f, 1e-3f);
    cam.SetModeUnLock();
    // Unlocking sets the size saved at construction, from the origin.
    EXPECT_EQ(qxt_GetFloats(GL_VIEWPORT, 4), std::vector<float>({ 0, 0, 640, 480 }));
}

// ---------------------------------------------------------------------------
// CQXEffDraw3D
// ---------------------------------------------------------------------------

TEST_F(EffectQuads, SpriteCameraScreenMode)
{
    CQXEffDraw3D cam;
    const qxt_GLState before = qxt_TakeGLState();
    cam.SetModeLock(0);
    EXPECT_FALSE(qxt_IsEnabled(GL_LIGHTING));
    EXPECT_TRUE(qxt_IsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(cam.GetViewport()[2], 640);
    EXPECT_EQ(cam.GetViewport()[3], 480);

    // A picture placed at (320, 240) pixels with depth 60: its vertex
    // (100, 0, 50) lands at pixel (420, 290).
    cam.SetPushMatrix();
    cam.SetTranslate(320.0f, 60.0f, 240.0f);
    std::vector<float> p = PointAt(100.0f, 0.0f, 50.0f);
    EXPECT_NEAR(p[0], 420.0f, 1e-3f);
    EXPECT_NEAR(p[1], 290.0f, 1e-3f);
    // Scale and turn multiply the current matrix.
    cam.SetScale(2.0f, 2.0f, 2.0f);
    p = PointAt(10.0f, 0.0f, 5.0f);
    EXPECT_NEAR(p[0], 340.0f, 1e-3f);
    EXPECT_NEAR(p[1], 250.0f, 1e-3f);
    cam.SetRotate3D(90.0f, 0.0f, 1.0f, 0.0f);   // model x turns to -z
    p = PointAt(10.0f, 0.0f, 0.0f);
    EXPECT_NEAR(p[0], 320.0f, 1e-3f);
    EXPECT_NEAR(p[1], 220.0f, 1e-3f);
    cam.SetPopMatrix();

    // Drawing may change the viewport; unlocking restores the saved one.
    glViewport(0, 0, 10, 10);
    cam.SetModeUnLock(0);
    EXPECT_TRUE(before == qxt_TakeGLState()) << before.Diff(qxt_TakeGLState());
}

TEST_F(EffectQuads, SpriteCameraPerspectiveMode)
{
    CQXEffDraw3D cam;
    const qxt_GLState before = qxt_TakeGLState();
    cam.SetModeLock(1);
    // Looking along +y at the origin from 400 units in front of it, +z up.
    std::vector<float> p = PointAt(0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(p[0], 320.0f, 1e-2f);
    EXPECT_NEAR(p[1], 240.0f, 1e-2f);
    std::vector<float> right = PointAt(100.0f, 0.0f, 0.0f);
    std::vector<float> up = PointAt(0.0f, 0.0f, 100.0f);
    EXPECT_GT(right[0], 320.0f);
    EXPECT_GT(up[1], 240.0f);
    // 60 degrees of view: at 400 units the half-height is 400 tan 30.
    std::vector<float> edge = PointAt(0.0f, 0.0f, 400.0f * 0.57735027f);
    EXPECT_NEAR(edge[1], 480.0f, 0.05f);
    cam.SetModeUnLock(1);
    EXPECT_TRUE(before == qxt_TakeGLState()) << before.Diff(qxt_TakeGLState());
}

TEST_F(EffectQuads, SpriteCameraOtherModesChangeNothing)
{
    CQXEffDraw3D cam;
    for (int mode : { 2, -1, 7 }) {
        SCOPED_TRACE(mode);
        const qxt_GLState before = qxt_TakeGLState();
        cam.SetModeLock(mode);
        EXPECT_TRUE(before == qxt_TakeGLState()) << before.Diff(qxt_TakeGLState());
        cam.SetModeUnLock(mode);
        EXPECT_TRUE(before == qxt_TakeGLState()) << before.Diff(qxt_TakeGLState());
    }
}

TEST_F(EffectQuads, SpriteCameraQuadStandsInTheScreen)
{
    CQXEffDraw3D cam(Path("pic\\red.tga"));
    EXPECT_EQ(std::vector<float>(cam.m_pColor, cam.m_pColor + 4), std::vector<float>({ 1, 1, 1, 1 }));
    cam.Set2Side(1);
    cam.SetModeLock(0);
    cam.SetTranslate(320.0f, 60.0f, 240.0f);
    cam.SetColor4f(0.0f, 1.0f, 0.0f, 1.0f);

    struct Case {
        float angle;
        char axis;
        float x0, x1, y0, y1;     // window box
        float cornerX, cornerY;   // where texture corner (0, 0) lands
    };
    const Case cases[] = {
        { 0.0f, 0, 270, 370, 220, 260, 270, 220 },
        { 90.0f, 5, 270, 370, 220, 260, 270, 220 },    // not an axis code: no turn
        { 90.0f, 2, 300, 340, 190, 290, 340, 190 },    // about z: turned in the screen
        { 180.0f, 1, 270, 370, 220, 260, 270, 260 },   // about x: upside down
        { 180.0f, 3, 270, 370, 220, 260, 370, 220 },   // about y: mirrored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.axis));
        cam.SetRotate2D(c.angle, c.axis);
        const std::vector<float> mv = qxt_GetFloats(GL_MODELVIEW_MATRIX, 16);
        qxt_BeginFeedback();
        cam.Draw2D(0, 0, 50, 20);
        auto items = qxt_EndFeedback();
        PolygonBounds b = BoundsOf(items);
        ASSERT_GE(b.polygons, 1);
        EXPECT_NEAR(b.x0, c.x0, 1e-3f);
        EXPECT_NEAR(b.x1, c.x1, 1e-3f);
        EXPECT_NEAR(b.y0, c.y0, 1e-3f);
        EXPECT_NEAR(b.y1, c.y1, 1e-3f);
        std::vector<float> corner = CornerWith(items, 0.0f, 0.0f);
        EXPECT_NEAR(corner[0], c.cornerX, 1e-3f);
        EXPECT_NEAR(corner[1], c.cornerY, 1e-3f);
        EXPECT_FLOAT_EQ(b.first.g, 1.0f);
        EXPECT_FLOAT_EQ(b.first.r, 0.0f);
        EXPECT_EQ(mv, qxt_GetFloats(GL_MODELVIEW_MATRIX, 16));   // matrix popped
    }
    EXPECT_EQ(cam.m_pQuad[0], CQXVector(-50, -20, 0));
    EXPECT_EQ(cam.m_pQuad[2], CQXVector(50, 20, 0));

    // Drawn for real: texture red times colour white is red.
    cam.SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    cam.SetRotate2D(0.0f, 0);
    cam.Draw2D(0, 0, 50, 20);
    cam.SetModeUnLock(0);
    EXPECT_TRUE(IsRed(qxt_ReadPixel(320, 240)));
    EXPECT_TRUE(IsBlack(qxt_ReadPixel(320, 262)));
}

TEST_F(EffectQuads, SpriteCameraTwoSided)
{
    CQXEffDraw3D cam;
    cam.Set2Side(1);
    EXPECT_FALSE(qxt_IsEnabled(GL_CULL_FACE));
    glCullFace(GL_FRONT);
    for (char on : { 0, 2 }) {
        cam.Set2Side(1);
        cam.Set2Side(on);
        EXPECT_TRUE(qxt_IsEnabled(GL_CULL_FACE));
        EXPECT_EQ(qxt_GetInt(GL_CULL_FACE_MODE), GL_BACK);
    }
}

TEST_F(EffectQuads, SpriteCameraOwnsItsTexture)
{
    // A texture of someone else's, and an id given to the camera.
    GLuint others = 0, given = 0;
    glGenTextures(1, &others);
    glBindTexture(GL_TEXTURE_2D, others);
    glGenTextures(1, &given);
    glBindTexture(GL_TEXTURE_2D, given);

    unsigned loaded;
    {
        CQXEffDraw3D cam;
        EXPECT_EQ(cam.m_uiTexID, QX_EFF_NO_TEXTURE);
        // Holding nothing, SetTextureID deletes nothing.
        cam.SetTextureID(given);
        EXPECT_TRUE(glIsTexture(others));
        EXPECT_TRUE(glIsTexture(given));
        EXPECT_EQ(cam.m_uiTexID, given);
        // Holding one, it is deleted for the new one.
        loaded = cam.LoadTex(Path("pic\\red.tga"));
        EXPECT_TRUE(glIsTexture(given));   // LoadTex takes the new id only
        cam.SetTextureID(loaded);
        EXPECT_EQ(cam.m_uiTexID, loaded);
        cam.DeleteTex();
        EXPECT_FALSE(glIsTexture(loaded));
        EXPECT_EQ(cam.m_uiTexID, QX_EFF_NO_TEXTURE);
        cam.DeleteTex();   // nothing held: nothing deleted
        EXPECT_TRUE(glIsTexture(others));
        cam.SetTextureID(given);
    }
    // The destructor deletes what the camera held, nothing else.
    EXPECT_FALSE(glIsTexture(given));
    EXPECT_TRUE(glIsTexture(others));
}
