// jpeg_fuzz.cpp: the JPEG image reader on any bytes, with the decoded pixels read.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "QXImageJPG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = qxf_InputFile(data, size);
    CQXImageJPG image;
    // A decoded image is read whole: every pixel it answers must be there.
    if (image.Load(path) == QX_IMAGE_OK) {
        volatile unsigned sum = qxf_ReadPixels(image.GetImage());
        (void)sum;
    }
    return 0;
}
