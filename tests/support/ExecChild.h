// Test helper: the child's side of a fork that runs a program with its output into a pipe.
#pragma once

#include <unistd.h>

#include <string>
#include <vector>

namespace testing_support {

// In the child after fork: standard output into the pipe's write end, both ends closed,
// then `args` (args[0] the program's path) run. Exits with 127 when it cannot be run.
[[noreturn]] inline void ExecWithOutputTo(int (&out)[2], std::vector<std::string>& args) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

}  // namespace testing_support
