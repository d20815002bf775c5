// The names and ids of the game's sorting layers.
#pragma once

#include <string>
#include <vector>

class SortingLayer {
public:
    struct Layer {
        std::string name;
        int id;
    };
    static const std::vector<Layer> layers;

    // The id of the first layer so named; 0 (as "Default") when there is none.
    static int NameToID(const std::string& name);
    // The name of the first layer with that id; empty when there is none.
    static std::string IDToName(int val);
};
