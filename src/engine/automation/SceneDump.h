// The scene dump: one JSON document listing every object with its components' fields.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class Engine;
class GameObject;

class SceneDump {
public:
    static nlohmann::json Object(const GameObject& object);
    static nlohmann::json Scene(Engine& engine);
    // False with a log line when the file cannot be written.
    static bool Write(Engine& engine, const std::string& path);
};

}  // namespace eng
