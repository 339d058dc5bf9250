// CityLayout.cpp: the street grids of the three maps and their buildings.
#include "CityLayout.h"

#include <cmath>

// ---- the grids -------------------------------------------------------------------

// Map 0 is the small city of the instruction run; maps 1 and 2 carry the
// road network (roads 56..99 and 0..55). Map 2's grid leaves the east side
// open for the railway the trains run on.
static const qxd_CityGrid s_aGrids[QXD_CITY_MAPS] = {
    {"map00", 300.0f, 300.0f, 330.0f, 6, 6, 0},
    {"map10", 200.0f, 3250.0f, 330.0f, 17, 11, 0},
    {"map20", 300.0f, 300.0f, 320.0f, 11, 9, 1},
};

const qxd_CityGrid& qxd_CityMap(int map)
{
    return s_aGrids[map < 0 ? 0 : map >= QXD_CITY_MAPS ? QXD_CITY_MAPS - 1 : map];
}

float qxd_CrossingX(const qxd_CityGrid& g, int i)
{
    return g.x0 + g.pitch * static_cast<float>(i);
}

float qxd_CrossingY(const qxd_CityGrid& g, int j)
{
    return g.y0 + g.pitch * static_cast<float>(j);
}

// ---- buildings -------------------------------------------------------------------

// A small deterministic generator (the same city on every run).
namespace {
struct Lcg {
    uint32_t s;
    uint32_t Next()
    {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() % 10000) / 10000.0f; }
};
} // namespace

std::vector<qxd_Building> qxd_CityBuildings(int map)
{
    const qxd_CityGrid& g = qxd_CityMap(map);
    const float inset = QXD_STREET_HALF + QXD_SIDEWALK;
    std::vector<qxd_Building> out;
    // Block (bi, bj) lies between crossings bi and bi + 1 (and bj, bj + 1);
    // blocks -1 and nx - 1 are the ring around the grid.
    for (int bj = -1; bj < g.ny; bj++) {
        for (int bi = -1; bi < g.nx; bi++) {
            if (g.railway && bi == g.nx - 1) continue;   // the railway's side
            Lcg rng{static_cast<uint32_t>(map * 7919 + (bj + 1) * 131 + (bi + 1) * 17 + 1)};
            rng.Next();
            const float x0 = qxd_CrossingX(g, bi) + inset, x1 = qxd_CrossingX(g, bi + 1) - inset;
            const float y0 = qxd_CrossingY(g, bj) + inset, y1 = qxd_CrossingY(g, bj + 1) - inset;
            const bool ring = bi < 0 || bj < 0 || bi == g.nx - 1 || bj == g.ny - 1;
            // Split the block into one, two or four buildings.
            const int split = static_cast<int>(rng.Next() % 4);
            const float sx = rng.Range(0.4f, 0.6f), sy = rng.Range(0.4f, 0.6f);
            const float mx = x0 + (x1 - x0) * sx, my = y0 + (y1 - y0) * sy;
            float xs[3] = {x0, split & 1 ? mx : x1, x1};
            float ys[3] = {y0, split & 2 ? my : y1, y1};
            const int nxs = split & 1 ? 2 : 1, nys = split & 2 ? 2 : 1;
            for (int a = 0; a < nxs; a++) {
                for (int b = 0; b < nys; b++) {
                    qxd_Building bd;
                    bd.x0 = xs[a];
                    bd.x1 = xs[a + 1];
                    bd.y0 = ys[b];
                    bd.y1 = ys[b + 1];
                    bd.height = ring ? rng.Range(160.0f, 300.0f) : rng.Range(70.0f, 320.0f);
                    bd.style = static_cast<int>(rng.Next() % 4);
                    out.push_back(bd);
                }
            }
        }
    }
    return out;
}

// ---- ramps -----------------------------------------------------------------------

bool qxd_CityRamp(int map, int i, int j, bool alongX, qxd_Ramp* ramp)
{
    const qxd_CityGrid& g = qxd_CityMap(map);
    if (alongX ? (i < 0 || i + 1 >= g.nx || j < 0 || j >= g.ny) : (j < 0 || j + 1 >= g.ny || i < 0 || i >= g.nx))
        return false;
    // Every fifth piece each way; the slope ends 10 before the piece's middle.
    if ((alongX ? (i + 2 * j) % 5 != 0 : (2 * i + j) % 5 != 2)) return false;
    const float mid = 0.5f * g.pitch - QXD_RAMP_LENGTH - 10.0f;
    ramp->x = qxd_CrossingX(g, i) + (alongX ? mid : 0.0f);
    ramp->y = qxd_CrossingY(g, j) + (alongX ? 0.0f : mid);
    ramp->dx = alongX ? 1.0f : 0.0f;
    ramp->dy = alongX ? 0.0f : 1.0f;
    ramp->high = (i + j) % 2;
    return true;
}

// ---- tests of a point --------------------------------------------------------------

bool qxd_OnRoadway(int map, float x, float y)
{
    const qxd_CityGrid& g = qxd_CityMap(map);
    const float h = QXD_STREET_HALF;
    const float lx = qxd_CrossingX(g, 0) - h, hx = qxd_CrossingX(g, g.nx - 1) + h;
    const float ly = qxd_CrossingY(g, 0) - h, hy = qxd_CrossingY(g, g.ny - 1) + h;
    if (x < lx || x > hx || y < ly || y > hy) return false;
    // Distance to the nearest street line in each direction.
    const float fx = (x - g.x0) / g.pitch, fy = (y - g.y0) / g.pitch;
    const float dx = std::fabs(x - qxd_CrossingX(g, static_cast<int>(std::lround(fx))));
    const float dy = std::fabs(y - qxd_CrossingY(g, static_cast<int>(std::lround(fy))));
    return dx <= h || dy <= h;
}

bool qxd_InBuilding(const std::vector<qxd_Building>& buildings, float x, float y, float margin)
{
    for (const qxd_Building& b : buildings)
        if (x > b.x0 - margin && x < b.x1 + margin && y > b.y0 - margin && y < b.y1 + margin) return true;
    return false;
}
