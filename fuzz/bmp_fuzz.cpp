// bmp_fuzz.cpp: the BMP image reader on any bytes, with the decoded pixels read.
#include <cstddef>
#include <cstdint>

#include "FuzzInput.h"
#include "QXImageBMP.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Some inputs are padded with zero bytes past the size the byte reader maps.
    const char* path = qxf_InputFileSome(data, size, QXF_MAPPED_SIZE, 0);
    CQXImageBMP image;
    // A decoded image is read whole: every pixel it answers must be there.
    if (image.Load(path) == QX_IMAGE_OK) {
        volatile unsigned sum = qxf_ReadPixels(image.GetImage());
        (void)sum;
    }
    return 0;
}
