// Tests of the frame clock and the frame tick's 16 ms gate, with the
// performance counter injected and the real window, GL context and devices
// of the program behind them.
#include "ShellFixture.h"

#include "FrameClock.h"
#include "Sarrik.h"

#include <cstdint>

// ---- the clock ---------------------------------------------------------------

TEST(FrameClock, CountsMillisecondsFromItsStart)
{
    qxp_SetTestCounter(123456789, 1000000);   // 1 MHz
    FrameClock_t clock;
    FrameClock_Start(clock);
    EXPECT_EQ(clock.m_nMs, 0u);
    EXPECT_EQ(clock.m_nPerSecond, 1000000);
    EXPECT_EQ(clock.m_nStart, 123456789);
    qxp_AdvanceTestCounter(1500);             // 1.5 ms: truncated
    EXPECT_EQ(FrameClock_Tick(clock), 1u);
    qxp_AdvanceTestCounter(2500000);          // 2.5 s more
    EXPECT_EQ(FrameClock_Tick(clock), 2501u);
    EXPECT_EQ(clock.m_nElapsed, 2501500);
    EXPECT_EQ(clock.m_nLastOffset, 2501500);
    qxp_UseRealCounter();
}

TEST(FrameClock, CounterWithoutFrequencyStandsStillInsteadOfDividingByZero)
{
    qxp_SetTestCounter(1000, 0);
    FrameClock_t clock;
    FrameClock_Start(clock);
    qxp_AdvanceTestCounter(5000);
    EXPECT_EQ(FrameClock_Tick(clock), 0u);
    EXPECT_EQ(FrameClock_Tick(clock), 0u);
    // Once the counter reports its frequency, the time is told from the start.
    qxp_SetTestCounter(1000 + 7000, 1000);
    EXPECT_EQ(FrameClock_Tick(clock), 7000u);
    qxp_UseRealCounter();
}

TEST(FrameClock, KeepsCountingPastAHundredDaysOnANanosecondCounter)
{
    // 200 days at 1 GHz: elapsed x 1000 does not fit in 64 bits.
    const uint64_t perSecond = 1000000000ull;
    const uint64_t days200 = 200ull * 86400ull * perSecond;
    qxp_SetTestCounter(0, perSecond);
    FrameClock_t clock;
    FrameClock_Start(clock);
    qxp_AdvanceTestCounter(days200 + 16 * 1000000ull);
    const uint64_t ms = 200ull * 86400ull * 1000ull + 16;
    EXPECT_EQ(FrameClock_Tick(clock), static_cast<uint32_t>(ms));   // kept in 32 bits
    qxp_UseRealCounter();
}

// ---- the frame tick ------------------------------------------------------------

class FrameTickTest : public GameShellTest {};

TEST_F(FrameTickTest, TicksFifteenMillisecondsApartRunOneFrame)
{
    ASSERT_TRUE(Start());
    Advance(100);
    FrameTick();
    ASSERT_EQ(g_nLastFrameMs, 100u);
    ASSERT_EQ(g_bBrake, 1);          // the board was polled once
    Advance(15);
    FrameTick();                     // returns before polling the board
    EXPECT_EQ(g_nLastFrameMs, 100u);
    EXPECT_EQ(g_bBrake, 1);
    Advance(1);                      // exactly 16 ms after the last frame
    FrameTick();
    EXPECT_EQ(g_nLastFrameMs, 116u);
    EXPECT_EQ(g_bBrake, 2);
}

TEST_F(FrameTickTest, FramesAt1016And1040NotAt1032)
{
    ASSERT_TRUE(Start());
    Advance(1000);
    FrameTick();
    ASSERT_EQ(g_nLastFrameMs, 1000u);
    struct Tick {
        uint32_t at;            // clock reading of the tick
        uint32_t lastFrame;     // g_nLastFrameMs after it
        uint8_t polls;          // board updates so far
    };
    const Tick ticks[] = {{1010, 1000, 1}, {1016, 1016, 2}, {1031, 1016, 2}, {1040, 1040, 3}};
    uint32_t now = 1000;
    for (const Tick& t : ticks) {
        Advance(t.at - now);
        now = t.at;
        FrameTick();
        EXPECT_EQ(g_nLastFrameMs, t.lastFrame) << "tick at " << t.at;
        EXPECT_EQ(g_bBrake, t.polls) << "tick at " << t.at;
    }
    EXPECT_EQ(g_pFrameTimer->m_nMs, 1040u);
}

TEST_F(FrameTickTest, NoFrameBeforeSixteenMillisecondsFromStart)
{
    ASSERT_TRUE(Start());
    Advance(15);
    FrameTick();
    EXPECT_EQ(g_nLastFrameMs, 0u);
    EXPECT_EQ(g_bBrake, 0);
    Advance(1);
    FrameTick();
    EXPECT_EQ(g_nLastFrameMs, 16u);
    EXPECT_EQ(g_bBrake, 1);
}

TEST_F(FrameTickTest, CounterWithoutFrequencyRunsNoFrameAndDoesNotCrash)
{
    ASSERT_TRUE(Start(5000, 0));
    for (int i = 0; i < 5; i++) {
        Advance(100);
        FrameTick();
    }
    EXPECT_EQ(g_nLastFrameMs, 0u);
    EXPECT_EQ(g_bBrake, 0);
}
