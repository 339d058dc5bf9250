// Play on the demonstration city, headless through the stage frame: the
// passers-by animate and run off before the rider, the traffic keeps to its
// signals and its queues, the arrow and the mini-map show the way while a
// parcel is carried, and deliveries bring the score of stage 1 past its
// target so the stage frame answers cleared.
#include "DemoCityRide.h"

#include "DeliveryOrder.h"
#include "DeliveryQueue.h"
#include "Hud.h"
#include "People.h"
#include "RoadNetwork.h"

#include <map>

namespace {

// One stage frame with the given input; the frame's answer.
int StageFrame(const SarrikInput_t& in, uint32_t& now, HDC dc)
{
    qxp_SarrikRunScript({in});
    g_pIO->update();
    qxu_LoopStart();
    const int answer = g_pPlayScene->UpdatePlay(now);
    now += 16;
    qxu_LoopEnd(dc);
    return answer;
}

SarrikInput_t Still()
{
    SarrikInput_t in;
    in.handle = static_cast<int16_t>(g_pConfig->GetCalibration()->steerCentre);
    return in;
}

// The first sender of the current layer not yet in the given list.
const Pedestrian_t* NextSender(const std::vector<const Pedestrian_t*>& used)
{
    for (uint32_t r = 0; r < PEOPLE_SENDER_ROWS; r++) {
        const ObjectList_t<Pedestrian_t>* list = g_aSenderRows[r].list;
        for (uint32_t i = 0; list != nullptr && i < list->count; i++) {
            const Pedestrian_t* p = &list->records[i];
            bool seen = false;
            for (const Pedestrian_t* u : used) seen = seen || u == p;
            if (!seen) return p;
        }
    }
    return nullptr;
}

// Rows of the mini-map's window (510, 135, 120 x 200 from the top left of
// the 640 x 480 screen) whose left and right edges are drawn white, in the
// frame just drawn.
int MiniMapFrameRows()
{
    std::vector<unsigned char> px(120 * 200 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(510, 480 - 135 - 200, 120, 200, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    int rows = 0;
    for (int y = 0; y < 200; y++) {
        const unsigned char* l = &px[(y * 120 + 1) * 3];
        const unsigned char* r = &px[(y * 120 + 118) * 3];
        rows += l[0] > 240 && l[1] > 240 && l[2] > 240 && r[0] > 240 && r[1] > 240 && r[2] > 240;
    }
    return rows;
}

// Pixels inside the mini-map's frame that are not black: the map picture.
int MiniMapPicturePixels()
{
    std::vector<unsigned char> px(100 * 180 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(520, 480 - 145 - 180, 100, 180, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    int lit = 0;
    for (size_t i = 0; i < px.size(); i += 3) lit += px[i] + px[i + 1] + px[i + 2] > 60;
    return lit;
}

}   // namespace

class CityPlay : public CityRide {
protected:
    // The drawing state the cabinet's boot sets (blending and the alpha
    // test on), so the head-up display's pictures show as in the game.
    void SetUp() override
    {
        CityRide::SetUp();
        if (!HasFatalFailure()) qx_Game_init();
    }

    // Frames of the stage until done() holds or n frames have run; the
    // answer of the last frame in *answer.
    template <class Done>
    bool Frames(int n, Done done, int* answer = nullptr)
    {
        for (int f = 0; f < n && !done(); f++) {
            const int a = StageFrame(Still(), m_now, m_dc);
            if (answer != nullptr) *answer = a;
        }
        return done();
    }

    // Picks up the parcel of a sender by standing at its kerb.
    bool PickUp(const Pedestrian_t* sender)
    {
        PutRiderInCity(CQXVector(sender->home.x, sender->home.y, QXD_GROUND_Z));
        return Frames(600, [] { return g_pDeliveryQueue->GetCurrentOrder() != nullptr; }) &&
               Frames(1200, [] { return g_pPlayScene->m_bDeliveryCountdown != 0; });
    }
};

// ---- people ------------------------------------------------------------------------

TEST_F(CityPlay, PassersByAnimateNearTheRiderAndRunOffBeforeIt)
{
    g_pPlayScene->StartStage1();
    g_pPlayScene->m_bIntroWalk = 0;
    // The first passer-by of the map.
    Pedestrian_t* passer = nullptr;
    int passers = 0;
    for (uint32_t r = 0; r < PEOPLE_PASSER_ROWS; r++)
        if (g_aPasserRows[r].list != nullptr) {
            passers += static_cast<int>(g_aPasserRows[r].list->count);
            if (passer == nullptr && g_aPasserRows[r].list->count > 0) passer = &g_aPasserRows[r].list->records[0];
        }
    ASSERT_NE(passer, nullptr) << "the map has no passer-by";
    EXPECT_GE(passers, 10);
    const CQXVector home = passer->home;

    // The rider stops 20 away: the passer-by stays home and plays its
    // animation.
    PutRiderInCity(CQXVector(home.x - 20.0f, home.y, QXD_GROUND_Z));
    std::vector<uint32_t> framesSeen;
    Frames(300, [&] {
        if (framesSeen.empty() || framesSeen.back() != passer->frame) framesSeen.push_back(passer->frame);
        return false;
    });
    EXPECT_GE(framesSeen.size(), 3u) << "the passer-by stands still";
    EXPECT_LT(std::hypot(passer->position.x - home.x, passer->position.y - home.y), 1.0f);

    // The rider right beside it: it runs off along the ground.
    PutRiderInCity(CQXVector(home.x - 3.0f, home.y, QXD_GROUND_Z));
    float farthest = 0.0f;
    int running = 0;
    Frames(120, [&] {
        running += passer->state == PERSON_RUN;
        if (passer->visible) farthest = std::fmax(farthest, std::hypot(passer->position.x - home.x,
                                                                       passer->position.y - home.y));
        return false;
    });
    EXPECT_GT(running, 0) << "the passer-by never ran";
    EXPECT_GT(farthest, 8.0f) << "the passer-by stayed where it stood";
    EXPECT_FALSE(qxd_InBuilding(qxd_CityBuildings(1), passer->position.x, passer->position.y))
        << "the passer-by ran into a building";
}

// ---- traffic ----------------------------------------------------------------------

TEST_F(CityPlay, CarsStopAtRedSignalsPassAtGreenAndKeepTheirDistance)
{
    g_pPlayScene->StartStage1();
    g_pPlayScene->m_bIntroWalk = 0;
    std::map<const TrafficCar_t*, uint32_t> lastState;
    int redStops = 0, greenPasses = 0, queued = 0, pairs = 0;
    float closest = 1e9f;
    for (int f = 0; f < 2400; f++) {
        StageFrame(Still(), m_now, m_dc);
        for (int road = 0; road < TRAFFIC_ROAD_COUNT; road++) {
            const TrafficSegment_t& seg = g_aTrafficSegments[road];
            const TrafficJunction_t& j = g_aTrafficJunctions[road];
            if (seg.queue == nullptr || seg.queue->IsEmpty()) continue;
            const TrafficCar_t* front = seg.queue->Front();
            if (front->state == TRAFFIC_CAR_WAITING && j.enabled == 0) {
                // Stopped at the road's end, before the junction.
                ++redStops;
                ASSERT_EQ(front->speed, 0.0f) << "road " << road << " frame " << f;
                const float* p = seg.points;
                const uint32_t n = CountTrafficPoints(p);
                const float d = std::hypot(front->position.x - p[3 * n - 3], front->position.y - p[3 * n - 2]);
                ASSERT_LT(d, 20.0f) << "road " << road << ": the waiting car stands " << d << " from its end";
            }
            // Every car behind another keeps a car length at least.
            for (uint32_t k = 1; k < seg.queue->count; k++) {
                const TrafficCar_t* a = seg.queue->At(k - 1);
                const TrafficCar_t* b = seg.queue->At(k);
                if (b->state != TRAFFIC_CAR_DRIVING || a->state == TRAFFIC_CAR_TURNING) continue;
                ++pairs;
                const float d = std::hypot(a->position.x - b->position.x, a->position.y - b->position.y);
                closest = std::fmin(closest, d);
                ASSERT_GT(d, b->length) << "road " << road << ": a car runs into the one ahead at frame " << f;
                if (a->state == TRAFFIC_CAR_WAITING && b->speed == 0.0f) ++queued;
            }
        }
        // A car that waited last frame and turns now left through a green junction.
        for (uint32_t r = 0; r < TRAFFIC_ROW_COUNT; r++) {
            const ObjectList_t<TrafficCar_t>* list = g_aTrafficRows[r].list;
            for (uint32_t i = 0; list != nullptr && i < list->count; i++) {
                const TrafficCar_t& car = list->records[i];
                auto was = lastState.find(&car);
                if (was != lastState.end() && was->second == TRAFFIC_CAR_WAITING && car.state == TRAFFIC_CAR_TURNING) {
                    // The junction it left: the road whose branch connector it follows.
                    bool green = false, found = false;
                    for (int road = 0; road < TRAFFIC_ROAD_COUNT && !found; road++) {
                        const TrafficJunction_t& j = g_aTrafficJunctions[road];
                        for (uint32_t b = 0; b < j.count && !found; b++) {
                            const float* c = j.branch[b].points;
                            if (c != nullptr && car.cursor >= c && car.cursor < c + 3 * CountTrafficPoints(c) + 3) {
                                found = true;
                                green = j.enabled != 0;
                            }
                        }
                    }
                    ASSERT_TRUE(found) << "a car turns on no connector";
                    ASSERT_TRUE(green) << "a car left through a red junction at frame " << f;
                    ++greenPasses;
                }
                lastState[&car] = car.state;
            }
        }
    }
    std::printf("red stops %d, green passes %d, queued behind a waiting car %d, pairs %d, closest %.1f\n",
                redStops, greenPasses, queued, pairs, closest);
    EXPECT_GT(redStops, 0) << "no car ever waited at a red signal";
    EXPECT_GT(greenPasses, 3) << "no car passed a green signal";
    EXPECT_GT(queued, 0) << "no car queued behind a waiting one";
}

// ---- the way to the receiver --------------------------------------------------------

TEST_F(CityPlay, TheArrowPointsAtTheReceiverAndTheMiniMapShowsWhileCarrying)
{
    g_pPlayScene->StartStage1();
    g_pPlayScene->m_bIntroWalk = 0;
    const Pedestrian_t* sender = NextSender({});
    ASSERT_NE(sender, nullptr);
    // Free, the rider sees no mini-map; carrying, its framed window shows.
    Frames(90, [] { return false; });
    EXPECT_LT(MiniMapFrameRows(), 20) << "a mini-map shows while nothing is carried";
    ASSERT_TRUE(PickUp(sender)) << "no delivery started";
    StageFrame(Still(), m_now, m_dc);
    if (std::getenv("QXD_CITY_SHOTS")) SaveFrame(std::string(std::getenv("QXD_CITY_SHOTS")) + "/carry.tga");
    EXPECT_GT(MiniMapFrameRows(), 150) << "no mini-map while carrying";
    EXPECT_GT(MiniMapPicturePixels(), 100 * 180 / 2) << "the mini-map's window shows no map";
    EXPECT_NE(g_pHud->m_nArrowMode, static_cast<uint32_t>(HUD_ARROW_OFF));

    // From points all round the receiver the arrow (along +y before its
    // heading turns it about z) points at it.
    const CQXVector to = g_pDeliveryQueue->GetCurrentOrder()->destination;
    for (int a = 0; a < 8; a++) {
        const float angle = 0.25f * 3.14159265f * a;
        CQXVector at(to.x + 500.0f * std::cos(angle), to.y + 500.0f * std::sin(angle), QXD_GROUND_Z);
        PutRiderInCity(at);
        StageFrame(Still(), m_now, m_dc);
        ASSERT_NE(g_pDeliveryQueue->GetCurrentOrder(), nullptr);
        const float h = GetDestinationHeading() * 3.14159265f / 180.0f;
        const float ax = -std::sin(h), ay = std::cos(h);
        const float wx = to.x - g_vPlayerPos.x, wy = to.y - g_vPlayerPos.y;
        const float cosine = (ax * wx + ay * wy) / std::hypot(wx, wy);
        EXPECT_GT(cosine, std::cos(5.0f * 3.14159265f / 180.0f)) << "from " << a * 45 << " degrees round the receiver";
    }
}

// ---- clearing stage 1 -----------------------------------------------------------------

// The rider is put at each sender's kerb and then at its receiver in turn
// (no ride between them): the values the city gives its parcels bring the
// score past the stage's target within a handful of deliveries, and the
// stage frame then answers cleared.
TEST_F(CityPlay, DeliveriesBringStage1PastItsTargetAndTheStageClears)
{
    g_pPlayScene->StartStage1();
    g_pPlayScene->m_bIntroWalk = 0;
    std::vector<const Pedestrian_t*> used;
    int answer = 0;
    for (int round = 0; round < 12 && answer == 0; round++) {
        const Pedestrian_t* sender = NextSender(used);
        ASSERT_NE(sender, nullptr) << "no sender left after " << used.size();
        used.push_back(sender);
        ASSERT_TRUE(PickUp(sender)) << "sender " << used.size() << " gave no parcel";
        const int before = g_pPlayScene->m_nDeliveries;
        const CQXVector to = g_pDeliveryQueue->GetCurrentOrder()->destination;
        PutRiderInCity(CQXVector(to.x, to.y, QXD_GROUND_Z));
        ASSERT_TRUE(Frames(1500, [&] { return g_pPlayScene->m_nDeliveries > before; })) << "the receiver took no parcel";
        // The score tallies in while the receiver walks off (the next sender
        // waits until it has gone); past the target the stage fades out.
        const Pedestrian_t& receiver = g_aReceiverRows[sender->linkType - 9001].list->records[sender->linkIndex];
        int frames = 0;
        Frames(
            4000, [&] {
                ++frames;
                return answer != 0 || (receiver.busy == 0 && receiver.state == PERSON_IDLE && g_pPlayScene->m_bTally == 0);
            },
            &answer);
        std::printf("delivery %d: score %d of %d, %d frames until the receiver had gone %.0f away\n",
                    g_pPlayScene->m_nDeliveries, g_pPlayScene->m_nScore, g_pPlayScene->m_nTargetScore, frames,
                    std::hypot(receiver.target.x - to.x, receiver.target.y - to.y));
        if (g_pPlayScene->m_nScore > g_pPlayScene->m_nTargetScore)
            Frames(
                600, [&] { return answer != 0; }, &answer);
    }
    EXPECT_GT(g_pPlayScene->m_nScore, g_pPlayScene->m_nTargetScore);
    EXPECT_EQ(answer, 2) << "the stage frame never answered cleared";
}
