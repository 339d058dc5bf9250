// GameDriver.h: the game-cycle fixture's steps for long runs: whole attract
// cycles and whole paid games, and the process's resident memory.
#ifndef QX_TEST_E2E_GAMEDRIVER_H
#define QX_TEST_E2E_GAMEDRIVER_H

#include "GameCycleFixture.h"
#include "SmallAssetTree.h"

#include <unistd.h>

#include <cstdio>

// Resident memory of this process in MB (the second field of statm).
inline double ResidentMB()
{
    long pages = 0, resident = -1;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return -1;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
    std::fclose(f);
    return resident < 0 ? -1 : resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class GameDriverTest : public GameCycleTest {
protected:
    // The attract cycle from its logo to its next logo (through the title,
    // the how-to-play, the recorded runs and the demonstration games).
    bool AttractCycle()
    {
        if (!RunUntil([] { return g_pGameFlow->m_nAttractState != ATTRACT_LOGO; }, 5000)) return false;
        return RunUntil([] { return g_pGameFlow->m_nAttractState == ATTRACT_LOGO; }, 40000);
    }

    // A paid game from the attract: coin and START, the how-to-play
    // skipped, the select screen left to its countdowns, stage 1 pedalled
    // until its time runs out (ride >= 0: after ride frames its time is cut
    // to its last second), the continue countdown run out, and back to the
    // attract.
    bool PlayedGame(int ride = -1)
    {
        Press(SARRIK_KEY_COIN);
        Press(SARRIK_KEY_START);
        if (!RunUntil([] { return g_pGameFlow->m_nMode == FLOW_GAME; }, 600)) return false;
        RunFrames(5);
        Press(SARRIK_KEY_START);
        if (!RunUntil([] { return g_pGameFlow->m_nGameState == GAME_STAGE; }, 5000, Pedal)) return false;
        if (ride >= 0) {
            RunFrames(ride, Pedal);
            if (g_pPlayScene->m_nPlayState != PLAYSTATE_PLAY) return false;
            g_pPlayScene->m_nTimeLeft = 1;
        }
        const int limit = (g_pPlayScene->m_nPlayTime + 10) * 1000 / 16;
        if (!RunUntil([] { return g_pPlayScene->m_nPlayState != PLAYSTATE_PLAY; }, limit, Pedal)) return false;
        return RunUntil([] { return g_pGameFlow->m_nMode == FLOW_ATTRACT; }, 60 * 1000 / 16);
    }
};

#endif
