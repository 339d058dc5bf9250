// AsNobody.h: runs a piece of a test under an unprivileged user.
//
// Mode 000 and 0444 files stop an ordinary user but not root, and tests
// run as root in CI. qxt_RunAsNobody runs a function in a child process
// that, under root, has become the user "nobody" for good (its group too),
// so the test process itself is never changed; under another user the
// child simply stays that user. The working directory is shared, so the
// test makes it open to that user first (qxt_OpenToNobody).
#ifndef QX_TEST_ASNOBODY_H
#define QX_TEST_ASNOBODY_H

#include <functional>
#include <string>

// Runs fn in a child process as above, its stderr into errFile (relative
// to the working directory; kept as it is when empty), for at most 60 s.
// Answers the child's exit code: fn's answer, or -1 when it did not end by
// itself in time (it is then killed) or could not be started.
int qxt_RunAsNobody(const std::function<int()>& fn, const std::string& errFile = "");

// Lets every user read, write and enter the directory.
void qxt_OpenToNobody(const std::string& dir);

// True when this process runs as root (and qxt_RunAsNobody switches users).
bool qxt_RunningAsRoot();

#endif
