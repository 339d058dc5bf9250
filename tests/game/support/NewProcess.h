// NewProcess.h: what a test of the game puts back before it makes the
// program's objects, so that each case rides the same way whatever ran
// before it in the process and however fast the machine is.
//
// - The audio output is the virtual one (no device): sounds end when the
//   injected performance counter says so, not in wall time, so whether a
//   voice still plays in a given frame does not depend on the machine.
// - The engine's random stream starts where a new process starts it: the
//   seed of a new table object and nothing drawn yet. init_math moves the
//   seed on, so a second start-up in one process would draw other numbers;
//   tables filled by an earlier case are filled again from that seed, and
//   the seed is then put back for the start-up that follows.
// - The C runtime's rand() starts again from its start-up seed.
// The state the game keeps from run to run on purpose (the timed elements'
// last-step times, the movement control's shared memory) is left alone.
#ifndef NEW_PROCESS_H
#define NEW_PROCESS_H

#include "DiskAudio.h"   // qxt_UseNoAudioDriver

#include "QXMath.h"        // init_math
#include "QXMathTable.h"   // g_MathTable

#include <cstdlib>

// The engine's random stream as a new process has it.
inline void qxt_RestartRandomStreams()
{
    static const CQXMathTable s_fresh;   // seed and index as constructed
    if (g_MathTable.m_bFilled) {
        g_MathTable.m_nSeed = s_fresh.m_nSeed;
        init_math();
    }
    g_MathTable.m_nSeed = s_fresh.m_nSeed;
    g_MathTable.m_nIndex = s_fresh.m_nIndex;
    std::srand(1);
}

// Call first in a fixture's set-up, before the program's objects are made.
inline void qxt_StartAsNewProcess()
{
    qxt_UseNoAudioDriver();
    qxt_RestartRandomStreams();
}

#endif
