// The whole demonstration tree, written again by the generator program (a
// process of its own, as tools/make-demo-assets runs it) beside the one the
// build wrote: the same files with the same bytes, so a change to the
// generator shows as a difference in the tree.
#include "TempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

// Every file under dir, by its path below dir, with its bytes.
void ReadTree(const std::string& dir, const std::string& below, std::map<std::string, std::string>& files)
{
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = dir + "/" + name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) ReadTree(path, below + name + "/", files);
        else qxt_ReadFile(path, files[below + name]);
    }
    closedir(d);
}

}   // namespace

class DemoTreeTest : public TempDirTest {};

TEST_F(DemoTreeTest, TwoRunsWriteTheSameBytes)
{
    const std::string exe = QX_MAKE_DEMO_ASSETS;
    ASSERT_EQ(std::system((exe + " two").c_str()), 0);
    std::map<std::string, std::string> one, two;
    ReadTree(QX_DEMO_TREE, "", one);
    ReadTree("two", "", two);
    ASSERT_FALSE(one.empty());
    ASSERT_EQ(one.size(), two.size());
    for (const auto& f : one) {
        auto other = two.find(f.first);
        ASSERT_NE(other, two.end()) << f.first;
        EXPECT_TRUE(other->second == f.second) << f.first << " differs";
    }
}
