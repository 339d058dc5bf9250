// QXImageTGA.cpp: the TGA reader.
#include "QXImageTGA.h"

#include "QXByteReader.h"   // bounded reading of the file

#include <cstdio>   // snprintf for the reasons of a failure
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

// What a TGA image type the reader does not take is, for the stderr line;
// null for a number no TGA file has.
static const char* qxh_TGA_TypeName(unsigned imageType)
{
    switch (imageType) {
    case 0: return "no image data";
    case 1: return "colour-mapped";
    case 2: return "true colour with a colour map";
    case 3: return "grey with a colour map";
    case 9: return "run-length coded, colour-mapped";
    case 10: return "run-length coded true colour";
    case 11: return "run-length coded grey";
    default: return nullptr;
    }
}

// Header bytes 0 to 2 and 12 to 17 decide everything; the pixels follow the
// 18-byte header and the image ID field. The file is only read, so textures
// load from a read-only asset tree. A failure keeps its reason (GetProblem).
int CQXImageTGA::Load(const char* path)
{
    m_sProblem.clear();
    CQXByteReader in;
    if (!path || !in.Open(path)) return QX_IMAGE_NOTFOUND;

    uint8_t head[18];
    if (!in.Read(head, sizeof head)) return FailShort(in.GetSize(), "the header", sizeof head);
    const unsigned idLength = head[0];
    const unsigned mapType = head[1];
    const unsigned imageType = head[2];
    const unsigned width = head[12] | (head[13] << 8);
    const unsigned height = head[14] | (head[15] << 8);
    const unsigned bits = head[16];

    char why[128];
    if (mapType != 0 || (imageType != 2 && imageType != 3)) {
        // TGA has no signature: a colour-map type or image type no TGA file
        // has says the file is something else.
        const char* name = mapType <= 1 ? qxh_TGA_TypeName(imageType) : nullptr;
        if (name)
            std::snprintf(why, sizeof why, "unsupported TGA type %u (%s)", imageType, name);
        else
            std::snprintf(why, sizeof why, "not a TGA image (colour-map type %u, image type %u)", mapType, imageType);
        return Fail(QX_IMAGE_BADTYPE, why);
    }
    if (!qxh_TGA_SizeOk(width) || !qxh_TGA_SizeOk(height)) {
        std::snprintf(why, sizeof why, "%u x %u pixels; each side must be 2, 4, 8, ... or 1024", width, height);
        return Fail(QX_IMAGE_BADDIM, why);
    }
    if (bits != 32 && bits != 24 && bits != 8) {
        std::snprintf(why, sizeof why, "%u bits per pixel; only 8, 24 and 32 are read", bits);
        return Fail(QX_IMAGE_BADBITS, why);
    }

    const uint32_t fileBpp = bits / 8;
    const uint32_t count = width * height;
    if (!in.Skip(idLength)) return FailShort(in.GetSize(), "the image ID", sizeof head + idLength);
    if (!in.Fits(count, fileBpp))
        return FailShort(in.GetSize(), "the pixels", sizeof head + idLength + static_cast<uint64_t>(count) * fileBpp);

    m_channels = bits == 32 ? 4 : bits == 24 ? 3
                                             : 2;
    uint8_t* pixels = new (std::nothrow) uint8_t[count * fileBpp];
    if (!pixels) return Fail(QX_IMAGE_FAILED, "out of memory");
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
