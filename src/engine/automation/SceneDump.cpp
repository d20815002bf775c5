// Builds the scene dump in the shape testers read.
#include "engine/automation/SceneDump.h"

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
// Turns the live scene into JSON. Write opens the file and asks Scene for the document; Scene adds
// the frame and time and calls Object for each object not waiting to be destroyed. Object
// describes one object and lets its components add their own fields.
nlohmann::json Vec(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }
}

nlohmann::json SceneDump::Object(const GameObject& o) {
    nlohmann::json j;
    j["name"] = o.name;
    j["tag"] = o.tag.str();
    const std::string& layerName = Layers::LayerToName(o.layer);
    // A layer without a name is written as its number, so readers must accept either a string or
    // an integer here.
    j["layer"] = layerName.empty() ? nlohmann::json(static_cast<int>(o.layer)) : nlohmann::json(layerName);
    j["active"] = o.activeInHierarchy();
    const Transform* parent = o.transform().parent();
    j["parent"] = parent ? nlohmann::json(parent->gameObject().name) : nlohmann::json(nullptr);
    j["position"] = Vec(o.transform().position());
    j["rotation"] = Vec(o.transform().eulerAngles());
    // This is the local scale, so a parent's scaling isn't included.
    j["scale"] = Vec(o.transform().localScale());
    auto comps = nlohmann::json::array();
    for (const auto& c : o.components()) {
        if (c->destroyPending()) continue;
        nlohmann::json cj;
        cj["type"] = c->TypeName();
        cj["enabled"] = c->enabled();
        // Runs after type and enabled are set, so a component that writes those keys replaces
        // them.
        c->Dump(cj);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    return j;
}

nlohmann::json SceneDump::Scene(Engine& engine) {
    nlohmann::json j;
    j["frame"] = Time::frameCount();
    j["time"] = Time::timeAsDouble();
    auto objs = nlohmann::json::array();
    engine.scene().ForEach([&](GameObject& o) {
        if (!o.destroyPending()) objs.push_back(Object(o));
    });
    j["objects"] = std::move(objs);
    return j;
}

bool SceneDump::Write(Engine& engine, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        Log::Error("cannot write scene dump to " + path);
        return false;
    }
    // The replace handler swaps invalid UTF-8 for a substitute character; the default one would
    // throw and lose the dump over one bad name.
    out << Scene(engine).dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return static_cast<bool>(out);
}

}  // namespace eng
