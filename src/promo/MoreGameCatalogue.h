// The more-games catalogue: a JSON array of objects whose values are all texts.
#pragma once

#include <map>
#include <string>
#include <vector>

using GameEntry = std::map<std::string, std::string>;

class MoreGameCatalogue {
public:
    // The keys every entry carries.
    static const std::vector<std::string>& Keys();

    // The entries in file order. The text comes from the network: a document that is not
    // an array of objects gives no entries, and an entry that lacks a key or holds a value
    // that is not a text is left out; each with a log line, never a crash.
    static std::vector<GameEntry> Parse(const std::string& text);
};
