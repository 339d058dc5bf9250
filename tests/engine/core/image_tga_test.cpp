// The TGA reader: channel layouts, the header rules and their load codes,
// damaged and read-only files.
#include "QXImageTGA.h"

#include "ImageWriters.h"
#include "ReadOnlyFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>

// Each test builds a file in memory with qxt_MakeTGA, writes it to disk, loads it through
// CQXImageTGA and checks the code from Load, and often the image behind GetImage. Two helpers
// prepare the comparison: one copies the loaded pixels into a string, the other turns the file's
// byte order into the order the reader must deliver. Code 0 means loaded, and the refusals run
// from 1 to 5.
class ImageTGA : public TempDirTest {};

// The image's pixel bytes as a string.
static std::string Pixels(const RGBImage_t* im, size_t bytesPerPixel)
{
    // The pixel size comes from the caller because channels can't supply it: an 8-bit file reports
    // 2 channels but is compared at one byte per pixel.
    return std::string(reinterpret_cast<const char*>(im->pixels),
                       static_cast<size_t>(im->width) * im->height * bytesPerPixel);
}

// Swaps the first and third byte of every pixel.
static std::string SwapRB(std::string s, size_t bpp)
{
    // Needs bpp of at least 3, since it touches byte i + 2. With 4, bytes 1 2 3 4 become 3 2 1 4,
    // so alpha stays in place.
    for (size_t i = 0; i + bpp <= s.size(); i += bpp) std::swap(s[i], s[i + 2]);
    return s;
}

TEST_F(ImageTGA, ThirtyTwoBitsGiveRGBAInFileRowOrder)
{
    const std::string file = qxt_Pattern(256 * 128 * 4, 3);
    WriteFile("big.tga", qxt_MakeTGA(256, 128, 32, file));
    CQXImageTGA tga;
    ASSERT_EQ(tga.Load("big.tga"), 0);
    RGBImage_t* im = tga.GetImage();
    EXPECT_EQ(im->channels, 4);
    EXPECT_EQ(im->width, 256);
    EXPECT_EQ(im->height, 128);
    // Only bytes within a pixel are swapped, so a reader that flipped the rows would fail here.
    EXPECT_EQ(Pixels(im, 4), SwapRB(file, 4));
}

TEST_F(ImageTGA, TwentyFourBitsGiveRGBAndEightBitsAlphaOnly)
{
    const std::string rgb = qxt_Pattern(4 * 2 * 3, 4);
    WriteFile("rgb.tga", qxt_MakeTGA(4, 2, 24, rgb));
    CQXImageTGA a;
    ASSERT_EQ(a.Load("rgb.tga"), 0);
    EXPECT_EQ(a.GetImage()->channels, 3);
    EXPECT_EQ(Pixels(a.GetImage(), 3), SwapRB(rgb, 3));

    const std::string grey = qxt_Pattern(8 * 4, 5);
    WriteFile("grey.tga", qxt_MakeTGA(8, 4, 8, grey));
    CQXImageTGA b;
    ASSERT_EQ(b.Load("grey.tga"), 0);
    EXPECT_EQ(b.GetImage()->channels, 2);
    EXPECT_EQ(Pixels(b.GetImage(), 1), grey);
}

TEST_F(ImageTGA, PixelsStartAfterTheImageIDField)
{
    // An ID field of 5 bytes: the pixels start at byte 23.
    const std::string px = qxt_Pattern(2 * 2 * 4, 6);
    std::string bytes = qxt_MakeTGA(2, 2, 32, px, 5);
    // Checks the written file first: 18 header bytes plus 5 ID bytes put the pixels at 23.
    ASSERT_EQ(bytes.substr(23), px);
    WriteFile("id.tga", bytes);
    CQXImageTGA tga;
    ASSERT_EQ(tga.Load("id.tga"), 0);
    EXPECT_EQ(Pixels(tga.GetImage(), 4), SwapRB(px, 4));
}

TEST_F(ImageTGA, HeaderRulesGiveTheirCodes)
{
    struct Case {
        const char* what;
        unsigned width, height, bits, imageType, mapType;
        int code;
    } cases[] = {
        { "smallest", 2, 2, 24, 2, 0, 0 },
        { "largest", 1024, 2, 8, 3, 0, 0 },
        { "grey type with 32 bits", 2, 2, 32, 3, 0, 0 },
        { "colour-mapped", 4, 4, 24, 1, 1, 2 },
        { "colour map on a true-colour file", 4, 4, 24, 2, 1, 2 },
        { "run-length true colour", 4, 4, 24, 10, 0, 2 },
        { "100 x 100", 100, 100, 24, 2, 0, 3 },
        { "width 1", 1, 4, 24, 2, 0, 3 },
        { "width 2048", 2048, 2, 8, 3, 0, 3 },
        { "height 0", 4, 0, 24, 2, 0, 3 },
        { "16 bits", 4, 4, 16, 2, 0, 4 },
        { "15 bits", 4, 4, 15, 2, 0, 4 },
    };
    for (const Case& c : cases) {
        // Bits round up to whole bytes, so 15 bits take (15 + 7) / 8 = 2. With the pixel data at
        // full length, a refusal comes from the header and not from a short file, which would give
        // 5.
        std::string px(static_cast<size_t>(c.width) * c.height * ((c.bits + 7) / 8), '\x40');
        WriteFile("case.tga", qxt_MakeTGA(c.width, c.height, c.bits, px, 0, c.imageType, c.mapType));
        CQXImageTGA tga;
        EXPECT_EQ(tga.Load("case.tga"), c.code) << c.what;
    }
}

TEST_F(ImageTGA, MissingFileIsNotFound)
{
    CQXImageTGA tga;
    EXPECT_EQ(tga.Load("none.tga"), 1);
    EXPECT_EQ(tga.GetImage()->pixels, nullptr);
}

TEST_F(ImageTGA, NamesResolveWithoutLetterCaseAndBackslashes)
{
    WriteFile("GL/Wall.TGA", qxt_MakeTGA(2, 2, 8, "abcd"));
    CQXImageTGA tga;
    EXPECT_EQ(tga.Load("gl\\wall.tga"), 0);
}

TEST_F(ImageTGA, DamagedFilesFailWithCodeFiveAndKeepTheImage)
{
    const std::string good = qxt_MakeTGA(8, 8, 32, qxt_Pattern(8 * 8 * 4), 3);
    WriteFile("good.tga", good);
    CQXImageTGA tga;
    ASSERT_EQ(tga.Load("good.tga"), 0);
    // A copy, so later loads into the same object can't change what they are compared with.
    const std::string before = Pixels(tga.GetImage(), 4);
    for (size_t cut : qxt_CutLengths(good.size())) {
        WriteFile("cut.tga", good.substr(0, cut));
        int code = tga.Load("cut.tga");
        // Under 18 bytes the header is short; past it, the pixels are.
        EXPECT_EQ(code, 5) << "cut at " << cut;
        EXPECT_EQ(Pixels(tga.GetImage(), 4), before) << "cut at " << cut;
    }
}

TEST_F(ImageTGA, ReadOnlyFileLoads)
{
    WriteFile("ro.tga", qxt_MakeTGA(2, 2, 24, qxt_Pattern(12)));
    ReadOnlyFile ro("ro.tga");
    // If the file were still writable, the load below would prove nothing.
    ASSERT_TRUE(ro.Holds());
    CQXImageTGA tga;
    EXPECT_EQ(tga.Load("ro.tga"), 0);
}
