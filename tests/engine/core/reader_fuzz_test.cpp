// Inputs the file-reader fuzzers (fuzz/) found, kept as regression tests:
// each is rebuilt here from a sound fixture and the few bytes that made it
// fail.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ImageWriters.h"
#include "QXImageJPG.h"
#include "TempDir.h"

namespace {

class ReaderFuzzTest : public TempDirTest {};

// Sets the frame size in the first baseline frame header (SOF0) of a JPEG.
std::string WithFrameSize(std::string jpeg, unsigned width, unsigned height)
{
    size_t sof = jpeg.find("\xFF\xC0");
    if (sof == std::string::npos || sof + 9 > jpeg.size())
        return std::string();
    // Marker, u16 length, u8 precision, then big-endian height and width.
    jpeg[sof + 5] = (char)(height >> 8);
    jpeg[sof + 6] = (char)height;
    jpeg[sof + 7] = (char)(width >> 8);
    jpeg[sof + 8] = (char)width;
    return jpeg;
}

// A JPEG of 758 bytes claimed 65496 x 65495 pixels: the reader asked for a
// 12 GB pixel buffer before decoding anything. Pictures past the reader's
// 64 MiB bound are now refused as unsupported dimensions, at once; the
// image held before is kept.
TEST_F(ReaderFuzzTest, JpegClaimingAHugePictureIsRefused)
{
    const std::string small = qxt_MakeJPEG(8, 8, 3, qxt_Pattern(192));
    ASSERT_FALSE(small.empty());
    WriteFile("small.jpg", small);
    struct Case {
        unsigned width, height;
        int code;   // the load code
    };
    const Case cases[] = {
        { 65496, 65495, 3 },   // the fuzzer's input
        { 65500, 1, 5 },       // within the bound: decoding starts and fails on the data
        { 4096, 5462, 3 },     // just past 64 MiB of RGB
        { 4096, 5461, 5 },     // just below it
        { 8, 8, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.height);
        WriteFile("claim.jpg", WithFrameSize(small, c.width, c.height));
        CQXImageJPG image;
        ASSERT_EQ(0, image.Load("small.jpg"));
        EXPECT_EQ(c.code, image.Load("claim.jpg"));
        EXPECT_EQ(8, image.GetImage()->width);
        EXPECT_EQ(8, image.GetImage()->height);
    }
}

}   // namespace
