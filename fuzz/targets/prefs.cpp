// Fuzz target: prefs.json as found in the data folder, read and written back by the store.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/Prefs.h"

namespace fs = std::filesystem;

namespace {

// The stored integers a launch reads first.
const char* const kKeys[] = {"SystemCounter", "ProgressLevel", "Gold", "SystemHash", "Name", "Language", "a"};

// The deepest document the store keeps; deeper ones are set aside.
constexpr int kMaxDepth = 64;

// Nesting depth of a parsed document (a flat object is 1), walked without recursion.
int Depth(const nlohmann::json& doc) {
    int deepest = 0;
    std::vector<std::pair<const nlohmann::json*, int>> todo = {{&doc, 1}};
    while (!todo.empty()) {
        auto [node, depth] = todo.back();
        todo.pop_back();
        if (!node->is_structured()) continue;
        deepest = std::max(deepest, depth);
        for (const auto& child : *node) todo.emplace_back(&child, depth + 1);
    }
    return deepest;
}

std::uintmax_t FileSize(const fs::path& p) {
    std::error_code ec;
    auto n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    const fs::path folder = fuzz::EmptyFolder("prefs");
    const fs::path file = folder / "prefs.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // What the file holds, as a reference for what the store may answer.
    auto doc = nlohmann::json::parse(data, data + size, nullptr, false);

    eng::Prefs::Open(folder.string());
    const bool setAside = fs::exists(folder / "prefs.json.bad");
    if (!doc.is_discarded() && !setAside)
        fuzz::Check(Depth(doc) <= kMaxDepth, "a document nested deeper than the store keeps was kept");
    for (const char* key : kKeys) {
        auto got = eng::Prefs::TryGetInt(key);
        if (!got) continue;
        // An integer the store answers is one the file holds, in range.
        fuzz::Check(!doc.is_discarded() && doc.is_object() && doc.contains(key), "an integer read from nowhere");
        const auto& v = doc[key];
        fuzz::Check(v.is_number_integer(), "a non-integer read as an integer");
        if (v.is_number_unsigned())
            fuzz::Check(v.get<std::uint64_t>() <= INT_MAX && v.get<std::uint64_t>() == std::uint64_t(*got),
                        "an integer beyond the int range read as a number");
        else
            fuzz::Check(v.get<std::int64_t>() >= INT_MIN && v.get<std::int64_t>() <= INT_MAX &&
                            v.get<std::int64_t>() == *got,
                        "an integer beyond the int range read as a number");
        (void)eng::Prefs::GetFloat(key);
        (void)eng::Prefs::GetString(key);
    }
    // A launch counts itself: one change, written as one whole file.
    eng::Prefs::SetInt("SystemCounter", 1);
    eng::Prefs::Save();
    eng::Prefs::Close();

    // What the store wrote must be a document it reads back, of a size in proportion to
    // what it read (nesting is bounded, so indentation cannot blow it up).
    const auto written = FileSize(file);
    fuzz::Check(written <= 256 * size + 4096, "the written file grew out of proportion");
    if (written > 0) {
        eng::Prefs::Open(folder.string());
        auto again = eng::Prefs::TryGetInt("SystemCounter");
        fuzz::Check(again && *again == 1, "the written change does not read back");
        eng::Prefs::Close();
    }
    return 0;
}
