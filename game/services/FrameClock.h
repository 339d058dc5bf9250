// FrameClock.h: the game's millisecond clock.
//
// The clock runs on the performance counter and answers the milliseconds
// since it was made. That reading is the current time of the whole game: the
// frame tick takes it once per frame and hands it to every per-frame
// operation, and some objects read it from g_pFrameTimer directly.
#ifndef FRAME_CLOCK_H
#define FRAME_CLOCK_H

#include <cstdint>

// ---- types ---------------------------------------------------------------

// The frame clock.
struct FrameClock_t {
    int64_t m_nStart;        // counter reading when the clock was made
    int64_t m_nLastOffset;   // counter reading minus m_nStart at the last tick
    int64_t m_nElapsed;      // counter ticks accumulated since the start
    int64_t m_nPerSecond;    // the counter's frequency
    uint32_t m_nMs;          // m_nElapsed in milliseconds, kept in 32 bits
};

// ---- functions -----------------------------------------------------------

// Makes the clock: 0 ms, the counter's frequency and its reading now.
void FrameClock_Start(FrameClock_t& clock);

// Reads the counter and brings the clock's milliseconds up to date; answers
// them. A counter without a frequency (0) keeps the time standing until it
// has one.
uint32_t FrameClock_Tick(FrameClock_t& clock);

// The counter reading at which the clock's milliseconds, as of its last
// tick, reach ms (taken as at most 2^31 ms ahead, the 32-bit wrap
// included); the reading of the last tick when ms is not ahead of it or
// the clock has no frequency yet.
int64_t FrameClock_ReadingAt(const FrameClock_t& clock, uint32_t ms);

#endif
