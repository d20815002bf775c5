// prefs.json: one JSON object, integers as integers, floats with a fraction, texts as strings.
#include "engine/core/Prefs.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

struct Store {
    bool open = false;
    std::string path;
    nlohmann::json values = nlohmann::json::object();
};

Store& S() {
    static Store s;
    return s;
}

Store& Opened() {
    if (!S().open) Prefs::Open(Application::persistentDataPath());
    return S();
}

const nlohmann::json* Lookup(std::string_view key) {
    auto& v = Opened().values;
    auto it = v.find(std::string(key));
    return it == v.end() ? nullptr : &*it;
}

void SetAside(const std::string& path, const std::string& why) {
    std::error_code ec;
    fs::rename(path, path + ".bad", ec);
    Log::Warning("preferences file " + path + " " + why + "; set aside as prefs.json.bad, starting empty");
}

}  // namespace

void Prefs::Open(const std::string& folder) {
    Store& s = S();
    s = Store{};
    s.open = true;
    std::error_code ec;
    fs::create_directories(folder, ec);
    s.path = (fs::path(folder) / "prefs.json").string();
    std::ifstream in(s.path, std::ios::binary);
    if (!in) return;
    std::stringstream buf;
    buf << in.rdbuf();
    auto parsed = nlohmann::json::parse(buf.str(), nullptr, false);
    if (parsed.is_discarded()) {
        in.close();
        SetAside(s.path, "does not parse");
        return;
    }
    if (!parsed.is_object()) {
        in.close();
        SetAside(s.path, "is not a JSON object");
        return;
    }
    s.values = std::move(parsed);
}

void Prefs::Close() { S() = Store{}; }

const std::string& Prefs::filePath() { return Opened().path; }

bool Prefs::HasKey(std::string_view key) { return Lookup(key) != nullptr; }

void Prefs::DeleteKey(std::string_view key) {
    if (Opened().values.erase(std::string(key))) Save();
}

void Prefs::DeleteAll() {
    Opened().values = nlohmann::json::object();
    Save();
}

std::optional<int> Prefs::TryGetInt(std::string_view key) {
    const auto* v = Lookup(key);
    if (!v || !v->is_number_integer()) return std::nullopt;
    auto n = v->get<std::int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int>(n);
}

int Prefs::GetInt(std::string_view key, int defaultValue) { return TryGetInt(key).value_or(defaultValue); }

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const auto* v = Lookup(key);
    if (!v || !v->is_number_float()) return defaultValue;
    return v->get<float>();
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const auto* v = Lookup(key);
    if (!v || !v->is_string()) return std::string(defaultValue);
    return v->get<std::string>();
}

void Prefs::SetInt(std::string_view key, int value) {
    Opened().values[std::string(key)] = value;
    Save();
}

void Prefs::SetFloat(std::string_view key, float value) {
    // Stored through the float's shortest decimal form, so the file reads 0.1, not
    // 0.10000000149011612.
    double d = 0.0;
    if (std::isfinite(value)) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf - 1, value);
        *r.ptr = 0;
        d = std::strtod(buf, nullptr);
    }
    Opened().values[std::string(key)] = d;
    Save();
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    Opened().values[std::string(key)] = std::string(value);
    Save();
}

bool Prefs::Save() {
    Store& s = Opened();
    std::string text = s.values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    text.push_back('\n');
    std::string tmp = s.path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        Log::Error("cannot write preferences to " + tmp);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(tmp, s.path, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        Log::Error("cannot write preferences to " + s.path);
        return false;
    }
    return true;
}

}  // namespace eng
