// The camera walk on script files made by the camera script writer:
// reading scripts, the walk one key per frame, the blend back, and files
// that are missing, foreign, short or damaged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CamWriter.h"
#include "MessageCapture.h"
#include "QXCameraWalk.h"
#include "QXMath.h"
#include "TempDir.h"

namespace {

using Key = CamWriter::Key;

// Key k of a walk test script: key 0 at (100, 0, 10) looking at the
// origin, key k > 0 moving the position by (k, 0, 0) and the target by
// (0, k, 0), key 1 by far more so a step that applied it would show.
std::vector<Key> WalkKeys(int n)
{
    std::vector<Key> keys;
    for (int k = 0; k < n; k++) {
        if (k == 0)
            keys.push_back({ 0, { 100, 0, 10 }, { 0, 0, 0 } });
        else if (k == 1)
            keys.push_back({ 1, { 1000, 1000, 1000 }, { 1000, 1000, 1000 } });
        else
            keys.push_back({ k, { (float)k, 0, 0 }, { 0, (float)k, 0 } });
    }
    return keys;
}

void ExpectVec(const CQXVector& v, float x, float y, float z, const char* what)
{
    EXPECT_NEAR(x, v.x, 1e-4f) << what;
    EXPECT_NEAR(y, v.y, 1e-4f) << what;
    EXPECT_NEAR(z, v.z, 1e-4f) << what;
}

class CameraWalkTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        init_math();
    }
    // A walk loaded from a file of one script of n walk keys.
    void LoadWalk(CQXCameraWalk& walk, int n)
    {
        CamWriter cam;
        cam.script("walk", "TRUE", { 0, 0, 0 }, WalkKeys(n));
        ASSERT_TRUE(cam.save("walk.cam"));
        ASSERT_EQ(1, walk.Load("walk.cam"));
        walk.SetCameraIndex(0);
    }
    // Runs the game's intro loop (RenderProcess, then RenderEnd, each frame)
    // and answers the number of frames until RenderEnd answers 1, or -1
    // when it has not after limit frames.
    static int PlayIntro(CQXCameraWalk& walk, CQXVector& eye, CQXVector& target, int limit = 1000)
    {
        for (int frame = 1; frame <= limit; frame++) {
            walk.RenderProcess(&eye, &target);
            if (walk.RenderEnd(&eye, &target) == 1)
                return frame;
        }
        return -1;
    }
};

// ---------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------

TEST_F(CameraWalkTest, ReadsEveryScriptWithItsNameFlagPositionAndKeys)
{
    CamWriter cam;
    cam.script("intro_a", "TRUE", { 1.5f, -2, 3 },
               { { 7, { 10, 20, 30 }, { 40, 50, 60 } }, { 8, { -1, -2, -3 }, { 0.25f, 0.5f, 1 } } })
        .script("intro_b", "true", { 0, 0, 0 }, WalkKeys(4))
        .script("intro_c", "FALSE", { 0, 0, 0 }, {});
    cam.save("gl/map/map00.cam");

    MessageCapture messages;
    CQXCameraWalk walk;
    ASSERT_EQ(1, walk.Load("GL\\MAP\\MAP00.CAM"));
    EXPECT_TRUE(messages.Texts().empty());
    ASSERT_EQ(3, walk.GetCameraLength());

    const CameraScript_t& a = walk.m_pScript[0];
    EXPECT_EQ("intro_a", a.name);
    EXPECT_EQ(1, a.flag);
    EXPECT_EQ(1.5f, a.pos[0]);
    EXPECT_EQ(-2.0f, a.pos[1]);
    EXPECT_EQ(3.0f, a.pos[2]);
    ASSERT_EQ(2, a.keyNum);
    EXPECT_EQ(7, a.keys[0].value);
    EXPECT_EQ(30.0f, a.keys[0].pos[2]);
    EXPECT_EQ(40.0f, a.keys[0].target[0]);
    EXPECT_EQ(8, a.keys[1].value);
    EXPECT_EQ(-2.0f, a.keys[1].pos[1]);
    EXPECT_EQ(0.25f, a.keys[1].target[0]);
    EXPECT_EQ(1.0f, a.keys[1].target[2]);

    EXPECT_EQ("intro_b", walk.m_pScript[1].name);
    EXPECT_EQ(0, walk.m_pScript[1].flag);   // only "TRUE" in capitals sets it
    EXPECT_EQ(4, walk.m_pScript[1].keyNum);
    EXPECT_EQ(0, walk.m_pScript[2].flag);
    EXPECT_EQ(0, walk.m_pScript[2].keyNum);
}

// Labels and skipped words may be any words and the blanks any blanks;
// only the number of words counts.
TEST_F(CameraWalkTest, LabelsAreAnyWordsAndBlanksAnyBlanks)
{
    WriteFile("odd.cam",
              "*SCRIPT_CAMERA_NUM\t1\r\n"
              "junk before the keyword *SCRIPT_CAMERA a b  name1 c TRUE\n"
              "p 1 2 3 n 2 x y\n"
              "0 1 2 3 4 5 6\n\n  1 0.5 0.5 0.5 -1 -1 -1 z z\n");
    CQXCameraWalk walk;
    ASSERT_EQ(1, walk.Load("odd.cam"));
    ASSERT_EQ(1, walk.GetCameraLength());
    const CameraScript_t& s = walk.m_pScript[0];
    EXPECT_EQ("name1", s.name);
    EXPECT_EQ(1, s.flag);
    EXPECT_EQ(3.0f, s.pos[2]);
    ASSERT_EQ(2, s.keyNum);
    EXPECT_EQ(6.0f, s.keys[0].target[2]);
    EXPECT_EQ(-1.0f, s.keys[1].target[0]);
}

// Every number word of a script takes the C library's value (strtod, then
// rounded to a float), whether it is a plain decimal or not: signs, points
// at either end, exponents, hexadecimal, infinities, values out of range
// and words with letters after the number.
TEST_F(CameraWalkTest, NumberWordsTakeTheCLibrarysValues)
{
    const char* words[] = {
        "0",
        "-0",
        "-0.0",
        "12.345000",
        "0.1",
        "-7.25",
        "3.",
        ".5",
        "-.5",
        "1e3",
        "2.5E-2",
        "1e+2",
        "1e",
        "1e-",
        "+1.5",
        "0x1p4",
        "0X10",
        "inf",
        "-Infinity",
        "nan",
        "1e999",
        "-1e999",
        "1e-999",
        "4.9e-324",
        "1.17549435e-38",
        "3.4028236e38",
        "16777217",
        "0.30000000000000001",
        "12abc",
        "-",
        ".",
        "abc",
        "1.5.5",
        "--1",
        "9007199254740993",
    };
    const size_t n = sizeof(words) / sizeof(words[0]);
    // One key per number word in its target x (six other numbers around it).
    std::string text = "*SCRIPT_CAMERA_NUM 1 *SCRIPT_CAMERA { n cam f TRUE p 0 0 0 k " + std::to_string(n) + " x { ";
    for (size_t i = 0; i < n; i++)
        text += std::to_string(i) + " 1 2 3 " + words[i] + " 5 6 ";
    text += "} }";
    WriteFile("numbers.cam", text);
    CQXCameraWalk walk;
    ASSERT_EQ(1, walk.Load("numbers.cam"));
    ASSERT_EQ(1, walk.GetCameraLength());
    const CameraScript_t& s = walk.m_pScript[0];
    ASSERT_EQ((int)n, s.keyNum);
    for (size_t i = 0; i < n; i++) {
        SCOPED_TRACE(words[i]);
        const float want = (float)std::strtod(words[i], nullptr);
        const float got = s.keys[i].target[0];
        if (std::isnan(want))
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_EQ(0, std::memcmp(&want, &got, sizeof(float))) << got << " for " << want;
        EXPECT_EQ(5.0f, s.keys[i].target[1]);
    }
}

// A word longer than 63 characters is cut to 63 and still counts as one.
TEST_F(CameraWalkTest, ALongWordIsCutAndCountsAsOne)
{
    const std::string longName(200, 'n');
    const std::string longLabel(500, 'L');
    WriteFile("long.cam", "*SCRIPT_CAMERA_NUM 1 *SCRIPT_CAMERA { " + longLabel + " " + longName +
                              " *LOOP TRUE " + longLabel + " 1 2 3 *N 1 *K { 0 1 2 3 4 5 6 } }");
    CQXCameraWalk walk;
    ASSERT_EQ(1, walk.Load("long.cam"));
    ASSERT_EQ(1, walk.GetCameraLength());
    EXPECT_EQ(std::string(63, 'n'), walk.m_pScript[0].name);
    EXPECT_EQ(1, walk.m_pScript[0].flag);
    EXPECT_EQ(2.0f, walk.m_pScript[0].pos[1]);
    ASSERT_EQ(1, walk.m_pScript[0].keyNum);
    EXPECT_EQ(6.0f, walk.m_pScript[0].keys[0].target[2]);
}

TEST_F(CameraWalkTest, ASecondLoadReplacesTheScripts)
{
    CamWriter a, b;
    a.script("a0", "TRUE", { 0, 0, 0 }, WalkKeys(3)).script("a1", "TRUE", { 0, 0, 0 }, WalkKeys(3));
    b.script("b0", "TRUE", { 0, 0, 0 }, WalkKeys(5));
    a.save("a.cam");
    b.save("b.cam");
    CQXCameraWalk walk;
    ASSERT_EQ(1, walk.Load("a.cam"));
    ASSERT_EQ(1, walk.Load("b.cam"));
    ASSERT_EQ(1, walk.GetCameraLength());
    EXPECT_EQ("b0", walk.m_pScript[0].name);
    EXPECT_EQ(5, walk.m_pScript[0].keyNum);
}

TEST_F(CameraWalkTest, SetCameraIndexOutsideTheScriptsChoosesScriptZero)
{
    CamWriter cam;
    cam.script("s0", "TRUE", { 0, 0, 0 }, WalkKeys(3))
        .script("s1", "TRUE", { 0, 0, 0 }, WalkKeys(3))
        .script("s2", "TRUE", { 0, 0, 0 }, WalkKeys(3));
    cam.save("three.cam");
    CQXCameraWalk walk;
    ASSERT_EQ(1, walk.Load("three.cam"));
    const struct {
        int asked, chosen;
    } cases[] = { { 2, 2 }, { 1, 1 }, { 3, 0 }, { 99, 0 }, { -1, 0 } };
    for (const auto& c : cases) {
        walk.SetCameraIndex(1);
        walk.SetCameraIndex(c.asked);
        EXPECT_EQ(c.chosen, walk.m_iCameraIndex) << "index " << c.asked;
    }
}

// ---------------------------------------------------------------------------
// Failures
// ---------------------------------------------------------------------------

TEST_F(CameraWalkTest, AMissingFileAnswersZeroWithAMessage)
{
    MessageCapture messages;
    CQXCameraWalk walk;
    EXPECT_EQ(0, walk.Load("gl\\map\\none.cam"));
    EXPECT_EQ(0, walk.GetCameraLength());
    EXPECT_EQ(nullptr, walk.m_pScript);
    ASSERT_EQ(1u, messages.Texts().size());
    EXPECT_NE(std::string::npos, messages.Texts()[0].find("none.cam"));
}

// Files that are not camera scripts or announce a negative number of
// scripts keep no scripts and say why.
TEST_F(CameraWalkTest, ForeignFilesAndImpossibleCountsAnswerZero)
{
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        { "", "empty" },
        { "   \n\t ", "blanks only" },
        { "*SCRIPT_CAMERA 1 a b c", "wrong first word" },
        { "*script_camera_num 1", "first word in lower case" },
        { "*SCRIPT_CAMERA_NUM", "no count" },
        { "*SCRIPT_CAMERA_NUM -1 *SCRIPT_CAMERA", "negative count" },
    };
    for (const auto& c : cases) {
        WriteFile("bad.cam", c.text);
        MessageCapture messages;
        CQXCameraWalk walk;
        EXPECT_EQ(0, walk.Load("bad.cam")) << c.why;
        EXPECT_EQ(0, walk.GetCameraLength()) << c.why;
        EXPECT_EQ(1u, messages.Texts().size()) << c.why;
    }
}

// The script count gives the file's end: words after the last script are
// said to be there (where they start and what they are) and not read; a
// file cut inside the two words that close its last script keeps that
// script and says where it ended. A whole file says nothing.
TEST_F(CameraWalkTest, WordsPastTheLastScriptAndACutCloseAreSaid)
{
    CamWriter cam;
    cam.script("s0", "TRUE", { 0, 0, 0 }, WalkKeys(4));
    cam.script("s1", "FALSE", { 0, 0, 0 }, WalkKeys(3));
    const std::string whole = cam.text();
    const std::string one = cam.text(1);
    const size_t second = one.find("*SCRIPT_CAMERA", one.find("*SCRIPT_CAMERA", 20) + 1);
    ASSERT_NE(second, std::string::npos);
    const size_t lastWord = whole.find_last_not_of(" \t\r\n");
    const size_t cutClose = whole.find_last_of(" \t\r\n", lastWord);
    const struct {
        const char* what;
        std::string text;
        int scripts;        // scripts read whole
        const char* says;   // null: no message
    } cases[] = {
        { "whole", whole, 2, nullptr },
        { "whole, blanks after", whole + "\n\n  \t", 2, nullptr },
        { "words after", whole + "extra 1 2\n", 2, "bytes past the " },
        { "a script more than counted", one, 1, "bytes past the " },
        { "cut inside the closing words", whole.substr(0, cutClose), 2,
          "(script 1 of 2: the file ends before the two words that close it)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(qxt_WriteFile("t.cam", c.text));
        MessageCapture messages;
        CQXCameraWalk walk;
        ASSERT_EQ(1, walk.Load("t.cam"));
        int read = 0;
        for (int i = 0; i < walk.GetCameraLength(); i++) read += walk.m_pScript[i].keyNum > 0 ? 1 : 0;
        EXPECT_EQ(read, c.scripts);
        if (c.says == nullptr) {
            EXPECT_TRUE(messages.Texts().empty()) << testing::PrintToString(messages.Texts());
            continue;
        }
        ASSERT_EQ(messages.Texts().size(), 1u) << testing::PrintToString(messages.Texts());
        EXPECT_NE(messages.Texts()[0].find(std::string("t.cam : Damaged File!!! ")), std::string::npos);
        EXPECT_NE(messages.Texts()[0].find(c.says), std::string::npos) << messages.Texts()[0];
    }
    // Where the words past the end start, and what they are.
    ASSERT_TRUE(qxt_WriteFile("t.cam", one));
    MessageCapture messages;
    CQXCameraWalk walk;
    walk.Load("t.cam");
    ASSERT_EQ(messages.Texts().size(), 1u);
    const std::string head = std::to_string(one.size() - second) + " bytes past the " + std::to_string(second) +
                             " its 1 scripts take, from byte " + std::to_string(second) + ": 2a 53 43 52";
    EXPECT_NE(messages.Texts()[0].find(head), std::string::npos) << messages.Texts()[0] << "\n"
                                                                 << head;
}

// A file that announces more scripts than it holds keeps those it holds;
// the others are empty and a message says where the file ended.
TEST_F(CameraWalkTest, AFileThatEndsEarlyKeepsTheScriptsReadWhole)
{
    CamWriter cam;
    cam.script("s0", "TRUE", { 0, 0, 0 }, WalkKeys(4));
    cam.save("short.cam", 3);
    MessageCapture messages;
    CQXCameraWalk walk;
    ASSERT_EQ(1, walk.Load("short.cam"));
    ASSERT_EQ(3, walk.GetCameraLength());
    EXPECT_EQ("s0", walk.m_pScript[0].name);
    EXPECT_EQ(4, walk.m_pScript[0].keyNum);
    for (int i = 1; i < 3; i++) {
        EXPECT_TRUE(walk.m_pScript[i].name.empty());
        EXPECT_EQ(0, walk.m_pScript[i].keyNum);
        EXPECT_EQ(nullptr, walk.m_pScript[i].keys);
    }
    ASSERT_EQ(1u, messages.Texts().size());
    EXPECT_NE(std::string::npos, messages.Texts()[0].find("script 1 of 3"));

    // The empty script walks like a script without keys: nothing moves.
    walk.SetCameraIndex(2);
    CQXVector eye(1, 2, 3), target(4, 5, 6);
    EXPECT_EQ(1, walk.RenderBegin(&eye, &target));
    ExpectVec(eye, 1, 2, 3, "eye");
    EXPECT_EQ(11, PlayIntro(walk, eye, target));
    ExpectVec(target, 4, 5, 6, "target");
}

// A count beyond what the file could hold (more than its words): the
// scripts the file has are read and only they are counted, a message says
// so, and the walk plays them.
TEST_F(CameraWalkTest, ACountBeyondTheFileKeepsTheScriptsItHolds)
{
    for (int announced : { 2000000000, 1000 }) {
        CamWriter cam;
        cam.script("s0", "TRUE", { 0, 0, 0 }, WalkKeys(5)).script("s1", "FALSE", { 1, 1, 1 }, WalkKeys(3));
        ASSERT_TRUE(cam.save("many.cam", announced));
        MessageCapture messages;
        CQXCameraWalk walk;
        ASSERT_EQ(1, walk.Load("many.cam")) << announced;
        ASSERT_EQ(2, walk.GetCameraLength()) << announced;
        EXPECT_EQ("s0", walk.m_pScript[0].name);
        EXPECT_EQ(5, walk.m_pScript[0].keyNum);
        EXPECT_EQ("s1", walk.m_pScript[1].name);
        EXPECT_EQ(3, walk.m_pScript[1].keyNum);
        ASSERT_EQ(1u, messages.Texts().size());
        EXPECT_NE(std::string::npos, messages.Texts()[0].find("Damaged File!!!")) << messages.Texts()[0];
        walk.SetCameraIndex(0);
        CQXVector eye(1, 2, 3), target(4, 5, 6);
        walk.RenderBegin(&eye, &target);
        ExpectVec(eye, 100, 0, 10, "key 0");
        EXPECT_EQ(0, walk.RenderProcess(&eye, &target));
        ExpectVec(eye, 102, 0, 10, "key 0 + key 2");
    }
    // Without a script in the file nothing is kept, and the file still
    // answers 1 as a camera script.
    const char* empty[] = { "*SCRIPT_CAMERA_NUM 99999999999999999999", "*SCRIPT_CAMERA_NUM 2000000000 *SCRIPT_CAMERA" };
    for (const char* text : empty) {
        WriteFile("few.cam", text);
        MessageCapture messages;
        CQXCameraWalk walk;
        EXPECT_EQ(1, walk.Load("few.cam")) << text;
        EXPECT_LE(walk.GetCameraLength(), 1) << text;
        for (int i = 0; i < walk.GetCameraLength(); i++) EXPECT_EQ(0, walk.m_pScript[i].keyNum) << text;
        EXPECT_GE(messages.Texts().size(), 1u) << text;
    }
}

// Cut anywhere inside the second script, the file keeps the first script
// whole and leaves the second empty, without reading past its end.
TEST_F(CameraWalkTest, AFileCutInsideAScriptLeavesThatScriptEmpty)
{
    CamWriter cam;
    cam.script("first", "TRUE", { 0, 0, 0 }, WalkKeys(3)).script("second", "TRUE", { 1, 1, 1 }, WalkKeys(6));
    const std::string whole = cam.text();
    // Cut points from inside the second script's keyword to its last key.
    const size_t start = whole.find("*SCRIPT_CAMERA {", whole.find("*SCRIPT_CAMERA {") + 1);
    const size_t lastKeyEnd = whole.rfind("\n\t}");
    ASSERT_LT(start, lastKeyEnd);
    for (size_t cut = start + 5; cut < lastKeyEnd; cut += 7) {
        WriteFile("cut.cam", whole.substr(0, cut));
        MessageCapture messages;
        CQXCameraWalk walk;
        ASSERT_EQ(1, walk.Load("cut.cam")) << "cut at " << cut;
        ASSERT_EQ(2, walk.GetCameraLength());
        EXPECT_EQ("first", walk.m_pScript[0].name) << "cut at " << cut;
        EXPECT_EQ(3, walk.m_pScript[0].keyNum);
        EXPECT_TRUE(walk.m_pScript[1].name.empty()) << "cut at " << cut;
        EXPECT_EQ(0, walk.m_pScript[1].keyNum) << "cut at " << cut;
        EXPECT_EQ(1u, messages.Texts().size()) << "cut at " << cut;
    }
    // Without only its closing braces the second script has lost nothing.
    WriteFile("cut.cam", whole.substr(0, lastKeyEnd));
    CQXCameraWalk walk;
    ASSERT_EQ(1, walk.Load("cut.cam"));
    EXPECT_EQ("second", walk.m_pScript[1].name);
    EXPECT_EQ(6, walk.m_pScript[1].keyNum);
}

// Key counts the file cannot hold: the script stays empty, nothing is
// allocated for the count, and the scripts before it stay.
TEST_F(CameraWalkTest, KeyCountsTheFileCannotHoldLeaveTheScriptEmpty)
{
    const int counts[] = { -1, -2000000000, 1000, 2000000000 };
    for (int count : counts) {
        CamWriter cam;
        cam.script("good", "TRUE", { 0, 0, 0 }, WalkKeys(3))
            .script("bad", "TRUE", { 0, 0, 0 }, WalkKeys(3), count)
            .script("after", "TRUE", { 0, 0, 0 }, WalkKeys(3));
        cam.save("keys.cam");
        MessageCapture messages;
        CQXCameraWalk walk;
        ASSERT_EQ(1, walk.Load("keys.cam")) << count;
        ASSERT_EQ(3, walk.GetCameraLength());
        EXPECT_EQ(3, walk.m_pScript[0].keyNum) << count;
        EXPECT_EQ(0, walk.m_pScript[1].keyNum) << count;
        EXPECT_EQ(nullptr, walk.m_pScript[1].keys) << count;
        EXPECT_EQ(1u, messages.Texts().size()) << count;
    }
}

// ---------------------------------------------------------------------------
// Walking
// ---------------------------------------------------------------------------

// K = 3: RenderBegin shows key 0; the first step applies key 2 and ends the
// walk at once, so only key 0 is shown before the blend.
TEST_F(CameraWalkTest, ThreeKeysShowOnlyKeyZero)
{
    CQXCameraWalk walk;
    LoadWalk(walk, 3);
    CQXVector eye(1, 2, 3), target(4, 5, 6);
    EXPECT_EQ(1, walk.RenderBegin(&eye, &target));
    ExpectVec(eye, 100, 0, 10, "key 0 eye");
    ExpectVec(target, 0, 0, 0, "key 0 target");
    ExpectVec(*walk.m_pSavePos, 1, 2, 3, "saved eye");
    ExpectVec(*walk.m_pSaveTarget, 4, 5, 6, "saved target");

    EXPECT_EQ(1, walk.RenderProcess(&eye, &target));
    ExpectVec(eye, 100, 0, 10, "eye not moved by the last key");
    ExpectVec(*walk.m_pWalkPos, 102, 0, 10, "walk camera has key 2");
    ExpectVec(*walk.m_pWalkTarget, 0, 2, 0, "walk target has key 2");
    EXPECT_EQ(1, walk.m_iKeyIndex);
    EXPECT_EQ(1.0f, walk.m_fBlend);
}

// K = 5 shows key 0, key 0 + 2, key 0 + 2 + 3, then adds key 4 and ends.
TEST_F(CameraWalkTest, FiveKeysShowKeyZeroThenTheSumsUpToKeyThree)
{
    CQXCameraWalk walk;
    LoadWalk(walk, 5);
    CQXVector eye, target;
    walk.RenderBegin(&eye, &target);
    ExpectVec(eye, 100, 0, 10, "begin");
    EXPECT_EQ(0, walk.RenderProcess(&eye, &target));
    ExpectVec(eye, 102, 0, 10, "step 1 eye");
    ExpectVec(target, 0, 2, 0, "step 1 target");
    EXPECT_EQ(2, walk.m_iKeyIndex);
    EXPECT_EQ(0, walk.RenderProcess(&eye, &target));
    ExpectVec(eye, 105, 0, 10, "step 2 eye");
    ExpectVec(target, 0, 5, 0, "step 2 target");
    EXPECT_EQ(1, walk.RenderProcess(&eye, &target));
    ExpectVec(eye, 105, 0, 10, "the last key is not shown");
    ExpectVec(*walk.m_pWalkPos, 109, 0, 10, "walk camera has key 4");
    EXPECT_EQ(1.0f, walk.m_fBlend);
}

// From the walk's end the blend takes ten calls, the saved camera's weight
// growing by a tenth each time; the eleventh puts the saved camera back and
// answers 1.
TEST_F(CameraWalkTest, TheBlendBackTakesTenStepsAndTheEleventhCallEndsIt)
{
    CQXCameraWalk walk;
    LoadWalk(walk, 3);
    CQXVector eye(0, 0, 0), target(10, 10, 10);
    walk.RenderBegin(&eye, &target);
    ASSERT_EQ(1, walk.RenderProcess(&eye, &target));
    // walk camera (102, 0, 10) -> (0, 2, 0); saved (0, 0, 0) -> (10, 10, 10)
    for (int step = 1; step <= 10; step++) {
        ASSERT_EQ(0, walk.RenderEnd(&eye, &target)) << step;
        const float w = 0.1f * step;   // weight of the saved camera
        ExpectVec(eye, 102 * (1 - w), 0, 10 * (1 - w), "blend eye");
        ExpectVec(target, 10 * w, 2 * (1 - w) + 10 * w, 10 * w, "blend target");
    }
    EXPECT_LT(walk.m_fBlend, 0.0f);
    EXPECT_EQ(1, walk.RenderEnd(&eye, &target));
    EXPECT_EQ(0.0f, eye.x);
    EXPECT_EQ(0.0f, eye.z);
    EXPECT_EQ(10.0f, target.x);
    // Nothing more to do: answers 0 and leaves the camera alone.
    eye = CQXVector(7, 7, 7);
    EXPECT_EQ(0, walk.RenderEnd(&eye, &target));
    ExpectVec(eye, 7, 7, 7, "after the end");
}

TEST_F(CameraWalkTest, RenderEndBeforeAnyWalkEndedChangesNothing)
{
    CQXCameraWalk walk;
    LoadWalk(walk, 5);
    CQXVector eye(1, 2, 3), target(4, 5, 6);
    EXPECT_EQ(0, walk.RenderEnd(&eye, &target));
    ExpectVec(eye, 1, 2, 3, "eye");
    walk.RenderBegin(&eye, &target);
    EXPECT_EQ(0, walk.RenderEnd(&eye, &target));
    ExpectVec(eye, 100, 0, 10, "eye after begin");
    ExpectVec(target, 0, 0, 0, "target after begin");
}

// The game's loop on a long script: the walk, then the blend back while the
// walk camera moves on from key 2, ending on the saved camera.
TEST_F(CameraWalkTest, TheIntroLoopOnALongScriptEndsOnTheSavedCamera)
{
    CQXCameraWalk walk;
    LoadWalk(walk, 20);
    CQXVector eye(-5, -6, -7), target(1, 1, 1);
    walk.RenderBegin(&eye, &target);
    // 18 frames of walk (keys 2 to 19; the last one ends the walk and makes
    // the first blend step), 9 more blend frames and the one that ends it.
    EXPECT_EQ(18 + 10, PlayIntro(walk, eye, target));
    ExpectVec(eye, -5, -6, -7, "eye");
    ExpectVec(target, 1, 1, 1, "target");
}

// Short scripts end their walk every few frames; the blend back keeps its
// course instead of starting over, so the intro ends (it would loop for
// ever with twelve keys or fewer).
TEST_F(CameraWalkTest, TheIntroLoopOnShortScriptsEnds)
{
    const int keyCounts[] = { 0, 1, 2, 3, 5, 12, 13 };
    for (int k : keyCounts) {
        CQXCameraWalk walk;
        LoadWalk(walk, k);
        CQXVector eye(-5, -6, -7), target(1, 1, 1);
        walk.RenderBegin(&eye, &target);
        const int walkSteps = k >= 3 ? k - 2 : 1;
        EXPECT_EQ(walkSteps + 10, PlayIntro(walk, eye, target)) << k << " keys";
        ExpectVec(eye, -5, -6, -7, "eye");
        ExpectVec(target, 1, 1, 1, "target");
    }
}

// Fewer than three keys: the first step ends the walk without applying a
// key; key 0 (when there is one) stays on show.
TEST_F(CameraWalkTest, FewerThanThreeKeysEndTheWalkAtTheFirstStep)
{
    for (int k = 0; k < 3; k++) {
        CQXCameraWalk walk;
        LoadWalk(walk, k);
        CQXVector eye(1, 2, 3), target(4, 5, 6);
        walk.RenderBegin(&eye, &target);
        if (k == 0)
            ExpectVec(eye, 1, 2, 3, "no key 0: camera stays");
        else
            ExpectVec(eye, 100, 0, 10, "key 0");
        const CQXVector shown = eye;
        EXPECT_EQ(1, walk.RenderProcess(&eye, &target)) << k;
        ExpectVec(*walk.m_pWalkPos, shown.x, shown.y, shown.z, "no key applied");
        EXPECT_EQ(1.0f, walk.m_fBlend);
    }
}

// A walk object without scripts still answers the walk calls.
TEST_F(CameraWalkTest, AWalkWithoutScriptsLeavesTheCameraAlone)
{
    WriteFile("none.cam", "*SCRIPT_CAMERA_NUM 0");
    CQXCameraWalk walk;
    ASSERT_EQ(1, walk.Load("none.cam"));
    EXPECT_EQ(0, walk.GetCameraLength());
    walk.SetCameraIndex(3);
    CQXVector eye(1, 2, 3), target(4, 5, 6);
    EXPECT_EQ(1, walk.RenderBegin(&eye, &target));
    EXPECT_EQ(11, PlayIntro(walk, eye, target));
    ExpectVec(eye, 1, 2, 3, "eye");
    ExpectVec(target, 4, 5, 6, "target");

    CQXCameraWalk fresh;   // never loaded
    EXPECT_EQ(1, fresh.RenderBegin(&eye, &target));
    EXPECT_EQ(1, fresh.RenderProcess(&eye, &target));
}

TEST_F(CameraWalkTest, RenderBeginRestartsAWalkAndClearSettingDropsAPendingBlend)
{
    CQXCameraWalk walk;
    LoadWalk(walk, 5);
    CQXVector eye, target;
    walk.RenderBegin(&eye, &target);
    walk.RenderProcess(&eye, &target);
    walk.RenderProcess(&eye, &target);
    ASSERT_EQ(1, walk.RenderProcess(&eye, &target));
    walk.ClearSetting();
    EXPECT_EQ(1, walk.m_iKeyIndex);
    EXPECT_EQ(0.0f, walk.m_fBlend);
    EXPECT_EQ(0, walk.RenderEnd(&eye, &target));

    CQXVector eye2(9, 9, 9), target2(8, 8, 8);
    walk.RenderBegin(&eye2, &target2);
    ExpectVec(eye2, 100, 0, 10, "restart shows key 0");
    EXPECT_EQ(0, walk.RenderProcess(&eye2, &target2));
    ExpectVec(eye2, 102, 0, 10, "then key 2");
}

}   // namespace
