// PlatformPath.cpp: matches asset paths component by component, ignoring
// letter case, against the directories on disk.
#include "PlatformPath.h"

#include <dirent.h>     // readdir, for the case-insensitive scan
#include <strings.h>    // strcasecmp
#include <sys/stat.h>   // stat, to test existence

#include <cerrno>
#include <cstring>
#include <vector>

// ---------------------------------------------------------------------------
// helpers

// Answers true when something exists at path.
static bool qxp_Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Splits a normalised path into its non-empty components.
static std::vector<std::string> qxp_SplitComponents(const std::string& path)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// Joins a directory prefix and a name ("" is the working directory).
static std::string qxp_Join(const std::string& dir, const std::string& name)
{
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// Finds the entry of dir whose name equals name ignoring case. An exact
// match wins; among several case-insensitive matches the smallest name (byte
// order) is taken so the answer does not depend on directory order.
static bool qxp_MatchComponent(const std::string& dir, const std::string& name, std::string& found)
{
    if (name == "." || name == "..") {
        found = name;
        return true;
    }
    if (qxp_Exists(qxp_Join(dir, name))) {
        found = name;
        return true;
    }
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool any = false;
    while (struct dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) != 0) continue;
        if (!any || std::strcmp(e->d_name, found.c_str()) < 0) found = e->d_name;
        any = true;
    }
    closedir(d);
    if (!any) errno = ENOENT;
    return any;
}

// Resolves the directory components of parts[0 .. count) into out.
static bool qxp_ResolveParts(bool absolute, const std::vector<std::string>& parts, size_t count,
                             std::string& out)
{
    std::string cur = absolute ? "/" : "";
    for (size_t i = 0; i < count; ++i) {
        std::string found;
        if (!qxp_MatchComponent(cur, parts[i], found)) return false;
        cur = qxp_Join(cur, found);
    }
    out = cur;
    return true;
}

// ---------------------------------------------------------------------------
// interface

std::string qxp_NormalizeSlashes(const char* path)
{
    std::string s = path ? path : "";
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

bool qxp_ResolvePath(const char* path, std::string& out)
{
    out.clear();
    std::string norm = qxp_NormalizeSlashes(path);
    if (norm.empty()) return false;
    bool absolute = norm[0] == '/';
    std::vector<std::string> parts = qxp_SplitComponents(norm);
    if (parts.empty()) {
        if (!absolute) return false;
        out = "/";
        return true;
    }
    std::string resolved;
    if (!qxp_ResolveParts(absolute, parts, parts.size(), resolved)) return false;
    out = resolved;
    return true;
}

bool qxp_ResolveWritePath(const char* path, std::string& out)
{
    out.clear();
    std::string norm = qxp_NormalizeSlashes(path);
    if (norm.empty() || norm.back() == '/') return false;
    bool absolute = norm[0] == '/';
    std::vector<std::string> parts = qxp_SplitComponents(norm);
    if (parts.empty()) return false;
    std::string dir;
    if (!qxp_ResolveParts(absolute, parts, parts.size() - 1, dir)) return false;
    std::string leaf;
    if (!qxp_MatchComponent(dir, parts.back(), leaf)) leaf = parts.back();
    out = qxp_Join(dir, leaf);
    return true;
}

FILE* qxp_fopen(const char* path, const char* mode)
{
    if (!path || !mode) return nullptr;
    bool writes = std::strpbrk(mode, "wa") != nullptr;
    errno = ENOENT;   // what a path that resolves to nothing answers
    std::string real;
    bool ok = writes ? qxp_ResolveWritePath(path, real) : qxp_ResolvePath(path, real);
    if (!ok) return nullptr;
    return std::fopen(real.c_str(), mode);
}

std::string qxp_FileProblem(const char* path)
{
    FILE* f = qxp_fopen(path, "rb");
    if (!f) return std::strerror(errno);
    struct stat st;
    std::string problem;
    if (fstat(fileno(f), &st) != 0)
        problem = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        problem = std::strerror(EISDIR);
    else if (std::fgetc(f) == EOF)
        problem = std::ferror(f) ? std::strerror(errno) : "the file is empty";
    std::fclose(f);
    return problem;
}
