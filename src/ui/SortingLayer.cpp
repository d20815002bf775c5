// SortingLayer: the fixed table of layer names.
#include "ui/SortingLayer.h"

// Translates between layer names and ids by scanning one constant table in both directions, so a
// new layer needs only a row here.
const std::vector<SortingLayer::Layer> SortingLayer::layers = {
    {"Default", 0},
    {"Back", 1},
    {"Middle", 2},
    {"Foreground", 3},
};

int SortingLayer::NameToID(const std::string& name) {
    for (const Layer& l : layers)
        if (l.name == name) return l.id;
    return 0;
}

std::string SortingLayer::IDToName(int val) {
    for (const Layer& l : layers)
        if (l.id == val) return l.name;
    return {};
}
