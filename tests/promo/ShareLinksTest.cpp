// The share, rate and developer-page addresses, whole and in order, and the share pictures.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/UrlOpener.h"
#include "platform/GameSettings.h"
#include "profile/Sys.h"
#include "promo/PromoTestSupport.h"
#include "ui/ShareScore.h"
#include "ui/Menu2D.h"

namespace {

using promo_test::GTXTStorageLoc;

// The four public pictures and the score server's four, as they arrive escaped.
const std::set<std::string> kPicturesEscaped = {
    "https%3a%2f%2fi.imgur.com%2ftarnwhistle-screen-1.jpg", "https%3a%2f%2fi.imgur.com%2ftarnwhistle-screen-2.jpg",
    "https%3a%2f%2fi.imgur.com%2ftarnwhistle-screen-3.jpg", "https%3a%2f%2fi.imgur.com%2ftarnwhistle-screen-4.jpg"};
// Written out by hand and not produced by the escaping code, so the tests check that code
// independently. The hex digits are lower case.
const char* kAppleEscaped = "https%3a%2f%2fapps.apple.com%2fus%2fapp%2fid1497730518";

// The tests call the share functions, the installed NullUrlOpener records the addresses instead of
// opening them, and Last() takes the newest one and empties the record for the next step.
class ShareLinksTest : public promo_test::PromoTest {
protected:
    // Made on first use, so tests that call Sys directly run without a menu; later calls in the
    // same test return the same one.
    Menu2D* Menu() {
        if (!menu) menu = scene().CreateObject("Menu")->AddComponent<Menu2D>();
        return menu;
    }
    // The one address opened since the last call, checked against the log line too.
    std::string Last() {
        // EXPECT does not stop the function, so the empty record is handled separately before
        // back() is called on it.
        EXPECT_EQ(Opened().size(), 1u);
        if (Opened().empty()) return {};
        // Copied before Clear() empties the record it comes from.
        std::string a = Opened().back();
        EXPECT_TRUE(eng::Log::Contains("open url: " + a));
        eng::NullUrlOpener::Installed()->Clear();
        return a;
    }
    // Splits `address` at "&picture=" / "&image=" into what lies before, the picture and
    // what follows, so the random picture can be checked against its list.
    static void SplitPicture(const std::string& address, const std::string& key, std::string& before,
                             std::string& picture, std::string& after) {
        // ASSERT needs a function that returns void, hence the output parameters. With the key
        // "&image=", the address "u&image=P&noparse=true" splits into "u&image=", "P" and
        // "&noparse=true".
        size_t at = address.find(key);
        ASSERT_NE(at, std::string::npos) << address;
        // The key itself begins with '&', so the search for the next parameter starts behind it.
        // If none follows, the picture runs to the end and `after` is empty.
        size_t end = address.find('&', at + key.size());
        before = address.substr(0, at + key.size());
        picture = address.substr(at + key.size(), end - at - key.size());
        after = end == std::string::npos ? "" : address.substr(end);
    }

    Menu2D* menu = nullptr;
};

TEST_F(ShareLinksTest, FacebookAddressInTheOrderOfItsParametersWithASevenDigitScore) {
    // Seven digits give two group spaces, "1 234 567", and each space then arrives as '+':
    // 1+234+567.
    Globals::bestScore = 1234567;
    Menu()->ShareFacebook();
    std::string before, picture, after;
    SplitPicture(Last(), "&picture=", before, picture, after);
    EXPECT_EQ(before, std::string("https://www.facebook.com/dialog/feed?app_id=417296035881264&link=") + kAppleEscaped +
                          "&name=Tarnwhistle&caption=Apple+Store"
                          "&description=I%27ve+collected+1+234+567+gold+in+Tarnwhistle.+Can+you+beat+that%3f"
                          "&picture=");
    // The picture is drawn at random, so it is checked against the set while the text around it is
    // compared exactly.
    EXPECT_TRUE(kPicturesEscaped.count(picture)) << picture;
    EXPECT_EQ(after, "&redirect_uri=https%3a%2f%2fwww.facebook.com%2f");
}

TEST_F(ShareLinksTest, TwitterAndVkAddressesWhole) {
    Globals::bestScore = 980;
    Menu()->ShareTwitter();
    // This address carries no picture, so nothing in it is random and it can be compared whole.
    EXPECT_EQ(Last(), std::string("https://twitter.com/intent/tweet"
                                  "?text=I%27ve+collected+980+gold+in+Tarnwhistle.+Can+you+beat+that%3f&url=") +
                          kAppleEscaped + "&related=%40tarnwhistle&lang=en");

    Menu()->ShareVk();
    std::string before, picture, after;
    SplitPicture(Last(), "&image=", before, picture, after);
    EXPECT_EQ(before, std::string("https://vk.com/share.php?url=") + kAppleEscaped +
                          "&title=Tarnwhistle&description=I%27ve+collected+980+gold+in+Tarnwhistle.+Can+you+beat+that%3f"
                          "&image=");
    EXPECT_TRUE(kPicturesEscaped.count(picture)) << picture;
    EXPECT_EQ(after, "&noparse=true");
}

TEST_F(ShareLinksTest, SpacesAmpersandsAndNonAsciiLettersArriveEscaped) {
    Sys::ShareVk("https://x.test/a?b=1&c=2", "Tom & Jerry: Ärger", "a+b 100% #1");
    std::string before, picture, after;
    SplitPicture(Last(), "&image=", before, picture, after);
    // An escaped '&' (%26) stays part of its value and does not start a new parameter. A literal
    // plus becomes %2b because '+' stands for a space, and the letter Ä goes out as its two UTF-8
    // bytes, c3 and 84.
    EXPECT_EQ(before, "https://vk.com/share.php?url=https%3a%2f%2fx.test%2fa%3fb%3d1%26c%3d2"
                      "&title=Tom+%26+Jerry%3a+%c3%84rger&description=a%2bb+100%25+%231&image=");

    // The same rules for another service, with two- and three-byte UTF-8 letters and a line break,
    // which arrives as %0a.
    Sys::ShareFacebook("42", "u", "Золото & 金", "c d", "x\ny");
    SplitPicture(Last(), "&picture=", before, picture, after);
    EXPECT_EQ(before, "https://www.facebook.com/dialog/feed?app_id=42&link=u"
                      "&name=%d0%97%d0%be%d0%bb%d0%be%d1%82%d0%be+%26+%e9%87%91&caption=c+d&description=x%0ay&picture=");
}

TEST_F(ShareLinksTest, ChinesePicturesComeFromTheScoreServerAndEveryPictureIsUsed) {
    // The fixed seed makes the draws repeatable. With 200 draws among four pictures, missing one
    // is practically impossible, so the sets can be compared for equality.
    eng::Random::Seed(5);
    std::set<std::string> english, chinese;
    for (int i = 0; i < 200; ++i) english.insert(Sys::GetShareImage());
    GTXTStorageLoc::languageType = GTXTStorageLoc::ELanguage::zh;
    for (int i = 0; i < 200; ++i) chinese.insert(Sys::GetShareImage());
    // Traditional Chinese is not "Chinese" here: the public pictures.
    GTXTStorageLoc::languageType = GTXTStorageLoc::ELanguage::zh_tw;
    // These draws go into the English set, so a picture from the score server would appear there
    // as a fifth member.
    for (int i = 0; i < 50; ++i) english.insert(Sys::GetShareImage());

    std::set<std::string> wantEnglish, wantChinese;
    for (int n = 1; n <= 4; ++n) {
        wantEnglish.insert("https://i.imgur.com/tarnwhistle-screen-" + std::to_string(n) + ".jpg");
        wantChinese.insert(GameSettings::Get().SCORE_SERVER + "/games/tarnwhistle/screen-" + std::to_string(n) + ".jpg");
    }
    EXPECT_EQ(english, wantEnglish);
    EXPECT_EQ(chinese, wantChinese);
}

TEST_F(ShareLinksTest, FirstRateTapStoresTheBadgePreferenceLaterTapsOnlyOpen) {
    // `flag` points to the static shouldUpdate of the badge belonging to `key`, the one the first
    // tap has to raise.
    struct Case {
        const char* key;
        void (*tap)();
        bool* flag;
        const char* address;
    };
    const Case cases[] = {
        {"rate_game_icon", &Sys::RateGame, &RateGameIcon::shouldUpdate, "https://www.taptap.io/app/48213"},
        {"more_game_icon", &Sys::MoreGame, &MoreGameIcon::shouldUpdate, "https://www.taptap.io/developer/20514"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(eng::Prefs::HasKey(c.key)) << c.key;
        c.tap();
        EXPECT_EQ(eng::Prefs::GetInt(c.key, 0), 1) << c.key;
        EXPECT_TRUE(*c.flag) << c.key;
        EXPECT_EQ(Last(), c.address);
        *c.flag = false;
        // The preference is now 1 and the flag was lowered by hand just before, so a tap that
        // raised it again would be noticed.
        c.tap();
        EXPECT_FALSE(*c.flag) << c.key << ": a later tap only opens the page";
        EXPECT_EQ(Last(), c.address);
    }
}

TEST_F(ShareLinksTest, TheFlowControllersStoreButtonsReachTheLinksOnceGlobalsIsCreated) {
    // The links are empty until a Globals component exists and the scene has started, so code that
    // calls them earlier has to test them first.
    EXPECT_FALSE(FlowLinks::rateGame);
    scene().CreateObject("Menu")->AddComponent<Globals>();
    engine().StartScene();
    ASSERT_TRUE(FlowLinks::rateGame && FlowLinks::moreGame);
    FlowLinks::rateGame();
    EXPECT_EQ(Last(), "https://www.taptap.io/app/48213");
    FlowLinks::moreGame();
    EXPECT_EQ(Last(), "https://www.taptap.io/developer/20514");
}

TEST_F(ShareLinksTest, ScoreTextsGetASpaceBetweenDigitGroups) {
    // Groups of three are counted from the right over characters, not over the number's value:
    // leading zeros stay ("0012" gives "0 012") and a minus sign counts as a character, so "-123"
    // becomes "- 123".
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"7", "7"}, {"100", "100"}, {"1000", "1 000"}, {"123456", "123 456"},
        {"1234567", "1 234 567"}, {"0012", "0 012"}, {"-123", "- 123"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Sys::NormalizeTextScore(in), out) << in;
}

TEST_F(ShareLinksTest, AnEmptyAddressIsLoggedButNotHandedToThePlatform) {
    eng::UrlOpener::Open("");
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(eng::Log::Contains("open url: "));
}

}  // namespace

namespace {

// Two quick taps on a share button open its page once; another service still opens.
TEST_F(ShareLinksTest, ADoubleTapOnAShareButtonOpensOnePage) {
    // One object takes both taps; no scene or engine start is needed for it.
    ShareScore share;
    auto opened = [] {
        int n = 0;
        // rfind with position 0 tests whether the line starts with the text, and the result adds 0
        // or 1.
        for (const auto& line : eng::Log::Lines()) n += line.rfind("open url: ", 0) == 0;
        return n;
    };
    eng::Log::Clear();
    share.ShareTwitter();
    share.ShareTwitter();
    EXPECT_EQ(opened(), 1);
    // The total rises from 1 to 2: the tap on one service does not block another.
    share.ShareVk();
    EXPECT_EQ(opened(), 2);
}

}  // namespace
