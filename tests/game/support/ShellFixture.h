// ShellFixture.h: the game program started in a test.
//
// GameShellTest runs the program's start-up on the real window, GL context,
// devices and settings store in a fresh temporary working directory, with
// the performance counter injected (1000 counts per second, so one count
// is one millisecond) and the I/O board on a scripted input whose brake
// byte numbers the updates. The window is destroyed after the test when
// the test left it open.
#ifndef SHELL_FIXTURE_H
#define SHELL_FIXTURE_H

#include "NewProcess.h"
#include "TempDir.h"

#include "Boot.h"   // g_nBootState
#include "MainWindow.h"
#include "Services.h"   // ServicesFree
#include "Sarrik.h"
#include "PlatformCounter.h"
#include "PlatformWindow.h"
#include "SarrikScript.h"

#include <vector>

class GameShellTest : public TempDirTest {
protected:
    // Starts the game with the counter at reading (counts per second:
    // frequency); the board's updates read brake 1, 2, 3 ... in turn.
    bool Start(uint64_t reading = 5000, uint64_t frequency = 1000)
    {
        // What a new process starts from, whatever an earlier test of this
        // program left behind.
        qxt_StartAsNewProcess();
        g_nLastFrameMs = 0;
        g_bAppActive = 0;
        g_nBootState = BOOT_LOADING;
        g_bKeyExc = g_bKeyImm = g_bBrake = 0;
        g_bHandle = 0x80;
        g_bLAccel = g_bRAccel = g_bLAccelDif = g_bRAccelDif = g_bAccelerator = g_bLAccelEnd = g_bRAccelEnd = 0;
        qxp_SetTestCounter(reading, frequency);
        std::vector<SarrikInput_t> script(200);
        for (size_t i = 0; i < script.size(); i++) script[i].brake = static_cast<uint8_t>(i + 1);
        qxp_SarrikRunScript(script);
        return StartGame() == 1;
    }

    // Dispatches every message waiting now (the window's first events).
    static void DispatchWaiting()
    {
        qxp_Msg msg;
        while (qxp_PeekWindowMessage(msg, true)) qxp_DispatchMessage(msg);
    }

    // Moves the injected counter on by ms milliseconds (at 1000 per second).
    static void Advance(uint64_t ms) { qxp_AdvanceTestCounter(ms); }

    void TearDown() override
    {
        if (g_hWnd) qxp_DestroyWindow(g_hWnd);
        qxp_Msg msg;
        while (qxp_PeekMessage(msg, true)) {
        }
        // The window's destruction has taken every shared object down
        // through the services; whatever a start-up that stopped half way
        // made goes the same way, so the next test's start-up makes its own.
        ServicesFree(SERVICES_ALL);
        qxp_SarrikEndScript();
        qxp_UseRealCounter();
        TempDirTest::TearDown();
    }
};

#endif
