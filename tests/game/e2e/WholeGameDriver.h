// WholeGameDriver.h: the steps of a game played as a person plays it, for
// the whole-game test: paying and starting, the select screen answered
// with the selectors, a stage ridden by the autopilot (Autopilot.h) from
// sender to receiver until it is over, a name typed into the ranking.
// Only the board's inputs play; what the steps read is what a player sees.
#ifndef QX_TEST_E2E_WHOLEGAMEDRIVER_H
#define QX_TEST_E2E_WHOLEGAMEDRIVER_H

#include "GameCycleFixture.h"

#include "Autopilot.h"
#include "DeliveryOrder.h"
#include "People.h"
#include "World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <functional>
#include <vector>

class WholeGameTest : public GameCycleTest {
protected:
    // One update on the autopilot's readings.
    virtual void RideFrame(Autopilot& pilot)
    {
        qxp_SarrikRunScript({pilot.Input()});
        Frame();
    }

    // The waiting sender (a gift over its head) whose home is nearest along
    // the streets; false when none is left.
    bool NearestSender(const Autopilot& pilot, CQXVector& home) const
    {
        std::vector<std::pair<float, CQXVector>> found;
        for (const PeopleRow_t& row : g_aSenderRows) {
            if (row.list == nullptr) continue;
            for (uint32_t i = 0; i < row.list->count; i++) {
                const Pedestrian_t& p = row.list->records[i];
                if (p.kind != PERSON_SENDER || p.busy != 0) continue;
                bool passedOver = false;
                for (const CQXVector& h : m_passedOver) passedOver = passedOver || (h.x == p.home.x && h.y == p.home.y);
                if (passedOver) continue;
                found.push_back({std::hypot(p.home.x - g_vPlayerPos.x, p.home.y - g_vPlayerPos.y), p.home});
            }
        }
        if (found.empty()) return false;
        std::sort(found.begin(), found.end(),
                  [](const std::pair<float, CQXVector>& a, const std::pair<float, CQXVector>& b) {
                      return a.first < b.first;
                  });
        float best = 1e9f;
        for (size_t k = 0; k < found.size() && k < 4; k++) {
            const float l = pilot.WayLength(found[k].second.x, found[k].second.y);
            if (l < best) {
                best = l;
                home = found[k].second;
            }
        }
        return best < 1e9f;
    }

    // Where the direction arrow points, as far as the display says.
    static CQXVector ArrowTarget()
    {
        const float h = GetDestinationHeading() / 57.29578f;
        const float d = GetDestinationDistance();
        // The arrow at heading h points along (-sin h, cos h).
        return CQXVector(g_vPlayerPos.x - std::sin(h) * d, g_vPlayerPos.y + std::cos(h) * d, 0.0f);
    }

    // Rides the current stage, making deliveries, until the stage is over
    // (cleared, or its time run out) or enough() holds; at most limit
    // frames. Answers whether it ended so.
    bool RideStage(const std::function<bool()>& enough, int limit)
    {
        Autopilot pilot(static_cast<int>(g_pWorld->m_nCurrentMap));
        CQXVector goal(1e9f, 1e9f, 0.0f);
        bool waiting = false;   // standing at a sender or receiver for its hand-over
        int waited = 0;
        CQXVector waitedAt;   // where
        int gone = 0;         // frames free with no gift showing
        int32_t lastState = -1;
        for (int frame = 0; frame < limit; frame++) {
            if (g_pGameFlow->m_nGameState != GAME_STAGE || g_pPlayScene->m_nPlayState != PLAYSTATE_PLAY) return true;
            if (enough()) return true;
            const int32_t state = GetRiderState();
            if (state != lastState) {
                waiting = false;   // carrying, or delivered
                char line[160];
                std::snprintf(line, sizeof line, "ride frame %d: rider state %d at %.0f, %.0f, time %d, score %d\n",
                              frame, state, g_vPlayerPos.x, g_vPlayerPos.y, g_pPlayScene->m_nTimeLeft,
                              g_pPlayScene->m_nScore);
                m_sRide += line;
            }
            if (frame % 600 == 0) {
                char line[160];
                std::snprintf(line, sizeof line, "ride frame %d: at %.0f, %.0f, speed %.3f, goal %.0f, %.0f\n", frame,
                              g_vPlayerPos.x, g_vPlayerPos.y, g_fSpeed, goal.x, goal.y);
                m_sRide += line;
            }
            lastState = state;
            if (waiting && ++waited > 900) {
                // No hand-over came: another sender (a receiver stands for
                // its hand-over as long as it takes).
                waiting = false;
                if (state != 1) m_passedOver.push_back(waitedAt);
            }
            if (state == 1) m_passedOver.clear();
            CQXVector next;
            bool go = false;
            if (!waiting) {
                if (state == 1) {
                    next = ArrowTarget();
                    go = true;
                } else if ((state == 0 || state == 2) && g_pPeople->m_uiAwaitedType == PEOPLE_NO_TYPE) {
                    // The gifts over the senders show again once the last
                    // receiver has gone in.
                    go = NearestSender(pilot, next);
                    gone = 0;
                } else if ((state == 0 || state == 2) && ++gone > 600) {
                    // The last receiver walks in only while the rider is
                    // near (within 300): back to where it was.
                    next = GetDestination();
                    go = true;
                }
            }
            if (go) {
                if (std::hypot(next.x - goal.x, next.y - goal.y) > 15.0f) {
                    goal = next;
                    pilot.Goal(goal.x, goal.y);
                }
                if (pilot.Arrived(16.0f)) {
                    waiting = true;
                    waited = 0;
                    waitedAt = goal;
                }
            }
            if (!go || waiting) {
                goal = CQXVector(1e9f, 1e9f, 0.0f);
                pilot.Stand();
            }
            RideFrame(pilot);
            m_nRideFrames++;
        }
        return false;
    }

    // The stage is ridden to its clearing; answers when the next screen (an
    // intro or the ending) shows.
    void ClearStageByDeliveries(uint32_t stage, uint32_t next)
    {
        ASSERT_EQ(g_pPlayScene->m_nStageIndex, stage);
        ASSERT_TRUE(RunUntil([] { return g_pPlayScene->m_bIntroWalk == 0; }, 3000)) << Log();
        const int before = g_pPlayScene->m_nDeliveries;
        ASSERT_TRUE(RideStage([] { return false; }, 300 * 1000 / 16)) << m_sRide;
        EXPECT_EQ(g_pPlayScene->m_nPlayState, static_cast<uint32_t>(PLAYSTATE_CLEARED))
            << "stage " << stage << ": " << g_pPlayScene->m_nDeliveries << " deliveries, score "
            << g_pPlayScene->m_nScore << "\n"
            << m_sRide;
        EXPECT_GT(g_pPlayScene->m_nDeliveries, before);
        EXPECT_GT(g_pPlayScene->m_nScore, g_pPlayScene->m_nTargetScore);
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_RESULT1; }, 600)) << Log();
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_RESULT2; }, 3000)) << Log();
        ASSERT_TRUE(RunUntil([next] { return g_pGameFlow->m_nGameState == next; }, 3000)) << Log();
    }

    // The program started on the asset tree, through its boot to the game.
    // Nothing looks at the pixels: every frame is drawn whole, only the
    // filling is spared.
    void BootOnTree(const char* tree)
    {
        ASSERT_TRUE(qxt_LinkDemoTree(tree)) << "no demonstration tree at " << tree;
        ASSERT_TRUE(Start());
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
        ASSERT_TRUE(RunUntil([] { return g_nBootState == BOOT_GAME; }, 3000)) << Log();
    }

    // Coin, START and the how-to-play skipped: the select screen.
    void PayAndStart()
    {
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nAttractState == ATTRACT_TITLE; }, 20000)) << Log();
        Press(SARRIK_KEY_COIN);
        EXPECT_EQ(g_nCredits, 1);
        Press(SARRIK_KEY_START);
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nMode == FLOW_GAME; }, 600)) << Log();
        ASSERT_EQ(g_pGameFlow->m_nGameState, static_cast<uint32_t>(GAME_HOWTOPLAY));
        RunFrames(30);
        Press(SARRIK_KEY_START);
        ASSERT_EQ(g_pGameFlow->m_nGameState, static_cast<uint32_t>(GAME_SELECT)) << Log();
    }

    // The select screen: character and skin by RIGHT SELECT and START, the
    // foot by one selector and START; then the intro into stage 1.
    void Select(uint8_t footKey, int foot)
    {
        RunFrames(20);
        Press(SARRIK_KEY_RSELECT);
        Press(SARRIK_KEY_START);
        ASSERT_TRUE(RunUntil([] { return g_pSelect->m_nStep == 1; }, 2000)) << Log();
        RunFrames(20);
        Press(SARRIK_KEY_START);
        ASSERT_TRUE(RunUntil([] { return g_pSelect->m_nStep == 2; }, 2000)) << Log();
        RunFrames(20);
        Press(footKey);
        EXPECT_EQ(GetSelectedFoot(), foot);
        Press(SARRIK_KEY_START);
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_INTRO1; }, 2000)) << Log();
        ASSERT_TRUE(RunUntil([] { return g_pGameFlow->m_nGameState == GAME_STAGE; }, 3000)) << Log();
    }

    // A name typed letter by letter: RIGHT SELECT from 'A' to each letter,
    // START to confirm it.
    void TypeName(const char* name)
    {
        for (const char* c = name; *c != '\0'; c++) {
            for (char shown = 'A'; shown != *c; shown++) Press(SARRIK_KEY_RSELECT);
            Press(SARRIK_KEY_START);
            RunFrames(3);
        }
    }

    int m_nRideFrames = 0;                 // frames the autopilot rode
    std::string m_sRide;                   // the rides' course: the rider's state changes, and where it was now and then
    std::vector<CQXVector> m_passedOver;   // homes of senders that gave no gift when the rider stood there
};

#endif
