// The engine's HTTP client against real loopback peers: our server, a silent socket, a closed port.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/net/HttpClient.h"
#include "engine/net/NullHttpBackend.h"
#include "engine/net/Url.h"
#include "engine/render/Texture.h"
#include "engine/sdl/CurlHttpBackend.h"
#include "engine/sdl/SdlPictureDecoder.h"
#include "support/ServerProcess.h"
#include "support/TestEngine.h"

namespace {

using testing_support::ServerProcess;

// A behaviour whose routine fetches one address and records what it saw.
class Fetcher : public eng::Behaviour {
    TW_COMPONENT(Fetcher)
public:
    // Shared ownership lets a test read the finished transfer after the routine's frame, and its
    // local handle, are gone. Stays null until a fetch has completed.
    std::shared_ptr<eng::HttpTransfer> seen;
    // Set last in the routine, so whoever sees it true can already read the new transfer.
    bool resumed = false;
    // Takes the address by value: the coroutine frame keeps its own copy, while a reference could
    // dangle once the routine suspends and the caller's temporary string dies.
    eng::Routine Fetch(std::string url) {
        auto t = eng::HttpClient::Current()->Get(url);
        // Resumes on failure as well as success, which is why the tests for refused and timed-out
        // requests get a transfer back to inspect.
        co_await eng::WaitForTransfer{t};
        seen = t;
        resumed = true;
    }
};

// A 2 x 1 PNG: a red and a half-transparent blue pixel.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00,
    0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03,
    0x7e, 0x77, 0xe9, 0x7f, 0x97, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// Drives one reusable Fetcher frame by frame, with the curl transport and the SDL decoder behind
// the client, so several fetches in a test run one after another on the same host.
class HttpClientTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        client = engine().AddSystem<eng::HttpClient>(std::make_unique<eng::CurlHttpBackend>(),
                                                     std::make_unique<eng::SdlPictureDecoder>());
        host = scene().CreateObject("Host")->AddComponent<Fetcher>();
        Frames(1);
    }
    // Runs frames until the routine resumed, at most `seconds` of wall time.
    void RunUntilDone(double seconds = 20) {
        // A steady clock keeps changes to the system time from stretching or cutting the wait.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!host->resumed && std::chrono::steady_clock::now() < end) {
            Frames(1);
            // The pause leaves processor time for the server process between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::shared_ptr<eng::HttpTransfer> Fetch(const std::string& url, double seconds = 20) {
        // Without this reset a second fetch would find the flag still true from the first, and the
        // wait would end at once with the old transfer.
        host->resumed = false;
        host->StartCoroutine(host->Fetch(url), "Fetch");
        RunUntilDone(seconds);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
        EXPECT_TRUE(host->resumed) << url;
        return host->seen;
    }
    void WriteFile(const std::string& path, const std::string& bytes) {
        // Binary mode writes the bytes unaltered. The temporary stream closes at the end of the
        // statement, so the file is complete before a fetch reads it, and an existing file is
        // replaced.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    eng::HttpClient* client = nullptr;
    Fetcher* host = nullptr;
};

// Escapes work on bytes with lower-case hex: ë is C3 AB in UTF-8 and becomes %c3%ab. A space turns
// into a plus, so a real plus must become %2b to stay distinct. The explicit length on "a\0b"
// keeps the zero byte, where a plain literal would end.
TEST(UrlEscape, FollowsTheUploadRule) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Ann Lee", "Ann+Lee"},
        {"a+b", "a%2bb"},
        {"#1", "%231"},
        {"x&y=z", "x%26y%3dz"},
        {"a/b\\c", "a%2fb%5cc"},
        {"Zoë", "Zo%c3%ab"},
        {"Жук", "%d0%96%d1%83%d0%ba"},
        {std::string("\x01\x1f\x7f", 3), "%01%1f%7f"},
        {std::string("a\0b", 3), "a%00b"},
        {";:<>?'!%$,{}|^[]`@\"", "%3b%3a%3c%3e%3f%27%21%25%24%2c%7b%7d%7c%5e%5b%5d%60%40%22"},
        {"Plain-Name_1.~*()", "Plain-Name_1.~*()"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::Url::Escape(c.in), c.out) << c.in;
}

TEST_F(HttpClientTest, TextFromOurServerAndA404) {
    testing_support::TempFolder data;
    // Declared after the folder, so the server is destroyed before the folder it works in.
    ServerProcess server("sqlite:" + data.path() + "/s.db", data.path());
    ASSERT_GT(server.port(), 0);
    auto ok = Fetch(server.base() + "/health");
    EXPECT_TRUE(ok->success());
    EXPECT_EQ(ok->status(), 200);
    EXPECT_EQ(ok->text(), "ok\n");
    EXPECT_EQ(ok->error(), "");

    auto missing = Fetch(server.base() + "/no/such/page");
    // An HTTP error still completes the transfer and keeps its status, unlike a refused
    // connection, which leaves the status at 0.
    EXPECT_TRUE(missing->done());
    EXPECT_FALSE(missing->success());
    EXPECT_EQ(missing->status(), 404);
    EXPECT_EQ(missing->error(), "HTTP status 404");
    EXPECT_EQ(client->ActiveCount(), 0u);
}

TEST_F(HttpClientTest, ARefusedConnectionIsAnError) {
    auto t = Fetch("http://127.0.0.1:" + std::to_string(testing_support::ClosedPort()) + "/health");
    EXPECT_FALSE(t->success());
    EXPECT_EQ(t->status(), 0);
    EXPECT_FALSE(t->error().empty());
}

TEST_F(HttpClientTest, AServerThatNeverAnswersTimesOut) {
    testing_support::SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    eng::HttpLimits limits;
    // Must end well within the helper's 20 second wait; the default of 30000 ms would outlast it
    // and the routine would not have resumed in time.
    limits.totalTimeoutMs = 300;
    client->SetLimits(limits);
    auto t = Fetch("http://127.0.0.1:" + std::to_string(silent.port()) + "/ad/show.php");
    EXPECT_FALSE(t->success());
    EXPECT_NE(t->error().find("timed out"), std::string::npos) << t->error();
}

TEST_F(HttpClientTest, TheDefaultLimitsAreTenThirtyAndFourMebibytes) {
    eng::HttpLimits d;
    EXPECT_EQ(d.connectTimeoutMs, 10000);
    EXPECT_EQ(d.totalTimeoutMs, 30000);
    EXPECT_EQ(d.maxBytes, 4u * 1024 * 1024);
}

TEST_F(HttpClientTest, AStoppedRoutinesTransferIsRemovedAndFreed) {
    testing_support::SilentListener silent;
    // Started directly, since the Fetch helper would wait for a resume that this test must not
    // see.
    host->StartCoroutine(host->Fetch("http://127.0.0.1:" + std::to_string(silent.port()) + "/"), "Fetch");
    Frames(3);
    EXPECT_EQ(client->ActiveCount(), 1u);
    host->StopCoroutine("Fetch");
    // The routine's frame goes at the routines' pass, the transfer at the next poll.
    Frames(2);
    EXPECT_EQ(client->ActiveCount(), 0u);
    EXPECT_FALSE(host->resumed);
}

TEST_F(HttpClientTest, FileReadsAndAMissingFile) {
    const std::string present = dataFolder() + "/games.json";
    WriteFile(present, "[{\"id\":\"x\"}]");
    auto t = Fetch("file://" + present);
    EXPECT_TRUE(t->success());
    EXPECT_EQ(t->text(), "[{\"id\":\"x\"}]");

    auto missing = Fetch("file://" + dataFolder() + "/nothing-here.json");
    EXPECT_TRUE(missing->done());
    EXPECT_FALSE(missing->success());
    EXPECT_FALSE(missing->error().empty());
}

TEST_F(HttpClientTest, AReplyOverTheLimitIsAnError) {
    const std::string big = dataFolder() + "/big.bin";
    // 4194304 + 1 bytes, the smallest reply that breaks the default limit.
    WriteFile(big, std::string((4u << 20) + 1, 'x'));
    auto over = Fetch("file://" + big);
    EXPECT_FALSE(over->success());
    EXPECT_NE(over->error().find("larger than 4194304"), std::string::npos) << over->error();
    // The part read before the limit was hit is not handed out.
    EXPECT_TRUE(over->text().empty());

    // Exactly 4194304 bytes passes, so the limit is inclusive.
    WriteFile(big, std::string(4u << 20, 'x'));
    auto exact = Fetch("file://" + big);
    EXPECT_TRUE(exact->success());
    EXPECT_EQ(exact->bytes().size(), 4u << 20);
}

TEST_F(HttpClientTest, PicturesOverHttpAndBytesThatAreNone) {
    testing_support::TempFolder data;
    std::filesystem::create_directories(data.path() + "/moregame/icons");
    // The length is passed explicitly because the PNG contains zero bytes.
    WriteFile(data.path() + "/moregame/icons/dot.png", std::string(reinterpret_cast<const char*>(kPng), sizeof kPng));
    WriteFile(data.path() + "/moregame/icons/bad.png", "not a picture");
    ServerProcess server("sqlite:" + data.path() + "/s.db", data.path());
    ASSERT_GT(server.port(), 0);
    auto t = Fetch(server.base() + "/moregame/icons/dot.png");
    ASSERT_TRUE(t->success()) << t->error();
    auto picture = t->picture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 2);
    EXPECT_EQ(picture->height(), 1);
    auto red = picture->image().At(0, 0);
    auto blue = picture->image().At(1, 0);
    EXPECT_EQ(red, (eng::art::Rgba8{255, 0, 0, 255}));
    // Full blue beside an alpha of 128 shows the colour is not premultiplied, which would have
    // halved it.
    EXPECT_EQ(blue.b, 255);
    EXPECT_EQ(blue.a, 128);

    auto bad = Fetch(server.base() + "/moregame/icons/bad.png");
    // Success judges the transfer alone; bytes that cannot be decoded show up as a null picture
    // with an error text.
    EXPECT_TRUE(bad->success());
    EXPECT_EQ(bad->picture(), nullptr);
    EXPECT_FALSE(bad->error().empty());
}

TEST_F(HttpClientTest, ACachedIconOfAnotherFormatIsRefusedAndLogged) {
    // The catalogue screen reads a cached icon back through its file address.
    const std::string icon = dataFolder() + "/icon.png";
    // BMP data goes under a .png name, so the refusal has to come from the content and not the
    // extension.
    std::ifstream bmp(TW_SOURCE_DIR "/fuzz/corpus/picture/pic_bmp_16000x16000.bmp", std::ios::binary);
    WriteFile(icon, std::string(std::istreambuf_iterator<char>(bmp), std::istreambuf_iterator<char>()));
    auto t = Fetch("file://" + icon);
    ASSERT_TRUE(t->success()) << t->error();
    EXPECT_EQ(t->picture(), nullptr);
    EXPECT_EQ(t->error(), "not a picture: neither PNG nor JPEG");
    EXPECT_TRUE(eng::Log::Contains("picture from file://" + icon + " refused: not a picture: neither PNG nor JPEG"));
}

TEST_F(HttpClientTest, TheNullTransportFailsEveryRequest) {
    // This client is not one of the engine's systems, so the test polls it by hand.
    eng::HttpClient offline(std::make_unique<eng::NullHttpBackend>());
    auto t = offline.Get("http://127.0.0.1:7878/health");
    // Even a hopeless request is still pending after Get; the failure arrives with the next poll.
    EXPECT_FALSE(t->done());
    offline.Poll();
    EXPECT_TRUE(t->done());
    EXPECT_FALSE(t->success());
    EXPECT_EQ(t->error(), "no network");
}

}  // namespace
