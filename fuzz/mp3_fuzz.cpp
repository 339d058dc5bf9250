// mp3_fuzz.cpp: the platform's MP3 decoder on any bytes.
//
// Opens the input as a music clip and decodes it a block at a time to its
// end, as the music library streams a clip; then rewinds it and decodes a
// block again, as a looping clip does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzInput.h"
#include "PlatformMp3.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = qxf_InputFile(data, size);
    qxp_Mp3* mp3 = qxp_Mp3Create();
    if (mp3 == nullptr)
        std::abort();
    if (qxp_Mp3Open(mp3, path) == QXP_MP3_OK) {
        static int16_t block[2 * 1152 * 4];
        const size_t frames = sizeof(block) / sizeof(block[0]) / 2;
        // A clip of a few kilobytes decodes to some seconds at most; the
        // bound only keeps a decoder that never ends from hanging the run.
        for (int i = 0; i < 100000 && qxp_Mp3Read(mp3, block, frames) == frames; i++) {
        }
        if (qxp_Mp3Rewind(mp3))
            qxp_Mp3Read(mp3, block, frames);
        qxp_Mp3Position(mp3);
    }
    qxp_Mp3Destroy(mp3);
    return 0;
}
