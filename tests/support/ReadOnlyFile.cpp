// ReadOnlyFile.cpp: mode 0444 and, under root, the effective user "nobody".
#include "ReadOnlyFile.h"

#include <sys/stat.h>   // chmod
#include <unistd.h>     // geteuid, seteuid

#include <cstdio>

// The user id of "nobody" on Debian.
static const uid_t kNobody = 65534;

// Directory of a path relative to the working directory ("." when none).
static std::string qxt_DirOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

ReadOnlyFile::ReadOnlyFile(const std::string& path)
    : m_path(path), m_oldEuid(geteuid()), m_dropped(false)
{
    chmod(qxt_DirOf(path).c_str(), 0755);
    chmod(path.c_str(), 0444);
    if (m_oldEuid == 0) m_dropped = seteuid(kNobody) == 0;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_dropped && seteuid(m_oldEuid) != 0) std::perror("seteuid");
    chmod(m_path.c_str(), 0644);
}

bool ReadOnlyFile::Holds() const
{
    FILE* update = std::fopen(m_path.c_str(), "r+b");
    if (update) {
        std::fclose(update);
        return false;
    }
    FILE* read = std::fopen(m_path.c_str(), "rb");
    if (!read) return false;
    std::fclose(read);
    return true;
}
