// Runs the game binary as a player's shell would and reads back what it wrote.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestEngine.h"

namespace testing_support {

// The whole text of a file; empty when it cannot be read.
inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes `text` to `name` inside `dir` and returns the file's path.
inline std::string WriteText(const TempFolder& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.path() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

struct GameRun {
    int status = -1;  // the exit status; -1 when the game did not exit by itself
    std::string out;  // standard output
    std::string err;  // standard error, where the log and failures go
};

// Runs the game binary with `args` (words for the shell), its output kept in files named
// after `name` inside `dir`.
inline GameRun RunGame(const std::string& args, const TempFolder& dir, const std::string& name = "run") {
    const std::string out = dir.path() + "/" + name + ".out", err = dir.path() + "/" + name + ".err";
    const std::string command = std::string(TW_GAME_BINARY) + " " + args + " >" + out + " 2>" + err;
    const int rc = std::system(command.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadText(out), ReadText(err)};
}

// Starts the game headless on `data` with no end of its own (a signal ends it), its
// standard error thrown away; returns its process id once its first frame has written
// the preferences (or after 30 s).
inline pid_t StartEndlessGame(const std::string& data) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::freopen("/dev/null", "w", stderr);
        ::execl(TW_GAME_BINARY, TW_GAME_BINARY, "--headless", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (int i = 0; i < 600 && !std::filesystem::exists(data + "/prefs.json"); ++i) ::usleep(50000);
    return pid;
}

}  // namespace testing_support
