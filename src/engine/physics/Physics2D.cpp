// The query facade over the running engine's physics world, and the global settings.
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/internal/PhysicsQuery2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {
namespace {

// Passes ray casts, box casts and point probes to the world of the current physics system, and
// holds settings that apply to the whole process. Each query looks the system up afresh and gives
// an empty result when there is none. The settings need no system: they sit in one static object
// and carry over from one engine to the next. Edits to the layer matrix write both layers of a
// pair, then raise a version number that shows the change.
struct Settings {
    Vec2 gravity;
    bool startInColliders = true;
    std::uint32_t matrix[32];
    std::uint64_t matrixVersion = 1;
    Settings() {
        for (auto& m : matrix) m = ~0u;
    }
};

// Built on the first call, so static initialisers elsewhere can already use it.
Settings& State() {
    static Settings s;
    return s;
}

// Guards both the matrix index and the shifts: shifting a 32-bit value by 32 or more is undefined.
bool ValidLayer(int l) { return l >= 0 && l < 32; }

}  // namespace

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) {
    PhysicsSystem2D* system = PhysicsSystem2D::current();
    if (!system) return {};
    return PhysicsQuery2D(system->world()).Raycast(origin, direction, distance, layerMask, State().startInColliders);
}

RaycastHit2D Physics2D::BoxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                                std::uint32_t layerMask) {
    PhysicsSystem2D* system = PhysicsSystem2D::current();
    if (!system) return {};
    return PhysicsQuery2D(system->world()).BoxCast(origin, size, angle, direction, distance, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
    PhysicsSystem2D* system = PhysicsSystem2D::current();
    if (!system) return nullptr;
    return PhysicsQuery2D(system->world()).OverlapPoint(point, layerMask);
}

Vec2 Physics2D::gravity() { return State().gravity; }
void Physics2D::SetGravity(Vec2 g) { State().gravity = g; }
bool Physics2D::queriesStartInColliders() { return State().startInColliders; }
void Physics2D::SetQueriesStartInColliders(bool on) { State().startInColliders = on; }

std::uint32_t Physics2D::GetLayerCollisionMask(int layer) { return ValidLayer(layer) ? State().matrix[layer] : 0; }

// Layer 3 with mask 0x10 leaves row 3 as 0x10, sets bit 3 in row 4 and clears it in the other
// rows.
void Physics2D::SetLayerCollisionMask(int layer, std::uint32_t mask) {
    if (!ValidLayer(layer)) return;
    auto& s = State();
    s.matrix[layer] = mask;
    // Keep the matrix symmetric: layer b touches layer a exactly when a touches b.
    for (int other = 0; other < 32; ++other) {
        if ((mask >> other) & 1u) s.matrix[other] |= 1u << layer;
        else s.matrix[other] &= ~(1u << layer);
    }
    ++s.matrixVersion;
}

// Ignoring layers 2 and 5 clears bit 5 in row 2 and bit 2 in row 5.
void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
    auto& s = State();
    if (ignore) {
        s.matrix[layer1] &= ~(1u << layer2);
        s.matrix[layer2] &= ~(1u << layer1);
    } else {
        s.matrix[layer1] |= 1u << layer2;
        s.matrix[layer2] |= 1u << layer1;
    }
    ++s.matrixVersion;
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) { return !LayersCollide(layer1, layer2); }

bool Physics2D::LayersCollide(int layer1, int layer2) {
    // Objects outside the 32 layers are not filtered at all.
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return true;
    return (State().matrix[layer1] >> layer2) & 1u;
}

void Physics2D::ResetSettings() {
    // The version must survive the reset: from 7 it goes to 8, whereas the fresh object's 1 could
    // match a number a reader had already stored.
    std::uint64_t version = State().matrixVersion;
    State() = Settings();
    State().matrixVersion = version + 1;
}

std::uint64_t Physics2D::matrixVersion() { return State().matrixVersion; }

}  // namespace eng
