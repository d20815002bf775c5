// The grid of static wall shapes: insertion by world rectangle, cheap removal with one
// compaction per flush, and the stamps that visit each entry once per query.
#include "engine/physics/internal/WallIndex2D.h"

namespace eng {
namespace {
// Cells a box may cover before it goes to the list walked by every query: a floor under
// the whole level would otherwise sit in thousands of cells.
constexpr double kMaxCells = 64;
// Cells past this (units / cell size) are clamped: far-off shapes share the edge cells.
constexpr float kCellLimit = 1e6f;
// Entries a new cell has room for at first: a cell holds about a dozen boxes.
constexpr size_t kCellStart = 8;
// Empty cells kept for the walls to come; past this many they are dropped. Far more
// than the largest maze covers (31 x 31 cells).
constexpr size_t kKeptCells = 4096;
// Removals a compaction handles one by one; more are swept in one pass over the cells.
constexpr size_t kEagerRemovals = 32;
}  // namespace

int WallIndex2D::CellOf(float v) {
    float c = std::floor(v / kCellSize);
    if (!(c > -kCellLimit)) return static_cast<int>(-kCellLimit);  // also NaN
    if (c > kCellLimit) return static_cast<int>(kCellLimit);
    return static_cast<int>(c);
}

void WallIndex2D::NextStamp() {
    if (++stamp_ != 0) return;
    for (auto& e : entries_) e.stamp = 0;
    stamp_ = 1;
}

const b2PolygonShape& WallIndex2D::Shape(const WallIndexEntry2D& e) {
    const auto slot = static_cast<std::uint32_t>(&e - entries_.data());
    auto [it, made] = shapes_.try_emplace(slot);
    if (made) it->second.Set(e.points, e.count);
    return it->second;
}

size_t WallIndex2D::Insert(ColliderProxy2D& cp, const b2Vec2* points, int count) {
    size_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = entries_.size();
        entries_.emplace_back();
    }
    WallIndexEntry2D& e = entries_[slot];
    e.proxy = &cp;
    std::copy(points, points + count, e.points);
    e.count = count;
    // A box's corners are all corners of its hull, so their bounds are the shape's; any
    // other polygon gets its shape now, and its bounds from it.
    if (count == 4) {
        e.box.lowerBound = e.box.upperBound = points[0];
        for (int i = 1; i < count; ++i) {
            e.box.lowerBound = b2Min(e.box.lowerBound, points[i]);
            e.box.upperBound = b2Max(e.box.upperBound, points[i]);
        }
        const b2Vec2 skin{b2_polygonRadius, b2_polygonRadius};
        e.box.lowerBound = e.box.lowerBound - skin;
        e.box.upperBound = e.box.upperBound + skin;
    } else {
        b2Transform identity;
        identity.SetIdentity();
        b2PolygonShape shape;
        shape.Set(points, count);
        shape.ComputeAABB(&e.box, identity, 0);
    }
    e.cx0 = CellOf(e.box.lowerBound.x), e.cx1 = CellOf(e.box.upperBound.x);
    e.cy0 = CellOf(e.box.lowerBound.y), e.cy1 = CellOf(e.box.upperBound.y);
    e.big = static_cast<double>(e.cx1 - e.cx0 + 1) * (e.cy1 - e.cy0 + 1) > kMaxCells;
    e.stamp = 0;
    const auto id = static_cast<std::uint32_t>(slot);
    if (e.big) big_.push_back(id);
    else
        for (int cx = e.cx0; cx <= e.cx1; ++cx)
            for (int cy = e.cy0; cy <= e.cy1; ++cy) {
                CellMap2D::List& cell = cells_.Get(Key(cx, cy));
                if (cell.capacity() == 0) cell.reserve(kCellStart);
                cell.push_back(id);
            }
    if (live_ == 0) bounds_ = e.box;
    else bounds_.Combine(e.box);
    ++live_;
    return slot;
}

void WallIndex2D::Remove(size_t slot) {
    WallIndexEntry2D& e = entries_[slot];
    if (!e.proxy) return;
    e.proxy = nullptr;
    if (!shapes_.empty()) shapes_.erase(static_cast<std::uint32_t>(slot));
    --live_;
    removed_.push_back(slot);
}

void WallIndex2D::Compact() {
    if (removed_.empty()) return;
    auto drop = [](std::vector<std::uint32_t>& list, std::uint32_t id) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == id) {
                list[i] = list.back();
                list.pop_back();
                return;
            }
    };
    if (live_ == 0) {
        // Emptied, not freed: the next level's walls mostly fill the same cells.
        cells_.EmptyAll();
        if (cells_.size() > kKeptCells) cells_.Shrink();
        big_.clear();
    } else if (removed_.size() <= kEagerRemovals) {
        for (size_t slot : removed_) {
            const WallIndexEntry2D& e = entries_[slot];
            const auto id = static_cast<std::uint32_t>(slot);
            if (e.big) {
                drop(big_, id);
                continue;
            }
            for (int cx = e.cx0; cx <= e.cx1; ++cx)
                for (int cy = e.cy0; cy <= e.cy1; ++cy)
                    if (CellMap2D::List* cell = cells_.Find(Key(cx, cy))) drop(*cell, id);
        }
    } else {
        auto dead = [&](std::uint32_t id) { return entries_[id].proxy == nullptr; };
        size_t empty = 0;
        cells_.ForEach([&](std::uint64_t, CellMap2D::List& cell) {
            std::erase_if(cell, dead);
            empty += cell.empty();
        });
        if (empty > kKeptCells) cells_.Shrink();
        std::erase_if(big_, dead);
        bool first = true;
        for (const auto& e : entries_) {
            if (!e.proxy) continue;
            if (first) bounds_ = e.box;
            else bounds_.Combine(e.box);
            first = false;
        }
    }
    // Removed slots are reused only now that no cell lists them.
    free_.insert(free_.end(), removed_.begin(), removed_.end());
    removed_.clear();
    if (live_ == 0) {
        entries_.clear();
        free_.clear();
        shapes_.clear();
    }
}

}  // namespace eng
