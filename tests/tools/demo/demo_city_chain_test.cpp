// The deliveries of the demonstration cities as a player meets them, on the
// tree the build wrote and played through the stage frame: from whichever
// start a stage begins at, its first sender leads into a chain in which
// every receiver has the next sender beside it, so a rider who stops to
// deliver is handed the next parcel without riding on; the chain holds more
// deliveries than a stage needs, its receivers keep to the short rides of
// the placement rules, and the first parcels' points pass the stage's
// target (two on stage 1, three on stage 2).
#include "DemoCityRide.h"

#include "CityLayout.h"
#include "CityPlaces.h"
#include "RoadLayout.h"

#include "DeliveryOrder.h"
#include "DeliveryQueue.h"
#include "People.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The deliveries a stage needs at its values (two on stage 1, three on
// stage 2), and the deliveries every chain holds, one more than that.
int StageDeliveries(int stage)
{
    return stage == 1 ? 2 : 3;
}
const int kChainDeliveries = 4;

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
// not meet the sender's at a crossing (not round the corner) unless it lies
// straight on or round the corner to the right; and the
// points of the parcels the stage needs pass its target.
namespace {
int TurnsOnTheWay(int map, const CQXVector& from, const CQXVector& to);
}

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
                if (n < StageDeliveries(cs.stage)) points += std::trunc(l.sender->value * 100.0f);
                const float way = qxd_StreetDistance(cs.stage, l.sender->home.x, l.sender->home.y, l.receiver->home.x,
                                                     l.receiver->home.y);
                longest = std::fmax(longest, way);
                EXPECT_LE(way, 1100.0f) << "stage " << cs.stage << " start " << s << " delivery " << n;
                // At a kerb, on a street that does not meet the sender's, or
                // straight on or right past the next crossing.
                const Foot from = NearestStreet(cs.stage, l.sender->home), to = NearestStreet(cs.stage, l.receiver->home);
                EXPECT_NEAR(to.distance, QXD_STREET_HALF + 2.0f, 1.0f)
                    << "stage " << cs.stage << " start " << s << " delivery " << n;
                if (TurnsOnTheWay(cs.stage, l.sender->home, l.receiver->home) > 1) {
                    EXPECT_GE(CrossingsBetween(cs.stage, from.street, to.street), 1)
                        << "stage " << cs.stage << " start " << s << " delivery " << n << ": round the corner";
                }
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
                << "stage " << cs.stage << " start " << s << ": " << StageDeliveries(cs.stage) << " deliveries score " << points;
            std::printf("stage %d start %zu: values %.0f %.0f %.0f %.0f, %.0f points in %d, next senders "
                        "within %.1f, rides at most %.0f, turns %d %d %d %d\n",
                        cs.stage, s, chain[0].sender->value, chain[1].sender->value, chain[2].sender->value,
                        chain[3].sender->value, points, StageDeliveries(cs.stage), widest, longest,
                        TurnsOnTheWay(cs.stage, chain[0].sender->home, chain[0].receiver->home),
                        TurnsOnTheWay(cs.stage, chain[1].sender->home, chain[1].receiver->home),
                        TurnsOnTheWay(cs.stage, chain[2].sender->home, chain[2].receiver->home),
                        TurnsOnTheWay(cs.stage, chain[3].sender->home, chain[3].receiver->home));
        }
    }
}

// ---- one stop, two parcels -----------------------------------------------------------

// Played through the stage frame at the start the run picked: the rider
// stops at the kerb beside the chain's first sender, then at the kerb
// beside each receiver in turn and does not move again until the next
// parcel is in hand; the parcels are delivered along the chain (the order's
// receiver is the chain's), and the third delivery's tally clears the stage.
TEST_F(CityRide, ARiderStoppedAtAReceiverIsHandedTheNextParcelAndTheChainClearsTheStage)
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
        const int needed = StageDeliveries(stage);
        const std::vector<Link> chain = Chain(starts[start], needed);
        ASSERT_EQ(chain.size(), static_cast<size_t>(needed)) << "stage " << stage;
        PutRiderInCity(KerbBeside(stage, chain[0].sender->home));
        int answer = 0;
        for (int n = 0; n < needed; n++) {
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
            if (n + 1 < needed) {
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

// ---- straight on to the receiver ----------------------------------------------------

namespace {

// The way a rider faces stopped on the road beside a person at the kerb:
// along the lane that has the person on its right. A point on a street's
// middle line has no side: it faces nowhere, (0, 0).
void FacingAt(int map, const CQXVector& home, float* fx, float* fy)
{
    const Foot f = NearestStreet(map, home);
    if (f.distance < 1e-3f) {
        *fx = *fy = 0.0f;
        return;
    }
    const float ox = (home.x - f.x) / f.distance, oy = (home.y - f.y) / f.distance;
    *fx = -oy;
    *fy = ox;
}

// The turns a rider makes from facing the sender's way to facing the
// receiver's, along the shortest way the streets give: each change of
// heading by more than 30 degrees (turning about on the spot is one).
int TurnsOnTheWay(int map, const CQXVector& from, const CQXVector& to)
{
    const qxd_City& c = qxd_CityOf(map);
    const Foot f0 = NearestStreet(map, from), f1 = NearestStreet(map, to);
    auto heading = [&](int k, int sign) {
        float dx, dy;
        qxd_StreetLength(c, c.streets[k], &dx, &dy);
        return std::make_pair(dx * sign, dy * sign);
    };
    auto along = [&](const Foot& f) {
        const qxd_Crossing& a = c.crossings[c.streets[f.street].a];
        return std::hypot(f.x - a.x, f.y - a.y);
    };
    std::vector<std::pair<float, float>> legs;
    float hx, hy;
    FacingAt(map, from, &hx, &hy);
    legs.push_back({hx, hy});
    const float t0 = along(f0), t1 = along(f1);
    if (f0.street == f1.street) {
        legs.push_back(heading(f0.street, t1 > t0 ? 1 : -1));
    } else {
        // Shortest ways over the crossings from the sender's street's ends.
        const size_t n = c.crossings.size();
        std::vector<float> dist(n, 1e30f);
        std::vector<int> via(n, -1);   // the street a crossing is reached by
        std::vector<char> done(n, 0);
        const qxd_Street& s0 = c.streets[f0.street];
        dist[s0.a] = t0;
        dist[s0.b] = qxd_StreetLength(c, s0) - t0;
        for (;;) {
            int u = -1;
            for (size_t k = 0; k < n; k++)
                if (!done[k] && dist[k] < 1e29f && (u < 0 || dist[k] < dist[u])) u = static_cast<int>(k);
            if (u < 0) break;
            done[u] = 1;
            for (size_t k = 0; k < c.streets.size(); k++) {
                const qxd_Street& st = c.streets[k];
                if (st.a != u && st.b != u) continue;
                const int v = st.a == u ? st.b : st.a;
                const float d = dist[u] + qxd_StreetLength(c, st);
                if (d < dist[v]) {
                    dist[v] = d;
                    via[v] = static_cast<int>(k);
                }
            }
        }
        const qxd_Street& s1 = c.streets[f1.street];
        const float len1 = qxd_StreetLength(c, s1);
        const bool fromA = dist[s1.a] + t1 <= dist[s1.b] + len1 - t1;
        // Back from the crossing the receiver's street is entered at.
        std::vector<std::pair<float, float>> back = {heading(f1.street, fromA ? 1 : -1)};
        int at = fromA ? s1.a : s1.b;
        while (via[at] >= 0) {
            const qxd_Street& st = c.streets[via[at]];
            back.push_back(heading(via[at], st.b == at ? 1 : -1));
            at = st.b == at ? st.a : st.b;
        }
        back.push_back(heading(f0.street, at == s0.b ? 1 : -1));
        legs.insert(legs.end(), back.rbegin(), back.rend());
    }
    FacingAt(map, to, &hx, &hy);
    legs.push_back({hx, hy});
    int turns = 0;
    for (size_t k = 1; k < legs.size(); k++)
        if (legs[k].first * legs[k - 1].first + legs[k].second * legs[k - 1].second < std::cos(M_PI / 6.0)) turns++;
    return turns;
}

// How near a rider who rides straight on from the kerb beside the sender
// comes to the receiver's spot, ahead of it (1e30 when it lies behind).
float NearestPass(int map, const CQXVector& sender, const CQXVector& receiver)
{
    float fx, fy;
    FacingAt(map, sender, &fx, &fy);
    const CQXVector p = KerbBeside(map, sender);
    const float ahead = (receiver.x - p.x) * fx + (receiver.y - p.y) * fy;
    return ahead > 0.0f ? std::fabs((receiver.x - p.x) * fy - (receiver.y - p.y) * fx) : 1e30f;
}

// A kerb spot straight on from the sender, at the same kerb, that the
// placement's rules for a receiver allow: on a street running on from the
// sender's, past the next one, between a fifth and four fifths of the way
// along it, inside the mini-map's window, more than 350 off in x and y
// together and at most 1,100 along the streets, and away from everyone else
// of the deliveries, not on a start's street; any other level street will
// do, driven or not. The farthest along the line is returned (0: none).
float StraightSpotThatFits(int map, const CQXVector& sender, const std::vector<CQXVector>& others,
                           const std::vector<int>& startStreets)
{
    const qxd_City& c = qxd_CityOf(map);
    float fx, fy;
    FacingAt(map, sender, &fx, &fy);
    const int from = NearestStreet(map, sender).street;
    float found = 0.0f;
    for (float t = 100.0f; t <= 1100.0f; t += 5.0f) {
        const CQXVector p(sender.x + fx * t, sender.y + fy * t, QXD_GROUND_Z);
        const Foot f = NearestStreet(map, p);
        float gx, gy;
        FacingAt(map, p, &gx, &gy);
        if (std::fabs(f.distance - (QXD_STREET_HALF + 2.0f)) > 1.0f || gx * fx + gy * fy < 0.99f) continue;
        const qxd_Crossing& a = c.crossings[c.streets[f.street].a];
        const float inner = QXD_STREET_HALF + QXD_SIDEWALK;
        const float room = qxd_StreetLength(c, c.streets[f.street]) - 2 * inner;
        const float share = (std::hypot(f.x - a.x, f.y - a.y) - inner) / room;
        const float dx = std::fabs(p.x - sender.x), dy = std::fabs(p.y - sender.y);
        const float way = qxd_StreetDistance(map, sender.x, sender.y, p.x, p.y);
        bool alone = true;
        for (const CQXVector& o : others) alone = alone && Apart(o, p) > 60.0f;
        if (share >= 0.2f && share <= 0.8f && dx < 600.0f && dy < 1120.0f && dx + dy > 350.0f && way <= 1100.0f &&
            way < t + 2 * QXD_STREET_HALF && CrossingsBetween(map, from, f.street) >= 1 && alone &&
            std::find(startStreets.begin(), startStreets.end(), f.street) == startStreets.end())
            found = t;
    }
    return found;
}

}   // namespace

// From every start of both stages, each delivery of the chain: where a
// kerb spot straight on from the sender fits the placement's rules, the
// receiver waits straight on, at the same kerb, so a rider riding on in
// its lane from the sender passes within a hand-over's reach (20) of it
// without a turn; the turns of every delivery are reported.
TEST_F(CityRide, ReceiversWaitStraightOnFromTheirSendersWhereTheStreetsAllow)
{
    for (int stage : {1, 2}) {
        StartStage(stage);
        const std::vector<qxd_StartPoint> starts = qxd_CityStarts(stage, 8);
        std::vector<int> startStreets;
        for (const qxd_StartPoint& s : starts)
            startStreets.push_back(NearestStreet(stage, CQXVector(s.x, s.y, QXD_GROUND_Z)).street);
        std::vector<CQXVector> people;
        for (const Person& p : Senders()) people.push_back(p.record->home);
        for (const Person& p : Receivers()) people.push_back(p.record->home);
        int straight = 0, oneTurn = 0, more = 0;
        for (size_t s = 0; s < starts.size(); s++) {
            const std::vector<Link> chain = Chain(starts[s], kChainDeliveries);
            ASSERT_EQ(chain.size(), static_cast<size_t>(kChainDeliveries)) << "stage " << stage << " start " << s;
            for (int n = 0; n < kChainDeliveries; n++) {
                SCOPED_TRACE(testing::Message() << "stage " << stage << " start " << s << " delivery " << n);
                const CQXVector& from = chain[n].sender->home;
                const CQXVector& to = chain[n].receiver->home;
                const int turns = TurnsOnTheWay(stage, from, to);
                if (turns == 0)
                    straight++;
                else if (turns == 1)
                    oneTurn++;
                else
                    more++;
                // Everyone but this delivery's receiver and the next sender
                // beside it.
                std::vector<CQXVector> others;
                for (const CQXVector& p : people)
                    if (Apart(p, to) > 0.0f && (n + 1 == kChainDeliveries || Apart(p, chain[n + 1].sender->home) > 0.0f))
                        others.push_back(p);
                const float fits = StraightSpotThatFits(stage, from, others, startStreets);
                if (fits > 0.0f) {
                    EXPECT_EQ(turns, 0) << "a spot " << fits << " straight on fits, the receiver is " << turns
                                        << " turns away";
                }
                if (turns == 0) {
                    EXPECT_LT(NearestPass(stage, from, to), 20.0f) << "riding on in the lane misses the receiver";
                }
            }
        }
        std::printf("stage %d: %d deliveries straight on, %d after one turn, %d after more\n", stage, straight, oneTurn,
                    more);
        RecordProperty("stage" + std::to_string(stage) + "_straight", straight);
        RecordProperty("stage" + std::to_string(stage) + "_one_turn", oneTurn);
        RecordProperty("stage" + std::to_string(stage) + "_more_turns", more);
    }
}
