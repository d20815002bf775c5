// Removal from the physics world's lists of proxies, whose items know their place in the
// list. Internal to src/engine/physics.
#pragma once

#include <utility>
#include <vector>

namespace eng {

// `list` holds pointers (plain or owning) to items that know their place in it; the last
// item takes the removed one's place.
template <class Ptr, class P>
void EraseIndexed(std::vector<Ptr>& list, P& item) {
    size_t i = item.index;
    if (i != list.size() - 1) {
        std::swap(list[i], list.back());
        list[i]->index = i;
    }
    list.pop_back();
}

}  // namespace eng
