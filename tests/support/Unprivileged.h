// Runs a check in a child process without root's right to ignore file permissions.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testing_support {

// The uid and gid the child takes when the tests run as root ("nobody" on Debian).
constexpr uid_t kUnprivilegedId = 65534;

// Forks; the child drops root (when it has it), runs `check` and exits with its result.
// Returns that result, or -1 when the child did not exit normally.
inline int RunUnprivileged(const std::function<int()>& check) {
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(kUnprivilegedId) != 0 || ::setuid(kUnprivilegedId) != 0)) ::_exit(100);
        ::_exit(check());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
