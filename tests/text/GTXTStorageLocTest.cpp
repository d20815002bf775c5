// Tests of the localised text store: indexing, duplicates, lookups, formatting, Instance.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "text/GTXTStorageLoc.h"

using namespace texttest;
using g::txt::GTXT;
using g::txt::GTXTStorageLoc;
using g::txt::TXTloc;

namespace {

// Drives the localised text store through the real reader: a text is packed in memory, ReadTXT()
// fills a store from it, and lookups are compared with the expected texts and log lines. The cases
// cover repeated and missing ids, line feeds written as backslash-n, and placeholders. A store
// that completes a table becomes Instance() until it is destroyed, and that is state shared by the
// whole process. Tests that need no instance at the start therefore complete a store and destroy
// it first.
class GTXTStorageLocTest : public QuietLogTest {
protected:
    // A store filled from `text` through the real reader.
    std::unique_ptr<GTXTStorageLoc> Load(const std::string& text) {
        // The store lives on the heap, so its address stays the same when the pointer is handed to
        // the test. The Instance() checks compare that address.
        auto store = std::make_unique<GTXTStorageLoc>();
        EXPECT_TRUE(g::txt::GTXTStorage::ReadTXT(PackTable(text), *store, TXTloc{}, &g::txt::TXTFactory::FillLocRow));
        return store;
    }
};

}  // namespace

TEST_F(GTXTStorageLocTest, FirstRowOfAnIdWinsAndTheRepeatIsLogged) {
    // Three rows but two ids: the second "a" is dropped and does not overwrite "first".
    auto store = Load("id\tval\na\tfirst\nb\tB\na\tsecond\n");
    EXPECT_EQ(store->Count(), 2u);
    EXPECT_EQ(store->Get("a"), "first");
    EXPECT_TRUE(eng::Log::Contains("Found DUPLICATE id: a"));
    EXPECT_FALSE(eng::Log::Contains("Found DUPLICATE id: b"));
}

TEST_F(GTXTStorageLocTest, ManyRepeatsLogTheFirstTenThenACount) {
    std::string text = "id\tval\n";
    // The loop adds 100000 rows over 21 ids: "dup" and other0 to other19. The first row of each id
    // is kept, which leaves 99979 repeats; ten are named in the log and the other 99969 are
    // counted in one line.
    for (int i = 0; i < 50000; ++i) text += "dup\tx\nother" + std::to_string(i % 20) + "\ty\n";
    eng::Log::Clear();
    auto store = Load(text);
    EXPECT_EQ(store->Count(), 21u);
    // Counts the lines that name an id. The closing count is worded differently and does not match
    // the searched text.
    long named = 0;
    for (const auto& line : eng::Log::Lines())
        if (line.find("Found DUPLICATE id: ") != std::string::npos) ++named;
    EXPECT_EQ(named, 10) << "only the first repeats are named";
    EXPECT_TRUE(eng::Log::Contains("Found DUPLICATE id: dup"));
    EXPECT_TRUE(eng::Log::Contains("99969 more DUPLICATE ids, 99979 in all"));
    // A log line for each repeat would give nearly 100000 lines, so this bound fails if the limit
    // is lost.
    EXPECT_LT(eng::Log::Lines().size(), 20u);
}

TEST_F(GTXTStorageLocTest, IdsCompareExactly) {
    // The second id ends in a space. Ids are neither trimmed nor case-folded, so "title" without
    // the space is a missing id and comes back as itself.
    auto store = Load("id\tval\nTitle\tT\ntitle \tspaced\n");
    EXPECT_EQ(store->Get("Title"), "T");
    EXPECT_EQ(store->Get("title "), "spaced");
    EXPECT_EQ(store->Get("title"), "title");
}

TEST_F(GTXTStorageLocTest, MissingIdAnswersItselfAndIsLogged) {
    auto store = Load("id\tval\na\tA\n");
    EXPECT_EQ(store->Get("nope"), "nope");
    EXPECT_EQ(store->Get("nope2", {"x"}), "nope2");
    EXPECT_TRUE(eng::Log::Contains("Not found loc string for id = nope"));
    EXPECT_TRUE(eng::Log::Contains("Not found loc string for id = nope2"));
}

TEST_F(GTXTStorageLocTest, CleanStrTurnsBackslashNIntoLineFeeds) {
    // In these literals a doubled backslash is one character, so "a\\nb" holds a backslash and an
    // n. Two backslashes before an n keep the first and turn the second with its n into a line
    // feed: a backslash does not escape another one. Other pairs, such as backslash-t, stay as
    // they are.
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain", "plain"},          {"a\\nb", "a\nb"},     {"\\n\\n", "\n\n"},
        {"ends with \\", "ends with \\"}, {"\\\\n", "\\\n"}, {"\\t stays", "\\t stays"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GTXTStorageLoc::CleanStr(c.in), c.out) << c.in;

    auto store = Load("id\tval\nlines\tone\\ntwo\n");
    // Both forms of Get() give the real line feed, with and without an argument list.
    EXPECT_EQ(store->Get("lines"), "one\ntwo");
    EXPECT_EQ(store->Get("lines", {}), "one\ntwo");
}

TEST_F(GTXTStorageLocTest, FormattingWithArguments) {
    auto store = Load(
        "id\tval\n"
        "share_desc\t{1}: {0} gold\n"
        "brace\tOpen {{ here\n"
        "both\t{{{0}}} and }}\n"
        "twice\t{0}{0}{1}\n"
        "plain\tno placeholders\n");
    // For "both" the doubled opening brace gives one brace, {0} gives x and the doubled closing
    // brace gives one, so "{{{0}}}" becomes "{x}". Arguments that no placeholder uses are ignored
    // without a log line.
    const struct {
        const char* id;
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {"share_desc", {"1500", "Tarnwhistle"}, "Tarnwhistle: 1500 gold"},
        {"brace", {}, "Open { here"},
        {"both", {"x"}, "{x} and }"},
        {"twice", {"a", "b"}, "aab"},
        {"plain", {}, "no placeholders"},
        {"plain", {"unused"}, "no placeholders"},
    };
    for (const auto& c : cases) EXPECT_EQ(store->Get(c.id, c.args), c.out) << c.id;
    EXPECT_FALSE(eng::Log::Contains("Bad placeholder"));
    EXPECT_EQ(store->Get("brace"), "Open {{ here") << "without an argument list nothing is formatted";
}

TEST_F(GTXTStorageLocTest, PlaceholdersThatCannotBeFilledStayAsWritten) {
    // Each text has one part that cannot be filled: an index past the arguments, a lone brace, a
    // name in place of a number, a missing closing brace, or an index too large for 32 bits. The
    // rest of the text is still formatted, so "{0} and {2}" gives "x and {2}".
    auto store = Load(
        "id\tval\n"
        "missing\t{0} and {2}\n"
        "open\ta { b\n"
        "close\ta } b\n"
        "named\t{name}\n"
        "unclosed\t{0\n"
        "huge\t{99999999999}\n");
    const struct {
        const char* id;
        std::string out;
    } cases[] = {
        {"missing", "x and {2}"}, {"open", "a { b"},  {"close", "a } b"},
        {"named", "{name}"},      {"unclosed", "{0"}, {"huge", "{99999999999}"},
    };
    for (const auto& c : cases) {
        // Clearing for each case keeps a message from an earlier id from satisfying the check
        // below.
        eng::Log::Clear();
        EXPECT_EQ(store->Get(c.id, {"x"}), c.out) << c.id;
        EXPECT_TRUE(eng::Log::Contains(std::string("Bad placeholder in loc string for id = ") + c.id)) << c.id;
    }
}

TEST_F(GTXTStorageLocTest, RowsOfOtherTypesAreSkipped) {
    GTXTStorageLoc store;
    std::vector<std::unique_ptr<GTXT>> rows;
    // A plain GTXT has no id or value to index, so the store has to tell it from a TXTloc and pass
    // over it.
    rows.push_back(std::make_unique<GTXT>());
    auto loc = std::make_unique<TXTloc>();
    loc->id = "k";
    loc->val = "v";
    rows.push_back(std::move(loc));
    // The rows go straight to TxtComplete(), without the reader, because a table read with a
    // TXTloc template could not hold a mix of types.
    store.TxtComplete(std::move(rows));
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_EQ(store.Get("k"), "v");
}

TEST_F(GTXTStorageLocTest, InstanceIsTheStoreCompletedLast) {
    {
        // Whatever an earlier test left, a store that is gone is never answered from.
        auto gone = Load("id\tval\nold\tOld\n");
    }
    // The store above was destroyed at the closing brace, and that must also clear the instance.
    // Instance() can still be called then, and its lookups answer with the id itself.
    EXPECT_FALSE(GTXTStorageLoc::HasInstance());
    EXPECT_EQ(GTXTStorageLoc::Instance().Get("title", {}), "title");
    EXPECT_TRUE(eng::Log::Contains("Not found loc string for id = title"));

    auto first = Load("id\tval\ntitle\tFirst\n");
    ASSERT_TRUE(GTXTStorageLoc::HasInstance());
    EXPECT_EQ(&GTXTStorageLoc::Instance(), first.get());
    auto second = Load("id\tval\ntitle\tSecond\n");
    EXPECT_EQ(GTXTStorageLoc::Instance().Get("title", {}), "Second");
    // Destroying the current instance does not bring back the one before it: "first" is still
    // alive here, yet there is no instance.
    second.reset();
    EXPECT_FALSE(GTXTStorageLoc::HasInstance());
}

TEST_F(GTXTStorageLocTest, DamagedTableLeavesLookupsAnsweringTheirIds) {
    {
        auto gone = Load("id\tval\nx\tX\n");
    }
    GTXTStorageLoc store;
    Bytes file = PackTable("id\tval\ntitle\tT\n");
    // A gzip stream ends in eight bytes, a checksum and a length. Cutting two leaves the
    // compressed data whole, so the reader notices the damage only if it also requires a complete
    // trailer.
    file.resize(file.size() - 2);  // the stream ends inside its trailer
    EXPECT_FALSE(g::txt::GTXTStorage::ReadTXT(file, store, TXTloc{}, &g::txt::TXTFactory::FillLocRow));
    // A refused table never reaches completion, so the store neither gains rows nor becomes the
    // instance.
    EXPECT_FALSE(GTXTStorageLoc::HasInstance());
    EXPECT_EQ(GTXTStorageLoc::Instance().Get("title", {}), "title");
    EXPECT_EQ(store.Get("title"), "title");
    EXPECT_TRUE(eng::Log::Contains("Not found loc string for id = title"));
}

TEST(GTXTStorageLocCodes, NamesOfTheLanguageCodes) {
    using L = GTXTStorageLoc::ELanguage;
    // The numbers are pinned as well as the names, so reordering or inserting a language in the
    // enum fails here.
    const struct {
        L code;
        int value;
        const char* name;
    } cases[] = {
        {L::en, 0, "en"}, {L::zh, 1, "zh"}, {L::zh_tw, 2, "zh_tw"}, {L::jp, 3, "jp"}, {L::ko, 4, "ko"},
        {L::fr, 5, "fr"}, {L::ru, 6, "ru"}, {L::de, 7, "de"},       {L::ar, 8, "ar"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.code), c.value) << c.name;
        EXPECT_STREQ(GTXTStorageLoc::LanguageCode(c.code), c.name);
    }
}
