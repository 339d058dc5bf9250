// GameCycleFixture.h: the game program run in-process, frame by frame, for
// the end-to-end tests: the program's own start-up, frame tick and shutdown
// on the real window and GL context, the performance counter injected (one
// count per millisecond, 16 ms per frame) and the I/O board on a scripted
// input; the steps of a whole cycle (boot and attract, coin and START, the
// select screen and the intro, a stage ridden until its time runs out, the
// continue run out with the name entry, Escape) for the tests to put together.
// Frames run back to back, or paced to real time (m_bRealTime: one frame
// every 16 ms of the wall clock).
#ifndef QX_TEST_GAMECYCLEFIXTURE_H
#define QX_TEST_GAMECYCLEFIXTURE_H

#include "TempDir.h"

#include "MessageCapture.h"
#include "NewProcess.h"

#include "Boot.h"
#include "GameConfig.h"
#include "GameFlow.h"
#include "MainWindow.h"
#include "PlayScene.h"
#include "Ranking.h"
#include "SelectScene.h"
#include "TestMode.h"
#include "World.h"

#include "PlatformCounter.h"
#include "PlatformKeys.h"
#include "PlatformWindow.h"
#include "Sarrik.h"
#include "SarrikScript.h"

#include <GL/gl.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// The board at rest: no button, no step, the wheel left to the simulated one.
inline SarrikInput_t Rest()
{
    return SarrikInput_t();
}

// One update with these buttons held.
inline SarrikInput_t Held(uint8_t buttons)
{
    SarrikInput_t in;
    in.buttons = buttons;
    return in;
}

// Pedalling: a step every fourth update, the feet in turn, at strength 200,
// the wheel a little to the right of centre.
inline SarrikInput_t Pedal(int frame)
{
    SarrikInput_t in;
    in.handle = 140;
    if (frame % 8 == 0) {
        in.lStep = 1;
        in.lDif = 200;
    } else if (frame % 8 == 4) {
        in.rStep = 1;
        in.rDif = 200;
    }
    return in;
}

// A u32 word of block A of a settings file.
inline uint32_t SettingsWord(const std::string& cfg, int word)
{
    uint32_t v = 0;
    if (cfg.size() >= 44) std::memcpy(&v, &cfg[static_cast<size_t>(word) * 4], 4);
    return v;
}

class GameCycleTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        qxt_StartAsNewProcess();
        std::memcpy(m_ranking, g_RankTable, sizeof(m_ranking));
    }

    void TearDown() override
    {
        if (g_hWnd) qxp_DestroyWindow(g_hWnd);
        qxp_Msg msg;
        while (qxp_PeekMessage(msg, true)) {
        }
        qxp_SarrikEndScript();
        qxp_UseRealCounter();
        // The ranking lives as long as the process; a name entry changed it.
        std::memcpy(g_RankTable, m_ranking, sizeof(m_ranking));
        TempDirTest::TearDown();
    }

    // The program's start-up with the counter at 5000 ms; the window's
    // first events are dispatched.
    bool Start()
    {
        m_bQuit = false;   // a program started after another has not quit
        qxp_SetTestCounter(5000, 1000);
        qxp_SarrikRunScript({});
        if (StartGame() != 1) return false;
        Pump();
        m_next = std::chrono::steady_clock::now();
        return g_bAppActive == 1;
    }

    // What the message loop does between frames: every waiting message
    // dispatched; a quit message ends the program.
    void Pump()
    {
        qxp_Msg msg;
        while (qxp_PeekWindowMessage(msg, false)) {
            qxp_PeekMessage(msg, true);
            if (msg.message == WM_QUIT) {
                m_bQuit = true;
                return;
            }
            qxp_DispatchMessage(msg);
        }
    }

    // One pass of the loop 16 ms (m_nFrameMs) after the last frame:
    // messages, then the frame tick (which runs exactly one frame); in real
    // time once the wall clock has got there.
    void Frame()
    {
        Pump();
        if (m_bRealTime) {
            m_next += std::chrono::milliseconds(16);
            std::this_thread::sleep_until(m_next);
        }
        qxp_AdvanceTestCounter(m_nFrameMs);
        FrameTick();
        m_nFrames++;
        Trace();
        CheckGL();
    }

    // Every frame leaves no GL error and both matrix stacks as it found
    // them; the first frame that does not is kept.
    void CheckGL()
    {
        GLint modelView = 0, projection = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelView);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projection);
        const GLenum error = glGetError();
        if ((modelView != 1 || projection != 1 || error != GL_NO_ERROR) && m_sGLFault.empty()) {
            std::ostringstream s;
            s << "frame " << m_nFrames << " (" << State() << "): model-view depth " << modelView
              << ", projection depth " << projection << ", GL error 0x" << std::hex << error;
            m_sGLFault = s.str();
        }
    }

    // Runs frames with the board reading input(i) at the i-th of them until
    // done() holds after a frame, at most limit frames; answers whether it
    // got there. The script is laid out ahead for the whole limit.
    bool RunUntil(
        const std::function<bool()>& done, int limit,
        const std::function<SarrikInput_t(int)>& input = [](int) { return Rest(); })
    {
        std::vector<SarrikInput_t> script;
        for (int i = 0; i < limit; i++) script.push_back(input(i));
        qxp_SarrikRunScript(script);
        for (int i = 0; i < limit; i++) {
            Frame();
            if (done()) return true;
        }
        return false;
    }

    // Runs n frames on these inputs.
    void RunFrames(
        int n, const std::function<SarrikInput_t(int)>& input = [](int) { return Rest(); })
    {
        RunUntil([] { return false; }, n, input);
    }

    // A button held for one frame and let go in the next.
    void Press(uint8_t button)
    {
        RunFrames(2, [button](int i) { return i == 0 ? Held(button) : Rest(); });
    }

    // The states the program is in, as one line.
    static std::string State()
    {
        std::ostringstream s;
        s << "boot " << g_nBootState;
        if (g_pGameFlow) {
            s << " mode " << g_pGameFlow->m_nMode << " attract " << g_pGameFlow->m_nAttractState << " game "
              << g_pGameFlow->m_nGameState;
        }
        if (g_pPlayScene) s << " play " << g_pPlayScene->m_nPlayState;
        if (g_pTestMode) s << " test " << g_pTestMode->m_nState;
        return s.str();
    }

    // Keeps every change of state with the frame it happened in.
    void Trace()
    {
        const std::string now = State();
        if (now != m_sLastState) m_trace.push_back("frame " + std::to_string(m_nFrames) + ": " + now);
        m_sLastState = now;
    }

    // The state changes so far, one a line.
    std::string Log() const
    {
        std::string all;
        for (const std::string& line : m_trace) all += line + "\n";
        return all;
    }

    // Boot and the attract cycle into the recorded demonstration game:
    // logo, title, how-to-play, the recorded how-to run (map 0), title,
    // how-to-play, then 400 frames of the demonstration game (map 1).
    void BootAndAttract()
    {
        ASSERT_TRUE(RunUntil([] { return g_nBootState == BOOT_GAME; }, 2000)) << Log();
        // The power-on calibration saved the settings.
        EXPECT_EQ(ReadFile("x.cfg").size(), 1153u);
        EXPECT_EQ(g_pGameFlow->m_nMode, static_cast<uint32_t>(FLOW_ATTRACT));
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nAttractState == ATTRACT_HOWTO_RUN; }, 20000)) << Log();
        EXPECT_EQ(g_pWorld->m_nCurrentMap, 0u);
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nAttractState == ATTRACT_TITLE; }, 20000)) << Log();
        EXPECT_EQ(g_pGameFlow->m_nLoopCount, 1u);
        EXPECT_EQ(g_pGameFlow->m_nDemoToggle, 1u);
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nAttractState == ATTRACT_DEMO_GAME; }, 20000)) << Log();
        EXPECT_EQ(g_pWorld->m_nCurrentMap, 1u);
        const CQXVector from = g_vPlayerPos;
        RunFrames(400);
        ASSERT_EQ(g_pGameFlow->m_nAttractState, static_cast<uint32_t>(ATTRACT_DEMO_GAME)) << Log();
        const CQXVector d = g_vPlayerPos - from;
        m_fDemoRidden = d.x * d.x + d.y * d.y;
    }

    // A coin during the demonstration game cuts it short for the title;
    // it is counted and saved at once, and the settings file holds the
    // stored calibration and tuning, not the demonstration's. Then START:
    // the press-start screen and the game's first screen.
    void CoinAndStart()
    {
        const std::string before = ReadFile("x.cfg");
        Press(SARRIK_KEY_COIN);
        EXPECT_EQ(g_nCredits, 1);
        EXPECT_EQ(g_pGameFlow->m_nAttractState, static_cast<uint32_t>(ATTRACT_TITLE));
        std::string after = ReadFile("x.cfg");
        ASSERT_EQ(after.size(), 1153u);
        EXPECT_EQ(SettingsWord(after, 10), 1u);
        std::memcpy(&after[40], &before[40], 4);
        EXPECT_EQ(after, before);
        Press(SARRIK_KEY_START);
        EXPECT_EQ(g_nCredits, 0);
        EXPECT_EQ(g_pGameFlow->m_nAttractState, static_cast<uint32_t>(ATTRACT_PRESS_START));
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nMode == FLOW_GAME; }, 600)) << Log();
        // The show-instruction setting is on: the how-to-play comes first.
        EXPECT_EQ(g_pGameFlow->m_nGameState, static_cast<uint32_t>(GAME_HOWTOPLAY));
    }

    // START skips the how-to-play; the select screen is answered with the
    // selectors: RIGHT and START (character 1), RIGHT and START (skin 1),
    // LEFT and START (left foot). Then the intro runs into stage 1.
    void SelectAndIntro()
    {
        RunFrames(5);
        Press(SARRIK_KEY_START);
        ASSERT_EQ(g_pGameFlow->m_nGameState, static_cast<uint32_t>(GAME_SELECT)) << Log();
        RunFrames(10);
        Press(SARRIK_KEY_RSELECT);
        EXPECT_EQ(g_pSelect->m_nCharacter, 1u);
        Press(SARRIK_KEY_START);
        ASSERT_TRUE(RunUntil([] { return g_pSelect->m_nStep == 1; }, 2000)) << Log();
        RunFrames(10);
        Press(SARRIK_KEY_RSELECT);
        EXPECT_EQ(g_pSelect->m_nSkin, 1u);
        Press(SARRIK_KEY_START);
        ASSERT_TRUE(RunUntil([] { return g_pSelect->m_nStep == 2; }, 2000)) << Log();
        RunFrames(10);
        Press(SARRIK_KEY_LSELECT);
        EXPECT_EQ(g_pSelect->m_nFoot, 0u);
        Press(SARRIK_KEY_START);
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState != GAME_SELECT; }, 2000)) << Log();
        EXPECT_EQ(g_pGameFlow->m_nGameState, static_cast<uint32_t>(GAME_INTRO1));
        EXPECT_EQ(GetSelectedCharacter(), 1);
        EXPECT_EQ(GetSelectedSkin(), 1);
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_STAGE; }, 3000)) << Log();
        EXPECT_EQ(g_pPlayScene->m_nStageIndex, static_cast<uint32_t>(PLAYSTAGE_1));
        EXPECT_EQ(g_pPlayScene->m_nPlayState, static_cast<uint32_t>(PLAYSTATE_PLAY));
    }

    // Stage 1 until its time runs out: the intro walk first, then pedalling
    // for the rest of the play time. Answers the distance ridden.
    float RideUntilTimeOver()
    {
        const int32_t playTime = g_pPlayScene->m_nPlayTime;
        EXPECT_EQ(playTime, 65);   // difficulty 3
        EXPECT_TRUE(RunUntil([] { return g_pPlayScene->m_bIntroWalk == 0; }, 3000)) << Log();
        EXPECT_EQ(g_pPlayScene->m_bTimeCountdown, 1u);
        const CQXVector from = g_vPlayerPos;
        const int limit = (playTime + 5) * 1000 / 16;
        EXPECT_TRUE(RunUntil([] { return g_pPlayScene->m_nPlayState != PLAYSTATE_PLAY; }, limit, Pedal)) << Log();
        // Every stage frame sent the vibration level and a wheel command.
        int vibrations = 0, steering = 0;
        for (const SarrikOutput_t& out : qxp_SarrikOutputLog()) {
            vibrations += out.kind == SARRIK_OUT_VIBRATION;
            steering += out.kind == SARRIK_OUT_STEERING;
        }
        EXPECT_GE(vibrations, playTime * 1000 / 16);
        EXPECT_GE(steering, playTime * 1000 / 16);
        EXPECT_EQ(g_pPlayScene->m_bTimeOver, 1u);
        EXPECT_EQ(g_pPlayScene->m_nTimeLeft, 0);
        const CQXVector d = g_vPlayerPos - from;
        return d.x * d.x + d.y * d.y;
    }

    // Time over, the continue prompt with its countdown run out, and the
    // game over back to the attract (through the name entry when the score
    // beats the ranking's last row).
    void ContinueRunsOutToAttract(bool nameEntry)
    {
        ASSERT_TRUE(RunUntil([] { return g_pPlayScene->m_nPlayState == PLAYSTATE_CONTINUE; }, 3000)) << Log();
        EXPECT_EQ(g_pPlayScene->m_nContinues, 1);
        ASSERT_TRUE(RunUntil([] { return g_pPlayScene->m_nPlayState != PLAYSTATE_CONTINUE; }, 20 * 1000 / 16))
            << Log();
        if (nameEntry) {
            ASSERT_EQ(g_pPlayScene->m_nPlayState, static_cast<uint32_t>(PLAYSTATE_NAME_ENTRY)) << Log();
            // Three letters: each changed with a selector and confirmed.
            for (int letter = 0; letter < 3; letter++) {
                RunFrames(5);
                Press(SARRIK_KEY_RSELECT);
                Press(SARRIK_KEY_START);
            }
            ASSERT_TRUE(RunUntil([] { return g_pPlayScene->m_nPlayState != PLAYSTATE_NAME_ENTRY; }, 60 * 1000 / 16))
                << Log();
        }
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nMode == FLOW_ATTRACT; }, 3000)) << Log();
        EXPECT_EQ(g_pGameFlow->m_nAttractState, static_cast<uint32_t>(ATTRACT_LOGO));
        RunUntil([] { return g_pGameFlow->m_nAttractState == ATTRACT_TITLE; }, 1000);
        EXPECT_EQ(g_pGameFlow->m_nAttractState, static_cast<uint32_t>(ATTRACT_TITLE)) << Log();
    }

    // Escape: the window closes and the program takes itself down.
    void Close()
    {
        EXPECT_EQ(m_sGLFault, "");
        qxp_PushKeyEvent(QXP_KEY_ESCAPE, true);
        qxp_PushKeyEvent(QXP_KEY_ESCAPE, false);
        for (int i = 0; i < 10 && !m_bQuit; i++) Pump();
        EXPECT_TRUE(m_bQuit);
        EXPECT_EQ(g_hWnd, nullptr);
        EXPECT_EQ(g_pGameFlow, nullptr);
        EXPECT_EQ(g_pConfig, nullptr);
    }

    // The whole cycle; nameEntry: the ride's score is made to beat the
    // ranking's last row so that the name entry runs.
    void WholeCycle(bool nameEntry, float* ridden)
    {
        ASSERT_TRUE(Start());
        BootAndAttract();
        if (HasFatalFailure()) return;
        CoinAndStart();
        if (HasFatalFailure()) return;
        SelectAndIntro();
        if (HasFatalFailure()) return;
        if (nameEntry) {
            // The points of a delivery, counted in by the play scene's tally.
            g_pPlayScene->m_nPendingScore = 400000;
            g_pPlayScene->m_bTally = 1;
        }
        *ridden = RideUntilTimeOver();
        if (HasFatalFailure()) return;
        if (nameEntry) {
            EXPECT_EQ(g_pPlayScene->m_nScore, 400000);
        }
        ContinueRunsOutToAttract(nameEntry);
        if (HasFatalFailure()) return;
        if (nameEntry) {
            // The first row with a smaller score took the entry, named.
            const RankEntry_t& entry = g_RankTable[4];
            EXPECT_EQ(entry.score, 400000u);
            EXPECT_EQ(entry.character, 1u);
            EXPECT_EQ(entry.skin, 1u);
            EXPECT_EQ(std::strlen(entry.name), 3u);
            for (int i = 0; i < 3; i++) EXPECT_TRUE(entry.name[i] >= 'A' && entry.name[i] <= 'Z') << entry.name;
            EXPECT_EQ(g_RankTable[3].score, 500000u);   // the rows above it stay
        }
        Close();
        const std::string cfg = ReadFile("x.cfg");
        ASSERT_EQ(cfg.size(), 1153u);
        EXPECT_EQ(SettingsWord(cfg, 10), 1u);   // the one coin counted
    }

    RankEntry_t m_ranking[RANKING_SLOTS];           // the ranking as the case found it
    bool m_bQuit = false;                           // the quit message came
    std::string m_sGLFault;                         // the first frame that left GL in a bad state
    float m_fDemoRidden = 0.0f;                     // squared distance ridden in the demonstration game
    int m_nFrames = 0;                              // frames run
    bool m_bRealTime = false;                       // frames paced to the wall clock
    uint32_t m_nFrameMs = 16;                       // the counter's milliseconds from one frame to the next (a slow machine: more)
    std::chrono::steady_clock::time_point m_next;   // when the next real-time frame is due
    std::vector<std::string> m_trace;               // state changes
    std::string m_sLastState;
};

#endif
