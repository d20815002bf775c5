// Operations by name: the first row of a name wins, an unknown name runs nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/NamedOperations.h"

namespace {

// Runs operations from a table of names and functions on a Counter, whose calls string keeps which
// ones ran and in what order, and checks the lookup by itself as well.
struct Counter {
    std::string calls;
    void Up() { calls += "u"; }
    void Down() { calls += "d"; }
};

const NamedOperation<Counter> kTable[] = {
    {"Up", RunMember<&Counter::Up>},
    {"Down", RunMember<&Counter::Down>},
    {"Up", RunMember<&Counter::Down>},  // shadowed by the first "Up"
    {"Twice", [](Counter& c) {
         c.Up();
         c.Up();
     }},
};

TEST(NamedOperations, TheFirstRowOfANameRunsAndUnknownNamesRunNothing) {
    struct Case {
        const char* name;
        bool found;
        const char* calls;
    };
    // Wrong case, an empty name and two names joined must all miss, so only a whole, exact name
    // matches.
    for (const Case& c : {Case{"Up", true, "u"}, Case{"Down", true, "d"}, Case{"Twice", true, "uu"},
                          Case{"up", false, ""}, Case{"", false, ""}, Case{"UpDown", false, ""}}) {
        Counter counter;
        EXPECT_EQ(RunNamed(kTable, counter, c.name), c.found) << c.name;
        EXPECT_EQ(counter.calls, c.calls) << c.name;
        EXPECT_EQ(FindNamed(kTable, c.name) != nullptr, c.found) << c.name;
    }
    // Comparing addresses tells row 0 from the later "Up" in row 2.
    EXPECT_EQ(FindNamed(kTable, "Up"), &kTable[0]);
}

}  // namespace
