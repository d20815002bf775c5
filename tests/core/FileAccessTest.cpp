// The file access's two back ends read the same tree the same way: the desktop's folders
// and the package's assets through SDL's RWops (a folder standing in for the package).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "engine/core/FolderFileAccess.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/sdl/SdlAssetFileAccess.h"
#include "support/TestEngine.h"

using namespace eng;

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    // An output stream creates no folders, so the parents must exist before the file is opened.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before a test reads them back. Binary mode keeps line ends and high bytes unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The tree both back ends read: a text, bytes with a NUL and high bytes, an empty file,
// and a file beside the tree that no path may climb out to.
struct Tree {
    testing_support::TempFolder root;
    // Built from root, so it must stay declared after it: members initialise in declaration order.
    std::string assets = root.path() + "/assets";
    Tree() {
        WriteFile(assets + "/lang/English.txt", "TitleText=Tarnwhistle\n");
        // The length is given because the first byte is NUL: without it the string would stop
        // there and be empty. The five bytes are 00, 01, ff, 80 and the letter z.
        WriteFile(assets + "/fonts/x.ttf", std::string("\0\x01\xff\x80z", 5));
        WriteFile(assets + "/empty.json", "");
        // This file really exists one level above assets, so reading nothing through
        // "../secret.txt" means the path was refused, not that the file was missing.
        WriteFile(root.path() + "/secret.txt", "outside");
    }
};

using Maker = std::function<std::unique_ptr<FileAccess>(const std::string& assets)>;

struct BackEnd {
    const char* name;
    Maker make;
    // Whether a file that can be read also has a path of its own on disk.
    bool nativePaths;
};

const BackEnd kBackEnds[] = {
    {"folders", [](const std::string& a) { return std::make_unique<FolderFileAccess>(std::vector<std::string>{a}); },
     true},
    {"SDL RWops", [](const std::string& a) { return std::make_unique<SdlAssetFileAccess>(a + "/"); }, false},
};

std::string Text(const std::optional<std::vector<std::uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

}  // namespace

TEST(FileAccess, BothBackEndsReadTheSameTreeAlike) {
    Tree tree;
    struct Case {
        std::string path;
        std::string want;  // "<none>" when nothing is read
    };
    // The climbing paths lead to the real outside file: "lang/../../secret.txt" goes down one
    // folder and up two, ending beside assets.
    const Case cases[] = {
        {"lang/English.txt", "TitleText=Tarnwhistle\n"},
        {"fonts/x.ttf", std::string("\0\x01\xff\x80z", 5)},
        {"empty.json", ""},
        {"lang/German.txt", "<none>"},
        {"../secret.txt", "<none>"},
        {"lang/../../secret.txt", "<none>"},
        {tree.root.path() + "/secret.txt", "<none>"},
        {"", "<none>"},
    };
    for (const BackEnd& backEnd : kBackEnds) {
        auto access = backEnd.make(tree.assets);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(backEnd.name) + ": " + c.path);
            EXPECT_EQ(Text(access->Read(c.path)), c.want);
            EXPECT_EQ(access->Exists(c.path), c.want != "<none>");
            auto native = access->NativePath(c.path);
            EXPECT_EQ(native.has_value(), backEnd.nativePaths && c.want != "<none>");
        }
    }
}

// Both folders hold settings.json, so the answer shows which is asked first; ads.json is only in
// the second and shows the search going on after a miss.
TEST(FileAccess, FoldersAreSearchedInOrderAndAFolderIsNoFile) {
    testing_support::TempFolder a, b;
    WriteFile(a.path() + "/settings.json", "first");
    WriteFile(b.path() + "/settings.json", "second");
    WriteFile(b.path() + "/ads.json", "only in b");
    std::filesystem::create_directories(a.path() + "/lang");
    FolderFileAccess access({a.path(), b.path()});
    EXPECT_EQ(Text(access.Read("settings.json")), "first");
    EXPECT_EQ(Text(access.Read("ads.json")), "only in b");
    EXPECT_EQ(access.NativePath("ads.json"), b.path() + "/ads.json");
    EXPECT_FALSE(access.Exists("lang"));
    EXPECT_FALSE(access.Read("lang"));
}

TEST(FileAccess, ResourcesReadThroughTheInstalledBackEnd) {
    Tree tree;
    Log::SetEcho(false);
    // The back end is shared by the whole process, so the search path is kept here and put back at
    // the end. The checks between are EXPECTs, which carry on after a failure and so still reach
    // the restore.
    const auto saved = Resources::SearchPath();
    Resources::Use(std::make_unique<SdlAssetFileAccess>(tree.assets + "/"));
    EXPECT_TRUE(Resources::SearchPath().empty());
    EXPECT_EQ(Resources::LoadText("lang/English.txt"), "TitleText=Tarnwhistle\n");
    EXPECT_TRUE(Resources::Exists("fonts/x.ttf"));
    EXPECT_FALSE(Resources::Locate("fonts/x.ttf"));  // inside the package: no file of its own
    // Emptied first, so the message found below can only come from the failed load.
    Log::Clear();
    EXPECT_FALSE(Resources::LoadText("lang/German.txt"));
    EXPECT_TRUE(Log::Contains("resource not found: lang/German.txt (in the assets below " + tree.assets + "/)"));
    Resources::SetSearchPath(saved);
    EXPECT_EQ(Resources::SearchPath(), saved);
}
