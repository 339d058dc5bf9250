// The BMP reader: 24-bit and palette files, row padding, the refused kinds,
// and sizes from a damaged file that must never be trusted.
#include "QXImageBMP.h"

#include "ByteFields.h"
#include "ImageWriters.h"
#include "ReadOnlyFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>

class ImageBMP : public TempDirTest {};

// The image's RGBA bytes as a string.
static std::string Pixels(const RGBImage_t* im)
{
    return std::string(reinterpret_cast<const char*>(im->pixels),
                       static_cast<size_t>(im->width) * im->height * 4);
}

// B, G, R triples to R, G, B, 255.
static std::string BGRToRGBA(const std::string& bgr)
{
    std::string out;
    for (size_t i = 0; i + 3 <= bgr.size(); i += 3) {
        out += bgr[i + 2];
        out += bgr[i + 1];
        out += bgr[i];
        out += '\xFF';
    }
    return out;
}

TEST_F(ImageBMP, TwentyFourBitsReadPaddedRows)
{
    // Width 3: 9 pixel bytes and 3 padding bytes per row; the padding is
    // filled with a byte that must not show up in the image.
    const std::string bgr = qxt_Pattern(3 * 2 * 3, 8);
    std::string bytes = qxt_MakeBMP(3, 2, 24, bgr, "", 0, 0, 40, '\xEE');
    ASSERT_EQ(bytes.size(), 54u + 2 * 12);
    WriteFile("w3.bmp", bytes);
    CQXImageBMP bmp;
    ASSERT_EQ(bmp.Load("w3.bmp"), 0);
    RGBImage_t* im = bmp.GetImage();
    EXPECT_EQ(im->channels, 4);
    EXPECT_EQ(im->width, 3);
    EXPECT_EQ(im->height, 2);
    EXPECT_EQ(Pixels(im), BGRToRGBA(bgr));
}

TEST_F(ImageBMP, PaletteFilesLookUpEveryIndex)
{
    // A full 256-colour palette (colours used 0) and a 3-colour one.
    std::string palette;
    for (int i = 0; i < 256; ++i) palette += std::string{ char(i), char(255 - i), char(i / 2), 0 };
    const std::string idx = { 0, 1, 2, 3, '\xFF', 7 };
    WriteFile("full.bmp", qxt_MakeBMP(2, 3, 8, idx, palette));
    CQXImageBMP a;
    ASSERT_EQ(a.Load("full.bmp"), 0);
    std::string want;
    for (char c : idx) {
        unsigned i = static_cast<unsigned char>(c);
        want += std::string{ char(i / 2), char(255 - i), char(i), '\xFF' };
    }
    EXPECT_EQ(Pixels(a.GetImage()), want);

    const std::string small = { 10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0 };
    WriteFile("small.bmp", qxt_MakeBMP(3, 1, 8, std::string{ 2, 0, 1 }, small, 3));
    CQXImageBMP b;
    ASSERT_EQ(b.Load("small.bmp"), 0);
    EXPECT_EQ(Pixels(b.GetImage()), (std::string{ 90, 80, 70, '\xFF', 30, 20, 10, '\xFF', 60, 50, 40, '\xFF' }));
}

TEST_F(ImageBMP, LargerInfoHeadersMoveThePixels)
{
    const std::string bgr = qxt_Pattern(2 * 2 * 3, 9);
    WriteFile("v5.bmp", qxt_MakeBMP(2, 2, 24, bgr, "", 0, 0, 124));
    CQXImageBMP bmp;
    ASSERT_EQ(bmp.Load("v5.bmp"), 0);
    EXPECT_EQ(Pixels(bmp.GetImage()), BGRToRGBA(bgr));
}

TEST_F(ImageBMP, KindsItCannotPlaceAreRefused)
{
    const std::string px(64, '\x01');
    struct Case {
        const char* what;
        std::string bytes;
        int code;
    } cases[] = {
        { "not BM", "XY" + qxt_MakeBMP(2, 2, 24, px).substr(2), 2 },
        { "core header", qxt_MakeBMP(2, 2, 24, px, "", 0, 0, 12), 2 },
        { "top-down", qxt_MakeBMP(2, -2, 24, px), 3 },
        { "width 0", qxt_MakeBMP(0, 2, 24, px), 3 },
        { "width over 16 bits", qxt_MakeBMP(70000, 1, 24, px), 3 },
        { "1 bit", qxt_MakeBMP(2, 2, 1, px), 4 },
        { "4 bits", qxt_MakeBMP(2, 2, 4, px), 4 },
        { "16 bits", qxt_MakeBMP(2, 2, 16, px), 4 },
        { "32 bits", qxt_MakeBMP(2, 2, 32, px), 4 },
        { "run-length 8", qxt_MakeBMP(2, 2, 8, px, std::string(1024, '\0'), 0, 1), 4 },
    };
    for (const Case& c : cases) {
        WriteFile("case.bmp", c.bytes);
        CQXImageBMP bmp;
        EXPECT_EQ(bmp.Load("case.bmp"), c.code) << c.what;
        EXPECT_EQ(bmp.GetImage()->pixels, nullptr) << c.what;
    }
}

TEST_F(ImageBMP, SizesFromADamagedFileAreNeverTrusted)
{
    const std::string good = qxt_MakeBMP(4, 4, 24, qxt_Pattern(48));
    std::string hugeWidth = good, hugeHeight = good, hugeInfo = good, hugeColours = good;
    qxt_PutU32(hugeWidth, 18, 0xFFFF);   // 65535 x 4 pixels claimed from a 102-byte file
    qxt_PutU32(hugeHeight, 22, 0xFFFF);
    qxt_PutU32(hugeInfo, 14, 0x7FFFFFF0);      // info header far past the end
    qxt_PutU32(hugeColours, 46, 0x40000000);   // a palette of a billion colours

    std::string palette(4 * 4, '\0');
    std::string badIndex = qxt_MakeBMP(2, 1, 8, std::string{ 1, 9 }, palette, 4);   // 9 of 4 colours

    for (const std::string* bytes : { &hugeWidth, &hugeHeight, &hugeInfo, &hugeColours, &badIndex }) {
        WriteFile("bad.bmp", *bytes);
        CQXImageBMP bmp;
        EXPECT_EQ(bmp.Load("bad.bmp"), 5);
        EXPECT_EQ(bmp.GetImage()->pixels, nullptr);
    }
}

TEST_F(ImageBMP, TruncatedFilesFailWithCodeFive)
{
    std::string palette(256 * 4, '\x33');
    const std::string files[] = { qxt_MakeBMP(5, 7, 24, qxt_Pattern(5 * 7 * 3)),
                                  qxt_MakeBMP(6, 5, 8, qxt_Pattern(30), palette) };
    for (const std::string& good : files) {
        for (size_t cut : qxt_CutLengths(good.size())) {
            // Only the padding of the last row may be missing.
            if (cut >= good.size() - 3) continue;
            WriteFile("cut.bmp", good.substr(0, cut));
            CQXImageBMP bmp;
            EXPECT_EQ(bmp.Load("cut.bmp"), 5) << "cut at " << cut;
            EXPECT_EQ(bmp.GetImage()->pixels, nullptr);
        }
    }
    // The last row without its padding still loads.
    WriteFile("nopad.bmp", files[0].substr(0, files[0].size() - 1));
    CQXImageBMP bmp;
    EXPECT_EQ(bmp.Load("nopad.bmp"), 0);
}

TEST_F(ImageBMP, MissingAndReadOnlyFiles)
{
    CQXImageBMP missing;
    EXPECT_EQ(missing.Load("none.bmp"), 1);

    WriteFile("ro.bmp", qxt_MakeBMP(2, 2, 24, qxt_Pattern(12)));
    ReadOnlyFile ro("ro.bmp");
    ASSERT_TRUE(ro.Holds());
    CQXImageBMP bmp;
    EXPECT_EQ(bmp.Load("ro.bmp"), 0);
}
