// CityPlaces.cpp: start points and placement layers of the city maps.
//
// People stand on the sidewalks. Senders and receivers wait at the kerb of
// streets the traffic drives, facing the street, so a rider who stops on the
// road beside one is within its reach; each sender is linked to a receiver
// a short ride along the streets away (inside the mini-map's window from the
// pick-up, the way little longer than the arrow's straight line, well
// within the parcel's time at a keyboard rider's speed), straight on from
// it along the line of streets on the same kerb where one fits, and every
// receiver to the exit point it walks off to; trees,
// street props and landmarks line the sidewalks; pick-up items lie in the
// lanes, and trigger cars wait in them with the point they drive to. The
// option types come from the play objects' own row tables, so every
// placement is one the game builds. Layer 0 holds the city; the higher
// layers add items and cars for the later option layers.
#include "CityPlaces.h"

#include "CityLayout.h"
#include "DemoKit.h"   // qxd_Rng, qxd_TreePath
#include "RoadLayout.h"

#include "MapWriter.h"
#include "People.h"
#include "RoadNetwork.h"
#include "Props.h"
#include "TriggerCars.h"
#include "World.h"   // g_aMapFiles: the option layers the game loads

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// ---- constants -------------------------------------------------------------------

static const uint16_t kExitType = 9999;                             // where a receiver walks off to
static const uint16_t kCarTargetType = 9998;                        // where a trigger car drives to
static const float kLane = 12.0f;                                   // right-hand lane, from the street's middle
static const float kWalk = QXD_STREET_HALF + 0.5f * QXD_SIDEWALK;   // sidewalk, from the middle
// Senders and receivers: just over the kerb. A hand-over needs the rider
// within 20 of the person's spot, so one stopped anywhere in the outer half
// of the lane beside it is near enough.
static const float kKerbSide = QXD_STREET_HALF + 2.0f;
// The mini-map shows 780 units each side of the rider and 1300 ahead and
// behind; a receiver stays this far inside that from its sender.
static const float kMapHalfX = 60.0f * 13.0f - 180.0f;
static const float kMapHalfY = 100.0f * 13.0f - 180.0f;
// A receiver's way from its sender along the streets: at most this long,
// and at most this share of the straight line (plus a crossing's width).
static const float kLongestWay = 1100.0f;
static const float kDetour = 1.4f;
static_assert(QXD_CITY_MAPS == WORLD_MAP_COUNT, "one city for each of the game's maps");
// The least of a parcel's base time (seconds) a run gives after some
// deliveries, and the share of its time a keyboard rider may need.
static const float kLeastBase = 10.0f;
static const float kTimeShare = 0.45f;
// After a delivery the chain's next sender waits this far along the kerb
// from the receiver, so a rider stopped at one is within a hand-over's
// reach (20) of the other; the receiver walks off this far the other way.
static const float kNextSender = 12.0f;
static const float kExitWalk = 40.0f;
// A receiver straight on from its sender lies no farther than this from
// the line the rider rides on from the sender's kerb, so riding on in the
// lane passes within a hand-over's reach of it.
static const float kInLane = 12.0f;
// Such a receiver, or one after a right turn, waits at least this far off
// in x and y together.
static const float kStraightLeast = 350.0f;

// The deliveries of a map: chains from its first start points, each of
// so many deliveries, and the least value of a parcel. A delivery scores a
// hundred points a unit of value, and the stages' targets are 1,500,000 and
// 2,000,000 points, so the least values let the first two deliveries of a
// chain pass stage 1's target and the first three stage 2's (a delivery
// more in hand); the instruction run keeps two short chains.
struct CityDeliveries {
    int chains;   // 0: one from every start point
    int perChain;
    float leastValue;
};
static const CityDeliveries kDeliveries[QXD_CITY_MAPS] = {{2, 2, 3000.0f}, {0, 4, 7600.0f}, {0, 4, 6800.0f}};

// ---- helpers ---------------------------------------------------------------------

namespace {

// A spot on the ground with the heading the game gives it.
struct Spot {
    float x, y, heading;
};

// The game's heading of a direction: it moves along (sin h, -cos h).
float HeadingOf(float dx, float dy)
{
    return static_cast<float>(std::atan2(dx, -dy) * 180.0 / M_PI);
}

// A spot on a sidewalk of street k: along 0..1 of the part between its
// crossings, on its right (side +1, seen from crossing a) or its left,
// facing the street, off from its middle line.
Spot Sidewalk(const qxd_City& c, int k, float along, int side, float off = kWalk)
{
    const qxd_Street& st = c.streets[k];
    const qxd_Crossing& a = c.crossings[st.a];
    float dx, dy;
    const float len = qxd_StreetLength(c, st, &dx, &dy);
    const float inner = QXD_STREET_HALF + QXD_SIDEWALK;
    const float at = inner + along * (len - 2 * inner);
    const float rx = dy * side, ry = -dx * side;
    return {a.x + dx * at + rx * off, a.y + dy * at + ry * off, HeadingOf(-rx, -ry)};
}

// A spot in the right-hand lane of street k travelling from a to b.
Spot Lane(const qxd_City& c, int k, float along)
{
    const qxd_Street& st = c.streets[k];
    const qxd_Crossing& a = c.crossings[st.a];
    float dx, dy;
    const float len = qxd_StreetLength(c, st, &dx, &dy);
    return {a.x + dx * along * len + dy * kLane, a.y + dy * along * len - dx * kLane, HeadingOf(dx, dy)};
}

// The level streets long enough to hold people and things.
std::vector<int> Pieces(const qxd_City& c)
{
    std::vector<int> out;
    for (size_t k = 0; k < c.streets.size(); k++)
        if (qxd_StreetLevel(c, c.streets[k]) && qxd_StreetLength(c, c.streets[k]) >= 200.0f)
            out.push_back(static_cast<int>(k));
    return out;
}

// The pieces some road of the map's traffic runs along (every piece on a
// map without traffic): where riders and cars pass.
std::vector<int> DrivenPieces(const qxd_City& c, int map)
{
    const std::vector<int> pieces = Pieces(c);
    if (map == 0) return pieces;
    const int first = map == 1 ? TRAFFIC_STAGE1_FIRST_ROAD : 0;
    const int last = map == 1 ? TRAFFIC_ROAD_COUNT : TRAFFIC_STAGE1_FIRST_ROAD;
    std::vector<int> out;
    for (int k : pieces) {
        const qxd_Crossing& a = c.crossings[c.streets[k].a];
        float dx, dy;
        const float len = qxd_StreetLength(c, c.streets[k], &dx, &dy);
        bool driven = false;
        for (int road = first; road < last && !driven; road++)
            for (const qxd_RoadPoint& p : qxd_RoadPolyline(road)) {
                const float px = static_cast<float>(p.x) - a.x, py = static_cast<float>(p.y) - a.y;
                const float along = px * dx + py * dy, across = px * dy - py * dx;
                const float inner = QXD_STREET_HALF + QXD_SIDEWALK;   // past the crossings
                if (along > inner && along < len - inner && std::fabs(across) < QXD_STREET_HALF) {
                    driven = true;
                    break;
                }
            }
        if (driven) out.push_back(k);
    }
    return out.empty() ? pieces : out;
}

// Crossings between street k and every other street (0 for its own).
std::vector<int> Hops(const qxd_City& c, int k)
{
    std::vector<int> atCrossing(c.crossings.size(), -1);
    std::vector<int> queue = {c.streets[k].a, c.streets[k].b};
    atCrossing[c.streets[k].a] = atCrossing[c.streets[k].b] = 0;
    for (size_t q = 0; q < queue.size(); q++)
        for (const qxd_Street& s : c.streets) {
            const int from = queue[q];
            if (s.a != from && s.b != from) continue;
            const int to = s.a == from ? s.b : s.a;
            if (atCrossing[to] >= 0) continue;
            atCrossing[to] = atCrossing[from] + 1;
            queue.push_back(to);
        }
    std::vector<int> out;
    for (const qxd_Street& s : c.streets) {
        const int x = atCrossing[s.a], y = atCrossing[s.b];
        out.push_back(x < 0 || y < 0 ? 1000 : std::min(x, y));
    }
    return out;
}

// The share of street k's sidewalk that is units long, from along
// towards its farther end: the way a receiver walks off.
float AlongSteps(const qxd_City& c, int k, float along, float units)
{
    const float room = qxd_StreetLength(c, c.streets[k]) - 2 * (QXD_STREET_HALF + QXD_SIDEWALK);
    const float share = units / std::fmax(room, 1.0f);
    return along < 0.5f ? share : -share;
}

// Where the next sender of a chain waits: at the kerb beside the receiver
// at along on side, towards the nearer end of the street (its receiver
// walks off towards the farther one).
Spot NextSender(const qxd_City& c, int k, float along, int side)
{
    return Sidewalk(c, k, along - AlongSteps(c, k, along, kNextSender), side, kKerbSide);
}

// Off a ramp the rider flies on along the street, and for a while after
// it lands the chase camera's eye rides higher than anywhere else: the
// smoothed look-up went down in the flight and the eye offset's height
// eases back from the landing's drop a little a frame (on stage 2's high
// ramps from up to 20 over the street). Nothing taller than a person
// stands on that stretch: from the ramp's top this far on from its foot,
// the whole width of the street and its sidewalks.
const float kThrowReach = 320.0f;

bool OnAThrow(int map, const Spot& s)
{
    for (const qxd_Ramp& r : qxd_CityRamps(map)) {
        const float ax = s.x - r.x, ay = s.y - r.y;
        const float along = ax * r.dx + ay * r.dy, across = -ax * r.dy + ay * r.dx;
        if (along > QXD_RAMP_LENGTH - QXD_SIDEWALK && along < kThrowReach &&
            std::fabs(across) < QXD_STREET_HALF + 2 * QXD_SIDEWALK)
            return true;
    }
    return false;
}

uint32_t FloatBits(float v)
{
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return u;
}

struct Layer {
    OptWriter opt;
    uint32_t id = 0;
    void Place(uint16_t type, const Spot& s, uint32_t linkID = 0, uint32_t linkType = 0xFFFFFFFFu,
               uint32_t extra = 0)
    {
        opt.place(type, {s.x, s.y, QXD_GROUND_Z}, 0, {0, 0, s.heading}, ++id, linkID, linkType, extra);
    }
};

// A parcel's value: 6 a unit of the way along the streets, in hundreds,
// from the map's least value up to 7000 (or that least where it is more;
// the play scene gives a second per hundred on top of the run's base time,
// and a hundred points per unit). Receivers lie a short ride away, so the
// value pays for a stage's share rather than for the distance alone, and
// the clock stays no longer than 76 seconds and the base.
float Value(float way, float least)
{
    return std::fmin(std::fmax(7000.0f, least), std::fmax(least, std::round(way * 6.0f / 100.0f) * 100.0f));
}

// The street a start point stands on.
int StreetOf(const qxd_City& c, const qxd_StartPoint& st)
{
    int best = 0;
    float nearest = 1e30f;
    for (size_t k = 0; k < c.streets.size(); k++) {
        const qxd_Crossing &a = c.crossings[c.streets[k].a], &b = c.crossings[c.streets[k].b];
        const float mx = 0.5f * (a.x + b.x), my = 0.5f * (a.y + b.y);
        const float d = std::hypot(st.x - mx, st.y - my);
        if (d < nearest) {
            nearest = d;
            best = static_cast<int>(k);
        }
    }
    return best;
}

// The streets a rider rides on along from crossing `at`, heading (fx, fy):
// at every crossing the street that leaves it straight on (within a few
// degrees, its far end within a street's width of the line), until the
// line of streets ends or runs past the longest way. Each with the sign of
// its direction the rider rides it in (+1: from its crossing a to b).
std::vector<std::pair<int, int>> StraightOn(const qxd_City& c, int at, float fx, float fy, int from)
{
    std::vector<std::pair<int, int>> out;
    const float ox = c.crossings[at].x, oy = c.crossings[at].y;
    for (float run = 0.0f; run < kLongestWay;) {
        int next = -1, sign = 0;
        float best = 0.995f;
        for (size_t k = 0; k < c.streets.size(); k++) {
            const qxd_Street& st = c.streets[k];
            if (static_cast<int>(k) == from || (st.a != at && st.b != at)) continue;
            const qxd_Crossing& far = c.crossings[st.a == at ? st.b : st.a];
            const float ex = far.x - c.crossings[at].x, ey = far.y - c.crossings[at].y, len = std::hypot(ex, ey);
            const float aligned = (ex * fx + ey * fy) / len;
            const float off = std::fabs((far.x - ox) * fy - (far.y - oy) * fx);
            if (aligned > best && off < QXD_STREET_HALF) {
                best = aligned;
                next = static_cast<int>(k);
                sign = st.a == at ? 1 : -1;
            }
        }
        if (next < 0) break;
        out.push_back({next, sign});
        run += qxd_StreetLength(c, c.streets[next]);
        at = sign > 0 ? c.streets[next].b : c.streets[next].a;
        from = next;
    }
    return out;
}

// Senders and their receivers, passers-by, trees, props and landmarks.
void PlacePeopleAndProps(Layer& L, const qxd_City& c, qxd_Rng& rng, int map)
{
    const std::vector<int> pieces = Pieces(c);
    const int count = static_cast<int>(pieces.size());
    // Deliveries in chains from the start points: the first sender waits
    // on the start's own street a little ahead, on the rider's right; its
    // receiver waits at a kerb a short ride away, and the next sender beside
    // that receiver, and so on.
    const std::vector<int> driven = DrivenPieces(c, map);
    const std::vector<qxd_StartPoint> starts = qxd_CityStarts(map, 8);
    const CityDeliveries& plan = kDeliveries[map];
    const int chains = plan.chains != 0 ? plan.chains : static_cast<int>(starts.size());
    int k = 0;
    std::vector<int> used;   // the start points' streets, kept for their first senders
    for (const qxd_StartPoint& st : starts) used.push_back(StreetOf(c, st));
    std::vector<Spot> taken;   // the senders and receivers placed so far
    // The chains grow a delivery a round, so the kerbs nearest the starts
    // go to the first deliveries of every chain rather than to the last of
    // the first chains.
    std::vector<int> streets;   // where each chain's next sender waits
    std::vector<Spot> senders;
    std::vector<int> sides;   // the kerb each chain's next sender waits at
    for (int ch = 0; ch < chains; ch++) {
        streets.push_back(StreetOf(c, starts[ch]));
        sides.push_back(1);
        senders.push_back(Sidewalk(c, streets.back(), 0.85f, 1, kKerbSide));
        taken.push_back(senders.back());
    }
    for (int d = 0; d < plan.perChain; d++)
        for (int ch = 0; ch < chains && k < static_cast<int>(PEOPLE_RECEIVER_ROWS); ch++, k++) {
            int& street = streets[ch];
            Spot& from = senders[ch];
            int& fromSide = sides[ch];
            const std::vector<int> hops = Hops(c, street);
            // Handed the parcel, the rider faces along the lane beside the
            // sender's kerb (side 1 lies on the right of a rider going from
            // the street's crossing a to b). The receiver is best met riding
            // straight on from there, at the same kerb; else after one turn,
            // a right one first (it keeps the rider at the kerb). Each line
            // of streets holds the streets with the way they are ridden,
            // which is the kerb side a receiver on them waits at.
            float fx, fy;
            qxd_StreetLength(c, c.streets[street], &fx, &fy);
            fx *= static_cast<float>(fromSide);
            fy *= static_cast<float>(fromSide);
            const int ahead = fromSide > 0 ? c.streets[street].b : c.streets[street].a;
            const std::vector<std::pair<int, int>> straight = StraightOn(c, ahead, fx, fy, street);
            std::vector<std::pair<int, int>> turned[2];   // right, left
            std::vector<std::pair<int, int>> corners = {{ahead, street}};
            for (const auto& s : straight)
                corners.push_back({s.second > 0 ? c.streets[s.first].b : c.streets[s.first].a, s.first});
            for (const auto& corner : corners)
                for (size_t j = 0; j < c.streets.size(); j++) {
                    const qxd_Street& st = c.streets[j];
                    if (static_cast<int>(j) == corner.second || (st.a != corner.first && st.b != corner.first)) continue;
                    float ex, ey;
                    qxd_StreetLength(c, st, &ex, &ey);
                    const int sign = st.a == corner.first ? 1 : -1;
                    ex *= static_cast<float>(sign);
                    ey *= static_cast<float>(sign);
                    const float rightward = ex * fy - ey * fx;
                    if (std::fabs(rightward) < 0.9f) continue;
                    std::vector<std::pair<int, int>>& line = turned[rightward > 0.0f ? 0 : 1];
                    line.push_back({static_cast<int>(j), sign});
                    for (const auto& s : StraightOn(c, sign > 0 ? st.b : st.a, ex, ey, static_cast<int>(j)))
                        line.push_back(s);
                }
            auto onLine = [](const std::vector<std::pair<int, int>>& line, int to, int side) {
                return std::find(line.begin(), line.end(), std::make_pair(to, side)) != line.end();
            };
            // Every kerb spot that is a short ride away: inside the
            // mini-map's window, along the streets little longer than the
            // straight line and well within the parcel's time (its value's
            // seconds and the least base a stage gives). Straight on or
            // after a right turn, a block or more off (kStraightLeast) on
            // any level street past the next crossing; other ways some
            // blocks off on a street the traffic drives, not round the
            // corner. One of the nearer half of them at random, of those
            // with the fewest turns from the way the rider faces (straight
            // on, a right turn, a left turn, any other way); with none of
            // those, straight on or right just past the next crossing, else
            // any way a short ride off, else the longest such way on a
            // street one over from the sender's (still not round the
            // corner), else the shortest way inside the window, else the
            // shortest way of all.
            struct Candidate {
                int street, side;
                float along;
                Spot at;
                float way;
                int turns;   // 0 straight on, 1 a right turn, 2 a left one, 3 more
            };
            std::vector<Candidate> fit;
            std::vector<Candidate> nextOn[2];   // straight on or right at the next crossing
            std::vector<Candidate> loose;       // any way a short ride off
            Candidate shortest = {driven[0], 1, 0.5f, from, 1e30f, 3}, anywhere = shortest;
            Candidate closer = shortest;   // the longest way that fits but for the blocks between
            closer.way = 0.0f;
            for (int to : pieces) {
                // Never on a start's street (its first sender is the one a
                // rider meets there). Straight on or after a right turn, any
                // other level street will do, as the rider finds it with one
                // turn at the most; other ways only along the streets the
                // traffic drives.
                if (std::find(used.begin(), used.end(), to) != used.end()) continue;
                const bool aside = std::find(driven.begin(), driven.end(), to) == driven.end();
                for (float along : {0.2f, 0.35f, 0.5f, 0.65f, 0.8f})
                    for (int side : {1, -1}) {
                        // It and the next sender beside it.
                        const Spot at = Sidewalk(c, to, along, side, kKerbSide);
                        const Spot next = NextSender(c, to, along, side);
                        bool free = true;   // no one else waits within a hand-over's reach
                        for (const Spot& t : taken)
                            free = free && std::hypot(t.x - at.x, t.y - at.y) > 60.0f &&
                                   std::hypot(t.x - next.x, t.y - next.y) > 60.0f;
                        if (!free) continue;
                        const float way = qxd_StreetDistance(map, from.x, from.y, at.x, at.y);
                        const float dx = std::fabs(at.x - from.x), dy = std::fabs(at.y - from.y);
                        const float secs = Value(way, plan.leastValue) / 100.0f + kLeastBase;
                        const float across = std::fabs((at.x - from.x) * fy - (at.y - from.y) * fx);
                        const int turns = onLine(straight, to, side) && across < kInLane ? 0
                                          : onLine(turned[0], to, side)                  ? 1
                                          : onLine(turned[1], to, side)                  ? 2
                                                                                         : 3;
                        const Candidate cand = {to, side, along, at, way, turns};
                        const bool inWindow = dx < kMapHalfX && dy < kMapHalfY;
                        // A short ride: in the window, little longer than the
                        // straight line, well within the parcel's time.
                        const bool shortRide = inWindow && way < kLongestWay &&
                                               way < kDetour * std::hypot(dx, dy) + 2 * QXD_STREET_HALF &&
                                               way / QXD_KEYBOARD_SPEED < kTimeShare * secs;
                        const bool onward = shortRide && dx + dy > kStraightLeast;
                        const bool ride = shortRide && hops[to] >= 1;
                        if (onward && hops[to] >= 1) loose.push_back(cand);
                        if (turns <= 1 && onward) (hops[to] >= 1 ? fit : nextOn[turns]).push_back(cand);
                        if (aside) continue;
                        if (dx + dy > 620.0f && way < anywhere.way) anywhere = cand;
                        if (inWindow && dx + dy > 620.0f && way < shortest.way) shortest = cand;
                        if (ride && hops[to] >= 2 && dx + dy > 620.0f && turns > 1) fit.push_back(cand);
                        if (ride && way > closer.way) closer = cand;
                    }
            }
            // Straight on past the next crossing if no farther spot straight
            // on fits, and round the next corner to the right if no spot
            // straight on or after a right turn does; else any way a short
            // ride off. Then only those with the fewest turns.
            for (int t : {0, 1})
                if (std::none_of(fit.begin(), fit.end(), [&](const Candidate& f) { return f.turns <= t; }))
                    fit.insert(fit.end(), nextOn[t].begin(), nextOn[t].end());
            if (fit.empty()) fit = loose;
            int fewest = 3;
            for (const Candidate& f : fit) fewest = std::min(fewest, f.turns);
            fit.erase(std::remove_if(fit.begin(), fit.end(), [&](const Candidate& f) { return f.turns > fewest; }),
                      fit.end());
            std::stable_sort(fit.begin(), fit.end(),
                             [](const Candidate& a, const Candidate& b) { return a.way < b.way; });
            // One draw a delivery whatever fits, so the props and cars
            // placed after the deliveries do not move with their choices.
            const int near = std::max(1, (static_cast<int>(fit.size()) + 1) / 2);
            const int drawn = rng.Below(near);
            const Candidate pick = !fit.empty()           ? fit[drawn]
                                   : closer.way > 0.0f    ? closer
                                   : shortest.way < 1e29f ? shortest
                                                          : anywhere;
            const int to = pick.street, rside = pick.side;
            const Spot at = pick.at;
            taken.push_back(at);
            // It walks off a little way along the sidewalk, away from the
            // next sender.
            const Spot exit = Sidewalk(c, to, pick.along + AlongSteps(c, to, pick.along, kExitWalk), rside);
            const float value = Value(qxd_StreetDistance(map, from.x, from.y, at.x, at.y), plan.leastValue);
            L.Place(kExitType, exit);
            const uint32_t exitID = L.id;
            const uint16_t receiver = g_aReceiverRows[k].type;
            L.Place(receiver, at, exitID, kExitType);
            const uint32_t receiverID = L.id;
            L.Place(g_aSenderRows[rng.Below(PEOPLE_SENDER_ROWS)].type, from, receiverID, receiver,
                    FloatBits(value));
            street = to;
            from = NextSender(c, to, pick.along, rside);
            fromSide = rside;
            taken.push_back(from);
        }
    // Passers-by, trees and street props along the sidewalks. Where riders
    // come down off a ramp a street prop or landmark stands at the street's
    // other end instead (short of the ramp's top), and no tree.
    const int blocks = count / 2;
    auto place = [&](uint16_t type, int piece, float along, int side, float instead) {
        const Spot at = Sidewalk(c, piece, along, side);
        if (!OnAThrow(map, at))
            L.Place(type, at);
        else if (instead >= 0.0f && !OnAThrow(map, Sidewalk(c, piece, instead, side)))
            L.Place(type, Sidewalk(c, piece, instead, side));
    };
    for (int n = 0; n < blocks; n++) {
        const int piece = pieces[rng.Below(count)];
        const int side = rng.Below(2) ? 1 : -1;
        L.Place(g_aPasserRows[rng.Below(PEOPLE_PASSER_ROWS)].type,
                Sidewalk(c, piece, 0.2f + 0.6f * rng.Below(100) / 100.0f, side));
        if (n % 2 == 0) place(g_aTreeRows[rng.Below(PROPS_TREE_ROWS)].type, piece, 0.1f, -side, -1.0f);
        if (n % 3 == 0) place(g_aStreetRows[rng.Below(PROPS_STREET_ROWS)].type, piece, 0.75f, -side, 0.25f);
    }
    for (uint32_t n = 0; n < PROPS_LANDMARK_ROWS; n++)
        place(g_aLandmarkRows[n].type, pieces[rng.Below(count)], 0.95f, rng.Below(2) ? 1 : -1, 0.05f);
}

// Pick-up items in the lanes and trigger cars with the point they drive to.
void PlaceItemsAndCars(Layer& L, const qxd_City& c, qxd_Rng& rng, int items, int cars)
{
    const std::vector<int> pieces = Pieces(c);
    const int count = static_cast<int>(pieces.size());
    for (int n = 0; n < items; n++)
        L.Place(g_aItemRows[rng.Below(PROPS_ITEM_ROWS)].type, Lane(c, pieces[rng.Below(count)], 0.5f));
    for (int n = 0; n < cars; n++) {
        const int piece = pieces[rng.Below(count)];
        if (qxd_StreetLength(c, c.streets[piece]) < 300.0f) continue;   // room to drive
        L.Place(kCarTargetType, Lane(c, piece, 0.9f));
        const uint32_t target = L.id;
        L.Place(g_aTriggerCarRows[rng.Below(TRIGGER_CAR_ROW_COUNT)].type, Lane(c, piece, 0.2f), target,
                kCarTargetType);
    }
}

}   // namespace

// ---- functions -------------------------------------------------------------------

std::vector<qxd_StartPoint> qxd_CityStarts(int map, int count)
{
    const qxd_City& c = qxd_CityOf(map);
    if (map == 0) {
        // The instruction run's grid: streets heading east off the inner
        // crossings, row by row, 11 apart (11 shares no factor with their
        // number, 16), half-way along in the right-hand lane. Every one lies
        // alike in the grid, so the run's recorded wheel, replayed from any
        // of them, keeps to the streets.
        std::vector<std::pair<std::pair<int, int>, int>> east;
        for (size_t k = 0; k < c.streets.size(); k++) {
            const qxd_Crossing &a = c.crossings[c.streets[k].a], &b = c.crossings[c.streets[k].b];
            if (b.x > a.x + 1.0f && a.i >= 1 && a.i <= 4 && a.j >= 1 && a.j <= 4)
                east.push_back({{a.j, a.i}, static_cast<int>(k)});
        }
        std::sort(east.begin(), east.end());
        std::vector<qxd_StartPoint> out;
        const int n = static_cast<int>(east.size());
        for (int k = 0; k < count && k < n; k++) {
            const Spot s = Lane(c, east[(k * 11) % n].second, 0.5f);
            out.push_back({s.x, s.y, 1.0f, 0.0f});
        }
        return out;
    }
    // Streets with a street turning left off both their ends, the nearer
    // third to the traffic's signalled junctions, taken 11 apart.
    std::vector<std::pair<float, float>> junctions;
    for (int road = 0; road < TRAFFIC_ROAD_COUNT; road++) {
        bool signalled = false;
        for (const TrafficSignalGroup_t& g : g_aSignalGroups)
            for (const TrafficJunction_t* j : g.junction) signalled = signalled || j == &g_aTrafficJunctions[road];
        if ((road >= TRAFFIC_STAGE1_FIRST_ROAD ? 1 : 2) == map && signalled) {
            const std::vector<qxd_RoadPoint> line = qxd_RoadPolyline(road);
            junctions.push_back({static_cast<float>(line.back().x), static_cast<float>(line.back().y)});
        }
    }
    auto turnsLeft = [&](int at, float dx, float dy) {
        for (const qxd_Street& st : c.streets) {
            if (st.a != at && st.b != at) continue;
            const qxd_Crossing &p = c.crossings[at], &q = c.crossings[st.a == at ? st.b : st.a];
            const float ox = q.x - p.x, oy = q.y - p.y, ol = std::hypot(ox, oy);
            if ((dx * oy - dy * ox) / ol > 0.7f && qxd_StreetLevel(c, st)) return true;
        }
        return false;
    };
    std::vector<std::pair<float, int>> near;
    for (int piece : Pieces(c)) {
        const qxd_Street& st = c.streets[piece];
        float dx, dy;
        qxd_StreetLength(c, st, &dx, &dy);
        if (!turnsLeft(st.a, dx, dy) || !turnsLeft(st.b, dx, dy)) continue;
        const Spot s = Lane(c, piece, 0.5f);
        float d = 1e30f;
        for (const auto& j : junctions) d = std::fmin(d, std::hypot(s.x - j.first, s.y - j.second));
        near.push_back({d, piece});
    }
    std::sort(near.begin(), near.end());
    const int n = std::max(1, static_cast<int>(near.size() + 2) / 3);
    std::vector<qxd_StartPoint> out;
    std::vector<char> taken(static_cast<size_t>(n), 0);
    for (int k = 0; k < count && k < n && !near.empty(); k++) {
        int at = (k * 11) % n;
        while (taken[at]) at = (at + 1) % n;
        taken[at] = 1;
        const int piece = near[at].second;
        float dx, dy;
        qxd_StreetLength(c, c.streets[piece], &dx, &dy);
        const Spot s = Lane(c, piece, 0.5f);
        out.push_back({s.x, s.y, dx, dy});
    }
    return out;
}

bool qxd_WriteCityPlaces(int map)
{
    const qxd_City& c = qxd_CityOf(map);
    const MapFiles_t& files = g_aMapFiles[map];
    for (int layer = 0; layer < WORLD_LAYER_MAX && files.options[layer] != nullptr; layer++) {
        qxd_Rng rng(static_cast<uint32_t>(1000 * map + 17 * layer + 5));
        Layer L;
        if (layer == 0) {
            PlacePeopleAndProps(L, c, rng, map);
            PlaceItemsAndCars(L, c, rng, map == 0 ? 6 : 16, map == 0 ? 2 : 8);
        } else {
            PlaceItemsAndCars(L, c, rng, 4, 3);
        }
        const std::string path = qxd_TreePath(g_szMapDirectory, files.options[layer]);
        if (!L.opt.save(path)) {
            std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
            return false;
        }
    }
    return true;
}
