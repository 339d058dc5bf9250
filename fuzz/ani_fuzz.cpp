// ani_fuzz.cpp: the frame-sequence sprite file reader on any bytes.
//
// Loads the input as a frame-sequence file and touches every pixel of every
// frame it kept, as the sprite effect does when it makes its textures.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzInput.h"
#include "QXAniFramesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static char path[64];
    // Some inputs are padded past the size the byte reader maps, with a chunk
    // no reader knows.
    const char* input = size % 3 == 2 ? qxf_InputFilePadded(data, size, QXF_MAPPED_SIZE, true)
                                      : qxf_InputFile(data, size);
    for (size_t i = 0; i + 1 < sizeof(path) && input[i] != '\0'; i++)
        path[i] = input[i];
    CQXAniFramesFile file;
    if (file.Load(path) == 0)
        return 0;
    const QX_AniHeader_t* info = file.GetInfo();
    const size_t bytes = (size_t)info->width * info->height * 4;
    unsigned sum = 0;
    for (int f = 0; f < info->frames; f++) {
        const unsigned char* frame = file.GetFrame(f);
        if (frame == nullptr)
            std::abort();   // a loaded file has every frame its header counts
        for (size_t i = 0; i < bytes; i++)
            sum += frame[i];
    }
    return sum == 0xFFFFFFFFu;
}
