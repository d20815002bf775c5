// A behaviour's operations callable by name, as one table looked up in order.
#pragma once

#include <cstddef>
#include <string_view>

template <class T>
struct NamedOperation {
    std::string_view name;
    void (*run)(T&);
};

// A row for a member function without arguments: {"Attack", RunMember<&Enemy::Attack>}.
template <auto Member, class T>
void RunMember(T& self) {
    (self.*Member)();
}

// The first row called `name`, or nullptr.
template <class T, std::size_t N>
const NamedOperation<T>* FindNamed(const NamedOperation<T> (&table)[N], std::string_view name) {
    for (const NamedOperation<T>& row : table)
        if (row.name == name) return &row;
    return nullptr;
}

// Runs the first row called `name`; false when no row is.
template <class T, std::size_t N>
bool RunNamed(const NamedOperation<T> (&table)[N], T& self, std::string_view name) {
    const NamedOperation<T>* row = FindNamed(table, name);
    if (row) row->run(self);
    return row != nullptr;
}
