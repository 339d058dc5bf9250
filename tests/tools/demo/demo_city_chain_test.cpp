// The deliveries of the demonstration cities as a player meets them, on the
// tree the build wrote and played through the stage frame: from whichever
// start a stage begins at, its first sender leads into a chain in which
// every receiver has the next sender beside it, so a rider who stops to
// deliver is handed the next parcel without riding on; the chain holds more
// deliveries than a stage needs, its receivers keep to the short rides of
// the placement rules, and the first three parcels' points pass the stage's
// target.
#include "DemoCityRide.h"

#include "CityLayout.h"
#include "CityPlaces.h"

#include "DeliveryOrder.h"
#include "DeliveryQueue.h"
#include "People.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Deliveries a chain holds beyond the three a stage needs at its values.
const int kStageDeliveries = 3;
const int kChainDeliveries = kStageDeliveries + 1;

struct Person {
    const Pedestrian_t* record;
    uint32_t type;
};

std::vector<Person> Senders()
{
    std::vector<Person> out;
    for (uint32_t r = 0; r < PEOPLE_SENDER_ROWS; r++)
        for (uint32_t i = 0; g_aSenderRows[r].list != nullptr && i < g_aSenderRows[r].list->count; i++)
            out.push_back({&g_aSenderRows[r].list->records[i], g_aSenderRows[r].type});
    return out;
}

std::vector<Person> Receivers()
{
    std::vector<Person> out;
    for (uint32_t r = 0; r < PEOPLE_RECEIVER_ROWS; r++)
        for (uint32_t i = 0; g_aReceiverRows[r].list != nullptr && i < g_aReceiverRows[r].list->count; i++)
            out.push_back({&g_aReceiverRows[r].list->records[i], g_aReceiverRows[r].type});
    return out;
}

float Apart(const CQXVector& a, const CQXVector& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The sender nearest to p and how far it is.
const Pedestrian_t* NearestSender(const CQXVector& p, float* distance)
{
    const Pedestrian_t* best = nullptr;
    *distance = 1e30f;
    for (const Person& s : Senders())
        if (Apart(s.record->home, p) < *distance) {
            *distance = Apart(s.record->home, p);
            best = s.record;
        }
    return best;
}

const Pedestrian_t* ReceiverOf(const Pedestrian_t& sender)
{
    if (sender.linkType < 9001 || sender.linkType > 9036) return nullptr;
    const ObjectList_t<Pedestrian_t>* list = g_aReceiverRows[sender.linkType - 9001].list;
    return list != nullptr && sender.linkIndex < list->count ? &list->records[sender.linkIndex] : nullptr;
}

// A stage's chain, from the sender nearest the start point: each sender
// with its receiver, each next sender the one nearest that receiver.
struct Link {
    const Pedestrian_t* sender;
    const Pedestrian_t* receiver;
    float gap;   // from the previous receiver to this sender
};

std::vector<Link> Chain(const qxd_StartPoint& start, int length)
{
    std::vector<Link> out;
    float gap = 0.0f;
    const Pedestrian_t* sender = NearestSender(CQXVector(start.x, start.y, QXD_GROUND_Z), &gap);
    gap = 0.0f;   // the first is met on the way, not after a delivery
    for (int n = 0; n < length && sender != nullptr; n++) {
        const Pedestrian_t* receiver = ReceiverOf(*sender);
        if (receiver == nullptr) break;
        out.push_back({sender, receiver, gap});
        sender = NearestSender(receiver->home, &gap);
    }
    return out;
}

void StartStage(int stage)
{
    if (stage == 1) g_pPlayScene->StartStage1();
    else g_pPlayScene->StartStage2();
    g_pPlayScene->m_bIntroWalk = 0;
}

// The street whose middle line passes nearest to p, with the foot of p on
// that line and how far p is from it.
struct Foot {
    int street;
    float x, y, distance;
};

Foot NearestStreet(int map, const CQXVector& p)
{
    const qxd_City& c = qxd_CityOf(map);
    Foot best = {-1, p.x, p.y, 1e30f};
    for (size_t k = 0; k < c.streets.size(); k++) {
        const qxd_Crossing& a = c.crossings[c.streets[k].a];
        float dx, dy;
        const float len = qxd_StreetLength(c, c.streets[k], &dx, &dy);
        const float t = std::max(0.0f, std::min(len, (p.x - a.x) * dx + (p.y - a.y) * dy));
        const float fx = a.x + dx * t, fy = a.y + dy * t;
        const float d = std::hypot(p.x - fx, p.y - fy);
        if (d < best.distance) best = {static_cast<int>(k), fx, fy, d};
    }
    return best;
}

// On the road just inside the kerb beside a person at the kerb.
CQXVector KerbBeside(int map, const CQXVector& home)
{
    const Foot f = NearestStreet(map, home);
    const float in = (QXD_STREET_HALF - 2.0f) / f.distance;
    return CQXVector(f.x + (home.x - f.x) * in, f.y + (home.y - f.y) * in, QXD_GROUND_Z);
}

// The fewest crossings a rider passes from street a's ends to street b's
// (0 when they meet at a crossing).
int CrossingsBetween(int map, int a, int b)
{
    const qxd_City& c = qxd_CityOf(map);
    std::vector<int> hops(c.crossings.size(), -1);
    std::vector<int> queue = {c.streets[a].a, c.streets[a].b};
    hops[c.streets[a].a] = hops[c.streets[a].b] = 0;
    for (size_t q = 0; q < queue.size(); q++)
        for (const qxd_Street& st : c.streets) {
            if (st.a != queue[q] && st.b != queue[q]) continue;
            const int to = st.a == queue[q] ? st.b : st.a;
            if (hops[to] >= 0) continue;
            hops[to] = hops[queue[q]] + 1;
            queue.push_back(to);
        }
    const int x = hops[c.streets[b].a], y = hops[c.streets[b].b];
    return x < 0 || y < 0 ? 1000 : std::min(x, y);
}

}   // namespace

// ---- the chains from every start --------------------------------------------------

// From every start point of both stages, the chain of deliveries: it holds
// a delivery more than the stage needs; every receiver has the next sender
// within 40 (one rider stopped between them is within 20 of both) and
// nobody else of the deliveries within 60; every receiver waits at a kerb
// at most 1,100 along the streets from its sender, on a street that does
// not meet the sender's at a crossing (not round the corner); and the
// points of the first three parcels pass the stage's target.
TEST_F(CityRide, EveryStartLeadsIntoAChainThatClearsTheStage)
{
    struct Case {
        int stage;
        int32_t target;
    };
    for (const Case& cs : {Case{1, 1500000}, Case{2, 2000000}}) {
        StartStage(cs.stage);
        ASSERT_EQ(g_pPlayScene->m_nTargetScore, cs.target) << "stage " << cs.stage;
        const std::vector<qxd_StartPoint> starts = qxd_CityStarts(cs.stage, 8);
        ASSERT_EQ(starts.size(), 8u);
        std::vector<CQXVector> people;   // every sender and receiver
        for (const Person& p : Senders()) people.push_back(p.record->home);
        for (const Person& p : Receivers()) people.push_back(p.record->home);
        for (size_t s = 0; s < starts.size(); s++) {
            const std::vector<Link> chain = Chain(starts[s], kChainDeliveries);
            ASSERT_EQ(chain.size(), static_cast<size_t>(kChainDeliveries))
                << "stage " << cs.stage << " start " << s << ": the chain ends after " << chain.size();
            float points = 0.0f, widest = 0.0f, longest = 0.0f;
            for (int n = 0; n < kChainDeliveries; n++) {
                const Link& l = chain[n];
                if (n < kStageDeliveries) points += std::trunc(l.sender->value * 100.0f);
                const float way = qxd_StreetDistance(cs.stage, l.sender->home.x, l.sender->home.y, l.receiver->home.x,
                                                     l.receiver->home.y);
                longest = std::fmax(longest, way);
                EXPECT_LE(way, 1100.0f) << "stage " << cs.stage << " start " << s << " delivery " << n;
                // At a kerb, on a street that does not meet the sender's.
                const Foot from = NearestStreet(cs.stage, l.sender->home), to = NearestStreet(cs.stage, l.receiver->home);
                EXPECT_NEAR(to.distance, QXD_STREET_HALF + 2.0f, 1.0f)
                    << "stage " << cs.stage << " start " << s << " delivery " << n;
                EXPECT_GE(CrossingsBetween(cs.stage, from.street, to.street), 1)
                    << "stage " << cs.stage << " start " << s << " delivery " << n << ": round the corner";
                if (n > 0) {
                    widest = std::fmax(widest, l.gap);
                    EXPECT_LT(l.gap, 40.0f) << "stage " << cs.stage << " start " << s << " delivery " << n
                                            << ": the sender waits " << l.gap << " from the last receiver";
                }
                // Nobody else of the deliveries waits near the receiver.
                const CQXVector next = n + 1 < kChainDeliveries ? chain[n + 1].sender->home : l.receiver->home;
                for (const CQXVector& p : people) {
                    const float d = Apart(p, l.receiver->home);
                    if (d == 0.0f || Apart(p, next) == 0.0f) continue;
                    EXPECT_GT(d, 60.0f) << "stage " << cs.stage << " start " << s << " delivery " << n
                                        << ": someone waits " << d << " from the receiver";
                }
            }
            EXPECT_GT(points, static_cast<float>(cs.target))
                << "stage " << cs.stage << " start " << s << ": three deliveries score " << points;
            std::printf("stage %d start %zu: values %.0f %.0f %.0f %.0f, %.0f points in three, next senders "
                        "within %.1f, rides at most %.0f\n",
                        cs.stage, s, chain[0].sender->value, chain[1].sender->value, chain[2].sender->value,
                        chain[3].sender->value, points, widest, longest);
        }
    }
}

// ---- one stop, two parcels -----------------------------------------------------------

// Played through the stage frame at the start the run picked: the rider
// stops at the kerb beside the chain's first sender, then at the kerb
// beside each receiver in turn and does not move again until the next
// parcel is in hand; the parcels are delivered along the chain (the order's
// receiver is the chain's), and the third delivery's tally clears the stage.
TEST_F(CityRide, ARiderStoppedAtAReceiverIsHandedTheNextParcelAndThreeClearTheStage)
{
    uint32_t now = 100000;
    SarrikInput_t still;
    auto frames = [&](int n, auto done, int* answer) {
        for (int f = 0; f < n && !done(); f++) {
            still.handle = static_cast<int16_t>(g_pConfig->GetCalibration()->steerCentre);
            qxp_SarrikRunScript({still});
            g_pIO->update();
            const int a = g_pPlayScene->UpdatePlay(now);
            now += 16;
            if (answer != nullptr) *answer = a;
        }
        return done();
    };
    for (int stage : {1, 2}) {
        StartStage(stage);
        // The start the run was set down at.
        const std::vector<qxd_StartPoint> starts = qxd_CityStarts(stage, 8);
        size_t start = 0;
        for (size_t s = 0; s < starts.size(); s++)
            if (std::hypot(starts[s].x - g_vPlayerPos.x, starts[s].y - g_vPlayerPos.y) <
                std::hypot(starts[start].x - g_vPlayerPos.x, starts[start].y - g_vPlayerPos.y))
                start = s;
        const std::vector<Link> chain = Chain(starts[start], kStageDeliveries);
        ASSERT_EQ(chain.size(), static_cast<size_t>(kStageDeliveries)) << "stage " << stage;
        PutRiderInCity(KerbBeside(stage, chain[0].sender->home));
        int answer = 0;
        for (int n = 0; n < kStageDeliveries; n++) {
            const uint32_t given = static_cast<uint32_t>(n) + 1;
            ASSERT_TRUE(frames(
                1500, [&] { return g_pDeliveryQueue->m_uiCount == given && g_pPlayScene->m_bDeliveryCountdown; },
                nullptr))
                << "stage " << stage << " delivery " << n << ": no parcel for a rider stopped at "
                << g_vPlayerPos.x << ", " << g_vPlayerPos.y;
            const DeliveryOrder_t* order = g_pDeliveryQueue->GetCurrentOrder();
            const CQXVector to = order->destination;
            EXPECT_LT(Apart(to, chain[n].receiver->home), 1.0f) << "stage " << stage << " delivery " << n
                                                                << ": the parcel goes elsewhere";
            const int before = g_pPlayScene->m_nDeliveries;
            PutRiderInCity(KerbBeside(stage, chain[n].receiver->home));
            ASSERT_TRUE(frames(
                1500, [&] { return g_pPlayScene->m_nDeliveries > before; }, nullptr))
                << "stage " << stage << " delivery " << n << ": the receiver took no parcel";
            // The tally counts in; past the target the stage frame answers
            // cleared once it has.
            frames(
                600, [&] { return answer != 0 || g_pPlayScene->m_bTally == 0; }, &answer);
            if (n + 1 < kStageDeliveries) {
                EXPECT_EQ(answer, 0) << "stage " << stage << " cleared early";
            }
        }
        frames(
            600, [&] { return answer != 0; }, &answer);
        EXPECT_EQ(answer, 2) << "stage " << stage << ": score " << g_pPlayScene->m_nScore << " of "
                             << g_pPlayScene->m_nTargetScore;
        std::printf("stage %d from start %zu: %d deliveries, score %d of %d\n", stage, start,
                    g_pPlayScene->m_nDeliveries, g_pPlayScene->m_nScore, g_pPlayScene->m_nTargetScore);
    }
}
