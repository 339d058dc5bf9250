// End-to-end tests of the program Dorvane: it runs headless (SDL's
// offscreen video and dummy audio drivers) in a temporary directory with
// no asset tree, for a fixed number of frames, and is closed as a player
// would close it: QX_AUTOCLOSE_FRAMES makes it press Escape through its
// window's key events after that many frames. One run is on the
// demonstration tree the build writes, through the boot into the attract
// cycle, and must say nothing about any file of it.
#include "AsNobody.h"
#include "DemoTreeLines.h"
#include "TempDir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// The outcome of one run of the program.
struct RunResult {
    bool exited = false;   // ended by itself within the time limit
    int code = -1;         // its exit code
    std::string errors;    // what it wrote on stderr
};

// The whole environment with extra laid over it: NAME=value sets a
// variable, a NAME alone takes it out.
static std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) {
        const std::string s(*e);
        bool replaced = false;
        for (const std::string& x : extra) {
            const std::string name = x.substr(0, x.find('='));
            replaced = replaced || s.compare(0, name.size() + 1, name + "=") == 0;
        }
        if (!replaced) env.push_back(s);
    }
    for (const std::string& x : extra)
        if (x.find('=') != std::string::npos) env.push_back(x);
    return env;
}

// Runs the program in the working directory with the given extra
// environment (NAME=value each), stderr into a file, for at most 60 s.
static RunResult RunDorvane(const std::vector<std::string>& extra)
{
    std::vector<std::string> env = EnvironmentWith(extra);
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(&s[0]);
    envp.push_back(nullptr);

    std::string exe = DORVANE_EXE;
    char* argv[] = {&exe[0], nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    RunResult run;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return run;

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            qxt_ReadFile("stderr.txt", run.errors);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.exited = WIFEXITED(status);
    run.code = run.exited ? WEXITSTATUS(status) : -1;
    qxt_ReadFile("stderr.txt", run.errors);
    return run;
}

// Runs the program as RunDorvane does, but as the unprivileged user of
// qxt_RunAsNobody.
static RunResult RunDorvaneAsNobody(const std::vector<std::string>& extra)
{
    std::vector<std::string> env = EnvironmentWith(extra);
    RunResult run;
    run.code = qxt_RunAsNobody(
        [&env] {
            std::vector<char*> envp;
            for (std::string& s : env) envp.push_back(&s[0]);
            envp.push_back(nullptr);
            std::string exe = DORVANE_EXE;
            char* argv[] = {&exe[0], nullptr};
            const int out = open("/dev/null", O_WRONLY);
            if (out >= 0) dup2(out, 1);
            execve(exe.c_str(), argv, envp.data());
            return 127;
        },
        "stderr.txt");
    run.exited = run.code >= 0;
    qxt_ReadFile("stderr.txt", run.errors);
    return run;
}

// The headless drivers.
static const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};

// kHeadless plus more.
static std::vector<std::string> Headless(std::vector<std::string> more)
{
    more.insert(more.begin(), kHeadless.begin(), kHeadless.end());
    return more;
}

class DorvaneRun : public TempDirTest {
protected:
    // Lets the program write its default settings, then writes them back
    // with the 32-bit field at offset set to value.
    void WriteDefaultSettingsWith(size_t offset, uint32_t value)
    {
        const RunResult made = RunDorvane(Headless({"QX_AUTOCLOSE_FRAMES=1"}));
        ASSERT_TRUE(made.exited && made.code == 0) << made.errors;
        std::string cfg = ReadFile("x.cfg");
        ASSERT_EQ(cfg.size(), 1153u);
        std::memcpy(&cfg[offset], &value, 4);
        WriteFile("x.cfg", cfg);
    }
};

TEST_F(DorvaneRun, RunsFramesHeadlessClosesOnEscapeAndWritesTheSettings)
{
    const RunResult run = RunDorvane(Headless({"QX_AUTOCLOSE_FRAMES=30"}));
    ASSERT_TRUE(run.exited) << run.errors;
    EXPECT_EQ(run.code, 0) << run.errors;
    EXPECT_EQ(ReadFile("x.cfg").size(), 1153u);
}

TEST_F(DorvaneRun, KeepsTheSettingsItFound)
{
    // A settings file of defaults with 77 coins counted: loaded at start,
    // saved at close with the count unchanged.
    const uint32_t coins = 77;
    ASSERT_NO_FATAL_FAILURE(WriteDefaultSettingsWith(40, coins));
    const std::string cfg = ReadFile("x.cfg");

    const RunResult run = RunDorvane(Headless({"QX_AUTOCLOSE_FRAMES=5"}));
    ASSERT_TRUE(run.exited) << run.errors;
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(ReadFile("x.cfg"), cfg);
}

// Settings the program's user cannot read (mode 000) are not lost: the
// game says so with the reason, runs on the defaults and leaves the file
// as it is, through the power-on calibration's save and both saves of the
// close.
TEST_F(DorvaneRun, UnreadableSettingsAreReportedAndKept)
{
    qxt_OpenToNobody(m_dir);
    const uint32_t coins = 4321;
    ASSERT_NO_FATAL_FAILURE(WriteDefaultSettingsWith(40, coins));
    const std::string cfg = ReadFile("x.cfg");
    chmod("x.cfg", 0000);

    const RunResult run = RunDorvaneAsNobody(Headless({"QX_AUTOCLOSE_FRAMES=200"}));
    chmod("x.cfg", 0644);
    ASSERT_TRUE(run.exited) << run.errors;
    EXPECT_EQ(run.code, 0) << run.errors;
    EXPECT_EQ(ReadFile("x.cfg"), cfg);
    EXPECT_NE(run.errors.find("x.cfg: cannot be read: Permission denied"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("x.cfg: settings not saved"), std::string::npos) << run.errors;
}

TEST_F(DorvaneRun, WithoutAWindowItSaysSoAndEndsAtOnce)
{
    // No GL library: the window cannot be made.
    const RunResult run = RunDorvane(Headless({"SDL_VIDEO_EGL_DRIVER=no-such-libEGL.so",
                                               "SDL_VIDEO_GL_DRIVER=no-such-libGL.so"}));
    ASSERT_TRUE(run.exited) << run.errors;
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.errors.find("The game window cannot be opened"), std::string::npos) << run.errors;
    EXPECT_TRUE(ReadFile("x.cfg").empty());
}

TEST_F(DorvaneRun, OnTheDemonstrationTreeTheBootAndTheAttractSayNothing)
{
    ASSERT_TRUE(qxt_LinkDemoTree(QX_DEMO_TREE)) << "no demonstration tree at " << QX_DEMO_TREE;
    // 900 frames: the boot screens, the title and the how-to-play.
    const RunResult run = RunDorvane(Headless({"QX_AUTOCLOSE_FRAMES=900"}));
    ASSERT_TRUE(run.exited) << run.errors;
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(ReadFile("x.cfg").size(), 1153u);
    std::vector<std::string> notYet;
    std::vector<std::string> tolerated;
    for (const std::string& fault : qxt_DemoTreeFaults(qxt_Lines(run.errors), notYet, tolerated)) ADD_FAILURE() << fault;
    for (const std::string& family : notYet) std::cout << "not generated or not complete yet: " << family << "\n";
    for (const std::string& line : tolerated) std::cout << "let pass: " << line << "\n";
}

// With no display and no SDL_VIDEODRIVER asking for a stand-in, the game
// does not run unseen on SDL's offscreen driver: it says that no display
// could be opened, with SDL's reason, and fails at once.
TEST_F(DorvaneRun, WithoutADisplayItSaysSoAndFails)
{
    const RunResult run =
        RunDorvane({"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "SDL_AUDIODRIVER=dummy", "QX_AUTOCLOSE_FRAMES=5"});
    ASSERT_TRUE(run.exited) << run.errors;
    EXPECT_EQ(run.code, 1) << run.errors;
    EXPECT_NE(run.errors.find("The game window cannot be opened: no display could be opened: "), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("not available"), std::string::npos) << run.errors;   // SDL's reason
    EXPECT_TRUE(ReadFile("x.cfg").empty());
}

// Starts the program in the working directory with the given extra
// environment, stderr into errFile, and answers its process id without
// waiting for it (0 when it could not be started).
static pid_t StartDorvane(const std::vector<std::string>& extra, const char* errFile)
{
    std::vector<std::string> env = EnvironmentWith(extra);
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(&s[0]);
    envp.push_back(nullptr);
    std::string exe = DORVANE_EXE;
    char* argv[] = {&exe[0], nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

// Waits up to 30 s for the file to hold text; false when it never did.
static bool WaitForText(const char* file, const std::string& text)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string now;
    while (std::chrono::steady_clock::now() < deadline) {
        now.clear();
        qxt_ReadFile(file, now);
        if (now.find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// One program per directory. While one runs (it has loaded x.cfg: its
// out-of-range volume is reported), a second one started there says so,
// naming the directory, and ends with status 1 before it touches x.cfg:
// it says nothing about the file, and a leftover of a killed save beside
// it, which any start's load removes, stays. The lock goes with the first
// program when it is killed: the next start runs and loads x.cfg.
TEST_F(DorvaneRun, ASecondProgramInTheSameDirectoryEndsBeforeTouchingTheSettings)
{
    const uint32_t badVolume = 101;
    ASSERT_NO_FATAL_FAILURE(WriteDefaultSettingsWith(4, badVolume));
    const std::string cfg = ReadFile("x.cfg");
    const std::string said = "x.cfg: volume 101 is out of range";

    const pid_t first = StartDorvane(Headless({"QX_AUTOCLOSE_FRAMES=1000000"}), "first.txt");
    ASSERT_GT(first, 0);
    const bool loaded = WaitForText("first.txt", said);
    if (!loaded) kill(first, SIGKILL);
    ASSERT_TRUE(loaded) << ReadFile("first.txt");
    WriteFile("x.cfg.tmp.stale1", "left by a killed save");

    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const RunResult second = RunDorvane(Headless({"QX_AUTOCLOSE_FRAMES=5"}));
    EXPECT_TRUE(second.exited);
    EXPECT_EQ(second.code, 1);
    EXPECT_EQ(second.errors, "Dorvane: another Dorvane already runs in \"" + std::string(cwd) +
                                 "\"; this one ends and leaves x.cfg to it\n");
    EXPECT_EQ(ReadFile("x.cfg"), cfg);
    EXPECT_EQ(ReadFile("x.cfg.tmp.stale1"), "left by a killed save");

    kill(first, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    const RunResult next = RunDorvane(Headless({"QX_AUTOCLOSE_FRAMES=5"}));
    ASSERT_TRUE(next.exited) << next.errors;
    EXPECT_EQ(next.code, 0) << next.errors;
    EXPECT_NE(next.errors.find(said), std::string::npos) << next.errors;
    EXPECT_FALSE(std::filesystem::exists("x.cfg.tmp.stale1"));
    EXPECT_EQ(ReadFile("x.cfg").size(), 1153u);
}

// x.cfg a named pipe: the start does not wait in its open; the game says
// what x.cfg is, runs on the defaults and closes leaving the pipe a pipe.
TEST_F(DorvaneRun, SettingsThatAreANamedPipeNeitherBlockTheStartNorAreSavedOver)
{
    ASSERT_EQ(mkfifo("x.cfg", 0644), 0);
    const RunResult run = RunDorvane(Headless({"QX_AUTOCLOSE_FRAMES=5"}));
    ASSERT_TRUE(run.exited) << run.errors;
    EXPECT_EQ(run.code, 0) << run.errors;
    EXPECT_NE(run.errors.find("x.cfg: cannot be read: it is a named pipe, not a regular file"), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("x.cfg: settings not saved"), std::string::npos) << run.errors;
    struct stat st;
    ASSERT_EQ(lstat("x.cfg", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
