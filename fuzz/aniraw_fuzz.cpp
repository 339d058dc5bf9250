// aniraw_fuzz.cpp: the frame-sequence converter on any raw frame file.
//
// The input is the raw frame file ("tmp.tmp" in the working directory); it
// is converted to a frame-sequence file, which is then loaded: a conversion
// that succeeded must load, with the header and every pixel of the raw
// frames as they were.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzInput.h"
#include "QXAniFramesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Some inputs are padded with zero bytes past the size the byte reader
    // maps; the converted frames are held against the file as written.
    qxf_WriteFileSome(QX_ANI_RAW_FILE, data, size, QXF_MAPPED_SIZE, 0);
    std::vector<uint8_t> file(data, data + size);
    if (size % 3 == 2 && size < QXF_MAPPED_SIZE)
        file.resize(QXF_MAPPED_SIZE, 0);
    data = file.data();
    char out[] = "converted.ani";
    CQXAniFramesFile writer;
    if (writer.Convert(out) == 0)
        return 0;
    CQXAniFramesFile reader;
    if (reader.Load(out) == 0) {
        std::fprintf(stderr, "a converted file does not load\n");
        std::abort();
    }
    QX_AniHeader_t raw;
    std::memcpy(&raw, data, sizeof(raw));   // the conversion read a whole header
    const QX_AniHeader_t* info = reader.GetInfo();
    if (info->frames != raw.frames || info->width != raw.width || info->height != raw.height) {
        std::fprintf(stderr, "the converted header differs from the raw one\n");
        std::abort();
    }
    const size_t bytes = (size_t)raw.width * raw.height * 4;
    for (int f = 0; f < raw.frames; f++) {
        if (std::memcmp(reader.GetFrame(f), data + sizeof(raw) + f * bytes, bytes) != 0) {
            std::fprintf(stderr, "frame %d differs from the raw frame\n", f);
            std::abort();
        }
    }
    return 0;
}
