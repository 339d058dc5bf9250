// FlowFixture.h: the game flow run frame by frame in a test.
//
// GameFlowTest makes, in a fresh temporary working directory with a real GL
// context and through the program's services, the objects the game flow
// works with (the settings store, the grid font on a test atlas, the sound,
// music and I/O-board objects, the board on a scripted input that logs
// every lamp command) and the game flow itself after its boot reset. The
// audio output has no device: sounds run on the injected performance
// counter, which Frame() moves on with the clock.
// Frame() runs one game frame as the boot sequence does: the board's update,
// the game flow's step at the given time, the lamp states sent last.
#ifndef FLOW_FIXTURE_H
#define FLOW_FIXTURE_H

#include "FontAtlas.h"
#include "NewProcess.h"
#include "ProgramFixture.h"

#include "Boot.h"   // DrawGridText, which draws the credit line
#include "Dashen.h"
#include "GameConfig.h"
#include "GameFlow.h"
#include "Lumeth.h"
#include "PlatformCounter.h"
#include "Sarrik.h"
#include "SarrikScript.h"

#include <cstdint>
#include <vector>

class GameFlowTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        qxt_StartAsNewProcess();
        qxp_SetTestCounter(m_now, 1000);
        WriteFile("gl/fonts/ascii.tga", qxt_MakeFontAtlasTGA(256, 256, 16, 16));
        MakeProgramObjects(SERVICE_GRID_FONT | SERVICE_SETTINGS | SERVICE_DEVICES);
        g_pIO->openInterface();
        qxp_SarrikRunScript({});
        g_nStartLampTime = 0;
        g_nSelectLampTime = 0;
        MakeGameFlow();
        g_pGameFlow->ResetAll();
    }

    void TearDown() override
    {
        FreeGameFlow();
        qxp_SarrikEndScript();
        ProgramTest::TearDown();
        qxp_UseRealCounter();
    }

    // One game frame at m_now, then the clock moves on by a 16 ms tick.
    void Frame()
    {
        g_pIO->update();
        g_pGameFlow->Update(m_now);
        g_pIO->updateLampState();
        m_now += 16;
        qxp_AdvanceTestCounter(16);
    }

    // A button pressed in one frame and let go in the next (two frames).
    void Press(uint8_t button)
    {
        Script({button, 0});
        Frame();
        Frame();
    }

    static GameSettings_t* Settings() { return g_pConfig->GetSettings(); }

    uint32_t m_now = 1000;   // the time of the next frame (ms)
};

#endif
