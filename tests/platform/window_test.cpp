// Tests of the platform game window: what its creation and destruction send
// the window procedure, the messages its SDL events become, its default
// processing, the display mode of full-screen windows and the pixel format
// of a GL window. On the real SDL driver (offscreen in CI).
#include "PlatformGL.h"
#include "PlatformKeys.h"
#include "PlatformWindow.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

// ---- a window procedure that records -------------------------------------------

static std::vector<qxp_Msg> s_got;   // messages the procedure saw, in order
static LRESULT s_createAnswer = 0;   // its answer to WM_CREATE

static LRESULT RecordingProc(HWND hWnd, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    s_got.push_back(qxp_Msg{message, wParam, lParam});
    if (message == WM_GETMINMAXINFO) {
        qxp_MinMaxInfo* info = reinterpret_cast<qxp_MinMaxInfo*>(lParam);
        info->minTrackSize = {200, 100};
    }
    if (message == WM_CREATE) return s_createAnswer;
    return qxp_DefWindowProc(hWnd, message, wParam, lParam);
}

// The message numbers seen, in order.
static std::vector<uint32_t> Numbers()
{
    std::vector<uint32_t> n;
    for (const qxp_Msg& m : s_got) n.push_back(m.message);
    return n;
}

// Takes every waiting message off the queue (pumping the window first).
static std::vector<qxp_Msg> TakeWaiting()
{
    std::vector<qxp_Msg> all;
    qxp_Msg msg;
    while (qxp_PeekWindowMessage(msg, true)) all.push_back(msg);
    return all;
}

class PlatformWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_got.clear();
        s_createAnswer = 0;
        TakeWaiting();
    }
    void TearDown() override
    {
        if (qxp_GetWindow()) qxp_DestroyWindow(qxp_GetWindow());
        qxp_RestoreDisplayMode();
        qxp_Msg msg;
        while (qxp_PeekMessage(msg, true)) {
        }
    }
};

// ---- creation and destruction ---------------------------------------------------

// The timed wait of the message loop: it ends when its time runs out with
// nothing to hand, on a window event (a key) and on a post from another
// thread, which must wake SDL's event wait rather than wait out the time.
TEST_F(PlatformWindow, TimedWaitEndsOnTimeoutOnAWindowEventAndOnAPostFromAnotherThread)
{
    HWND w = qxp_CreateWindow("wait", 64, 48, 0, RecordingProc);
    ASSERT_NE(w, nullptr) << qxp_WindowError();
    TakeWaiting();
    using Clock = std::chrono::steady_clock;

    auto start = Clock::now();
    EXPECT_FALSE(qxp_WaitWindowMessage(30));
    // Told in whole milliseconds of SDL's clock: up to one short.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(28));

    qxp_PushKeyEvent(QXP_KEY_ESCAPE, true);
    EXPECT_TRUE(qxp_WaitWindowMessage(10000));
    qxp_Msg msg;
    ASSERT_TRUE(qxp_PeekMessage(msg, true));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    qxp_PushKeyEvent(QXP_KEY_ESCAPE, false);
    TakeWaiting();

    for (int round = 0; round < 5; round++) {
        std::thread poster([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            qxp_PostMessage(WM_USER + 1, 7, 0);
        });
        start = Clock::now();
        EXPECT_TRUE(qxp_WaitWindowMessage(10000));
        const auto waited = Clock::now() - start;
        poster.join();
        EXPECT_LT(waited, std::chrono::seconds(5)) << "the post did not end the wait";
        ASSERT_TRUE(qxp_PeekMessage(msg, true));
        EXPECT_EQ(msg.message, WM_USER + 1);
    }
}

TEST_F(PlatformWindow, CreationSendsMinMaxCreateAndSizeInThatOrder)
{
    HWND w = qxp_CreateWindow("test", 320, 240, 0, RecordingProc);
    ASSERT_NE(w, nullptr) << qxp_WindowError();
    EXPECT_EQ(qxp_GetWindow(), w);
    EXPECT_NE(qxp_GetDC(w), nullptr);
    ASSERT_EQ(Numbers(), (std::vector<uint32_t>{WM_GETMINMAXINFO, WM_CREATE, WM_SIZE}));
    EXPECT_EQ(s_got[2].wParam, SIZE_RESTORED);
    EXPECT_EQ(qxp_LoWord(s_got[2].lParam), 320u);
    EXPECT_EQ(qxp_HiWord(s_got[2].lParam), 240u);

    s_got.clear();
    EXPECT_TRUE(qxp_DestroyWindow(w));
    EXPECT_EQ(Numbers(), (std::vector<uint32_t>{WM_DESTROY}));
    EXPECT_EQ(qxp_GetWindow(), nullptr);
}

TEST_F(PlatformWindow, RefusedCreationLeavesNoWindow)
{
    s_createAnswer = -1;
    EXPECT_EQ(qxp_CreateWindow("test", 320, 240, 0, RecordingProc), nullptr);
    EXPECT_STRNE(qxp_WindowError(), "");
    EXPECT_EQ(qxp_GetWindow(), nullptr);
    EXPECT_EQ(Numbers().back(), WM_DESTROY);
}

TEST_F(PlatformWindow, OneWindowAtATime)
{
    ASSERT_NE(qxp_CreateWindow("test", 320, 240, 0, RecordingProc), nullptr);
    EXPECT_EQ(qxp_CreateWindow("second", 320, 240, 0, RecordingProc), nullptr);
    EXPECT_STRNE(qxp_WindowError(), "");
}

TEST_F(PlatformWindow, CloseByDefaultDestroysTheWindow)
{
    HWND w = qxp_CreateWindow("test", 320, 240, 0, RecordingProc);
    ASSERT_NE(w, nullptr);
    s_got.clear();
    qxp_PostMessage(WM_CLOSE, 0, 0);
    for (const qxp_Msg& m : TakeWaiting()) qxp_DispatchMessage(m);
    EXPECT_EQ(Numbers(), (std::vector<uint32_t>{WM_CLOSE, WM_DESTROY}));
    EXPECT_EQ(qxp_GetWindow(), nullptr);
    // Messages for a window that is gone are dropped.
    EXPECT_EQ(qxp_DispatchMessage(qxp_Msg{WM_CLOSE, 0, 0}), 0);
}

TEST_F(PlatformWindow, QuitMessageCarriesTheCodeAndIsNotDispatched)
{
    ASSERT_NE(qxp_CreateWindow("test", 320, 240, 0, RecordingProc), nullptr);
    s_got.clear();
    qxp_PostQuitMessage(3);
    qxp_Msg msg;
    ASSERT_TRUE(qxp_PeekMessage(msg, true));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    qxp_DispatchMessage(msg);
    EXPECT_TRUE(s_got.empty());
}

// ---- events as messages -------------------------------------------------------

TEST_F(PlatformWindow, ShownWindowReportsItselfActiveAndNotMinimised)
{
    HWND w = qxp_CreateWindow("test", 320, 240, 0, RecordingProc);
    ASSERT_NE(w, nullptr);
    qxp_ShowWindow(w);
    bool activated = false;
    for (const qxp_Msg& m : TakeWaiting()) {
        if (m.message != WM_ACTIVATE) continue;
        activated = true;
        EXPECT_EQ(qxp_LoWord(m.wParam), WA_ACTIVE);
        EXPECT_EQ(qxp_HiWord(m.wParam), 0u);
    }
    EXPECT_TRUE(activated);
}

TEST_F(PlatformWindow, KeysFillTheTableAndKeyDownsBecomeVirtualKeys)
{
    ASSERT_NE(qxp_CreateWindow("test", 320, 240, 0, RecordingProc), nullptr);
    struct Case {
        int key;   // the keyboard's key
        WPARAM virtualKey;
    };
    const Case cases[] = {{QXP_KEY_ESCAPE, VK_ESCAPE}, {QXP_KEY_F12, VK_F12}, {QXP_KEY_Q, 'Q'}, {QXP_KEY_5, '5'}, {QXP_KEY_F2, 0}, {QXP_KEY_LEFT, 0}};
    for (const Case& c : cases) {
        const uint32_t presses = qxp_KeyPressCount(c.key);
        qxp_PushKeyEvent(c.key, true);
        std::vector<qxp_Msg> got = TakeWaiting();
        ASSERT_EQ(got.size(), 1u) << "key " << c.key;
        EXPECT_EQ(got[0].message, WM_KEYDOWN);
        EXPECT_EQ(got[0].wParam, c.virtualKey) << "key " << c.key;
        EXPECT_TRUE(qxp_IsKeyDown(c.key));
        EXPECT_EQ(qxp_KeyPressCount(c.key), presses + 1);
        qxp_PushKeyEvent(c.key, false);
        EXPECT_TRUE(TakeWaiting().empty()) << "a key up posts nothing";
        EXPECT_FALSE(qxp_IsKeyDown(c.key));
    }
}

// A key held while the window goes gets no key-up: the next window starts
// with every key up, and a press there is a press (the pedal key that stayed
// down at the end of one game must step at its first tap in the next).
TEST_F(PlatformWindow, KeysHeldAsTheWindowGoesAreUpInTheNextWindow)
{
    const int held[] = {QXP_KEY_Z, QXP_KEY_X, QXP_KEY_SPACE, QXP_KEY_LEFT, QXP_KEY_RETURN};
    ASSERT_NE(qxp_CreateWindow("first", 320, 240, 0, RecordingProc), nullptr);
    for (int key : held) qxp_PushKeyEvent(key, true);
    TakeWaiting();
    for (int key : held) ASSERT_TRUE(qxp_IsKeyDown(key)) << "key " << key;
    qxp_DestroyWindow(qxp_GetWindow());

    ASSERT_NE(qxp_CreateWindow("next", 320, 240, 0, RecordingProc), nullptr);
    TakeWaiting();
    for (int key : held) {
        EXPECT_FALSE(qxp_IsKeyDown(key)) << "key " << key;
        const uint32_t presses = qxp_KeyPressCount(key);
        qxp_PushKeyEvent(key, true);
        TakeWaiting();
        EXPECT_TRUE(qxp_IsKeyDown(key)) << "key " << key;
        EXPECT_EQ(qxp_KeyPressCount(key), presses + 1) << "key " << key;
        qxp_PushKeyEvent(key, false);
        TakeWaiting();
    }
}

// ---- display mode -------------------------------------------------------------

TEST_F(PlatformWindow, DisplaySwitchesToAModeItHasAndBack)
{
    ASSERT_TRUE(qxp_ChangeDisplayMode(640, 480));   // the offscreen display has any mode
    EXPECT_TRUE(qxp_DisplayModeSwitched());
    int w = 0, h = 0;
    ASSERT_TRUE(qxp_GetScreenSize(w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    qxp_RestoreDisplayMode();
    EXPECT_FALSE(qxp_DisplayModeSwitched());
    qxp_RestoreDisplayMode();   // twice is harmless
    EXPECT_FALSE(qxp_ChangeDisplayMode(0, 480));
    EXPECT_FALSE(qxp_DisplayModeSwitched());
}

TEST_F(PlatformWindow, FullScreenWindowOfTheSwitchedModeHasItsSize)
{
    ASSERT_TRUE(qxp_ChangeDisplayMode(640, 480));
    int w = 0, h = 0;
    qxp_GetScreenSize(w, h);
    HWND win = qxp_CreateWindow("test", w, h, QXP_WINDOW_FULLSCREEN, RecordingProc);
    ASSERT_NE(win, nullptr) << qxp_WindowError();
    ASSERT_EQ(s_got.back().message, WM_SIZE);
    EXPECT_EQ(qxp_LoWord(s_got.back().lParam), 640u);
    EXPECT_EQ(qxp_HiWord(s_got.back().lParam), 480u);
    qxp_RestoreDisplayMode();
    EXPECT_FALSE(qxp_DisplayModeSwitched());
    EXPECT_NE(qxp_GetWindow(), nullptr);   // the window stays
}

// ---- pixel format -------------------------------------------------------------

TEST(PlatformPixelFormat, WindowGetsTheDepthAskedForBeforeItsContext)
{
    HDC dc = qxp_GLCreateWindow("test", 320, 240, QXP_GL_HIDDEN);
    ASSERT_NE(dc, nullptr) << qxp_GLError();
    const qxp_GLPixelFormat pf = {24, 0, 32, 0, true};
    ASSERT_TRUE(qxp_GLSetPixelFormat(dc, pf)) << qxp_GLError();
    HGLRC rc = qxp_GLCreateContext(dc);
    ASSERT_NE(rc, nullptr) << qxp_GLError();
    GLint depth = 0, alpha = -1;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    EXPECT_EQ(depth, 32);
    EXPECT_EQ(alpha, 0);
    // Too late once a context is current on it.
    EXPECT_FALSE(qxp_GLSetPixelFormat(dc, pf));
    qxp_GLDeleteContext(rc);
    qxp_GLDestroyWindow(dc);
}

TEST(PlatformPixelFormat, NoWindowNoFormat)
{
    const qxp_GLPixelFormat pf = {24, 0, 32, 0, true};
    EXPECT_FALSE(qxp_GLSetPixelFormat(nullptr, pf));
}
