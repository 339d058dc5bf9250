// Coins, credits and lamps of the game flow on the scripted board: every
// coin mode's rate, coins left over between modes, the credit cap, coin and
// SERVICE together, the coin total saved in "x.cfg" on each coin, paid
// starts and continues with their prices (free play included), the credit
// line's texts and drawing, and the lamps blinking over time as the board's
// log records them.
#include "FlowFixture.h"

#include "GridTextCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

class CoinsTest : public GameFlowTest {
protected:
    // One frame in which these buttons (a coin by default) went down.
    void Coin(uint8_t bits = SARRIK_KEY_COIN)
    {
        Script({bits});
        Frame();
    }

    // The total-coin word as "x.cfg" holds it on disk.
    uint32_t SavedTotalCoins()
    {
        const std::string bytes = ReadFile("x.cfg");
        if (bytes.size() != CONFIG_FILE_SIZE) return 0xFFFFFFFFu;
        uint32_t v = 0;
        std::memcpy(&v, bytes.data() + 40, 4);   // word 10 of the general settings
        return v;
    }

    // The credit line's texts for a price, as (x, text) pairs.
    std::vector<std::pair<int, std::string>> Line(int price)
    {
        CreditText_t texts[2];
        const int n = g_pGameFlow->MakeCreditLine(price, texts);
        std::vector<std::pair<int, std::string>> line;
        for (int i = 0; i < n; i++) line.push_back({texts[i].x, texts[i].text});
        return line;
    }
};

// ---- the coin modes -----------------------------------------------------------------

TEST_F(CoinsTest, EveryCoinModeGivesItsCreditsPerCoin)
{
    // Modes 0..6: one coin gives 7..1 credits. Modes 7..21: 2..16 coins give one.
    for (uint32_t mode = 0; mode <= 21; mode++) {
        Settings()->coinMode = mode;
        g_nCredits = 0;
        g_nCoinCount = 0;
        if (mode <= 6) {
            Coin();
            EXPECT_EQ(g_nCredits, static_cast<int32_t>(7 - mode)) << "mode " << mode;
            EXPECT_EQ(g_nCoinCount, 0) << "mode " << mode;
            continue;
        }
        const int coins = static_cast<int>(mode) - 5;
        for (int k = 1; k < coins; k++) {
            Coin();
            EXPECT_EQ(g_nCredits, 0) << "mode " << mode << " coin " << k;
            EXPECT_EQ(g_nCoinCount, k) << "mode " << mode << " coin " << k;
        }
        Coin();
        EXPECT_EQ(g_nCredits, 1) << "mode " << mode;
        EXPECT_EQ(g_nCoinCount, 0) << "mode " << mode;
    }
}

TEST_F(CoinsTest, CoinsLeftFromASeveralCoinsModeConvertAtTheNewRate)
{
    Settings()->coinMode = 9;   // 4 coins a credit
    Coin();
    Coin();
    Coin();
    EXPECT_EQ(g_nCoinCount, 3);
    Settings()->coinMode = 0;   // 1 coin 7 credits
    Coin();
    EXPECT_EQ(g_nCredits, 7 * 4);
    EXPECT_EQ(g_nCoinCount, 0);
}

TEST_F(CoinsTest, CreditsStopAtNinetyNineAndTheCoinStillCounts)
{
    Settings()->coinMode = 0;
    g_nCredits = 95;
    Coin();
    EXPECT_EQ(g_nCredits, 99);
    EXPECT_EQ(Settings()->totalCoins, 1u);
    Coin();
    EXPECT_EQ(g_nCredits, 99);
    EXPECT_EQ(Settings()->totalCoins, 2u);
}

TEST_F(CoinsTest, ModeOutsideTheTableGivesNoCreditButCountsTheCoin)
{
    for (uint32_t mode : {22u, 1000u, 0xFFFFFFFFu}) {
        Settings()->coinMode = mode;
        g_nCoinCount = 2;
        Coin();
        EXPECT_EQ(g_nCredits, 0) << "mode " << mode;
        EXPECT_EQ(g_nCoinCount, 2) << "mode " << mode;
    }
    EXPECT_EQ(Settings()->totalCoins, 3u);
    EXPECT_EQ(SavedTotalCoins(), 3u);
}

TEST_F(CoinsTest, CoinAndServiceTogetherCountOneCoin)
{
    Settings()->coinMode = 6;
    Coin(SARRIK_KEY_COIN | SARRIK_KEY_SERVICE);
    EXPECT_EQ(g_nCredits, 1);
    EXPECT_EQ(Settings()->totalCoins, 1u);
    Coin(SARRIK_KEY_SERVICE);
    EXPECT_EQ(g_nCredits, 2);
    // Other buttons are no coin.
    Coin(SARRIK_KEY_TEST | SARRIK_KEY_LSELECT | SARRIK_KEY_RSELECT);
    EXPECT_EQ(g_nCredits, 2);
    EXPECT_EQ(g_pGameFlow->m_bCoinSeen, 0u);
}

TEST_F(CoinsTest, EachCoinIsSavedInTheSettingsFileAtOnce)
{
    for (uint32_t n = 1; n <= 3; n++) {
        Coin();
        EXPECT_EQ(SavedTotalCoins(), n);
    }
    // A frame without a coin writes nothing new.
    Settings()->totalCoins = 77;
    Frame();
    EXPECT_EQ(SavedTotalCoins(), 3u);
}

TEST_F(CoinsTest, CoinSeenOnlyInTheFrameOfTheCoin)
{
    Coin();
    EXPECT_EQ(g_pGameFlow->m_bCoinSeen, 1u);
    Frame();
    EXPECT_EQ(g_pGameFlow->m_bCoinSeen, 0u);
}

// ---- starts and continues -------------------------------------------------------------

TEST_F(CoinsTest, StartNeedsItsPriceAndTakesIt)
{
    Settings()->startCredits = 1;   // a start costs 2
    g_nCredits = 1;
    EXPECT_EQ(g_pGameFlow->CanStart(), 0);
    g_bKeyExc = SARRIK_KEY_START;
    EXPECT_EQ(g_pGameFlow->TryStart(m_now), 0);
    EXPECT_EQ(g_nCredits, 1);
    g_nCredits = 2;
    EXPECT_EQ(g_pGameFlow->CanStart(), 1);
    EXPECT_EQ(g_pGameFlow->TryStart(m_now), 1);
    EXPECT_EQ(g_nCredits, 0);
    // Without START going down, nothing is paid.
    g_nCredits = 5;
    g_bKeyExc = 0;
    EXPECT_EQ(g_pGameFlow->TryStart(m_now), 0);
    EXPECT_EQ(g_nCredits, 5);
}

TEST_F(CoinsTest, ContinueUsesTheContinuePrice)
{
    Settings()->startCredits = 0;
    Settings()->continueCredits = 2;   // a continue costs 3
    g_nCredits = 2;
    EXPECT_EQ(g_pGameFlow->CanStart(), 1);
    EXPECT_EQ(g_pGameFlow->CanContinue(), 0);
    g_bKeyExc = SARRIK_KEY_START;
    EXPECT_EQ(g_pGameFlow->TryContinue(m_now), 0);
    g_nCredits = 4;
    EXPECT_EQ(g_pGameFlow->TryContinue(m_now), 1);
    EXPECT_EQ(g_nCredits, 1);
}

TEST_F(CoinsTest, FreePlayStartsWithoutCreditsAndNeverGoesBelowNone)
{
    Settings()->freePlay = 1;
    Settings()->startCredits = 1;
    g_nCredits = 0;
    g_bKeyExc = SARRIK_KEY_START;
    EXPECT_EQ(g_pGameFlow->CanStart(), 1);
    EXPECT_EQ(g_pGameFlow->CanContinue(), 1);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(g_pGameFlow->TryStart(m_now), 1);
        EXPECT_EQ(g_nCredits, 0);
        EXPECT_EQ(g_pGameFlow->TryContinue(m_now), 1);
        EXPECT_EQ(g_nCredits, 0);
    }
    // Credits put in during free play are still taken by a start.
    g_nCredits = 3;
    EXPECT_EQ(g_pGameFlow->TryStart(m_now), 1);
    EXPECT_EQ(g_nCredits, 1);
}

// ---- the credit line ----------------------------------------------------------------------

TEST_F(CoinsTest, CreditLineTextsForEveryCase)
{
    using Line_t = std::vector<std::pair<int, std::string>>;
    g_nCredits = 7;
    g_nCoinCount = 3;
    Settings()->coinMode = 6;
    EXPECT_EQ(Line(1), (Line_t{{475, "CREDIT(S) 07"}}));
    EXPECT_EQ(Line(2), (Line_t{{430, "CREDIT(S) 07/02"}}));
    Settings()->coinMode = 0;
    EXPECT_EQ(Line(16), (Line_t{{430, "CREDIT(S) 07/16"}}));
    Settings()->coinMode = 9;   // 4 coins a credit
    EXPECT_EQ(Line(1), (Line_t{{400, "CREDIT(S)07 03/04"}}));
    EXPECT_EQ(Line(2), (Line_t{{270, "CREDIT(S)07/02"}, {470, "COIN(S)03/04"}}));
    Settings()->coinMode = 21;
    EXPECT_EQ(Line(1), (Line_t{{400, "CREDIT(S)07 03/16"}}));
    Settings()->coinMode = 7;
    EXPECT_EQ(Line(3), (Line_t{{270, "CREDIT(S)07/03"}, {470, "COIN(S)03/02"}}));
    Settings()->freePlay = 1;
    EXPECT_EQ(Line(1), (Line_t{{500, "FREE PLAY"}}));
    EXPECT_EQ(Line(5), (Line_t{{500, "FREE PLAY"}}));
}

TEST_F(CoinsTest, CreditLineAfterThreeOfFourCoins)
{
    Settings()->coinMode = 9;
    Coin();
    Coin();
    Coin();
    using Line_t = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(Line(1), (Line_t{{400, "CREDIT(S)00 03/04"}}));
    Coin();
    EXPECT_EQ(Line(1), (Line_t{{400, "CREDIT(S)01 00/04"}}));
}

TEST_F(CoinsTest, CreditLineOfAModeOutsideTheTableShowsTheCredits)
{
    using Line_t = std::vector<std::pair<int, std::string>>;
    Settings()->coinMode = 40;
    g_nCredits = 4;
    EXPECT_EQ(Line(1), (Line_t{{475, "CREDIT(S) 04"}}));
}

// The grid-font lines a drawing made.
template <class F>
std::vector<qxt_GridText> Drawn(F fn)
{
    qxt_BeginFeedback();
    fn();
    return qxt_GridTexts(qxt_EndFeedback());
}

TEST_F(CoinsTest, CreditLineIsDrawnInYellowAtTheBottomAndLeavesTheFontWhite)
{
    Settings()->coinMode = 9;
    Settings()->startCredits = 1;      // start price 2
    Settings()->continueCredits = 0;   // continue price 1
    g_nCredits = 5;
    g_nCoinCount = 2;
    std::vector<qxt_GridText> lines = Drawn([] {
        g_pGameFlow->DrawCredits();
        DrawGridText(100, 200, "AFTER", 0, 16);
    });
    ASSERT_EQ(lines.size(), 3u);
    const struct {
        const char* text;
        int x;
    } expected[] = {{"CREDIT(S)05/02", 270}, {"COIN(S)02/04", 470}};
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(lines[i].text, expected[i].text);
        EXPECT_EQ(lines[i].x, expected[i].x);
        EXPECT_EQ(lines[i].y, 0);
        EXPECT_EQ(lines[i].size, 20);
        EXPECT_NEAR(lines[i].r, 1.0f, 1e-3);
        EXPECT_NEAR(lines[i].g, 0.8471f, 1e-3);
        EXPECT_NEAR(lines[i].b, 0.1294f, 1e-3);
    }
    EXPECT_EQ(lines[2].text, "AFTER");
    EXPECT_NEAR(lines[2].g, 1.0f, 1e-3);
    EXPECT_NEAR(lines[2].b, 1.0f, 1e-3);

    // Over the continue prompt the continue price counts.
    lines = Drawn([] { g_pGameFlow->DrawCreditsContinue(); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "CREDIT(S)05 02/04");
    EXPECT_EQ(lines[0].x, 400);
}

TEST_F(CoinsTest, AttractFramesDrawTheCreditLine)
{
    g_nCredits = 3;
    std::vector<qxt_GridText> lines = Drawn([this] { Frame(); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "CREDIT(S) 03");
    EXPECT_EQ(lines[0].x, 475);
}

// ---- lamps ------------------------------------------------------------------------------------

// The START or SELECT lamp (bit) as sent by the last updateLampState.
int LampSent(uint8_t bit)
{
    const std::vector<SarrikOutput_t>& log = qxp_SarrikOutputLog();
    for (size_t i = log.size(); i-- > 0;)
        if (log[i].kind == SARRIK_OUT_LAMPS) return (log[i].value & bit) ? 1 : 0;
    return -1;
}

TEST_F(CoinsTest, StartLampBlinks240OnAnd120OffWhileAStartCanBePaid)
{
    // The first frame runs at 1000 ms; the lamp's toggle time starts at 0.
    g_nCredits = 1;
    Script({});
    std::vector<uint32_t> frameTimes;
    std::vector<int> lamp;
    for (int i = 0; i < 60; i++) {
        frameTimes.push_back(m_now);
        Frame();
        lamp.push_back(LampSent(SARRIK_LAMP_START));
    }
    // The changes fall on the first 16 ms frame strictly past each length:
    // on at 1000 (long past the start), off after 240 (at 1256, 256 later),
    // on again after 120 (at 1384, 128 later), and so on.
    std::vector<std::pair<uint32_t, int>> changes;
    int last = 0;
    for (size_t i = 0; i < lamp.size(); i++) {
        if (lamp[i] != last) changes.push_back({frameTimes[i], lamp[i]});
        last = lamp[i];
    }
    const std::vector<std::pair<uint32_t, int>> expected = {
        {1000, 1},
        {1256, 0},
        {1384, 1},
        {1640, 0},
        {1768, 1},
    };
    EXPECT_EQ(changes, expected);
}

TEST_F(CoinsTest, StartLampStaysOffWhileNoStartCanBePaid)
{
    Settings()->startCredits = 1;
    g_nCredits = 1;
    Script({});
    for (int i = 0; i < 60; i++) {
        Frame();
        EXPECT_EQ(LampSent(SARRIK_LAMP_START), 0) << "frame " << i;
    }
}

TEST_F(CoinsTest, PaidStartSwitchesTheLampOff)
{
    g_nCredits = 2;
    Script({});
    Frame();
    ASSERT_EQ(LampSent(SARRIK_LAMP_START), 1);
    Script({SARRIK_KEY_START});
    Frame();
    EXPECT_EQ(LampSent(SARRIK_LAMP_START), 0);
    EXPECT_EQ(g_pGameFlow->m_nStartLampPhase, 0u);
}

TEST_F(CoinsTest, BlinkChangesOnlyStrictlyPastEachLengthAndStopKeepsTheTime)
{
    struct Step {
        uint32_t now;
        int on;
        uint32_t phase;    // after the call
        uint32_t toggle;   // last toggle time after the call
    } steps[] = {
        {120, 1, 0, 0},     // off for 120 ms: not yet
        {121, 1, 1, 121},   // strictly past: on
        {361, 1, 1, 121},   // on for exactly 240
        {362, 1, 0, 362},   // past: off
        {400, 1, 0, 362},
        {483, 1, 1, 483},
        {500, 0, 0, 483},   // stopped: off at once, the toggle time kept
        {900, 0, 0, 483},
        {901, 1, 1, 901},
    };
    for (int lamp = 0; lamp < 2; lamp++) {
        g_pGameFlow->m_nStartLampPhase = 0;
        g_pGameFlow->m_nSelectLampPhase = 0;
        g_nStartLampTime = 0;
        g_nSelectLampTime = 0;
        g_pIO->startLamp(0);
        g_pIO->selectLamp(0);
        for (const Step& s : steps) {
            if (lamp == 0)
                g_pGameFlow->BlinkStartLamp(s.now, s.on);
            else
                g_pGameFlow->BlinkSelectLamp(s.now, s.on);
            g_pIO->updateLampState();
            const uint32_t phase = lamp == 0 ? g_pGameFlow->m_nStartLampPhase : g_pGameFlow->m_nSelectLampPhase;
            const uint32_t toggle = lamp == 0 ? g_nStartLampTime : g_nSelectLampTime;
            EXPECT_EQ(phase, s.phase) << "lamp " << lamp << " at " << s.now;
            EXPECT_EQ(toggle, s.toggle) << "lamp " << lamp << " at " << s.now;
            EXPECT_EQ(LampSent(lamp == 0 ? SARRIK_LAMP_START : SARRIK_LAMP_SELECT), static_cast<int>(s.phase));
            // The other lamp is left alone.
            EXPECT_EQ(LampSent(lamp == 0 ? SARRIK_LAMP_SELECT : SARRIK_LAMP_START), 0);
        }
    }
}

TEST_F(CoinsTest, LampTimesAreUnsignedDifferencesAcrossTheWrap)
{
    g_nStartLampTime = 0xFFFFFF00u;
    g_pGameFlow->m_nStartLampPhase = 1;
    g_pGameFlow->BlinkStartLamp(0x00000040u, 1);   // 320 ms after the toggle
    EXPECT_EQ(g_pGameFlow->m_nStartLampPhase, 0u);
    EXPECT_EQ(g_nStartLampTime, 0x40u);
}

}   // namespace
