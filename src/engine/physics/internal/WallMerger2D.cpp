// Groups static wall boxes by layer, axis and surface, finds the ones that lie on one
// line, and joins touching or overlapping ones into solid runs.
#include "engine/physics/internal/WallMerger2D.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsTunables2D.h"
#include "engine/physics/internal/ColliderProxy2D.h"

namespace eng {
namespace {
constexpr float kTol = PhysicsTunables2D::kWallMergeTolerance;
// Units: a side counts as lying along an axis when it leaves it by less than this over
// its length; rotations by code (90 degrees) leave float noise far below it.
constexpr float kAxisSlack = 1e-4f;

struct Piece {
    float a0, a1, p0, p1;
};

// A float's bits turned so that unsigned order is the float's order.
std::uint32_t Ordered(float f) {
    const auto u = std::bit_cast<std::uint32_t>(f);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

// Pieces in order across the axis, then along it: a radix sort on both as one 64-bit key
// (a level's walls are thousands of pieces; comparison sorting them was a third of the
// work of taking in a maze).
void SortAcrossThenAlong(std::vector<Piece>& pieces) {
    struct Keyed {
        std::uint64_t key;
        std::uint32_t index;
    };
    std::vector<Keyed> a(pieces.size()), b(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        a[i] = {(std::uint64_t{Ordered(pieces[i].p0)} << 32) | Ordered(pieces[i].a0), static_cast<std::uint32_t>(i)};
    constexpr int kBits = 11, kDigits = 1 << kBits;
    std::vector<std::uint32_t> count(kDigits);
    for (int shift = 0; shift < 64; shift += kBits) {
        std::fill(count.begin(), count.end(), 0u);
        for (const Keyed& k : a) ++count[(k.key >> shift) & (kDigits - 1)];
        std::uint32_t sum = 0;
        for (std::uint32_t& c : count) {
            const std::uint32_t n = c;
            c = sum;
            sum += n;
        }
        for (const Keyed& k : a) b[count[(k.key >> shift) & (kDigits - 1)]++] = k;
        a.swap(b);
    }
    std::vector<Piece> sorted(pieces.size());
    for (size_t i = 0; i < a.size(); ++i) sorted[i] = pieces[a[i].index];
    pieces.swap(sorted);
}
}  // namespace

bool WallMerger2D::Candidate(const BoxCollider2D& box, const Vec2 (&world)[4], WallMergeEntry2D& out) {
    if (box.isTrigger()) return false;
    constexpr size_t n = 4;
    ShapeBounds2D b{world[0], world[0]};
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = world[i];
        Vec2 side = world[(i + 1) % n] - p;
        if (std::fabs(side.x) > kAxisSlack && std::fabs(side.y) > kAxisSlack) return false;
        b.Encapsulate(p);
    }
    Vec2 size = b.size();
    if (size.x <= kAxisSlack || size.y <= kAxisSlack) return false;
    out.key.layer = box.gameObject().layer;
    out.key.axis = size.x >= size.y ? 0 : 1;
    out.key.friction = box.friction();
    out.key.bounciness = box.bounciness();
    if (out.key.axis == 0) {
        out.a0 = b.min.x, out.a1 = b.max.x, out.p0 = b.min.y, out.p1 = b.max.y;
    } else {
        out.a0 = b.min.y, out.a1 = b.max.y, out.p0 = b.min.x, out.p1 = b.max.x;
    }
    return true;
}

void WallMerger2D::MarkDirty(Group& g) {
    if (g.dirty) return;
    g.dirty = true;
    dirty_.push_back(&g);
}

void WallMerger2D::Join(ColliderProxy2D& cp, const WallMergeEntry2D& entry) {
    if (cp.merge.member) Leave(cp);
    // Walls join by the thousand, mostly into the group the last one joined.
    if (!lastJoined_ || !(lastJoined_->key == entry.key)) {
        auto [it, made] = groups_.try_emplace(entry.key);
        if (made) it->second.key = entry.key;
        lastJoined_ = &it->second;
    }
    Group& g = *lastJoined_;
    cp.merge = entry;
    cp.merge.member = true;
    cp.merge.slot = g.members.size();
    g.members.push_back(&cp);
    MarkDirty(g);
}

void WallMerger2D::Leave(ColliderProxy2D& cp) {
    if (!cp.merge.member) return;
    cp.merge.member = false;
    // A cleared level's walls leave by the thousand, mostly from the group the last left.
    if (!lastLeft_ || !(lastLeft_->key == cp.merge.key)) {
        auto it = groups_.find(cp.merge.key);
        if (it == groups_.end()) return;
        lastLeft_ = &it->second;
    }
    Group& g = *lastLeft_;
    size_t slot = cp.merge.slot;
    if (slot < g.members.size() && g.members[slot] == &cp) {
        g.members[slot] = g.members.back();
        g.members[slot]->merge.slot = slot;
        g.members.pop_back();
    }
    MarkDirty(g);
}

void WallMerger2D::Rebuild(b2World& world) {
    if (dirty_.empty()) return;
    for (Group* g : dirty_) {
        g->dirty = false;
        if (!g->body) {
            b2BodyDef def;
            g->body = world.CreateBody(&def);
        }
        BuildGroup(*g);
    }
    dirty_.clear();
    lastJoined_ = lastLeft_ = nullptr;  // groups may go
    for (auto it = groups_.begin(); it != groups_.end();) {
        if (it->second.members.empty()) {
            world.DestroyBody(it->second.body);
            it = groups_.erase(it);
        } else {
            ++it;
        }
    }
}

void WallMerger2D::Refilter() {
    for (auto& [key, g] : groups_)
        for (Run& r : g.runs)
            if (r.fixture) r.fixture->Refilter();
}

int WallMerger2D::CellOf(float v) {
    // Far-off or broken coordinates share the edge cells.
    constexpr float kLimit = 1e6f;
    float c = std::floor(v / PhysicsTunables2D::kWallRunCell);
    if (!(c > -kLimit)) return static_cast<int>(-kLimit);
    if (c > kLimit) return static_cast<int>(kLimit);
    return static_cast<int>(c);
}

void WallMerger2D::Want(Run& r, Group& g) {
    if (r.wants++ > 0) return;
    b2PolygonShape box;
    box.SetAsBox(r.half.x, r.half.y, r.center, 0);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.friction = g.key.friction;
    fd.restitution = g.key.bounciness;
    fd.density = 0;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<FixtureOwner2D*>(&g.tag));
    r.fixture = g.body->CreateFixture(&fd);
    ++fixtureCount_;
}

void WallMerger2D::Unwant(Run& r, Group& g) {
    if (--r.wants > 0) return;
    g.body->DestroyFixture(r.fixture);
    r.fixture = nullptr;
    --fixtureCount_;
}

void WallMerger2D::ForEachRunIn(const WallRunReach2D& reach, Group& g, void (WallMerger2D::*act)(Run&, Group&)) {
    const RunGrid& grid = g.grid;
    const int x0 = std::max(reach.x0, grid.x0), x1 = std::min(reach.x1, grid.x0 + grid.w - 1);
    const int y0 = std::max(reach.y0, grid.y0), y1 = std::min(reach.y1, grid.y0 + grid.h - 1);
    for (int cx = x0; cx <= x1; ++cx)
        for (int cy = y0; cy <= y1; ++cy) {
            const size_t cell = static_cast<size_t>(cy - grid.y0) * grid.w + (cx - grid.x0);
            for (std::uint32_t i = grid.start[cell]; i < grid.start[cell + 1]; ++i) (this->*act)(g.runs[grid.runs[i]], g);
        }
}

void WallMerger2D::ForEachRunIn(int cx, int cy, void (WallMerger2D::*act)(Run&, Group&)) {
    for (auto& [key, g] : groups_) ForEachRunIn(WallRunReach2D{cx, cy, cx, cy}, g, act);
}

void WallMerger2D::Follow(const b2Body* body, WallRunReach2D& reach, float step) {
    WallRunReach2D now;
    if (body && body->IsEnabled() && body->GetType() == b2_dynamicBody && runCount_ > 0) {
        b2AABB box;
        bool any = false;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (f->IsSensor()) continue;
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                b2AABB a;
                f->GetShape()->ComputeAABB(&a, body->GetTransform(), child);
                if (any) box.Combine(a);
                else box = a;
                any = true;
            }
        }
        if (any) {
            // Box2D's broad phase reaches ahead of a moving shape by this much.
            const float grow =
                PhysicsTunables2D::kWallRunReach + body->GetLinearVelocity().Length() * step * b2_aabbMultiplier;
            now.x0 = std::max(CellOf(box.lowerBound.x - grow), bounds_.x0);
            now.y0 = std::max(CellOf(box.lowerBound.y - grow), bounds_.y0);
            now.x1 = std::min(CellOf(box.upperBound.x + grow), bounds_.x1);
            now.y1 = std::min(CellOf(box.upperBound.y + grow), bounds_.y1);
            if (now.x1 < now.x0 || now.y1 < now.y0) now = WallRunReach2D{};
        }
    }
    const bool was = reach.x1 >= reach.x0;
    const bool is = now.x1 >= now.x0;
    if (was == is && (!is || now == reach)) return;
    // Runs that stay in reach keep their fixtures (and Box2D its contacts): new cells
    // first, then the cells left.
    for (int cx = now.x0; cx <= now.x1; ++cx)
        for (int cy = now.y0; cy <= now.y1; ++cy)
            if (!reach.Contains(cx, cy)) ForEachRunIn(cx, cy, &WallMerger2D::Want);
    for (int cx = reach.x0; cx <= reach.x1; ++cx)
        for (int cy = reach.y0; cy <= reach.y1; ++cy)
            if (!now.Contains(cx, cy)) ForEachRunIn(cx, cy, &WallMerger2D::Unwant);
    const bool listed = reach.listed;
    reach = now;
    reach.listed = listed;
    if (is && !reach.listed) {
        reaches_.push_back(&reach);
        reach.listed = true;
    } else if (!is && reach.listed) {
        reaches_.erase(std::find(reaches_.begin(), reaches_.end(), &reach));
        reach.listed = false;
    }
}

void WallMerger2D::Drop(WallRunReach2D& reach) { Follow(nullptr, reach, 0); }

void WallMerger2D::RemoveRuns(Group& g) {
    // Newest first: Box2D finds a fixture to remove by walking its list from the newest.
    b2Body& body = *g.body;
    for (b2Fixture* f = body.GetFixtureList(); f;) {
        b2Fixture* next = f->GetNext();
        body.DestroyFixture(f);
        --fixtureCount_;
        f = next;
    }
    runCount_ -= static_cast<int>(g.runs.size());
    g.runs.clear();
    g.grid = RunGrid{};
    if (runCount_ == 0) bounds_ = CellBounds{};
}

void WallMerger2D::BuildGroup(Group& g) {
    const WallMergeKey2D& key = g.key;
    RemoveRuns(g);
    g.tag.layer = key.layer;

    std::vector<Piece> pieces;
    pieces.reserve(g.members.size());
    for (ColliderProxy2D* cp : g.members) pieces.push_back({cp->merge.a0, cp->merge.a1, cp->merge.p0, cp->merge.p1});
    // Across the axis first; along it among equals, so the lines below mostly come out in
    // order along the axis already.
    SortAcrossThenAlong(pieces);

    // Lines: pieces whose two sides across the axis match the line's first piece.
    std::vector<std::vector<Piece>> lines;
    std::vector<size_t> open;
    for (const Piece& piece : pieces) {
        open.erase(std::remove_if(open.begin(), open.end(),
                                  [&](size_t l) { return lines[l].front().p0 < piece.p0 - kTol; }),
                   open.end());
        size_t found = lines.size();
        for (size_t l : open)
            if (std::fabs(lines[l].front().p1 - piece.p1) <= kTol) {
                found = l;
                break;
            }
        if (found == lines.size()) {
            lines.emplace_back();
            open.push_back(found);
        }
        lines[found].push_back(piece);
    }

    auto emit = [&](const Piece& run) {
        const float ha = (run.a1 - run.a0) * 0.5f, hp = (run.p1 - run.p0) * 0.5f;
        const float ca = (run.a0 + run.a1) * 0.5f, cp = (run.p0 + run.p1) * 0.5f;
        Run r;
        r.center = key.axis == 0 ? b2Vec2{ca, cp} : b2Vec2{cp, ca};
        r.half = key.axis == 0 ? b2Vec2{ha, hp} : b2Vec2{hp, ha};
        // The cells its solid box (with the polygon skin) touches.
        const float skin = b2_polygonRadius;
        r.cx0 = CellOf(r.center.x - r.half.x - skin), r.cx1 = CellOf(r.center.x + r.half.x + skin);
        r.cy0 = CellOf(r.center.y - r.half.y - skin), r.cy1 = CellOf(r.center.y + r.half.y + skin);
        g.runs.push_back(r);
    };
    for (auto& line : lines) {
        auto along = [](const Piece& a, const Piece& b) { return a.a0 < b.a0; };
        if (!std::is_sorted(line.begin(), line.end(), along)) std::sort(line.begin(), line.end(), along);
        Piece run = line.front();
        for (size_t i = 1; i < line.size(); ++i) {
            const Piece& next = line[i];
            if (next.a0 <= run.a1 + kTol) {
                run.a1 = std::max(run.a1, next.a1);
                run.p0 = std::min(run.p0, next.p0);
                run.p1 = std::max(run.p1, next.p1);
            } else {
                emit(run);
                run = next;
            }
        }
        emit(run);
    }
    // The grid: cells counted, then filled (two passes, two arrays).
    RunGrid& grid = g.grid;
    CellBounds own;
    for (const Run& r : g.runs) own.Add(r.cx0, r.cy0, r.cx1, r.cy1);
    if (!g.runs.empty()) {
        bounds_.Add(own.x0, own.y0, own.x1, own.y1);
        grid.x0 = own.x0, grid.y0 = own.y0, grid.w = own.x1 - own.x0 + 1, grid.h = own.y1 - own.y0 + 1;
        grid.start.assign(static_cast<size_t>(grid.w) * grid.h + 1, 0);
        auto each = [&](const Run& r, auto&& visit) {
            for (int cy = r.cy0; cy <= r.cy1; ++cy)
                for (int cx = r.cx0; cx <= r.cx1; ++cx) visit(static_cast<size_t>(cy - grid.y0) * grid.w + (cx - grid.x0));
        };
        for (const Run& r : g.runs) each(r, [&](size_t cell) { ++grid.start[cell + 1]; });
        for (size_t c = 1; c < grid.start.size(); ++c) grid.start[c] += grid.start[c - 1];
        grid.runs.resize(grid.start.back());
        std::vector<std::uint32_t> fill(grid.start.begin(), grid.start.end() - 1);
        for (size_t i = 0; i < g.runs.size(); ++i)
            each(g.runs[i], [&](size_t cell) { grid.runs[fill[cell]++] = static_cast<std::uint32_t>(i); });
    }
    runCount_ += static_cast<int>(g.runs.size());
    // The bodies already near become blocked by the new runs at once. A reach is kept
    // within the runs' cells, so one made before these runs may fall short of them; its
    // body's next Follow widens it.
    for (WallRunReach2D* reach : reaches_) ForEachRunIn(*reach, g, &WallMerger2D::Want);
}

}  // namespace eng
