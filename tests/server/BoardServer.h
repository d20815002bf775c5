// Test helper: tarnwhistle-server on 127.0.0.1 over a fresh SQLite file, for the boards' web pages.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScoreStore.h"
#include "engine/net/Url.h"
#include "support/ServerProcess.h"
#include "support/TestEngine.h"
#include "util/ScoreWire.h"

namespace board_test {

inline std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A fresh SQLite storage, filled straight or through uploads, and the server over it.
class BoardServerTest : public ::testing::Test {
protected:
    std::string db() const { return "sqlite:" + dir.path() + "/scores.db"; }
    // Rows written straight into the storage, as another server or an old import would.
    void Put(const std::vector<server::BoardEntry>& rows) {
        auto store = server::ScoreStore::Open(db());
        for (const auto& r : rows) store->AddUpload("Tarnwhistle", r.name, r.device, r.score, r.atMs);
    }
    void Start() {
        std::filesystem::create_directories(dir.path() + "/data");
        server = std::make_unique<testing_support::ServerProcess>(db(), dir.path() + "/data");
        ASSERT_GT(server->port(), 0);
        http = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        http->set_read_timeout(10, 0);
        http->set_url_encode(false);
    }
    httplib::Result Get(const std::string& target) { return http->Get(target.c_str()); }
    std::string Table(const std::string& period) {
        auto r = Get("/score/showuserstats.php?game=Tarnwhistle&period=" + period);
        return r ? r->body : "";
    }
    std::string Upload(const std::string& name, int score, const std::string& device) {
        namespace wire = g::utils::score_wire;
        const std::string s = std::to_string(score);
        auto r = Get(std::string(wire::kUploadPath) + "?" +
                     wire::UploadQuery({"Tarnwhistle", name, s, "1.0", device}, eng::Url::Escape));
        return r ? r->body : "";
    }

    testing_support::TempFolder dir;
    std::unique_ptr<testing_support::ServerProcess> server;
    std::unique_ptr<httplib::Client> http;
};

}  // namespace board_test
