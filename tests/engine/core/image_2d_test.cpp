// The packed 2D image file: the layout Save writes, raw and run-length round
// trips, the signature check and damaged files.
#include "QXImage2D.h"

#include "ByteFields.h"
#include "ImageWriters.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

class Image2D : public TempDirTest {};

// A little-endian u16 of a file at offset.
static unsigned U16(const std::string& s, size_t at)
{
    // Only two bytes are handed on, so this relies on qxt_GetU32 counting the absent upper bytes
    // as zero: the bytes 2, 0 give 2.
    return qxt_GetU32(s.substr(at, 2), 0);
}

// An image over the bytes of a string (kept alive by the caller).
static RGBImage_t ImageOf(std::string& px, unsigned short channels, unsigned short w, unsigned short h)
{
    // The image only points into the string. Anything that makes px reallocate, such as appending
    // to it, leaves the pointer dangling.
    RGBImage_t im = { channels, w, h, reinterpret_cast<uint8_t*>(&px[0]) };
    return im;
}

// The image's pixel bytes as a string.
static std::string Pixels(const RGBImage_t* im)
{
    // The width is widened first so that the whole product is computed in size_t. The image must
    // hold pixels, since the pointer is read without a check.
    return std::string(reinterpret_cast<const char*>(im->pixels),
                       static_cast<size_t>(im->width) * im->height * im->channels);
}

TEST_F(Image2D, RawSaveWritesTheHeaderAndThePixels)
{
    std::string px = qxt_Pattern(12);
    RGBImage_t im = ImageOf(px, 3, 2, 2);
    CQXImage2D file;
    ASSERT_EQ(file.Save("raw.q2d", &im, 0), 0);
    const std::string bytes = ReadFile("raw.q2d");
    // The header takes 48 bytes, and 2 x 2 pixels of 3 channels add 12.
    ASSERT_EQ(bytes.size(), 48u + 12);
    EXPECT_EQ(bytes.substr(0, 20), std::string("Quaxvale2D") + std::string(10, '\0'));
    // The data size is at offset 20, the two image dimensions at 24 and 26, the channel count at
    // 28 and the compression byte at 30. The remaining 17 bytes up to 48 are zero.
    EXPECT_EQ(qxt_GetU32(bytes, 20), 12u);
    EXPECT_EQ(U16(bytes, 24), 2u);
    EXPECT_EQ(U16(bytes, 26), 2u);
    EXPECT_EQ(U16(bytes, 28), 3u);
    EXPECT_EQ(bytes[30], 0);
    EXPECT_EQ(bytes.substr(31, 17), std::string(17, '\0'));
    EXPECT_EQ(bytes.substr(48), px);
}

TEST_F(Image2D, CompressedSaveWritesOnePlaneRecordPerChannel)
{
    // R all 7 (a run), G 1 2 3 4 (literals), B 9 9 5 5.
    std::string px = { 7, 1, 9, 7, 2, 9, 7, 3, 5, 7, 4, 5 };
    RGBImage_t im = ImageOf(px, 3, 2, 2);
    CQXImage2D file;
    ASSERT_EQ(file.Save("packed.q2d", &im, 1), 0);
    const std::string bytes = ReadFile("packed.q2d");
    // Each plane is a 32-bit length followed by packets. A count byte below 0x80 repeats the next
    // byte, so 0x04, 7 is four 7s; with the high bit set, the low 7 bits count literal bytes, so
    // 0x84 is followed by four of them.
    const std::string planes = std::string{ 2, 0, 0, 0, 0x04, 7 } +
                               std::string{ 5, 0, 0, 0, '\x84', 1, 2, 3, 4 } +
                               std::string{ 4, 0, 0, 0, 0x02, 9, 0x02, 5 };
    EXPECT_EQ(bytes.substr(48), planes);
    // The header's size counts packet bytes only, 11 here. The three 4-byte lengths are left out,
    // although the body takes 23 bytes.
    EXPECT_EQ(qxt_GetU32(bytes, 20), 2u + 5 + 4);
    EXPECT_EQ(bytes[30], 1);
}

TEST_F(Image2D, RoundTripsRawAndCompressed)
{
    // Width and height differ, so swapping them would show. The compression value must come back
    // exactly as given, including 9.
    for (unsigned short channels : { 3, 4 }) {
        for (unsigned char compress : { 0, 1, 9 }) {
            std::string px = qxt_Pattern(33 * 17 * channels, channels + compress);
            // The 200 equal bytes give each plane a long run, 50 bytes with four channels, with
            // patterned data on both sides, so packing has to switch between runs and literals.
            px.replace(100, 200, std::string(200, '\x11'));
            RGBImage_t im = ImageOf(px, channels, 33, 17);
            CQXImage2D out;
            ASSERT_EQ(out.Save("rt.q2d", &im, compress), 0);
            CQXImage2D in;
            ASSERT_EQ(in.Load("rt.q2d"), 0);
            RGBImage_t* got = in.GetImage();
            EXPECT_EQ(got->channels, channels);
            EXPECT_EQ(got->width, 33);
            EXPECT_EQ(got->height, 17);
            EXPECT_EQ(Pixels(got), px) << channels << " " << int(compress);
            EXPECT_EQ(in.m_compress, compress);
        }
    }
}

TEST_F(Image2D, SaveRefusesWhatTheFormatCannotHold)
{
    // These 4 bytes are fewer than the 8 that a 2 x 2 image of two channels needs, so the channel
    // count has to be refused before any pixel is read.
    std::string px(4, '\x01');
    RGBImage_t alpha = ImageOf(px, 2, 2, 2);
    CQXImage2D file;
    EXPECT_EQ(file.Save("alpha.q2d", &alpha, 0), 1);
    EXPECT_EQ(file.Save("alpha.q2d", nullptr, 0), 1);
    // The refused saves must leave no bytes behind under this name.
    EXPECT_EQ(ReadFile("alpha.q2d"), "");
    std::string rgb = qxt_Pattern(12);
    RGBImage_t im = ImageOf(rgb, 3, 2, 2);
    EXPECT_EQ(file.Save("no/such/dir/x.q2d", &im, 0), 1);
}

TEST_F(Image2D, SignatureMustMatchExactly)
{
    std::string px = qxt_Pattern(12);
    RGBImage_t im = ImageOf(px, 3, 2, 2);
    CQXImage2D file;
    ASSERT_EQ(file.Save("a.q2d", &im, 0), 0);
    std::string bytes = ReadFile("a.q2d");
    std::string lower = bytes, noNul = bytes;
    lower[0] = 'q';    // one letter in the other case
    noNul[10] = 'X';   // the NUL belongs to the signature
    CQXImage2D load;
    for (const std::string* b : { &lower, &noNul }) {
        WriteFile("b.q2d", *b);
        EXPECT_EQ(load.Load("b.q2d"), 2);
        // This object has never loaded a file, so a failed load must leave its pixel pointer null.
        // Code 2 means a wrong signature and code 1 a file that cannot be opened.
        EXPECT_EQ(load.GetImage()->pixels, nullptr);
    }
    EXPECT_EQ(load.Load("missing.q2d"), 1);
}

TEST_F(Image2D, DamagedFilesFailAndKeepTheImage)
{
    std::string px = qxt_Pattern(8 * 8 * 4, 5);
    RGBImage_t im = ImageOf(px, 4, 8, 8);
    CQXImage2D save;
    // One object takes every load in this case, so each failure is also checked to leave the last
    // good image in place.
    CQXImage2D load;
    for (unsigned char compress : { 0, 1 }) {
        ASSERT_EQ(save.Save("good.q2d", &im, compress), 0);
        const std::string good = ReadFile("good.q2d");
        ASSERT_EQ(load.Load("good.q2d"), 0);
        for (size_t cut : qxt_CutLengths(good.size())) {
            WriteFile("cut.q2d", good.substr(0, cut));
            // Too short for the signature: not this kind of file.
            EXPECT_EQ(load.Load("cut.q2d"), cut < 11 ? 2 : 5) << "cut at " << cut;
            EXPECT_EQ(Pixels(load.GetImage()), px) << "cut at " << cut;
        }
    }
    ASSERT_EQ(save.Save("good.q2d", &im, 1), 0);
    const std::string good = ReadFile("good.q2d");
    std::string planeTooLong = good, badChannels = good, hugeImage = good;
    // Offset 48 holds the first plane's length. A bounds check that added 52 to this value in 32
    // bits would wrap round to 36 and accept it.
    qxt_PutU32(planeTooLong, 48, 0xFFFFFFF0u);
    badChannels[28] = 2;
    // At four channels this asks for about 17 billion bytes, more than 32 bits can count, and the
    // load must fail with code 5 while keeping the old image.
    hugeImage[24] = hugeImage[25] = hugeImage[26] = hugeImage[27] = '\xFF';   // 65535 x 65535
    struct Case {
        const std::string* bytes;
        int code;
    } cases[] = { { &planeTooLong, 5 }, { &badChannels, 4 }, { &hugeImage, 5 } };
    for (const Case& c : cases) {
        WriteFile("bad.q2d", *c.bytes);
        EXPECT_EQ(load.Load("bad.q2d"), c.code);
        EXPECT_EQ(Pixels(load.GetImage()), px);
    }
}

TEST_F(Image2D, OverlongDataIsCutAtTheBuffer)
{
    // A raw file with extra bytes, and a plane that decodes to more than
    // width x height bytes: both load, cut at the buffer's end.
    std::string px = qxt_Pattern(12);
    RGBImage_t im = ImageOf(px, 3, 2, 2);
    CQXImage2D file;
    ASSERT_EQ(file.Save("raw.q2d", &im, 0), 0);
    WriteFile("raw.q2d", ReadFile("raw.q2d") + "extra bytes");
    ASSERT_EQ(file.Load("raw.q2d"), 0);
    EXPECT_EQ(Pixels(file.GetImage()), px);

    // The raw file's header is reused with only the compression byte changed. Its data size still
    // says 12 while the packets below take 10 bytes, and the load succeeds all the same.
    std::string bytes = ReadFile("raw.q2d").substr(0, 48);
    bytes[30] = 1;
    bytes += std::string{ 2, 0, 0, 0, 0x7F, 'r' };   // R: 127 bytes for a 4-byte plane
    bytes += std::string{ 2, 0, 0, 0, 0x04, 'g' };
    // Five literals for a four-byte plane: b, c, d and e are kept and f is dropped. Interleaved
    // with the runs of r and g, that gives rgb, rgc, rgd, rge.
    bytes += std::string{ 6, 0, 0, 0, '\x85', 'b', 'c', 'd', 'e', 'f' };
    WriteFile("long.q2d", bytes);
    ASSERT_EQ(file.Load("long.q2d"), 0);
    EXPECT_EQ(Pixels(file.GetImage()), "rgbrgcrgdrge");
}
