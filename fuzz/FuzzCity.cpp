// FuzzCity.cpp: the map of the visibility targets, made by the test kit's
// map writer.
#include "FuzzCity.h"

#include <cstdio>
#include <cstdlib>

#include "MapWriter.h"

const char* const QXF_CITY_MAP = "city.map";

void qxf_WriteCity()
{
    MapWriter map;
    map.way(1, 0, 0, 100, 100, 0)
        .way(2, 100, 0, 200, 100, 0)
        .wall("CPV_wall", 0, 50, 100, 50, 0, 10)
        .way(3, 200, 0, 300, 100, 0)
        .way(4, 300, 0, 400, 100, 5)
        .wall("CPV_back", 200, 90, 300, 90, 0, 10);
    if (!map.save(QXF_CITY_MAP)) {
        std::fprintf(stderr, "cannot write %s\n", QXF_CITY_MAP);
        std::abort();
    }
}
