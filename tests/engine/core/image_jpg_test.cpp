// The JPEG reader over libjpeg: colour and grey files, bottom-up rows, the
// component counts it refuses, and damaged files that fail instead of
// ending the program or loading half a picture.
#include "QXImageJPG.h"

#include "ImageWriters.h"
#include "ReadOnlyFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

class ImageJPG : public TempDirTest {};

// A 32 x 32 picture of four 16 x 16 quadrants, top row first as libjpeg
// takes it: top left red, top right green, bottom left blue, bottom right
// white.
static std::string Quadrants()
{
    std::string px;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool top = y < 16, left = x < 16;
            if (top && left) px += { '\xFF', 0, 0 };
            else if (top) px += { 0, '\xFF', 0 };
            else if (left) px += { 0, 0, '\xFF' };
            else px += { '\xFF', '\xFF', '\xFF' };
        }
    return px;
}

// Expects the pixel at (x, y) of the image (y = 0 the bottom row) to be
// near r, g, b.
static void ExpectNear(const RGBImage_t* im, int x, int y, int r, int g, int b)
{
    const unsigned char* p = im->pixels + (static_cast<size_t>(y) * im->width + x) * im->channels;
    EXPECT_LE(std::abs(p[0] - r), 6) << x << "," << y;
    EXPECT_LE(std::abs(p[1] - g), 6) << x << "," << y;
    EXPECT_LE(std::abs(p[2] - b), 6) << x << "," << y;
}

// Baseline and progressive files alike (a progressive file holds the
// picture in several scans, which the decoder gathers before the first
// scanline comes out).
TEST_F(ImageJPG, ColourFilesGiveRGBWithTheTopRowLast)
{
    for (bool progressive : { false, true }) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        const std::string jpg = qxt_MakeJPEG(32, 32, 3, Quadrants(), 100, progressive);
        ASSERT_FALSE(jpg.empty());
        // The frame marker says which: SOF2 (0xFFC2) progressive, SOF0 baseline.
        EXPECT_EQ(jpg.find("\xFF\xC2") != std::string::npos, progressive);
        WriteFile("quad.jpg", jpg);
        CQXImageJPG img;
        ASSERT_EQ(img.Load("quad.jpg"), 0);
        RGBImage_t* im = img.GetImage();
        EXPECT_EQ(im->channels, 3);
        EXPECT_EQ(im->width, 32);
        EXPECT_EQ(im->height, 32);
        ExpectNear(im, 8, 8, 0, 0, 255);        // bottom left: blue
        ExpectNear(im, 24, 8, 255, 255, 255);   // bottom right: white
        ExpectNear(im, 8, 24, 255, 0, 0);       // top left: red
        ExpectNear(im, 24, 24, 0, 255, 0);      // top right: green
    }
}

TEST_F(ImageJPG, GreyFilesAreWidenedToRGB)
{
    std::string grey;
    for (int y = 0; y < 16; ++y) grey += std::string(24, y < 8 ? '\xC8' : '\x32');
    WriteFile("grey.jpg", qxt_MakeJPEG(24, 16, 1, grey, 100));
    CQXImageJPG img;
    ASSERT_EQ(img.Load("grey.jpg"), 0);
    RGBImage_t* im = img.GetImage();
    EXPECT_EQ(im->channels, 3);
    EXPECT_EQ(im->width, 24);
    EXPECT_EQ(im->height, 16);
    for (int i = 0; i < 24 * 16; ++i) {
        EXPECT_EQ(im->pixels[3 * i], im->pixels[3 * i + 1]);
        EXPECT_EQ(im->pixels[3 * i], im->pixels[3 * i + 2]);
    }
    ExpectNear(im, 4, 2, 0x32, 0x32, 0x32);   // bottom rows: the file's last rows
    ExpectNear(im, 4, 13, 0xC8, 0xC8, 0xC8);
}

TEST_F(ImageJPG, FourComponentsLoadAndTwoAreRefused)
{
    WriteFile("cmyk.jpg", qxt_MakeJPEG(8, 8, 4, std::string(8 * 8 * 4, '\x40'), 90));
    CQXImageJPG cmyk;
    ASSERT_EQ(cmyk.Load("cmyk.jpg"), 0);
    EXPECT_EQ(cmyk.GetImage()->channels, 4);

    const std::string two = qxt_MakeJPEG(8, 8, 2, std::string(8 * 8 * 2, '\x40'), 90);
    ASSERT_FALSE(two.empty());
    WriteFile("two.jpg", two);
    CQXImageJPG img;
    EXPECT_EQ(img.Load("two.jpg"), 4);
    EXPECT_EQ(img.GetImage()->pixels, nullptr);
}

TEST_F(ImageJPG, DamagedFilesFailWithCodeFiveAndKeepTheImage)
{
    const std::string good = qxt_MakeJPEG(32, 32, 3, Quadrants(), 90);
    WriteFile("good.jpg", good);
    CQXImageJPG img;
    ASSERT_EQ(img.Load("good.jpg"), 0);
    const std::string before(reinterpret_cast<char*>(img.GetImage()->pixels), 32 * 32 * 3);

    testing::internal::CaptureStderr();   // libjpeg's own messages
    for (size_t cut : qxt_CutLengths(good.size())) {
        WriteFile("cut.jpg", good.substr(0, cut));
        EXPECT_EQ(img.Load("cut.jpg"), 5) << "cut at " << cut;
    }
    // An end-of-image marker inside the picture data.
    std::string early = good;
    early[good.size() - 40] = '\xFF';
    early[good.size() - 39] = '\xD9';
    WriteFile("early.jpg", early);
    EXPECT_EQ(img.Load("early.jpg"), 5);
    WriteFile("text.jpg", "this is not a picture");
    EXPECT_EQ(img.Load("text.jpg"), 5);
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(img.GetImage()->width, 32);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(img.GetImage()->pixels), 32 * 32 * 3), before);
}

TEST_F(ImageJPG, MissingAndReadOnlyFiles)
{
    CQXImageJPG missing;
    EXPECT_EQ(missing.Load("none.jpg"), 1);

    WriteFile("ro.jpg", qxt_MakeJPEG(8, 8, 3, std::string(8 * 8 * 3, '\x10')));
    ReadOnlyFile ro("ro.jpg");
    ASSERT_TRUE(ro.Holds());
    CQXImageJPG img;
    EXPECT_EQ(img.Load("ro.jpg"), 0);
}
