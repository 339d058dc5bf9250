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
    qxp_AdvanceTestCounter(1500);   // 1.5 ms: truncated
    EXPECT_EQ(FrameClock_Tick(clock), 1u);
    qxp_AdvanceTestCounter(2500000);   // 2.5 s more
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

// The loop sleeps until the reading FrameClock_ReadingAt answers: at that
// reading the clock has reached the time asked for, one count earlier it
// has not, on counters of any frequency, far from the start and across the
// 32-bit wrap of the milliseconds.
TEST(FrameClock, ReadingAtIsTheFirstCountOfTheMillisecondAskedFor)
{
    struct Case {
        uint64_t perSecond;
        uint64_t startReading;
        uint64_t elapsed;   // counts before the tick
        uint32_t ahead;     // milliseconds asked for beyond the tick's
    };
    const uint64_t wrap = 4294967296ull;   // milliseconds of one 32-bit turn
    const Case cases[] = {
        {1000000000ull, 5, 1500000, 16},                                // 1 GHz, 1.5 ms in
        {1000000000ull, 0, 1016000000ull, 16},                          // exactly on a millisecond
        {3579545ull, 77, 123457, 15},                                   // a counter that is no power of ten
        {1000ull, 0, 1016, 16},                                         // one count per millisecond
        {1000000ull, 9, (wrap - 3) * 1000ull + 999ull, 16},             // across the wrap
        {1000000000ull, 0, 200ull * 86400ull * 1000000000ull + 7, 1},   // 200 days in
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.perSecond << " Hz, " << k.elapsed << " counts");
        qxp_SetTestCounter(k.startReading, k.perSecond);
        FrameClock_t clock;
        FrameClock_Start(clock);
        qxp_AdvanceTestCounter(k.elapsed);
        const uint32_t now = FrameClock_Tick(clock);
        const uint32_t target = now + k.ahead;
        const int64_t at = FrameClock_ReadingAt(clock, target);
        ASSERT_GT(at, static_cast<int64_t>(k.startReading + k.elapsed));
        // One count before: still short of the target.
        qxp_SetTestCounter(static_cast<uint64_t>(at - 1), k.perSecond);
        EXPECT_NE(FrameClock_Tick(clock), target);
        EXPECT_EQ(FrameClock_Tick(clock) - now, k.ahead - 1);
        qxp_SetTestCounter(static_cast<uint64_t>(at), k.perSecond);
        EXPECT_EQ(FrameClock_Tick(clock), target);
    }
    qxp_UseRealCounter();
}

TEST(FrameClock, ReadingAtATimeReachedIsTheLastTick)
{
    qxp_SetTestCounter(1000, 1000000);
    FrameClock_t clock;
    FrameClock_Start(clock);
    qxp_AdvanceTestCounter(40000);   // 40 ms
    ASSERT_EQ(FrameClock_Tick(clock), 40u);
    EXPECT_EQ(FrameClock_ReadingAt(clock, 40), 41000);   // now
    EXPECT_EQ(FrameClock_ReadingAt(clock, 32), 41000);   // a frame that is late
    EXPECT_EQ(FrameClock_ReadingAt(clock, 56), 57000);
    // Without a frequency nothing can be told: the last tick.
    qxp_SetTestCounter(0, 0);
    FrameClock_t still;
    FrameClock_Start(still);
    EXPECT_EQ(FrameClock_ReadingAt(still, 16), 0);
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
    ASSERT_EQ(g_bBrake, 1);   // the board was polled once
    Advance(15);
    FrameTick();   // returns before polling the board
    EXPECT_EQ(g_nLastFrameMs, 100u);
    EXPECT_EQ(g_bBrake, 1);
    Advance(1);   // exactly 16 ms after the last frame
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
        uint32_t at;          // clock reading of the tick
        uint32_t lastFrame;   // g_nLastFrameMs after it
        uint8_t polls;        // board updates so far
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
