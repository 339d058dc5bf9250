// RoadLayout.cpp: the roads' paths over the street layouts and the point
// data of the network written from them.
#include "RoadLayout.h"

#include "CityLayout.h"

#include "RoadNetwork.h"   // the junctions' branches (the network's shape)

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// ---- the paths -------------------------------------------------------------------

namespace {

// A crossing of a map's street grid, by its column and row.
struct GridSpot {
    int i, j;
};

// One road: its point count, the map it lies on, its lane (0 the inner
// right-hand lane, 1 the outer one, where two roads share a street's first
// lane) and the crossings it runs through, first to last.
struct PathRow {
    int road;
    int points;
    int map;
    int lane;
    std::vector<GridSpot> crossings;
};

const PathRow kPaths[TRAFFIC_ROAD_COUNT] = {
    {0, 12, 2, 0, {{1, 8}, {0, 7}, {0, 6}}},
    {1, 11, 2, 0, {{1, 1}, {2, 1}}},
    {2, 9, 2, 0, {{2, 1}, {3, 1}}},
    {3, 11, 2, 1, {{3, 5}, {3, 1}}},
    {4, 3, 2, 0, {{3, 7}, {3, 5}}},
    {5, 4, 2, 0, {{1, 8}, {3, 8}, {3, 7}}},
    {6, 7, 2, 0, {{0, 6}, {0, 1}, {1, 1}}},
    {7, 12, 2, 0, {{0, 6}, {0, 7}, {1, 8}}},
    {8, 11, 2, 0, {{2, 1}, {1, 1}}},
    {9, 9, 2, 0, {{3, 1}, {2, 1}}},
    {10, 11, 2, 1, {{3, 1}, {3, 5}}},
    {11, 3, 2, 1, {{3, 5}, {3, 7}}},
    {12, 4, 2, 0, {{3, 7}, {3, 8}, {1, 8}}},
    {13, 7, 2, 0, {{1, 1}, {0, 1}, {0, 6}}},
    {14, 18, 2, 0, {{5, 2}, {6, 2}}},
    {15, 26, 2, 0, {{6, 2}, {6, 4}}},
    {16, 17, 2, 0, {{6, 4}, {8, 4}}},
    {17, 10, 2, 0, {{4, 4}, {4, 5}}},
    {18, 12, 2, 0, {{4, 5}, {5, 5}, {5, 4}}},
    {19, 8, 2, 0, {{4, 5}, {4, 6}, {6, 6}}},
    {20, 6, 2, 0, {{6, 6}, {6, 7}, {7, 7}}},
    {21, 13, 2, 0, {{8, 2}, {9, 2}}},
    {22, 6, 2, 0, {{7, 2}, {8, 2}}},
    {23, 8, 2, 0, {{7, 1}, {7, 2}}},
    {24, 7, 2, 0, {{9, 1}, {7, 1}}},
    {25, 16, 2, 0, {{6, 6}, {4, 6}}},
    {26, 18, 2, 0, {{9, 2}, {9, 1}}},
    {27, 26, 2, 0, {{6, 4}, {5, 4}}},
    {28, 17, 2, 0, {{3, 4}, {4, 4}}},
    {29, 10, 2, 0, {{6, 5}, {6, 4}}},
    {30, 12, 2, 0, {{5, 4}, {5, 5}, {6, 5}}},
    {31, 8, 2, 0, {{3, 7}, {4, 7}, {4, 5}}},
    {32, 6, 2, 0, {{3, 5}, {3, 7}}},
    {33, 13, 2, 0, {{5, 4}, {3, 4}, {3, 5}}},
    {34, 6, 2, 0, {{7, 7}, {7, 6}, {6, 6}}},
    {35, 8, 2, 0, {{3, 4}, {3, 3}}},
    {36, 7, 2, 0, {{3, 3}, {3, 2}, {5, 2}}},
    {37, 16, 2, 0, {{4, 5}, {3, 5}, {3, 4}}},
    {38, 18, 2, 0, {{5, 3}, {5, 4}}},
    {39, 26, 2, 1, {{5, 4}, {4, 4}}},
    {40, 8, 2, 0, {{6, 5}, {9, 5}, {9, 4}}},
    {41, 6, 2, 0, {{9, 4}, {8, 4}}},
    {42, 13, 2, 1, {{8, 4}, {5, 4}}},
    {43, 6, 2, 0, {{5, 7}, {6, 7}}},
    {44, 8, 2, 0, {{2, 1}, {2, 4}}},
    {45, 7, 2, 0, {{5, 1}, {2, 1}}},
    {46, 16, 2, 0, {{2, 4}, {2, 5}}},
    {47, 18, 2, 0, {{5, 4}, {5, 1}}},
    {48, 26, 2, 0, {{4, 4}, {5, 4}}},
    {49, 8, 2, 0, {{6, 6}, {6, 5}}},
    {50, 6, 2, 0, {{6, 7}, {6, 6}}},
    {51, 13, 2, 0, {{5, 4}, {6, 4}}},
    {52, 6, 2, 0, {{6, 4}, {6, 6}}},
    {53, 8, 2, 0, {{6, 6}, {7, 6}, {7, 4}}},
    {54, 7, 2, 0, {{7, 4}, {7, 3}, {5, 3}}},
    {55, 16, 2, 0, {{5, 6}, {5, 7}}},
    {56, 17, 1, 0, {{100, 0}, {101, 0}}},
    {57, 22, 1, 0, {{101, 0}, {102, 0}}},
    {58, 6, 1, 0, {{102, 0}, {9, 2}}},
    {59, 4, 1, 0, {{101, 0}, {12, 2}}},
    {60, 9, 1, 0, {{12, 2}, {9, 2}}},
    {61, 24, 1, 0, {{14, 2}, {14, 5}, {6, 5}}},
    {62, 12, 1, 0, {{9, 2}, {6, 2}}},
    {63, 5, 1, 0, {{6, 2}, {3, 2}}},
    {64, 9, 1, 0, {{6, 2}, {6, 4}}},
    {65, 10, 1, 0, {{3, 2}, {3, 4}}},
    {66, 18, 1, 0, {{6, 4}, {3, 4}}},
    {67, 15, 1, 0, {{6, 5}, {6, 8}}},
    {68, 5, 1, 0, {{6, 8}, {8, 8}}},
    {69, 6, 1, 0, {{8, 8}, {8, 10}}},
    {70, 5, 1, 0, {{3, 6}, {1, 6}}},
    {71, 14, 1, 0, {{1, 6}, {1, 8}, {3, 8}}},
    {72, 9, 1, 0, {{3, 6}, {3, 8}}},
    {73, 10, 1, 0, {{3, 8}, {6, 8}}},
    {74, 19, 1, 0, {{6, 8}, {6, 10}, {8, 10}}},
    {75, 6, 1, 0, {{14, 2}, {12, 2}}},
    {76, 4, 1, 0, {{6, 4}, {6, 5}}},
    {77, 9, 1, 0, {{3, 4}, {3, 6}}},
    {78, 17, 1, 0, {{101, 0}, {100, 0}}},
    {79, 22, 1, 0, {{102, 0}, {101, 0}}},
    {80, 6, 1, 0, {{9, 2}, {102, 0}}},
    {81, 4, 1, 0, {{12, 2}, {101, 0}}},
    {82, 9, 1, 0, {{9, 2}, {12, 2}}},
    {83, 24, 1, 0, {{6, 5}, {14, 5}, {14, 2}}},
    {84, 12, 1, 0, {{6, 2}, {9, 2}}},
    {85, 5, 1, 0, {{3, 2}, {6, 2}}},
    {86, 9, 1, 0, {{6, 4}, {6, 2}}},
    {87, 10, 1, 0, {{3, 4}, {3, 2}}},
    {88, 18, 1, 0, {{3, 4}, {6, 4}}},
    {89, 15, 1, 0, {{6, 8}, {6, 5}}},
    {90, 5, 1, 0, {{8, 8}, {6, 8}}},
    {91, 6, 1, 0, {{8, 10}, {8, 8}}},
    {92, 5, 1, 0, {{1, 6}, {3, 6}}},
    {93, 14, 1, 0, {{3, 8}, {1, 8}, {1, 6}}},
    {94, 9, 1, 0, {{3, 8}, {3, 6}}},
    {95, 10, 1, 0, {{6, 8}, {3, 8}}},
    {96, 19, 1, 0, {{8, 10}, {6, 10}, {6, 8}}},
    {97, 6, 1, 0, {{12, 2}, {14, 2}}},
    {98, 4, 1, 0, {{6, 5}, {6, 4}}},
    {99, 9, 1, 0, {{3, 6}, {3, 4}}},
};

// The straight links (two points) of the network; every other branch is a
// curve of fifteen points.
const int kStraightLinks[][2] = {
    {0, 6},
    {1, 2},
    {4, 3},
    {5, 4},
    {6, 1},
    {8, 13},
    {9, 8},
    {10, 11},
    {11, 12},
    {13, 7},
    {17, 19},
    {18, 47},
    {33, 32},
    {37, 35},
    {38, 30},
    {41, 42},
    {42, 39},
    {44, 46},
    {48, 51},
    {49, 29},
    {56, 57},
    {60, 62},
    {62, 63},
    {64, 76},
    {65, 77},
    {67, 74},
    {71, 73},
    {73, 68},
    {75, 60},
    {76, 67},
    {77, 72},
    {79, 78},
    {82, 97},
    {84, 82},
    {85, 84},
    {89, 98},
    {90, 95},
    {94, 99},
    {95, 93},
    {96, 89},
    {98, 86},
    {99, 87},
};

// How far a road starts past its first crossing and stops before its last.
const double kStop = 48.0;
// The lanes, right of a street's middle.
const double kLanes[2] = {12.0, 28.0};
// How far a curve between parallel roads reaches out: on along a street
// (a lane change) and back the other way (a turn about).
const double kReachOn = 30.0;
const double kReachBack = 90.0;

// ---- geometry --------------------------------------------------------------------

struct Vec {
    double x, y;
};

Vec Add(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec Sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec Scale(Vec a, double k) { return {a.x * k, a.y * k}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }

Vec Unit(Vec a)
{
    const double n = std::sqrt(a.x * a.x + a.y * a.y);
    return n > 0.0 ? Vec{a.x / n, a.y / n} : Vec{0.0, 0.0};
}

// The right-hand side of a direction of travel (z up).
Vec Right(Vec d) { return {d.y, -d.x}; }

Vec CrossingAt(int map, GridSpot s)
{
    const int k = qxd_CityCrossing(map, s.i, s.j);
    if (k < 0) {
        std::fprintf(stderr, "road layout: map %d has no crossing (%d, %d)\n", map, s.i, s.j);
        return {0.0, 0.0};
    }
    const qxd_Crossing& c = qxd_CityOf(map).crossings[k];
    return {static_cast<double>(c.x), static_cast<double>(c.y)};
}

// A road's polyline in x and y, with its first and last directions.
struct Drawn {
    std::vector<Vec> points;
    Vec first, last;
};

Drawn DrawRoad(const PathRow& row)
{
    // The corners: crossings where the path turns (straight runs merged).
    std::vector<Vec> path;
    for (const GridSpot& s : row.crossings) {
        const Vec p = CrossingAt(row.map, s);
        if (!path.empty() && p.x == path.back().x && p.y == path.back().y) continue;
        if (path.size() >= 2) {
            const Vec a = Unit(Sub(path.back(), path[path.size() - 2])), b = Unit(Sub(p, path.back()));
            if (std::fabs(Cross(a, b)) < 1e-9 && Dot(a, b) > 0.0) {
                path.back() = p;
                continue;
            }
        }
        path.push_back(p);
    }
    double off = kLanes[row.lane], start = kStop;
    for (const qxd_RoadStart& r : qxd_CityRoadStarts())
        if (r.road == row.road) {
            off = r.lane;
            start = r.start;
        }
    std::vector<Vec> dirs;
    for (size_t k = 1; k < path.size(); k++) dirs.push_back(Unit(Sub(path[k], path[k - 1])));

    // Start, corners (where the two lanes' lines meet) and end.
    std::vector<Vec> key;
    key.push_back(Add(Add(path[0], Scale(dirs[0], start)), Scale(Right(dirs[0]), off)));
    for (size_t k = 1; k + 1 < path.size(); k++) {
        const Vec r1 = Right(dirs[k - 1]), r2 = Right(dirs[k]);
        key.push_back(Add(path[k], Scale(Add(r1, r2), off / (1.0 + Dot(r1, r2)))));
    }
    const Vec d = dirs.back();
    key.push_back(Add(Sub(path.back(), Scale(d, kStop)), Scale(Right(d), off)));

    // The points shared out over the pieces, the longest share first.
    std::vector<double> len;
    for (size_t k = 1; k < key.size(); k++) len.push_back(std::hypot(key[k].x - key[k - 1].x, key[k].y - key[k - 1].y));
    std::vector<int> parts(len.size(), 1);
    for (int extra = row.points - static_cast<int>(key.size()); extra > 0; extra--) {
        size_t best = 0;
        for (size_t k = 1; k < len.size(); k++)
            if (len[k] / parts[k] > len[best] / parts[best]) best = k;
        parts[best]++;
    }
    Drawn out;
    out.points.push_back(key[0]);
    for (size_t k = 0; k < len.size(); k++)
        for (int t = 1; t <= parts[k]; t++) {
            const Vec a = key[k], b = key[k + 1];
            out.points.push_back({a.x + (b.x - a.x) * t / parts[k], a.y + (b.y - a.y) * t / parts[k]});
        }
    out.first = dirs.front();
    out.last = dirs.back();
    return out;
}

// The Bezier curve of the control points, count points, ending exactly on
// the first and last control points.
std::vector<Vec> Bezier(const std::vector<Vec>& ctrl, int count)
{
    const int k = static_cast<int>(ctrl.size()) - 1;
    std::vector<Vec> out;
    for (int i = 0; i < count; i++) {
        const double t = static_cast<double>(i) / (count - 1);
        double x = 0.0, y = 0.0;
        for (int j = 0; j <= k; j++) {
            double binom = 1.0;
            for (int m = 1; m <= j; m++) binom = binom * (k - m + 1) / m;
            const double c = binom * std::pow(t, j) * std::pow(1.0 - t, k - j);
            x += c * ctrl[j].x;
            y += c * ctrl[j].y;
        }
        out.push_back({x, y});
    }
    out.front() = ctrl.front();
    out.back() = ctrl.back();
    return out;
}

// The height of the street under a road point.
double GroundZ(int map, Vec p) { return qxd_GroundZ(map, static_cast<float>(p.x), static_cast<float>(p.y)); }

std::vector<qxd_RoadPoint> Lift(int map, const std::vector<Vec>& points)
{
    std::vector<qxd_RoadPoint> out;
    for (const Vec& p : points) out.push_back({p.x, p.y, GroundZ(map, p)});
    return out;
}

bool IsStraightLink(int from, int to)
{
    for (const auto& l : kStraightLinks)
        if (l[0] == from && l[1] == to) return true;
    return false;
}

// ---- the file --------------------------------------------------------------------

const char kFileHead[] =
    "// RoadPoints.cpp: the point data of the traffic's road network.\n"
    "//\n"
    "// Every road has a polyline of points of three floats (x, y, z) that its\n"
    "// cars follow from its first point to its junction at the last point, and\n"
    "// every branch of a junction has a connector polyline from that last point\n"
    "// to the first point of the next road: 2 points for a straight link, 15 for\n"
    "// a curve. A polyline ends with a point whose x is exactly 0.0 (no point of\n"
    "// a road has that x); the end point is written whole, so a reader that takes\n"
    "// a point before looking at its x stays inside the array.\n"
    "//\n"
    "// Roads 0 to 55 lie on the stage 2 city map, roads 56 to 99 on the stage 1\n"
    "// map. Every road keeps to the right-hand lane of the streets it follows,\n"
    "// from just past the crossing it starts at to the stop line of the crossing\n"
    "// it ends at, turning only at crossings. A straight link carries a car\n"
    "// across one crossing; a curve turns it there. The heights are those of the\n"
    "// streets under the points.\n"
    "//\n"
    "// Written by qx_road_points from the roads' paths over the demonstration\n"
    "// cities' street layouts (tools/demo/RoadLayout.cpp); do not edit by hand.\n"
    "// The formatter leaves the points one a line, as written.\n"
    "#include \"RoadPoints.h\"\n"
    "\n"
    "// clang-format off\n"
    "\n";

void Block(std::string& out, const std::string& comment, const std::string& name,
           const std::vector<qxd_RoadPoint>& points)
{
    char line[96];
    out += comment + "\n";
    out += "const float " + name + "[] = {\n";
    for (const qxd_RoadPoint& p : points) {
        std::snprintf(line, sizeof line, "    %.2ff, %.2ff, %.3ff,\n", p.x, p.y, p.z);
        out += line;
    }
    out += "    0.0f, 0.0f, 0.0f,\n};\n";
}

}   // namespace

// ---- functions -------------------------------------------------------------------

std::vector<qxd_RoadPoint> qxd_RoadPolyline(int road)
{
    if (road < 0 || road >= TRAFFIC_ROAD_COUNT) return {};
    const PathRow& row = kPaths[road];
    return Lift(row.map, DrawRoad(row).points);
}

std::vector<qxd_RoadPoint> qxd_RoadConnector(int from, int to, int count)
{
    if (from < 0 || from >= TRAFFIC_ROAD_COUNT || to < 0 || to >= TRAFFIC_ROAD_COUNT) return {};
    const Drawn a = DrawRoad(kPaths[from]), b = DrawRoad(kPaths[to]);
    const Vec p = a.points.back(), q = b.points.front();
    const Vec da = a.last, db = b.first;
    std::vector<Vec> line;
    if (count == 2) {
        line = {p, q};
    } else if (std::fabs(Cross(da, db)) < 1e-9) {
        // Parallel ends: a lane change on along the street, or a turn about.
        const double reach = Dot(da, db) > 0.0 ? kReachOn : kReachBack;
        line = Bezier({p, Add(p, Scale(da, reach)), Sub(q, Scale(db, reach)), q}, count);
    } else {
        // A turn: through the point where the two lanes' lines meet.
        const double s = Cross(Sub(q, p), db) / Cross(da, db);
        line = Bezier({p, Add(p, Scale(da, s)), q}, count);
    }
    return Lift(kPaths[from].map, line);
}

std::string qxd_RoadPointsSource()
{
    std::string out = kFileHead;
    char name[48], comment[64];
    out += "// ---- road polylines ------------------------------------------------------------\n\n";
    for (int road = 0; road < TRAFFIC_ROAD_COUNT; road++) {
        std::snprintf(name, sizeof name, "g_aRoadPoints_%02d", road);
        std::snprintf(comment, sizeof comment, "// road %d: %d points", road, kPaths[road].points);
        Block(out, comment, name, qxd_RoadPolyline(road));
        out += "\n";
    }
    out += "// ---- connector polylines -------------------------------------------------------\n";
    for (int road = 0; road < TRAFFIC_ROAD_COUNT; road++) {
        const TrafficJunction_t& j = g_aTrafficJunctions[road];
        for (uint32_t b = 0; b < j.count; b++) {
            const int next = GetTrafficRoad(j.branch[b].next);
            const int count = IsStraightLink(road, next) ? 2 : 15;
            std::snprintf(name, sizeof name, "g_aLinkPoints_%02d_%02d", road, next);
            std::snprintf(comment, sizeof comment, "// road %d to road %d: %d points", road, next, count);
            out += "\n";
            Block(out, comment, name, qxd_RoadConnector(road, next, count));
        }
    }
    return out;
}

bool qxd_WriteRoadPointsFile(const std::string& path)
{
    const std::string text = qxd_RoadPointsSource();
    const std::string temp = path + ".new";
    FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f != nullptr && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f != nullptr && std::fclose(f) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
        std::remove(temp.c_str());
    }
    return ok;
}
