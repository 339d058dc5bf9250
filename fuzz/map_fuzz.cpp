// map_fuzz.cpp: the map file reader on any bytes.
//
// Loads the input as a map file, with the shared texture cache for inputs
// of even size and without one for odd sizes, and in each of the three
// texture modes by the input's size. Textures named by the input are looked
// for under the working directory's "Image" directory, where there are
// none: each load falls back to the placeholder (no GL context is current,
// so the GL calls do nothing).
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "QXMap.h"
#include "QXTextureData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = qxf_InputFile(data, size);
    CQXTextureData cache;
    CQXMap map;
    if (size % 2 == 0)
        map.m_pTextureData = &cache;
    map.m_sTextureMode = (int16_t)(size % 3);
    map.LoadFile(path);
    return 0;
}
