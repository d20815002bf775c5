// Moving the visited cells into a new table, and filling blocks of them.
#include "cubemaze/CellSet3d.h"

#include <algorithm>

namespace {
// Moves members between the flat table and the hash set when the table's edge changes, and fills
// blocks of cells. Cover collects every member as a key, resizes the table, then passes each
// through PointOf and Add, which picks the store by the new edge. Before Cover the edge is 0, so
// AddBlock puts every cell in the hash set.
eng::Vec3 PointOf(const CellKey3d& k) {
    return {0.5f * static_cast<float>(k.x), 0.5f * static_cast<float>(k.y), 0.5f * static_cast<float>(k.z)};
}
}  // namespace

void CellSet3d::Cover(int n) {
    std::vector<CellKey3d> kept(others_.begin(), others_.end());
    const auto e = static_cast<size_t>(edge_);
    // Undoes IndexOf: with edge 4, place 27 is cell (3, 2, 1), key (6, 4, 2).
    for (size_t i = 0; i < table_.size(); ++i)
        if (table_[i])
            kept.push_back({static_cast<std::int32_t>(2 * (i % e)), static_cast<std::int32_t>(2 * (i / e % e)),
                            static_cast<std::int32_t>(2 * (i / (e * e)))});
    edge_ = std::max(n, 0);
    const auto size = static_cast<size_t>(edge_);
    table_.assign(size * size * size, 0);
    inTable_ = 0;
    others_.clear();
    for (const CellKey3d& k : kept) Add(PointOf(k));
}

void CellSet3d::AddBlock(int lo, int hi) {
    // The part inside the table a row at a time; whatever lies outside it cell by cell.
    const int a = std::max(lo, 0), b = std::min(hi, edge_ - 1);
    const auto e = static_cast<size_t>(edge_);
    for (int z = lo; z <= hi; ++z)
        for (int y = lo; y <= hi; ++y) {
            const bool rowInside = z >= 0 && z < edge_ && y >= 0 && y < edge_ && a <= b;
            for (int x = lo; x <= hi; ++x) {
                if (rowInside && x == a) {
                    std::uint8_t* row = &table_[static_cast<size_t>(a) + e * (static_cast<size_t>(y) + e * static_cast<size_t>(z))];
                    for (int i = 0; i <= b - a; ++i) {
                        // Adds 1 only for a cell not yet set, so overlapping blocks count once.
                        inTable_ += row[i] ^ 1u;
                        row[i] = 1;
                    }
                    // The loop's increment resumes at b + 1, past the filled run.
                    x = b;
                    continue;
                }
                Add({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
            }
        }
}

void CellSet3d::clear() {
    // The edge stays, so later adds still use the table without another Cover.
    std::fill(table_.begin(), table_.end(), std::uint8_t{0});
    inTable_ = 0;
    others_.clear();
}
