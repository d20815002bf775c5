// Reading the JSON files the game writes (the scene dump, the preferences) in tests.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "support/GameRun.h"

namespace testing_support {

// The document in a file; a discarded value when the file is missing or does not parse.
inline nlohmann::json ReadJson(const std::string& path) { return nlohmann::json::parse(ReadText(path), nullptr, false); }

// The dump entry of the component `type` on the first object named `name`, else null.
inline nlohmann::json DumpComponent(const nlohmann::json& dump, const std::string& name, const std::string& type) {
    if (!dump.is_object() || !dump.contains("objects")) return nullptr;
    for (const auto& o : dump["objects"])
        if (o["name"] == name)
            for (const auto& c : o["components"])
                if (c["type"] == type) return c;
    return nullptr;
}

}  // namespace testing_support
