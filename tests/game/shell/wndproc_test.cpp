// Tests of the game window: its procedure's message table, the message loop
// with a minimised window, closing (and the save of "x.cfg" it brings) and
// start-up when the window cannot be made. Everything runs on the real
// window and GL context (SDL's offscreen driver in CI).
#include "ShellFixture.h"

#include "Boot.h"
#include "GameConfig.h"
#include "MessageCapture.h"
#include "PlatformKeys.h"
#include "Sarrik.h"

#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

// True when a message of this number waits in the queue (all of them stay).
static bool QueueHolds(uint32_t message)
{
    std::vector<qxp_Msg> seen;
    qxp_Msg msg;
    while (qxp_PeekMessage(msg, true)) seen.push_back(msg);
    bool found = false;
    for (const qxp_Msg& m : seen) {
        found = found || m.message == message;
        qxp_PostMessage(m.message, m.wParam, m.lParam);
    }
    return found;
}

// Runs fn on another thread after ms milliseconds.
static std::thread Later(int ms, void (*fn)())
{
    return std::thread([ms, fn] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        fn();
    });
}

class WndProcTest : public GameShellTest {};

// The case whose GL libraries cannot be loaded: the two driver names are
// the process's environment, put back as they were after the case.
class NoGLLibraryTest : public WndProcTest {
protected:
    void SetUp() override
    {
        WndProcTest::SetUp();
        for (Saved& v : m_saved) {
            const char* was = std::getenv(v.name);
            v.had = was != nullptr;
            v.value = was != nullptr ? was : "";
        }
    }
    void TearDown() override
    {
        WndProcTest::TearDown();
        for (const Saved& v : m_saved) {
            if (v.had)
                setenv(v.name, v.value.c_str(), 1);
            else
                unsetenv(v.name);
        }
    }

private:
    struct Saved {
        const char* name;
        bool had;
        std::string value;
    };
    Saved m_saved[2] = {{"SDL_VIDEO_EGL_DRIVER", false, ""}, {"SDL_VIDEO_GL_DRIVER", false, ""}};
};

// ---- start-up ----------------------------------------------------------------

TEST_F(WndProcTest, StartUpMakesTheWindowContextAndObjects)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(g_hWnd, nullptr);
    EXPECT_EQ(qxp_GetWindow(), g_hWnd);
    EXPECT_EQ(g_hDC, qxp_GetDC(g_hWnd));
    EXPECT_NE(g_hRC, nullptr);
    EXPECT_EQ(qxp_GLCurrentContext(), g_hRC);
    EXPECT_NE(g_pConfig, nullptr);
    EXPECT_NE(g_pTextureData, nullptr);
    EXPECT_NE(g_pMixer, nullptr);
    EXPECT_NE(g_pSound, nullptr);
    EXPECT_NE(g_pMusic, nullptr);
    EXPECT_NE(g_pIO, nullptr);
    EXPECT_NE(g_pFrameTimer, nullptr);
    EXPECT_EQ(g_bDisplayOk, 1u);   // the offscreen display has 640 x 480
    EXPECT_TRUE(qxp_DisplayModeSwitched());
    // 24 colour and 32 depth bits as asked for (double buffering cannot be
    // read back here: the offscreen driver's surfaces have one buffer).
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    EXPECT_EQ(bits, 32);
    GLint r = 0, g = 0, b = 0;
    glGetIntegerv(GL_RED_BITS, &r);
    glGetIntegerv(GL_GREEN_BITS, &g);
    glGetIntegerv(GL_BLUE_BITS, &b);
    EXPECT_EQ(r + g + b, 24);
    // The first activation message comes with the shown window.
    EXPECT_EQ(g_bAppActive, 0u);
    DispatchWaiting();
    EXPECT_EQ(g_bAppActive, 1u);
}

TEST_F(NoGLLibraryTest, WindowThatCannotBeMadePutsTheDisplayModeBack)
{
    // No GL library can be loaded: the window cannot be made, after the
    // display has been switched.
    setenv("SDL_VIDEO_EGL_DRIVER", "no-such-libEGL.so", 1);
    setenv("SDL_VIDEO_GL_DRIVER", "no-such-libGL.so", 1);
    MessageCapture capture;
    qxp_SetTestCounter(0, 1000);
    EXPECT_EQ(WinMain(), 1);   // a failed start-up
    // The later tests of this program open their windows again.
    unsetenv("SDL_VIDEO_EGL_DRIVER");
    unsetenv("SDL_VIDEO_GL_DRIVER");
    EXPECT_EQ(g_bDisplayOk, 1u);
    EXPECT_FALSE(qxp_DisplayModeSwitched());
    EXPECT_EQ(g_hWnd, nullptr);
    EXPECT_EQ(g_pConfig, nullptr);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_NE(capture.Messages()[0].text.find("The game window cannot be opened"), std::string::npos);
    EXPECT_TRUE(ReadFile("x.cfg").empty());   // nothing else was done
}

// ---- the message table -------------------------------------------------------

TEST_F(WndProcTest, AnySizeMessageGivesA640x480Viewport)
{
    ASSERT_TRUE(Start());
    const LPARAM sizes[] = {0, 1 | (1 << 16), 1024 | (768 << 16), 320 | (200 << 16),
                            0xFFFF | (0xFFFF << 16)};
    for (LPARAM size : sizes) {
        glViewport(0, 0, 10, 10);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        EXPECT_EQ(MainWndProc(g_hWnd, WM_SIZE, SIZE_RESTORED, size), 0);
        GLint vp[4] = {-1, -1, -1, -1};
        glGetIntegerv(GL_VIEWPORT, vp);
        EXPECT_EQ(vp[0], 0);
        EXPECT_EQ(vp[1], 0);
        EXPECT_EQ(vp[2], 640) << "size message " << size;
        EXPECT_EQ(vp[3], 480) << "size message " << size;
        // The projection is the 45-degree perspective, near 1, far 7000,
        // and the model-view stack is selected again.
        float p[16];
        glGetFloatv(GL_PROJECTION_MATRIX, p);
        const double f = 1.0 / std::tan(22.5 * 3.14159265358979 / 180.0);
        EXPECT_NEAR(p[5], f, 1e-5);
        EXPECT_NEAR(p[0], f / 1.3334, 1e-5);
        EXPECT_NEAR(p[10], -(7000.0 + 1.0) / (7000.0 - 1.0), 1e-5);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(mode, GL_MODELVIEW);
    }
}

TEST_F(WndProcTest, OnlyTheMinimisedWordOfAnActivationCounts)
{
    ASSERT_TRUE(Start());
    struct Case {
        WPARAM wParam;
        uint32_t active;
    };
    const Case cases[] = {
        {WA_ACTIVE, 1}, {WA_INACTIVE, 1}, {2, 1}, {0x10000 | WA_ACTIVE, 0}, {0x10000, 0}, {0xFFFF, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(MainWndProc(g_hWnd, WM_ACTIVATE, c.wParam, 0), 0);
        EXPECT_EQ(g_bAppActive, c.active) << "wParam " << std::hex << c.wParam;
    }
}

TEST_F(WndProcTest, EscapeAndF12PostCloseOtherKeysDoNot)
{
    ASSERT_TRUE(Start());
    DispatchWaiting();
    const WPARAM others[] = {'A', '0', 0x0D, 0x20, 0x7A /* F11 */, 0x70 /* F1 */, 0};
    for (WPARAM key : others) {
        MainWndProc(g_hWnd, WM_KEYDOWN, key, 1);
        EXPECT_FALSE(QueueHolds(WM_CLOSE)) << "key " << key;
    }
    for (WPARAM key : {VK_ESCAPE, VK_F12}) {
        EXPECT_EQ(MainWndProc(g_hWnd, WM_KEYDOWN, key, 1), 0);
        qxp_Msg msg;
        ASSERT_TRUE(qxp_PeekMessage(msg, true));
        EXPECT_EQ(msg.message, WM_CLOSE) << "key " << key;
        EXPECT_NE(g_hWnd, nullptr);   // closing happens when the message is handled
    }
}

TEST_F(WndProcTest, MinMaxQueryGives640x480AndLeavesThePositionAlone)
{
    ASSERT_TRUE(Start());
    qxp_MinMaxInfo info = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    EXPECT_EQ(MainWndProc(g_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(info.maxSize.x, 640);
    EXPECT_EQ(info.maxSize.y, 480);
    EXPECT_EQ(info.minTrackSize.x, 640);
    EXPECT_EQ(info.minTrackSize.y, 480);
    EXPECT_EQ(info.maxTrackSize.x, 640);
    EXPECT_EQ(info.maxTrackSize.y, 480);
    EXPECT_EQ(info.maxPosition.x, 3);
    EXPECT_EQ(info.maxPosition.y, 4);
}

TEST_F(WndProcTest, CursorMessageAnswersTrueAndMouseMoveZero)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(MainWndProc(g_hWnd, WM_SETCURSOR, 0, 0), 1);
    EXPECT_EQ(MainWndProc(g_hWnd, WM_MOUSEMOVE, MK_LBUTTON, 10 | (20 << 16)), 0);
    EXPECT_EQ(MainWndProc(g_hWnd, WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, 10 | (20 << 16)), 0);
    EXPECT_NE(g_hWnd, nullptr);
}

TEST_F(WndProcTest, MusicEventIsHandedToTheMusicLibrary)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(MainWndProc(g_hWnd, WM_GRAPHNOTIFY, 0, 0), 0);
}

// ---- closing -----------------------------------------------------------------

// Posts Escape's key-down message as the window does.
static void PostEscape() { qxp_PostMessage(WM_KEYDOWN, VK_ESCAPE, 1); }

TEST_F(WndProcTest, EscapeEndsTheLoopAndShutsDownInOrder)
{
    ASSERT_TRUE(Start());
    g_pConfig->GetSettings()->totalCoins = 4321;
    PostEscape();
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_EQ(g_hWnd, nullptr);
    EXPECT_EQ(qxp_GetWindow(), nullptr);
    EXPECT_EQ(g_pConfig, nullptr);
    EXPECT_EQ(g_pTextureData, nullptr);
    EXPECT_EQ(g_hRC, nullptr);
    EXPECT_EQ(g_hDC, nullptr);
    EXPECT_EQ(qxp_GLCurrentContext(), nullptr);
    EXPECT_FALSE(qxp_DisplayModeSwitched());
    // The settings store saved "x.cfg" as it stood at close.
    const std::string cfg = ReadFile("x.cfg");
    ASSERT_EQ(cfg.size(), 1153u);
    uint32_t coins = 0;
    std::memcpy(&coins, cfg.data() + 40, 4);
    EXPECT_EQ(coins, 4321u);
}

TEST_F(WndProcTest, F12PressedOnTheKeyboardClosesTheWindow)
{
    ASSERT_TRUE(Start());
    // Through the window's key events: the keyboard table and WM_KEYDOWN.
    qxp_PushKeyEvent(QXP_KEY_F12, true);
    qxp_PushKeyEvent(QXP_KEY_F12, false);
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_EQ(g_hWnd, nullptr);
    EXPECT_EQ(ReadFile("x.cfg").size(), 1153u);
}

// ---- the loop with a minimised window ------------------------------------------

TEST_F(WndProcTest, MinimisedWindowRunsNoFramesWhileTheClockGoesOn)
{
    ASSERT_TRUE(Start());
    DispatchWaiting();
    ASSERT_EQ(g_bAppActive, 1u);
    qxp_PostMessage(WM_ACTIVATE, 0x10000 | WA_INACTIVE, 0);
    Advance(500);
    std::thread closer = Later(200, PostEscape);
    EXPECT_EQ(RunMessageLoop(), 0);
    closer.join();
    EXPECT_EQ(g_nLastFrameMs, 0u);
    EXPECT_EQ(g_bBrake, 0);   // the board was never polled
}

// Restores the window, then closes it a little later.
static void RestoreThenClose()
{
    qxp_PostMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    PostEscape();
}

TEST_F(WndProcTest, RestoredWindowResumesWithTheTimeElapsedMeanwhile)
{
    ASSERT_TRUE(Start());
    DispatchWaiting();
    qxp_PostMessage(WM_ACTIVATE, 0x10000 | WA_ACTIVE, 0);
    Advance(500);
    std::thread restorer = Later(200, RestoreThenClose);
    EXPECT_EQ(RunMessageLoop(), 0);
    restorer.join();
    // The counter stood at 500 ms while restored: exactly one frame ran.
    EXPECT_EQ(g_nLastFrameMs, 500u);
    EXPECT_EQ(g_bBrake, 1);
}

TEST_F(WndProcTest, InactiveButNotMinimisedWindowKeepsRunningFrames)
{
    ASSERT_TRUE(Start());
    DispatchWaiting();
    qxp_PostMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    Advance(40);
    std::thread closer = Later(200, PostEscape);
    EXPECT_EQ(RunMessageLoop(), 0);
    closer.join();
    EXPECT_EQ(g_nLastFrameMs, 40u);
}
