// QXImage2D.h: the engine's packed 2D image file (signature "Quaxvale2D")
// and the byte run-length coder it shares with the frame-sequence sprites.
//
// File layout, little-endian: a 48-byte header, then the pixel data either
// raw (rows bottom-up, 3 or 4 bytes per pixel) or as one record per colour
// plane (R, G, B[, A]): a u32 length and that many run-length bytes.
//
// Run-length data: blocks of a control byte c and n = c & 0x7F; n = 0 ends
// the data, c < 0x80 repeats the next byte n times, c >= 0x80 copies the
// next n bytes.
#ifndef QX_IMAGE2D_H
#define QX_IMAGE2D_H

#include "QXImage.h"

#include <cstdint>

#pragma pack(push, 1)
// The header of the packed 2D image file, at offset 0.
struct QX_Image2DHeader_t {
    char signature[20];   // "Quaxvale2D", a NUL, then zeros
    uint32_t length;      // raw: width x height x bytes per pixel; compressed: sum of plane lengths
    uint16_t width;
    uint16_t height;
    uint16_t channels;      // 3 RGB or 4 RGBA
    uint8_t compressed;     // 0 raw, anything else run-length planes
    uint8_t reserved[17];   // 0
};
#pragma pack(pop)
static_assert(sizeof(QX_Image2DHeader_t) == 48, "packed 2D image header is 48 bytes");

// The signature at the start of every packed 2D image file.
#define QX_IMAGE2D_SIGNATURE "Quaxvale2D"

// Encodes count bytes of plane into out; answers the bytes written. That
// can be more than count (a lone byte before each pair of equal bytes packs
// three bytes into four), never more than 2 x count for count >= 1: out
// must hold 2 x count bytes.
int qxh_RLE_Encode(const uint8_t* plane, uint8_t* out, int count);

// Decodes length bytes of run-length data into plane, writing no more than
// capacity bytes and reading no more than length; answers the bytes written.
int qxh_RLE_Decode(const uint8_t* in, uint8_t* plane, int length, int capacity);

// The packed 2D image file; the base of every format class.
class CQXImage2D : public CQXImage {
public:
    CQXImage2D();
    virtual ~CQXImage2D();

    // Writes image to path (raw, or run-length planes when compress is not
    // 0); 1 when the image cannot be stored or the file cannot be written.
    virtual int Save(const char* path, RGBImage_t* image, unsigned char compress);
    // Reads a packed 2D image file: 0 loaded, 1 not found, 2 wrong
    // signature, 4 channels other than 3 or 4, 5 short or damaged data.
    virtual int Load(const char* path);

    QX_Image2DHeader_t m_header;   // as last written or read
    unsigned char m_compress;      // compression flag of the last Save or Load
    int m_bytesPerPixel;           // 3 or 4
    int m_planeLength;             // run-length bytes of the plane last read or written
    uint8_t* m_pPixels;            // the pixel buffer being filled (owned by the image)
};

#endif
