// AniWriter.h: frame-sequence sprite fixtures for tests.
//
// qxt_MakeAniRaw lays out a raw frame file (the converter's input): the
// 16-byte header and the frames' RGBA bytes as given. qxt_AniFile writes a
// frame-sequence file with the test kit's chunk writer, its planes packed as
// plain literal blocks (an encoding of its own, not the engine's coder), so
// the reader is tested against files it did not write itself. The plane
// lengths and packed bytes can be replaced to make damaged files.
#ifndef QX_TEST_ANIWRITER_H
#define QX_TEST_ANIWRITER_H

#include <cstdint>
#include <string>
#include <vector>

class ChunkWriter;

// The 16-byte header: first word, frame count, width, height, 8 extra bytes.
std::string qxt_AniHeader(uint16_t frames, uint16_t width, uint16_t height, uint16_t first = 0,
                          const std::string& extra = std::string(8, '\0'));

// A raw frame file: the header and the frames (width x height x 4 bytes each).
std::string qxt_MakeAniRaw(uint16_t frames, uint16_t width, uint16_t height,
                           const std::string& pixels, uint16_t first = 0,
                           const std::string& extra = std::string(8, '\0'));

// One plane packed as literal blocks of at most 127 bytes.
std::string qxt_AniPackLiteral(const std::string& plane);

// Plane k (byte k of every pixel) of an RGBA frame.
std::string qxt_AniPlane(const std::string& rgba, int k);

// The payload of a frame chunk (four planes, each a u32 length and packed
// bytes) for an RGBA frame.
std::string qxt_AniFramePayload(const std::string& rgba);

// Writes a whole frame-sequence file into w: the root 0x3D3D, the header
// chunk and one 0x3DBD chunk per frame of pixels (frames x width x height x
// 4 bytes).
void qxt_AniFile(ChunkWriter& w, uint16_t frames, uint16_t width, uint16_t height,
                 const std::string& pixels);

#endif
