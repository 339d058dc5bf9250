// End-to-end test of the game played to its end on the demonstration tree
// the build writes, through the board's inputs only: a coin, START, the
// how-to-play skipped, the select screen answered with the selectors (the
// left foot chosen), stage 1 cleared by deliveries, both result screens,
// stage 2 cleared the same way, the ending and back to the attract; then a
// second game in which deliveries are made until the score would enter the
// ranking and the time is then let run out,
// the continue countdown runs out, the ranking's name entry takes a typed
// name, and the attract cycle comes back. The rider is steered by the
// autopilot (Autopilot.h), which reads what a player sees and answers the
// board's readings; nothing moves the rider but the pedals, the wheel and
// the brake.
#include "WholeGameDriver.h"

#include "Ranking.h"

#include <cstring>
#include <iostream>

TEST_F(WholeGameTest, APlayerDeliversThroughBothStagesToTheEndingThenEntersANameInTheRanking)
{
    BootOnTree(QX_DEMO_TREE);
    if (HasFatalFailure()) return;

    // The first game: both stages cleared by deliveries, to the ending.
    PayAndStart();
    if (HasFatalFailure()) return;
    Select(SARRIK_KEY_LSELECT, 0);
    if (HasFatalFailure()) return;
    ClearStageByDeliveries(PLAYSTAGE_1, GAME_INTRO2);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_STAGE; }, 3000)) << Log();
    ClearStageByDeliveries(PLAYSTAGE_2, GAME_ENDING);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nMode == FLOW_ATTRACT; }, 5000)) << Log();

    // The second game: a delivery, then the time runs out.
    PayAndStart();
    if (HasFatalFailure()) return;
    Select(SARRIK_KEY_RSELECT, 1);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([] { return g_pPlayScene->m_bIntroWalk == 0; }, 3000)) << Log();
    // Deliveries until the score beats the ranking's last row (its tally
    // and any trick bonus still moving in counted in), short of the
    // stage's target.
    static uint32_t slot4;
    slot4 = g_RankTable[4].score;
    ASSERT_TRUE(RideStage([] { return static_cast<uint32_t>(g_pPlayScene->m_nScore) > slot4 && g_pPlayScene->m_bTally == 0 &&
                                      g_pPlayScene->m_nPendingTrickBonus <= 0; },
                          200 * 1000 / 16))
        << m_sRide;
    ASSERT_GE(g_pPlayScene->m_nDeliveries, 1) << m_sRide;
    const int32_t score = g_pPlayScene->m_nScore;
    ASSERT_GT(static_cast<uint32_t>(score), slot4);
    ASSERT_LT(score, g_pPlayScene->m_nTargetScore) << "the stage was cleared before the ranking's score";
    // Standing still until the time is up (its clock and any delivery's:
    // the next sender waits beside the last receiver, so the stopped rider
    // may be handed a parcel first, and the time left grows by its clock).
    const int limit = (g_pPlayScene->m_nTimeLeft + 10) * 1000 / 16;
    ASSERT_TRUE(RunUntil([] { return g_pPlayScene->m_nPlayState == PLAYSTATE_CONTINUE ||
                                     g_pPlayScene->m_bDeliveryCountdown != 0; },
                         limit))
        << Log();
    if (g_pPlayScene->m_nPlayState != PLAYSTATE_CONTINUE) {
        const int carrying = (g_pPlayScene->m_nTimeLeft + 10) * 1000 / 16;
        ASSERT_TRUE(RunUntil([] { return g_pPlayScene->m_nPlayState == PLAYSTATE_CONTINUE; }, carrying)) << Log();
        EXPECT_EQ(g_pPlayScene->m_nScore, score) << "the parcel of a rider standing still was delivered";
    }
    ASSERT_TRUE(RunUntil([] { return g_pPlayScene->m_nPlayState == PLAYSTATE_NAME_ENTRY; }, 20 * 1000 / 16))
        << Log();
    TypeName("DOR");
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nMode == FLOW_ATTRACT; }, 60 * 1000 / 16)) << Log();
    // The score took the first row it beat, under the typed name.
    bool entered = false;
    for (const RankEntry_t& e : g_RankTable) entered = entered || (e.score == static_cast<uint32_t>(score) &&
                                                                   std::strcmp(e.name, "DOR") == 0);
    EXPECT_TRUE(entered) << "score " << score;
    ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nAttractState == ATTRACT_TITLE; }, 3000)) << Log();
    std::cout << "ridden by the autopilot: " << m_nRideFrames << " frames\n";
    Close();
}
