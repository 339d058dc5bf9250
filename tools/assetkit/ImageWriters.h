// ImageWriters.h: writers of small image files for the texture tests.
//
// Every image a test loads is made here, byte by byte (TGA, BMP, SGI) or
// through libjpeg's encoder (JPEG). Pixel bytes are given as the file stores
// them, so a test states what the reader must make of them.
#ifndef QX_TEST_IMAGEWRITERS_H
#define QX_TEST_IMAGEWRITERS_H

#include <cstdint>
#include <string>
#include <vector>

// count bytes of a pattern in which no two neighbours are equal and which
// differs from seed to seed (pixel data that shows every swap and shift).
std::string qxt_Pattern(size_t count, unsigned seed = 1);

// Lengths to cut a file of size bytes at for damaged-file tests: 0, 1, 2,
// every length around the usual header sizes (11, 12, 14, 18, 48, 54, 512,
// ...) below size, a few in the middle and size - 1.
std::vector<size_t> qxt_CutLengths(size_t size);

// A TGA file: 18-byte header, idLength bytes of image ID (filled with 'I'),
// then the pixel bytes as given (B, G, R[, A] or grey, rows in file order).
std::string qxt_MakeTGA(unsigned width, unsigned height, unsigned bits, const std::string& pixels,
                        unsigned idLength = 0, unsigned imageType = 0 /* 0: 3 for 8 bits, else 2 */,
                        unsigned mapType = 0);

// A BMP file of 8 (palette) or 24 bits: 14-byte file header, a 40-byte info
// header, the palette (B, G, R, 0 per colour) and the rows, bottom row
// first, each padded to 4 bytes with padByte. pixels holds width x height
// indices or B, G, R triples without padding. height may be negative (a
// top-down file); colorsUsed, compression and infoSize go into the header
// as given (infoSize above 40 adds zero bytes after the 40).
std::string qxt_MakeBMP(int32_t width, int32_t height, uint16_t bits, const std::string& pixels,
                        const std::string& palette = std::string(), uint32_t colorsUsed = 0,
                        uint32_t compression = 0, uint32_t infoSize = 40, char padByte = 0);

// An SGI image file: 512-byte header (magic 474, one byte per channel),
// then the rows. planes holds zsize planes of ysize rows of xsize bytes,
// bottom row first. rle stores each row run-length encoded (runs and
// literal blocks of at most 127, a 0 at the end of each row).
std::string qxt_MakeSGI(unsigned xsize, unsigned ysize, unsigned zsize, const std::string& planes,
                        bool rle);

// A JPEG through libjpeg: components 1 (grey), 2 (unknown colour space), 3
// (RGB) or 4 (CMYK); pixels holds the rows top row first, as libjpeg takes
// them. Baseline, or progressive (libjpeg's standard scan script) when
// progressive is set. Empty on failure.
std::string qxt_MakeJPEG(unsigned width, unsigned height, unsigned components,
                         const std::string& pixels, int quality = 95, bool progressive = false);

#endif
