// bin_fuzz.cpp: the binary visibility file reader on any bytes.
//
// The input is the ".bin" file beside a small map of ways and walls; each
// input loads the map afresh with its visibility file (as a stage does),
// then probes the ground and the walls along the ways, so the records'
// node lists are walked as the collision tests walk them.
#include <cstddef>
#include <cstdint>

#include "FuzzCity.h"
#include "FuzzInput.h"
#include "QXSceneMap.h"
#include "QXVector.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qxf_WriteCity();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Some inputs are padded with zero bytes past the size the byte reader maps.
    qxf_WriteFileSome("city.bin", data, size, QXF_MAPPED_SIZE, 0);
    CQXSceneMap map;
    if (!map.LoadFile(QXF_CITY_MAP))
        return 0;
    map.Init(1);
    for (float x = 50; x < 400; x += 100) {
        map.CheckCollision(CQXVector(x, 10, 5), CQXVector(x, 10, -5), 0);
        for (short mode = 0; mode < 4; mode++)
            map.CheckCollisionMsp(CQXVector(x, 60, 3), CQXVector(x, 40, 3), mode);
        map.CheckCollisionMspWayOnly(CQXVector(x, 10, 5), CQXVector(x, 10, -5), 0);
    }
    return 0;
}
