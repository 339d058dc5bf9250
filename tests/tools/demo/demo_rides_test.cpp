// The recorded rides of the demonstration tree: without a city the runs get
// the plain ride (the pedals in turn, the wheel swinging gently about its
// centre); with one, the game rides both runs in this process under the
// autopilot, and the files hold what each run took, a record a frame, while
// the tree is left without the game's own files.
#include "DemoAssets.h"

#include "HistoryWriter.h"
#include "PlayWorldWriter.h"
#include "RiderWriter.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// The six bytes and repeat of record k of a ".his" file.
qxt_HisRecord RecordOf(const std::string& his, size_t k)
{
    qxt_HisRecord r = {};
    std::memcpy(&r, &his[4 + 8 * k], 8);
    return r;
}

// Whether a path exists.
bool Exists(const char* path)
{
    struct stat st;
    return lstat(path, &st) == 0;
}

}   // namespace

class DemoRidesTest : public TempDirTest {};

TEST_F(DemoRidesTest, WithoutACityBothRunsGetThePlainRide)
{
    ASSERT_TRUE(qxd_WriteRides());
    for (const char* path : {"history/howtogame.his", "history/demogame.his"}) {
        const std::string his = ReadFile(path);
        ASSERT_EQ(his.size(), 4u + 8u * 2400u) << path;
        int strokes = 0, low = 255, high = 0;
        for (size_t k = 0; k < 2400; k++) {
            const qxt_HisRecord r = RecordOf(his, k);
            EXPECT_EQ(r.repeat, 0u);
            EXPECT_EQ(r.brake, 0u);
            strokes += r.lStep + r.rStep;
            low = std::min<int>(low, r.handle);
            high = std::max<int>(high, r.handle);
        }
        EXPECT_EQ(strokes, 1200);   // two frames of each foot in every eight
        EXPECT_LT(low, 0x80);       // the wheel swings both ways, gently
        EXPECT_GT(high, 0x80);
        EXPECT_GE(low, 0x70);
        EXPECT_LE(high, 0x90);
    }
}

TEST_F(DemoRidesTest, WithACityTheRunsAreRiddenAndTheTreeKeepsNoGameFiles)
{
    qxt_WritePlayWorld();
    qxt_WriteRiderModels();
    ASSERT_TRUE(qxd_WriteRides());
    EXPECT_FALSE(Exists("x.cfg"));
    EXPECT_FALSE(Exists(".Quaxvle3D Engine"));
    for (const char* path : {"history/howtogame.his", "history/demogame.his"}) {
        const std::string his = ReadFile(path);
        ASSERT_EQ(his.size(), 4u + 8u * 2400u) << path;
        // The autopilot's own wheel: it holds the rider's heading, not the
        // plain ride's swing.
        bool swinging = false;
        for (size_t k = 0; k < 2400; k++) {
            const qxt_HisRecord r = RecordOf(his, k);
            const int plain = 0x80 + static_cast<int>(std::lrint(10.0 * std::sin(2.0 * M_PI * k / 900.0)));
            swinging = swinging || r.handle != plain;
        }
        EXPECT_TRUE(swinging) << path;
    }
}
