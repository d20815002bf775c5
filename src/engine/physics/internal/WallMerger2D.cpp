// Groups static wall boxes by layer, axis and surface, finds the ones that lie on one
// line, and joins touching or overlapping ones into solid runs.
#include "engine/physics/internal/WallMerger2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsTunables2D.h"
#include "engine/physics/internal/PhysicsWorld2D.h"

namespace eng {
namespace {
constexpr float kTol = PhysicsTunables2D::kWallMergeTolerance;
// Units: a side counts as lying along an axis when it leaves it by less than this over
// its length; rotations by code (90 degrees) leave float noise far below it.
constexpr float kAxisSlack = 1e-4f;

struct Piece {
    float a0, a1, p0, p1;
};
}  // namespace

bool WallMerger2D::Candidate(const Collider2D& c, const std::vector<ColliderShape2D>& shapes,
                             const ShapeTransform2D& toWorld, WallMergeEntry2D& out) {
    const auto* box = dynamic_cast<const BoxCollider2D*>(&c);
    if (!box || box->isTrigger()) return false;
    if (shapes.size() != 1 || shapes[0].points.empty()) return false;
    // The outline's corners in the world, mapped one by one (no copy of the shape).
    const auto& local = shapes[0].points;
    const size_t n = local.size();
    ShapeBounds2D b{toWorld * local[0], toWorld * local[0]};
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = toWorld * local[i];
        Vec2 side = toWorld * local[(i + 1) % n] - p;
        if (std::fabs(side.x) > kAxisSlack && std::fabs(side.y) > kAxisSlack) return false;
        b.Encapsulate(p);
    }
    Vec2 size = b.size();
    if (size.x <= kAxisSlack || size.y <= kAxisSlack) return false;
    out.key.layer = box->gameObject().layer;
    out.key.axis = size.x >= size.y ? 0 : 1;
    out.key.friction = box->friction();
    out.key.bounciness = box->bounciness();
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
    auto [it, made] = groups_.try_emplace(entry.key);
    Group& g = it->second;
    if (made) g.key = entry.key;
    cp.merge = entry;
    cp.merge.member = true;
    cp.merge.slot = g.members.size();
    g.members.push_back(&cp);
    MarkDirty(g);
}

void WallMerger2D::Leave(ColliderProxy2D& cp) {
    if (!cp.merge.member) return;
    cp.merge.member = false;
    auto it = groups_.find(cp.merge.key);
    if (it == groups_.end()) return;
    Group& g = it->second;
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
        for (b2Fixture* f : g.fixtures) f->Refilter();
}

void WallMerger2D::BuildGroup(Group& g) {
    const WallMergeKey2D& key = g.key;
    b2Body& body = *g.body;
    // Newest first: Box2D finds a fixture to remove by walking its list from the newest.
    for (auto it = g.fixtures.rbegin(); it != g.fixtures.rend(); ++it) body.DestroyFixture(*it);
    runCount_ -= static_cast<int>(g.fixtures.size());
    g.fixtures.clear();
    g.tag.layer = key.layer;

    std::vector<Piece> pieces;
    pieces.reserve(g.members.size());
    for (ColliderProxy2D* cp : g.members) pieces.push_back({cp->merge.a0, cp->merge.a1, cp->merge.p0, cp->merge.p1});
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.p0 < b.p0; });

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
        float ha = (run.a1 - run.a0) * 0.5f, hp = (run.p1 - run.p0) * 0.5f;
        float ca = (run.a0 + run.a1) * 0.5f, cp = (run.p0 + run.p1) * 0.5f;
        b2PolygonShape box;
        if (key.axis == 0) box.SetAsBox(ha, hp, {ca, cp}, 0);
        else box.SetAsBox(hp, ha, {cp, ca}, 0);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = key.friction;
        fd.restitution = key.bounciness;
        fd.density = 0;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<FixtureOwner2D*>(&g.tag));
        g.fixtures.push_back(body.CreateFixture(&fd));
    };
    for (auto& line : lines) {
        std::sort(line.begin(), line.end(), [](const Piece& a, const Piece& b) { return a.a0 < b.a0; });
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
    runCount_ += static_cast<int>(g.fixtures.size());
}

}  // namespace eng
