// bmp_fuzz.cpp: the BMP image reader on any bytes.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "QXImageBMP.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = qxf_InputFile(data, size);
    CQXImageBMP image;
    image.Load(path);
    return 0;
}
