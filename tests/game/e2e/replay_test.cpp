// End-to-end test that a game rides the same way in every process: the same
// short game on the demonstration tree (a coin, START, the select screen,
// stage 1 ridden by the autopilot until two deliveries are done or 1500
// frames have passed) is played in two new processes of this program, one
// with its frames back to back, the other riding paced to the wall clock, and
// both must ride the same frames to the same score, time, place and state.
// Anything the game reads from the wall clock or the machine's speed (a
// sound on a real device, a timer, a thread) would make them part.
#include "WholeGameDriver.h"

#include "QXMathTable.h"   // where the random stream stands

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Where the game's course is written when this program runs as one of the
// two processes (unset: the case plays the game and writes nothing).
const char* const kCourseFile = "QX_REPLAY_COURSE";
// Set: the ride's frames are paced to the wall clock, one every 16 ms.
const char* const kPaced = "QX_REPLAY_PACED";

// This program run again with only the game's case, its course written to
// path, its frames back to back or paced; answers its exit status. The
// child's environment is made before the fork, so the child only execs.
int RunCaseInNewProcess(const std::string& path, bool paced)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; e++) {
        const std::string var(*e);
        if (var.rfind(std::string(kCourseFile) + "=", 0) != 0 && var.rfind(std::string(kPaced) + "=", 0) != 0)
            env.push_back(var);
    }
    env.push_back(std::string(kCourseFile) + "=" + path);
    if (paced) env.push_back(std::string(kPaced) + "=1");
    std::vector<char*> envp;
    for (std::string& var : env) envp.push_back(&var[0]);
    envp.push_back(nullptr);
    std::string name = "replay", filter = "--gtest_filter=Replay.AShortGameOfStageOne";
    char* argv[] = {&name[0], &filter[0], nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        execve("/proc/self/exe", argv, envp.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}   // namespace

class Replay : public WholeGameTest {
protected:
    // The game's course every 100 frames of the ride and at its end.
    void Note()
    {
        std::ostringstream s;
        s << "frame " << m_nRideFrames << " pos " << g_vPlayerPos.x << " " << g_vPlayerPos.y << " "
          << g_vPlayerPos.z << " heading " << g_fHeading << " speed " << g_fSpeed << " score "
          << g_pPlayScene->m_nScore << " time " << g_pPlayScene->m_nTimeLeft << " deliveries "
          << g_pPlayScene->m_nDeliveries << " state " << g_pPlayScene->m_nPlayState << " rider "
          << GetRiderState() << " random " << g_MathTable.m_nIndex << "\n";
        m_sCourse += s.str();
    }

    void RideFrame(Autopilot& pilot) override
    {
        WholeGameTest::RideFrame(pilot);
        if (m_nRideFrames % 100 == 0) Note();
    }

    std::string m_sCourse;
};

TEST_F(Replay, AShortGameOfStageOne)
{
    BootOnTree(QX_DEMO_TREE);
    if (HasFatalFailure()) return;
    PayAndStart();
    if (HasFatalFailure()) return;
    Select(SARRIK_KEY_LSELECT, 0);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([] { return g_pPlayScene->m_bIntroWalk == 0; }, 3000)) << Log();
    if (std::getenv(kPaced) != nullptr) {
        m_bRealTime = true;
        m_next = std::chrono::steady_clock::now();
    }
    RideStage([] { return g_pPlayScene->m_nDeliveries >= 2 && g_pPlayScene->m_bTally == 0; }, 1500);
    Note();
    const char* path = std::getenv(kCourseFile);
    if (path != nullptr) {
        FILE* f = std::fopen(path, "w");
        ASSERT_NE(f, nullptr);
        std::fputs(m_sCourse.c_str(), f);
        std::fclose(f);
    }
    Close();
}

// The same game in two new processes rides the same course, the one with
// its frames back to back, the other as slow as the game runs on the
// cabinet.
TEST_F(Replay, TheSameGameRidesTheSameWayInTwoProcesses)
{
    if (std::getenv(kCourseFile) != nullptr) GTEST_SKIP() << "run as one of the two processes";
    const std::string first = m_dir + "/first.txt", second = m_dir + "/second.txt";
    ASSERT_EQ(RunCaseInNewProcess(first, false), 0);
    ASSERT_EQ(RunCaseInNewProcess(second, true), 0);
    const std::string a = ReadFile("first.txt"), b = ReadFile("second.txt");
    ASSERT_FALSE(a.empty()) << "the first process wrote no course";
    EXPECT_NE(a.find("frame 100 "), std::string::npos) << "the ride never got going:\n"
                                                       << a;
    EXPECT_EQ(a, b);
    std::cout << "the last of the course: " << a.substr(a.rfind("frame ")) << std::flush;
}
