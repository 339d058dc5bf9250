// End-to-end test of the game program on the demonstration tree that the
// generator writes into the build: one whole cycle (boot, the attract cycle
// with both recorded runs, a coin, START, the select screen, stage 1 cleared
// through the results into stage 2, stage 2 run out of time with a score
// that beats the ranking, the continue run out, the name entry; a second
// game through both stages, the results and the ending; the operator test
// mode page by page and out; Escape) must show no message at all: no
// message box and no line on stderr, so every file the game opens is there
// and valid.
//
// While a family of the tree is not generated yet (its probe file is
// missing), the lines that name its files, and the lines no family can be
// told from, are listed but do not fail the test; the lines of every family
// that is written always do.
#include "GameCycleFixture.h"

#include "DemoTreeLines.h"

#include <iostream>

class DemoCycleTest : public GameCycleTest {
protected:
    // A stage cleared by a delivery's points past target, through the
    // results; answers when the next screen (an intro or the ending) shows.
    void ClearStage(int32_t target, uint32_t next)
    {
        RunFrames(300, Pedal);
        ASSERT_EQ(g_pGameFlow->m_nGameState, static_cast<uint32_t>(GAME_STAGE)) << Log();
        g_pPlayScene->m_nPendingScore = target + 1 - g_pPlayScene->m_nScore;
        g_pPlayScene->m_bTally = 1;
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_RESULT1; }, 1000, Pedal)) << Log();
        ASSERT_TRUE(RunUntil([next] { return g_pGameFlow->m_nGameState == next; }, 3000)) << Log();
    }

    // The operator test mode from the attract: every page of the main menu
    // in turn, each left again, then EXIT.
    void WalkTheTestMode()
    {
        Press(SARRIK_KEY_TEST);
        ASSERT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_TEST_MODE)) << Log();
        for (int32_t page = 0; page <= 8; page++) {
            ASSERT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_MAIN_MENU)) << page;
            for (int i = 0; i < 12 && g_pTestMode->m_nCursor != page; i++) Press(SARRIK_KEY_RSELECT);
            ASSERT_EQ(g_pTestMode->m_nCursor, page);
            Press(SARRIK_KEY_START);
            EXPECT_NE(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_MAIN_MENU)) << page;
            RunFrames(60);
            // Every page leaves by START, on its EXIT item where it has a list
            // (LEFT SELECT from the first item wraps to it).
            for (int i = 0; i < 6 && g_pTestMode->m_nState != TEST_MAIN_MENU; i++) {
                Press(SARRIK_KEY_LSELECT);
                Press(SARRIK_KEY_START);
                RunFrames(5);
            }
            ASSERT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_MAIN_MENU)) << "page " << page << " " << Log();
        }
        for (int i = 0; i < 12 && g_pTestMode->m_nCursor != 10; i++) Press(SARRIK_KEY_RSELECT);
        Press(SARRIK_KEY_START);   // EXIT
        ASSERT_TRUE(RunUntil([] { return g_nBootState == BOOT_GAME; }, 10)) << Log();
        EXPECT_EQ(g_pGameFlow->m_nAttractState, static_cast<uint32_t>(ATTRACT_LOGO));
        RunFrames(100);
    }

    // The whole cycle described above.
    void DemoCycle()
    {
        ASSERT_TRUE(Start());
        // Every pixel is cut away: the frames run whole (the scissor test
        // only spares the software renderer the filling), and nothing here
        // looks at them.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
        BootAndAttract();
        if (HasFatalFailure()) return;
        CoinAndStart();
        if (HasFatalFailure()) return;
        SelectAndIntro();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RunUntil([] { return g_pPlayScene->m_bIntroWalk == 0; }, 3000)) << Log();
        ClearStage(1500000, GAME_INTRO2);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_STAGE; }, 3000)) << Log();
        EXPECT_EQ(g_pPlayScene->m_nStageIndex, static_cast<uint32_t>(PLAYSTAGE_2));
        // Stage 2: a score for the ranking, then the time runs out (cut to
        // ten seconds: the whole play time adds nothing here).
        g_pPlayScene->m_nPendingScore = 400000;
        g_pPlayScene->m_bTally = 1;
        ASSERT_TRUE(RunUntil([] { return g_pPlayScene->m_bIntroWalk == 0; }, 3000, Pedal)) << Log();
        g_pPlayScene->m_nTimeLeft = 10;
        // A sender on the start's street may hand over a parcel on the way:
        // its countdown adds up to 70 s and the hand-over stops the clock.
        const int limit = (10 + 120) * 1000 / 16;
        ASSERT_TRUE(RunUntil([] { return g_pPlayScene->m_nPlayState != PLAYSTATE_PLAY; }, limit, Pedal)) << Log();
        ContinueRunsOutToAttract(true);
        if (HasFatalFailure()) return;

        // A second game through both stages and the ending; the select
        // screen's countdowns choose.
        Press(SARRIK_KEY_COIN);
        Press(SARRIK_KEY_START);
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nMode == FLOW_GAME; }, 600)) << Log();
        RunFrames(5);
        Press(SARRIK_KEY_START);
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_STAGE; }, 5000, Pedal)) << Log();
        ClearStage(1500000, GAME_INTRO2);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_STAGE; }, 3000)) << Log();
        ClearStage(2000000, GAME_ENDING);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nMode == FLOW_ATTRACT; }, 3000)) << Log();
        RunFrames(100);

        WalkTheTestMode();
        if (HasFatalFailure()) return;
        Close();
    }
};

TEST_F(DemoCycleTest, AWholeCycleOnTheDemonstrationTreeShowsNoMessage)
{
    ASSERT_TRUE(qxt_LinkDemoTree(QX_DEMO_TREE)) << "no demonstration tree at " << QX_DEMO_TREE;
    std::vector<std::string> lines;
    {
        MessageCapture capture;
        testing::internal::CaptureStderr();
        DemoCycle();
        lines = qxt_Lines(testing::internal::GetCapturedStderr());
        for (const std::string& text : capture.Texts())
            for (const std::string& line : qxt_Lines(text)) lines.push_back("message box: " + line);
    }
    std::vector<std::string> notYet;
    std::vector<std::string> tolerated;
    for (const std::string& fault : qxt_DemoTreeFaults(lines, notYet, tolerated)) ADD_FAILURE() << fault;
    for (const std::string& family : notYet) std::cout << "not generated or not complete yet: " << family << "\n";
    for (const std::string& line : tolerated) std::cout << "let pass: " << line << "\n";
}
