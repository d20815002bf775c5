// The more-games page on the real menu screens: which games take the slots, texts and
// store pages by language, and icons from our server, cached, released on hide.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "promo/CacheFolder.h"
#include "promo/GameInfoItemScript.h"
#include "promo/GameInfoPage.h"
#include "promo/IconFiles.h"
#include "promo/PromoNetSupport.h"
#include "scene/MenuOverlayScene.h"
#include "scene/PromoScene.h"
#include "ui/Menu2D.h"
#include "ui/UiElement.h"

namespace {

using promo_test::GameJson;
using promo_test::GTXTStorageLoc;

// Drives the page by switching its menu screen on and off, with the game list put in directly, so
// neither the catalogue check nor the loader takes part. Build makes the scene and must run before
// the other helpers, which use the pointers it sets; Show and Hide then give the screen one frame
// to react. Tests with several cases either hide the screen between them or rebuild on a fresh
// engine. The icon tests also run a local server on a folder outside the data folder, so its own
// files stay out of the file counts.
class GameInfoPageTest : public promo_test::PromoNetTest {
protected:
    // The menu's screens and the page on "MoreGameScreen", with the check's cache folder.
    void Build(const std::string& catalogue) {
        MoreGameLoader::GameList = MoreGameCatalogue::Parse(catalogue);
        eng::GameObject* menuObject = scene().CreateObject("Menu");
        Menu2D* menu = scene::BuildMenuOverlays(*menuObject).menu;
        screen = &menu->m_MoreGame->gameObject();
        page = scene::BuildGameInfoPage(*screen);
        // No catalogue check runs in these tests, so the cache path and its folder are supplied by
        // hand before the scene starts.
        MoreGameChecker::LocalPath = CacheFolderPath();
        std::filesystem::create_directories(CacheFolderPath());
        engine().StartScene();
        Frames(1);
    }
    void Show() {
        screen->SetActive(true);
        Frames(1);
    }
    void Hide() {
        screen->SetActive(false);
        Frames(1);
    }
    // m_Items holds the page's fixed slots, filled or not, while items holds those in use: one
    // listed game gives sizes 3 and 1. An index past the last slot throws.
    GameInfoItemScript* Slot(size_t i) { return page->m_Items.at(i).get(); }
    std::string Title(size_t i) { return Slot(i)->m_Title->text(); }
    std::string IconName(size_t i) {
        auto& t = Slot(i)->m_RawImage->texture;
        return t ? t->name() : "";
    }
    size_t CacheFiles() {
        size_t n = 0;
        // The iterator throws when the folder is missing, so Build has to come first. Subfolders
        // are not entered.
        for (const auto& e : std::filesystem::directory_iterator(CacheFolderPath())) n += e.is_regular_file();
        return n;
    }
    // Every regular file below the data folder.
    size_t DataFiles() {
        size_t n = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dataFolder())) n += e.is_regular_file();
        return n;
    }

    // Both point into the current engine's scene, so replacing the engine leaves them dangling
    // until the next Build.
    eng::GameObject* screen = nullptr;
    GameInfoPage* page = nullptr;
    testing_support::TempFolder serverDir;
};

std::string Games(std::initializer_list<std::string> entries) {
    std::string out = "[";
    // The size is 1 only while the opening bracket stands alone, so the first entry gets no comma:
    // two entries A and B give [A,B], and no entries give [].
    for (const auto& e : entries) out += (out.size() > 1 ? "," : "") + e;
    return out + "]";
}

// Seven entries go in; this game and Beta, whose status is 0, drop out without using up a slot. Of
// the five left, Epsilon and Zeta find no slot.
TEST_F(GameInfoPageTest, FiveListedGamesFillTheThreeSlotsInOrderSkippingThisGameAndHiddenOnes) {
    Build(Games({GameJson("a", "Alpha", ""), GameJson("Tarnwhistle", "Us", ""), GameJson("b", "Beta", "", "0"),
                 GameJson("c", "Gamma", ""), GameJson("d", "Delta", ""), GameJson("e", "Epsilon", ""),
                 GameJson("f", "Zeta", "")}));
    ASSERT_EQ(page->m_Items.size(), 3u);
    Show();
    EXPECT_EQ(page->items.size(), 3u);
    const char* titles[] = {"Alpha", "Gamma", "Delta"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Slot(i)->gameObject().activeSelf()) << i;
        EXPECT_EQ(Title(i), titles[i]) << i;
    }
    EXPECT_EQ(Slot(0)->m_Desc->text(), "A game about Alpha");
    EXPECT_EQ(Slot(0)->m_AppleIdUrl, "https://apps.apple.com/us/app/id1234567890");
}

// This game stands first in the list, so Alpha must move up into slot 0 and not keep its list
// position.
TEST_F(GameInfoPageTest, OneListedGameFillsTheFirstSlotAndSwitchesOffTheOthers) {
    Build(Games({GameJson("Tarnwhistle", "Us", ""), GameJson("a", "Alpha", "")}));
    Show();
    EXPECT_TRUE(Slot(0)->gameObject().activeSelf());
    EXPECT_FALSE(Slot(1)->gameObject().activeSelf());
    EXPECT_FALSE(Slot(2)->gameObject().activeSelf());
    EXPECT_EQ(page->items.size(), 1u);
}

// Only zh gets the Chinese texts and the cn store; zh_tw falls back to English and the us store,
// just as ru does.
TEST_F(GameInfoPageTest, LanguageChoosesTextsAndStorePage) {
    Build(Games({GameJson("a", "Alpha", "")}));
    struct Case {
        GTXTStorageLoc::ELanguage language;
        const char* title;
        const char* desc;
        const char* store;
    } cases[] = {
        {GTXTStorageLoc::ELanguage::zh, "Alpha 中文", "中文说明", "https://apps.apple.com/cn/app/id1234567890"},
        {GTXTStorageLoc::ELanguage::zh_tw, "Alpha", "A game about Alpha", "https://apps.apple.com/us/app/id1234567890"},
        {GTXTStorageLoc::ELanguage::ru, "Alpha", "A game about Alpha", "https://apps.apple.com/us/app/id1234567890"},
    };
    for (const Case& c : cases) {
        GTXTStorageLoc::languageType = c.language;
        Show();
        EXPECT_EQ(Title(0), c.title);
        EXPECT_EQ(Slot(0)->m_Desc->text(), c.desc);
        EXPECT_EQ(Slot(0)->m_AppleIdUrl, c.store);
        // Addresses opened for the previous language are dropped, so the count of one below
        // belongs to this case alone.
        eng::NullUrlOpener::Installed()->Clear();
        Slot(0)->View();
        ASSERT_EQ(Opened().size(), 1u);
        EXPECT_EQ(Opened()[0], c.store);
        Hide();
    }
}

// The id becomes part of the store address, so a letter, a slash, a trailing space or nothing at
// all must leave the address empty, and View then opens nothing.
TEST_F(GameInfoPageTest, AStoreIdThatIsNotANumberGivesNoStorePage) {
    for (const char* id : {"12a4", "", "1/../2", "123 ", "javascript:alert(1)"}) {
        MoreGameLoader::GameList.reset();
        NewEngine();
        Build(Games({GameJson("a", "Alpha", "", "1", id)}));
        Show();
        EXPECT_EQ(Slot(0)->m_AppleIdUrl, "") << id;
        eng::NullUrlOpener::Installed()->Clear();
        Slot(0)->View();
        EXPECT_TRUE(Opened().empty()) << id;
        EXPECT_TRUE(eng::Log::Contains("\"apple_id\" is not a number")) << id;
    }
}

TEST_F(GameInfoPageTest, IconsComeFromTheServerOnceAreReleasedOnHideAndReadFromTheCacheAfter) {
    // The list reaches the page through Build; this call is needed for the icons folder it
    // creates, which must exist before WriteIcon saves into it.
    promo_test::WriteCatalogue(serverDir.path(), "[]");
    ASSERT_TRUE(promo_test::WriteIcon(serverDir.path() + "/moregame/icons/alpha.png", 200, 60, 40));
    ASSERT_TRUE(promo_test::WriteIcon(serverDir.path() + "/moregame/icons/beta.png", 40, 120, 200));
    auto& server = StartServer(serverDir.path());
    ASSERT_NE(server.port(), 0);
    // The base address contains the port, known only once the server is up, so the icon addresses
    // are put together after the start.
    const std::string icons = server.base() + "/moregame/icons/";
    Build(Games({GameJson("a", "Alpha", icons + "alpha.png"), GameJson("b", "Beta", icons + "beta.png"),
                 GameJson("c", "Gamma", icons + "missing.png")}));
    // Holding this pointer lets the checks after Hide compare the texture object itself and not
    // just its name.
    auto placeholder = Slot(0)->m_RawImage->texture;
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->name(), "null_game");

    Show();
    ASSERT_TRUE(FramesUntil([&] { return IconName(0) != "null_game" && IconName(1) != "null_game"; }));
    // The wait covers only the two good icons; these extra frames give the missing third one time
    // to fail.
    Frames(30);
    EXPECT_EQ(IconName(0), icons + "alpha.png");
    EXPECT_EQ(Slot(0)->m_RawImage->texture->width(), 64);
    EXPECT_EQ(IconName(2), "null_game") << "a failed icon keeps the placeholder";
    EXPECT_TRUE(std::filesystem::exists(CacheFolderPath() + "alpha.png"));
    EXPECT_TRUE(std::filesystem::exists(CacheFolderPath() + "beta.png"));
    EXPECT_EQ(CacheFiles(), 2u);

    // A weak pointer does not keep the texture alive, so it expires only if nothing else still
    // holds the icon after Hide.
    std::weak_ptr<eng::Texture> downloaded = Slot(0)->m_RawImage->texture;
    Hide();
    EXPECT_TRUE(page->items.empty());
    EXPECT_TRUE(downloaded.expired()) << "hiding lets go of a downloaded icon";
    EXPECT_EQ(Slot(0)->m_RawImage->texture, placeholder) << "the placeholder is never released";
    EXPECT_EQ(Slot(2)->m_RawImage->texture, placeholder);

    // Offline now, a new launch: the next showing reads the icons from the cache.
    StopServer();
    // The icon addresses still name the stopped server, so a picture can now come only from the
    // files saved earlier.
    Build(Games({GameJson("a", "Alpha", icons + "alpha.png"), GameJson("b", "Beta", icons + "beta.png")}));
    Show();
    ASSERT_TRUE(FramesUntil([&] { return IconName(0) != "null_game" && IconName(1) != "null_game"; }));
    EXPECT_EQ(IconName(0).rfind("file://", 0), 0u) << IconName(0);
}

TEST_F(GameInfoPageTest, UnsafeIconNamesAreNeverCachedAndNothingLandsOutsideTheCache) {
    promo_test::WriteCatalogue(serverDir.path(), "[]");
    // 150 letters plus the extension make a name of 154 characters.
    const std::string longName = std::string(150, 'l') + ".png";
    ASSERT_TRUE(promo_test::WriteIcon(serverDir.path() + "/moregame/icons/" + longName, 90, 160, 60));
    ASSERT_TRUE(promo_test::WriteIcon(serverDir.path() + "/moregame/icons/games.json", 90, 160, 60));
    auto& server = StartServer(serverDir.path());
    ASSERT_NE(server.port(), 0);
    const std::string icons = server.base() + "/moregame/icons/";
    struct Case {
        std::string url;
        bool shown;
    } cases[] = {
        {icons + longName, true},                  // served, shown, too long to cache
        {icons + "games.json", true},              // would take the catalogue's own name
        {icons + "..", false},
        {icons, false},                            // an empty last segment
        {icons + "..%2F..%2Fprefs.json", false},   // a slash, encoded
        {icons + "%2e%2e%2fx.png", false},
        {"file:///etc/hostname", false},            // not a web address
    };
    for (const Case& c : cases) {
        MoreGameLoader::GameList.reset();
        NewEngine();
        // Counted before Build, which adds folders but no regular files, so any increase later is
        // a file written while the icon was handled.
        const size_t before = DataFiles();
        Build(Games({GameJson("a", "Alpha", c.url)}));
        Show();
        // A refused icon gives no event to wait for, so the other branch runs 300 frames with a
        // condition that never holds and ignores the result.
        if (c.shown) EXPECT_TRUE(FramesUntil([&] { return IconName(0) != "null_game"; })) << c.url;
        else FramesUntil([] { return false; }, 300);
        // Checks both directions: a shown icon must have replaced the placeholder, a refused one
        // must have left it in place.
        EXPECT_EQ(IconName(0) != "null_game", c.shown) << c.url;
        EXPECT_EQ(CacheFiles(), 0u) << c.url;
        EXPECT_EQ(DataFiles(), before) << c.url;
    }
}

}  // namespace
