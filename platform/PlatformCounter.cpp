// PlatformCounter.cpp: SDL's performance counter, or readings a test set.
#include "PlatformCounter.h"

#include <SDL.h>   // SDL_GetPerformanceCounter / Frequency

#include <time.h>   // nanosleep

#include <atomic>

static std::atomic<bool> s_injected{false};
static std::atomic<uint64_t> s_reading{0};
static std::atomic<uint64_t> s_frequency{0};

uint64_t qxp_QueryPerformanceCounter()
{
    if (s_injected) return s_reading;
    return SDL_GetPerformanceCounter();
}

uint64_t qxp_QueryPerformanceFrequency()
{
    if (s_injected) return s_frequency;
    return SDL_GetPerformanceFrequency();
}

void qxp_SleepUntilCounter(uint64_t reading)
{
    // A sleep ends some tens of microseconds after it was asked to (more on
    // a busy machine): sleep until shortly before the reading, then watch
    // the counter for the rest.
    const uint64_t kSpinNs = 200000;
    for (;;) {
        if (s_injected) return;
        const uint64_t now = SDL_GetPerformanceCounter();
        const uint64_t perSecond = SDL_GetPerformanceFrequency();
        if (now >= reading || perSecond == 0) return;
        // At most a second at a time; what is left is measured again.
        const uint64_t left = reading - now;
        const uint64_t ns = left >= perSecond ? 999999999ull : left * 1000000000ull / perSecond;
        if (ns <= kSpinNs) break;
        struct timespec t = {0, static_cast<long>(ns - kSpinNs)};
        nanosleep(&t, nullptr);
    }
    while (!s_injected && SDL_GetPerformanceCounter() < reading) {
    }
}

void qxp_SetTestCounter(uint64_t reading, uint64_t frequency)
{
    s_reading = reading;
    s_frequency = frequency;
    s_injected = true;
}

void qxp_AdvanceTestCounter(uint64_t delta)
{
    s_reading += delta;
}

void qxp_UseRealCounter()
{
    s_injected = false;
}
