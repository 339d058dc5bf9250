// BootFixture.h: the game program's boot sequence and test mode run frame
// by frame in a test.
//
// BootTest starts the program as GameShellTest does (real window, GL
// context, devices and settings store in a fresh working directory, the
// counter injected at one count per millisecond), dispatches the window's
// first events and puts the I/O board on a script of the test's choice.
// Frame() moves the counter on by 16 ms and runs one frame tick, so every
// call runs exactly one frame of the boot state machine; CaptureFrame()
// also reads back, through feedback mode, the grid-font lines it drew.
#ifndef BOOT_FIXTURE_H
#define BOOT_FIXTURE_H

#include "GridTextCapture.h"
#include "ShellFixture.h"

#include "Boot.h"
#include "GameConfig.h"
#include "GameFlow.h"
#include "TestMode.h"

#include "Sarrik.h"
#include "SarrikScript.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

class BootTest : public GameShellTest {
protected:
    // Starts the program with the board on inputs (then at rest, the wheel
    // left to the simulated one).
    bool Boot(const std::vector<SarrikInput_t>& inputs = {})
    {
        if (!Start(5000)) return false;
        DispatchWaiting();
        qxp_SarrikRunScript(inputs);
        m_now = 5000;
        return true;
    }

    // One frame tick 16 ms after the last one.
    void Frame()
    {
        Advance(16);
        m_now += 16;
        FrameTick();
    }

    // One frame tick at clock reading t (ms), at least 16 ms after the last.
    void FrameAt(uint32_t t)
    {
        Advance(t - m_now);
        m_now = t;
        FrameTick();
    }

    // Runs frames until the boot state is state, at most limit of them;
    // answers the frames run (limit + 1 when it never got there).
    int RunUntil(uint32_t state, int limit)
    {
        for (int n = 1; n <= limit; n++) {
            Frame();
            if (g_nBootState == state) return n;
        }
        return limit + 1;
    }

    // One frame, with the grid-font lines it drew.
    std::vector<qxt_GridText> CaptureFrame()
    {
        qxt_BeginFeedback(1 << 18);
        Frame();
        return qxt_GridTexts(qxt_EndFeedback());
    }

    // Held buttons, one update each, as inputs of a script.
    static std::vector<SarrikInput_t> Buttons(const std::vector<uint8_t>& held)
    {
        std::vector<SarrikInput_t> inputs(held.size());
        for (size_t i = 0; i < held.size(); i++) inputs[i].buttons = held[i];
        return inputs;
    }

    // Runs a button pressed in one frame and let go in the next.
    void Press(uint8_t button)
    {
        qxp_SarrikRunScript(Buttons({button, 0}));
        Frame();
        Frame();
    }

    // The commands of one kind in the board's output log.
    static std::vector<SarrikOutput_t> Outputs(int kind)
    {
        std::vector<SarrikOutput_t> out;
        for (const SarrikOutput_t& o : qxp_SarrikOutputLog())
            if (o.kind == kind) out.push_back(o);
        return out;
    }

    // Closes the window (the program's shutdown) and answers how often
    // "x.cfg" was replaced meanwhile.
    int CloseCountingSaves()
    {
        const int fd = inotify_init1(IN_NONBLOCK);
        const int wd = fd >= 0 ? inotify_add_watch(fd, ".", IN_MOVED_TO | IN_CLOSE_WRITE) : -1;
        qxp_DestroyWindow(g_hWnd);
        int saves = 0;
        if (wd >= 0) {
            alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
            ssize_t n;
            while ((n = read(fd, buffer, sizeof(buffer))) > 0) {
                for (ssize_t i = 0; i < n;) {
                    const inotify_event* e = reinterpret_cast<const inotify_event*>(buffer + i);
                    if (e->len && std::strcmp(e->name, "x.cfg") == 0 && (e->mask & IN_MOVED_TO)) saves++;
                    i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                }
            }
        }
        if (fd >= 0) close(fd);
        return saves;
    }

    // Puts the boot sequence straight into the test mode, as TEST in the
    // game frame does, with the board at rest.
    void EnterTestMode()
    {
        g_nBootState = BOOT_TEST_MODE;
        g_pTestMode->LoadFromConfig();
    }

    // The settings file's bytes.
    std::string Config() { return ReadFile("x.cfg"); }

    // A u32 word of block A of a settings file.
    static uint32_t Word(const std::string& cfg, int word)
    {
        uint32_t v = 0;
        if (cfg.size() >= 44) std::memcpy(&v, &cfg[static_cast<size_t>(word) * 4], 4);
        return v;
    }

    uint32_t m_now = 0;   // clock reading of the last frame (ms)
};

#endif
