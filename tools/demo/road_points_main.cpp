// road_points_main.cpp: qx_road_points FILE writes the road network's point
// data (game/play/RoadPoints.cpp) from the roads' paths over the streets.
#include "RoadLayout.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qx_road_points game/play/RoadPoints.cpp\n");
        return 2;
    }
    return qxd_WriteRoadPointsFile(argv[1]) ? 0 : 1;
}
