// Fps.h: a millisecond timer on the high-resolution performance counter.
//
// Init reads the counter's frequency and a start reading; each Progress
// adds the ticks since the previous Progress to a running total and answers
// that total in milliseconds; reset starts the total again from the last
// Progress call. The game keeps its own frame clock; this one is exported
// for the other deliverables.
#ifndef QX_FPS_H
#define QX_FPS_H

#include <cstdint>

class CFps {
public:
    uint32_t m_nElapsed;     // milliseconds of the last Progress result
    uint64_t m_nStart;       // counter reading taken by Init
    uint64_t m_nLast;        // ticks from start to the previous Progress; 0 after Init
    uint64_t m_nTotal;       // ticks accumulated since the last reset
    uint64_t m_nFrequency;   // counter ticks per second, read by Init

    CFps();
    ~CFps();

    CFps& operator=(const CFps& f)
    {
        m_nElapsed = f.m_nElapsed;
        m_nStart = f.m_nStart;
        m_nLast = f.m_nLast;
        m_nTotal = f.m_nTotal;
        m_nFrequency = f.m_nFrequency;
        return *this;
    }

    // Reads the frequency and the start reading; last = 0.
    void Init();
    // Adds the ticks since the previous call and answers the total in ms.
    uint32_t Progress();
    // Total and elapsed back to 0 (the next Progress counts from the last).
    void reset();
};

#endif
