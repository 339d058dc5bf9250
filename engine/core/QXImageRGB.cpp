// QXImageRGB.cpp: the SGI image reader.
//
// The header is six big-endian u16 (magic, storage, dimension count, x, y
// and z size); rows start at offset 512, either verbatim, channel after
// channel, or run-length encoded through two tables of y x z big-endian u32
// (row start offsets, then row byte lengths). Every offset and length taken
// from the file is checked against the bytes it holds.
#include "QXImageRGB.h"

#include "QXByteReader.h"   // bounded reading of the file

#include <cstdio>   // snprintf for the reasons of a failure
#include <cstring>
#include <new>
#include <vector>

// ---------------------------------------------------------------------------
// helpers

// Decodes one run-length row of at most length input bytes into row (x size
// bytes). The row ends at a zero count or when it is full (a block that
// would run past it is cut); running out of input before either is damage.
static bool qxh_SGI_DecodeRow(const uint8_t* in, size_t length, uint8_t* row, size_t xsize)
{
    size_t pos = 0;
    size_t out = 0;
    while (out < xsize) {
        if (pos >= length) return false;
        const uint8_t c = in[pos++];
        const size_t n = c & 0x7F;
        if (n == 0) return true;
        const size_t m = n < xsize - out ? n : xsize - out;
        if (c & 0x80) {
            if (length - pos < m) return false;
            std::memcpy(row + out, in + pos, m);
            pos += n;
        } else {
            if (pos >= length) return false;
            std::memset(row + out, in[pos++], m);
        }
        out += m;
    }
    return true;
}

// ---------------------------------------------------------------------------
// CQXImageRGB

CQXImageRGB::CQXImageRGB()
{
}

CQXImageRGB::~CQXImageRGB()
{
}

// Swaps a big-endian word read as little-endian bytes.
static uint32_t qxh_SGI_Swap32(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// Reads a big-endian u16.
static bool qxh_SGI_ReadU16(CQXByteReader& in, uint16_t& v)
{
    uint8_t b[2];
    if (!in.Read(b, 2)) return false;
    v = static_cast<uint16_t>((b[0] << 8) | b[1]);
    return true;
}

// The magic number at the start of every SGI image file.
static const uint16_t QX_SGI_MAGIC = 474;

// Reads every channel row into planes, then expands the planes to RGBA.
// The magic number is not needed to load; a file without it that fails is
// said to be no SGI image.
int CQXImageRGB::Load(const char* path)
{
    m_sProblem.clear();
    int magic = -1;
    const int code = LoadRows(path, magic);
    if (code != QX_IMAGE_OK && code != QX_IMAGE_NOTFOUND && magic >= 0 && magic != QX_SGI_MAGIC) {
        char why[96];
        std::snprintf(why, sizeof why, "not an SGI image (magic %d, not %u)", magic, QX_SGI_MAGIC);
        return Fail(code, why);
    }
    return code;
}

// The load itself; magic gets the file's magic number once the header is read.
int CQXImageRGB::LoadRows(const char* path, int& magic)
{
    CQXByteReader in;
    if (!path || !in.Open(path)) return QX_IMAGE_NOTFOUND;

    uint16_t fileMagic = 0, storage = 0, dimension = 0, xsize = 0, ysize = 0, zsize = 0;
    if (!qxh_SGI_ReadU16(in, fileMagic) || !qxh_SGI_ReadU16(in, storage) ||
        !qxh_SGI_ReadU16(in, dimension) || !qxh_SGI_ReadU16(in, xsize) ||
        !qxh_SGI_ReadU16(in, ysize) || !qxh_SGI_ReadU16(in, zsize))
        return FailShort(in.GetSize(), "the header", 512);
    magic = fileMagic;
    char why[128];
    if (xsize == 0 || ysize == 0 || zsize == 0) {
        std::snprintf(why, sizeof why, "%u x %u pixels of %u channels: no pixels", xsize, ysize, zsize);
        return Fail(QX_IMAGE_FAILED, why);
    }

    const bool rle = (storage >> 8) == 1;
    const uint32_t rows = static_cast<uint32_t>(ysize) * zsize;
    const uint32_t used = zsize < 4 ? zsize : 4;   // channels that reach the image
    const uint32_t count = static_cast<uint32_t>(xsize) * ysize;

    // The file must hold what the header promises before anything is sized
    // from it: both row tables, or the verbatim rows of the channels used.
    if (!in.Seek(512) || (rle ? !in.Fits(rows, 8) : !in.Fits(static_cast<uint64_t>(used) * count, 1)))
        return rle ? FailShort(in.GetSize(), "the row tables", 512 + static_cast<uint64_t>(rows) * 8)
                   : FailShort(in.GetSize(), "the rows", 512 + static_cast<uint64_t>(used) * count);

    std::vector<uint8_t> planes;
    std::vector<uint32_t> starts, lengths;
    try {
        planes.assign(static_cast<size_t>(used) * count, 0);
        if (rle) {
            starts.resize(rows);
            lengths.resize(rows);
        }
    } catch (const std::bad_alloc&) {
        return Fail(QX_IMAGE_FAILED, "out of memory");
    }
    uint8_t* pixels = new (std::nothrow) uint8_t[static_cast<size_t>(count) * 4];
    if (!pixels) return Fail(QX_IMAGE_FAILED, "out of memory");
    m_pPixels = pixels;

    bool ok = true;
    if (rle) {
        in.ReadArray(starts.data(), rows, 4);
        in.ReadArray(lengths.data(), rows, 4);
        std::vector<uint8_t> coded;
        for (uint32_t z = 0; ok && z < used; ++z) {
            for (uint32_t y = 0; ok && y < ysize; ++y) {
                const uint32_t r = y + z * ysize;
                const uint32_t start = qxh_SGI_Swap32(starts[r]);
                const uint32_t length = qxh_SGI_Swap32(lengths[r]);
                ok = in.Seek(start) && in.Fits(length, 1);
                if (!ok) {
                    std::snprintf(why, sizeof why, "row %u of channel %u", y, z);
                    FailShort(in.GetSize(), why, static_cast<uint64_t>(start) + length);
                    break;
                }
                coded.resize(length);
                in.Read(coded.data(), length);
                ok = qxh_SGI_DecodeRow(coded.data(), length,
                                       &planes[static_cast<size_t>(z) * count + y * xsize], xsize);
                if (!ok) {
                    std::snprintf(why, sizeof why, "run-length row %u of channel %u ends before the row is full", y, z);
                    Fail(QX_IMAGE_FAILED, why);
                }
            }
        }
    } else {
        in.Read(planes.data(), used * count);
    }

    if (ok) {
        // Rows stay bottom-up (y = 0 first), as the file stores them.
        const uint8_t* p0 = planes.data();
        for (size_t i = 0; i < count; ++i) {
            uint8_t* d = pixels + i * 4;
            switch (used) {
            case 1:
                d[0] = d[1] = d[2] = p0[i];
                d[3] = 255;
                break;
            case 2:
                d[0] = d[1] = d[2] = p0[i];
                d[3] = p0[count + i];
                break;
            case 3:
                d[0] = p0[i];
                d[1] = p0[count + i];
                d[2] = p0[2 * count + i];
                d[3] = 255;
                break;
            default:
                d[0] = p0[i];
                d[1] = p0[count + i];
                d[2] = p0[2 * count + i];
                d[3] = p0[3 * count + i];
                break;
            }
        }
    }
    m_pPixels = nullptr;
    if (!ok) {
        delete[] pixels;
        return QX_IMAGE_FAILED;
    }
    SetImage(4, xsize, ysize, pixels);
    return QX_IMAGE_OK;
}
