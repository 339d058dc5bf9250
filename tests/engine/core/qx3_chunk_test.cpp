// The bounded byte reader and the chunk walk that every chunk-file reader
// (QX3 models, maps, placement files) is built on.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ChunkWriter.h"
#include "QXByteReader.h"
#include "QXChunk.h"
#include "TempDir.h"

namespace {

const unsigned char* Bytes(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

TEST(ByteReaderTest, ReadsAreAllOrNothingWithinTheBound)
{
    const std::string data("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    CQXByteReader r;
    r.SetData(Bytes(data), (uint32_t)data.size());
    EXPECT_EQ(8u, r.SetEnd(6));
    uint32_t v = 0;
    ASSERT_TRUE(r.ReadU32(v));
    EXPECT_EQ(0x04030201u, v);
    EXPECT_FALSE(r.ReadU32(v));   // 2 bytes left before the bound
    EXPECT_EQ(4u, r.Tell());
    uint16_t h = 0;
    ASSERT_TRUE(r.ReadU16(h));
    EXPECT_EQ(0x0605, h);
    EXPECT_EQ(0u, r.Remaining());
    EXPECT_TRUE(r.Fits(0, 4));
    EXPECT_FALSE(r.Fits(1, 1));
    // Counts that would wrap 32 bits never fit.
    r.Seek(0);
    EXPECT_FALSE(r.Fits(0x40000001ull, 4));
    EXPECT_FALSE(r.Seek(9));
    r.SetEnd(100);
    EXPECT_EQ(8u, r.GetEnd());   // the bound never passes the data
}

TEST(ByteReaderTest, StringsAreCutToTheBufferAndBoundedByTheEnd)
{
    const std::string data = std::string("short") + '\0' + std::string(20, 'L') + '\0' + "open";
    CQXByteReader r;
    r.SetData(Bytes(data), (uint32_t)data.size());
    char buf[8];
    ASSERT_TRUE(r.ReadString(buf, sizeof(buf)));
    EXPECT_STREQ("short", buf);
    ASSERT_TRUE(r.ReadString(buf, sizeof(buf)));
    EXPECT_STREQ("LLLLLLL", buf);                   // cut to 7 characters and the NUL
    EXPECT_EQ(27u, r.Tell());                       // but the whole string passed over
    EXPECT_FALSE(r.ReadString(buf, sizeof(buf)));   // no NUL before the end
    EXPECT_STREQ("", buf);
    EXPECT_EQ(27u, r.Tell());
}

TEST(ByteReaderTest, FirstFaultIsKeptWithItsChunk)
{
    CQXByteReader r;
    EXPECT_FALSE(r.HasFault());
    r.SetChunk(0xB010, 40);
    r.Fault("first");
    r.SetChunk(0xB030, 80);
    r.Fault("second");
    EXPECT_EQ("chunk 0xB010 at offset 40: first", r.GetFault());
    EXPECT_FALSE(r.IsStopped());
}

class ChunkWalkTest : public TempDirTest {};

TEST_F(ChunkWalkTest, OpensAndReadsAWholeFile)
{
    ChunkWriter w;
    w.leaf(0x0001, "abc");
    ASSERT_TRUE(w.save("f.bin"));
    CQXByteReader r;
    ASSERT_TRUE(r.Open("f.bin"));
    EXPECT_EQ(9u, r.GetSize());
    EXPECT_FALSE(r.Open("missing.bin"));
    EXPECT_EQ(0u, r.GetSize());
}

// Small files are read into memory and large ones mapped: both give every
// byte of the file, bounded by its size, and a reader opened again (or on a
// missing file) lets go of the previous file.
TEST_F(ChunkWalkTest, SmallAndLargeFilesReadTheirExactBytes)
{
    for (size_t size : { (size_t)1, (size_t)65535, (size_t)65536, (size_t)300001 }) {
        std::string data(size, '\0');
        for (size_t i = 0; i < size; i++)
            data[i] = (char)(i * 7 + (i >> 8));
        ASSERT_TRUE(qxt_WriteFile("f.bin", data));
        CQXByteReader r;
        ASSERT_TRUE(r.Open("f.bin")) << size;
        ASSERT_EQ(size, r.GetSize());
        std::string back(size, '\0');
        ASSERT_TRUE(r.Read(&back[0], (uint32_t)size)) << size;
        EXPECT_EQ(data, back) << size;
        uint8_t past = 0;
        EXPECT_FALSE(r.ReadU8(past)) << size;
        ASSERT_TRUE(r.Seek((uint32_t)size - 1));
        ASSERT_TRUE(r.ReadU8(past));
        EXPECT_EQ((uint8_t)data[size - 1], past) << size;
        // The file can go away once read: the reader holds its bytes.
        std::remove("f.bin");
        ASSERT_TRUE(r.Seek(0));
        ASSERT_TRUE(r.ReadU8(past));
        EXPECT_EQ((uint8_t)data[0], past) << size;
        EXPECT_FALSE(r.Open("f.bin"));
        EXPECT_EQ(0u, r.GetSize());
    }
}

// Walks data, recording (id, chunk end, bytes the handler could read).
std::vector<std::pair<uint16_t, uint32_t>> Walk(const std::string& data, CQXByteReader& r,
                                                uint16_t stopAfter = 0)
{
    std::vector<std::pair<uint16_t, uint32_t>> seen;
    r.SetData(Bytes(data), (uint32_t)data.size());
    std::function<void(uint32_t)> level = [&](uint32_t end) {
        qxh_ChunkWalk(r, end, [&](uint16_t id, uint32_t chunkEnd) {
            seen.push_back({ id, r.Remaining() });
            EXPECT_EQ(chunkEnd, r.GetEnd());
            if (id == 0x1000)
                level(chunkEnd);   // a container
            else
                r.Skip(1);   // a handler that reads less than its payload
            return id != stopAfter;
        });
    };
    level(r.GetSize());
    return seen;
}

TEST_F(ChunkWalkTest, EachHandlerSeesOnlyItsOwnChunk)
{
    ChunkWriter w;
    w.begin(0x1000).leaf(0x0001, "abcd").leaf(0x0002, "").end().leaf(0x0003, "xyz");
    CQXByteReader r;
    auto seen = Walk(w.bytes(), r);
    ASSERT_EQ(4u, seen.size());
    EXPECT_EQ(std::make_pair((uint16_t)0x1000, 16u), seen[0]);   // children are its payload
    EXPECT_EQ(std::make_pair((uint16_t)0x0001, 4u), seen[1]);
    EXPECT_EQ(std::make_pair((uint16_t)0x0002, 0u), seen[2]);
    EXPECT_EQ(std::make_pair((uint16_t)0x0003, 3u), seen[3]);
    EXPECT_FALSE(r.HasFault());
}

TEST_F(ChunkWalkTest, HandlerAnsweringFalseStopsItsLevel)
{
    ChunkWriter w;
    w.leaf(0x0001, "a").leaf(0x0002, "b").leaf(0x0003, "c");
    CQXByteReader r;
    auto seen = Walk(w.bytes(), r, 0x0002);
    EXPECT_EQ(2u, seen.size());
    EXPECT_FALSE(r.HasFault());
}

TEST_F(ChunkWalkTest, BrokenLengthsStopTheWalk)
{
    struct Case {
        const char* what;
        std::string data;
        size_t chunksSeen;
        const char* fault;
    };
    ChunkWriter shortLength, pastParent, cutFile, cutHead;
    shortLength.leaf(0x0001, "a").head(0x0002, 5).leaf(0x0003, "c");
    pastParent.begin(0x1000).begin(0x0001).raw("ab").endWithLength(30).end().leaf(0x0003, std::string(40, 'z'));
    cutFile.begin(0x1000).leaf(0x0001, "abcdef").leaf(0x0002, "ghijkl").end();
    std::string cut = cutFile.bytes().substr(0, 6 + 12 + 8);   // inside the second child
    cutHead.leaf(0x0001, "a").raw("\x02\x00\x10", 3);
    const Case cases[] = {
        { "length below 6", shortLength.bytes(), 1, "chunk 0x0002 at offset 7: chunk length below 6" },
        { "child past its parent", pastParent.bytes(), 1,
          "chunk 0x0001 at offset 6: chunk runs past the end of the chunk around it" },
        // The file was cut short: what is there is read, then the walk stops.
        { "file cut inside a chunk", cut, 3, "chunk 0x1000 at offset 0: chunk runs past the end of the file" },
        { "head cut short", cutHead.bytes(), 1, "chunk 0x0000 at offset 7: chunk head cut short" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQXByteReader r;
        auto seen = Walk(c.data, r);
        EXPECT_EQ(c.chunksSeen, seen.size());
        EXPECT_TRUE(r.IsStopped());
        EXPECT_EQ(c.fault, r.GetFault());
    }
}

}   // namespace
