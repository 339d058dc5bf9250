// CityPlaces.h: the start points and placement layers of the city maps.
#ifndef QX_DEMO_CITYPLACES_H
#define QX_DEMO_CITYPLACES_H

#include <vector>

// A start point: on a street lane, facing along the street.
struct qxd_StartPoint {
    float x, y;     // on the ground
    float dx, dy;   // unit direction along the street
};

// The first count start points of a map (the same on every call).
std::vector<qxd_StartPoint> qxd_CityStarts(int map, int count);

// Writes the map's option layers ("map00.opt"; "map10.opt" .. "map15.opt";
// "map20.opt" .. "map24.opt"); false after a message when one fails.
bool qxd_WriteCityPlaces(int map);

#endif
