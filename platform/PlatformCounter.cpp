// PlatformCounter.cpp: SDL's performance counter, or readings a test set.
#include "PlatformCounter.h"

#include <SDL.h>   // SDL_GetPerformanceCounter / Frequency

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
