// PlayFixture.h: the play scene run frame by frame in a test.
//
// PlayTest makes, in a fresh temporary working directory with a real GL
// context and through the program's services, what the play scene works
// with: the maths tables, the settings store, the sound, music and
// I/O-board objects (the board on a scripted input), the shared fade and
// the engine controls, with a stand-in for the game flow's calls
// (StandInFlow.h: no coin, no continue paid, the select choices 0). The
// audio output has no device: sounds run on the injected performance
// counter, which moves on with the frame clock (one count a millisecond).
// MakeScene writes the three small maps of the play world (unless told
// not to) and makes the play scene, which loads them, with a per-game reset.
// The road network's tables are static data that the traffic and the tests
// change (queues, spawn times, signal phases, junction branches, active
// routes): they are put back as they were at set-up once the scene is gone.
#ifndef PLAY_FIXTURE_H
#define PLAY_FIXTURE_H

#include "NewProcess.h"
#include "PlatformCounter.h"   // the sound counter a test moves on
#include "PlayWorldWriter.h"
#include "ProgramFixture.h"
#include "StandInFlow.h"

#include "Dashen.h"
#include "GameConfig.h"
#include "Lumeth.h"
#include "PlayScene.h"
#include "QXEffFade.h"
#include "QXMath.h"
#include "QXModelControl.h"
#include "RoadNetwork.h"
#include "Sarrik.h"
#include "SarrikScript.h"
#include "World.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

// A copy of the road network's tables, put back whole.
class RoadTables {
public:
    RoadTables()
    {
        std::copy(std::begin(g_aTrafficSegments), std::end(g_aTrafficSegments), m_segments);
        std::copy(std::begin(g_aTrafficJunctions), std::end(g_aTrafficJunctions), m_junctions);
        std::copy(std::begin(g_aTrafficLanes), std::end(g_aTrafficLanes), m_lanes);
        std::copy(std::begin(g_aTrafficRoutes), std::end(g_aTrafficRoutes), m_routes);
        std::copy(std::begin(g_aSignalGroups), std::end(g_aSignalGroups), m_groups);
    }
    void Restore() const
    {
        std::copy(std::begin(m_segments), std::end(m_segments), g_aTrafficSegments);
        std::copy(std::begin(m_junctions), std::end(m_junctions), g_aTrafficJunctions);
        std::copy(std::begin(m_lanes), std::end(m_lanes), g_aTrafficLanes);
        std::copy(std::begin(m_routes), std::end(m_routes), g_aTrafficRoutes);
        std::copy(std::begin(m_groups), std::end(m_groups), g_aSignalGroups);
    }

private:
    TrafficSegment_t m_segments[TRAFFIC_ROAD_COUNT];
    TrafficJunction_t m_junctions[TRAFFIC_ROAD_COUNT];
    TrafficLane_t m_lanes[TRAFFIC_ROAD_COUNT];
    TrafficRoute_t m_routes[TRAFFIC_ROUTE_COUNT];
    TrafficSignalGroup_t m_groups[TRAFFIC_SIGNAL_GROUP_COUNT];
};

class PlayTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        qxt_StartAsNewProcess();
        qxp_SetTestCounter(m_now, 1000);
        MakeProgramObjects(SERVICE_MATHS | SERVICE_FADE | SERVICE_SETTINGS | SERVICE_CONTROLS | SERVICE_DEVICES);
        g_pIO->openInterface();
        qxp_SarrikRunScript({});
        g_bFreeze = 0;
    }

    void TearDown() override
    {
        FreePlayScene();   // the traffic frees its road queues
        m_roads.Restore();
        qxp_SarrikEndScript();
        ProgramTest::TearDown();
        qxp_UseRealCounter();
    }

    // The play world on disk (when asked), then the play scene with its
    // per-game reset (a scene made before is deleted first).
    CPlayScene* MakeScene(bool writeWorld = true)
    {
        if (writeWorld) qxt_WritePlayWorld();
        MakePlayScene();
        g_pPlayScene->ResetGame();
        return g_pPlayScene;
    }

    // Stage frames from m_now on, m_step ms apart, until one answers other
    // than 0 (at most limit frames); answers that answer, or -1.
    int RunUntilAnswer(int limit)
    {
        for (int i = 0; i < limit; i++) {
            int a = g_pPlayScene->UpdatePlay(m_now);
            Wait(m_step);
            if (a != 0) return a;
        }
        return -1;
    }

    // The rider standing at p (its last move ends where it started).
    static void PutRider(const CQXVector& p)
    {
        g_vPlayerPos = p;
        g_pModelControl->SetTarget_Clear(p);
    }

    // The rider's last move from a to b, ending at b.
    static void MoveRider(const CQXVector& a, const CQXVector& b)
    {
        g_pModelControl->SetTarget_Clear(a);
        g_pModelControl->SetTarget(b);
        g_vPlayerPos = b;
    }

    // Moves the clock and the sound counter on by ms.
    void Wait(uint32_t ms)
    {
        m_now += ms;
        qxp_AdvanceTestCounter(ms);
    }

    StandInFlow m_flow;        // what the play scene asks of the game flow
    RoadTables m_roads;        // the road network as it was at set-up
    uint32_t m_now = 100000;   // the frame clock's milliseconds
    uint32_t m_step = 16;      // one frame tick
};

#endif
