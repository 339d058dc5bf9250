// The soak run of tools/soak, disabled in the test runs: the game program
// in-process, paced to real time, playing game after game on the board's
// scripted input with an attract cycle between them, for QX_SOAK_MINUTES
// minutes; its resident memory goes to QX_SOAK_LOG once a minute. It runs
// in QX_SOAK_DIR when that names an asset tree (which it then changes: the
// settings file, the ranking), else on the small asset tree.
#include "GameDriver.h"

#include <chrono>
#include <cstdlib>
#include <string>

class SoakTest : public GameDriverTest {
protected:
    // A line to the log, flushed at once (the run may be stopped any time).
    void Note(const std::string& line)
    {
        if (m_log == nullptr) return;
        std::fprintf(m_log, "%s\n", line.c_str());
        std::fflush(m_log);
    }

    // A sample when a minute has passed since the last one.
    void Sample(bool force = false)
    {
        const auto now = std::chrono::steady_clock::now();
        if (!force && now < m_nextSample) return;
        const long minute = std::chrono::duration_cast<std::chrono::minutes>(now - m_start).count();
        char line[160];
        std::snprintf(line, sizeof line, "minute %ld: rss %.1f MB, frames %d, games %d", minute, ResidentMB(),
                      m_nFrames, m_nGames);
        Note(line);
        m_nextSample += std::chrono::minutes(1);
    }

    FILE* m_log = nullptr;
    int m_nGames = 0;
    std::chrono::steady_clock::time_point m_start, m_nextSample;
};

TEST_F(SoakTest, DISABLED_GamesAndAttractCyclesInRealTime)
{
    const char* minutesText = std::getenv("QX_SOAK_MINUTES");
    const long minutes = minutesText ? std::strtol(minutesText, nullptr, 10) : 1;
    const char* logPath = std::getenv("QX_SOAK_LOG");
    m_log = logPath ? std::fopen(logPath, "a") : stdout;
    ASSERT_NE(m_log, nullptr);
    const char* dir = std::getenv("QX_SOAK_DIR");
    if (dir && *dir) {
        ASSERT_EQ(chdir(dir), 0) << dir;
    } else {
        WriteSmallAssetTree();
        ASSERT_FALSE(HasFatalFailure());
    }
    m_bRealTime = true;
    ASSERT_TRUE(Start());
    m_start = m_nextSample = std::chrono::steady_clock::now();
    Sample(true);
    const auto end = m_start + std::chrono::minutes(minutes);
    auto frame = [&] {
        Sample();
        return std::chrono::steady_clock::now() >= end;
    };
    RunUntil([&] { return frame() || g_nBootState == BOOT_GAME; }, 5000);
    while (std::chrono::steady_clock::now() < end && !m_bQuit) {
        // Attract for a while (the logo, the title, the how-to-play and into
        // the recorded runs), then a game.
        RunUntil(frame, 3000);
        if (std::chrono::steady_clock::now() >= end) break;
        if (!PlayedGame()) {
            Note("a game did not run through: boot " + std::to_string(g_nBootState) + " mode " +
                 std::to_string(g_pGameFlow ? g_pGameFlow->m_nMode : 99));
            ADD_FAILURE() << "a game did not run through";
            break;
        }
        m_nGames++;
    }
    Sample(true);
    if (m_log != stdout) std::fclose(m_log);
}
