// RoadLayout.h: the traffic's roads as paths over the cities' streets, and
// the point data of the road network written from them.
//
// Every road of the network is a path through crossings of its map's street
// layout (CityLayout): it keeps to the right-hand lane of the streets it
// follows, starts just past its first crossing, turns only at crossings and
// ends at the stop line of its last one. Its points are shared out over its
// pieces by length. A connector of two points carries a car straight across
// the junction's crossing; one of fifteen is a curve through it. The paths
// and the point counts are kept here and nowhere else: the game's
// game/play/RoadPoints.cpp is what qxd_RoadPointsSource answers, and a test
// holds the two equal.
#ifndef QX_DEMO_ROADLAYOUT_H
#define QX_DEMO_ROADLAYOUT_H

#include <string>
#include <vector>

// ---- records ---------------------------------------------------------------------

// A point of a polyline on the ground.
struct qxd_RoadPoint {
    double x, y, z;
};

// ---- functions -------------------------------------------------------------------

// The polyline of road 0..99 as the network holds it.
std::vector<qxd_RoadPoint> qxd_RoadPolyline(int road);
// The connector from the end of road `from` to the start of road `to`:
// count points (2 or 15).
std::vector<qxd_RoadPoint> qxd_RoadConnector(int from, int to, int count);
// The whole text of game/play/RoadPoints.cpp.
std::string qxd_RoadPointsSource();
// Writes that text to path through a temporary file beside it, renamed over
// path only when it is complete; false after a message when it fails.
bool qxd_WriteRoadPointsFile(const std::string& path);

#endif
