// FuzzCity.h: the small map the visibility targets load their input beside.
#ifndef QX_FUZZ_CITY_H
#define QX_FUZZ_CITY_H

// Name of the map file written in the working directory.
extern const char* const QXF_CITY_MAP;

// Writes the map: four ways (nodes 0, 1, 3, 4) and two walls (nodes 2
// and 5), named WAY_0001 to WAY_0004, CPV_wall and CPV_back; aborts when it
// cannot be written.
void qxf_WriteCity();

#endif
