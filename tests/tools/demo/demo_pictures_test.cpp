// The demonstration tree holds every picture the screens and the head-up
// display open, every font atlas the boot loads and every single model of
// the play objects: each row of the game's tables of them, spelled as the
// game spells it, resolves in the tree the build wrote to a file with
// content; so do the maps with their cameras and option layers, the sky,
// the train and the two recordings the play scene plays back. A file added
// to a table and not written by the generator fails here.
#include "FontFiles.h"
#include "HudPictures.h"
#include "PlayModels.h"
#include "PlayScene.h"
#include "Ranking.h"
#include "ScenePictures.h"
#include "World.h"

#include "PlatformPath.h"   // qxp_ResolvePath

#include "InDemoTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// One table of the game's pictures.
struct PictureTable {
    const char* name;
    const char* const* paths;
    int count;
};

const PictureTable kTables[] = {
    {"scene pictures", g_szScenePictures, SCENE_PICTURE_COUNT},
    {"head-up display pictures", g_szHudPictures, HUD_PICTURE_COUNT},
    {"play models", g_szPlayModels, PLAY_MODEL_COUNT},
    {"font atlases", g_szFontFiles, FONT_FILE_COUNT},
};

using DemoPicturesTest = InDemoTreeTest;

// Expects a file of the game's, spelled as the game spells it, in the tree
// with content.
void ExpectInTree(const std::string& path)
{
    std::string onDisk;
    ASSERT_TRUE(qxp_ResolvePath(path.c_str(), onDisk)) << path << " is not in the tree";
    struct stat st;
    ASSERT_EQ(stat(onDisk.c_str(), &st), 0) << onDisk;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << onDisk;
    EXPECT_GT(st.st_size, 0) << onDisk;
}

}   // namespace

TEST_F(DemoPicturesTest, EveryPictureOfTheTablesIsWritten)
{
    for (const PictureTable& table : kTables) {
        ASSERT_GT(table.count, 0) << table.name;
        for (int i = 0; i < table.count; i++) {
            const char* path = table.paths[i];
            ASSERT_NE(path, nullptr) << table.name << " row " << i;
            std::string onDisk;
            ASSERT_TRUE(qxp_ResolvePath(path, onDisk)) << table.name << ": " << path << " is not in the tree";
            struct stat st;
            ASSERT_EQ(stat(onDisk.c_str(), &st), 0) << onDisk;
            EXPECT_TRUE(S_ISREG(st.st_mode)) << onDisk;
            EXPECT_GT(st.st_size, 0) << onDisk;
        }
    }
}

// Every picture of the five ranking screens, as the ranking puts its paths
// together.
TEST_F(DemoPicturesTest, EveryRankingPictureIsWritten)
{
    for (uint32_t k = 0; k < RANKING_SLOTS; k++) {
        std::vector<std::string> paths = {RankScreenPath(k, RANK_PIC_TITLE)};
        for (uint32_t i = 0; i < RANKING_SLOTS; i++) {
            paths.push_back(RankScreenPath(k, RANK_PIC_PORTRAIT, i));
            paths.push_back(RankScreenPath(k, RANK_PIC_MARK, i));
        }
        for (const std::string& path : paths) {
            std::string onDisk;
            ASSERT_TRUE(qxp_ResolvePath(path.c_str(), onDisk)) << path << " is not in the tree";
            struct stat st;
            ASSERT_EQ(stat(onDisk.c_str(), &st), 0) << onDisk;
            EXPECT_GT(st.st_size, 0) << onDisk;
        }
    }
}

// The rows name different files: two rows with one path would let a
// missing picture hide behind another.
TEST_F(DemoPicturesTest, NoTwoRowsNameOneFile)
{
    for (const PictureTable& table : kTables)
        for (int i = 0; i < table.count; i++)
            for (int j = i + 1; j < table.count; j++) {
                std::string a, b;
                ASSERT_TRUE(qxp_ResolvePath(table.paths[i], a)) << table.paths[i];
                ASSERT_TRUE(qxp_ResolvePath(table.paths[j], b)) << table.paths[j];
                EXPECT_NE(a, b) << table.name << " rows " << i << " and " << j;
            }
}

// Every file the world loads for its three maps, its sky and its train, and
// the recordings of the attract runs.
TEST_F(DemoPicturesTest, EveryWorldFileAndRecordingIsWritten)
{
    for (const MapFiles_t& files : g_aMapFiles) {
        ExpectInTree(std::string(g_szMapDirectory) + files.map);
        ExpectInTree(std::string(g_szMapDirectory) + files.camera);
        ASSERT_NE(files.options[0], nullptr) << files.map;
        for (int layer = 0; layer < WORLD_LAYER_MAX && files.options[layer] != nullptr; layer++)
            ExpectInTree(std::string(g_szMapDirectory) + files.options[layer]);
    }
    ExpectInTree(g_szSkyFile);
    ExpectInTree(g_szTrainFile);
    ExpectInTree(g_szHowToHistoryFile);
    ExpectInTree(g_szDemoHistoryFile);
}
