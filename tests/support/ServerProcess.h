// Test helper: runs tarnwhistle-server on a free loopback port and stops it with SIGTERM.
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/ExecChild.h"

namespace testing_support {

class ServerProcess {
public:
    // Starts the server with `--port 0` and the given storage and data folder; waits (at
    // most 20 s) for its "listening on" line. port() is 0 when it did not start. Its log
    // (stderr) goes to `logFile` when one is named.
    ServerProcess(const std::string& db, const std::string& data, std::vector<std::string> extra = {},
                  const std::string& logFile = "") {
        int out[2];
        if (pipe(out) != 0) return;
        // TW_SERVER_UNDER_TEST names a copy of the binary (long soaks, which a rebuild must not change).
        const char* copy = std::getenv("TW_SERVER_UNDER_TEST");
        std::vector<std::string> args = {copy ? copy : TW_SERVER_BINARY, "--port", "0", "--db", db, "--data", data};
        args.insert(args.end(), extra.begin(), extra.end());
        pid_ = fork();
        if (pid_ == 0) {
            if (!logFile.empty()) {
                int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (log >= 0) dup2(log, 2);
            }
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive a test that crashed
            ExecWithOutputTo(out, args);
        }
        close(out[1]);
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        for (int waited = 0; waited < 200 && line.find('\n') == std::string::npos; ++waited) {
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[256];
            ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<size_t>(n));
        }
        close(out[0]);
        auto colon = line.rfind(':');
        if (line.rfind("listening on ", 0) == 0 && colon != std::string::npos) port_ = std::stoi(line.substr(colon + 1));
    }
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // SIGTERM and wait; returns the exit status (-1 when it did not exit by itself in 20 s).
    int Stop() {
        if (pid_ <= 0) return status_;
        kill(pid_, SIGTERM);
        int st = 0;
        for (int i = 0; i < 200; ++i) {
            if (waitpid(pid_, &st, WNOHANG) == pid_) {
                status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
                pid_ = 0;
                return status_;
            }
            usleep(100000);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, &st, 0);
        pid_ = 0;
        status_ = -1;
        return status_;
    }

private:
    pid_t pid_ = 0;
    int port_ = 0;
    int status_ = -1;
};

// A loopback socket that listens but never accepts nor answers: connections complete in
// the kernel's backlog and then wait forever.
class SilentListener {
public:
    SilentListener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        socklen_t len = sizeof a;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd_, 16) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~SilentListener() { close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A loopback port that nothing listens on: bound, then closed.
inline int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

}  // namespace testing_support
