// ProgramFixture.h: the program's shared objects in a test, made and freed
// through the program's own services.
//
// ProgramTest is the GL test (a real context in a fresh temporary working
// directory) whose objects come from the services the program itself runs:
// MakeProgramObjects makes the ones a test asks for (ServiceSet_e bits) in
// the start-up's order, and FreeProgramObjects, run after every test, takes
// every object the services made down in the reverse order (a fixture
// that made the game flow frees it first, with its scenes). A test program
// of many cases thus starts each case as a new process does.
#ifndef PROGRAM_FIXTURE_H
#define PROGRAM_FIXTURE_H

#include "GLContext.h"

#include "Sarrik.h"         // g_pIO's update
#include "SarrikScript.h"   // the board's scripted input
#include "Services.h"       // ServicesMake, ServicesFree, the shared objects

#include <cstdint>
#include <vector>

class ProgramTest : public GLTest {
protected:
    void TearDown() override
    {
        FreeProgramObjects();
        GLTest::TearDown();
    }

    // Makes the objects of set that are not made yet, as the program does.
    static void MakeProgramObjects(uint32_t set) { ServicesMake(set); }

    // Every object the services made, the last made first.
    static void FreeProgramObjects() { ServicesFree(SERVICES_ALL); }

    // The board's next updates read these held buttons, one record each.
    // The board is first polled once with every button up, so a button held
    // at the end of the last script goes down again in this one.
    static void Script(const std::vector<uint8_t>& buttons)
    {
        qxp_SarrikRunScript({SarrikInput_t()});
        g_pIO->update();
        std::vector<SarrikInput_t> inputs(buttons.size());
        for (size_t i = 0; i < buttons.size(); i++) inputs[i].buttons = buttons[i];
        qxp_SarrikRunScript(inputs);
    }
};

#endif
