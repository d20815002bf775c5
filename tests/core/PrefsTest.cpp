// The preferences file: readable JSON, one whole write per frame, and files the store
// cannot use set aside without losing them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "support/TestEngine.h"
#include "support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;
using eng::Prefs;
using testing_support::TempFolder;

// Exercises the preferences store through its static calls and judges it by what is on disk. Tests
// set values, then read prefs.json as raw text or parsed JSON, or close and open the store again
// to see what the next launch would get. The fixture gives each test a folder of its own and
// captures the log, whose messages are part of what is checked. Failures are provoked with damaged
// text, blocked names, odd file types and permissions. A file that cannot be opened reads here as
// an empty string, which the frame test uses to show that nothing was written yet.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        // Cleared before Open, so the log afterwards holds what opening this folder reported and
        // nothing from an earlier test.
        eng::Log::Clear();
        Prefs::Open(dir.path());
    }
    // Close writes pending changes, so it has to run while the folder still exists; TearDown comes
    // before the fixture's members are destroyed.
    void TearDown() override { Prefs::Close(); }
    std::string FileText() { return ReadText(file()); }
    std::string file() const { return dir.path() + "/prefs.json"; }
    // Starts the store again on what is on disk, as the next launch would.
    void Reopen(const std::string& text) {
        // Closing comes first, since pending changes written later would replace the text under
        // test. The log is cleared after that, so only messages of the new Open remain.
        Prefs::Close();
        { std::ofstream(file(), std::ios::binary) << text; }
        eng::Log::Clear();
        Prefs::Open(dir.path());
    }
    // Directory order is unspecified, so a caller that compares several names must sort them.
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().extension() == ".tmp") out.push_back(e.path().filename().string());
        return out;
    }
    TempFolder dir;
};

TEST_F(PrefsTest, ValuesAreWrittenAsReadableJson) {
    Prefs::SetInt("SystemCounter", 2);
    Prefs::SetFloat("Volume", 0.1f);
    // A whole number stored as a float must keep its ".0" in the text, or it would read back as an
    // integer.
    Prefs::SetFloat("Whole", 1.0f);
    Prefs::SetString("PlayerName", "Zoë");
    ASSERT_TRUE(Prefs::Save());
    auto j = nlohmann::json::parse(FileText());
    EXPECT_TRUE(j["SystemCounter"].is_number_integer());
    EXPECT_TRUE(j["Volume"].is_number_float());
    EXPECT_TRUE(j["Whole"].is_number_float());
    // The comma shows that the digits end there. Printed as the double nearest to 0.1f, the value
    // would be 0.10000000149011612 and this search would fail.
    EXPECT_NE(FileText().find("0.1,"), std::string::npos) << FileText();
    EXPECT_NE(FileText().find("1.0"), std::string::npos);
    EXPECT_EQ(j["PlayerName"], "Zoë");
    EXPECT_TRUE(Temporaries().empty());

    Prefs::Close();
    Prefs::Open(dir.path());
    EXPECT_EQ(Prefs::GetInt("SystemCounter"), 2);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.1f);
    EXPECT_EQ(Prefs::GetString("PlayerName"), "Zoë");
}

TEST_F(PrefsTest, WhatTheFileCannotHoldExactlyIsRefusedAtSet) {
    // Three good values to start from. The refused calls below aim at these keys or at broken
    // ones, so any entry added or altered shows up in the size check or after reopening.
    Prefs::SetInt("Gold", 5);
    Prefs::SetString("Name", "Zoë");
    Prefs::SetFloat("Volume", 0.5f);
    // Written as U+FFFD, the two broken keys would become one entry, and "Gol\uFFFD" would
    // then read the other's value.
    const struct {
        const char* what;
        // The lambdas in the table capture nothing, so each converts to a plain function pointer.
        bool (*set)();
        const char* logged;
    } cases[] = {
        {"key not UTF-8", [] { return Prefs::SetInt("Gol\xff", 7); }, "SetInt refused: the key of bytes 476f6cff is not UTF-8"},
        {"other key not UTF-8", [] { return Prefs::SetInt("Gol\xfe", 8); }, "the key of bytes 476f6cfe is not UTF-8"},
        {"truncated sequence in a key", [] { return Prefs::SetString("N\xc3", "x"); }, "SetString refused: the key"},
        {"text not UTF-8", [] { return Prefs::SetString("Name", "Zo\xc3\x28"); },
         "SetString refused: the value for \"Name\" is not UTF-8 text"},
        {"surrogate in a text", [] { return Prefs::SetString("Name", "\xed\xa0\x80"); }, "is not UTF-8 text"},
        {"NaN", [] { return Prefs::SetFloat("Volume", std::nanf("")); },
         "SetFloat refused: the value for \"Volume\" is not a finite number"},
        {"infinity", [] { return Prefs::SetFloat("Volume", HUGE_VALF); }, "is not a finite number"},
        {"minus infinity", [] { return Prefs::SetFloat("Volume", -HUGE_VALF); }, "is not a finite number"},
        {"float under a broken key", [] { return Prefs::SetFloat("V\x80", 1.0f); }, "SetFloat refused: the key"},
    };
    for (const auto& c : cases) {
        // Several rows expect the same words, such as "is not a finite number". Without clearing,
        // a message from one row could satisfy the next.
        eng::Log::Clear();
        EXPECT_FALSE(c.set()) << c.what;
        EXPECT_TRUE(eng::Log::Contains(c.logged)) << c.what;
    }
    ASSERT_TRUE(Prefs::Save());
    const auto j = nlohmann::json::parse(FileText());
    EXPECT_EQ(j.size(), 3u) << FileText();
    EXPECT_EQ(FileText().find("\xEF\xBF\xBD"), std::string::npos) << "nothing written altered";

    Prefs::Close();
    Prefs::Open(dir.path());
    EXPECT_EQ(Prefs::GetInt("Gold"), 5);
    EXPECT_FALSE(Prefs::HasKey("Gol\xef\xbf\xbd"));
    EXPECT_EQ(Prefs::GetString("Name"), "Zoë");
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f);
}

TEST_F(PrefsTest, FloatsAndTextsComeBackBitForBit) {
    // Chosen where text forms tend to lose something: the sign of zero, the smallest subnormal,
    // both ends of the normal range, and 16777217, which a float already rounds to 16777216.
    const float floats[] = {0.1f, -0.0f, 1e-45f, 3.4028235e38f, -1.17549435e-38f, 16777217.0f, 0.3333333f};
    for (size_t i = 0; i < std::size(floats); ++i) EXPECT_TRUE(Prefs::SetFloat("f" + std::to_string(i), floats[i]));
    // The explicit lengths keep embedded nuls, which a plain literal would cut off. Here 11 takes
    // in the literal's closing nul as well as the inner one. The third text is U+10FFFF, the
    // highest code point.
    const std::string texts[] = {"", std::string("nul\0inside", 11), "\xf4\x8f\xbf\xbf", "\"quoted\"\n\\"};
    for (size_t i = 0; i < std::size(texts); ++i) EXPECT_TRUE(Prefs::SetString("s" + std::to_string(i), texts[i]));
    EXPECT_TRUE(Prefs::SetInt(std::string("key\0nul", 7), 3));
    Prefs::Close();
    Prefs::Open(dir.path());
    for (size_t i = 0; i < std::size(floats); ++i) {
        const float back = Prefs::GetFloat("f" + std::to_string(i), std::nanf(""));
        // Compared as bytes because == calls -0.0 and 0.0 equal. The NaN default would also differ
        // from every value listed, so a missing key cannot pass.
        EXPECT_EQ(std::memcmp(&back, &floats[i], sizeof back), 0) << floats[i] << " read back as " << back;
    }
    // The default "absent" tells a missing key from the stored empty string.
    for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(Prefs::GetString("s" + std::to_string(i), "absent"), texts[i]);
    EXPECT_EQ(Prefs::GetInt(std::string("key\0nul", 7)), 3);
}

TEST_F(PrefsTest, AValueOfTheWrongTypeReadsAsAbsent) {
    Prefs::SetString("Gold", "lots");
    Prefs::SetFloat("Audio", 1.0f);
    EXPECT_TRUE(Prefs::HasKey("Gold"));
    // The key exists, but its type does not match, so the caller's default comes back. Nothing is
    // converted, not even the whole 1.0 below.
    EXPECT_EQ(Prefs::GetInt("Gold", -1), -1);
    EXPECT_EQ(Prefs::GetInt("Audio", 7), 7);
    EXPECT_EQ(Prefs::GetString("Audio", "x"), "x");
    Prefs::DeleteKey("Gold");
    EXPECT_FALSE(Prefs::HasKey("Gold"));
}

TEST_F(PrefsTest, AnIntegerBeyondThirtyTwoBitsReadsAsAbsent) {
    // The outer pair lies one step beyond the range on either side, the inner pair exactly on its
    // ends. Cut down to 32 bits, 4294967296 would read as 0 and the largest 64-bit value as -1,
    // both plausible and wrong.
    Reopen(R"({"u64": 18446744073709551615, "big": 4294967296, "over": 2147483648, "under": -2147483649,
               "top": 2147483647, "bottom": -2147483648})");
    for (const char* key : {"u64", "big", "over", "under"}) {
        EXPECT_FALSE(Prefs::TryGetInt(key)) << key;
        EXPECT_EQ(Prefs::GetInt(key, 5), 5) << key;
    }
    EXPECT_EQ(Prefs::GetInt("top"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit in an int, so the minimum cannot be
    // spelled as one int literal.
    EXPECT_EQ(Prefs::GetInt("bottom"), -2147483647 - 1);
}

// An engine frame in which a behaviour changes several values.
class Writer : public eng::Behaviour {
    TW_COMPONENT(Writer)
public:
    int n = 0;
    std::string fileDuringFrame;
    void Update() override {
        ++n;
        Prefs::SetInt("Gold", 100 * n);
        Prefs::SetString("SystemHash2", "g" + std::to_string(n));
        Prefs::SetString("SystemHash", "s" + std::to_string(n));
        // Read after this frame's three sets, so it shows what is on disk while they are still
        // pending.
        fileDuringFrame = ReadText(Prefs::filePath());
    }
};

TEST_F(PrefsTest, ChangesOfAFrameAreWrittenTogetherAtItsEnd) {
    eng::Engine engine;
    auto* writer = engine.scene().CreateObject("w")->AddComponent<Writer>();
    engine.StartScene();
    // Only the difference from this count is checked, so writes made earlier do not matter.
    const long before = Prefs::writeCount();
    engine.Frame(1.0f / 60);
    EXPECT_EQ(writer->fileDuringFrame, "") << "nothing is on disk before the frame ends";
    // Three values were set, and they cost one write.
    EXPECT_EQ(Prefs::writeCount(), before + 1);
    EXPECT_FALSE(Prefs::pending());
    auto j = nlohmann::json::parse(FileText());
    EXPECT_EQ(j["Gold"], 100);
    EXPECT_EQ(j["SystemHash2"], "g1");
    EXPECT_EQ(j["SystemHash"], "s1");

    engine.Frame(1.0f / 60);
    // The second frame had already set 200 when the file was read, so finding 100 shows that
    // changes stay off the disk until the frame ends.
    EXPECT_EQ(nlohmann::json::parse(writer->fileDuringFrame)["Gold"], 100) << "the last frame's state, whole";
    EXPECT_EQ(nlohmann::json::parse(FileText())["SystemHash"], "s2");
    EXPECT_EQ(Prefs::writeCount(), before + 2);
    writer->SetEnabled(false);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(Prefs::writeCount(), before + 2) << "a frame without changes writes nothing";
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(PrefsTest, PendingChangesAreWrittenOnCloseAndAtProcessExit) {
    Prefs::SetInt("Gold", 7);
    Prefs::Close();
    EXPECT_EQ(nlohmann::json::parse(FileText())["Gold"], 7);

    Prefs::Open(dir.path());
    // Output still buffered at the fork would exist in both processes, and the child's exit would
    // print it a second time.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        Prefs::SetInt("Gold", 8);
        // std::exit runs exit handlers and static destructors, which _exit would skip. The child
        // calls neither Save nor Close, so its value can reach the file only on the way out.
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(nlohmann::json::parse(FileText())["Gold"], 8);
}

TEST_F(PrefsTest, AFailedWriteLeavesThePreviousFileWholeAndIsTriedAgain) {
    Prefs::SetInt("Gold", 10);
    ASSERT_TRUE(Prefs::Save());
    std::string before = FileText();
    // A folder where the temporary file would go makes the write fail.
    const std::string tmp = file() + "." + std::to_string(::getpid()) + ".tmp";
    fs::create_directory(tmp);
    Prefs::SetInt("Gold", 11);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_FALSE(Prefs::Save());
    // The two failed tries did not touch the real file, because new content goes to the temporary
    // name first.
    EXPECT_EQ(FileText(), before);
    EXPECT_TRUE(Prefs::pending());
    EXPECT_EQ(eng::Log::Lines().size(), 1u) << "one error line, not one per try";
    EXPECT_TRUE(eng::Log::Contains("cannot write preferences"));
    fs::remove(tmp);
    // No value is set again before this call, so the 11 written now is the change kept pending
    // since the first failure.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(nlohmann::json::parse(FileText())["Gold"], 11);
}

TEST_F(PrefsTest, TemporaryFilesOfKilledRunsAreRemoved) {
    Prefs::Close();
    // Far above any process id Linux hands out, so no live process owns it.
    for (const char* name : {"prefs.json.2000000000.tmp", "prefs.json.tmp"}) std::ofstream(dir.path() + "/" + name) << "{";
    // The parent process is alive throughout the test, so its id stands for another running
    // program that may still be writing.
    const std::string mine = "prefs.json." + std::to_string(::getppid()) + ".tmp";
    std::ofstream(dir.path() + "/" + mine) << "{";
    // Ends in .tmp but is not named after the preferences file, so the clean-up has to leave it
    // alone.
    std::ofstream(dir.path() + "/notes.tmp") << "mine";
    Prefs::Open(dir.path());
    auto left = Temporaries();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"notes.tmp", mine})) << "a live process's file stays";
}

TEST_F(PrefsTest, DamagedFilesAreSetAsideUnderNewNumberedNames) {
    // Four kinds of damage: an object cut short, valid JSON that is not an object, bytes that are
    // not text, and a whole object followed by a stray brace. A reader that stopped at the first
    // complete value would accept the last one and find Gold.
    const std::vector<std::string> broken = {"{\"Gold\": 12", "[1, 2]", "\xff\xfe garbage", "{\"Gold\": 1}}"};
    for (const auto& text : broken) {
        Reopen(text);
        EXPECT_FALSE(Prefs::HasKey("Gold")) << text;
        EXPECT_TRUE(eng::Log::Contains("set aside")) << text;
        // The store must stay usable after setting a file aside. This also puts a good file in
        // place, so the next round starts from a working state.
        Prefs::SetInt("Gold", 5);
        ASSERT_TRUE(Prefs::Save());
        EXPECT_EQ(nlohmann::json::parse(FileText())["Gold"], 5);
    }
    // The first file set aside gets the plain suffix and later ones count up from 2, so none
    // replaces an earlier one.
    EXPECT_EQ(ReadText(file() + ".bad"), broken[0]);
    EXPECT_EQ(ReadText(file() + ".bad.2"), broken[1]);
    EXPECT_EQ(ReadText(file() + ".bad.3"), broken[2]);
    EXPECT_EQ(ReadText(file() + ".bad.4"), broken[3]);
    EXPECT_TRUE(eng::Log::Contains("set aside as prefs.json.bad.4"));
}

TEST_F(PrefsTest, DeeplyNestedDocumentsAreSetAside) {
    auto nested = [](int depth) {
        // An object holding arrays: `depth` levels in all, a string with brackets inside.
        std::string open(depth - 1, '['), close(depth - 1, ']');
        // The object is one level and the arrays supply the other depth - 1: depth 2 gives
        // {"Gold": 3, "deep": ["[{"]}. The brackets inside the string must not count, or the
        // document exactly at the limit would be taken for one two levels deeper.
        return "{\"Gold\": 3, \"deep\": " + open + "\"[{\"" + close + "}";
    };
    struct Case {
        int depth;
        bool kept;
    } cases[] = {{2, true}, {Prefs::kMaxDepth, true}, {Prefs::kMaxDepth + 1, false}, {100000, false}};
    for (const auto& c : cases) {
        // Without this, a file left by an earlier round would make the exists check below true for
        // a document that was kept.
        fs::remove(file() + ".bad");
        Reopen(nested(c.depth));
        EXPECT_EQ(Prefs::HasKey("Gold"), c.kept) << c.depth;
        EXPECT_EQ(fs::exists(file() + ".bad"), !c.kept) << c.depth;
        EXPECT_EQ(eng::Log::Contains("nested deeper than 64"), !c.kept) << c.depth;
        Prefs::SetInt("Gold", 4);
        EXPECT_TRUE(Prefs::Save()) << c.depth;
    }
}

TEST_F(PrefsTest, OnlyARegularFileIsOpened) {
    Prefs::Close();
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    // Should the store wait on the FIFO, a writer comes by later with a profile the store
    // must not see; when the store went on at once the FIFO is gone and nobody writes.
    std::mutex m;
    std::condition_variable cv;
    bool opened = false;
    std::thread writer([&] {
        std::unique_lock lock(m);
        // If the store returns promptly, this wakes and leaves at once. The five seconds are spent
        // only when Open hangs.
        if (cv.wait_for(lock, std::chrono::seconds(5), [&] { return opened; })) return;
        // Without blocking, opening a FIFO for writing succeeds only if someone has it open for
        // reading. So this either releases a store stuck on the FIFO or fails and returns; the
        // writer itself can never hang.
        int fd = ::open(file().c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) return;
        const char text[] = "{\"Gold\": 99}";
        [[maybe_unused]] auto n = ::write(fd, text, sizeof text - 1);
        ::close(fd);
    });
    Prefs::Open(dir.path());
    {
        std::lock_guard lock(m);
        // Set under the mutex, so the writer cannot check the flag, miss the change and then sleep
        // through the notification.
        opened = true;
    }
    cv.notify_all();
    writer.join();
    EXPECT_FALSE(Prefs::HasKey("Gold"));
    struct stat st {};
    // lstat looks at the entry without opening it, so the test does not wait on the FIFO either.
    // Finding a FIFO there shows it was renamed, not read and copied.
    ASSERT_EQ(::lstat((file() + ".bad").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(eng::Log::Contains("is not a regular file; set aside"));
    Prefs::SetInt("Gold", 1);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(nlohmann::json::parse(FileText())["Gold"], 1);

    // A folder in the file's place is set aside the same way.
    Prefs::Close();
    fs::remove(file());
    fs::create_directory(file());
    Prefs::Open(dir.path());
    // The plain .bad name is still held by the FIFO, so the folder gets the next number.
    EXPECT_TRUE(fs::is_directory(file() + ".bad.2"));
    EXPECT_TRUE(Prefs::Save());
}

TEST_F(PrefsTest, AnUnreadableFileIsNeitherReplacedNorForgotten) {
    Prefs::SetInt("Gold", 1234);
    Prefs::Close();
    const std::string text = FileText();
    ::chmod(file().c_str(), 0);

    // The folder is writable: the file is moved aside, whole, and the store writes anew.
    ::chmod(dir.path().c_str(), 0777);
    // Permission bits do not stop root, so the checks go through RunUnprivileged. The number
    // returned names the step that failed: 1 for the state after opening, 2 for the log, 3 for
    // saving; 0 means all held. Moving the file aside works because a rename needs write access to
    // the folder, not to the file.
    int movedAside = testing_support::RunUnprivileged([&] {
        Prefs::Open(dir.path());
        if (Prefs::HasKey("Gold") || Prefs::readOnly()) return 1;
        if (!eng::Log::Contains("cannot be read") || !eng::Log::Contains("set aside as prefs.json.bad")) return 2;
        Prefs::SetInt("Gold", 5);
        if (!Prefs::Save()) return 3;
        return 0;
    });
    EXPECT_EQ(movedAside, 0);
    EXPECT_EQ(ReadText(file() + ".bad"), text);
    EXPECT_EQ(nlohmann::json::parse(FileText())["Gold"], 5);

    // The folder is not writable either: nothing is renamed, and the store refuses to
    // write, so the unreadable file stays as it was.
    fs::remove(file());
    // Puts the unreadable file back under its own name. A rename keeps the mode, so it is as
    // unreadable as before, and no .bad file is left to confuse the last check.
    fs::rename(file() + ".bad", file());
    ::chmod(dir.path().c_str(), 0555);
    int refused = testing_support::RunUnprivileged([&] {
        Prefs::Open(dir.path());
        if (Prefs::HasKey("Gold") || !Prefs::readOnly()) return 1;
        if (eng::Log::Contains("set aside") || !eng::Log::Contains("will not be saved")) return 2;
        Prefs::SetInt("Gold", 6);
        // Save must report failure here. A true result would tell the caller that the value 6 had
        // been kept.
        if (Prefs::Save()) return 3;
        return 0;
    });
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(refused, 0);
    ::chmod(file().c_str(), 0644);
    // The mode was opened up just above so that the text can be compared; the content must be that
    // of the very first save, with Gold at 1234.
    EXPECT_EQ(FileText(), text);
    EXPECT_FALSE(fs::exists(file() + ".bad"));
}

}  // namespace
