// The SGI image reader: every channel count to RGBA, verbatim and
// run-length rows, a missing file that no longer ends the program, and
// tables from a damaged file that must never be trusted.
#include "QXImageRGB.h"

#include "ImageWriters.h"
#include "ReadOnlyFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>

class ImageSGI : public TempDirTest {};

// The image's RGBA bytes as a string.
static std::string Pixels(const RGBImage_t* im)
{
    return std::string(reinterpret_cast<const char*>(im->pixels),
                       static_cast<size_t>(im->width) * im->height * 4);
}

// The RGBA the reader must make of z planes of count bytes.
static std::string Expand(const std::string& planes, size_t count, unsigned z)
{
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        char p[4];
        for (unsigned c = 0; c < 4 && c < z; ++c) p[c] = planes[c * count + i];
        switch (z) {
        case 1: out += { p[0], p[0], p[0], '\xFF' }; break;
        case 2: out += { p[0], p[0], p[0], p[1] }; break;
        case 3: out += { p[0], p[1], p[2], '\xFF' }; break;
        default: out += { p[0], p[1], p[2], p[3] }; break;
        }
    }
    return out;
}

// Overwrites a big-endian u32 at offset.
static void PutBE32(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

TEST_F(ImageSGI, EveryChannelCountBecomesRGBA)
{
    const unsigned x = 5, y = 3;
    for (bool rle : { false, true }) {
        for (unsigned z : { 1u, 2u, 3u, 4u, 5u }) {
            // Runs and literals, so the run-length rows use both blocks.
            std::string planes = qxt_Pattern(x * y * z, z);
            for (size_t i = 0; i < planes.size(); i += 4) planes[i] = planes[i + 1 < planes.size() ? i + 1 : i];
            WriteFile("img.rgb", qxt_MakeSGI(x, y, z, planes, rle));
            CQXImageRGB sgi;
            ASSERT_EQ(sgi.Load("img.rgb"), 0) << "z " << z << " rle " << rle;
            RGBImage_t* im = sgi.GetImage();
            EXPECT_EQ(im->channels, 4);
            EXPECT_EQ(im->width, x);
            EXPECT_EQ(im->height, y);
            EXPECT_EQ(Pixels(im), Expand(planes, x * y, z)) << "z " << z << " rle " << rle;
        }
    }
}

TEST_F(ImageSGI, RowsStayBottomUp)
{
    // Row 0 of the file (the bottom row) all 1, row 1 all 2.
    WriteFile("rows.rgb", qxt_MakeSGI(2, 2, 1, std::string{ 1, 1, 2, 2 }, true));
    CQXImageRGB sgi;
    ASSERT_EQ(sgi.Load("rows.rgb"), 0);
    EXPECT_EQ(sgi.GetImage()->pixels[0], 1);
    EXPECT_EQ(sgi.GetImage()->pixels[2 * 4], 2);
}

TEST_F(ImageSGI, MissingFileIsNotFoundAndTheProgramGoesOn)
{
    CQXImageRGB sgi;
    EXPECT_EQ(sgi.Load("none.rgb"), 1);
    EXPECT_EQ(sgi.GetImage()->pixels, nullptr);
}

TEST_F(ImageSGI, RunLengthRowsNeverPassTheirWidth)
{
    // One row of width 3 whose run claims 100 bytes, then a literal: cut at 3.
    std::string bytes = qxt_MakeSGI(3, 1, 1, "abc", true);
    bytes.resize(512 + 8);
    bytes += std::string{ 100, 'q', '\x82', 'r', 's', 0 };
    PutBE32(bytes, 512 + 4, 6);
    WriteFile("long.rgb", bytes);
    CQXImageRGB sgi;
    ASSERT_EQ(sgi.Load("long.rgb"), 0);
    EXPECT_EQ(Pixels(sgi.GetImage()), (std::string{ 'q', 'q', 'q', '\xFF', 'q', 'q', 'q', '\xFF', 'q', 'q', 'q', '\xFF' }));
}

TEST_F(ImageSGI, DamagedTablesAndRowsFailWithCodeFive)
{
    const std::string good = qxt_MakeSGI(4, 2, 3, qxt_Pattern(24), true);
    const size_t rows = 6, lengths = 512 + rows * 4;
    std::string startPastEnd = good, lengthPastEnd = good, hugeLength = good, rowRunsOut = good;
    PutBE32(startPastEnd, 512 + 4, static_cast<uint32_t>(good.size()) + 10);
    PutBE32(lengthPastEnd, lengths + 8, 4096);
    PutBE32(hugeLength, lengths, 0xFFFFFFF0u);
    // The last row's length without its bytes' end: its blocks run out.
    PutBE32(rowRunsOut, lengths + 5 * 4, 1);
    std::string zeroSize = good;
    zeroSize[11] = 0;   // z size 0
    std::string bigVerbatim = qxt_MakeSGI(4, 2, 1, qxt_Pattern(8), false);
    bigVerbatim[6] = '\x7F';   // x size 32516 with 8 bytes of rows

    for (const std::string* bytes : { &startPastEnd, &lengthPastEnd, &hugeLength, &rowRunsOut, &zeroSize, &bigVerbatim }) {
        WriteFile("bad.rgb", *bytes);
        CQXImageRGB sgi;
        EXPECT_EQ(sgi.Load("bad.rgb"), 5);
        EXPECT_EQ(sgi.GetImage()->pixels, nullptr);
    }
}

TEST_F(ImageSGI, TruncatedFilesFailWithCodeFive)
{
    for (bool rle : { false, true }) {
        const std::string good = qxt_MakeSGI(6, 5, 4, qxt_Pattern(120, 2), rle);
        for (size_t cut : qxt_CutLengths(good.size())) {
            WriteFile("cut.rgb", good.substr(0, cut));
            CQXImageRGB sgi;
            EXPECT_EQ(sgi.Load("cut.rgb"), 5) << "cut at " << cut << " rle " << rle;
        }
    }
}

TEST_F(ImageSGI, ReadOnlyFileLoads)
{
    WriteFile("ro.rgb", qxt_MakeSGI(2, 2, 3, qxt_Pattern(12), true));
    ReadOnlyFile ro("ro.rgb");
    ASSERT_TRUE(ro.Holds());
    CQXImageRGB sgi;
    EXPECT_EQ(sgi.Load("ro.rgb"), 0);
}
