// FrameClock.cpp: the millisecond clock on the performance counter.
#include "FrameClock.h"

#include "PlatformCounter.h"   // qxp_QueryPerformanceCounter / Frequency

// ---- functions -----------------------------------------------------------

void FrameClock_Start(FrameClock_t& clock)
{
    clock.m_nMs = 0;
    clock.m_nPerSecond = static_cast<int64_t>(qxp_QueryPerformanceFrequency());
    clock.m_nStart = static_cast<int64_t>(qxp_QueryPerformanceCounter());
    clock.m_nElapsed = 0;
    clock.m_nLastOffset = 0;
}

uint32_t FrameClock_Tick(FrameClock_t& clock)
{
    const int64_t offset = static_cast<int64_t>(qxp_QueryPerformanceCounter()) - clock.m_nStart;
    clock.m_nElapsed += offset - clock.m_nLastOffset;
    clock.m_nLastOffset = offset;
    // A counter that reported no frequency when the clock was made is asked
    // again; until it answers, no time can be told and the clock stands.
    if (clock.m_nPerSecond <= 0)
        clock.m_nPerSecond = static_cast<int64_t>(qxp_QueryPerformanceFrequency());
    if (clock.m_nPerSecond <= 0) return clock.m_nMs;
    // Whole seconds and the rest apart: elapsed x 1000 in one product would
    // overflow 64 bits after about 106 days with a 1 GHz counter.
    const int64_t seconds = clock.m_nElapsed / clock.m_nPerSecond;
    const int64_t rest = clock.m_nElapsed % clock.m_nPerSecond;
    clock.m_nMs = static_cast<uint32_t>(seconds * 1000 + rest * 1000 / clock.m_nPerSecond);
    return clock.m_nMs;
}

int64_t FrameClock_ReadingAt(const FrameClock_t& clock, uint32_t ms)
{
    const int64_t last = clock.m_nStart + clock.m_nElapsed;
    const uint32_t ahead = ms - clock.m_nMs;
    if (clock.m_nPerSecond <= 0 || ahead == 0 || ahead > 0x80000000u) return last;
    // The milliseconds of the last tick in 64 bits, then the first counter
    // count whose milliseconds are the target (split as in the tick).
    const int64_t f = clock.m_nPerSecond;
    const int64_t nowMs = clock.m_nElapsed / f * 1000 + clock.m_nElapsed % f * 1000 / f;
    const int64_t target = nowMs + ahead;
    const int64_t counts = target / 1000 * f + (target % 1000 * f + 999) / 1000;
    return clock.m_nStart + counts;
}
