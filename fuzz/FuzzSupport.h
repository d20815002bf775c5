// Shared by the fuzz targets: a quiet log, a scratch folder, and failing with a message.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

// The log echoes nothing (millions of inputs), and its in-memory list is emptied before
// each input so that only one input's lines are ever held, as in one run of the game.
inline void StartInput() {
    static bool quiet = [] {
        eng::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    eng::Log::Clear();
}

// A broken promise of the code under test: reported like a sanitizer finding, so
// libFuzzer keeps the input.
[[noreturn]] inline void Fail(std::string_view what) {
    std::fprintf(stderr, "fuzz target check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void Check(bool ok, std::string_view what) {
    if (!ok) Fail(what);
}

// A folder of this process's own below the temporary folder, made on first use and
// removed at exit. Held on the heap so that it outlives the exit handler that removes it.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path* folder = [] {
        std::error_code ec;
        auto base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        auto* p = new std::filesystem::path(base / ("tw-fuzz-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*p);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return p;
    }();
    return *folder;
}

// A folder of that name below the scratch folder, emptied (or made) for one input.
inline std::filesystem::path EmptyFolder(const std::string& name) {
    const std::filesystem::path folder = ScratchFolder() / name;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace fuzz
