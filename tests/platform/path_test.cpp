// Asset path resolution: backslashes, letter case, and missing files.
#include "PlatformPath.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

class PathTest : public TempDirTest {};

TEST_F(PathTest, ResolvesComponentsWithoutRegardToCase)
{
    WriteFile("GL/MAP/City1.map", "x");
    WriteFile("GL/item/ITEM.TGA", "y");
    WriteFile("sound/a.wav", "z");

    struct Case {
        const char* asked;
        const char* expected;   // nullptr: not found
    } cases[] = {
        {"gl\\map\\city1.map", "GL/MAP/City1.map"},
        {"GL\\MAP\\CITY1.MAP", "GL/MAP/City1.map"},
        {"gl/ITEM/item.tga", "GL/item/ITEM.TGA"},
        {"SOUND\\A.WAV", "sound/a.wav"},
        {"sound\\\\a.wav", "sound/a.wav"},   // doubled separator
        {".\\sound\\a.wav", "./sound/a.wav"},
        {"sound\\b.wav", nullptr},      // file missing
        {"nodir\\a.wav", nullptr},      // directory missing
        {"sound\\a.wav\\x", nullptr},   // a file used as directory
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::string out;
        bool ok = qxp_ResolvePath(c.asked, out);
        if (c.expected) {
            EXPECT_TRUE(ok) << c.asked;
            EXPECT_EQ(out, c.expected) << c.asked;
        } else {
            EXPECT_FALSE(ok) << c.asked;
            EXPECT_TRUE(out.empty()) << c.asked;
        }
    }
}

TEST_F(PathTest, ExactNameWinsOverOtherCases)
{
    WriteFile("dir/abc.txt", "lower");
    WriteFile("dir/ABC.txt", "upper");
    std::string out;
    ASSERT_TRUE(qxp_ResolvePath("dir\\ABC.txt", out));
    EXPECT_EQ(out, "dir/ABC.txt");
    ASSERT_TRUE(qxp_ResolvePath("dir\\abc.txt", out));
    EXPECT_EQ(out, "dir/abc.txt");
    // No exact match: the choice is the same whatever the directory order.
    ASSERT_TRUE(qxp_ResolvePath("dir\\Abc.TXT", out));
    EXPECT_EQ(out, "dir/ABC.txt");
}

TEST_F(PathTest, AbsolutePathsResolveFromRoot)
{
    WriteFile("Deep/File.BIN", "q");
    std::string out;
    ASSERT_TRUE(qxp_ResolvePath((m_dir + "/deep/file.bin").c_str(), out));
    EXPECT_EQ(out, m_dir + "/Deep/File.BIN");
}

TEST_F(PathTest, WritePathKeepsNewNamesAndMatchesExistingOnes)
{
    MakeDir("Save");
    WriteFile("Save/Old.CFG", "1");
    std::string out;
    ASSERT_TRUE(qxp_ResolveWritePath("save\\new.cfg", out));
    EXPECT_EQ(out, "Save/new.cfg");
    ASSERT_TRUE(qxp_ResolveWritePath("save\\old.cfg", out));
    EXPECT_EQ(out, "Save/Old.CFG");
    EXPECT_FALSE(qxp_ResolveWritePath("missing\\new.cfg", out));
    EXPECT_FALSE(qxp_ResolveWritePath("save\\", out));
}

TEST_F(PathTest, FopenReadsAndWritesThroughTheResolver)
{
    WriteFile("GL/Font.tga", "abc");
    FILE* f = qxp_fopen("gl\\font.TGA", "rb");
    ASSERT_NE(f, nullptr);
    char buf[4] = {};
    EXPECT_EQ(std::fread(buf, 1, 3, f), 3u);
    std::fclose(f);
    EXPECT_STREQ(buf, "abc");

    EXPECT_EQ(qxp_fopen("gl\\none.tga", "rb"), nullptr);
    EXPECT_EQ(qxp_fopen("gl\\font.tga", nullptr), nullptr);

    FILE* w = qxp_fopen("gl\\out.bin", "wb");
    ASSERT_NE(w, nullptr);
    std::fputs("hi", w);
    std::fclose(w);
    EXPECT_EQ(ReadFile("GL/out.bin"), "hi");
}

// Directories that have not changed for a while may be answered from what
// was read of them before: every change made to one afterwards (a name
// added, renamed or removed) is still seen by the next resolution.
TEST_F(PathTest, ChangesToASettledDirectoryAreSeen)
{
    WriteFile("Old/Name.txt", "1");
    WriteFile("Old/Other.txt", "2");
    // Long enough for the directory's change stamps to count as settled.
    std::this_thread::sleep_for(std::chrono::milliseconds(4000));
    struct Step {
        const char* add;        // a file made before resolving; nullptr: none
        const char* remove;     // a file removed before resolving; nullptr: none
        const char* expected;   // nullptr: not found
    } steps[] = {
        {nullptr, nullptr, "Old/Name.txt"},
        {nullptr, nullptr, "Old/Name.txt"},          // asked again, unchanged
        {"Old/NAme.txt", nullptr, "Old/NAme.txt"},   // a smaller name now matches
        {nullptr, "Old/NAme.txt", "Old/Name.txt"},
        {nullptr, "Old/Name.txt", nullptr},   // no match is left
        {"Old/nAME.TXT", nullptr, "Old/nAME.TXT"},
    };
    for (const Step& s : steps) {
        if (s.add != nullptr) WriteFile(s.add, "3");
        if (s.remove != nullptr) {
            ASSERT_EQ(0, std::remove(s.remove)) << s.remove;
        }
        std::string out;
        const bool ok = qxp_ResolvePath("old\\name.TXT", out);
        if (s.expected) {
            EXPECT_TRUE(ok) << s.expected;
            EXPECT_EQ(out, s.expected);
        } else {
            EXPECT_FALSE(ok) << out;
        }
    }
}
