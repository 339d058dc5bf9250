// The one-program lock of a directory: another process is refused while
// one holds it, it goes with its holder however the holder ends (a kill
// included), and the holder itself may ask again.
#include "PlatformLock.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

class DirectoryLock : public TempDirTest {
protected:
    void TearDown() override
    {
        qxp_UnlockDirectory();
        TempDirTest::TearDown();
    }
};

// What another process answers when it asks for the lock of dir. The
// child first drops the copy of this process's lock that fork gave it, so
// it asks as a program of its own would.
int LockInAnotherProcess(const char* dir)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        qxp_UnlockDirectory();
        _exit(qxp_LockDirectory(dir) + 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) - 1 : -2;
}

// A process that takes the lock of dir and keeps it until it is killed;
// answers its id once it holds the lock (-1 when it could not take it).
pid_t HolderProcess(const char* dir)
{
    int ready[2];
    if (pipe(ready) != 0) return -1;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const char got = qxp_LockDirectory(dir) == QXP_LOCK_TAKEN ? 'y' : 'n';
        if (write(ready[1], &got, 1) != 1) _exit(1);
        for (;;) pause();
    }
    char got = 'n';
    close(ready[1]);
    if (read(ready[0], &got, 1) != 1) got = 'n';
    close(ready[0]);
    if (got == 'y') return pid;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

}   // namespace

TEST_F(DirectoryLock, AnotherProcessIsRefusedWhileOneHoldsIt)
{
    MakeDir("other");
    ASSERT_EQ(qxp_LockDirectory("."), QXP_LOCK_TAKEN);
    // Asked again by its holder, under another name of the same directory.
    EXPECT_EQ(qxp_LockDirectory(m_dir.c_str()), QXP_LOCK_TAKEN);
    EXPECT_EQ(LockInAnotherProcess("."), QXP_LOCK_BUSY);
    EXPECT_EQ(LockInAnotherProcess(m_dir.c_str()), QXP_LOCK_BUSY);
    // Another directory is free for another process, but not for the
    // holder of a lock.
    EXPECT_EQ(LockInAnotherProcess("other"), QXP_LOCK_TAKEN);
    errno = 0;
    EXPECT_EQ(qxp_LockDirectory("other"), QXP_LOCK_FAILED);
    EXPECT_EQ(errno, EBUSY);
    qxp_UnlockDirectory();
    EXPECT_EQ(LockInAnotherProcess("."), QXP_LOCK_TAKEN);
    EXPECT_EQ(qxp_LockDirectory("other"), QXP_LOCK_TAKEN);
}

TEST_F(DirectoryLock, TheLockGoesWithAKilledHolder)
{
    for (int sig : {SIGKILL, SIGTERM, SIGABRT}) {
        SCOPED_TRACE(sig);
        const pid_t holder = HolderProcess(".");
        ASSERT_GT(holder, 0);
        EXPECT_EQ(qxp_LockDirectory("."), QXP_LOCK_BUSY);
        kill(holder, sig);
        waitpid(holder, nullptr, 0);
        EXPECT_EQ(qxp_LockDirectory("."), QXP_LOCK_TAKEN);
        qxp_UnlockDirectory();
    }
}

TEST_F(DirectoryLock, ADirectoryThatCannotBeOpenedIsAFailure)
{
    errno = 0;
    EXPECT_EQ(qxp_LockDirectory("no-such-directory"), QXP_LOCK_FAILED);
    EXPECT_EQ(errno, ENOENT);
    WriteFile("plain", "x");
    EXPECT_EQ(qxp_LockDirectory("plain"), QXP_LOCK_FAILED);
    EXPECT_EQ(errno, ENOTDIR);
    // Nothing is held after a failure.
    EXPECT_EQ(LockInAnotherProcess("."), QXP_LOCK_TAKEN);
}
