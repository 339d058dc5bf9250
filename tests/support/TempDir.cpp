// TempDir.cpp: temporary working directories.
#include "TempDir.h"

#include <sys/stat.h>   // mkdir
#include <unistd.h>     // chdir, getcwd

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

void TempDirTest::SetUp()
{
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) m_oldCwd = cwd;
    // An empty TMPDIR counts as unset.
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/qxtest.XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer.
    char* made = mkdtemp(&tmpl[0]);
    ASSERT_NE(made, nullptr) << "cannot make a temporary directory";
    m_dir = made;
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
}

void TempDirTest::TearDown()
{
    // The old directory is entered before the temporary one is removed, so the process is not left
    // in a deleted directory.
    if (!m_oldCwd.empty() && chdir(m_oldCwd.c_str()) != 0) std::perror("chdir");
    if (!m_dir.empty()) {
        // With an error code remove_all does not throw, so a failed clean-up does not fail the
        // test.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
}

void TempDirTest::WriteFile(const std::string& relPath, const std::string& bytes)
{
    // A failed ASSERT returns from this helper only; the calling test goes on unless it checks
    // HasFatalFailure.
    ASSERT_TRUE(qxt_WriteFile(m_dir + "/" + relPath, bytes)) << relPath;
}

std::string TempDirTest::ReadFile(const std::string& relPath)
{
    std::string bytes;
    qxt_ReadFile(m_dir + "/" + relPath, bytes);
    return bytes;
}

void TempDirTest::MakeDir(const std::string& relPath)
{
    ASSERT_TRUE(qxt_MakeDirs(m_dir + "/" + relPath)) << relPath;
}
