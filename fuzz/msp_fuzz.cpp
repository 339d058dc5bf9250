// msp_fuzz.cpp: the MSP text visibility reader on any bytes.
//
// The input is the ".msp" file beside a small map of ways and walls; each
// input loads the map afresh, reads the input's records into it, builds the
// way-to-record table and probes the ground and the walls along the ways,
// so the records' node lists are walked as the collision tests walk them.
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
    // Some inputs are padded with blanks past the size the byte reader maps.
    qxf_WriteFileSome("city.msp", data, size, QXF_MAPPED_SIZE, ' ');
    CQXSceneMap map;
    if (!map.LoadFile(QXF_CITY_MAP))
        return 0;
    map.Init(0);
    if (map.LoadMspFile() == 0)
        return 0;
    map.m_iMspLoaded = 1;
    map.m_iWay2MspNum = (int)map.m_pNodeList->size();
    map.m_pWay2Msp = new int[map.m_iWay2MspNum > 0 ? map.m_iWay2MspNum : 1]();
    map.GenWay2MspNoList();
    for (float x = 50; x < 400; x += 100) {
        map.CheckCollision(CQXVector(x, 10, 5), CQXVector(x, 10, -5), 0);
        for (short mode = 0; mode < 4; mode++)
            map.CheckCollisionMsp(CQXVector(x, 60, 3), CQXVector(x, 40, 3), mode);
    }
    return 0;
}
