// image2d_fuzz.cpp: the reader of the engine's packed 2D image file on any
// bytes.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "QXImage2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = qxf_InputFile(data, size);
    CQXImage2D image;
    image.Load(path);
    return 0;
}
