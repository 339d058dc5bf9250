// AniWriter.cpp: frame-sequence sprite fixtures.
#include "AniWriter.h"

#include "ByteFields.h"
#include "ChunkWriter.h"

// Builds sprite files from RGBA bytes in two layouts: raw, a header followed by the pixels as
// given, and chunked, where each frame is split into four planes that are packed and
// length-prefixed before the chunk writer takes them. Both share one header, its words written low
// byte first. Pixels are not checked against the header's counts, so a caller can make them
// disagree.
std::string qxt_AniHeader(uint16_t frames, uint16_t width, uint16_t height, uint16_t first,
                          const std::string& extra)
{
    std::string h;
    for (uint16_t v : {first, frames, width, height}) {
        h += static_cast<char>(v & 0xFF);
        h += static_cast<char>(v >> 8);
    }
    std::string e = extra;
    // Cuts a longer extra as well as padding a shorter one, so the header stays 16 bytes.
    e.resize(8, '\0');
    return h + e;
}

std::string qxt_MakeAniRaw(uint16_t frames, uint16_t width, uint16_t height,
                           const std::string& pixels, uint16_t first, const std::string& extra)
{
    return qxt_AniHeader(frames, width, height, first, extra) + pixels;
}

std::string qxt_AniPackLiteral(const std::string& plane)
{
    std::string out;
    for (size_t i = 0; i < plane.size(); i += 127) {
        size_t n = plane.size() - i < 127 ? plane.size() - i : 127;
        // The cap of 127 keeps n in the low seven bits, below the flag: 130 bytes become 0xFF with
        // 127 bytes, then 0x83 with 3.
        out += static_cast<char>(0x80 | n);
        out += plane.substr(i, n);
    }
    return out;
}

std::string qxt_AniPlane(const std::string& rgba, int k)
{
    std::string plane;
    for (size_t i = k; i < rgba.size(); i += 4)
        plane += rgba[i];
    return plane;
}

std::string qxt_AniFramePayload(const std::string& rgba)
{
    std::string payload;
    for (int k = 0; k < 4; k++) {
        std::string packed = qxt_AniPackLiteral(qxt_AniPlane(rgba, k));
        qxt_PutU32(payload, payload.size(), static_cast<uint32_t>(packed.size()));
        payload += packed;
    }
    return payload;
}

void qxt_AniFile(ChunkWriter& w, uint16_t frames, uint16_t width, uint16_t height,
                 const std::string& pixels)
{
    const size_t frameBytes = static_cast<size_t>(width) * height * 4;
    w.begin(0x3D3D);
    w.leaf(0x3D4D, qxt_AniHeader(frames, width, height));
    // Chunks follow the pixels, not frames: at 2 x 2, 40 bytes give three, the last from 8 bytes.
    // Without the zero test, pixels with an empty size would loop forever.
    for (size_t f = 0; f * frameBytes < pixels.size() && frameBytes > 0; f++)
        w.leaf(0x3DBD, qxt_AniFramePayload(pixels.substr(f * frameBytes, frameBytes)));
    // Frames without area have no pixels to count, so the header's number decides.
    if (frameBytes == 0)
        for (uint16_t f = 0; f < frames; f++)
            w.leaf(0x3DBD, qxt_AniFramePayload(std::string()));
    w.end();
}
