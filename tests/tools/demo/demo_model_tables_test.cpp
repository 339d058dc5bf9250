// The demonstration tree holds every model of the game's model tables: each
// row's file in its table's directory, as the loader puts them together,
// resolves in the tree the build wrote to a file with content. A row added
// to a table and not written by the generator fails here.
#include "People.h"
#include "Player.h"
#include "Props.h"
#include "SelectScene.h"
#include "TitleScene.h"
#include "TriggerCars.h"

#include "PlatformPath.h"   // qxp_ResolvePath

#include "InDemoTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// One table of models: its rows' files and the directory they lie in.
struct ModelTable {
    std::string name;
    const char* directory;
    std::vector<const char*> files;
};

std::vector<const char*> Files(const ModelEntry_t* rows, size_t count)
{
    std::vector<const char*> files;
    for (size_t i = 0; i < count; i++) files.push_back(rows[i].file);
    return files;
}

std::vector<ModelTable> Tables()
{
    std::vector<ModelTable> tables = {
        {"title parade", g_szTitleParadeDirectory, Files(g_TitleSubCharacters, TITLE_PARADE_CHARACTERS)},
        {"select backgrounds", g_szSelectDirectory, Files(g_SelectBackgrounds, SELECT_CHARACTERS)},
        {"select characters", g_szSelectCharacterDirectory, Files(g_SelectCharacters, SELECT_CHARACTERS)},
        {"select feet", g_szSelectDirectory, Files(g_SelectFeet, SELECT_CHARACTERS)},
        {"cars", g_szCarDirectory, Files(g_aCarModels, CAR_MODEL_COUNT)},
        {"people", g_szPeopleDirectory, Files(g_aPeopleModels, PEOPLE_MODEL_COUNT)},
        {"trees", g_szPropDirectory, Files(g_aTreeModels, PROPS_TREE_ROWS)},
        {"items", g_szPropDirectory, Files(g_aItemModels, PROPS_ITEM_ROWS)},
        {"street objects", g_szPropDirectory, Files(g_aStreetModels, PROPS_STREET_ROWS)},
        {"landmarks", g_szPropDirectory, Files(g_aLandmarkModels, PROPS_LANDMARK_ROWS)},
    };
    for (int c = 0; c < PLAYER_CHARACTERS; c++)
        tables.push_back({"rider " + std::to_string(c), g_szPlayerModelDirectory, Files(g_apPlayerModels[c], 2)});
    ModelTable effects{"item effects", g_szPropDirectory, {}};
    for (const ItemEffect_t& e : g_aItemEffects) effects.files.push_back(e.file);
    tables.push_back(effects);
    return tables;
}

using DemoModelTablesTest = InDemoTreeTest;

}   // namespace

TEST_F(DemoModelTablesTest, EveryRowOfEveryTableIsWritten)
{
    for (const ModelTable& table : Tables()) {
        ASSERT_FALSE(table.files.empty()) << table.name;
        for (const char* file : table.files) {
            ASSERT_NE(file, nullptr) << table.name;
            const std::string path = std::string(table.directory) + file;
            std::string onDisk;
            ASSERT_TRUE(qxp_ResolvePath(path.c_str(), onDisk)) << table.name << ": " << path << " is not in the tree";
            struct stat st;
            ASSERT_EQ(stat(onDisk.c_str(), &st), 0) << onDisk;
            EXPECT_TRUE(S_ISREG(st.st_mode)) << onDisk;
            EXPECT_GT(st.st_size, 0) << onDisk;
        }
    }
}
