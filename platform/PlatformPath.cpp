// PlatformPath.cpp: matches asset paths component by component, ignoring
// letter case, against the directories on disk.
#include "PlatformPath.h"

#include <dirent.h>     // readdir, for the case-insensitive scan
#include <strings.h>    // strcasecmp
#include <sys/stat.h>   // stat, to test existence

#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <utility>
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

// Seconds a directory must have stayed unchanged before its entries are
// kept: file systems stamp a change with a clock of coarse steps (two
// seconds at the coarsest, on FAT), so a change made later than this after
// the last one always moves the stamp.
static const time_t QXP_SETTLED_SECONDS = 2;

// The entries of a directory as last read, and what it was then.
struct QxpListing {
    timespec mtime;   // entries added, removed or renamed
    timespec ctime;   // its own attributes (who may read it)
    std::vector<std::string> names;
};

static bool qxp_SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The names in directory path, "." and ".." among them; false (errno set)
// when it cannot be read. The asset directories are read again and again
// while a city loads (each of its files resolves "GL" in the working
// directory, then the folders below): the entries of a directory that has
// not changed for a while are kept, by device and inode, and handed out
// again while its change stamps stay the same. A directory changed in the
// last few seconds is read afresh each time.
static bool qxp_ListDirectory(const char* path, std::vector<std::string>& names)
{
    static std::mutex mutex;
    static std::map<std::pair<dev_t, ino_t>, QxpListing> kept;
    struct stat st;
    bool keep = false;
    if (stat(path, &st) == 0 && S_ISDIR(st.st_mode)) {
        const std::pair<dev_t, ino_t> key(st.st_dev, st.st_ino);
        std::lock_guard<std::mutex> lock(mutex);
        auto it = kept.find(key);
        if (it != kept.end() && qxp_SameTime(it->second.mtime, st.st_mtim) &&
            qxp_SameTime(it->second.ctime, st.st_ctim)) {
            names = it->second.names;
            return true;
        }
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        const time_t changed = st.st_mtim.tv_sec > st.st_ctim.tv_sec ? st.st_mtim.tv_sec : st.st_ctim.tv_sec;
        keep = now.tv_sec - changed > QXP_SETTLED_SECONDS;
        if (it != kept.end()) kept.erase(it);
    }
    DIR* d = opendir(path);
    if (!d) return false;
    names.clear();
    while (struct dirent* e = readdir(d))
        names.push_back(e->d_name);
    closedir(d);
    // Kept only when nothing changed while it was read.
    struct stat after;
    if (keep && stat(path, &after) == 0 && after.st_dev == st.st_dev && after.st_ino == st.st_ino &&
        qxp_SameTime(after.st_mtim, st.st_mtim) && qxp_SameTime(after.st_ctim, st.st_ctim)) {
        std::lock_guard<std::mutex> lock(mutex);
        QxpListing& listing = kept[std::make_pair(st.st_dev, st.st_ino)];
        listing.mtime = st.st_mtim;
        listing.ctime = st.st_ctim;
        listing.names = names;
    }
    return true;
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
    const char* path = dir.empty() ? "." : dir.c_str();
    std::vector<std::string> names;
    if (!qxp_ListDirectory(path, names)) return false;
    bool any = false;
    for (const std::string& entry : names) {
        if (strcasecmp(entry.c_str(), name.c_str()) != 0) continue;
        if (!any || std::strcmp(entry.c_str(), found.c_str()) < 0) found = entry;
        any = true;
    }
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
    if (!writes) {
        // A path that names its file exactly resolves to itself (an exact
        // match wins at every level), so it is opened without a look at
        // each of its directories first.
        std::string norm = qxp_NormalizeSlashes(path);
        if (!norm.empty()) {
            FILE* f = std::fopen(norm.c_str(), mode);
            if (f) return f;
        }
    }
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
