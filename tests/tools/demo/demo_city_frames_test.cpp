// The map passes of the demonstration city drawn in batches draw what they
// draw mesh by mesh, pixel for pixel, and leave GL as they find it the same
// way: stage 1 is ridden with the autopilot of the recorded rides from the
// start points in turn, in the game's engine set-up, and at frames where
// cars or people are in view (streets with their kerbs, crossings and
// buildings near and far, the places the play objects stand in) the
// frame's world (sky, near and far passes, alpha pass) is drawn again under
// the frame's camera mesh by mesh, batched and mesh by mesh once more. With
// the traffic and the people drawn after it, rows with nothing in view skip
// their skins when batched drawing is on, and the frame must not change.
// Drawing opaque geometry nearest first (the map's batches, the sky after
// the opaque map) must not change a pixel either: at fixed frames of rides
// on both stages the frame (sky, near, far and alpha passes, trains,
// traffic, people and the head-up display) is drawn in the walk's order,
// nearest first and in the walk's order again, and all three must match.
#include "PlayFixture.h"

#include "FileWrite.h"
#include "RideAutopilot.h"

#include "Services.h"
#include "People.h"
#include "PlayGlobals.h"
#include "Player.h"
#include "PlayScene.h"
#include "QXEffDraw25D.h"
#include "QXFont.h"
#include "QXFontEx.h"
#include "QXGL.h"
#include "QXTextureData.h"
#include "Hud.h"
#include "Traffic.h"
#include "World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const int kRideFrames = 600;   // frames of a ride
const int kShots = 6;          // frames compared at most per ride
const int kShotGap = 60;       // frames at least between two kept frames
const int kStarts = 8;         // start points tried
// The frames of a ride drawn again in both orders.
const int kFixedFrames[] = {45, 150, 255, 360, 465, 570};

// One kept frame: its number and its pixels.
struct Shot {
    int frame;
    std::vector<unsigned char> px;
};

// What the rides compared.
struct Ride {
    std::vector<Shot> shots;
    bool cars = false;     // a kept frame shows a car
    bool people = false;   // a kept frame shows a person
};

int CarsInView()
{
    int n = 0;
    for (uint32_t r = 0; r < TRAFFIC_ROW_COUNT; r++) {
        const ObjectList_t<TrafficCar_t>* list = g_aTrafficRows[r].list;
        for (uint32_t i = 0; list != nullptr && g_aTrafficRows[r].model != nullptr && i < list->count; i++)
            n += list->records[i].visible != 0;
    }
    return n;
}

int PeopleInView()
{
    int n = 0;
    auto count = [&](const PeopleRow_t* rows, uint32_t rowCount) {
        for (uint32_t r = 0; r < rowCount; r++) {
            const ObjectList_t<Pedestrian_t>* list = rows[r].list;
            for (uint32_t i = 0; list != nullptr && i < list->count; i++)
                n += list->records[i].visible != 0 && list->records[i].model != nullptr;
        }
    };
    count(g_aPasserRows, PEOPLE_PASSER_ROWS);
    count(g_aSenderRows, PEOPLE_SENDER_ROWS);
    count(g_aReceiverRows, PEOPLE_RECEIVER_ROWS);
    return n;
}

std::vector<unsigned char> ReadFrame()
{
    std::vector<unsigned char> px(640 * 480 * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

}   // namespace

// GL's state as a map pass leaves it, for comparing.
struct PassState {
    float colour[4], normal[3], uv[4];
    GLint texture, depth;
    GLboolean cull, texturing, colourArray;
    bool operator==(const PassState& o) const
    {
        return std::memcmp(colour, o.colour, sizeof colour) == 0 && std::memcmp(normal, o.normal, sizeof normal) == 0 &&
               std::memcmp(uv, o.uv, sizeof uv) == 0 && texture == o.texture && depth == o.depth && cull == o.cull &&
               texturing == o.texturing && colourArray == o.colourArray;
    }
};

PassState ReadPassState()
{
    PassState s;
    glGetFloatv(GL_CURRENT_COLOR, s.colour);
    glGetFloatv(GL_CURRENT_NORMAL, s.normal);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, s.uv);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.depth);
    s.cull = glIsEnabled(GL_CULL_FACE);
    s.texturing = glIsEnabled(GL_TEXTURE_2D);
    s.colourArray = glIsEnabled(GL_COLOR_ARRAY);
    return s;
}

class CityFrames : public PlayTest {
protected:
    // The game's globals and engine set-up (its fonts on the tree), then
    // the play scene on the tree the generator wrote.
    void SetUp() override
    {
        PlayTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(qxt_LinkDemoTree(QX_DEMO_TREE)) << "no demonstration tree at " << QX_DEMO_TREE;
        MakeProgramObjects(SERVICES_ENGINE);
        MakeScene(false);
    }

    void TearDown() override
    {
        qx_SetBatchedDrawing(1);
        qx_SetNearestFirst(1);
        PlayTest::TearDown();
    }

    // The frame just run at time t drawn again whole, opaque geometry
    // nearest first or in the walk's order: the world (whose trains are put
    // back where the frame left them), the traffic, the people and the
    // head-up display.
    Shot DrawFrame(int frame, uint32_t t, bool nearestFirst)
    {
        qx_SetNearestFirst(nearestFirst ? 1 : 0);
        Train_t trains[WORLD_TRAIN_COUNT];
        CQXVector positions[WORLD_TRAIN_COUNT];
        for (int i = 0; i < WORLD_TRAIN_COUNT; i++) {
            trains[i] = g_aTrains[i];
            if (g_aTrains[i].position != nullptr) positions[i] = *g_aTrains[i].position;
        }
        const CQXVector eye = g_vCameraEye;
        g_vCameraEye.z -= g_vCameraOffset.z;   // the world adds it as it draws
        qxu_LoopStart();
        qxu_LookAt(g_vCameraEye.x, g_vCameraEye.y, g_vCameraEye.z, g_vCameraTarget.x, g_vCameraTarget.y,
                   g_vCameraTarget.z, 0.0, 0.0, 1.0);
        g_pWorld->Draw();
        g_pTraffic->DrawRows();
        g_pPeople->DrawRows();
        g_pHud->DrawAll(t);
        g_vCameraEye = eye;
        for (int i = 0; i < WORLD_TRAIN_COUNT; i++) {
            g_aTrains[i].cursor = trains[i].cursor;
            if (g_aTrains[i].position != nullptr) *g_aTrains[i].position = positions[i];
        }
        qx_SetNearestFirst(1);
        return {frame, ReadFrame()};
    }

    // Rides a stage from start point start on the autopilot; at the fixed
    // frames the frame is drawn again in the walk's order, nearest first
    // and in the walk's order once more, and all must match.
    void RideInBothOrders(int stage, int start, Ride& ride)
    {
        if (stage == 1)
            g_pPlayScene->StartStage1();
        else
            g_pPlayScene->StartStage2();
        g_pWorld->SetupStartAt(start);
        g_pPlayScene->m_bIntroWalk = 0;
        g_pPlayScene->m_bTimeCountdown = 1;
        g_pPlayer->UnlockInput();
        qxd_Autopilot pilot;
        const int map = static_cast<int>(g_pWorld->m_nCurrentMap);
        size_t next = 0;
        for (int f = 0; next < sizeof kFixedFrames / sizeof kFixedFrames[0]; f++, m_clock += 16) {
            const qxt_HisRecord r = qxd_AutopilotSample(pilot, map, false, static_cast<uint32_t>(f));
            g_bLAccelDif = r.lDif;
            g_bLAccel = r.lStep;
            g_bRAccelDif = r.rDif;
            g_bRAccel = r.rStep;
            g_bHandle = r.handle;
            g_bBrake = r.brake;
            qxu_LoopStart();
            g_pPlayScene->UpdatePlay(m_clock);
            if (f == kFixedFrames[next]) {
                next++;
                ride.cars = ride.cars || CarsInView() > 0;
                ride.people = ride.people || PeopleInView() > 0;
                const Shot walk = DrawFrame(f, m_clock, false);
                const Shot nearest = DrawFrame(f, m_clock, true);
                const Shot again = DrawFrame(f, m_clock, false);
                ExpectSame(walk, again, start);
                ExpectSame(walk, nearest, start);
                ride.shots.push_back(nearest);
            }
            qxu_LoopEnd(m_dc);
        }
    }

    // The world of the frame just run (and with objects, its cars and
    // people after it), drawn again under its camera with batched drawing
    // on or off: its pixels and the state left.
    Shot DrawWorld(int frame, bool batched, PassState& state)
    {
        qx_SetBatchedDrawing(batched ? 1 : 0);
        const CQXVector eye = g_vCameraEye;
        g_vCameraEye.z -= g_vCameraOffset.z;   // the world adds it as it draws
        qxu_LoopStart();
        qxu_LookAt(g_vCameraEye.x, g_vCameraEye.y, g_vCameraEye.z, g_vCameraTarget.x, g_vCameraTarget.y,
                   g_vCameraTarget.z, 0.0, 0.0, 1.0);
        g_pWorld->Draw();
        if (m_objects) {
            g_pTraffic->DrawRows();
            g_pPeople->DrawRows();
        }
        g_vCameraEye = eye;
        state = ReadPassState();
        qx_SetBatchedDrawing(1);
        return {frame, ReadFrame()};
    }

    // Rides stage 1 from start point start on the autopilot; at frames
    // where cars or people show (at most kShots, kShotGap apart) the world
    // is drawn mesh by mesh, batched and mesh by mesh again, and both
    // batched results must match the mesh-by-mesh ones.
    void RideStage(int start, Ride& ride)
    {
        g_pPlayScene->StartStage1();
        g_pWorld->SetupStartAt(start);
        g_pPlayScene->m_bIntroWalk = 0;
        g_pPlayScene->m_bTimeCountdown = 1;
        g_pPlayer->UnlockInput();
        qxd_Autopilot pilot;
        const int map = static_cast<int>(g_pWorld->m_nCurrentMap);
        int last = -kShotGap;
        for (int f = 0; f < kRideFrames && (int)ride.shots.size() < kShots; f++, m_clock += 16) {
            const qxt_HisRecord r = qxd_AutopilotSample(pilot, map, false, static_cast<uint32_t>(f));
            g_bLAccelDif = r.lDif;
            g_bLAccel = r.lStep;
            g_bRAccelDif = r.rDif;
            g_bRAccel = r.rStep;
            g_bHandle = r.handle;
            g_bBrake = r.brake;
            qxu_LoopStart();
            g_pPlayScene->UpdatePlay(m_clock);
            const int cars = CarsInView(), people = PeopleInView();
            if ((cars > 0 || people > 0) && f - last >= kShotGap) {
                last = f;
                ride.cars = ride.cars || cars > 0;
                ride.people = ride.people || people > 0;
                PassState oneByOne, batched, again;
                const Shot a = DrawWorld(f, false, oneByOne);
                const Shot b = DrawWorld(f, true, batched);
                const Shot c = DrawWorld(f, false, again);
                ExpectSame(a, b, start);
                ExpectSame(c, b, start);
                EXPECT_TRUE(batched == oneByOne) << "start " << start << " frame " << f;
                EXPECT_TRUE(batched == again) << "start " << start << " frame " << f;
                ride.shots.push_back(b);
            }
            qxu_LoopEnd(m_dc);
        }
    }

    static void ExpectSame(const Shot& a, const Shot& b, int start)
    {
        size_t differ = 0, firstAt = 0;
        for (size_t k = 0; k < a.px.size(); k += 4)
            if (std::memcmp(&a.px[k], &b.px[k], 4) != 0 && differ++ == 0) firstAt = k / 4;
        EXPECT_EQ(differ, 0u) << "start " << start << " frame " << a.frame << ": " << differ
                              << " pixels differ, the first at (" << firstAt % 640 << ", " << firstAt / 640 << ")";
    }

    uint32_t m_clock = 100000;
    bool m_objects = false;   // the frames drawn again show the cars and people too
};

TEST_F(CityFrames, BatchedMapPassesDrawWhatMeshByMeshDrawingDraws)
{
    // From the start points in turn until the frames compared showed both
    // cars and people.
    Ride ride;
    for (int start = 0; start < kStarts && !(ride.cars && ride.people); start++) {
        ride.shots.clear();
        RideStage(start, ride);
    }
    EXPECT_TRUE(ride.cars) << "no frame compared showed a car";
    EXPECT_TRUE(ride.people) << "no frame compared showed a person";
}

TEST_F(CityFrames, RowsWithNothingInViewSkipTheirSkinsAndTheFrameStays)
{
    // The world with the traffic's and the people's rows drawn after it.
    m_objects = true;
    Ride ride;
    for (int start = 0; start < kStarts && !(ride.cars && ride.people); start++) {
        ride.shots.clear();
        RideStage(start, ride);
    }
    EXPECT_TRUE(ride.cars) << "no frame compared showed a car";
    EXPECT_TRUE(ride.people) << "no frame compared showed a person";
}

TEST_F(CityFrames, NearestFirstFramesOfBothStagesMatchTheWalksOrder)
{
    for (int stage = 1; stage <= 2; stage++) {
        SCOPED_TRACE(stage == 1 ? "stage 1" : "stage 2");
        // From the start points in turn until the frames compared showed
        // both cars and people.
        Ride ride;
        for (int start = 0; start < kStarts && !(ride.cars && ride.people); start++)
            RideInBothOrders(stage, start, ride);
        EXPECT_TRUE(ride.cars) << "no frame compared showed a car";
        EXPECT_TRUE(ride.people) << "no frame compared showed a person";
    }
}
