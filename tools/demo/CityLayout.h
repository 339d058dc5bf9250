// CityLayout.h: the demonstration cities as data, before any file is made.
//
// Each of the three maps is a set of crossings at chosen places (each with
// the height of its ground) joined by straight two-way streets in any
// direction. The streets of maps 1 and 2 are laid under the traffic's road
// network (RoadLayout): the roads whose points the network's design gives
// are laid first and the streets placed so those points fall in right-hand
// lanes. Buildings fill what the streets and their sidewalks leave, out to
// the city's edge all round. The map meshes, the collision walls, the
// ground, the road points and the placements all come from this one layout.
#ifndef QX_DEMO_CITYLAYOUT_H
#define QX_DEMO_CITYLAYOUT_H

#include <cstdint>
#include <vector>

// ---- constants -------------------------------------------------------------------

const int QXD_CITY_MAPS = 3;
const float QXD_STREET_HALF = 40.0f;   // half the roadway's width, kerb to kerb
const float QXD_SIDEWALK = 14.0f;      // sidewalk between the kerb and the buildings
const float QXD_GROUND_Z = 410.728f;   // height of the level streets and sidewalks
const float QXD_RAISED_Z = 585.937f;   // height of stage 1's raised road
const float QXD_RAIL_Z = 393.622f;     // height of the railway on map 2
// The speed (units a second) a keyboard rider keeps up with the pedals
// alternated 8 to 12 frames apart (a test rides it in the play scene).
const float QXD_KEYBOARD_SPEED = 75.0f;

const float QXD_RAMP_LENGTH = 70.0f;
const float QXD_RAMP_HALF_WIDTH = 7.0f;
const float QXD_RAMP_HEIGHT = 10.0f;

// ---- records ---------------------------------------------------------------------

// A crossing: where streets meet (or one ends), level at its height.
struct qxd_Crossing {
    float x, y, z;
    int i, j;   // its name in the layout's own table (the roads' paths use it)
};

// A straight street between two crossings.
struct qxd_Street {
    int a, b;   // crossing indices
};

// One building: a box standing on the ground over a rectangle that may lie
// at any angle.
struct qxd_Building {
    float corner[4][2];   // footprint corners, counter-clockwise seen from above
    float height;         // above the ground
    int style;            // wall texture 0..3
};

// Open ground between the streets and the buildings (a rectangle at any
// angle, counter-clockwise seen from above).
struct qxd_Lot {
    float corner[4][2];
};

// A jump ramp in the middle of a level street, between its two lanes.
struct qxd_Ramp {
    float x, y;     // the foot of the slope, on the street's middle line
    float dx, dy;   // the way up (unit)
    int high;       // 1: a ramp of the second kind (the higher throw)
    int street;     // the street it lies on
};

// A city map.
struct qxd_City {
    std::vector<qxd_Crossing> crossings;
    std::vector<qxd_Street> streets;
    float ox, oy, ux, uy;   // the frame its buildings stand square to
    float edge[4];          // x0, y0, x1, y1: nothing is built outside
    float railX;            // map 2: the railway lies east of this x (0: none)
};

// A road whose lane or start the layout sets itself: it starts start
// past its first crossing, lane right of the street's middle.
struct qxd_RoadStart {
    int road;
    double lane, start;
};

// ---- functions -------------------------------------------------------------------

// The roads whose first point the network's design gives away from the
// usual start (just past the crossing, in the first lane).
std::vector<qxd_RoadStart> qxd_CityRoadStarts();

// The layout of map 0, 1 or 2 (made once).
const qxd_City& qxd_CityOf(int map);
// The index of the crossing the layout's table names (i, j); -1 when none.
int qxd_CityCrossing(int map, int i, int j);
// Every building of a map (the same on every call).
const std::vector<qxd_Building>& qxd_CityBuildings(int map);
// The open ground of a map.
const std::vector<qxd_Lot>& qxd_CityLots(int map);
// The jump ramps of a map.
std::vector<qxd_Ramp> qxd_CityRamps(int map);
// Length and unit direction of a street, from crossing a to b.
float qxd_StreetLength(const qxd_City& c, const qxd_Street& s, float* dx = nullptr, float* dy = nullptr);
// True when a street is level at the ground's height.
bool qxd_StreetLevel(const qxd_City& c, const qxd_Street& s);
// True when (x, y) lies on the roadway of a street or crossing of the map
// (the sidewalks excluded).
bool qxd_OnRoadway(int map, float x, float y);
// The height of the street, crossing or ground at (x, y).
float qxd_GroundZ(int map, float x, float y);
// The way from (x0, y0) to (x1, y1) along the streets' middle lines.
float qxd_StreetDistance(int map, float x0, float y0, float x1, float y1);
// True when (x, y) lies inside a building footprint, grown by margin on
// every side.
bool qxd_InBuilding(const std::vector<qxd_Building>& buildings, float x, float y, float margin = 0.0f);

#endif
