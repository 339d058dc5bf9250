// The byte run-length coder of the packed 2D image file: exact encodings,
// round trips, and decoding that never writes past its buffer or reads past
// its input.
#include "QXImage2D.h"

#include "ImageWriters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

typedef std::vector<uint8_t> Bytes;

// Encodes a plane into a buffer of exactly 2 x count bytes.
static Bytes Encode(const Bytes& plane)
{
    Bytes out(2 * plane.size());
    int n = qxh_RLE_Encode(plane.data(), out.data(), static_cast<int>(plane.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// Decodes into a buffer of exactly capacity bytes (the sanitizer sees any
// write past it); answers the bytes produced.
static Bytes Decode(const Bytes& coded, int capacity)
{
    Bytes out(static_cast<size_t>(capacity));
    int n = qxh_RLE_Decode(coded.data(), out.data(), static_cast<int>(coded.size()), capacity);
    EXPECT_GE(n, 0);
    EXPECT_LE(n, capacity);
    out.resize(static_cast<size_t>(n));
    return out;
}

TEST(RLE, EncodesTheDocumentedExamplesExactly)
{
    // 300 bytes, no two neighbours equal: literal blocks of 127, 127, 46.
    std::string pattern = qxt_Pattern(300);
    Bytes distinct(pattern.begin(), pattern.end());
    Bytes coded = Encode(distinct);
    ASSERT_EQ(coded.size(), 303u);
    EXPECT_EQ(coded[0], 0xFF);
    EXPECT_EQ(coded[128], 0xFF);
    EXPECT_EQ(coded[256], 0xAE);
    EXPECT_EQ(Bytes(coded.begin() + 1, coded.begin() + 128), Bytes(distinct.begin(), distinct.begin() + 127));
    EXPECT_EQ(Bytes(coded.begin() + 257, coded.end()), Bytes(distinct.begin() + 254, distinct.end()));

    // 200 equal bytes: runs of 127 and 73.
    EXPECT_EQ(Encode(Bytes(200, 0x5A)), (Bytes{ 0x7F, 0x5A, 0x49, 0x5A }));
    // 1, 2, 2, 3: a literal, a run of two, a literal.
    EXPECT_EQ(Encode(Bytes{ 1, 2, 2, 3 }), (Bytes{ 0x81, 1, 0x02, 2, 0x81, 3 }));
    // One byte.
    EXPECT_EQ(Encode(Bytes{ 9 }), (Bytes{ 0x81, 9 }));
    // Nothing.
    EXPECT_EQ(Encode(Bytes{}), Bytes{});
}

TEST(RLE, LiteralsBeforeARunAreFlushedAndLongRunsSplit)
{
    EXPECT_EQ(Encode(Bytes{ 4, 5, 6, 6, 6 }), (Bytes{ 0x82, 4, 5, 0x03, 6 }));
    // 127 equal bytes fit one run, 128 leave one literal.
    EXPECT_EQ(Encode(Bytes(127, 1)), (Bytes{ 0x7F, 1 }));
    EXPECT_EQ(Encode(Bytes(128, 1)), (Bytes{ 0x7F, 1, 0x81, 1 }));
    // 254 equal bytes: two full runs.
    EXPECT_EQ(Encode(Bytes(254, 3)), (Bytes{ 0x7F, 3, 0x7F, 3 }));
}

TEST(RLE, RoundTripsMixedPlanes)
{
    Bytes plane;
    std::string pattern = qxt_Pattern(1000, 7);
    for (int i = 0; i < 1000; ++i) {
        plane.push_back(static_cast<uint8_t>(pattern[i]));
        if (i % 13 == 0) plane.insert(plane.end(), i % 300, static_cast<uint8_t>(i));
    }
    Bytes coded = Encode(plane);
    EXPECT_LE(coded.size(), 2 * plane.size());
    EXPECT_EQ(Decode(coded, static_cast<int>(plane.size())), plane);
}

TEST(RLE, DecodeStopsAtAnEndBlock)
{
    for (uint8_t end : { uint8_t(0x00), uint8_t(0x80) }) {
        Bytes coded{ 0x03, 7, end, 0x02, 9 };
        EXPECT_EQ(Decode(coded, 16), (Bytes{ 7, 7, 7 })) << int(end);
    }
}

TEST(RLE, DecodeNeverWritesPastTheBuffer)
{
    // A run and a literal block that both claim more than the plane holds.
    EXPECT_EQ(Decode(Bytes{ 0x7F, 1 }, 5), (Bytes{ 1, 1, 1, 1, 1 }));
    EXPECT_EQ(Decode(Bytes{ 0x84, 1, 2, 3, 4 }, 3), (Bytes{ 1, 2, 3 }));
    EXPECT_EQ(Decode(Bytes{ 0x02, 8, 0x7F, 9, 0x7F, 9 }, 4), (Bytes{ 8, 8, 9, 9 }));
    EXPECT_EQ(Decode(Bytes{ 0x7F, 1 }, 0), Bytes{});
}

TEST(RLE, DecodeNeverReadsPastTheInput)
{
    // A literal block longer than the data left, and a run without its byte:
    // only what is there is used.
    EXPECT_EQ(Decode(Bytes{ 0x85, 1, 2 }, 16), (Bytes{ 1, 2 }));
    EXPECT_EQ(Decode(Bytes{ 0x02, 4, 0x05 }, 16), (Bytes{ 4, 4 }));
    EXPECT_EQ(Decode(Bytes{}, 16), Bytes{});
}
