// The message box stand-in and the injectable performance counter.
#include "MessageCapture.h"
#include "PlatformCounter.h"
#include "PlatformMessage.h"
#include "PlatformPath.h"
#include "TempDir.h"

#include <gtest/gtest.h>

TEST(MessageBox, GoesToTheCaptureAndStderrWithoutBlocking)
{
    MessageCapture capture;
    testing::internal::CaptureStderr();
    qxp_MessageBox("gl\\x.tga is NOT FOUND ", "Error");
    qxp_MessageBox(nullptr, nullptr);
    std::string err = testing::internal::GetCapturedStderr();

    ASSERT_EQ(capture.Messages().size(), 2u);
    EXPECT_EQ(capture.Messages()[0].text, "gl\\x.tga is NOT FOUND ");
    EXPECT_EQ(capture.Messages()[0].caption, "Error");
    EXPECT_EQ(capture.Messages()[1].text, "");
    EXPECT_NE(err.find("gl\\x.tga is NOT FOUND "), std::string::npos);
    EXPECT_NE(err.find("Error"), std::string::npos);
}

// Names in messages come from files that may be damaged: on the stderr
// line, bytes that are no text (control bytes, bytes that are no UTF-8)
// are written as \xNN; UTF-8 and the line end of a text stay as they are.
// The box and the hook get the text as it was.
TEST(MessageBox, TheStderrLineEscapesBytesThatAreNoText)
{
    const struct {
        const char* what;
        std::string text;
        const char* line;
    } cases[] = {
        {"plain", "gl\\x.tga is NOT FOUND ", "[Error] gl\\x.tga is NOT FOUND \n"},
        {"control and high bytes", "4st_l3_\xff\xff\xff\x7fga\x01 is BAD TYPES!! ",
         "[Error] 4st_l3_\\xff\\xff\\xff\\x7fga\\x01 is BAD TYPES!! \n"},
        {"UTF-8 kept", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "[Error] caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\n"},
        {"overlong and surrogate forms", "\xc0\xaf \xe0\x80\xaf \xed\xa0\x80",
         "[Error] \\xc0\\xaf \\xe0\\x80\\xaf \\xed\\xa0\\x80\n"},
        {"a sequence cut by the end", "name\xe2\x82", "[Error] name\\xe2\\x82\n"},
        {"a sequence cut by the line end", "name\xe2\x82\n", "[Error] name\\xe2\\x82\n\n"},
        {"a line end inside", "one\ntwo\r\n", "[Error] one\\x0atwo\r\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageCapture capture;
        testing::internal::CaptureStderr();
        qxp_MessageBox(c.text.c_str(), "Error");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(capture.Texts(), std::vector<std::string>{c.text});
    }
    // The detail beside a text is escaped alike.
    testing::internal::CaptureStderr();
    qxp_MessageBoxDetail("text", "X", "a\x1b[31mb");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[X] text (a\\x1b[31mb)\n");
}

// A message about a file: the box and the hook get the text alone; the
// stderr line adds the path and why the file cannot be read, found the way
// the readers look files up (any letter case, backslashes).
class FileMessageBox : public TempDirTest {};

TEST_F(FileMessageBox, TheStderrLineNamesTheFileAndTheReason)
{
    WriteFile("gl/Full.bin", "x");
    WriteFile("gl/empty.bin", "");
    MakeDir("gl/folder.bin");
    const struct {
        const char* path;
        const char* problem;
        const char* line;
    } cases[] = {
        {"gl\\none.bin", "No such file or directory", "[Error] text (gl\\none.bin: No such file or directory)\n"},
        {"none\\x.bin", "No such file or directory", "[Error] text (none\\x.bin: No such file or directory)\n"},
        {"GL\\FOLDER.BIN", "Is a directory", "[Error] text (GL\\FOLDER.BIN: Is a directory)\n"},
        {"gl\\empty.bin", "the file is empty", "[Error] text (gl\\empty.bin: the file is empty)\n"},
        {"gl\\full.bin", "", "[Error] text (gl\\full.bin)\n"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path);
        EXPECT_EQ(qxp_FileProblem(k.path), k.problem);
        MessageCapture capture;
        testing::internal::CaptureStderr();
        qxp_MessageBoxAbout("text", "Error", k.path);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), k.line);
        ASSERT_EQ(capture.Messages().size(), 1u);
        EXPECT_EQ(capture.Messages()[0].text, "text");
        EXPECT_EQ(capture.Messages()[0].caption, "Error");
    }
    // A text that ends its own line keeps that end after the detail.
    testing::internal::CaptureStderr();
    qxp_MessageBoxAbout("line\n", "X", "gl\\none.bin");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[X] line (gl\\none.bin: No such file or directory)\n\n");
}

TEST(MessageBox, CaptureEndsWithItsObject)
{
    {
        MessageCapture capture;
        qxp_MessageBox("one", "c");
        EXPECT_EQ(capture.Texts(), std::vector<std::string>{"one"});
    }
    MessageCapture later;
    qxp_MessageBox("two", "c");
    EXPECT_EQ(later.Texts(), std::vector<std::string>{"two"});
}

TEST(PerformanceCounter, InjectedReadingsReplaceTheRealCounter)
{
    qxp_SetTestCounter(1000, 1000);
    EXPECT_EQ(qxp_QueryPerformanceCounter(), 1000u);
    EXPECT_EQ(qxp_QueryPerformanceFrequency(), 1000u);
    qxp_AdvanceTestCounter(15);
    EXPECT_EQ(qxp_QueryPerformanceCounter(), 1015u);
    qxp_SetTestCounter(5, 0);
    EXPECT_EQ(qxp_QueryPerformanceFrequency(), 0u);

    qxp_UseRealCounter();
    EXPECT_GT(qxp_QueryPerformanceFrequency(), 0u);
    uint64_t a = qxp_QueryPerformanceCounter();
    uint64_t b = qxp_QueryPerformanceCounter();
    EXPECT_LE(a, b);
}
