// CityLayout.h: the demonstration cities as data, before any file is made.
//
// Each of the three maps is a grid of two-way streets: crossing (i, j) lies
// at (x0 + i pitch, y0 + j pitch) for 0 <= i < nx and 0 <= j < ny, every
// pair of neighbouring crossings is joined by a street, and the blocks
// between the streets (and one ring of blocks around the grid) hold the
// buildings. The road network's points were laid in the right-hand lanes
// of these grids (maps 1 and 2), so the map meshes, the collision walls and
// the traffic all come from this one layout and cannot disagree.
#ifndef QX_DEMO_CITYLAYOUT_H
#define QX_DEMO_CITYLAYOUT_H

#include <cstdint>
#include <vector>

// ---- constants -------------------------------------------------------------------

const int QXD_CITY_MAPS = 3;
const float QXD_STREET_HALF = 40.0f;   // half the roadway's width, kerb to kerb
const float QXD_SIDEWALK = 14.0f;      // sidewalk between the kerb and the buildings
const float QXD_GROUND_Z = 410.728f;   // height of the streets and sidewalks
const float QXD_RAIL_Z = 393.622f;     // height of the railway on map 2

// ---- records ---------------------------------------------------------------------

// The street grid of one map.
struct qxd_CityGrid {
    const char* stem;   // "map00", "map10", "map20"
    float x0, y0;       // crossing (0, 0)
    float pitch;        // from one crossing to the next
    int nx, ny;         // crossings along x and y
    int railway;        // 1: the blocks east of the grid are the railway, not buildings
};

// One building: a box standing on the ground over its footprint.
struct qxd_Building {
    float x0, y0, x1, y1;   // footprint, x0 < x1 and y0 < y1
    float height;           // above the ground
    int style;              // wall texture 0..3
};

// A jump ramp in the middle of a street piece, between its two lanes.
struct qxd_Ramp {
    float x, y;     // the foot of the slope, on the street's middle line
    float dx, dy;   // the way up (+x or +y)
    int high;       // 1: a ramp of the second kind (the higher throw)
};

const float QXD_RAMP_LENGTH = 70.0f;
const float QXD_RAMP_HALF_WIDTH = 7.0f;
const float QXD_RAMP_HEIGHT = 10.0f;

// ---- functions -------------------------------------------------------------------

// The grid of map 0, 1 or 2.
const qxd_CityGrid& qxd_CityMap(int map);
// The world position of crossing (i, j).
float qxd_CrossingX(const qxd_CityGrid& g, int i);
float qxd_CrossingY(const qxd_CityGrid& g, int j);
// Every building of a map, block by block (the same on every call).
std::vector<qxd_Building> qxd_CityBuildings(int map);
// The ramp on the street piece from crossing (i, j) towards +x (alongX)
// or +y, if the piece has one: true and *ramp filled.
bool qxd_CityRamp(int map, int i, int j, bool alongX, qxd_Ramp* ramp);
// True when (x, y) lies on the roadway of a street or crossing of the map
// (the sidewalks excluded).
bool qxd_OnRoadway(int map, float x, float y);
// True when (x, y) lies inside a building footprint of the map, grown by
// margin on every side.
bool qxd_InBuilding(const std::vector<qxd_Building>& buildings, float x, float y, float margin = 0.0f);

#endif
