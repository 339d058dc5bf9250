// FileWrite.cpp: whole-file writes and reads for the asset writers.
#include "FileWrite.h"

#include <dirent.h>   // opendir, readdir
#include <unistd.h>   // symlink

#include <filesystem>
#include <fstream>
#include <sstream>

// Puts byte strings on disk and reads them back whole, answering false on trouble. A write makes
// the parent directories first and ignores that result, since the open after it fails if they are
// missing. Linking a tree makes one symbolic link per entry in the working directory.
bool qxt_MakeDirs(const std::string& path)
{
    // The error_code overload reports failure without throwing; a directory that already exists is
    // no error.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec;
}

bool qxt_WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::path p(path);
    if (p.has_parent_path()) qxt_MakeDirs(p.parent_path().string());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

bool qxt_ReadFile(const std::string& path, std::string& bytes)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    bytes = s.str();
    return true;
}

bool qxt_LinkDemoTree(const std::string& tree)
{
    DIR* d = opendir(tree.c_str());
    if (d == nullptr) return false;
    bool ok = true;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // symlink() stands left of &&, so the remaining entries are still tried after a failure. A
        // name that already exists counts as one.
        ok = symlink((tree + "/" + name).c_str(), name.c_str()) == 0 && ok;
    }
    closedir(d);
    return ok;
}
