// A dynamic_cast from Component whose answer is remembered per dynamic type: the walks
// over thousands of maze tiles ask it of every component they pass. Internal to
// src/engine/physics.
#pragma once

#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

template <class T>
class ComponentCast2D {
public:
    T* operator()(Component* c) {
        if (!c) return nullptr;
        const std::type_info* type = &typeid(*c);
        // A handful of component types: a short list beats hashing their names.
        for (const auto& [seen, is] : types_)
            if (seen == type) return is ? static_cast<T*>(c) : nullptr;
        T* cast = dynamic_cast<T*>(c);
        types_.emplace_back(type, cast != nullptr);
        return cast;
    }

private:
    std::vector<std::pair<const std::type_info*, bool>> types_;
};

}  // namespace eng
