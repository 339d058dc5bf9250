// ProgramFixture.h: the program's shared objects in a test, made and freed
// through the program's own services.
//
// ProgramTest is the GL test (a real context in a fresh temporary working
// directory) whose objects come from the services the program itself runs:
// MakeProgramObjects makes the ones a test asks for (ServiceSet_e bits) in
// the start-up's order, and FreeProgramObjects, run after every test, takes
// them down in the shutdown's order: the game flow a test made (its scenes
// and the engine controls with it), then every object the services made.
// A test program of many cases thus starts each case as a new process does.
#ifndef PROGRAM_FIXTURE_H
#define PROGRAM_FIXTURE_H

#include "GLContext.h"

#include "GameFlow.h"   // g_pGameFlow
#include "Services.h"   // ServicesMake, ServicesFree, the shared objects

#include <cstdint>

class ProgramTest : public GLTest {
protected:
    void TearDown() override
    {
        FreeProgramObjects();
        GLTest::TearDown();
    }

    // Makes the objects of set that are not made yet, as the program does.
    static void MakeProgramObjects(uint32_t set) { ServicesMake(set); }

    // The game flow (with its scenes and the engine controls), then every
    // object the services made, in the program's shutdown order.
    static void FreeProgramObjects()
    {
        delete g_pGameFlow;
        g_pGameFlow = nullptr;
        ServicesFree(SERVICES_ALL);
    }
};

#endif
