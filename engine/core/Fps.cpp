// Fps.cpp: the millisecond timer on the platform performance counter.
#include "Fps.h"

#include "PlatformCounter.h"   // qxp_QueryPerformanceCounter / Frequency

// Every field starts at 0, so a Progress before Init answers 0 instead of
// working on undefined readings.
CFps::CFps()
    : m_nElapsed(0), m_nStart(0), m_nLast(0), m_nTotal(0), m_nFrequency(0)
{
}

CFps::~CFps()
{
}

// Starts the measurement at the counter's current reading.
void CFps::Init()
{
    m_nFrequency = qxp_QueryPerformanceFrequency();
    m_nLast = 0;
    m_nStart = qxp_QueryPerformanceCounter();
}

// Ticks since the previous call go onto the total; answers the total in ms
// (unsigned 64-bit arithmetic, truncated to 32 bits). A counter that
// reports no frequency gives 0 ms rather than a division by zero.
uint32_t CFps::Progress()
{
    const uint64_t now = qxp_QueryPerformanceCounter() - m_nStart;
    m_nTotal += now - m_nLast;
    m_nLast = now;
    if (m_nFrequency == 0)
        m_nElapsed = 0;
    else
        m_nElapsed = static_cast<uint32_t>(m_nTotal * 1000u / m_nFrequency);
    return m_nElapsed;
}

// Starts the total again; the next Progress counts from the previous one.
void CFps::reset()
{
    m_nTotal = 0;
    m_nElapsed = 0;
}
