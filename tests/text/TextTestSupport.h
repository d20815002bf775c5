// Helpers for the text tests: packing tables in memory, scratch folders, a recording storage.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "text/GTXTScramble.h"
#include "text/GTXTStorage.h"
#include "text/TXTFactory.h"

namespace texttest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A table file holding `text`, scrambled with k0 and k1.
inline Bytes PackTable(const std::string& text, std::uint8_t k0 = 0x05, std::uint8_t k1 = 0x85) {
    auto packed = g::txt::GTXTScramble::Pack(ToBytes(text), static_cast<std::int8_t>(k0), static_cast<std::int8_t>(k1));
    EXPECT_TRUE(packed.has_value());
    return packed.value_or(Bytes{});
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A fresh folder, removed again with the object.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tw-text-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Keeps what the reader hands over: how often, and the rows as (id, val).
class RecordingStorage : public g::txt::GTXTStorage {
public:
    int completions = 0;
    std::vector<std::pair<std::string, std::string>> rows;

    void TxtComplete(std::vector<std::unique_ptr<g::txt::GTXT>> dataList) override {
        ++completions;
        for (const auto& row : dataList) {
            auto* loc = dynamic_cast<g::txt::TXTloc*>(row.get());
            ASSERT_NE(loc, nullptr);
            rows.emplace_back(loc->id, loc->val);
        }
    }
};

using Rows = std::vector<std::pair<std::string, std::string>>;

// Reads `file` as a localisation table into a RecordingStorage.
inline bool ReadLoc(const Bytes& file, RecordingStorage& storage) {
    g::txt::TXTloc templ;
    return g::txt::GTXTStorage::ReadTXT(file, storage, templ, &g::txt::TXTFactory::FillLocRow);
}

// Silences the log and empties it for each test.
class QuietLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Log::Clear();
    }
};

}  // namespace texttest
