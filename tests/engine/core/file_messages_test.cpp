// What the engine core's readers say about a file they cannot use: the
// QX3, map and placement readers and the texture loader keep the texts of
// their message boxes exactly, and their stderr line adds the file's path
// and the real reason (missing, a directory, not readable for this user).
// An empty QX3, map or placement file is a damaged file.
#include "QX3D.h"
#include "QXGL.h"
#include "QXMap.h"
#include "QXOpt.h"
#include "QXTexture.h"

#include "AsNobody.h"
#include "GLContext.h"
#include "ImageWriters.h"
#include "MessageCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One reader loading path: the message box texts it showed and its stderr.
struct Shown {
    std::vector<MessageCapture::Message> boxes;
    std::string err;
};

Shown Load(const std::function<void()>& load)
{
    MessageCapture messages;
    testing::internal::CaptureStderr();
    load();
    Shown s;
    s.err = testing::internal::GetCapturedStderr();
    s.boxes = messages.Messages();
    return s;
}

// The three chunk readers, each as a loader of one path.
struct Reader {
    const char* name;
    const char* ending;
    std::function<void(const char*)> load;
    const char* openText;   // the box text when the file cannot be opened ("%s" the path)
    const char* caption;
};

std::vector<Reader> Readers()
{
    return {
        { "QX3", ".qx3", [](const char* p) { CQX3D m; EXPECT_FALSE(m.LoadFile(p)); }, "%s : Can't open File!!!", "" },
        { "map", ".map", [](const char* p) { CQXMap m; EXPECT_FALSE(m.LoadFile(p)); }, "Can't open File", "" },
        { "placement", ".opt", [](const char* p) { CQXOpt o; o.LoadFile(p); }, "Can't open File", "Error" },
    };
}

std::string Fill(const char* format, const std::string& path)
{
    std::string s = format;
    const size_t at = s.find("%s");
    if (at != std::string::npos) s.replace(at, 2, path);
    return s;
}

class FileMessages : public TempDirTest {};

}   // namespace

TEST_F(FileMessages, AFileThatCannotBeOpenedIsNamedWithTheReasonOnStderr)
{
    MakeDir("gl/map/folder.qx3");
    MakeDir("gl/map/folder.map");
    MakeDir("gl/map/folder.opt");
    for (const Reader& r : Readers()) {
        SCOPED_TRACE(r.name);
        const struct {
            std::string path;
            const char* reason;
        } cases[] = {
            { std::string("gl\\map\\none") + r.ending, "No such file or directory" },
            { std::string("gl\\nowhere\\none") + r.ending, "No such file or directory" },
            { std::string("gl\\map\\folder") + r.ending, "Is a directory" },
        };
        for (const auto& k : cases) {
            SCOPED_TRACE(k.path);
            const Shown s = Load([&] { r.load(k.path.c_str()); });
            ASSERT_EQ(s.boxes.size(), 1u);
            EXPECT_EQ(s.boxes[0].text, Fill(r.openText, k.path));   // the box says what it always said
            EXPECT_EQ(s.boxes[0].caption, r.caption);
            const std::string line = "[" + std::string(r.caption) + "] " + Fill(r.openText, k.path) + " (" +
                                     k.path + ": " + k.reason + ")\n";
            EXPECT_EQ(s.err, line);
        }
    }
}

TEST_F(FileMessages, AnEmptyChunkFileIsADamagedFile)
{
    for (const Reader& r : Readers()) {
        SCOPED_TRACE(r.name);
        const std::string path = std::string("empty") + r.ending;
        WriteFile(path, "");
        const Shown s = Load([&] { r.load(path.c_str()); });
        ASSERT_EQ(s.boxes.size(), 1u) << s.err;
        EXPECT_EQ(s.boxes[0].text, path + " : Damaged File!!! (the file is empty)");
        EXPECT_EQ(s.boxes[0].caption, r.caption);
    }
    // The placement reader answers a damaged file as it answers a cut one.
    MessageCapture quiet;
    CQXOpt opt;
    EXPECT_EQ(opt.LoadFile("empty.opt"), 1);
    EXPECT_TRUE(opt.m_pOBPList->empty());
}

// Mode 000 stops only a user who is not root: the readers run as "nobody"
// in a child process, whose stderr the test reads.
TEST_F(FileMessages, AFileThisUserMayNotReadSaysPermissionDenied)
{
    qxt_OpenToNobody(m_dir);
    std::vector<std::string> paths;
    for (const Reader& r : Readers()) {
        const std::string path = std::string("locked") + r.ending;
        WriteFile(path, "not read");
        chmod(path.c_str(), 0000);
        paths.push_back(path);
    }
    const int code = qxt_RunAsNobody(
        [] {
            MessageCapture quiet;
            for (const Reader& r : Readers()) r.load((std::string("locked") + r.ending).c_str());
            return 0;
        },
        "err.txt");
    for (const std::string& p : paths) chmod(p.c_str(), 0644);
    EXPECT_EQ(code, 0);
    const std::string err = ReadFile("err.txt");
    EXPECT_NE(err.find("[] locked.qx3 : Can't open File!!! (locked.qx3: Permission denied)\n"), std::string::npos)
        << err;
    EXPECT_NE(err.find("[] Can't open File (locked.map: Permission denied)\n"), std::string::npos) << err;
    EXPECT_NE(err.find("[Error] Can't open File (locked.opt: Permission denied)\n"), std::string::npos) << err;
}

// The texture loader: a file that is missing, a directory, or one this user
// may not read is "NOT FOUND" in its box, and its stderr line says which.
class TextureFileMessages : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure()) return;
        qx_Game_init();
    }
};

TEST_F(TextureFileMessages, NotFoundTexturesSayWhatReallyFailed)
{
    for (const char* ending : { "tga", "bmp", "rgb", "jpg" }) {
        SCOPED_TRACE(ending);
        const std::string folder = std::string("gl/folder.") + ending;
        MakeDir(folder);
        const struct {
            std::string path;
            const char* reason;
        } cases[] = {
            { std::string("gl\\none.") + ending, "No such file or directory" },
            { std::string("gl\\folder.") + ending, "Is a directory" },
        };
        for (const auto& k : cases) {
            SCOPED_TRACE(k.path);
            const Shown s = Load([&] { qxu_Draw_TexDelete(qxu_Draw_TexLoad(k.path.c_str())); });
            ASSERT_EQ(s.boxes.size(), 1u);
            EXPECT_EQ(s.boxes[0].text, k.path + " is NOT FOUND ");
            EXPECT_EQ(s.err, "[Error] " + k.path + " is NOT FOUND  (" + k.path + ": " + k.reason + ")\n");
        }
    }
}

TEST_F(TextureFileMessages, ATextureThisUserMayNotReadSaysPermissionDenied)
{
    qxt_OpenToNobody(m_dir);
    WriteFile("locked.tga", qxt_MakeTGA(2, 2, 32, std::string(16, '\x7F')));
    WriteFile("locked.jpg", qxt_MakeJPEG(8, 8, 3, qxt_Pattern(192)));
    chmod("locked.tga", 0000);
    chmod("locked.jpg", 0000);
    const int code = qxt_RunAsNobody(
        [] {
            MessageCapture quiet;
            qxu_Draw_TexDelete(qxu_Draw_TexLoad("locked.tga"));
            qxu_Draw_TexDelete(qxu_Draw_TexLoad("locked.jpg"));
            return 0;
        },
        "err.txt");
    chmod("locked.tga", 0644);
    chmod("locked.jpg", 0644);
    EXPECT_EQ(code, 0);
    const std::string err = ReadFile("err.txt");
    EXPECT_NE(err.find("[Error] locked.tga is NOT FOUND  (locked.tga: Permission denied)\n"), std::string::npos)
        << err;
    EXPECT_NE(err.find("[Error] locked.jpg is NOT FOUND  (locked.jpg: Permission denied)\n"), std::string::npos)
        << err;
}

// A texture file that is there but cannot be used: the box keeps its text,
// and the stderr line adds the path and why the reader gave up (empty, cut
// short where, not an image of its kind, a kind it does not read).
TEST_F(TextureFileMessages, TexturesThatCannotBeDecodedSayWhyOnStderr)
{
    const std::string tga = qxt_MakeTGA(2, 2, 32, qxt_Pattern(16));        // 34 bytes
    const std::string tgaId = qxt_MakeTGA(2, 2, 32, qxt_Pattern(16), 5);   // ID field to byte 23
    const std::string bmp = qxt_MakeBMP(3, 2, 24, qxt_Pattern(18));        // 54 + 12 + 9 bytes
    const std::string sgi = qxt_MakeSGI(2, 2, 1, qxt_Pattern(4), false);   // 512 + 4 bytes
    const std::string jpg = qxt_MakeJPEG(16, 16, 3, qxt_Pattern(768));
    const std::string junk = "this is no picture at all, only words and more words to fill it";
    std::string sgiJunk;
    while (sgiJunk.size() < 700) sgiJunk += "no image here. ";
    const struct {
        const char* path;
        std::string bytes;
        const char* box;   // after the path
        std::string why;
    } cases[] = {
        { "empty.tga", "", " is FAILED!! ", "the file is empty" },
        { "head.tga", tga.substr(0, 7), " is FAILED!! ", "cut short at byte 7 of 18 (the header)" },
        { "id.tga", tgaId.substr(0, 20), " is FAILED!! ", "cut short at byte 20 of 23 (the image ID)" },
        { "cut.tga", tga.substr(0, 30), " is FAILED!! ", "cut short at byte 30 of 34 (the pixels)" },
        { "junk.tga", junk, " is BAD TYPES!! ", "not a TGA image (colour-map type 104, image type 105)" },
        { "rle.tga", qxt_MakeTGA(2, 2, 32, qxt_Pattern(16), 0, 10), " is BAD TYPES!! ",
          "unsupported TGA type 10 (run-length coded true colour)" },
        { "mapped.tga", qxt_MakeTGA(2, 2, 8, qxt_Pattern(4), 0, 1, 1), " is BAD TYPES!! ",
          "unsupported TGA type 1 (colour-mapped)" },
        { "dim.tga", qxt_MakeTGA(100, 100, 32, ""), " is BAD DIMENTIONS!! ",
          "100 x 100 pixels; each side must be 2, 4, 8, ... or 1024" },
        { "bits.tga", qxt_MakeTGA(2, 2, 16, qxt_Pattern(8)), " is BAD BITS!! ",
          "16 bits per pixel; only 8, 24 and 32 are read" },
        { "empty.bmp", "", " is FAILED!! ", "the file is empty" },
        { "junk.bmp", junk, " is BAD TYPES!! ", "not a BMP image (it starts with 0x74 0x68, not \"BM\")" },
        { "head.bmp", bmp.substr(0, 30), " is FAILED!! ", "cut short at byte 30 of 54 (the headers)" },
        { "cut.bmp", bmp.substr(0, 70), " is FAILED!! ", "cut short at byte 70 of 75 (the pixels)" },
        { "core.bmp", qxt_MakeBMP(2, 2, 24, qxt_Pattern(12), "", 0, 0, 12), " is BAD TYPES!! ",
          "unsupported BMP type (an info header of 12 bytes, not 40 or more)" },
        { "bits.bmp", qxt_MakeBMP(2, 2, 16, qxt_Pattern(8)), " is BAD BITS!! ",
          "16 bits per pixel, compression 0; only uncompressed 8 and 24 bits are read" },
        { "index.bmp", qxt_MakeBMP(2, 1, 8, std::string("\x01\x05", 2), std::string(8, '\x40'), 2), " is FAILED!! ",
          "colour index 5 past the 2 colours of its palette" },
        { "empty.rgb", "", " is FAILED!! ", "the file is empty" },
        { "head.rgb", sgi.substr(0, 5), " is FAILED!! ", "cut short at byte 5 of 512 (the header)" },
        { "cut.rgb", sgi.substr(0, 514), " is FAILED!! ", "cut short at byte 514 of 516 (the rows)" },
        { "junk.rgb", sgiJunk, " is FAILED!! ", "not an SGI image (magic 28271, not 474)" },
        { "empty.jpg", "", " is FAILED!! ", "the file is empty" },
        { "junk.jpg", junk, " is FAILED!! ", "not a JPEG image (it starts with 0x74 0x68)" },
        { "cut.jpg", jpg.substr(0, 300), " is FAILED!! ",
          "cut short at byte 300 (libjpeg: Premature end of JPEG file)" },
        { "two.jpg", qxt_MakeJPEG(8, 8, 2, qxt_Pattern(128)), " is BAD BITS!! ",
          "2 colour components; only 1, 3 and 4 are read" },
        { "picture.png", tga, " is BAD TYPES!! ",
          "the ending \"png\" names no image type (TGA, BMP, RGB or JPG, in capitals, in small letters or with a "
          "capital first)" },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path);
        WriteFile(k.path, k.bytes);
        const Shown s = Load([&] { qxu_Draw_TexDelete(qxu_Draw_TexLoad(k.path)); });
        ASSERT_EQ(s.boxes.size(), 1u) << s.err;
        EXPECT_EQ(s.boxes[0].text, std::string(k.path) + k.box);   // the box says what it always said
        EXPECT_EQ(s.boxes[0].caption, "Error");
        EXPECT_EQ(s.err, "[Error] " + std::string(k.path) + k.box + " (" + k.path + ": " + k.why + ")\n");
    }
}
