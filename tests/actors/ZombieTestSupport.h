// The zombie tests' world: physics, animation and audio, maze walls, a player and zombies.
//
// The walls come from the real tile colliders, laid out from a picture of the corridors.
#pragma once

#include <string>
#include <vector>

#include "actors/Enemy.h"
#include "actors/PlayerTunables.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "scene/GameScene.h"
#include "scene/GameSystems.h"
#include "scene/MazeTileColliders.h"
#include "scene/ZombieTemplate.h"
#include "support/TestEngine.h"

namespace zombie_test {

class ZombieWorld : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Random::Seed(12345);
        eng::Physics2D::ResetSettings();
        scene::SetupLayers();
        const scene::GameSystems systems = scene::AddGameSystems(engine());
        physics_ = systems.physics;
        audio_ = systems.audio;
        engine().StartScene();
        zombieTemplate_ = scene::BuildZombieTemplate(scene());
    }
    void TearDown() override {
        EngineTest::TearDown();
        eng::Physics2D::ResetSettings();  // the collision rules are the process's, not the engine's
    }

    // Open cells are '.', rock is '#'; the first row is the top. Cell (column, row from
    // the bottom) has its centre at (column, row): every open cell gets a tile with the
    // walls of the sides that face rock or the edge of the picture.
    void BuildMaze(const std::vector<std::string>& rows) {
        const int h = static_cast<int>(rows.size());
        auto open = [&](int c, int r) {
            int line = h - 1 - r;
            return line >= 0 && line < h && c >= 0 && c < static_cast<int>(rows[line].size()) &&
                   rows[line][c] == '.';
        };
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < static_cast<int>(rows[h - 1 - r].size()); ++c) {
                if (!open(c, r)) continue;
                scene::CellWalls w;
                w.right = !open(c + 1, r);
                w.left = !open(c - 1, r);
                w.up = !open(c, r + 1);
                w.down = !open(c, r - 1);
                eng::GameObject* tile = scene().CreateObject("tile");
                tile->tag = "MazePart";
                tile->layer = eng::Layers::NameToLayer("Walls");
                tile->transform().SetPosition({static_cast<float>(c), static_cast<float>(r), 0});
                scene::MazeTileColliders::Add(*tile, w);
            }
    }

    // A player body like the real one: round, on the layer "Player", tagged "Player".
    eng::GameObject* MakePlayer(eng::Vec2 at, float radius = PlayerTunables::kRadius) {
        eng::GameObject* p = scene().CreateObject("Player(Clone)");
        p->tag = "Player";
        p->layer = eng::Layers::NameToLayer("Player");
        p->transform().SetPosition({at, 0});
        auto* body = p->AddComponent<eng::Rigidbody2D>();
        body->SetDrag(10);
        body->SetFreezeRotation(true);
        p->AddComponent<eng::CircleCollider2D>(radius);
        return p;
    }

    // A copy of the real template. Its decision timer is pushed far away so that a test
    // decides when the zombie looks around, unless `ownTimer` is set.
    Enemy* MakeZombie(eng::Vec2 at, eng::Vec2 moveDir = {}, bool ownTimer = false) {
        eng::GameObject* z = scene().Instantiate(*zombieTemplate_, {at, 0}, eng::Quat::Identity());
        Enemy* e = z->GetComponent<Enemy>();
        e->moveDir = moveDir;
        e->angle = Enemy::AngleOf(moveDir, 0);
        z->transform().SetEulerAngles({0, 0, e->angle});
        if (!ownTimer) e->counter = 1e6f;
        return e;
    }

    static eng::AudioSource& Voice(Enemy& e) { return *e.au; }
    static eng::Rigidbody2D& Body(Enemy& e) { return *e.gameObject().GetComponent<eng::Rigidbody2D>(); }
    static eng::Vec2 Pos(const eng::GameObject& o) { return o.transform().position().xy(); }
    static eng::Vec2 Up(const Enemy& e) { return e.transform().up().xy(); }

    // Runs frames until `done` holds or `seconds` of game time passed; true when it held.
    template <class Fn>
    bool RunUntil(Fn done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    eng::PhysicsSystem2D* physics_ = nullptr;
    eng::AudioSystem* audio_ = nullptr;
    eng::GameObject* zombieTemplate_ = nullptr;
};

}  // namespace zombie_test
