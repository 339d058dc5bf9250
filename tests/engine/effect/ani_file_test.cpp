// The frame-sequence sprite file: made from raw frames by Convert, read by
// Load (files of the converter's and of the test kit's own writer), and
// damaged files of every kind answered with 0, a message and no frames.
// The sanitizer build runs these too.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AniWriter.h"
#include "ByteFields.h"
#include "ChunkWriter.h"
#include "ImageWriters.h"
#include "MessageCapture.h"
#include "QXAniFramesFile.h"
#include "QXImage2D.h"
#include "TempDir.h"

namespace {

// Load and Convert take a char*, so the constness of a literal is cast away here; the text behind
// the pointer must not be written to.
char* Path(const char* p)
{
    return const_cast<char*>(p);
}

uint16_t GetU16(const std::string& b, size_t at)
{
    // Low byte first: the id 0x3D4D lies in the file as 4D 3D.
    return static_cast<uint16_t>(qxt_GetU8(b, at) | (qxt_GetU8(b, at + 1) << 8));
}

// Convert is given the output name alone and reads its raw frames from tmp.tmp in the current
// directory, so the tests write that file first.
class AniFile : public TempDirTest {
protected:
    // Frame f of frames x w x h pixels made of a pattern.
    static std::string Frames(int frames, int w, int h, unsigned seed = 3)
    {
        // Four bytes a pixel; the cast comes first so that the product is formed in size_t.
        return qxt_Pattern(static_cast<size_t>(frames) * w * h * 4, seed);
    }

    // Loads bytes as a file; expects 0, one "Damaged File" message naming
    // the fault, and no frames kept.
    void LoadDamaged(const std::string& bytes, const std::string& fault)
    {
        ASSERT_TRUE(qxt_WriteFile("bad.ani", bytes));
        CQXAniFramesFile file;
        MessageCapture messages;
        EXPECT_EQ(file.Load(Path("bad.ani")), 0);
        ASSERT_EQ(messages.Messages().size(), 1u);
        const std::string& text = messages.Messages()[0].text;
        EXPECT_EQ(text.find("bad.ani : Damaged File!!! ("), 0u) << text;
        // find answers 0 for an empty string, so an empty fault accepts any wording.
        EXPECT_NE(text.find(fault), std::string::npos) << text;
        EXPECT_EQ(file.GetFrame(0), nullptr);
        // GetInfo has to answer a header even after a failed load, with its frame count at 0.
        EXPECT_EQ(file.GetInfo()->frames, 0);
        EXPECT_EQ(file.m_pFrames, nullptr);
    }
};

}   // namespace

TEST_F(AniFile, ConvertLaysOutTheChunks)
{
    const std::string pixels = Frames(3, 2, 2);
    // The raw file's first word is 0x1234, which the converter must not carry over; the eight
    // letters have to pass through unchanged.
    WriteFile("tmp.tmp", qxt_MakeAniRaw(3, 2, 2, pixels, 0x1234, "ABCDEFGH"));
    CQXAniFramesFile file;
    ASSERT_EQ(file.Convert(Path("out.ani")), 1);
    const std::string b = ReadFile("out.ani");

    ASSERT_GE(b.size(), 28u);
    EXPECT_EQ(GetU16(b, 0), 0x3D3D);
    // The length at byte 2 of a chunk counts the chunk's own 6-byte head: the root spans the whole
    // file, and the header chunk is 6 + 16 = 22. The first frame therefore starts at 6 + 22 = 28.
    EXPECT_EQ(qxt_GetU32(b, 2), b.size());
    EXPECT_EQ(GetU16(b, 6), 0x3D4D);
    EXPECT_EQ(qxt_GetU32(b, 8), 22u);
    EXPECT_EQ(b.substr(12, 16), qxt_AniHeader(3, 2, 2, 0, "ABCDEFGH"));   // first word 0

    // Three frame chunks, each four packed planes that unpack to the frame.
    size_t at = 28;
    for (int f = 0; f < 3; f++) {
        SCOPED_TRACE(f);
        ASSERT_LE(at + 6, b.size());
        EXPECT_EQ(GetU16(b, at), 0x3DBD);
        const uint32_t length = qxt_GetU32(b, at + 2);
        size_t p = at + 6;
        uint32_t packedSum = 0;
        for (int k = 0; k < 4; k++) {
            const uint32_t L = qxt_GetU32(b, p);
            packedSum += L;
            std::string plane(4, '\0');
            // Checked before decoding, so that a wrong length ends the test rather than letting
            // the decoder read behind the string.
            ASSERT_LE(p + 4 + L, b.size());
            EXPECT_EQ(qxh_RLE_Decode(reinterpret_cast<const uint8_t*>(b.data() + p + 4),
                                     reinterpret_cast<uint8_t*>(&plane[0]), L, 4),
                      4);
            EXPECT_EQ(plane, qxt_AniPlane(pixels.substr(f * 16, 16), k));
            p += 4 + L;
        }
        // A frame chunk is its 6-byte head, four 4-byte plane lengths and the packed bytes. Four
        // planes packed to 5 bytes each would make 6 + 16 + 20 = 42.
        EXPECT_EQ(length, packedSum + 16 + 6);
        EXPECT_EQ(p, at + length);
        at += length;
    }
    EXPECT_EQ(at, b.size());
}

TEST_F(AniFile, LoadAnswersEveryFrame)
{
    const std::string pixels = Frames(3, 2, 2);
    WriteFile("tmp.tmp", qxt_MakeAniRaw(3, 2, 2, pixels));
    CQXAniFramesFile conv;
    ASSERT_EQ(conv.Convert(Path("out.ani")), 1);

    CQXAniFramesFile file;
    // The file was written as out.ani, so the lookup has to ignore case.
    ASSERT_EQ(file.Load(Path("OUT.ANI")), 1);
    QX_AniHeader_t* h = file.GetInfo();
    EXPECT_EQ(h->frames, 3);
    EXPECT_EQ(h->width, 2);
    EXPECT_EQ(h->height, 2);
    EXPECT_EQ(file.m_usFrames, 3);
    // Asking for the last frame first shows that a frame is found by its number and not by reading
    // on from the one before.
    for (int f : { 2, 0, 1 }) {
        SCOPED_TRACE(f);
        unsigned char* frame = file.GetFrame(f);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(frame), 16), pixels.substr(f * 16, 16));
    }
    EXPECT_EQ(file.GetFrame(3), nullptr);
    EXPECT_EQ(file.GetFrame(-1), nullptr);
}

TEST_F(AniFile, GetFrameWithoutGetInfo)
{
    ChunkWriter w;
    const std::string pixels = Frames(2, 3, 1);
    qxt_AniFile(w, 2, 3, 1, pixels);
    WriteFile("kit.ani", w.bytes());
    CQXAniFramesFile file;
    ASSERT_EQ(file.Load(Path("kit.ani")), 1);
    // Frame 1 is asked for right after Load, as GetInfo is no required step in between. A 3 x 1
    // frame is 12 bytes, so this one starts at byte 12 of the pixels.
    unsigned char* frame = file.GetFrame(1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(frame), 12), pixels.substr(12, 12));
}

TEST_F(AniFile, RoundTripsOfSeveralSizes)
{
    struct Case {
        int frames, w, h;
        bool runs;   // long runs of equal bytes (packs small)
    };
    const Case cases[] = { { 1, 1, 1, false }, { 2, 13, 7, false }, { 4, 200, 3, true }, { 1, 127, 2, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        std::string pixels = Frames(c.frames, c.w, c.h, c.w);
        // Blocks of 50 pixels share one colour, so each plane is made of runs of equal bytes.
        // Pixel 120 is in block 2 and gets the bytes 8, 9, 10, 11. The 2400 pixels of the largest
        // case end at 47 * 4 + 3 = 191, which still fits a byte.
        if (c.runs)
            for (size_t i = 0; i < pixels.size(); i++) pixels[i] = static_cast<char>((i / 4) / 50 * 4 + i % 4);

        // The converter's file and the test kit's file both load to the
        // same frames.
        WriteFile("tmp.tmp", qxt_MakeAniRaw(c.frames, c.w, c.h, pixels));
        CQXAniFramesFile conv;
        ASSERT_EQ(conv.Convert(Path("conv.ani")), 1);
        ChunkWriter w;
        qxt_AniFile(w, c.frames, c.w, c.h, pixels);
        WriteFile("kit.ani", w.bytes());
        if (c.runs) {
            EXPECT_LT(ReadFile("conv.ani").size(), pixels.size() / 2);
        }

        for (const char* name : { "conv.ani", "kit.ani" }) {
            SCOPED_TRACE(name);
            CQXAniFramesFile file;
            ASSERT_EQ(file.Load(Path(name)), 1);
            file.GetInfo();
            const size_t bytes = static_cast<size_t>(c.w) * c.h * 4;
            for (int f = 0; f < c.frames; f++) {
                unsigned char* frame = file.GetFrame(f);
                ASSERT_NE(frame, nullptr);
                EXPECT_EQ(std::string(reinterpret_cast<char*>(frame), bytes), pixels.substr(f * bytes, bytes));
            }
        }
    }
}

// No frames: an empty sequence, whatever frame size its header names (a
// 40000 x 40000 one makes no 6.4 GB frame buffer, neither converting nor
// after loading).
TEST_F(AniFile, NoFramesAtAll)
{
    for (uint16_t side : { 8, 40000 }) {
        SCOPED_TRACE(side);
        WriteFile("tmp.tmp", qxt_MakeAniRaw(0, side, side, ""));
        CQXAniFramesFile conv;
        ASSERT_EQ(conv.Convert(Path("empty.ani")), 1);
        // The root's head of 6 bytes and the header chunk of 22, with no frame chunk behind them.
        EXPECT_EQ(ReadFile("empty.ani").size(), 28u);
        CQXAniFramesFile file;
        EXPECT_EQ(file.Load(Path("empty.ani")), 1);
        EXPECT_EQ(file.GetInfo()->frames, 0);
        EXPECT_EQ(file.GetInfo()->width, side);
        EXPECT_EQ(file.m_pFrameBuf, nullptr);
        EXPECT_EQ(file.GetFrame(0), nullptr);
    }
}

TEST_F(AniFile, ConvertWithoutAGoodRawFile)
{
    struct Case {
        const char* what;
        bool write;
        std::string raw;
        const char* message;
    };
    // The raw file with too few frames holds two whole ones and three bytes of a third. A 65535 x
    // 65535 frame would need 17179344900 bytes, more than 32 bits can count. A frame of no pixels
    // would still cost a chunk of 6 + 16 = 22 bytes, and 65535 of them make 1441770.
    const Case cases[] = {
        { "missing", false, "", "tmp.tmp : Can't open File" },
        { "shorter than its header", true, std::string(10, '\0'), "no room for the header" },
        { "fewer frames than counted", true, qxt_MakeAniRaw(3, 2, 2, Frames(2, 2, 2) + "xyz"),
          "fewer frames than the header counts" },
        { "a frame too large for the coder", true, qxt_MakeAniRaw(1, 65535, 65535, ""), "frame size too large" },
        // 65535 frames of nothing would pass the size check and write
        // 1.44 MB of empty planes.
        { "frames of no width", true, qxt_MakeAniRaw(65535, 0, 7, ""), "frames of no pixels" },
        { "frames of no height", true, qxt_MakeAniRaw(3, 7, 0, ""), "frames of no pixels" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of the case before has to go, or a case that writes none would convert the old
        // one.
        std::remove("tmp.tmp");
        if (c.write) WriteFile("tmp.tmp", c.raw);
        MessageCapture messages;
        CQXAniFramesFile file;
        EXPECT_EQ(file.Convert(Path("out.ani")), 0);
        // The output is made, and stays empty: nothing was written.
        std::string out;
        EXPECT_TRUE(qxt_ReadFile("out.ani", out));
        EXPECT_TRUE(out.empty());
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_NE(messages.Messages()[0].text.find(c.message), std::string::npos)
            << messages.Messages()[0].text;
    }
}

TEST_F(AniFile, ConvertToAPlaceThatCannotBeWritten)
{
    // The raw file is a good 1 x 1 image of 4 bytes, so the output path is the one thing left to
    // fail.
    WriteFile("tmp.tmp", qxt_MakeAniRaw(1, 1, 1, "abcd"));
    MessageCapture messages;
    CQXAniFramesFile file;
    EXPECT_EQ(file.Convert(Path("no\\such\\dir\\out.ani")), 0);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_NE(messages.Messages()[0].text.find("Can't create File"), std::string::npos);
}

TEST_F(AniFile, MissingFile)
{
    MessageCapture messages;
    CQXAniFramesFile file;
    EXPECT_EQ(file.Load(Path("none.ani")), 0);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "none.ani : Can't open File");
}

TEST_F(AniFile, EveryCutOfAGoodFileFails)
{
    ChunkWriter w;
    qxt_AniFile(w, 2, 3, 2, Frames(2, 3, 2));
    const std::string good = w.bytes();
    for (size_t cut : qxt_CutLengths(good.size())) {
        SCOPED_TRACE(cut);
        // The heads of the root and the header chunk take 12 bytes, 6 each; from that length on
        // the fault has to mention a chunk.
        LoadDamaged(good.substr(0, cut), cut < 12 ? "" : "chunk");
    }
}

TEST_F(AniFile, DamagedFiles)
{
    const std::string f0 = Frames(1, 2, 2, 5), f1 = Frames(1, 2, 2, 6);
    const std::string frame0 = qxt_AniFramePayload(f0), frame1 = qxt_AniFramePayload(f1);
    struct Case {
        const char* what;
        std::function<void(ChunkWriter&)> write;
        const char* fault;
    };
    const Case cases[] = {
        { "empty root", [](ChunkWriter& w) { w.begin(0x3D3D).end(); }, "no header chunk" },
        { "no root, an unknown chunk", [&](ChunkWriter& w) { w.leaf(0x1234, frame0); }, "no header chunk" },
        { "frame before the header",
          [&](ChunkWriter& w) { w.begin(0x3D3D).leaf(0x3DBD, frame0).leaf(0x3D4D, qxt_AniHeader(1, 2, 2)).end(); },
          "a frame before the header" },
        { "second header",
          [&](ChunkWriter& w) {
              w.begin(0x3D3D).leaf(0x3D4D, qxt_AniHeader(1, 2, 2)).leaf(0x3D4D, qxt_AniHeader(1, 2, 2));
              w.leaf(0x3DBD, frame0).end();
          },
          "a second header chunk" },
        { "header chunk too short",
          [](ChunkWriter& w) { w.begin(0x3D3D).leaf(0x3D4D, qxt_AniHeader(1, 2, 2).substr(0, 10)).end(); },
          "header does not fit its chunk" },
        { "more frames than counted",
          [&](ChunkWriter& w) {
              w.begin(0x3D3D).leaf(0x3D4D, qxt_AniHeader(1, 2, 2)).leaf(0x3DBD, frame0).leaf(0x3DBD, frame1).end();
          },
          "more frames than the header counts" },
        { "fewer frames than counted",
          [&](ChunkWriter& w) {
              // Room enough for the second frame, in a chunk of another kind.
              w.begin(0x3D3D).leaf(0x3D4D, qxt_AniHeader(2, 2, 2)).leaf(0x3DBD, frame0);
              // The extra 64 bytes get the file past the check that its size could hold the
              // counted frames, so it is the number of frames really found that fails.
              w.leaf(0x1111, std::string(64, 'x')).end();
          },
          "the header counts 2 frames, the file holds 1" },
        { "packed plane longer than its chunk",
          [&](ChunkWriter& w) {
              std::string bad = frame0;
              qxt_PutU32(bad, 0, 1000);
              w.begin(0x3D3D).leaf(0x3D4D, qxt_AniHeader(1, 2, 2)).leaf(0x3DBD, bad).end();
          },
          "packed plane runs past its frame chunk" },
        { "packed plane length far beyond any file",
          [&](ChunkWriter& w) {
              std::string bad = frame0;
              // The packed bytes of plane 0 start at 28 + 6 + 4 = 38. In 32 bits 38 + 0xFFFFFFF0
              // wraps to 22 and would seem to lie inside the file, so a plain sum of offset and
              // length cannot find this fault.
              qxt_PutU32(bad, 0, 0xFFFFFFF0u);
              w.begin(0x3D3D).leaf(0x3D4D, qxt_AniHeader(1, 2, 2)).leaf(0x3DBD, bad).end();
          },
          "packed plane runs past its frame chunk" },
        { "plane unpacking short",
          [&](ChunkWriter& w) {
              std::string bad;
              qxt_PutU32(bad, 0, 4);
              // The literal is split because a hex escape takes in every hex digit that follows,
              // and a, b and c are such digits. The byte 0x83 announces three bytes to copy, while
              // the length of 4 before it is right for the packed bytes.
              bad += std::string("\x83"
                                 "abc",
                                 4);   // three of the four bytes
              // Drops the good plane 0, a 4-byte length and 5 packed bytes, and keeps the other
              // three planes.
              bad += frame0.substr(9);
              w.begin(0x3D3D).leaf(0x3D4D, qxt_AniHeader(1, 2, 2)).leaf(0x3DBD, bad).end();
          },
          "packed plane does not unpack to the frame size" },
        { "frame chunk cut inside its planes",
          [&](ChunkWriter& w) {
              w.begin(0x3D3D).leaf(0x3D4D, qxt_AniHeader(1, 2, 2)).leaf(0x3DBD, frame0.substr(0, 20)).end();
          },
          "" },
        { "header counting more frames than the file can hold",
          [&](ChunkWriter& w) {
              w.begin(0x3D3D).leaf(0x3D4D, qxt_AniHeader(65535, 65535, 65535)).leaf(0x3DBD, frame0).end();
          },
          "frame size too large" },
        { "many small frames counted, one there",
          [&](ChunkWriter& w) { w.begin(0x3D3D).leaf(0x3D4D, qxt_AniHeader(65535, 2, 2)).leaf(0x3DBD, frame0).end(); },
          "the header counts more frames than the file can hold" },
        { "large frames counted in a small file",
          [&](ChunkWriter& w) {
              // One 4000 x 4000 frame is 64000000 bytes and passes as a frame size; it is the
              // count of 200 that is refused against so small a file.
              w.begin(0x3D3D).leaf(0x3D4D, qxt_AniHeader(200, 4000, 4000)).leaf(0x3DBD, frame0).end();
          },
          "the header counts more frames than the file can hold" },
        { "frame chunk length below its head",
          [&](ChunkWriter& w) { w.begin(0x3D3D).leaf(0x3D4D, qxt_AniHeader(1, 2, 2)).head(0x3DBD, 3).raw(frame0); },
          "chunk length below 6" },
        { "root longer than the file",
          [&](ChunkWriter& w) {
              w.begin(0x3D3D).leaf(0x3D4D, qxt_AniHeader(1, 2, 2)).leaf(0x3DBD, frame0).endWithLength(5000);
          },
          "chunk runs past the end of the file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChunkWriter w;
        c.write(w);
        LoadDamaged(w.bytes(), c.fault);
    }
}

TEST_F(AniFile, ReaderRecoversAfterADamagedFile)
{
    ChunkWriter good;
    const std::string pixels = Frames(2, 2, 2);
    qxt_AniFile(good, 2, 2, 2, pixels);
    WriteFile("good.ani", good.bytes());
    ChunkWriter bad;
    // The header is whole but counts three frames and none follows, so the load fails after a
    // readable header.
    bad.begin(0x3D3D).leaf(0x3D4D, qxt_AniHeader(3, 2, 2)).end();
    WriteFile("bad.ani", bad.bytes());

    CQXAniFramesFile file;
    MessageCapture messages;
    // One reader does all three loads; LoadDamaged makes a fresh one each time and cannot show
    // leftovers.
    ASSERT_EQ(file.Load(Path("good.ani")), 1);
    // A damaged file afterwards keeps nothing of the good one.
    EXPECT_EQ(file.Load(Path("bad.ani")), 0);
    EXPECT_EQ(file.GetFrame(0), nullptr);
    // And a good one loads whole again.
    ASSERT_EQ(file.Load(Path("good.ani")), 1);
    unsigned char* frame = file.GetFrame(1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(frame), 16), pixels.substr(16, 16));
}

// Planes of a lone byte before each pair of equal bytes pack three bytes
// into four, more than the plane itself: the converter's packing buffer
// takes them whole, and the file loads back to the same pixels.
TEST_F(AniFile, PlanesThatGrowWhenPackedConvertAndLoadWhole)
{
    const int w = 30, h = 3;
    std::string pixels;
    for (int i = 0; i < w * h; i++) {
        // Each group of three pixels is a lone value and a pair: 0x11 0x80 0x80, then 0x14 0x81
        // 0x81. Lone values end at 0x11 + 87 = 104 and pairs start at 128, so a lone value never
        // equals its neighbour and no run is longer than two.
        const char v = static_cast<char>(i % 3 == 0 ? 0x11 + i : 0x80 + i / 3);
        pixels.append(4, v);
    }
    WriteFile("tmp.tmp", qxt_MakeAniRaw(1, w, h, pixels));
    CQXAniFramesFile conv;
    ASSERT_EQ(conv.Convert(Path("out.ani")), 1);
    const std::string b = ReadFile("out.ani");
    // Root and header chunks, the frame chunk's head, then plane 0.
    ASSERT_GE(b.size(), 28u + 6 + 4);
    // Byte 34 is 28 + 6, where the length of plane 0 lies. A group packs into a count and a byte
    // for the lone value and the same again for the pair, 4 bytes for 3, so the 90 pixels give
    // 120.
    EXPECT_EQ(qxt_GetU32(b, 34), 4u * w * h / 3);

    CQXAniFramesFile file;
    ASSERT_EQ(file.Load(Path("out.ani")), 1);
    unsigned char* frame = file.GetFrame(0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(frame), pixels.size()), pixels);
}
