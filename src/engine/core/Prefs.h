// The preferences store: integers, floats and texts by key, kept in prefs.json in the data
// folder. Changes wait in memory and are written together, atomically, once a frame.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Prefs {
public:
    // Opens (or starts) the store in `folder`/prefs.json. A file the store cannot use (it
    // does not parse, is no JSON object, is nested deeper than kMaxDepth, cannot be read,
    // or is not a regular file) is renamed to prefs.json.bad (prefs.json.bad.2, .3, ...
    // when earlier copies exist) and the store starts empty, with a warning in the log.
    // When it cannot even be renamed, the store starts empty and refuses to write, so the
    // file is never replaced.
    static void Open(const std::string& folder);
    // Writes pending changes, then forgets the store; the next use opens the data
    // folder's file.
    static void Close();
    static const std::string& filePath();

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // A missing key, or one that holds another type or an integer beyond 32 bits, reads
    // as the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static std::optional<int> TryGetInt(std::string_view key);

    // A key or value the file cannot hold exactly (a key or text that is not UTF-8, a NaN
    // or an infinity) is refused with a line in the log: the answer is false and the
    // store is unchanged. Keys are compared byte for byte, so two keys never meet in one.
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);

    // Writes the pending changes now, as one file (temporary file, flush, rename). The
    // engine calls it at the end of every frame, and it runs once more when the process
    // exits. True when nothing is pending afterwards; on failure the changes stay pending
    // for the next try.
    static bool Save();
    static bool pending();
    // Files written since the store was opened.
    static long writeCount();
    // True when the store refuses to write (see Open).
    static bool readOnly();

    // Deeper documents are set aside: the game writes flat ones, and a deep one would
    // take the writer's stack and the disk with it.
    static constexpr int kMaxDepth = 64;
};

}  // namespace eng
