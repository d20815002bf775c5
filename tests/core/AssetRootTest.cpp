// The asset root is found from the binary's place: installed, build tree, or none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/AssetRoot.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

TEST(AssetRoot, FoundBesideTheBinaryInstalledOrInTheBuildTree) {
    testing_support::TempFolder dir;
    const fs::path root = fs::canonical(dir.path());
    for (const char* folder : {"usr/bin", "usr/share/tarnwhistle", "build/assets", "build/tests", "lone/bin"})
        fs::create_directories(root / folder);
    struct Case {
        const char* binary;
        fs::path expected;
    } cases[] = {
        {"usr/bin/tarnwhistle", root / "usr/share/tarnwhistle"},
        {"build/tarnwhistle", root / "build/assets"},
        {"build/tests/tests_core", root / "build/assets"},
        {"lone/bin/tarnwhistle", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::AssetRootFor((root / c.binary).string()), c.expected.string()) << c.binary;
    // An install inside a build tree reads the installed assets, not the build's.
    fs::create_directories(root / "build/share/tarnwhistle");
    fs::create_directories(root / "build/bin");
    EXPECT_EQ(eng::AssetRootFor((root / "build/bin/tarnwhistle").string()), (root / "build/share/tarnwhistle").string());
}

}  // namespace
