// AsNobody.cpp: a child process under the user "nobody".
#include "AsNobody.h"

#include <fcntl.h>      // open for the stderr file
#include <grp.h>        // setgroups
#include <signal.h>     // kill
#include <sys/stat.h>   // chmod
#include <sys/wait.h>   // waitpid
#include <unistd.h>     // fork, setuid, setgid, dup2

#include <chrono>
#include <cstdio>
#include <thread>

// The user and group ids of "nobody" and "nogroup" on Debian.
static const uid_t kNobody = 65534;
static const gid_t kNoGroup = 65534;

bool qxt_RunningAsRoot()
{
    return geteuid() == 0;
}

void qxt_OpenToNobody(const std::string& dir)
{
    chmod(dir.c_str(), 0777);
}

int qxt_RunAsNobody(const std::function<int()>& fn, const std::string& errFile)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (!errFile.empty()) {
            const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            if (fd >= 0) {
                dup2(fd, 2);
                close(fd);
            }
        }
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0))
            _exit(126);
        const int code = fn();
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
