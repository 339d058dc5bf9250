// PlatformLock.cpp: the one-program lock of a directory, an exclusive
// flock on an open descriptor of the directory.
#include "PlatformLock.h"

#include <fcntl.h>      // open
#include <sys/file.h>   // flock
#include <sys/stat.h>   // fstat, to know the directory again
#include <unistd.h>     // close

#include <cerrno>

// The descriptor that holds the lock (-1 when none is held), and which
// directory it is.
static int s_lockFd = -1;
static dev_t s_lockDev = 0;
static ino_t s_lockIno = 0;

int qxp_LockDirectory(const char* dir)
{
    const int fd = open(dir ? dir : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return QXP_LOCK_FAILED;
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int err = errno;
        close(fd);
        errno = err;
        return QXP_LOCK_FAILED;
    }
    if (s_lockFd >= 0) {
        // A second lock of the same file from this process would be
        // refused by the first one: the lock it holds is the answer.
        close(fd);
        if (st.st_dev == s_lockDev && st.st_ino == s_lockIno) return QXP_LOCK_TAKEN;
        errno = EBUSY;
        return QXP_LOCK_FAILED;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        close(fd);
        errno = err;
        return err == EWOULDBLOCK ? QXP_LOCK_BUSY : QXP_LOCK_FAILED;
    }
    s_lockFd = fd;
    s_lockDev = st.st_dev;
    s_lockIno = st.st_ino;
    return QXP_LOCK_TAKEN;
}

void qxp_UnlockDirectory()
{
    if (s_lockFd < 0) return;
    close(s_lockFd);   // closing the only descriptor ends the lock
    s_lockFd = -1;
}
