// The textures of the whole demonstration tree, as the game's texture cache
// sees them: the cache knows a texture by its file's base name alone (a
// model's "image\wood.tga" and another's "image\wood.tga" are one texture),
// so two different texture files of the tree with the same base name,
// whatever their folders and letter case, would show one model's texture on
// the other.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool IsImage(const std::string& name)
{
    const std::string n = Lower(name);
    for (const char* end : {".tga", ".bmp", ".rgb", ".jpg"})
        if (n.size() > 4 && n.compare(n.size() - 4, 4, end) == 0) return true;
    return false;
}

// Every image file under dir: its lower-case base name and its path.
void Walk(const std::string& dir, std::multimap<std::string, std::string>& images)
{
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = dir + "/" + name;
        struct stat st;
        if (stat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            Walk(path, images);
        else if (IsImage(name))
            images.emplace(Lower(name), path);
    }
    closedir(d);
}

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}   // namespace

TEST(DemoTreeTextures, TexturesOfOneBaseNameAreOneImage)
{
    std::multimap<std::string, std::string> images;
    Walk(QX_DEMO_TREE, images);
    ASSERT_GT(images.size(), 100u) << "no demonstration tree at " << QX_DEMO_TREE;
    for (auto it = images.begin(); it != images.end();) {
        const auto range = images.equal_range(it->first);
        const std::string first = Bytes(range.first->second);
        bool same = true;
        std::string paths;
        for (auto p = range.first; p != range.second; ++p) {
            paths += "\n  " + p->second;
            if (p != range.first && Bytes(p->second) != first) same = false;
        }
        EXPECT_TRUE(same) << it->first << " names different images:" << paths;
        it = range.second;
    }
}
