// The frame-sequence sprite: its textures and upright quads on a real
// context, which frame it draws, the six play modes, and a sprite without
// frames, closed or loaded twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AniWriter.h"
#include "EffectFeedback.h"
#include "GLContext.h"
#include "MessageCapture.h"
#include "QXAniFramesFile.h"
#include "QXEffAni.h"
#include "QXEffDraw3D.h"
#include "QXGL.h"
#include "QXMath.h"

namespace {

char* Path(const char* p)
{
    return const_cast<char*>(p);
}

// Three solid frames, 4 x 2 pixels: red, green, blue.
std::string SolidFrames(int w = 4, int h = 2)
{
    const char* colours[3] = { "\xff\x00\x00\xff", "\x00\xff\x00\xff", "\x00\x00\xff\xff" };
    std::string pixels;
    for (const char* c : colours)
        for (int i = 0; i < w * h; i++) pixels += std::string(c, 4);
    return pixels;
}

class AniSprite : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        init_math();
        qx_Game_init();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Makes "gl/run.ani" from raw frames through the converter.
    void MakeFile(uint16_t frames, uint16_t w, uint16_t h, const std::string& pixels)
    {
        WriteFile("tmp.tmp", qxt_MakeAniRaw(frames, w, h, pixels));
        MakeDir("gl");
        CQXAniFramesFile conv;
        ASSERT_EQ(conv.Convert(Path("gl\\run.ani")), 1);
    }

    // The sprite camera's screen, the sprite's foot at pixel (320, 240),
    // 20 pixels to a sprite pixel.
    void Lock(CQXEffDraw3D& cam)
    {
        cam.Set2Side(1);
        cam.SetModeLock(0);
        cam.SetTranslate(320.0f, 60.0f, 240.0f);
        cam.SetScale(20.0f, 20.0f, 20.0f);
    }
};

struct Pix {
    int r, g, b;
};

Pix At(int x, int y)
{
    qxt_Pixel p = qxt_ReadPixel(x, y);
    return { p.r, p.g, p.b };
}

}   // namespace

TEST_F(AniSprite, InitMakesATextureAndAQuadPerFrame)
{
    const std::string pixels = SolidFrames();
    MakeFile(3, 4, 2, pixels);
    CQXEffAni ani;
    ASSERT_EQ(ani.Init(Path("GL\\RUN.ANI")), 1);
    EXPECT_EQ(ani.m_pReader, nullptr);
    EXPECT_EQ(ani.GetTotFrame(), 3);
    EXPECT_EQ(ani.GetWidth(), 4);
    EXPECT_EQ(ani.GetHeight(), 2);
    EXPECT_EQ(ani.GetCurFrame(), 0);
    EXPECT_EQ(ani.GetStartFrame(), 0);
    EXPECT_EQ(ani.GetEndFrame(), 2);
    EXPECT_EQ(ani.GetFlagMotion(), 0);
    EXPECT_EQ(ani.m_sValue, 5);
    EXPECT_EQ(ani.m_uiLength, 2u);

    // Each texture holds its frame, byte for byte.
    for (int f = 0; f < 3; f++) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(glIsTexture(ani.m_pInfo->pTexture[f]));
        EXPECT_EQ(ani.m_pInfo->pList[f], ani.m_pInfo->firstList + f);
        EXPECT_TRUE(glIsList(ani.m_pInfo->pList[f]));
        std::string got(32, '\0');
        glBindTexture(GL_TEXTURE_2D, ani.m_pInfo->pTexture[f]);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, &got[0]);
        EXPECT_EQ(got, pixels.substr(f * 32, 32));
    }
}

TEST_F(AniSprite, FramesStandUprightOnTheirFoot)
{
    // An odd width: the half width is taken in whole pixels (5 / 2 = 2).
    for (int w : { 4, 5 }) {
        SCOPED_TRACE(w);
        MakeFile(3, w, 2, SolidFrames(w, 2));
        CQXEffAni ani;
        ASSERT_EQ(ani.Init(Path("gl\\run.ani")), 1);
        CQXEffDraw3D cam;
        Lock(cam);
        qxt_BeginFeedback();
        ani.Draw();
        PolygonBounds b = BoundsOf(qxt_EndFeedback());
        cam.SetModeUnLock(0);
        ASSERT_GE(b.polygons, 1);
        EXPECT_NEAR(b.x0, 280.0f, 1e-3f);
        EXPECT_NEAR(b.x1, 360.0f, 1e-3f);
        EXPECT_NEAR(b.y0, 240.0f, 1e-3f);   // foot on z = 0
        EXPECT_NEAR(b.y1, 280.0f, 1e-3f);
        EXPECT_FLOAT_EQ(b.s0, 0.0f);
        EXPECT_FLOAT_EQ(b.s1, 1.0f);
        EXPECT_FLOAT_EQ(b.t0, 0.0f);
        EXPECT_FLOAT_EQ(b.t1, 1.0f);
    }
}

TEST_F(AniSprite, DrawsTheFrameInItsColour)
{
    MakeFile(3, 4, 2, SolidFrames());
    CQXEffAni ani;
    ASSERT_EQ(ani.Init(Path("gl\\run.ani")), 1);
    CQXEffDraw3D cam;
    const Pix expected[3] = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 } };
    for (unsigned short f = 0; f < 3; f++) {
        SCOPED_TRACE(f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Lock(cam);
        EXPECT_EQ(ani.Draw(f), 1);
        cam.SetModeUnLock(0);
        Pix p = At(320, 260);
        EXPECT_EQ(p.r, expected[f].r);
        EXPECT_EQ(p.g, expected[f].g);
        EXPECT_EQ(p.b, expected[f].b);
        Pix outside = At(320, 285);
        EXPECT_EQ(outside.r + outside.g + outside.b, 0);
    }
    // The current frame, in the sprite's colour (white modulated by it).
    ani.DrawProcess(1);
    EXPECT_EQ(ani.GetCurFrame(), 1);
    ani.SetColor4f(0.0f, 0.5f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Lock(cam);
    ani.Draw();
    cam.SetModeUnLock(0);
    EXPECT_NEAR(At(320, 260).g, 128, 1);
    float c[4] = { 1, 1, 1, 1 };
    ani.SetColor4fv(c);
    EXPECT_EQ(std::vector<float>(ani.m_pColor, ani.m_pColor + 4), std::vector<float>(c, c + 4));
}

TEST_F(AniSprite, FramesOutsideTheRangeAreNotDrawn)
{
    MakeFile(3, 4, 2, SolidFrames());
    CQXEffAni ani;
    ASSERT_EQ(ani.Init(Path("gl\\run.ani")), 1);
    ani.Set(0, 10, 0, 0);
    CQXEffDraw3D cam;
    Lock(cam);
    struct Case {
        unsigned short frame;
        int answer;
    };
    // 12 lies past the end frame; 5 inside the range set but past the
    // frames the sprite has.
    for (Case c : { Case{ 12, 0 }, Case{ 5, 0 }, Case{ 2, 1 } }) {
        SCOPED_TRACE(c.frame);
        qxt_BeginFeedback();
        EXPECT_EQ(ani.Draw(c.frame), c.answer);
        EXPECT_EQ(BoundsOf(qxt_EndFeedback()).polygons > 0, c.answer == 1);
    }
    ani.Set(1, 2, 0, 0);
    EXPECT_EQ(ani.Draw(0), 0);

    // A current frame past the frames (a mode above 5 takes the time as the
    // frame) draws nothing.
    ani.Set(0, 2, 0, 6);
    EXPECT_EQ(ani.DrawProcess(40), 1);
    EXPECT_EQ(ani.GetCurFrame(), 40);
    qxt_BeginFeedback();
    ani.Draw();
    EXPECT_EQ(BoundsOf(qxt_EndFeedback()).polygons, 0);
    cam.SetModeUnLock(0);
}

TEST_F(AniSprite, FileThatCannotBeLoaded)
{
    MessageCapture messages;
    CQXEffAni ani;
    EXPECT_EQ(ani.Init(Path("gl\\none.ani")), 0);
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(ani.m_pReader, nullptr);
    EXPECT_EQ(ani.GetTotFrame(), 0);
    qxt_BeginFeedback();
    ani.Draw();
    EXPECT_EQ(ani.Draw(0), 0);
    EXPECT_EQ(BoundsOf(qxt_EndFeedback()).polygons, 0);
    EXPECT_EQ(ani.DrawProcess(5), 0);
}

TEST_F(AniSprite, CloseDeletesEverythingOnce)
{
    MakeFile(3, 4, 2, SolidFrames());
    std::vector<GLuint> textures, lists;
    {
        CQXEffAni ani;
        ASSERT_EQ(ani.Init(Path("gl\\run.ani")), 1);
        for (int f = 0; f < 3; f++) {
            textures.push_back(ani.m_pInfo->pTexture[f]);
            lists.push_back(ani.m_pInfo->pList[f]);
        }
        EXPECT_EQ(ani.Close(), 1);
        for (int f = 0; f < 3; f++) {
            EXPECT_FALSE(glIsTexture(textures[f]));
            EXPECT_FALSE(glIsList(lists[f]));
        }
        // Closed: no frames, nothing drawn; closing again and the
        // destructor after it do nothing more.
        EXPECT_EQ(ani.GetTotFrame(), 0);
        qxt_BeginFeedback();
        ani.Draw();
        EXPECT_EQ(ani.Draw(1), 0);
        EXPECT_EQ(BoundsOf(qxt_EndFeedback()).polygons, 0);
        EXPECT_EQ(ani.Close(), 1);
        // A later texture may get a freed name; it must survive.
        GLuint later = 0;
        glGenTextures(1, &later);
        glBindTexture(GL_TEXTURE_2D, later);
        textures.assign(1, later);
    }
    EXPECT_TRUE(glIsTexture(textures[0]));
}

TEST_F(AniSprite, InitAgainReplacesTheFrames)
{
    MakeFile(3, 4, 2, SolidFrames());
    CQXEffAni ani;
    ASSERT_EQ(ani.Init(Path("gl\\run.ani")), 1);
    const GLuint first = ani.m_pInfo->pTexture[0];
    const GLuint firstList = ani.m_pInfo->firstList;
    ASSERT_EQ(ani.Init(Path("gl\\run.ani")), 1);
    EXPECT_EQ(ani.GetTotFrame(), 3);
    // The first Init's textures and lists are gone unless GL gave their
    // names to the new ones.
    bool reused = false;
    for (int f = 0; f < 3; f++) reused = reused || ani.m_pInfo->pTexture[f] == first;
    if (!reused) {
        EXPECT_FALSE(glIsTexture(first));
    }
    if (ani.m_pInfo->firstList != firstList) {
        EXPECT_FALSE(glIsList(firstList));
    }
    // A failed Init leaves no frames behind.
    MessageCapture messages;
    EXPECT_EQ(ani.Init(Path("gl\\none.ani")), 0);
    EXPECT_EQ(ani.GetTotFrame(), 0);
}

// ---------------------------------------------------------------------------
// Play modes (no GL: a sprite without frames still keeps its current frame)
// ---------------------------------------------------------------------------

struct PlayStep {
    unsigned long t;
    int frame;
    int answer;
};

void Play(short start, short end, short mode, const std::vector<PlayStep>& steps)
{
    CQXEffAni ani;
    ani.Set(start, end, 0, mode);
    for (const PlayStep& s : steps) {
        SCOPED_TRACE(s.t);
        EXPECT_EQ(ani.DrawProcess(s.t), s.answer);
        EXPECT_EQ(ani.GetCurFrame(), static_cast<uint16_t>(s.frame));
    }
}

TEST(AniPlayModes, LoopForward)
{
    // u = t mod L from S; a smaller u than the last is a wrap.
    Play(2, 6, 0, { { 0, 2, 1 }, { 1, 3, 1 }, { 3, 5, 1 }, { 4, 2, 0 }, { 5, 3, 1 }, { 11, 5, 1 }, { 12, 2, 0 } });
}

TEST(AniPlayModes, LoopBackward)
{
    Play(0, 10, 1, { { 50, 10, 1 }, { 55, 5, 1 }, { 60, 0, 1 }, { 61, 10, 0 }, { 70, 10, 1 }, { 73, 7, 1 } });
}

TEST(AniPlayModes, PingPong)
{
    Play(0, 4, 2, { { 0, 0, 1 }, { 3, 3, 1 }, { 4, 4, 0 }, { 5, 3, 1 }, { 7, 1, 1 }, { 8, 0, 0 }, { 9, 1, 1 } });
}

TEST(AniPlayModes, OnceForward)
{
    Play(2, 5, 3, { { 10, 2, 1 }, { 13, 5, 1 }, { 14, 5, 0 }, { 20, 5, 0 } });
}

TEST(AniPlayModes, OnceBackward)
{
    Play(0, 10, 4, { { 100, 10, 1 }, { 105, 5, 1 }, { 110, 0, 1 }, { 111, 0, 0 } });
}

TEST(AniPlayModes, ForwardThenBack)
{
    Play(0, 3, 5, { { 100, 0, 1 }, { 103, 3, 1 }, { 104, 3, 1 }, { 105, 3, 1 }, { 107, 1, 1 }, { 108, 0, 1 }, { 109, 0, 0 } });
}

TEST(AniPlayModes, AboveFiveTakesTheTime)
{
    Play(0, 3, 6, { { 7, 7, 1 }, { 0x12345, 0x2345, 1 } });
    Play(0, 3, 200, { { 2, 2, 1 } });
}

TEST(AniPlayModes, NoLengthStaysOnTheStart)
{
    for (short mode = 0; mode <= 5; mode++) {
        SCOPED_TRACE(mode);
        Play(3, 3, mode, { { 0, 3, 0 }, { 100, 3, 0 } });
    }
}

TEST(AniPlayModes, SetStartsOver)
{
    CQXEffAni ani;
    ani.Set(0, 10, 7, 3);
    EXPECT_EQ(ani.m_sValue, 7);
    EXPECT_EQ(ani.DrawProcess(100), 1);
    EXPECT_EQ(ani.DrawProcess(120), 0);
    ani.Set(0, 10, 7, 3);
    EXPECT_EQ(ani.m_usDir, 1);
    EXPECT_EQ(ani.m_usRestart, 1);
    EXPECT_EQ(ani.m_uiT0, 0u);
    EXPECT_EQ(ani.DrawProcess(120), 1);
    EXPECT_EQ(ani.GetCurFrame(), 0);
}

TEST(AniPlayModes, TimesFarApart)
{
    // Differences wrap as unsigned 32-bit values and frames compare signed:
    // a time half the range later ends a backward run, and a time that went
    // back gives a frame before the start (no overflow on the way).
    Play(0, 10, 4, { { 10, 10, 1 }, { 10 + 0x80000000ul, 0, 0 } });
    Play(0, 10, 1, { { 10, 10, 1 }, { 10 + 0x80000000ul, 10, 0 } });
    Play(2, 5, 3, { { 10, 2, 1 }, { 5, static_cast<uint16_t>(-3), 1 } });
    Play(0, 10, 5, { { 10, 0, 1 }, { 10 + 0x80000000ul, 0, 1 } });
}
