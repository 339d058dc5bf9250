// tga_fuzz.cpp: the TGA image reader on any bytes.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "QXImageTGA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = qxf_InputFile(data, size);
    CQXImageTGA image;
    image.Load(path);
    return 0;
}
