// Session reports appended to a JSON-lines file, and the installation's own id.
#include "platform/AnalyticsService.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace platform {

// Keeps one process-wide session and appends a JSON line to a file in the data folder when it
// starts and when it ends. Starting stores the product, channel and account that both lines carry,
// so an end without a start writes nothing.
AnalyticsService& AnalyticsService::Get() {
    static AnalyticsService service;
    return service;
}

void AnalyticsService::Reset() { *this = AnalyticsService{}; }

void AnalyticsService::OnStart(const std::string& productId, const std::string& channel) {
    productId_ = productId;
    channel_ = channel;
    // Must come before the append, which writes the account; it also replaces an account set
    // before the start.
    account_ = DeviceId();
    started_ = true;
    Append("start");
}

void AnalyticsService::OnEnd() {
    if (!started_) return;
    Append("end");
    started_ = false;
}

std::string AnalyticsService::DeviceId() {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(eng::Application::persistentDataPath()) / kDeviceFile;
    std::string id;
    if (std::ifstream in(path); in) std::getline(in, id);
    // Anything but exactly 32 lowercase hex digits, including a missing or empty file, leads to a
    // new id that overwrites the file.
    bool valid = id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (valid) return id;
    std::random_device rd;
    static const char* kHex = "0123456789abcdef";
    id.clear();
    for (int i = 0; i < 32; ++i) id += kHex[rd() % 16];
    std::ofstream(path, std::ios::trunc) << id << '\n';
    return id;
}

void AnalyticsService::Append(const char* event) {
    using namespace std::chrono;
    const long long now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    nlohmann::json line{{"event", event}, {"productId", productId_}, {"channel", channel_}, {"account", account_},
                        {"time", now}};
    const auto path = std::filesystem::path(eng::Application::persistentDataPath()) / kFileName;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // Without an indent argument, dump() gives one line and escapes newlines inside strings, so
    // each record stays on its own line.
    out << line.dump() << '\n';
    if (!out) eng::Log::Warning("cannot append to " + path.string());
}

}  // namespace platform
