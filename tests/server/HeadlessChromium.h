// Test helper: Debian's chromium, headless, loading one address on loopback; its DOM or a screenshot.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/ExecChild.h"

namespace board_test {

class HeadlessChromium {
public:
    // TW_CHROMIUM when set, else chromium (or chromium-browser) on PATH; nothing when neither
    // is there.
    static std::optional<std::string> Find() {
        if (const char* set = std::getenv("TW_CHROMIUM"); set && *set) {
            if (access(set, X_OK) == 0) return std::string(set);
            return std::nullopt;
        }
        const char* path = std::getenv("PATH");
        std::stringstream dirs(path ? path : "/usr/bin:/bin");
        for (std::string dir; std::getline(dirs, dir, ':');)
            for (const char* name : {"chromium", "chromium-browser"}) {
                const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
                if (access(candidate.c_str(), X_OK) == 0) return candidate;
            }
        return std::nullopt;
    }

    struct Run {
        int status = -1;     // the exit status; -1 when it had to be killed
        std::string out;     // standard output (the DOM with --dump-dom)
        std::string log;     // standard error, with the page's console lines
    };

    // Loads `url` with a fresh profile folder under `scratch`, plus `extra` switches
    // (--dump-dom, --screenshot=FILE, --window-size=W,H). Killed after `limit`.
    static Run Load(const std::string& binary, const std::string& url, const std::string& scratch,
                    const std::vector<std::string>& extra, std::chrono::seconds limit = std::chrono::seconds(90)) {
        static int runs = 0;
        const std::string profile = scratch + "/chromium-profile-" + std::to_string(++runs);
        std::filesystem::create_directories(profile);
        std::vector<std::string> args = {binary, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                                         "--disable-background-networking", "--disable-component-update",
                                         "--disable-sync", "--user-data-dir=" + profile,
                                         // The page's console (a policy refusal, a script) in the log.
                                         "--enable-logging=stderr", "--v=0"};
        // Chromium's sandbox refuses to start as root; any other user keeps it.
        if (geteuid() == 0) args.push_back("--no-sandbox");
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(url);

        Run run;
        const std::string logFile = profile + ".log";
        int out[2];
        if (pipe(out) != 0) return run;
        const pid_t pid = fork();
        if (pid == 0) {
            setpgid(0, 0);  // its helpers in one group, so the test can end them together
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int err = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err >= 0) dup2(err, 2);
            testing_support::ExecWithOutputTo(out, args);
        }
        close(out[1]);
        setpgid(pid, pid);
        const auto deadline = std::chrono::steady_clock::now() + limit;
        pollfd p{out[0], POLLIN, 0};
        bool killed = false;
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                killed = true;
                break;
            }
            if (poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 500))) <= 0) continue;
            char buf[65536];
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            run.out.append(buf, static_cast<std::size_t>(n));
        }
        close(out[0]);
        int st = 0;
        while (!killed) {
            if (waitpid(pid, &st, WNOHANG) == pid) break;
            if (std::chrono::steady_clock::now() > deadline) killed = true;
            else usleep(20000);
        }
        kill(-pid, SIGKILL);  // whatever of its group is left, and the browser itself on a timeout
        if (killed) waitpid(pid, &st, 0);
        else run.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        std::ifstream in(logFile);
        std::stringstream s;
        s << in.rdbuf();
        run.log = s.str();
        return run;
    }
};

}  // namespace board_test
