// The base of every text-table row.
#pragma once

#include <memory>

namespace g::txt {

// A row type derives from this and overrides Clone(); the reader copies a template row
// for every line of a table.
class GTXT {
public:
    virtual ~GTXT() = default;
    // A member-wise copy of this row, of its own type.
    virtual std::unique_ptr<GTXT> Clone() const { return std::make_unique<GTXT>(*this); }
};

}  // namespace g::txt
