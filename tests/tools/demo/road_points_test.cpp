// The road network's point data and its generator: the committed
// game/play/RoadPoints.cpp is exactly what the generator writes from the
// roads' paths, and the generator replaces a file only with a whole one.
#include "RoadLayout.h"

#include "RoadNetwork.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

}   // namespace

TEST(RoadPointsSource, TheCommittedFileIsWhatTheGeneratorWrites)
{
    std::string committed;
    ASSERT_TRUE(qxt_ReadFile(QX_ROAD_POINTS_FILE, committed)) << QX_ROAD_POINTS_FILE;
    const std::string written = qxd_RoadPointsSource();
    // The first line that differs, to say where.
    size_t at = 0, line = 1;
    while (at < committed.size() && at < written.size() && committed[at] == written[at]) line += committed[at++] == '\n';
    EXPECT_EQ(committed.size(), written.size());
    EXPECT_TRUE(committed == written) << "game/play/RoadPoints.cpp differs from the generator's text at line " << line
                                      << "; run qx_road_points game/play/RoadPoints.cpp";
}

TEST(RoadPointsSource, TheGeneratedPolylinesAreTheOnesTheGameHolds)
{
    // The game's tables come from the committed file: road by road, the same
    // points as the generator's own polylines (to the file's two decimals).
    for (int road = 0; road < TRAFFIC_ROAD_COUNT; road++) {
        const std::vector<qxd_RoadPoint> line = qxd_RoadPolyline(road);
        const float* p = g_aTrafficSegments[road].points;
        ASSERT_EQ(CountTrafficPoints(p), line.size()) << "road " << road;
        for (size_t k = 0; k < line.size(); k++) {
            EXPECT_NEAR(p[3 * k], line[k].x, 0.006) << "road " << road << " point " << k;
            EXPECT_NEAR(p[3 * k + 1], line[k].y, 0.006) << "road " << road << " point " << k;
            EXPECT_NEAR(p[3 * k + 2], line[k].z, 0.0006) << "road " << road << " point " << k;
        }
    }
}

class RoadPointsFile : public TempDirTest {};

TEST_F(RoadPointsFile, WritingReplacesTheFileWholeAndLeavesNoTemporary)
{
    WriteFile("RoadPoints.cpp", "old contents\n");
    ASSERT_TRUE(qxd_WriteRoadPointsFile("RoadPoints.cpp"));
    EXPECT_EQ(ReadFile("RoadPoints.cpp"), qxd_RoadPointsSource());
    EXPECT_FALSE(Exists("RoadPoints.cpp.new"));
}

TEST_F(RoadPointsFile, AFailedWriteLeavesTheOldFileAsItWas)
{
    // The temporary file cannot be made in a directory that is missing; a
    // directory in the way of the rename keeps the old file too.
    EXPECT_FALSE(qxd_WriteRoadPointsFile("missing/RoadPoints.cpp"));
    EXPECT_FALSE(Exists("missing"));
    MakeDir("RoadPoints.cpp/inside");
    EXPECT_FALSE(qxd_WriteRoadPointsFile("RoadPoints.cpp"));
    EXPECT_TRUE(Exists("RoadPoints.cpp/inside"));
    EXPECT_FALSE(Exists("RoadPoints.cpp.new"));
}
