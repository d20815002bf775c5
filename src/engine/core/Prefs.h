// The preferences store: integers, floats and texts by key, kept in prefs.json in the data
// folder and written through atomically on every change.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Prefs {
public:
    // Opens (or starts) the store in `folder`/prefs.json. A file that does not parse is
    // renamed to prefs.json.bad and the store starts empty, with a warning in the log.
    static void Open(const std::string& folder);
    // Forgets the open store without writing; the next use opens the data folder's file.
    static void Close();
    static const std::string& filePath();

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // A missing key, or one that holds another type, reads as the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static std::optional<int> TryGetInt(std::string_view key);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    // Writes now (every Set already does); false when the file could not be written.
    static bool Save();
};

}  // namespace eng
