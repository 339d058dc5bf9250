// CityPlaces.cpp: start points and placement layers of the city maps.
//
// People stand on the sidewalks, senders each linked to a receiver some
// blocks away and every receiver to the exit point it walks off to; trees,
// street props and landmarks line the sidewalks; pick-up items lie in the
// lanes, and trigger cars wait in them with the point they drive to. The
// option types come from the play objects' own row tables, so every
// placement is one the game builds. Layer 0 holds the city; the higher
// layers add items and cars for the later option layers.
#include "CityPlaces.h"

#include "CityLayout.h"

#include "MapWriter.h"
#include "People.h"
#include "Props.h"
#include "TriggerCars.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// ---- constants -------------------------------------------------------------------

static const uint16_t kExitType = 9999;         // where a receiver walks off to
static const uint16_t kCarTargetType = 9998;    // where a trigger car drives to
static const float kLane = 12.0f;               // right-hand lane, from the street's middle
static const float kWalk = QXD_STREET_HALF + 0.5f * QXD_SIDEWALK;   // sidewalk, from the middle
static const int kLayerCounts[QXD_CITY_MAPS] = {1, 6, 5};

// ---- helpers ---------------------------------------------------------------------

namespace {

struct Rng {
    uint32_t s;
    uint32_t Next()
    {
        s = s * 1103515245u + 12345u;
        return (s >> 8) & 0xFFFFFF;
    }
    int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<uint32_t>(n)) : 0; }
};

// A spot on a sidewalk beside street piece (i, j) -> (i + 1, j) or
// (i, j) -> (i, j + 1): along 0..1 of the piece, side +1 or -1.
struct Spot {
    float x, y, heading;
};

Spot Sidewalk(const qxd_CityGrid& g, int i, int j, bool alongX, float along, int side)
{
    const float inner = QXD_STREET_HALF + QXD_SIDEWALK;
    const float a = 2 * inner, len = g.pitch - a;
    Spot s;
    if (alongX) {
        s.x = qxd_CrossingX(g, i) + inner + along * len;
        s.y = qxd_CrossingY(g, j) + side * kWalk;
        s.heading = side > 0 ? 0.0f : 180.0f;   // facing the street
    } else {
        s.x = qxd_CrossingX(g, i) + side * kWalk;
        s.y = qxd_CrossingY(g, j) + inner + along * len;
        s.heading = side > 0 ? 270.0f : 90.0f;
    }
    return s;
}

// A spot in the right-hand lane of piece (i, j) travelling +x or +y.
Spot Lane(const qxd_CityGrid& g, int i, int j, bool alongX, float along)
{
    Spot s;
    if (alongX) {
        s.x = qxd_CrossingX(g, i) + along * g.pitch;
        s.y = qxd_CrossingY(g, j) - kLane;
        s.heading = 90.0f;
    } else {
        s.x = qxd_CrossingX(g, i) + kLane;
        s.y = qxd_CrossingY(g, j) + along * g.pitch;
        s.heading = 180.0f;
    }
    return s;
}

// A random street piece of the grid (not at its outer edge).
void Piece(const qxd_CityGrid& g, Rng& rng, int& i, int& j, bool& alongX)
{
    alongX = rng.Below(2) == 0;
    i = rng.Below(alongX ? g.nx - 1 : g.nx);
    j = rng.Below(alongX ? g.ny : g.ny - 1);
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

// Senders and their receivers, passers-by, trees, props and landmarks.
void PlacePeopleAndProps(Layer& L, const qxd_CityGrid& g, Rng& rng, int map)
{
    const int blocks = (g.nx - 1) * (g.ny - 1);
    // Deliveries in chains of two from every start point: the first sender
    // waits on the start's own street a little ahead, on the rider's right;
    // its receiver stands three to six blocks away, and the next sender
    // waits across the street from that receiver.
    const std::vector<qxd_StartPoint> starts = qxd_CityStarts(map, 8);
    const int chains = map == 0 ? 2 : static_cast<int>(starts.size());
    int k = 0;
    std::vector<int> used;   // pieces already holding a sender or receiver
    for (const qxd_StartPoint& st : starts)
        used.push_back(static_cast<int>(std::lround((st.y + kLane - g.y0) / g.pitch)) * g.nx +
                       static_cast<int>(std::lround((st.x - g.x0 - 0.5f * g.pitch) / g.pitch)));
    for (int c = 0; c < chains; c++) {
        const qxd_StartPoint& st = starts[c];
        int i = static_cast<int>(std::lround((st.x - g.x0 - 0.5f * g.pitch) / g.pitch));
        int j = static_cast<int>(std::lround((st.y + kLane - g.y0) / g.pitch));
        Spot from = Sidewalk(g, i, j, true, 0.85f, -1);
        for (int d = 0; d < 2 && k < static_cast<int>(PEOPLE_RECEIVER_ROWS); d++, k++) {
            int ri = i, rj = j;
            for (int tries = 0; tries < 200; tries++) {
                ri = rng.Below(g.nx - 1);
                rj = 1 + rng.Below(g.ny - 2);
                const int far = std::abs(ri - i) + std::abs(rj - j);
                bool free = true;
                for (int u : used) free = free && u != rj * g.nx + ri;
                if (far >= 3 && far <= 6 && free) break;
            }
            used.push_back(rj * g.nx + ri);
            const int rside = rng.Below(2) ? 1 : -1;
            const Spot to = Sidewalk(g, ri, rj, true, 0.4f, rside);
            const Spot exit = Sidewalk(g, ri, rj, true, 0.9f, rside);
            const float distance = std::fabs(to.x - from.x) + std::fabs(to.y - from.y);
            const float value = std::fmin(7000.0f, std::fmax(2500.0f, std::round(distance * 2.5f / 100.0f) * 100.0f));
            L.Place(kExitType, exit);
            const uint32_t exitID = L.id;
            const uint16_t receiver = g_aReceiverRows[k].type;
            L.Place(receiver, to, exitID, kExitType);
            const uint32_t receiverID = L.id;
            L.Place(g_aSenderRows[rng.Below(PEOPLE_SENDER_ROWS)].type, from, receiverID, receiver,
                    FloatBits(value));
            i = ri;
            j = rj;
            from = Sidewalk(g, ri, rj, true, 0.6f, -rside);
        }
    }
    // Passers-by, trees and street props along the sidewalks.
    for (int n = 0; n < blocks; n++) {
        int i, j;
        bool ax;
        Piece(g, rng, i, j, ax);
        const int side = rng.Below(2) ? 1 : -1;
        L.Place(g_aPasserRows[rng.Below(PEOPLE_PASSER_ROWS)].type,
                Sidewalk(g, i, j, ax, 0.2f + 0.6f * rng.Below(100) / 100.0f, side));
        if (n % 2 == 0)
            L.Place(g_aTreeRows[rng.Below(PROPS_TREE_ROWS)].type, Sidewalk(g, i, j, ax, 0.1f, -side));
        if (n % 3 == 0)
            L.Place(g_aStreetRows[rng.Below(PROPS_STREET_ROWS)].type, Sidewalk(g, i, j, ax, 0.75f, -side));
    }
    for (uint32_t k = 0; k < PROPS_LANDMARK_ROWS; k++) {
        int i, j;
        bool ax;
        Piece(g, rng, i, j, ax);
        L.Place(g_aLandmarkRows[k].type, Sidewalk(g, i, j, ax, 0.95f, rng.Below(2) ? 1 : -1));
    }
}

// Pick-up items in the lanes and trigger cars with the point they drive to.
void PlaceItemsAndCars(Layer& L, const qxd_CityGrid& g, Rng& rng, int items, int cars)
{
    for (int n = 0; n < items; n++) {
        int i, j;
        bool ax;
        Piece(g, rng, i, j, ax);
        L.Place(g_aItemRows[rng.Below(PROPS_ITEM_ROWS)].type, Lane(g, i, j, ax, 0.5f));
    }
    for (int n = 0; n < cars; n++) {
        int i, j;
        bool ax;
        Piece(g, rng, i, j, ax);
        if ((ax && i + 2 >= g.nx) || (!ax && j + 2 >= g.ny)) continue;   // room to drive
        L.Place(kCarTargetType, Lane(g, i, j, ax, 1.8f));
        const uint32_t target = L.id;
        L.Place(g_aTriggerCarRows[rng.Below(TRIGGER_CAR_ROW_COUNT)].type, Lane(g, i, j, ax, 0.3f), target,
                kCarTargetType);
    }
}

} // namespace

// ---- functions -------------------------------------------------------------------

std::vector<qxd_StartPoint> qxd_CityStarts(int map, int count)
{
    const qxd_CityGrid& g = qxd_CityMap(map);
    std::vector<qxd_StartPoint> out;
    // Pieces spread over the inner grid, none twice (11 shares no factor
    // with the inner grids' sizes), heading east in the right-hand lane.
    const int w = g.nx - 2 > 0 ? g.nx - 2 : 1, h = g.ny - 2 > 0 ? g.ny - 2 : 1;
    for (int n = 0; n < count && n < w * h; n++) {
        const int k = (n * 11) % (w * h);
        const int i = 1 + k % w, j = 1 + k / w;
        out.push_back({qxd_CrossingX(g, i) + 0.5f * g.pitch, qxd_CrossingY(g, j) - kLane, 1.0f, 0.0f});
    }
    return out;
}

bool qxd_WriteCityPlaces(int map)
{
    const qxd_CityGrid& g = qxd_CityMap(map);
    for (int layer = 0; layer < kLayerCounts[map]; layer++) {
        Rng rng{static_cast<uint32_t>(1000 * map + 17 * layer + 5)};
        Layer L;
        if (layer == 0) {
            PlacePeopleAndProps(L, g, rng, map);
            PlaceItemsAndCars(L, g, rng, map == 0 ? 6 : 16, map == 0 ? 2 : 8);
        } else {
            PlaceItemsAndCars(L, g, rng, 4, 3);
        }
        char stem[8];
        std::snprintf(stem, sizeof(stem), "%.4s", g.stem);   // "map0", "map1", "map2"
        const std::string path = std::string("gl/map/") + stem + std::to_string(layer) + ".opt";
        if (!L.opt.save(path)) {
            std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
            return false;
        }
    }
    return true;
}
