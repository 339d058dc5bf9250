// jpeg_fuzz.cpp: the JPEG image reader on any bytes.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "QXImageJPG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = qxf_InputFile(data, size);
    CQXImageJPG image;
    image.Load(path);
    return 0;
}
