// sgi_fuzz.cpp: the SGI image reader on any bytes.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "QXImageRGB.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = qxf_InputFile(data, size);
    CQXImageRGB image;
    image.Load(path);
    return 0;
}
