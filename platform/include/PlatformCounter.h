// PlatformCounter.h: the high-resolution performance counter.
//
// Every millisecond time of the system is derived from it. Tests inject
// readings and a frequency so timing code can be checked exactly.
#ifndef QX_PLATFORM_COUNTER_H
#define QX_PLATFORM_COUNTER_H

#include <cstdint>

// The counter's current reading (the injected one while a test sets it).
uint64_t qxp_QueryPerformanceCounter();

// Counts per second (the injected one while a test sets it; may be 0 there).
uint64_t qxp_QueryPerformanceFrequency();

// Sleeps until the counter reaches reading (at once when it has, or while a
// test injects the readings): the thread sleeps until a fifth of a
// millisecond before it and watches the counter for the rest, so it goes
// on within microseconds of the reading.
void qxp_SleepUntilCounter(uint64_t reading);

// Replaces the real counter by fixed readings until qxp_UseRealCounter.
void qxp_SetTestCounter(uint64_t reading, uint64_t frequency);

// Moves the injected reading on by delta counts.
void qxp_AdvanceTestCounter(uint64_t delta);

// Goes back to the real counter.
void qxp_UseRealCounter();

#endif
