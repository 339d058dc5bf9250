// End-to-end tests of the game program run in-process through whole
// cycles: the program's own start-up, frame tick and shutdown on the real
// window and GL context, the performance counter injected (one count per
// millisecond, 16 ms per frame) and the I/O board on a scripted input.
//
// One cycle: start-up, the boot screens (loading, power-on calibration,
// system check, warning, reset), the attract cycle into the demonstration
// game, a coin that cuts it short, START, the how-to-play skipped, the
// character select chosen with the selectors, the stage-1 intro, stage 1
// ridden with the pedals until its time runs out, the continue countdown
// run out, game over (with a name entry when the score beats the ranking),
// back to the attract, and Escape. It runs with no asset tree at all (every
// missing file is reported and the game goes on) and with a small
// synthetic one (the three maps, the rider's models, the fonts, the screen
// pictures, some sounds and music clips and both recorded runs), so the
// world, the rider and the movement control really run. Further cases
// clear both stages through the results and the ending with a paid
// continue, and enter and leave the operator test mode by TEST from the
// attract and from the middle of a stage. Every frame must leave GL without
// an error and its matrix stacks balanced.
#include "GameCycleFixture.h"
#include "SmallAssetTree.h"


// ---- the whole cycle ---------------------------------------------------------

TEST_F(GameCycleTest, WithoutAssetsAWholeGameCycleRunsAndTheCoinIsSaved)
{
    MessageCapture capture;   // every missing file is reported, none stops the game
    float ridden = 0.0f;
    WholeCycle(false, &ridden);
    EXPECT_FALSE(capture.Messages().empty());
}

TEST_F(GameCycleTest, WithoutAssetsABeatenScoreGoesThroughTheNameEntryBackToTheAttract)
{
    float ridden = 0.0f;
    WholeCycle(true, &ridden);
}

TEST_F(GameCycleTest, WithTheMapsTheRiderRidesAndAWholeCycleRunsThroughTheNameEntry)
{
    WriteSmallAssetTree();
    ASSERT_FALSE(HasFatalFailure());
    {
        // The demonstrations' character rides on a tuning of the operator's
        // own, which they replace only within their frames.
        CGameConfig settings;
        settings.GetCharacterTuning(3)->speedDecay = 0.0005f;
        settings.Save();
    }
    float ridden = 0.0f;
    WholeCycle(true, &ridden);
    // The pedals drove the rider over the map, in the game and in the
    // recorded demonstration.
    EXPECT_GT(ridden, 100.0f) << Log();
    EXPECT_GT(m_fDemoRidden, 100.0f) << Log();
}

TEST_F(GameCycleTest, WithTheMapsBothStagesAreClearedThroughTheResultsAndTheEndingWithAPaidContinue)
{
    WriteSmallAssetTree();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil([] { return g_nBootState == BOOT_GAME; }, 2000)) << Log();
    RunFrames(50);
    Press(SARRIK_KEY_COIN);
    ASSERT_EQ(g_nCredits, 1);
    Press(SARRIK_KEY_START);
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nMode == FLOW_GAME; }, 600)) << Log();
    RunFrames(5);
    Press(SARRIK_KEY_START);
    ASSERT_EQ(g_pGameFlow->m_nGameState, static_cast<uint32_t>(GAME_SELECT)) << Log();
    // The select screen's countdowns choose: character 0, skin 0, right foot.
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_STAGE; }, 5000, Pedal)) << Log();
    EXPECT_EQ(GetSelectedCharacter(), 0);
    EXPECT_EQ(GetSelectedSkin(), 0);
    EXPECT_EQ(g_pWorld->m_nCurrentMap, 1u);

    // Stage 1: a delivery's points past the target clear it at the tally's end.
    RunFrames(300, Pedal);
    g_pPlayScene->m_nPendingScore = 1500001 - g_pPlayScene->m_nScore;
    g_pPlayScene->m_bTally = 1;
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_RESULT1; }, 1000, Pedal)) << Log();
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_INTRO2; }, 3000)) << Log();
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_STAGE; }, 3000)) << Log();
    EXPECT_EQ(g_pPlayScene->m_nStageIndex, static_cast<uint32_t>(PLAYSTAGE_2));
    EXPECT_EQ(g_pWorld->m_nCurrentMap, 2u);
    EXPECT_EQ(g_pPlayScene->m_nScore, 0);

    // Stage 2 until its time runs out. In the continue prompt a coin comes
    // late in the countdown (which starts again from the top) and START
    // pays the continue.
    const int limit = (g_pPlayScene->m_nPlayTime + 10) * 1000 / 16;
    ASSERT_TRUE(RunUntil([] { return g_pPlayScene->m_nPlayState == PLAYSTATE_CONTINUE; }, limit, Pedal)) << Log();
    EXPECT_EQ(g_nCredits, 0);
    RunFrames(12 * 1000 / 16);
    Press(SARRIK_KEY_COIN);
    EXPECT_EQ(g_nCredits, 1);
    RunFrames(10 * 1000 / 16);
    ASSERT_EQ(g_pPlayScene->m_nPlayState, static_cast<uint32_t>(PLAYSTATE_CONTINUE)) << Log();
    Press(SARRIK_KEY_START);
    EXPECT_EQ(g_nCredits, 0);
    EXPECT_EQ(g_pPlayScene->m_nPlayState, static_cast<uint32_t>(PLAYSTATE_PLAY)) << Log();
    // The full play time again (the timers' second may tick in the frame after).
    EXPECT_GE(g_pPlayScene->m_nTimeLeft, g_pPlayScene->m_nPlayTime - 1);
    EXPECT_EQ(g_pPlayScene->m_nContinues, 1);
    RunFrames(120, Pedal);
    EXPECT_EQ(g_pGameFlow->m_nGameState, static_cast<uint32_t>(GAME_STAGE)) << Log();

    // Stage 2 cleared: the results, then the ending, then the attract.
    g_pPlayScene->m_nPendingScore = 2000001 - g_pPlayScene->m_nScore;
    g_pPlayScene->m_bTally = 1;
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_RESULT1; }, 1000, Pedal)) << Log();
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_ENDING; }, 3000)) << Log();
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nMode == FLOW_ATTRACT; }, 3000)) << Log();
    EXPECT_EQ(g_pGameFlow->m_nAttractState, static_cast<uint32_t>(ATTRACT_LOGO));
    RunFrames(100);
    Close();
    EXPECT_EQ(SettingsWord(ReadFile("x.cfg"), 10), 2u);
}

// ---- the test mode -----------------------------------------------------------

TEST_F(GameCycleTest, TestInTheGameFrameEntersTheTestModeAndLeavingItResetsIntoTheAttract)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil([] { return g_nBootState == BOOT_GAME; }, 2000)) << Log();
    // A whole attract loop without assets: three demonstrations, then the
    // logo again with the loop counted from 0.
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nAttractState == ATTRACT_TITLE; }, 1000)) << Log();
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nAttractState == ATTRACT_LOGO; }, 20000)) << Log();
    EXPECT_EQ(g_pGameFlow->m_nLoopCount, 0u);
    EXPECT_EQ(g_pGameFlow->m_nAttractCycle, 3u);
    Press(SARRIK_KEY_COIN);
    ASSERT_EQ(g_nCredits, 1);
    Press(SARRIK_KEY_TEST);
    ASSERT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_TEST_MODE)) << Log();
    RunFrames(20);
    EXPECT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_TEST_MODE));
    // LEFT SELECT from the first item wraps to EXIT; START leaves.
    Press(SARRIK_KEY_LSELECT);
    Press(SARRIK_KEY_START);
    ASSERT_TRUE(RunUntil([] { return g_nBootState == BOOT_GAME; }, 10)) << Log();
    // Through the reset frame: the credits cleared, the attract at the logo.
    EXPECT_EQ(g_nCredits, 0);
    EXPECT_EQ(g_pGameFlow->m_nMode, static_cast<uint32_t>(FLOW_ATTRACT));
    EXPECT_EQ(g_pGameFlow->m_nAttractState, static_cast<uint32_t>(ATTRACT_LOGO));
    RunFrames(100);
    Close();
    EXPECT_EQ(SettingsWord(ReadFile("x.cfg"), 10), 1u);
}

TEST_F(GameCycleTest, TestDuringAStageStopsItAndTheGameBeginsAfreshAfterTheTestMode)
{
    WriteSmallAssetTree();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RunUntil([] { return g_nBootState == BOOT_GAME; }, 2000)) << Log();
    RunFrames(50);
    Press(SARRIK_KEY_COIN);
    Press(SARRIK_KEY_START);
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nMode == FLOW_GAME; }, 600)) << Log();
    RunFrames(5);
    Press(SARRIK_KEY_START);
    for (int step = 0; step < 3; step++) {
        const uint32_t at = g_pSelect->m_nStep;
        RunFrames(10);
        Press(SARRIK_KEY_START);
        ASSERT_TRUE(RunUntil([at] { return g_pSelect->m_nStep != at; }, 2000)) << Log();
    }
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_STAGE; }, 3000)) << Log();
    RunFrames(300, Pedal);
    ASSERT_EQ(g_pPlayScene->m_nPlayState, static_cast<uint32_t>(PLAYSTATE_PLAY)) << Log();

    // TEST: the test mode, with the board's outputs to rest.
    Press(SARRIK_KEY_TEST);   // its script starts the board's log afresh
    ASSERT_EQ(g_nBootState, static_cast<uint32_t>(BOOT_TEST_MODE)) << Log();
    bool initialised = false;
    for (const SarrikOutput_t& out : qxp_SarrikOutputLog())
        initialised = initialised || out.kind == SARRIK_OUT_INITIALIZE;
    EXPECT_TRUE(initialised);
    // The I/O check and back, then EXIT.
    Press(SARRIK_KEY_START);
    EXPECT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_IO_CHECK));
    RunFrames(30, Pedal);
    Press(SARRIK_KEY_START);
    EXPECT_EQ(g_pTestMode->m_nState, static_cast<uint32_t>(TEST_MAIN_MENU));
    Press(SARRIK_KEY_LSELECT);
    Press(SARRIK_KEY_START);
    ASSERT_TRUE(RunUntil([] { return g_nBootState == BOOT_GAME; }, 10)) << Log();
    EXPECT_EQ(g_pGameFlow->m_nMode, static_cast<uint32_t>(FLOW_ATTRACT));
    EXPECT_EQ(g_pGameFlow->m_nAttractState, static_cast<uint32_t>(ATTRACT_LOGO));

    // A new game begins from the start again.
    RunFrames(100);
    Press(SARRIK_KEY_COIN);
    Press(SARRIK_KEY_START);
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nMode == FLOW_GAME; }, 600)) << Log();
    RunFrames(5);
    Press(SARRIK_KEY_START);
    EXPECT_EQ(g_pGameFlow->m_nGameState, static_cast<uint32_t>(GAME_SELECT));
    EXPECT_EQ(g_pSelect->m_nStep, 0u);
    RunFrames(100);
    Close();
    EXPECT_EQ(SettingsWord(ReadFile("x.cfg"), 10), 2u);
}
