// The pending notifications, kept in memory and mirrored to a JSON file.
#include "platform/LocalNotifications.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace platform {

// Keeps the scheduled notifications in one process-wide list and writes the whole list out after
// each change. CancelAll and Schedule alter the list in memory first and then call Write, so a
// failed write leaves memory ahead of the file until the next change succeeds. The list starts
// empty; an existing file is not read back.
LocalNotifications& LocalNotifications::Get() {
    static LocalNotifications service;
    return service;
}

std::string LocalNotifications::LocalDateTime(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

void LocalNotifications::CancelAll() {
    pending_.clear();
    Write();
}

void LocalNotifications::Schedule(LocalNotification n) {
    // Logged first, because the next statement moves the notification away.
    eng::Log::Write("notification at " + LocalDateTime(n.due) + (n.repeatDaily ? " daily: " : " once: ") + n.text);
    pending_.push_back(std::move(n));
    Write();
}

void LocalNotifications::Write() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& n : pending_)
        list.push_back({{"title", n.title},
                        {"text", n.text},
                        {"at", LocalDateTime(n.due)},
                        {"due", static_cast<long long>(n.due)},
                        {"repeat", n.repeatDaily ? "daily" : "once"}});
    namespace fs = std::filesystem;
    const fs::path folder = eng::Application::persistentDataPath();
    const fs::path path = folder / kFileName;
    // Placed in the same folder so that the rename stays within one file system.
    const fs::path temp = folder / (std::string(kFileName) + ".tmp");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << list.dump(2) << '\n';
        // Pushes buffered bytes out so that a full disk shows in the stream's state before the old
        // file is replaced.
        out.flush();
        if (!out) {
            eng::Log::Warning("cannot write " + temp.string());
            return;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) eng::Log::Warning("cannot replace " + path.string() + ": " + ec.message());
}

}  // namespace platform
