// The demonstration tree's cars and the rider, on the tree the build wrote:
// every car model stops a move made at road height from any side, and in
// the city, played headless through the stage frame, moving and parked
// cars meet a standing or a riding rider from behind, ahead and the side
// without swallowing it: the rider is never left inside a car's body and
// rides away within two seconds of starting to pedal.
#include "DemoCityRide.h"

#include "QXModelPlane.h"
#include "QXOptControl.h"
#include "RoadNetwork.h"
#include "Services.h"
#include "TriggerCars.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Frames of two seconds of the 16 ms stage frame.
const int kTwoSeconds = 125;

// The road the traffic cases drive: stage 1's road 63, whose first piece
// runs straight for more than 150.
const int kRoad = 63;

// One stage frame with the wheel offset from its centre and, when kick is
// set, a stroke of the pedals as a rider pedals (left and right in turn,
// every fourth frame).
void StageFrame(int frame, int wheel, bool kick, uint32_t& now, HDC dc)
{
    SarrikInput_t in;
    in.handle = static_cast<int16_t>(g_pConfig->GetCalibration()->steerCentre + wheel);
    if (kick && frame % 8 == 0) {
        in.lStep = 1;
        in.lDif = 220;
    } else if (kick && frame % 8 == 4) {
        in.rStep = 1;
        in.rDif = 220;
    }
    qxp_SarrikRunScript({in});
    g_pIO->update();
    qxu_LoopStart();
    g_pPlayScene->UpdatePlay(now);
    now += 16;
    qxu_LoopEnd(dc);
}

// Whether p (a rider's ground position) lies inside the collision body of
// a model placed at position and rotation: behind every one of its planes,
// one unit above the ground.
bool InsideBody(CQXModel* model, const CQXVector& position, const CQXVector& rotation, const CQXVector& p)
{
    CQXModelPlane body;
    body.CreateModel(model, position, rotation);
    CQXVector q(p.x, p.y, p.z + 1.0f);
    for (uint16_t i = 0; i < body.m_usPlaneNum; i++)
        if (body.m_pPlane[i].GetLength(q, 0) >= 0.0f) return false;
    return body.m_usPlaneNum > 0;
}

// How the rider meets a car: where it starts from the car (along the car's
// heading and to its right), the way it faces (its heading less the
// car's), the speed it rolls at until the car has met it (0: it stands)
// and the wheel it rides away with.
struct Meeting {
    const char* name;
    uint32_t row;   // the car's row (traffic or trigger-car table)
    float ahead, aside;
    float turn;
    float speed;
    int wheel;
};

}   // namespace

class CityCars : public CityRide {
protected:
    // Stage 1 with its intro walk over and no road starting a car.
    void StartStage1()
    {
        g_pPlayScene->StartStage1();
        g_pPlayScene->m_bIntroWalk = 0;
        for (int r = 0; r < TRAFFIC_ROAD_COUNT; r++) {
            g_aTrafficSegments[r].lastSpawn = m_now;
            g_aTrafficSegments[r].spawnDelay = 0xFFFFFFFFu;
        }
    }

    // The rider at the meeting's start from a car at position heading h,
    // on the ground of the car's road, facing as the meeting says.
    static void PutRiderBy(const Meeting& m, const CQXVector& position, float h)
    {
        const CQXVector fwd(dsin(h), -dcos(h), 0.0f), right(dcos(h), dsin(h), 0.0f);
        PutRiderInCity(position + fwd * m.ahead + right * m.aside);
        g_fHeading = h + m.turn;
    }

    // Frames of the meeting until met() holds (at most limit; a rolling
    // rider is kept at its speed until then), 30 more without pedalling,
    // then frames of pedalling until the rider stands 10 or more from where
    // it began to pedal, out of the car (at most two seconds). inside(p) tells whether p lies in the car's body. Answers
    // the frames of pedalling it took, or -1; *met is set when met() held.
    template <class Met, class Inside>
    int MeetAndRideAway(const Meeting& m, Met met, Inside inside, int limit, bool* hadMet)
    {
        int frame = 0, inRow = 0, mostInRow = 0;
        auto step = [&](bool kick) {
            StageFrame(frame++, kick ? m.wheel : 0, kick, m_now, m_dc);
            inRow = inside(g_vPlayerPos) ? inRow + 1 : 0;
            mostInRow = std::max(mostInRow, inRow);
        };
        *hadMet = false;
        for (int f = 0; f < limit && !*hadMet; f++) {
            if (m.speed > 0.0f) g_fSpeed = m.speed;
            step(false);
            *hadMet = met();
        }
        for (int f = 0; f < 30; f++) step(false);
        const CQXVector from = g_vPlayerPos;
        int away = -1;
        for (int f = 0; f < kTwoSeconds && away < 0; f++) {
            step(true);
            if (std::hypot(g_vPlayerPos.x - from.x, g_vPlayerPos.y - from.y) >= 10.0f && inRow == 0) away = f;
        }
        // A move into a car is made before the car tests it, so the rider
        // may stand in the body for the one frame of a hit; never longer.
        EXPECT_LE(mostInRow, 1) << "the rider stayed inside the car for " << mostInRow << " frames";
        return away;
    }
};

// ---- the models ------------------------------------------------------------------------

TEST_F(CityCars, EveryCarModelStopsAMoveAtRoadHeightFromEverySide)
{
    // At the cities' coordinates, a rider's move of 1.5 along the ground
    // the car stands on (where the rider's moves are tested) into the car
    // towards its middle, ending 0.5 inside its body, from each side and
    // corner; on the level, and on a ramp of the cities' steepest slope
    // (15 degrees) rising or falling towards a car that has not yet
    // pitched with it.
    const float* p = g_aTrafficSegments[kRoad].points;
    const CQXVector at(p[0], p[1], p[2]);
    CQXOptControl test;
    for (uint32_t kind = 0; kind < CAR_MODEL_COUNT; kind++)
        for (float slope : {0.0f, 15.0f, -15.0f})
            for (float heading : {0.0f, 90.0f, 248.0f})
                for (int side = 0; side < 8; side++) {
                    SCOPED_TRACE("kind " + std::to_string(kind) + " slope " + std::to_string(slope) + " heading " +
                                 std::to_string(heading) + " side " + std::to_string(side));
                    CQXModel* model = g_aCarModels[kind].model;
                    const CQXVector rotation(0.0f, 0.0f, heading);
                    const float a = heading + 45.0f * side;
                    const CQXVector way(dsin(a), -dcos(a), 0.0f);
                    // The ground at distance d from the middle along the way.
                    auto ground = [&](float d) {
                        CQXVector q = at + way * d;
                        q.z += d * dtan(slope);
                        return q;
                    };
                    // Where the way leaves the body (found in steps of 0.01).
                    float edge = 0.0f;
                    while (edge < 20.0f && InsideBody(model, at, rotation, ground(edge))) edge += 0.01f;
                    ASSERT_GT(edge, 2.0f);
                    ASSERT_LT(edge, 20.0f);
                    CQXModelPlane body;
                    body.CreateModel(model, at, rotation);
                    CQXVector from = ground(edge + 1.0f), to = ground(edge - 0.5f);
                    OPTControl_Init_t init = {&body, &to, &from};
                    test.UpdateInitilize();
                    ASSERT_EQ(test.CheckCollision(&init), 1);
                    // The side met faces the mover.
                    const CQXVector n = test.GetCollisionSlide()->push;
                    EXPECT_GT(n.x * way.x + n.y * way.y, 0.5f);
                }
}

// ---- the traffic ------------------------------------------------------------------------

TEST_F(CityCars, MovingCarsMeetTheRiderWithoutSwallowingIt)
{
    // The car starts on road 63 and drives its first piece; the rider
    // stands or rolls in its way.
    const Meeting cases[] = {
        {"standing, the car from behind", 0, 40, 0, 0, 0, 0},
        {"standing, the car ahead", 4, 40, 0, 180, 0, -110},
        {"standing, the car from the left", 11, 40, 0, 90, 0, 0},
        {"standing, the car from the right", 15, 40, 0, -90, 0, 0},
        {"standing off the car's middle", 18, 40, 2, 90, 0, 0},
        {"riding, the car from behind", 23, 40, 0, 0, 0.012f, 0},
        {"riding, the car ahead", 8, 60, 0, 180, 0.02f, -110},
        {"riding across the car's way", 13, 20, -8, 90, 0.02f, 0},
    };
    for (const Meeting& m : cases) {
        SCOPED_TRACE(m.name);
        StartStage1();
        TrafficCar_t* car = TakeFreeCar(g_aTrafficRows[m.row].list, &g_aTrafficSegments[kRoad]);
        ASSERT_NE(car, nullptr);
        PutRiderBy(m, car->position, car->rotation.z);
        bool met = false;
        const int away = MeetAndRideAway(
            m, [car] { return car->hit != 0; },
            [car](const CQXVector& q) {
                return InsideBody(car->model, car->position, CQXVector(car->rotation.x, 0, car->rotation.z), q);
            },
            300, &met);
        EXPECT_TRUE(met) << "the car never met the rider";
        EXPECT_GE(away, 0) << "the rider did not get away; speed " << g_fSpeed;
    }
}

// ---- the trigger cars --------------------------------------------------------------------

TEST_F(CityCars, TriggerCarsMeetARidingRiderWithoutSwallowingIt)
{
    // The first trigger car of stage 1's first layer: it pulls out (in
    // reverse, towards its back) once the rider is within 50. A trigger car
    // tests the rider's own move, so the rider rides into it.
    StartStage1();
    uint32_t row = 0;
    while (row < TRIGGER_CAR_ROW_COUNT && g_aTriggerCarRows[row].lists[0] == nullptr) row++;
    ASSERT_LT(row, TRIGGER_CAR_ROW_COUNT) << "stage 1 has no trigger car";
    const Meeting cases[] = {
        {"riding at its back as it pulls out", row, -30, 0, 0, 0.03f, 0},
        {"riding after its front", row, 30, 0, 180, 0.06f, -110},
        {"riding into its left side", row, 1, -12, 90, 0.03f, 0},
        {"riding into its right side", row, -1, 12, -90, 0.03f, 0},
    };
    for (const Meeting& m : cases) {
        SCOPED_TRACE(m.name);
        StartStage1();
        TriggerCar_t* car = &g_aTriggerCarRows[m.row].lists[0]->records[0];
        PutRiderBy(m, car->home, car->rotation.z);
        bool met = false;
        const int away = MeetAndRideAway(
            m, [] { return g_pModelControl->GetCollisionDirection() != 0; },
            [car](const CQXVector& q) { return InsideBody(car->model, car->position, car->rotation, q); }, 300,
            &met);
        EXPECT_TRUE(met) << "the car never met the rider";
        EXPECT_GE(away, 0) << "the rider did not get away; speed " << g_fSpeed;
    }
}
