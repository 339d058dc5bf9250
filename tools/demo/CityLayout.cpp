// CityLayout.cpp: the crossings and streets of the three maps, and the
// buildings that fill what the streets leave.
//
// Map 0 (the instruction run) is a plain grid. Maps 1 and 2 carry the road
// network (roads 56..99 and 0..55); their streets are placed from the points
// of the network that its design gives (kTelling below): the crossings at
// the ends of those roads stand where the roads' right-hand lanes put them,
// and the other streets are laid round them.
#include "CityLayout.h"
#include "DemoKit.h"   // qxd_Rng

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

// ---- the points the network's design gives -----------------------------------

namespace {

struct P2 {
    double x, y;
};

// Road 0: first and last point, and the first point of road 6 its straight
// link leads to; road 56: first and last point with their heights; road 67
// (on the raised road): first and last point.
const P2 kRoad0First = {900.89, 2627.23};
const P2 kRoad0Last = {260.48, 1874.57};
const P2 kRoad6First = {248.98, 1682.35};
const P2 kRoad56First = {5031.24, 4219.03};
const P2 kRoad56Last = {4823.21, 5228.17};
const float kRoad56LastZ = 412.437f;
const P2 kRoad67First = {2797.25, 4855.30};
const P2 kRoad67Last = {2500.53, 4121.13};

// A road starts this far past its first crossing and stops this far
// before its last one, kLane right of the street's middle (RoadLayout).
const double kStop = 48.0;
const double kLane = 12.0;

// Buildings keep this far from a street's middle line; the cells they are
// laid out on.
const float kSetback = QXD_STREET_HALF + QXD_SIDEWALK + 8.0f;
const float kCell = 16.0f;
const int kMaxCells = 12;   // a building is at most 12 cells each way

P2 Sub(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
P2 Add(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
P2 Mul(P2 a, double k) { return {a.x * k, a.y * k}; }
P2 Unit(P2 a)
{
    const double n = std::hypot(a.x, a.y);
    return {a.x / n, a.y / n};
}
P2 Right(P2 d) { return {d.y, -d.x}; }

// ---- building a layout -------------------------------------------------------

class Builder {
public:
    qxd_City city;
    std::map<std::pair<int, int>, int> named;

    int Crossing(int i, int j, P2 p, float z = QXD_GROUND_Z)
    {
        auto it = named.find({i, j});
        if (it != named.end()) return it->second;
        city.crossings.push_back({static_cast<float>(p.x), static_cast<float>(p.y), z, i, j});
        const int k = static_cast<int>(city.crossings.size()) - 1;
        named[{i, j}] = k;
        return k;
    }
    int Find(int i, int j) const
    {
        auto it = named.find({i, j});
        return it == named.end() ? -1 : it->second;
    }
    void Street(int a, int b)
    {
        if (a < 0 || b < 0 || a == b) return;
        for (const qxd_Street& s : city.streets)
            if ((s.a == a && s.b == b) || (s.a == b && s.b == a)) return;
        city.streets.push_back({a, b});
    }
    void Street(int i0, int j0, int i1, int j1) { Street(Find(i0, j0), Find(i1, j1)); }
    void Remove(int i0, int j0, int i1, int j1)
    {
        const int a = Find(i0, j0), b = Find(i1, j1);
        city.streets.erase(std::remove_if(city.streets.begin(), city.streets.end(),
                                          [&](const qxd_Street& s) {
                                              return (s.a == a && s.b == b) || (s.a == b && s.b == a);
                                          }),
                           city.streets.end());
    }

    // A grid of crossings at (s, t) of the frame, for every listed column
    // i and row j but the absent ones and those too near the edge, with a
    // street between each pair of neighbours along a column or a row.
    void Grid(const std::vector<std::pair<int, double>>& cols, const std::vector<std::pair<int, double>>& rows,
              const std::vector<std::pair<int, int>>& absent, double margin)
    {
        auto isAbsent = [&](int i, int j) {
            for (const auto& a : absent)
                if (a.first == i && a.second == j) return true;
            return false;
        };
        for (const auto& c : cols)
            for (const auto& r : rows) {
                const P2 p = Frame(r.second, c.second);
                if (isAbsent(c.first, r.first)) continue;
                if (p.x < city.edge[0] + margin || p.x > city.edge[2] - margin || p.y < city.edge[1] + margin ||
                    p.y > city.edge[3] - margin)
                    continue;
                Crossing(c.first, r.first, p);
            }
        for (size_t a = 0; a < cols.size(); a++)
            for (size_t b = 0; b < rows.size(); b++) {
                if (a + 1 < cols.size()) Street(cols[a].first, rows[b].first, cols[a + 1].first, rows[b].first);
                if (b + 1 < rows.size()) Street(cols[a].first, rows[b].first, cols[a].first, rows[b + 1].first);
            }
    }

    // A point of the frame: s along its axis, t to the axis's right.
    P2 Frame(double s, double t) const
    {
        const P2 u = {city.ux, city.uy};
        return Add(Add(P2{city.ox, city.oy}, Mul(u, s)), Mul(Right(u), t));
    }

    // Where two streets cross without a crossing, a crossing is made and
    // both are split there (its height taken along the first).
    void Planarize()
    {
        for (bool again = true; again;) {
            again = false;
            for (size_t m = 0; m < city.streets.size() && !again; m++)
                for (size_t n = m + 1; n < city.streets.size() && !again; n++) {
                    const qxd_Street s = city.streets[m], t = city.streets[n];
                    if (s.a == t.a || s.a == t.b || s.b == t.a || s.b == t.b) continue;
                    const qxd_Crossing &a = city.crossings[s.a], &b = city.crossings[s.b];
                    const qxd_Crossing &c = city.crossings[t.a], &d = city.crossings[t.b];
                    const double rx = b.x - a.x, ry = b.y - a.y, qx = d.x - c.x, qy = d.y - c.y;
                    const double den = rx * qy - ry * qx;
                    if (std::fabs(den) < 1e-9) continue;
                    const double u = ((c.x - a.x) * qy - (c.y - a.y) * qx) / den;
                    const double v = ((c.x - a.x) * ry - (c.y - a.y) * rx) / den;
                    if (u <= 1e-4 || u >= 1 - 1e-4 || v <= 1e-4 || v >= 1 - 1e-4) continue;
                    const float z = static_cast<float>(a.z + (b.z - a.z) * u);
                    const int k = Crossing(200 + static_cast<int>(city.crossings.size()), 0,
                                           {a.x + rx * u, a.y + ry * u}, z);
                    city.streets[m] = {s.a, k};
                    city.streets[n] = {t.a, k};
                    city.streets.push_back({k, s.b});
                    city.streets.push_back({k, t.b});
                    again = true;
                }
        }
    }
};

// Map 0: the small grid of the instruction run.
qxd_City Map0()
{
    Builder b;
    b.city.ox = 0.0f;
    b.city.oy = 0.0f;
    b.city.ux = 0.0f;
    b.city.uy = 1.0f;   // s along y, t along x
    const float e[4] = {300.0f - 420.0f, 300.0f - 420.0f, 300.0f + 5 * 330.0f + 420.0f, 300.0f + 5 * 330.0f + 420.0f};
    std::copy(e, e + 4, b.city.edge);
    b.city.railX = 0.0f;
    std::vector<std::pair<int, double>> cols, rows;
    for (int k = 0; k < 6; k++) {
        cols.push_back({k, 300.0 + 330.0 * k});
        rows.push_back({k, 300.0 + 330.0 * k});
    }
    b.Grid(cols, rows, {}, 0.0);
    return b.city;
}

// Map 2 (stage 2): a grid whose west column, south row, and north row
// carry the ring roads 0..13, the north-west corner cut by the diagonal
// avenue of road 0, and the inner roads 14..55 on the columns 2 to 9 and
// rows 1 to 7 inside. The railway lies east of the grid.
qxd_City Map2()
{
    Builder b;
    b.city.ox = 0.0f;
    b.city.oy = 0.0f;
    b.city.ux = 0.0f;
    b.city.uy = 1.0f;
    // Road 0 ends kStop before the crossing (0, 6) heading south in its lane,
    // so the west column's middle line and that crossing follow from its
    // last point; road 6 starts further down that column in a lane of its own.
    const double x0 = kRoad0Last.x + kLane;
    const double y6 = kRoad0Last.y - kStop;
    const double y7 = y6 + 420.0;
    // The diagonal from crossing (1, 8) down to (0, 7): road 0 starts kStop
    // along it in its lane, which places (1, 8).
    P2 d1 = {946.5, 2646.0};
    for (int k = 0; k < 50; k++) {
        const P2 dir = Unit(Sub(P2{x0, y7}, d1));
        d1 = Sub(Sub(kRoad0First, Mul(dir, kStop)), Mul(Right(dir), kLane));
    }
    std::vector<std::pair<int, double>> cols = {{0, x0}, {1, d1.x}};
    for (int i = 2; i <= 10; i++) cols.push_back({i, 1250.0 + 296.0 * (i - 2)});
    std::vector<std::pair<int, double>> rows;
    rows.push_back({0, y6 - 1800.0});
    for (int j = 1; j <= 6; j++) rows.push_back({j, y6 - 330.0 * (6 - j)});
    rows.push_back({7, y7});
    rows.push_back({8, d1.y});
    const float e[4] = {static_cast<float>(x0) - 420.0f, static_cast<float>(rows[0].second) - 420.0f,
                        static_cast<float>(cols.back().second) + QXD_STREET_HALF + QXD_SIDEWALK,
                        static_cast<float>(d1.y) + 420.0f};
    std::copy(e, e + 4, b.city.edge);
    b.city.railX = e[2];
    // The frame's s runs along y and t along x (Right of (0, 1) is (1, 0)).
    std::vector<std::pair<int, double>> fc = cols, fr = rows;
    b.Grid(fc, fr, {{0, 8}}, 0.0);
    // Grid() takes columns along t and rows along s.
    b.Street(0, 7, 1, 8);
    b.Planarize();
    return b.city;
}

// Map 1 (stage 1): a grid square to road 67's street (the raised road at
// QXD_RAISED_Z), with ramps from its two crossings down to the ground along
// every street that leaves them, and the avenue of road 56 (a cul-de-sac to
// its south) crossing the grid's north-east corner.
qxd_City Map1()
{
    Builder b;
    // Road 67 runs from K to L; the frame's origin is L, its s axis points
    // from L to K and t runs to the axis's right.
    const P2 d67 = Unit(Sub(kRoad67Last, kRoad67First));
    const P2 K = Sub(Sub(kRoad67First, Mul(d67, kStop)), Mul(Right(d67), kLane));
    const P2 L = Sub(Add(kRoad67Last, Mul(d67, kStop)), Mul(Right(d67), kLane));
    const P2 u = Unit(Sub(K, L));
    b.city.ox = static_cast<float>(L.x);
    b.city.oy = static_cast<float>(L.y);
    b.city.ux = static_cast<float>(u.x);
    b.city.uy = static_cast<float>(u.y);
    const float e[4] = {200.0f, 2900.0f, 5500.0f, 6700.0f};
    std::copy(e, e + 4, b.city.edge);
    b.city.railX = 0.0f;
    const double kl = std::hypot(K.x - L.x, K.y - L.y);
    const std::vector<std::pair<int, double>> cols = {{1, -1950.0}, {2, -1500.0}, {3, -1050.0}, {4, -700.0}, {5, -350.0}, {6, 0.0}, {7, 425.0}, {8, 850.0}, {9, 1000.0}, {12, 1550.0}, {14, 2150.0}};
    const std::vector<std::pair<int, double>> rows = {{2, 1738.0}, {4, 1538.0}, {5, kl}, {6, kl * 2.0 / 3}, {7, kl / 3.0}, {8, 0.0}, {9, -375.0}, {10, -750.0}};
    // No crossing beside the raised road or on its ramps.
    b.Grid(cols, rows, {{6, 6}, {6, 7}, {6, 9}, {7, 5}, {4, 8}, {5, 8}, {7, 8}}, 150.0);
    b.Remove(5, 5, 6, 5);
    b.Street(6, 5, 6, 8);    // the raised road
    b.Street(6, 8, 6, 10);   // its ramps
    b.Street(6, 5, 8, 5);
    b.Street(6, 8, 8, 8);
    b.Street(3, 8, 6, 8);
    b.city.crossings[b.Find(6, 5)].z = QXD_RAISED_Z;
    b.city.crossings[b.Find(6, 8)].z = QXD_RAISED_Z;
    // Road 56's avenue: A (its cul-de-sac) to B, on to C; from B and C the
    // streets to the grid's north row.
    const P2 d56 = Unit(Sub(kRoad56Last, kRoad56First));
    const P2 A = Sub(Sub(kRoad56First, Mul(d56, kStop)), Mul(Right(d56), kLane));
    const P2 B = Sub(Add(kRoad56Last, Mul(d56, kStop)), Mul(Right(d56), kLane));
    const P2 C = Add(B, Mul(d56, 400.0));
    const int a = b.Crossing(100, 0, A), bb = b.Crossing(101, 0, B, kRoad56LastZ), c = b.Crossing(102, 0, C);
    b.Street(a, bb);
    b.Street(bb, c);
    b.Street(c, b.Find(9, 2));
    b.Street(bb, b.Find(12, 2));
    b.Planarize();
    return b.city;
}

// ---- buildings ---------------------------------------------------------------

// Distance from p to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    float t = l2 > 0.0f ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0f;
    t = std::max(0.0f, std::min(1.0f, t));
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// A rectangle of the frame as four corners, counter-clockwise from above.
void Corners(P2 o, P2 u, P2 n, double sa, double sb, double ta, double tb, float out[4][2])
{
    const P2 q[4] = {Add(Add(o, Mul(u, sa)), Mul(n, ta)), Add(Add(o, Mul(u, sb)), Mul(n, ta)),
                     Add(Add(o, Mul(u, sb)), Mul(n, tb)), Add(Add(o, Mul(u, sa)), Mul(n, tb))};
    const double area = (q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[1].y - q[0].y) * (q[2].x - q[0].x);
    for (int k = 0; k < 4; k++) {
        const P2& p = q[area > 0 ? k : 3 - k];
        out[k][0] = static_cast<float>(p.x);
        out[k][1] = static_cast<float>(p.y);
    }
}

// The buildings and the open ground: cells of the frame inside the edge
// (west of any railway), built when farther than kSetback from every
// street, merged into rectangles.
void Blocks(int map, const qxd_City& c, std::vector<qxd_Building>& buildings, std::vector<qxd_Lot>& lots)
{
    // The frame's extent over the edge rectangle.
    const P2 o = {c.ox, c.oy}, u = {c.ux, c.uy}, n = {-c.uy, c.ux};
    double s0 = 1e30, s1 = -1e30, t0 = 1e30, t1 = -1e30;
    for (int k = 0; k < 4; k++) {
        const P2 p = Sub(P2{c.edge[k & 1 ? 2 : 0], c.edge[k & 2 ? 3 : 1]}, o);
        const double s = p.x * u.x + p.y * u.y, t = p.x * n.x + p.y * n.y;
        s0 = std::min(s0, s);
        s1 = std::max(s1, s);
        t0 = std::min(t0, t);
        t1 = std::max(t1, t);
    }
    const int ns = static_cast<int>((s1 - s0) / kCell) + 1, nt = static_cast<int>((t1 - t0) / kCell) + 1;
    auto centre = [&](int a, int b) {
        return Add(Add(o, Mul(u, s0 + (a + 0.5) * kCell)), Mul(n, t0 + (b + 0.5) * kCell));
    };
    // 0 outside, 1 open ground, 2 built.
    std::vector<char> kind(static_cast<size_t>(ns) * nt, 0);
    for (int a = 0; a < ns; a++)
        for (int b = 0; b < nt; b++) {
            const P2 p = centre(a, b);
            const double r = kCell * 0.75;
            if (p.x - r < c.edge[0] || p.x + r > c.edge[2] || p.y - r < c.edge[1] || p.y + r > c.edge[3]) continue;
            float d = 1e30f;
            for (const qxd_Street& s : c.streets) {
                const qxd_Crossing &x = c.crossings[s.a], &y = c.crossings[s.b];
                d = std::min(d, SegmentDistance(static_cast<float>(p.x), static_cast<float>(p.y), x.x, x.y, y.x, y.y));
            }
            for (const qxd_Crossing& x : c.crossings)
                d = std::min(d, std::hypot(static_cast<float>(p.x) - x.x, static_cast<float>(p.y) - x.y));
            kind[static_cast<size_t>(a) * nt + b] = d > kSetback + kCell * 0.71f ? 2 : 1;
        }
    // Merge: runs along t, grown along s while the next row holds the same run.
    auto merge = [&](char want, int cap, auto emit) {
        std::vector<char> k = kind;
        for (int a = 0; a < ns; a++)
            for (int b = 0; b < nt; b++) {
                if (k[static_cast<size_t>(a) * nt + b] != want) continue;
                int w = 0;
                while (b + w < nt && w < cap && k[static_cast<size_t>(a) * nt + b + w] == want) w++;
                int h = 1;
                for (; a + h < ns && h < cap; h++) {
                    bool full = true;
                    for (int x = 0; x < w && full; x++) full = k[static_cast<size_t>(a + h) * nt + b + x] == want;
                    if (!full) break;
                }
                for (int y = 0; y < h; y++)
                    for (int x = 0; x < w; x++) k[static_cast<size_t>(a + y) * nt + b + x] = 0;
                emit(a, b, w, h);
            }
    };
    merge(2, kMaxCells, [&](int a, int b, int w, int h) {
        qxd_Building bd;
        Corners(o, u, n, s0 + a * kCell, s0 + (a + h) * kCell, t0 + b * kCell, t0 + (b + w) * kCell, bd.corner);
        qxd_Rng rng(static_cast<uint32_t>(map * 7919 + a * 131 + b * 17 + 1));   // the same city on every run
        rng.Next();
        bd.height = w * h < 12 ? rng.Between(60.0f, 140.0f) : rng.Between(90.0f, 300.0f);
        bd.style = rng.Below(4);
        buildings.push_back(bd);
    });
    merge(1, 2 * kMaxCells, [&](int a, int b, int w, int h) {
        qxd_Lot lot;
        Corners(o, u, n, s0 + a * kCell, s0 + (a + h) * kCell, t0 + b * kCell, t0 + (b + w) * kCell, lot.corner);
        lots.push_back(lot);
    });
}

struct Cities {
    qxd_City city[QXD_CITY_MAPS];
    std::vector<qxd_Building> buildings[QXD_CITY_MAPS];
    std::vector<qxd_Lot> lots[QXD_CITY_MAPS];
    Cities()
    {
        city[0] = Map0();
        city[1] = Map1();
        city[2] = Map2();
        for (int m = 0; m < QXD_CITY_MAPS; m++) Blocks(m, city[m], buildings[m], lots[m]);
    }
};

const Cities& AllCities()
{
    static const Cities s_cities;
    return s_cities;
}

int Clamp(int map) { return map < 0 ? 0 : map >= QXD_CITY_MAPS ? QXD_CITY_MAPS - 1
                                                               : map; }

}   // namespace

// ---- functions -------------------------------------------------------------------

const qxd_City& qxd_CityOf(int map)
{
    return AllCities().city[Clamp(map)];
}

std::vector<qxd_RoadStart> qxd_CityRoadStarts()
{
    // Road 6 starts down the west column of map 2, where road 0's straight
    // link leads: its lane and start follow from that point.
    const qxd_City& c = qxd_CityOf(2);
    const qxd_Crossing& x = c.crossings[qxd_CityCrossing(2, 0, 6)];
    return {{6, x.x - kRoad6First.x, x.y - kRoad6First.y}};
}

int qxd_CityCrossing(int map, int i, int j)
{
    const qxd_City& c = qxd_CityOf(map);
    for (size_t k = 0; k < c.crossings.size(); k++)
        if (c.crossings[k].i == i && c.crossings[k].j == j) return static_cast<int>(k);
    return -1;
}

const std::vector<qxd_Building>& qxd_CityBuildings(int map)
{
    return AllCities().buildings[Clamp(map)];
}

float qxd_StreetLength(const qxd_City& c, const qxd_Street& s, float* dx, float* dy)
{
    const qxd_Crossing &a = c.crossings[s.a], &b = c.crossings[s.b];
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    if (dx) *dx = len > 0.0f ? (b.x - a.x) / len : 0.0f;
    if (dy) *dy = len > 0.0f ? (b.y - a.y) / len : 0.0f;
    return len;
}

bool qxd_StreetLevel(const qxd_City& c, const qxd_Street& s)
{
    return std::fabs(c.crossings[s.a].z - QXD_GROUND_Z) < 0.01f && std::fabs(c.crossings[s.b].z - QXD_GROUND_Z) < 0.01f;
}

const std::vector<qxd_Lot>& qxd_CityLots(int map)
{
    return AllCities().lots[Clamp(map)];
}

std::vector<qxd_Ramp> qxd_CityRamps(int map)
{
    // On every third level street long enough for one, the slope ending 10
    // before the street's middle; none in the instruction run's city.
    const qxd_City& c = qxd_CityOf(map);
    std::vector<qxd_Ramp> out;
    if (map == 0) return out;
    int eligible = 0;
    for (size_t k = 0; k < c.streets.size(); k++) {
        float dx, dy;
        const float len = qxd_StreetLength(c, c.streets[k], &dx, &dy);
        if (!qxd_StreetLevel(c, c.streets[k]) || len < 300.0f) continue;
        if (eligible++ % 3 != 1) continue;
        const qxd_Crossing& a = c.crossings[c.streets[k].a];
        const float at = 0.5f * len - QXD_RAMP_LENGTH - 10.0f;
        out.push_back({a.x + dx * at, a.y + dy * at, dx, dy, static_cast<int>(out.size() % 2), static_cast<int>(k)});
    }
    return out;
}

bool qxd_OnRoadway(int map, float x, float y)
{
    const qxd_City& c = qxd_CityOf(map);
    const float h = QXD_STREET_HALF;
    for (const qxd_Crossing& k : c.crossings)
        if (std::hypot(x - k.x, y - k.y) <= h) return true;
    for (const qxd_Street& s : c.streets) {
        const qxd_Crossing &a = c.crossings[s.a], &b = c.crossings[s.b];
        if (SegmentDistance(x, y, a.x, a.y, b.x, b.y) <= h) return true;
    }
    return false;
}

float qxd_GroundZ(int map, float x, float y)
{
    const qxd_City& c = qxd_CityOf(map);
    const float w = QXD_STREET_HALF + QXD_SIDEWALK;
    for (const qxd_Crossing& k : c.crossings)
        if (std::hypot(x - k.x, y - k.y) <= w) return k.z;
    float best = w, z = QXD_GROUND_Z;
    for (const qxd_Street& s : c.streets) {
        const qxd_Crossing &a = c.crossings[s.a], &b = c.crossings[s.b];
        const float d = SegmentDistance(x, y, a.x, a.y, b.x, b.y);
        if (d > best) continue;
        best = d;
        float dx, dy;
        const float len = qxd_StreetLength(c, s, &dx, &dy);
        const float along = (x - a.x) * dx + (y - a.y) * dy;
        const float f = len > 2 * w ? std::max(0.0f, std::min(1.0f, (along - w) / (len - 2 * w))) : 0.5f;
        z = a.z + (b.z - a.z) * f;
    }
    return z;
}

float qxd_StreetDistance(int map, float x0, float y0, float x1, float y1)
{
    const qxd_City& c = qxd_CityOf(map);
    const size_t n = c.crossings.size();
    // Where a point meets the streets: the nearest street and how far along.
    auto onto = [&](float x, float y, int& street, float& along) {
        float best = 1e30f;
        for (size_t k = 0; k < c.streets.size(); k++) {
            const qxd_Crossing& a = c.crossings[c.streets[k].a];
            float dx, dy;
            const float len = qxd_StreetLength(c, c.streets[k], &dx, &dy);
            const float t = std::max(0.0f, std::min(len, (x - a.x) * dx + (y - a.y) * dy));
            const float d = std::hypot(x - a.x - dx * t, y - a.y - dy * t);
            if (d < best) {
                best = d;
                street = static_cast<int>(k);
                along = t;
            }
        }
    };
    int s0 = 0, s1 = 0;
    float t0 = 0.0f, t1 = 0.0f;
    onto(x0, y0, s0, t0);
    onto(x1, y1, s1, t1);
    const float len0 = qxd_StreetLength(c, c.streets[s0]), len1 = qxd_StreetLength(c, c.streets[s1]);
    if (s0 == s1) return std::fabs(t1 - t0);
    // Shortest ways along the streets from both ends of the first street.
    std::vector<float> dist(n, 1e30f);
    std::vector<char> done(n, 0);
    dist[c.streets[s0].a] = t0;
    dist[c.streets[s0].b] = len0 - t0;
    for (;;) {
        int u = -1;
        for (size_t k = 0; k < n; k++)
            if (!done[k] && dist[k] < 1e29f && (u < 0 || dist[k] < dist[u])) u = static_cast<int>(k);
        if (u < 0) break;
        done[u] = 1;
        for (const qxd_Street& st : c.streets) {
            if (st.a != u && st.b != u) continue;
            const int v = st.a == u ? st.b : st.a;
            dist[v] = std::min(dist[v], dist[u] + qxd_StreetLength(c, st));
        }
    }
    return std::min(dist[c.streets[s1].a] + t1, dist[c.streets[s1].b] + len1 - t1);
}

bool qxd_InBuilding(const std::vector<qxd_Building>& buildings, float x, float y, float margin)
{
    for (const qxd_Building& b : buildings) {
        bool inside = true;
        for (int k = 0; k < 4 && inside; k++) {
            const float* p = b.corner[k];
            const float* q = b.corner[(k + 1) % 4];
            const float ex = q[0] - p[0], ey = q[1] - p[1], len = std::hypot(ex, ey);
            // Left of every edge (counter-clockwise), by more than -margin.
            inside = (ex * (y - p[1]) - ey * (x - p[0])) / len > -margin;
        }
        if (inside) return true;
    }
    return false;
}
