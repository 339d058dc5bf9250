// TempDir.h: a fresh temporary working directory for each test.
//
// The fixture makes a directory under $TMPDIR (or /tmp), changes into it
// for the test and removes it with everything in it afterwards, so tests
// that write files never see each other's.
#ifndef QX_TEST_TEMPDIR_H
#define QX_TEST_TEMPDIR_H

#include <gtest/gtest.h>

#include "FileWrite.h"   // qxt_WriteFile, qxt_ReadFile, qxt_MakeDirs

#include <string>

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes bytes to a file relative to the temporary directory, making
    // the directories on the way.
    void WriteFile(const std::string& relPath, const std::string& bytes);
    // Reads a whole file (empty string when missing).
    std::string ReadFile(const std::string& relPath);
    // Makes a directory (and its parents) relative to the temporary directory.
    void MakeDir(const std::string& relPath);

    std::string m_dir;      // absolute path of the temporary directory
    std::string m_oldCwd;   // working directory before the test
};

#endif
