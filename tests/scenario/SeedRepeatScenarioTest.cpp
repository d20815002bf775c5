// One seed, one level: however late the network answers, the game binary builds the same
// maze with the same finds for the same --seed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/GameRun.h"
#include "support/Json.h"

namespace {

using testing_support::ReadJson;
using testing_support::RunGame;
using testing_support::TempFolder;

// A loopback listener that takes every connection and closes it unanswered after `hold`.
class LateListener {
public:
    explicit LateListener(std::chrono::milliseconds hold) : hold_(hold) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        socklen_t n = sizeof a;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 16) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return;
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Loop(); });
    }
    ~LateListener() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (auto& [fd, at] : held_) close(fd);
        close(fd_);
    }
    int port() const { return port_; }

private:
    void Loop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                int c = accept(fd_, nullptr, nullptr);
                if (c >= 0) held_.push_back({c, std::chrono::steady_clock::now() + hold_});
            }
            const auto now = std::chrono::steady_clock::now();
            for (size_t i = 0; i < held_.size();) {
                if (held_[i].second > now) {
                    ++i;
                    continue;
                }
                close(held_[i].first);
                held_.erase(held_.begin() + static_cast<long>(i));
            }
        }
    }
    std::chrono::milliseconds hold_;
    int fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<std::pair<int, std::chrono::steady_clock::time_point>> held_;
    std::thread thread_;
};

// A loopback port nobody listens on: connections to it are refused at once.
int RefusingPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    socklen_t n = sizeof a;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    close(fd);
    return ntohs(a.sin_port);
}

// The first level's tiles and finds, each as its name and place, in the dump's order.
std::vector<std::string> LevelOf(const nlohmann::json& dump) {
    std::vector<std::string> out;
    if (!dump.is_object()) return out;
    for (const auto& o : dump["objects"]) {
        const std::string name = o["name"];
        if (name.find("Cell") == std::string::npos && name.rfind("Item", 0) != 0) continue;
        out.push_back(name + " " + o["position"].dump());
    }
    return out;
}

std::vector<std::string> PlayFirstLevel(const TempFolder& dir, const std::string& name, int serverPort) {
    const std::string script = dir.path() + "/" + name + ".txt", dump = dir.path() + "/" + name + ".json";
    std::ofstream(script) << "frames 5\ntap ButtonPlay\nwait-log \"game ready!\" 30\nframes 2\ndump " << dump
                          << "\nquit\n";
    const auto run = RunGame("--headless --seed 3 --server http://127.0.0.1:" + std::to_string(serverPort) +
                                 " --data-dir " + dir.path() + "/" + name + " --script " + script,
                             dir, name);
    EXPECT_EQ(run.status, 0) << run.err;
    return LevelOf(ReadJson(dump));
}

TEST(SeedRepeatScenario, ASeedBuildsTheSameLevelWhetherTheNetworkRefusesAtOnceOrAnswersLate) {
    TempFolder dir;
    const auto refused = PlayFirstLevel(dir, "refused", RefusingPort());
    ASSERT_GT(refused.size(), 36u) << "the 6 x 6 tiles and at least the key";
    // The ad configuration's answer comes while the level is being built, and after it.
    for (int ms : {150, 600}) {
        LateListener late{std::chrono::milliseconds(ms)};
        ASSERT_GT(late.port(), 0);
        EXPECT_EQ(PlayFirstLevel(dir, "late" + std::to_string(ms), late.port()), refused)
            << "the answer held " << ms << " ms";
    }
}

}  // namespace
