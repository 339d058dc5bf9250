// The demonstration tree with one file damaged per case (cut, swapped for
// a file of another kind, bytes appended, a count changed): the program
// starts and loads as it does at power-on, then closes, and every line it
// said is read. A damaged file is named in exactly one line, with what is
// wrong with it; damage a format allows for (bytes after a picture, a
// sound or a tune) is named in none.
//
// The tree is mirrored into the test's directory as folders of links to
// the tree's files; only the damaged file is a file of its own.
#include "GameCycleFixture.h"

#include "DemoTreeLines.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>

namespace {

// The folders of tree as folders here, every file a link to the tree's.
bool MirrorTree(const std::string& tree, const std::string& here)
{
    DIR* d = opendir(tree.c_str());
    if (d == nullptr) return false;
    bool ok = true;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string from = tree + "/" + name;
        const std::string to = here.empty() ? name : here + "/" + name;
        struct stat st;
        if (stat(from.c_str(), &st) != 0) {
            ok = false;
        } else if (S_ISDIR(st.st_mode)) {
            ok = mkdir(to.c_str(), 0755) == 0 && MirrorTree(from, to) && ok;
        } else {
            ok = symlink(from.c_str(), to.c_str()) == 0 && ok;
        }
    }
    closedir(d);
    return ok;
}

std::string TreeFile(const std::string& path)
{
    std::ifstream in(std::string(QX_DEMO_TREE) + "/" + path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A path as every message may write it: small letters, '/' between parts.
std::string Normal(std::string s)
{
    for (char& c : s) {
        if (c == '\\') c = '/';
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

uint32_t U32At(const std::string& b, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

std::string WithU32(std::string b, size_t at, uint32_t v)
{
    std::memcpy(&b[at], &v, 4);
    return b;
}

// The first n bytes.
std::function<std::string(const std::string&)> Cut(size_t n)
{
    return [n](const std::string& b) { return b.substr(0, n); };
}

// Cut a fraction of the way in.
std::function<std::string(const std::string&)> CutAt(double part)
{
    return [part](const std::string& b) { return b.substr(0, static_cast<size_t>(b.size() * part)); };
}

// The bytes of another file of the tree.
std::function<std::string(const std::string&)> SwapFor(const char* other)
{
    return [other](const std::string&) { return TreeFile(other); };
}

// Bytes added at the end.
std::function<std::string(const std::string&)> Append(const std::string& extra)
{
    return [extra](const std::string& b) { return b + extra; };
}

// The text with its first "from" replaced by "to".
std::function<std::string(const std::string&)> Replace(const std::string& from, const std::string& to)
{
    return [from, to](const std::string& b) {
        std::string s = b;
        const size_t at = s.find(from);
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
}

struct Damage {
    const char* what;
    const char* file;   // under the tree
    std::function<std::string(const std::string&)> damage;
    const char* reason;   // what the one line naming the file says; null: no line names it
};

// Seventeen bytes past the end: no format's whole record.
const std::string kExtra = "seventeen bytes!!";

const Damage kDamages[] = {
    // Skins.
    {"skin cut inside the keyword of its fourth block", "gl/ranking/5st_l5.skin",
     [](const std::string& b) { return b.substr(0, b.rfind("*QX_FILE") + 5); },
     "the file ends inside the keyword that opens block 4 (\"*QX_F\")"},
    {"skin cut inside a pair", "gl/ranking/5st_l5.skin", Cut(120),
     "the file ends inside block 2, before its closing token; 1 more fault"},
    {"skin swapped for a picture", "gl/select/select_cboy.skin", SwapFor("gl/rgb.tga"), "(no skin block"},
    {"skin with a damaged texture keyword", "gl/select/select_cboy.skin",
     [](std::string b) {
         b[46] ^= 0x01;   // "*QX_TEXTURE" becomes "*QY_TEXTURE"
         return b;
     },
     "block 1, pair 1 of 1: \"*QY_TEXTURE\" where *QX_TEXTURE belongs"},
    {"skin with a damaged material name", "gl/select/select_cboy.skin", Replace("palette", "pa\xff"
                                                                                           "ette"),
     "the model has no material \"pa\\xffette\""},
    {"skin with a damaged texture name", "gl/ranking/5st_l5.skin", Replace("5st_l5_03.tga", "5st_l5_\x7f\x33.tga"),
     "block 3, pair 1 of 1: the texture \"gl\\ranking\\image\\5st_l5_\\x7f3.tga\" is not there"},
    {"skin with a damaged count", "gl/ranking/5st_l5.skin", Replace("*QX_COUNT 1", "*QX_COUNT 7"),
     "block 1, pair 2 of 7: \"}\" where *QX_MATERIAL belongs"},

    // Music.
    // Half the tune ends between two of its frames: 100 bytes more.
    {"tune cut inside a frame", "show/howto.mp3", [](const std::string& b) { return b.substr(0, b.size() / 2 + 100); },
     "SHOW\\HOWTO.MP3 : cut short: the file ends inside frame 331 at byte 68962 (100 of its 209 bytes); it plays up "
     "to there"},
    {"tune swapped for a sound", "show/howto.mp3", SwapFor("sound/effect/001.wav"),
     "FAILED(hr=0x80040265) in pGB->RenderFile(wFile, NULL) (SHOW\\HOWTO.MP3: no MPEG audio frame at byte 0 "
     "(it begins 52 49 46 46, \"RIFF\" ... \"WAVE\": a WAV file))"},
    {"tune swapped for a picture", "show/title.mp3", SwapFor("gl/rgb.tga"), "in pGB->RenderFile(wFile, NULL) ("},
    {"tune with a tag appended", "show/howto.mp3", Append("TAG" + std::string(125, ' ')), nullptr},

    // Visibility files.
    {"visibility file cut", "gl/map/map00.bin", CutAt(0.5), ": its list lengths give"},
    {"visibility file cut in its way types", "gl/map/map00.bin", Cut(9), "way types announced, room for 1 in its 9 bytes"},
    {"visibility file swapped for a recording", "gl/map/map00.bin", SwapFor("history/howtogame.his"),
     "Damaged File!!! ("},
    {"visibility file with one record more", "gl/map/map00.bin",
     [](const std::string& b) {
         const size_t at = 4 + 4 * static_cast<size_t>(U32At(b, 0));
         return WithU32(b, at, U32At(b, at) + 1);
     },
     ": the file ends in its head (0 of 28 bytes)"},
    {"visibility file with one record less", "gl/map/map00.bin",
     [](const std::string& b) {
         const size_t at = 4 + 4 * static_cast<size_t>(U32At(b, 0));
         return WithU32(b, at, U32At(b, at) - 1);
     },
     "its counts give, from byte"},
    {"visibility file appended", "gl/map/map00.bin", Append(kExtra),
     "17 bytes past the 324000 its counts give, from byte 324000: 73 65 76 65 6e 74 65 65 6e 20 62 79 74 65 73 "
     "21 ...; not read"},

    // Recorded input.
    {"recording cut", "history/howtogame.his", Cut(1001), "records announced, room for 124 in its 1001 bytes and part "
                                                          "of the next"},
    {"recording swapped for a camera script", "history/howtogame.his", SwapFor("gl/map/map00.cam"),
     "records announced, room for"},
    {"recording with ten records less", "history/howtogame.his",
     [](const std::string& b) { return WithU32(b, 0, U32At(b, 0) - 10); },
     "80 bytes past the 19124 its record count gives"},
    {"recording appended", "history/howtogame.his", Append(kExtra), "17 bytes past the 19204 its record count gives"},
    {"recording cut inside its count", "history/howtogame.his", Cut(3), "(3 bytes, no record count)"},

    // Camera scripts.
    {"camera script cut", "gl/map/map00.cam", CutAt(0.5), "Damaged File!!! (script 3 of 8: the file ends"},
    {"camera script swapped for a skin", "gl/map/map00.cam", SwapFor("gl/ranking/5st_l5.skin"),
     "not a camera script (no *SCRIPT_CAMERA_NUM)"},
    {"camera script with one script more", "gl/map/map00.cam", Replace("*SCRIPT_CAMERA_NUM 8", "*SCRIPT_CAMERA_NUM 9"),
     "script 8 of 9: no *SCRIPT_CAMERA"},
    {"camera script with one script less", "gl/map/map00.cam", Replace("*SCRIPT_CAMERA_NUM 8", "*SCRIPT_CAMERA_NUM 7"),
     "its 7 scripts take, from byte"},
    {"camera script appended", "gl/map/map00.cam", Append("\n" + kExtra + "\n"), "bytes past the"},

    // Chunk files: placements, maps and models.
    {"placement file cut", "gl/map/map00.opt", CutAt(0.5), "Damaged File!!! ("},
    {"placement file swapped for a skin", "gl/map/map00.opt", SwapFor("gl/ranking/5st_l5.skin"), "Damaged File!!! ("},
    {"placement file appended", "gl/map/map00.opt", Append(kExtra), "Damaged File!!! ("},
    {"placement file swapped for a model", "gl/map/map00.opt", SwapFor("gl/ranking/5st_l5.qx3"), "Damaged File!!! ("},
    {"map cut", "gl/map/map00.map", CutAt(0.5), "Damaged File!!! ("},
    {"map swapped for a placement file", "gl/map/map00.map", SwapFor("gl/map/map20.opt"), "Damaged File!!! ("},
    {"map appended", "gl/map/map00.map", Append(kExtra), "Damaged File!!! ("},
    {"model cut", "gl/ranking/5st_l5.qx3", CutAt(0.5), "Damaged File!!! ("},
    {"model swapped for a recording", "gl/ranking/5st_l5.qx3", SwapFor("history/howtogame.his"), "Damaged File!!! ("},
    {"model appended", "gl/ranking/5st_l5.qx3", Append(kExtra), "Damaged File!!! ("},

    // Pictures and sounds, which may rightly carry more than their data.
    {"picture cut", "gl/ranking/image/5st_l5_01.tga", CutAt(0.5), " is "},
    {"picture swapped for a skin", "gl/ranking/image/5st_l5_01.tga", SwapFor("gl/ranking/5st_l5.skin"), " is "},
    {"picture appended", "gl/ranking/image/5st_l5_01.tga", Append(kExtra), nullptr},
    {"sound cut", "sound/effect/001.wav", CutAt(0.5), "001.wav"},
    {"sound swapped for a tune", "sound/effect/001.wav", SwapFor("show/howto.mp3"), "001.wav"},
    {"sound appended", "sound/effect/001.wav", Append(kExtra), nullptr},
};

class LoadingTest : public GameCycleTest {
protected:
    // Starts the program, loads as at power-on and closes; answers every
    // line it said, on stderr and in message boxes.
    std::vector<std::string> LoadAndClose()
    {
        std::vector<std::string> lines;
        testing::internal::CaptureStderr();
        if (Start()) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, 1, 1);
            EXPECT_TRUE(RunUntil([] { return g_nBootState != BOOT_LOADING; }, 2000)) << Log();
            Close();
        } else {
            ADD_FAILURE() << "the program did not start";
        }
        lines = qxt_Lines(testing::internal::GetCapturedStderr());
        return lines;
    }
};

class DamagedTreeTest : public LoadingTest, public testing::WithParamInterface<size_t> {};

TEST_P(DamagedTreeTest, TheDamagedFileIsNamedOnceWithWhatIsWrong)
{
    const Damage& d = kDamages[GetParam()];
    SCOPED_TRACE(d.what);
    ASSERT_TRUE(MirrorTree(QX_DEMO_TREE, "")) << "no demonstration tree at " << QX_DEMO_TREE;
    const std::string whole = TreeFile(d.file);
    ASSERT_FALSE(whole.empty()) << d.file;
    const std::string damaged = d.damage(whole);
    ASSERT_NE(damaged, whole);
    ASSERT_EQ(unlink(d.file), 0);
    WriteFile(d.file, damaged);

    const std::vector<std::string> lines = LoadAndClose();
    std::vector<std::string> naming;
    for (const std::string& line : lines)
        if (Normal(line).find(Normal(d.file)) != std::string::npos) naming.push_back(line);
    for (const std::string& line : naming) std::cout << d.what << ": " << line << "\n";
    if (d.reason == nullptr) {
        EXPECT_TRUE(naming.empty()) << testing::PrintToString(naming);
    } else {
        ASSERT_EQ(naming.size(), 1u) << testing::PrintToString(lines);
        EXPECT_NE(naming[0].find(d.reason), std::string::npos) << naming[0];
    }
}

INSTANTIATE_TEST_SUITE_P(EachDamage, DamagedTreeTest, testing::Range<size_t>(0, std::size(kDamages)),
                         [](const testing::TestParamInfo<size_t>& info) {
                             std::string name;
                             for (const char* p = kDamages[info.param].what; *p; p++)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Settings that cannot be written: the close's two saves say so once.
TEST_F(LoadingTest, SettingsThatCannotBeSavedAreSaidOncePerClose)
{
    ASSERT_TRUE(MirrorTree(QX_DEMO_TREE, "")) << "no demonstration tree at " << QX_DEMO_TREE;
    ASSERT_EQ(mkdir("x.cfg", 0755), 0);
    const std::vector<std::string> lines = LoadAndClose();
    const size_t said = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("x.cfg: settings not saved") != std::string::npos;
    });
    EXPECT_EQ(said, 1u) << testing::PrintToString(lines);
}

}   // namespace
