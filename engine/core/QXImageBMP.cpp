// QXImageBMP.cpp: the BMP reader.
//
// Every size in the file (info header, colour count, width and height) is
// checked against the bytes the file really holds before it is used.
#include "QXImageBMP.h"

#include "QXByteReader.h"   // bounded reading of the file

#include <cstdio>   // snprintf for the reasons of a failure
#include <new>

// ---------------------------------------------------------------------------
// CQXImageBMP

CQXImageBMP::CQXImageBMP() : m_colorCount(0)
{
}

CQXImageBMP::~CQXImageBMP()
{
}

// File header (14 bytes), info header (its own size), palette (colour count
// x 4 bytes), then rows padded to 4 bytes, bottom row first.
int CQXImageBMP::Load(const char* path)
{
    m_sProblem.clear();
    CQXByteReader in;
    if (!path || !in.Open(path)) return QX_IMAGE_NOTFOUND;

    uint16_t type = 0, planes = 0, bits = 0;
    uint32_t infoSize = 0, rawWidth = 0, rawHeight = 0, compression = 0, colorsUsed = 0;
    char why[128];
    if (!in.ReadU16(type)) return FailShort(in.GetSize(), "the headers", 54);
    if (type != 0x4D42) {
        std::snprintf(why, sizeof why, "not a BMP image (it starts with 0x%02x 0x%02x, not \"BM\")", type & 0xFF,
                      type >> 8);
        return Fail(QX_IMAGE_BADTYPE, why);
    }
    if (!in.Seek(14) || !in.ReadU32(infoSize)) return FailShort(in.GetSize(), "the headers", 54);
    if (infoSize < 40) {
        std::snprintf(why, sizeof why, "unsupported BMP type (an info header of %u bytes, not 40 or more)", infoSize);
        return Fail(QX_IMAGE_BADTYPE, why);
    }
    if (!in.ReadU32(rawWidth) || !in.ReadU32(rawHeight) || !in.ReadU16(planes) ||
        !in.ReadU16(bits) || !in.ReadU32(compression) || !in.Skip(12) || !in.ReadU32(colorsUsed))
        return FailShort(in.GetSize(), "the headers", 54);

    // Top-down files (negative height) and sizes beyond 16 bits are not
    // pictures this reader can place.
    const int32_t width = static_cast<int32_t>(rawWidth);
    const int32_t height = static_cast<int32_t>(rawHeight);
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) {
        std::snprintf(why, sizeof why, "%d x %d pixels; top-down files and sides above 65535 are not read", width,
                      height);
        return Fail(QX_IMAGE_BADDIM, why);
    }
    if ((bits != 8 && bits != 24) || compression != 0) {
        std::snprintf(why, sizeof why, "%u bits per pixel, compression %u; only uncompressed 8 and 24 bits are read",
                      bits, compression);
        return Fail(QX_IMAGE_BADBITS, why);
    }

    // The palette: colours-used, or the full 2^bits for palette images.
    m_colorCount = colorsUsed != 0 ? colorsUsed : (bits <= 8 ? 1u << bits : 0u);
    const uint64_t paletteStart = 14 + static_cast<uint64_t>(infoSize);
    if (paletteStart > in.GetSize() || !in.Seek(static_cast<uint32_t>(paletteStart)) ||
        !in.Fits(m_colorCount, 4))
        return FailShort(in.GetSize(), "the palette", paletteStart + static_cast<uint64_t>(m_colorCount) * 4);
    m_palette.resize(static_cast<size_t>(m_colorCount) * 4);
    in.ReadArray(m_palette.data(), m_colorCount, 4);

    // The rows: the last row's padding may be missing, its pixels may not.
    const uint32_t bytesPerPixel = bits / 8;
    const uint32_t rowBytes = static_cast<uint32_t>(width) * bytesPerPixel;
    const uint32_t stride = (rowBytes + 3) & ~3u;
    const uint64_t rowsBytes = static_cast<uint64_t>(height - 1) * stride + rowBytes;
    if (!in.Fits(rowsBytes, 1)) return FailShort(in.GetSize(), "the pixels", in.Tell() + rowsBytes);

    const size_t count = static_cast<size_t>(width) * height;
    uint8_t* pixels = new (std::nothrow) uint8_t[count * 4];
    if (!pixels) return Fail(QX_IMAGE_FAILED, "out of memory");
    m_pPixels = pixels;
    m_row.resize(stride);
    bool ok = true;
    uint32_t badIndex = 0;
    for (int32_t y = 0; ok && y < height; ++y) {
        in.Read(m_row.data(), y + 1 < height ? stride : rowBytes);
        uint8_t* dst = pixels + static_cast<size_t>(y) * width * 4;
        for (int32_t x = 0; x < width; ++x, dst += 4) {
            const uint8_t* bgr = &m_row[static_cast<size_t>(x) * bytesPerPixel];
            if (bits == 8) {
                // An index past the palette is a damaged file.
                if (*bgr >= m_colorCount) {
                    badIndex = *bgr;
                    ok = false;
                    break;
                }
                bgr = &m_palette[static_cast<size_t>(*bgr) * 4];
            }
            dst[0] = bgr[2];
            dst[1] = bgr[1];
            dst[2] = bgr[0];
            dst[3] = 255;
        }
    }
    m_pPixels = nullptr;
    m_row.clear();
    if (!ok) {
        delete[] pixels;
        std::snprintf(why, sizeof why, "colour index %u past the %u colours of its palette", badIndex, m_colorCount);
        return Fail(QX_IMAGE_FAILED, why);
    }
    SetImage(4, static_cast<unsigned short>(width), static_cast<unsigned short>(height), pixels);
    return QX_IMAGE_OK;
}
