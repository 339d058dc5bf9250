// qx3_fuzz.cpp: the QX3 model reader on any bytes.
//
// Loads the input as a model file, with the shared texture cache for inputs
// of even size and without one for odd sizes, so both ways of sharing a
// texture are reached. Textures named by the input are looked for under
// the working directory's "Image" directory, where there are none: each
// load falls back to the placeholder (no GL context is current, so the GL
// calls do nothing).
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "QX3D.h"
#include "QXTextureData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = qxf_InputFile(data, size);
    CQXTextureData cache;
    CQX3D model;
    if (size % 2 == 0)
        model.m_pTextureData = &cache;
    model.LoadFile(path);
    return 0;
}
