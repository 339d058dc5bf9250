// QXImage2D.cpp: saving and loading the packed 2D image file and the byte
// run-length coder.
#include "QXImage2D.h"

#include "QXByteReader.h"   // bounded reading of the file
#include "PlatformPath.h"   // qxp_fopen for the file written

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

// ---------------------------------------------------------------------------
// run-length coder

// Writes the pending literal bytes as one block and empties the list.
static int qxh_RLE_FlushLiterals(const uint8_t* lit, int& count, uint8_t* out)
{
    if (count == 0) return 0;
    out[0] = static_cast<uint8_t>(0x80 | count);
    std::memcpy(out + 1, lit, count);
    int written = count + 1;
    count = 0;
    return written;
}

// Runs of 2 to 127 equal bytes become (n, byte); everything else gathers
// into literal blocks of at most 127 bytes.
int qxh_RLE_Encode(const uint8_t* plane, uint8_t* out, int count)
{
    uint8_t lit[127];
    int litCount = 0;
    int written = 0;
    int i = 0;
    while (i < count) {
        uint8_t c = plane[i];
        int rest = count - i - 1;
        if (rest >= 1 && plane[i + 1] == c) {
            written += qxh_RLE_FlushLiterals(lit, litCount, out + written);
            int k = 0;
            while (k < 126 && k < rest && plane[i + 1 + k] == c) ++k;
            out[written++] = static_cast<uint8_t>(k + 1);
            out[written++] = c;
            i += k + 1;
            continue;
        }
        lit[litCount++] = c;
        if (i == count - 1 || litCount == 127)
            written += qxh_RLE_FlushLiterals(lit, litCount, out + written);
        ++i;
    }
    return written;
}

// Stops at an end block, at the end of the input or when the output is full;
// a block that would run past either end is cut there.
int qxh_RLE_Decode(const uint8_t* in, uint8_t* plane, int length, int capacity)
{
    int pos = 0;
    int out = 0;
    while (pos < length) {
        uint8_t c = in[pos++];
        int n = c & 0x7F;
        if (n == 0) break;
        if (c < 0x80) {
            if (pos >= length) break;
            uint8_t v = in[pos++];
            int m = n < capacity - out ? n : capacity - out;
            if (m > 0) std::memset(plane + out, v, m);
            out += m > 0 ? m : 0;
        } else {
            int m = n < length - pos ? n : length - pos;
            if (m > capacity - out) m = capacity - out;
            if (m > 0) std::memcpy(plane + out, in + pos, m);
            out += m > 0 ? m : 0;
            pos += n;
        }
        if (out >= capacity) break;
    }
    return out;
}

// ---------------------------------------------------------------------------
// helpers

// Appends a little-endian u32.
static void qxh_PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Appends a little-endian u16.
static void qxh_PutU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// ---------------------------------------------------------------------------
// CQXImage2D

// No header yet, raw by default.
CQXImage2D::CQXImage2D()
    : m_compress(0), m_bytesPerPixel(0), m_planeLength(0), m_pPixels(nullptr)
{
    std::memset(&m_header, 0, sizeof m_header);
}

CQXImage2D::~CQXImage2D()
{
}

// Builds the whole file in memory, then writes it in one go; only images of
// 3 or 4 channels can be stored, anything else answers 1 and writes nothing.
int CQXImage2D::Save(const char* path, RGBImage_t* image, unsigned char compress)
{
    if (!path || !image || (image->channels != 3 && image->channels != 4)) return 1;
    const size_t bpp = image->channels;
    const size_t count = static_cast<size_t>(image->width) * image->height;
    if (count > 0 && !image->pixels) return 1;

    QX_Image2DHeader_t header;
    std::memset(&header, 0, sizeof header);
    std::memcpy(header.signature, QX_IMAGE2D_SIGNATURE, sizeof QX_IMAGE2D_SIGNATURE);
    header.width = image->width;
    header.height = image->height;
    header.channels = image->channels;
    header.compressed = compress;

    std::vector<uint8_t> data;
    if (compress == 0) {
        data.assign(image->pixels, image->pixels + count * bpp);
        header.length = static_cast<uint32_t>(data.size());
    } else {
        std::vector<uint8_t> plane(count);
        std::vector<uint8_t> coded(2 * count + 2);
        uint32_t total = 0;
        for (size_t ch = 0; ch < bpp; ++ch) {
            for (size_t i = 0; i < count; ++i) plane[i] = image->pixels[i * bpp + ch];
            m_planeLength = qxh_RLE_Encode(plane.data(), coded.data(), static_cast<int>(count));
            qxh_PutU32(data, static_cast<uint32_t>(m_planeLength));
            data.insert(data.end(), coded.begin(), coded.begin() + m_planeLength);
            total += static_cast<uint32_t>(m_planeLength);
        }
        header.length = total;
    }

    std::vector<uint8_t> file(header.signature, header.signature + sizeof header.signature);
    qxh_PutU32(file, header.length);
    qxh_PutU16(file, header.width);
    qxh_PutU16(file, header.height);
    qxh_PutU16(file, header.channels);
    file.push_back(header.compressed);
    file.resize(sizeof(QX_Image2DHeader_t), 0);
    file.insert(file.end(), data.begin(), data.end());

    FILE* f = qxp_fopen(path, "wb");
    if (!f) return 1;
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    if (std::fclose(f) != 0) ok = false;
    if (!ok) return 1;

    m_header = header;
    m_compress = compress;
    m_bytesPerPixel = static_cast<int>(bpp);
    return 0;
}

// Decodes into a buffer of its own and replaces the image only when the
// whole file has been read, so a failed load leaves the image as it was.
int CQXImage2D::Load(const char* path)
{
    CQXByteReader in;
    if (!path || !in.Open(path)) return QX_IMAGE_NOTFOUND;

    QX_Image2DHeader_t header;
    std::memset(&header, 0, sizeof header);
    const uint32_t sigLen = sizeof QX_IMAGE2D_SIGNATURE;   // up to and including the NUL
    if (!in.Read(header.signature, sigLen) ||
        std::memcmp(header.signature, QX_IMAGE2D_SIGNATURE, sigLen) != 0)
        return QX_IMAGE_BADTYPE;
    if (!in.Read(header.signature + sigLen, sizeof header.signature - sigLen) ||
        !in.ReadU32(header.length) || !in.ReadU16(header.width) || !in.ReadU16(header.height) ||
        !in.ReadU16(header.channels) || !in.ReadU8(header.compressed) ||
        !in.Read(header.reserved, sizeof header.reserved))
        return QX_IMAGE_FAILED;
    if (header.channels != 3 && header.channels != 4) return QX_IMAGE_BADBITS;

    const uint32_t bpp = header.channels;
    const uint32_t count = static_cast<uint32_t>(header.width) * header.height;
    // The buffer is sized from the header only once the file can fill it: raw
    // data must be all there, and a run-length block of 2 bytes gives at most
    // 127, so no real file claims more than 64 pixels per byte it holds.
    if (header.compressed == 0 ? !in.Fits(count, bpp)
                               : count > 64 * static_cast<uint64_t>(in.Remaining()))
        return QX_IMAGE_FAILED;
    uint8_t* pixels = new (std::nothrow) uint8_t[static_cast<size_t>(count) * bpp + 1];
    if (!pixels) return QX_IMAGE_FAILED;
    std::memset(pixels, 0, static_cast<size_t>(count) * bpp);
    m_pPixels = pixels;

    bool ok = true;
    if (header.compressed == 0) {
        // Raw data beyond the buffer's size is ignored.
        ok = in.ReadArray(pixels, count, bpp);
    } else {
        std::vector<uint8_t> plane(count);
        std::vector<uint8_t> coded;
        for (uint32_t ch = 0; ok && ch < bpp; ++ch) {
            uint32_t length = 0;
            ok = in.ReadU32(length) && length <= 0x7FFFFFFFu && in.Fits(length, 1);
            if (!ok) break;
            coded.resize(length);
            in.Read(coded.data(), length);
            std::fill(plane.begin(), plane.end(), 0);
            m_planeLength = static_cast<int>(length);
            qxh_RLE_Decode(coded.data(), plane.data(), static_cast<int>(length),
                           static_cast<int>(count));
            for (uint32_t i = 0; i < count; ++i) pixels[static_cast<size_t>(i) * bpp + ch] = plane[i];
        }
    }
    m_pPixels = nullptr;
    if (!ok) {
        delete[] pixels;
        return QX_IMAGE_FAILED;
    }

    m_header = header;
    m_compress = header.compressed;
    m_bytesPerPixel = static_cast<int>(bpp);
    SetImage(header.channels, header.width, header.height, pixels);
    return QX_IMAGE_OK;
}
