// PlatformLock.h: the lock that lets one program at a time run in a
// directory.
//
// The lock is the kernel's (flock on the directory itself), so nothing is
// written into the directory, and it goes with the program however the
// program ends: a normal exit, a crash or a kill. A process holds at most
// one such lock; it is not handed to programs the process starts.
#ifndef QX_PLATFORM_LOCK_H
#define QX_PLATFORM_LOCK_H

// Answers of qxp_LockDirectory.
enum {
    QXP_LOCK_TAKEN = 1,    // this process holds the lock now
    QXP_LOCK_BUSY = 0,     // another process holds it
    QXP_LOCK_FAILED = -1   // the directory cannot be locked (errno says why)
};

// Takes the lock of dir without waiting. A process that already holds the
// lock of dir answers QXP_LOCK_TAKEN again; holding another directory's,
// it answers QXP_LOCK_FAILED with errno EBUSY.
int qxp_LockDirectory(const char* dir);

// Lets the lock go (nothing when none is held).
void qxp_UnlockDirectory();

#endif
