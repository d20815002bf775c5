// Fixture for the physics tests: a headless engine with the physics system, the game's
// layer names, and stepping by whole physics steps.
#pragma once

#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "platform/GameLayers.h"
#include "support/TestEngine.h"

namespace physics_test {

// The game's layer numbers, so the engine's physics is tried on the layers it serves.
constexpr int kWalls = layers::kWalls, kControls = layers::kControls, kPlayer = layers::kPlayer,
              kEnemy = layers::kEnemy;

class PhysicsTest : public testing_support::EngineTest {
protected:
    using Vec2 = eng::Vec2;

    void SetUp() override {
        EngineTest::SetUp();
        physics_ = engine().AddSystem<eng::PhysicsSystem2D>();
        eng::Layers::SetName(kWalls, "Walls");
        eng::Layers::SetName(kControls, "Controls");
        eng::Layers::SetName(kPlayer, "Player");
        eng::Layers::SetName(kEnemy, "Enemy");
        engine().StartScene();
    }
    void TearDown() override {
        EngineTest::TearDown();
        eng::Physics2D::ResetSettings();
        eng::Layers::ResetNames();
    }
    // One frame of exactly one physics step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine().Frame(eng::Time::kFixedStep);
    }

    eng::GameObject* Wall(Vec2 centre, Vec2 size, int layer = kWalls, const std::string& name = "Wall",
                          eng::Transform* parent = nullptr) {
        auto* o = scene().CreateObject(name, parent);
        o->layer = layer;
        if (parent) o->transform().SetLocalPosition({centre.x, centre.y, 0});
        else o->transform().SetPosition({centre.x, centre.y, 0});
        o->AddComponent<eng::BoxCollider2D>(size);
        return o;
    }
    eng::Rigidbody2D* Ball(Vec2 at, float radius, int layer = kPlayer, const std::string& name = "Ball") {
        auto* o = scene().CreateObject(name);
        o->layer = layer;
        o->transform().SetPosition({at.x, at.y, 0});
        auto* rb = o->AddComponent<eng::Rigidbody2D>();
        o->AddComponent<eng::CircleCollider2D>(radius);
        return rb;
    }

    eng::PhysicsSystem2D* physics_ = nullptr;
};

}  // namespace physics_test
