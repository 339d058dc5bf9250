// Autopilot.h: a small rider for the whole-game test that plays as a person
// at the keyboard does: it only reads what a player sees (where the rider is
// on the streets of the city, the gifts over the waiting senders, the
// direction arrow's heading and the distance the display prints, the speed
// read-out, the foot lamp) and answers the board's raw readings for the next
// update: a pedal step about every ten updates, the feet in turn and the
// driving foot first, the wheel turned towards the way ahead and the brake
// when a stop is near. It never moves the rider itself.
//
// The way is found on a raster of the map's streets (the city's own layout,
// as a player knows the streets from the screen and the mini-map): cells on
// the roadway, and cells of the sidewalk next to it where a sender or
// receiver stands; kerb-side cells cost more, so the ride keeps to the
// middle of the street.
#ifndef QX_TEST_E2E_AUTOPILOT_H
#define QX_TEST_E2E_AUTOPILOT_H

#include "CityLayout.h"

#include "GameConfig.h"
#include "PlayGlobals.h"
#include "PlayScene.h"
#include "SarrikScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <vector>

// ---- the street raster ---------------------------------------------------------

class StreetRaster {
public:
    // The raster of map's streets, in cells of cell world units.
    StreetRaster(int map, float cell) : m_fCell(cell)
    {
        const std::vector<qxd_Building> buildings = qxd_CityBuildings(map);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const qxd_Building& b : buildings)
            for (const auto& q : b.corner) {
                x0 = std::min(x0, q[0]);
                y0 = std::min(y0, q[1]);
                x1 = std::max(x1, q[0]);
                y1 = std::max(y1, q[1]);
            }
        m_fX0 = x0;
        m_fY0 = y0;
        m_nW = static_cast<int>((x1 - x0) / cell) + 1;
        m_nH = static_cast<int>((y1 - y0) / cell) + 1;
        const size_t n = static_cast<size_t>(m_nW) * m_nH;
        std::vector<uint8_t> road(n, 0), built(n, 0);
        for (int j = 0; j < m_nH; j++)
            for (int i = 0; i < m_nW; i++) road[Index(i, j)] = qxd_OnRoadway(map, CellX(i), CellY(j)) ? 1 : 0;
        // Buildings grown by a few units: the rider's box and a kerb's margin.
        const float margin = 4.0f;
        for (const qxd_Building& b : buildings) {
            float bx0 = 1e9f, by0 = 1e9f, bx1 = -1e9f, by1 = -1e9f;
            for (const auto& q : b.corner) {
                bx0 = std::min(bx0, q[0]);
                by0 = std::min(by0, q[1]);
                bx1 = std::max(bx1, q[0]);
                by1 = std::max(by1, q[1]);
            }
            const std::vector<qxd_Building> one = {b};
            const int i0 = std::max(0, static_cast<int>((bx0 - margin - x0) / cell));
            const int i1 = std::min(m_nW - 1, static_cast<int>((bx1 + margin - x0) / cell) + 1);
            const int j0 = std::max(0, static_cast<int>((by0 - margin - y0) / cell));
            const int j1 = std::min(m_nH - 1, static_cast<int>((by1 + margin - y0) / cell) + 1);
            for (int j = j0; j <= j1; j++)
                for (int i = i0; i <= i1; i++)
                    if (qxd_InBuilding(one, CellX(i), CellY(j), margin)) built[Index(i, j)] = 1;
        }
        // Steps from the nearest cell off the roadway (on the roadway) and
        // from the nearest roadway cell (off it).
        const std::vector<int> fromKerb = Steps(road, 0);
        const std::vector<int> fromRoad = Steps(road, 1);
        m_cost.assign(n, 0.0f);
        for (size_t k = 0; k < n; k++) {
            if (built[k] != 0) continue;
            if (road[k] != 0)
                m_cost[k] = 1.0f + 0.6f * std::max(0, 4 - fromKerb[k]);
            else if (fromRoad[k] <= 3)
                m_cost[k] = 6.0f;
        }
    }

    float CellX(int i) const { return m_fX0 + (i + 0.5f) * m_fCell; }
    float CellY(int j) const { return m_fY0 + (j + 0.5f) * m_fCell; }

    // The cheapest way from (fx, fy) to (tx, ty) as world points, the start
    // and goal moved to their nearest open cells; empty when there is none.
    // Cells within 20 units of a point of avoid (something standing in the
    // street) cost twenty times as much.
    std::vector<CQXVector> Route(float fx, float fy, float tx, float ty,
                                 const std::vector<CQXVector>& avoid = {}) const
    {
        auto cost = [&](int k) {
            float c = m_cost[k];
            for (const CQXVector& a : avoid)
                if (std::hypot(CellX(k % m_nW) - a.x, CellY(k / m_nW) - a.y) < 20.0f) c *= 20.0f;
            return c;
        };
        const int from = Nearest(fx, fy), goal = Nearest(tx, ty);
        if (from < 0 || goal < 0) return {};
        const size_t n = m_cost.size();
        std::vector<float> dist(n, std::numeric_limits<float>::max());
        std::vector<int> back(n, -1);
        typedef std::pair<float, int> Item;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        const int gi = goal % m_nW, gj = goal / m_nW;
        auto guess = [&](int k) { return std::hypot(float(k % m_nW - gi), float(k / m_nW - gj)); };
        dist[from] = 0.0f;
        open.push({guess(from), from});
        while (!open.empty()) {
            const Item top = open.top();
            open.pop();
            const int k = top.second;
            if (k == goal) break;
            if (top.first - guess(k) > dist[k] + 1e-3f) continue;
            const int i = k % m_nW, j = k / m_nW;
            for (int dj = -1; dj <= 1; dj++)
                for (int di = -1; di <= 1; di++) {
                    if (di == 0 && dj == 0) continue;
                    const int ni = i + di, nj = j + dj;
                    if (ni < 0 || nj < 0 || ni >= m_nW || nj >= m_nH) continue;
                    const int nk = nj * m_nW + ni;
                    if (m_cost[nk] == 0.0f) continue;
                    const float step = (di != 0 && dj != 0 ? 1.4142f : 1.0f) * 0.5f * (cost(k) + cost(nk));
                    if (dist[k] + step < dist[nk]) {
                        dist[nk] = dist[k] + step;
                        back[nk] = k;
                        open.push({dist[nk] + guess(nk), nk});
                    }
                }
        }
        if (back[goal] < 0 && goal != from) return {};
        std::vector<CQXVector> way;
        for (int k = goal; k >= 0; k = back[k]) {
            way.push_back(CQXVector(CellX(k % m_nW), CellY(k / m_nW), 0.0f));
            if (k == from) break;
        }
        std::reverse(way.begin(), way.end());
        way.back() = CQXVector(tx, ty, 0.0f);
        return way;
    }

    // Length of a way.
    static float Length(const std::vector<CQXVector>& way)
    {
        float l = 0.0f;
        for (size_t k = 1; k < way.size(); k++) l += std::hypot(way[k].x - way[k - 1].x, way[k].y - way[k - 1].y);
        return l;
    }

private:
    size_t Index(int i, int j) const { return static_cast<size_t>(j) * m_nW + i; }

    // For every cell, the steps (4-connected) to the nearest cell whose road
    // flag is not `on`; cells already off count 0.
    std::vector<int> Steps(const std::vector<uint8_t>& road, uint8_t on) const
    {
        std::vector<int> d(road.size(), 1 << 20);
        std::queue<int> q;
        for (size_t k = 0; k < road.size(); k++)
            if (road[k] != on) {
                d[k] = 0;
                q.push(static_cast<int>(k));
            }
        while (!q.empty()) {
            const int k = q.front();
            q.pop();
            const int i = k % m_nW, j = k / m_nW;
            const int next[4][2] = {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}};
            for (const auto& c : next) {
                if (c[0] < 0 || c[1] < 0 || c[0] >= m_nW || c[1] >= m_nH) continue;
                const size_t nk = Index(c[0], c[1]);
                if (d[nk] > d[k] + 1) {
                    d[nk] = d[k] + 1;
                    q.push(static_cast<int>(nk));
                }
            }
        }
        return d;
    }

    // The open cell nearest to a point, within 12 cells; -1 when none.
    int Nearest(float x, float y) const
    {
        const int ci = static_cast<int>((x - m_fX0) / m_fCell), cj = static_cast<int>((y - m_fY0) / m_fCell);
        int best = -1;
        float bestD = std::numeric_limits<float>::max();
        for (int j = cj - 12; j <= cj + 12; j++)
            for (int i = ci - 12; i <= ci + 12; i++) {
                if (i < 0 || j < 0 || i >= m_nW || j >= m_nH || m_cost[Index(i, j)] == 0.0f) continue;
                const float d = std::hypot(CellX(i) - x, CellY(j) - y);
                if (d < bestD) {
                    bestD = d;
                    best = static_cast<int>(Index(i, j));
                }
            }
        return best;
    }

    float m_fCell, m_fX0 = 0.0f, m_fY0 = 0.0f;
    int m_nW = 0, m_nH = 0;
    std::vector<float> m_cost;   // 0: closed; else the cost of crossing the cell
};

// ---- the rider -------------------------------------------------------------------

class Autopilot {
public:
    // Rides on map's streets.
    explicit Autopilot(int map) : m_raster(map, 8.0f) {}

    // Rides to (x, y) and stops there (within a few units).
    void Goal(float x, float y)
    {
        m_goal = CQXVector(x, y, 0.0f);
        m_bHasGoal = true;
        Replan();
    }
    // Stands still (brake held, no step).
    void Stand() { m_bHasGoal = false; }

    // Distance left along the way to the goal.
    float Left() const
    {
        if (!m_bHasGoal) return 0.0f;
        float l = std::hypot(m_way.empty() ? m_goal.x - g_vPlayerPos.x : m_way[m_next].x - g_vPlayerPos.x,
                             m_way.empty() ? m_goal.y - g_vPlayerPos.y : m_way[m_next].y - g_vPlayerPos.y);
        for (size_t k = m_next + 1; k < m_way.size(); k++)
            l += std::hypot(m_way[k].x - m_way[k - 1].x, m_way[k].y - m_way[k - 1].y);
        return l;
    }
    // True when the rider stands within r of the goal.
    bool Arrived(float r) const
    {
        return std::hypot(m_goal.x - g_vPlayerPos.x, m_goal.y - g_vPlayerPos.y) < r &&
               g_pPlayScene->m_fLastDistance < 0.1f;
    }
    // The length of the way from the rider to (x, y) on the streets; a
    // large number when there is none.
    float WayLength(float x, float y) const
    {
        const std::vector<CQXVector> way = m_raster.Route(g_vPlayerPos.x, g_vPlayerPos.y, x, y);
        return way.empty() ? 1e9f : StreetRaster::Length(way);
    }

    // The turn the rider still needs towards the way ahead, in degrees
    // (positive: to a larger heading), as of the last Input(); 0 standing
    // without a goal.
    float HeadingError() const { return m_fError; }

    // The board's readings for the next update.
    SarrikInput_t Input()
    {
        SarrikInput_t in;
        const float speed = g_fSpeed;
        const float moved = g_pPlayScene->m_fLastDistance;
        const CharacterTuning_t* tuning = g_pConfig->GetCharacterTuning(GetSelectedCharacter());
        const int centre = g_pConfig->GetCalibration()->steerCentre;
        in.handle = static_cast<int16_t>(centre);
        m_nFrame++;

        m_fError = 0.0f;
        if (!m_bHasGoal) {
            in.brake = 255;
            m_nCadence = 0;
            return in;
        }
        // Held up by something in the street (a parked car that pulled out,
        // a box): a way round it, as a player steers round what is ahead.
        if (m_nFrame - m_nWindowStart >= 60) {
            const float progress = std::hypot(g_vPlayerPos.x - m_windowFrom.x, g_vPlayerPos.y - m_windowFrom.y);
            if (progress < 10.0f && m_bWanted && Left() > 30.0f) {
                const float h = g_fHeading / 57.29578f;
                m_avoid.push_back(CQXVector(g_vPlayerPos.x + 14.0f * std::sin(h), g_vPlayerPos.y - 14.0f * std::cos(h), 0.0f));
                if (m_avoid.size() > 6) m_avoid.erase(m_avoid.begin());
                Replan();
            }
            m_nWindowStart = m_nFrame;
            m_windowFrom = g_vPlayerPos;
            m_bWanted = false;
        }
        if (m_nFrame - m_nLastReplan > 240) Replan();
        Advance();

        // The point a little ahead on the way, and the turn towards it.
        const CQXVector aim = Ahead(28.0f);
        const float dx = aim.x - g_vPlayerPos.x, dy = aim.y - g_vPlayerPos.y;
        const float wanted = std::atan2(dx, -dy) * 57.29578f;   // forward is (sin h, -cos h)
        float error = std::fmod(wanted - g_fHeading, 360.0f);
        if (error > 180.0f) error -= 360.0f;
        if (error < -180.0f) error += 360.0f;
        m_fError = error;
        // A stroke lifts the speed above the top for one update; the ride
        // goes by what is left after it.
        const float cruise = std::min(speed, tuning->topSpeed);
        const float term = cruise * 100.0f + tuning->steerSpeedTerm;
        float d = error * 0.25f * term;   // a quarter of the error per update
        const bool standing = moved < 0.05f;
        if (standing && std::fabs(error) > 4.0f) d = error > 0 ? 127.0f : -127.0f;   // turn on the spot
        d = std::max(-127.0f, std::min(127.0f, d));
        in.handle = static_cast<int16_t>(std::max(0, std::min(255, centre - static_cast<int>(std::lround(d)))));

        // The speed the way allows: what the brake can take off before the
        // goal, and slower round a sharp corner or when facing away.
        const float left = Left();
        const float brakeRate = 255.0f / tuning->brakeDivisor;   // speed taken per update
        float allowed = std::sqrt(2.0f * brakeRate * std::max(0.0f, left - 10.0f) / 17.0f);
        if (std::fabs(error) > 50.0f) allowed = std::min(allowed, 0.4f * tuning->topSpeed);
        if (std::fabs(error) > 100.0f) allowed = 0.0f;
        // The next update without the brake takes the lift off again, but
        // one with the brake keeps it (braking stands in for that update's
        // speed step) and the brake takes little of it off at a time: so a
        // lifted speed first coasts one update, then the brake comes on.
        if (speed > tuning->topSpeed + g_pPlayScene->m_fSpeedBonus + 1e-4f) return in;
        if (cruise > allowed + 0.004f) {
            in.brake = 255;
            m_nCadence = 0;
            return in;
        }
        if (standing && std::fabs(error) > 25.0f) return in;   // still turning towards the way
        if (cruise < allowed) {
            m_bWanted = true;
            Step(in);
        }
        return in;
    }

private:
    // A step every ten updates, the feet in turn; from a standstill the
    // driving foot's pedal comes first (the other one would change feet).
    // The stroke is the keyboard's: strongest when the feet alternate within
    // 8 updates, weaker up to 60, the weakest (32) after that or for the
    // same pedal twice.
    void Step(SarrikInput_t& in)
    {
        const int driving = GetSelectedFoot();
        if (g_pPlayScene->m_fLastDistance == 0.0f && m_nCadence == 0) m_bDrivingNext = true;
        if (m_nCadence > 0) {
            m_nCadence--;
            return;
        }
        const int pedal = m_bDrivingNext ? driving : 1 - driving;
        const int since = m_nFrame - m_nLastStep;
        int strength = 32;
        if (m_nLastPedal == 1 - pedal) strength = since <= 8 ? 255 : since >= 60 ? 32
                                                                                 : 255 - (since - 8) * 223 / 52;
        if (pedal == 0) {
            in.lStep = 1;
            in.lDif = static_cast<uint8_t>(strength);
        } else {
            in.rStep = 1;
            in.rDif = static_cast<uint8_t>(strength);
        }
        m_nLastPedal = pedal;
        m_nLastStep = m_nFrame;
        m_bDrivingNext = !m_bDrivingNext;
        m_nCadence = 9;
    }

    void Replan()
    {
        m_nLastReplan = m_nFrame;
        m_way = m_raster.Route(g_vPlayerPos.x, g_vPlayerPos.y, m_goal.x, m_goal.y, m_avoid);
        if (m_way.empty()) m_way.push_back(m_goal);
        m_next = 0;
    }

    // Drops the points of the way the rider has passed.
    void Advance()
    {
        while (m_next + 1 < m_way.size()) {
            const CQXVector& a = m_way[m_next];
            const CQXVector& b = m_way[m_next + 1];
            const float da = std::hypot(a.x - g_vPlayerPos.x, a.y - g_vPlayerPos.y);
            const float db = std::hypot(b.x - g_vPlayerPos.x, b.y - g_vPlayerPos.y);
            if (da < 12.0f || db < da) m_next++;
            else break;
        }
    }

    // The point of the way about reach units on from the rider.
    CQXVector Ahead(float reach) const
    {
        CQXVector p = g_vPlayerPos;
        for (size_t k = m_next; k < m_way.size(); k++) {
            const float d = std::hypot(m_way[k].x - p.x, m_way[k].y - p.y);
            if (d >= reach) {
                const float f = reach / d;
                return CQXVector(p.x + (m_way[k].x - p.x) * f, p.y + (m_way[k].y - p.y) * f, 0.0f);
            }
            reach -= d;
            p = m_way[k];
        }
        return m_way.empty() ? m_goal : m_way.back();
    }

    StreetRaster m_raster;
    CQXVector m_goal;
    bool m_bHasGoal = false;
    std::vector<CQXVector> m_way;
    size_t m_next = 0;
    int m_nFrame = 0, m_nLastReplan = 0;
    int m_nCadence = 0;               // updates until the next step
    bool m_bDrivingNext = true;       // the next step is the driving foot's
    int m_nLastPedal = -1;            // pedal of the last step (0 left, 1 right)
    std::vector<CQXVector> m_avoid;   // where the rider was held up, latest last
    int m_nWindowStart = 0;           // the last 60 updates: their first,
    CQXVector m_windowFrom;           //   where the rider was then,
    bool m_bWanted = false;           //   and whether it pedalled in them
    int m_nLastStep = -1000;          // update of the last step
    float m_fError = 0.0f;            // the last turn still needed
};

#endif
