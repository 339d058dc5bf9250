// QXImageTGA.cpp: the TGA reader.
#include "QXImageTGA.h"

#include "QXByteReader.h"   // bounded reading of the file

#include <new>

// ---------------------------------------------------------------------------
// helpers

// True for 2, 4, 8, ..., 1024: the sizes textures of the engine may have.
static bool qxh_TGA_SizeOk(unsigned v)
{
    return v >= 2 && v <= 1024 && (v & (v - 1)) == 0;
}

// ---------------------------------------------------------------------------
// CQXImageTGA

CQXImageTGA::CQXImageTGA() : m_channels(0)
{
}

CQXImageTGA::~CQXImageTGA()
{
}

// Header bytes 0 to 2 and 12 to 17 decide everything; the pixels follow the
// 18-byte header and the image ID field. The file is only read, so textures
// load from a read-only asset tree.
int CQXImageTGA::Load(const char* path)
{
    CQXByteReader in;
    if (!path || !in.Open(path)) return QX_IMAGE_NOTFOUND;

    uint8_t head[18];
    if (!in.Read(head, sizeof head)) return QX_IMAGE_FAILED;
    const unsigned idLength = head[0];
    const unsigned mapType = head[1];
    const unsigned imageType = head[2];
    const unsigned width = head[12] | (head[13] << 8);
    const unsigned height = head[14] | (head[15] << 8);
    const unsigned bits = head[16];

    if (mapType != 0 || (imageType != 2 && imageType != 3)) return QX_IMAGE_BADTYPE;
    if (!qxh_TGA_SizeOk(width) || !qxh_TGA_SizeOk(height)) return QX_IMAGE_BADDIM;
    if (bits != 32 && bits != 24 && bits != 8) return QX_IMAGE_BADBITS;

    const uint32_t fileBpp = bits / 8;
    const uint32_t count = width * height;
    if (!in.Skip(idLength) || !in.Fits(count, fileBpp)) return QX_IMAGE_FAILED;

    m_channels = bits == 32 ? 4 : bits == 24 ? 3 : 2;
    uint8_t* pixels = new (std::nothrow) uint8_t[count * fileBpp];
    if (!pixels) return QX_IMAGE_FAILED;
    m_pPixels = pixels;
    in.ReadArray(pixels, count, fileBpp);
    // The file stores B, G, R[, A]; the image R, G, B[, A].
    if (fileBpp > 1) {
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t* p = pixels + i * fileBpp;
            uint8_t b = p[0];
            p[0] = p[2];
            p[2] = b;
        }
    }
    m_pPixels = nullptr;
    SetImage(m_channels, static_cast<unsigned short>(width), static_cast<unsigned short>(height),
             pixels);
    return QX_IMAGE_OK;
}
