// QXImageBMP.cpp: the BMP reader.
//
// Every size in the file (info header, colour count, width and height) is
// checked against the bytes the file really holds before it is used.
#include "QXImageBMP.h"

#include "QXByteReader.h"   // bounded reading of the file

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
    CQXByteReader in;
    if (!path || !in.Open(path)) return QX_IMAGE_NOTFOUND;

    uint16_t type = 0, planes = 0, bits = 0;
    uint32_t infoSize = 0, rawWidth = 0, rawHeight = 0, compression = 0, colorsUsed = 0;
    if (!in.ReadU16(type)) return QX_IMAGE_FAILED;
    if (type != 0x4D42) return QX_IMAGE_BADTYPE;
    if (!in.Seek(14) || !in.ReadU32(infoSize)) return QX_IMAGE_FAILED;
    if (infoSize < 40) return QX_IMAGE_BADTYPE;
    if (!in.ReadU32(rawWidth) || !in.ReadU32(rawHeight) || !in.ReadU16(planes) ||
        !in.ReadU16(bits) || !in.ReadU32(compression) || !in.Skip(12) || !in.ReadU32(colorsUsed))
        return QX_IMAGE_FAILED;

    // Top-down files (negative height) and sizes beyond 16 bits are not
    // pictures this reader can place.
    const int32_t width = static_cast<int32_t>(rawWidth);
    const int32_t height = static_cast<int32_t>(rawHeight);
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return QX_IMAGE_BADDIM;
    if ((bits != 8 && bits != 24) || compression != 0) return QX_IMAGE_BADBITS;

    // The palette: colours-used, or the full 2^bits for palette images.
    m_colorCount = colorsUsed != 0 ? colorsUsed : (bits <= 8 ? 1u << bits : 0u);
    const uint64_t paletteStart = 14 + static_cast<uint64_t>(infoSize);
    if (paletteStart > in.GetSize() || !in.Seek(static_cast<uint32_t>(paletteStart)) ||
        !in.Fits(m_colorCount, 4))
        return QX_IMAGE_FAILED;
    m_palette.resize(static_cast<size_t>(m_colorCount) * 4);
    in.ReadArray(m_palette.data(), m_colorCount, 4);

    // The rows: the last row's padding may be missing, its pixels may not.
    const uint32_t bytesPerPixel = bits / 8;
    const uint32_t rowBytes = static_cast<uint32_t>(width) * bytesPerPixel;
    const uint32_t stride = (rowBytes + 3) & ~3u;
    if (!in.Fits(static_cast<uint64_t>(height - 1) * stride + rowBytes, 1)) return QX_IMAGE_FAILED;

    const size_t count = static_cast<size_t>(width) * height;
    uint8_t* pixels = new (std::nothrow) uint8_t[count * 4];
    if (!pixels) return QX_IMAGE_FAILED;
    m_pPixels = pixels;
    m_row.resize(stride);
    bool ok = true;
    for (int32_t y = 0; ok && y < height; ++y) {
        in.Read(m_row.data(), y + 1 < height ? stride : rowBytes);
        uint8_t* dst = pixels + static_cast<size_t>(y) * width * 4;
        for (int32_t x = 0; x < width; ++x, dst += 4) {
            const uint8_t* bgr = &m_row[static_cast<size_t>(x) * bytesPerPixel];
            if (bits == 8) {
                // An index past the palette is a damaged file.
                if (*bgr >= m_colorCount) { ok = false; break; }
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
        return QX_IMAGE_FAILED;
    }
    SetImage(4, static_cast<unsigned short>(width), static_cast<unsigned short>(height), pixels);
    return QX_IMAGE_OK;
}
