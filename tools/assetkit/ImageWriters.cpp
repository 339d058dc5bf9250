// ImageWriters.cpp: the byte writers of TGA, BMP and SGI files and the JPEG
// writer over libjpeg's compressor.
#include "ImageWriters.h"

#include <algorithm>
#include <cstdio>   // before jpeglib.h, which uses FILE and size_t
#include <vector>

#include <jpeglib.h>

// ---------------------------------------------------------------------------
// helpers

// Appends a little-endian 16-bit value.
static void qxt_PutLE16(std::string& s, uint32_t v)
{
    // Bits above the low sixteen are dropped, so 65537 is written as 1.
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

// Appends a little-endian 32-bit value.
static void qxt_PutLE32(std::string& s, uint32_t v)
{
    qxt_PutLE16(s, v & 0xFFFF);
    qxt_PutLE16(s, v >> 16);
}

// Appends a big-endian 16-bit value.
static void qxt_PutBE16(std::string& s, uint32_t v)
{
    // The SGI header and row tables need the high byte first, unlike TGA and BMP.
    s += static_cast<char>((v >> 8) & 0xFF);
    s += static_cast<char>(v & 0xFF);
}

// Appends a big-endian 32-bit value.
static void qxt_PutBE32(std::string& s, uint32_t v)
{
    qxt_PutBE16(s, v >> 16);
    qxt_PutBE16(s, v & 0xFFFF);
}

// One SGI run-length row: runs of equal bytes, literal blocks for the rest,
// a zero count at the end.
static std::string qxt_SGIEncodeRow(const unsigned char* row, unsigned n)
{
    // For the row 5 5 5 7 8 8 the output is 3 5, then 0x81 7, then 2 8, then 0.
    std::string out;
    unsigned i = 0;
    while (i < n) {
        // A run stops at 127 because the count has seven bits; the top bit marks a literal block.
        unsigned run = 1;
        while (i + run < n && run < 127 && row[i + run] == row[i]) ++run;
        if (run >= 2) {
            out += static_cast<char>(run);
            out += static_cast<char>(row[i]);
            i += run;
            continue;
        }
        unsigned lit = 1;
        // The block stops before a pair of equal bytes, so the next round can code that pair as a
        // run.
        while (i + lit < n && lit < 127 && !(i + lit + 1 < n && row[i + lit] == row[i + lit + 1]))
            ++lit;
        out += static_cast<char>(0x80 | lit);
        out.append(reinterpret_cast<const char*>(row + i), lit);
        i += lit;
    }
    // Written for an empty row too, which then is this single byte.
    out += '\0';
    return out;
}

// ---------------------------------------------------------------------------
// writers

std::string qxt_Pattern(size_t count, unsigned seed)
{
    // The same count and seed give the same bytes, all within 0 to 250. Seed 0 starts with (11 *
    // 73 + 29) % 251 = 79.
    std::string s(count, '\0');
    unsigned v = seed * 37 + 11;
    for (size_t i = 0; i < count; ++i) {
        unsigned next = (v * 73 + 29 + static_cast<unsigned>(i)) % 251;
        // Moves on by one when two neighbours would match, so the pattern never holds a run of
        // equal bytes.
        if (i > 0 && static_cast<unsigned char>(s[i - 1]) == next) next = (next + 1) % 251;
        s[i] = static_cast<char>(next);
        v = next;
    }
    return s;
}

std::vector<size_t> qxt_CutLengths(size_t size)
{
    // Every cut is shorter than size, and the list comes out ascending without duplicates. An
    // empty file has no cuts.
    std::vector<size_t> cuts;
    const size_t marks[] = {0, 1, 2, 3, 10, 11, 12, 13, 14, 17, 18, 19, 20, 23, 30, 47, 48, 49, 53,
                            54, 55, 100, 511, 512, 513, 520};
    for (size_t m : marks)
        if (m < size) cuts.push_back(m);
    // Eighths count only beyond the last fixed mark, which keeps the order. For size 1000 these
    // are 625, 750 and 875.
    for (size_t k = 1; k <= 7; ++k)
        if (size * k / 8 > 520) cuts.push_back(size * k / 8);
    // back() is valid here because any size above 0 has already put in the mark 0. For size 1 that
    // mark is also size - 1, so it is not repeated.
    if (size > 0 && cuts.back() != size - 1) cuts.push_back(size - 1);
    return cuts;
}

std::string qxt_MakeTGA(unsigned width, unsigned height, unsigned bits, const std::string& pixels,
                        unsigned idLength, unsigned imageType, unsigned mapType)
{
    std::string s;
    s += static_cast<char>(idLength);
    s += static_cast<char>(mapType);
    // Unless a type is given, 8-bit images are grey (3) and others true colour (2).
    s += static_cast<char>(imageType != 0 ? imageType : (bits == 8 ? 3 : 2));
    // These nine bytes bring the header to 18 in all: 3 + 9 + 2 + 2 + 1 + 1.
    s.append(9, '\0');   // colour map fields, x and y origin
    qxt_PutLE16(s, width);
    qxt_PutLE16(s, height);
    s += static_cast<char>(bits);
    s += static_cast<char>(bits == 32 ? 8 : 0);   // descriptor: alpha bits
    s.append(idLength, 'I');
    s += pixels;
    return s;
}

std::string qxt_MakeBMP(int32_t width, int32_t height, uint16_t bits, const std::string& pixels,
                        const std::string& palette, uint32_t colorsUsed, uint32_t compression,
                        uint32_t infoSize, char padByte)
{
    // A negative width yields no pixel bytes, though the header below still carries it as given.
    const uint32_t w = width > 0 ? static_cast<uint32_t>(width) : 0;
    const uint32_t h = height < 0 ? static_cast<uint32_t>(-height) : static_cast<uint32_t>(height);
    const uint32_t rowBytes = w * (bits / 8);
    // BMP rows are padded to a multiple of 4. At 24 bits a width of 3 has 9 bytes and a stride of
    // 12, so three pad bytes follow.
    const uint32_t stride = (rowBytes + 3) & ~3u;
    std::string rows;
    for (uint32_t y = 0; y < h; ++y) {
        // pixels comes without padding, in file order. It must reach at least the start of every
        // row, since substr() throws beyond the end.
        rows += pixels.substr(static_cast<size_t>(y) * rowBytes, rowBytes);
        rows.append(stride - rowBytes, padByte);
    }
    // Pixel data follows the 14-byte file header, the info header and the palette: 14 + 40 + 1024
    // = 1078 for a 256-entry palette.
    const uint32_t offBits = 14 + infoSize + static_cast<uint32_t>(palette.size());

    std::string s = "BM";
    qxt_PutLE32(s, offBits + static_cast<uint32_t>(rows.size()));
    qxt_PutLE32(s, 0);
    qxt_PutLE32(s, offBits);
    qxt_PutLE32(s, infoSize);
    qxt_PutLE32(s, static_cast<uint32_t>(width));
    // The cast keeps the sign bits, so a negative height, BMP's mark for top-down rows, reaches
    // the file intact.
    qxt_PutLE32(s, static_cast<uint32_t>(height));
    qxt_PutLE16(s, 1);
    qxt_PutLE16(s, bits);
    qxt_PutLE32(s, compression);
    qxt_PutLE32(s, static_cast<uint32_t>(rows.size()));
    qxt_PutLE32(s, 2835);
    qxt_PutLE32(s, 2835);
    qxt_PutLE32(s, colorsUsed);
    qxt_PutLE32(s, 0);
    // The fields above fill 40 bytes; a larger info header is padded with zeros so that offBits
    // still points at the pixels.
    if (infoSize > 40) s.append(infoSize - 40, '\0');
    s += palette;
    s += rows;
    return s;
}

std::string qxt_MakeSGI(unsigned xsize, unsigned ysize, unsigned zsize, const std::string& planes,
                        bool rle)
{
    std::string s;
    qxt_PutBE16(s, 474);
    s += static_cast<char>(rle ? 1 : 0);
    s += static_cast<char>(1);   // bytes per channel
    qxt_PutBE16(s, zsize > 1 ? 3 : 2);
    qxt_PutBE16(s, xsize);
    qxt_PutBE16(s, ysize);
    qxt_PutBE16(s, zsize);
    qxt_PutBE32(s, 0);   // minimum and maximum pixel value
    qxt_PutBE32(s, 255);
    // The SGI header is 512 bytes whatever it holds, and the first row table or the raw planes
    // start right after it.
    s.resize(512, '\0');
    if (!rle) return s + planes;

    // There is one coded row for each line of each channel, channel after channel. planes must
    // hold xsize * ysize * zsize bytes, as the row pointers below are not checked.
    const unsigned rows = ysize * zsize;
    std::vector<std::string> coded(rows);
    for (unsigned r = 0; r < rows; ++r)
        coded[r] = qxt_SGIEncodeRow(
            reinterpret_cast<const unsigned char*>(planes.data()) + static_cast<size_t>(r) * xsize, xsize);
    // Two tables of 4-byte entries, starts and then lengths, come before the data. With 6 rows the
    // first row lies at 512 + 48 = 560.
    uint32_t offset = 512 + rows * 8;
    std::string starts, lengths, data;
    for (unsigned r = 0; r < rows; ++r) {
        qxt_PutBE32(starts, offset);
        qxt_PutBE32(lengths, static_cast<uint32_t>(coded[r].size()));
        offset += static_cast<uint32_t>(coded[r].size());
        data += coded[r];
    }
    return s + starts + lengths + data;
}

std::string qxt_MakeJPEG(unsigned width, unsigned height, unsigned components,
                         const std::string& pixels, int quality, bool progressive)
{
    // Too few pixel bytes are refused here, because the row copy below reads without checking.
    // Extra bytes are ignored.
    if (components < 1 || components > 4 ||
        pixels.size() < static_cast<size_t>(width) * height * components)
        return std::string();
    // The temporary file disappears when it is closed, so nothing is left on disk.
    FILE* f = std::tmpfile();
    if (!f) return std::string();

    struct jpeg_compress_struct cinfo;
    struct jpeg_error_mgr jerr;
    // libjpeg's standard handler ends the program on a fatal error, so such an error does not come
    // back as an empty string.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = static_cast<int>(components);
    cinfo.in_color_space = components == 1   ? JCS_GRAYSCALE
                           : components == 3 ? JCS_RGB
                           : components == 4 ? JCS_CMYK
                                             : JCS_UNKNOWN;
    // Needs in_color_space set, as the defaults depend on it, and must come before the quality and
    // progression calls, whose settings it would overwrite.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * components);
    // jpeg_write_scanlines() advances next_scanline, which ends the loop.
    while (cinfo.next_scanline < height) {
        const char* src = pixels.data() + static_cast<size_t>(cinfo.next_scanline) * row.size();
        // libjpeg takes rows through non-const pointers, so each one is copied out of the const
        // string.
        std::copy(src, src + row.size(), row.begin());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Flushes the remaining data to f, which leaves the file position at the end for ftell() to
    // read as the size.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    std::string out;
    long size = std::ftell(f);
    if (size > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
        out.resize(static_cast<size_t>(size));
        // A short read gives an empty string, never a partial image.
        if (std::fread(&out[0], 1, out.size(), f) != out.size()) out.clear();
    }
    std::fclose(f);
    return out;
}
