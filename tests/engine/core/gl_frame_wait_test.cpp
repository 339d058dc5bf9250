// Tests of when the frame bracket waits for GL: a frame that handed its
// work on early (qxh_EarlyFlush) and was not ended by a swap is waited for
// when the next frame starts, so that frames run back to back cannot pile
// up flushed work in a renderer that queues it; a frame ended by a swap
// (which waits itself), or one that never flushed early, is not.
//
// The program defines glFinish itself and forwards to GL (it exports its
// symbols, so the engine's library calls through it), counting the waits.
#include "GLContext.h"
#include "QXGL.h"
#include "QXMath.h"

#include <dlfcn.h>

namespace {

int s_finishes = 0;   // glFinish calls so far

}   // namespace

extern "C" void APIENTRY glFinish()
{
    using Finish = void(APIENTRY*)();
    static const Finish real = reinterpret_cast<Finish>(dlsym(RTLD_NEXT, "glFinish"));
    s_finishes++;
    real();
}

namespace {

// How the frame before the one that starts ended.
enum FrameEnd { END_NONE,
                END_LOOP_END,
                END_SWAP_BUFFER };

struct WaitCase {
    const char* name;
    bool flushed;   // the frame before flushed early
    FrameEnd end;   // and ended so
    int waits;      // glFinish calls of the next qxu_LoopStart
};

class GLFrameWait : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        init_math();
        qx_Game_init();
        // A frame ended by a swap: the bracket's state as after any frame
        // of the game, whatever an earlier case left.
        qxu_LoopStart();
        qxu_LoopEnd(m_dc);
    }

    // glFinish calls made by one qxu_LoopStart.
    int WaitsOfLoopStart()
    {
        const int before = s_finishes;
        qxu_LoopStart();
        return s_finishes - before;
    }
};

}   // namespace

TEST_F(GLFrameWait, NextFrameWaitsOnlyForAnUnendedEarlyFlushedFrame)
{
    const WaitCase cases[] = {
        { "flushed, not ended", true, END_NONE, 1 },
        { "flushed, ended by qxu_LoopEnd", true, END_LOOP_END, 0 },
        { "flushed, ended by qx_SwapBuffer", true, END_SWAP_BUFFER, 0 },
        { "not flushed, not ended", false, END_NONE, 0 },
        { "not flushed, ended by qxu_LoopEnd", false, END_LOOP_END, 0 },
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        qxu_LoopStart();
        glBegin(GL_TRIANGLES);
        glVertex2f(-1.0f, -1.0f);
        glVertex2f(1.0f, -1.0f);
        glVertex2f(0.0f, 1.0f);
        glEnd();
        if (c.flushed) qxh_EarlyFlush();
        if (c.end == END_LOOP_END) qxu_LoopEnd(m_dc);
        if (c.end == END_SWAP_BUFFER) qx_SwapBuffer(m_dc, 0);
        EXPECT_EQ(WaitsOfLoopStart(), c.waits);
        // The frame that started leaves the bracket as a swapped frame.
        qxu_LoopEnd(m_dc);
    }
}

// Unended frames that flushed early (twice each) are each waited for once,
// at the start of the next; a frame that did not flush is not, even right
// after one that was waited for.
TEST_F(GLFrameWait, BackToBackFramesWaitOncePerFlushedFrame)
{
    const bool flushes[] = { true, true, false, true, false, false };
    qxu_LoopStart();
    for (size_t i = 0; i < sizeof flushes / sizeof flushes[0]; i++) {
        SCOPED_TRACE(i);
        if (flushes[i]) {
            qxh_EarlyFlush();
            qxh_EarlyFlush();
        }
        EXPECT_EQ(WaitsOfLoopStart(), flushes[i] ? 1 : 0);
    }
    qxu_LoopEnd(m_dc);
}
