// The play scene's calls to the game flow: through the table the game flow
// registers while it exists, and answering as if nothing happened without
// one (coin seen, paying a continue, the SELECT lamp, the select screen's
// choices).
#include "FlowFixture.h"

#include <gtest/gtest.h>

#include "FlowCalls.h"
#include "PlayGlobals.h"
#include "SelectScene.h"

#include <vector>

namespace {

class FlowCallsTest : public GameFlowTest {
protected:
    // The SELECT lamp commands the board has been sent (lamp masks with the
    // SELECT bit, one per updateLampState), after the log was cleared.
    static std::vector<uint8_t> SelectLampsSent()
    {
        std::vector<uint8_t> masks;
        for (const SarrikOutput_t& o : qxp_SarrikOutputLog())
            if (o.kind == SARRIK_OUT_LAMPS) masks.push_back(o.value & SARRIK_LAMP_SELECT);
        return masks;
    }
};

TEST_F(FlowCallsTest, WithTheGameFlowTheCallsReachItAndTheSelectScreen)
{
    g_pGameFlow->LoadScenes(SCENE_SELECT);
    SetSelectedChoices(2, 1, 1);
    EXPECT_EQ(g_pSelect->m_nCharacter, 2u);
    EXPECT_EQ(g_pSelect->m_nSkin, 1u);
    EXPECT_EQ(g_pSelect->m_nFoot, 1u);
    SetSelectedFoot(0);
    EXPECT_EQ(g_pSelect->m_nFoot, 0u);
    g_pSelect->m_nCharacter = 3;
    EXPECT_EQ(GetSelectedCharacter(), 3);
    EXPECT_EQ(GetSelectedSkin(), 1);
    EXPECT_EQ(GetSelectedFoot(), 0);

    g_pGameFlow->m_bCoinSeen = 1;
    EXPECT_EQ(GetCoinSeen(), 1u);
    g_pGameFlow->m_bCoinSeen = 0;
    EXPECT_EQ(GetCoinSeen(), 0u);

    // A continue of one credit, paid with START.
    Settings()->continueCredits = 0;
    g_nCredits = 1;
    g_bKeyExc = SARRIK_KEY_START;
    EXPECT_EQ(FlowPayContinue(m_now), 1);
    EXPECT_EQ(g_nCredits, 0);

    FlowBlinkSelectLamp(m_now, 1);
    EXPECT_EQ(g_pGameFlow->m_nSelectLampPhase, 1u);
    FlowBlinkSelectLamp(m_now, 0);
    EXPECT_EQ(g_pGameFlow->m_nSelectLampPhase, 0u);
}

TEST_F(FlowCallsTest, WithoutTheGameFlowTheCallsAnswerAsIfNothingHappened)
{
    g_pGameFlow->LoadScenes(SCENE_SELECT);
    g_pSelect->m_nCharacter = 2;
    g_pSelect->m_nSkin = 1;
    g_pSelect->m_nFoot = 1;
    g_pGameFlow->m_bCoinSeen = 1;
    // With the table taken back (as the game flow's destruction does), the
    // select screen that still stands is neither read nor written.
    SetPlayFlowCalls(nullptr);
    EXPECT_EQ(GetSelectedCharacter(), 0);
    EXPECT_EQ(GetSelectedSkin(), 0);
    EXPECT_EQ(GetSelectedFoot(), 0);
    SetSelectedFoot(0);
    SetSelectedChoices(0, 0, 0);
    EXPECT_EQ(g_pSelect->m_nCharacter, 2u);
    EXPECT_EQ(g_pSelect->m_nSkin, 1u);
    EXPECT_EQ(g_pSelect->m_nFoot, 1u);
    EXPECT_EQ(GetCoinSeen(), 0u);

    // The game flow gone with its scenes: nothing is paid, no lamp lit.
    FreeGameFlow();
    EXPECT_EQ(g_pSelect, nullptr);
    EXPECT_EQ(GetSelectedCharacter(), 0);
    EXPECT_EQ(GetCoinSeen(), 0u);
    g_nCredits = 5;
    g_bKeyExc = SARRIK_KEY_START;
    EXPECT_EQ(FlowPayContinue(m_now), 0);
    EXPECT_EQ(g_nCredits, 5);

    qxp_SarrikRunScript({});
    FlowBlinkSelectLamp(m_now, 1);
    g_pIO->updateLampState();
    const std::vector<uint8_t> sent = SelectLampsSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], 0);
}

TEST_F(FlowCallsTest, WithoutTheSelectScreenTheChoicesAreNone)
{
    EXPECT_EQ(g_pSelect, nullptr);
    SetSelectedChoices(2, 1, 1);
    EXPECT_EQ(GetSelectedCharacter(), 0);
    EXPECT_EQ(GetSelectedSkin(), 0);
    EXPECT_EQ(GetSelectedFoot(), 0);
}

}   // namespace
