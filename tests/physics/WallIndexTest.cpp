// Walls in the index answer queries and meet sensors exactly as the same walls built as
// one Box2D fixture each: a random maze-like layout, probed both ways and compared.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "PhysicsTestSupport.h"

namespace {

using physics_test::kControls;
using physics_test::kEnemy;
using physics_test::kPlayer;
using physics_test::kWalls;
using physics_test::PhysicsTest;
using eng::Physics2D;
using eng::Vec2;

constexpr int kIgnoreRaycast = 2;  // outside the default query mask

// Everything a query answered, compared field by field and bit for bit.
struct Answer {
    const eng::Collider2D* collider = nullptr;
    Vec2 point, normal, centroid;
    float distance = 0, fraction = 0;
    bool operator==(const Answer&) const = default;
};

std::string Describe(const Answer& a) {
    if (!a.collider) return "nothing";
    char text[200];
    std::snprintf(text, sizeof text, "%s at (%.9g, %.9g) normal (%.9g, %.9g) distance %.9g",
                  a.collider->gameObject().name.c_str(), a.point.x, a.point.y, a.normal.x, a.normal.y, a.distance);
    return text;
}

Answer From(const eng::RaycastHit2D& h) { return {h.collider, h.point, h.normal, h.centroid, h.distance, h.fraction}; }

class WallIndexTest : public PhysicsTest {
protected:
    std::mt19937 rng{20261225};
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // Per-cell walls and posts on an n x n grid, as the maze lays them (touching and
    // overlapping ends, seams), a few doubled at another depth or on another layer, plus
    // colliders that stay fixtures: trigger boxes, a turned box, circles, a body.
    void BuildLayout() {
        const int layers[] = {kWalls, kWalls, kWalls, kControls, kIgnoreRaycast};
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const int layer = layers[Pick(5)];
                const std::string id = std::to_string(x) + "," + std::to_string(y);
                if (Pick(2)) walls.push_back(Wall({x + 0.0f, y - 0.5f}, {1.1f, 0.1f}, layer, "H" + id));
                if (Pick(2)) walls.push_back(Wall({x - 0.5f, y + 0.0f}, {0.1f, 1.1f}, layer, "V" + id));
                if (Pick(3) == 0) walls.push_back(Wall({x - 0.5f, y - 0.5f}, {0.1f, 0.1f}, layer, "P" + id));
                if (Pick(10) == 0) {  // the same box again, nearer the camera, further, or level
                    auto* twin = Wall({x + 0.0f, y - 0.5f}, {1.1f, 0.1f}, layers[Pick(5)], "T" + id);
                    twin->transform().SetPosition({x + 0.0f, y - 0.5f, static_cast<float>(Pick(3) - 1)});
                    walls.push_back(twin);
                }
            }
        const float middle = (n - 1) * 0.5f;
        walls.push_back(Wall({middle, middle}, {40, 40}, kEnemy, "Floor"));  // under everything
        for (int i = 0; i < 6; ++i) {
            auto* trigger = Wall({Uniform(0, n - 1.0f), Uniform(0, n - 1.0f)}, {0.6f, 0.6f}, kWalls, "Trigger" + std::to_string(i));
            trigger->GetComponent<eng::BoxCollider2D>()->SetIsTrigger(true);
            others.push_back(trigger);
        }
        auto* turned = Wall({3.3f, 7.7f}, {0.8f, 0.2f}, kWalls, "Turned");
        turned->transform().SetRotation(eng::Quat::AngleAxis(30, {0, 0, 1}));
        others.push_back(turned);
        auto* round = scene().CreateObject("Round");
        round->layer = kWalls;
        round->transform().SetPosition({8.2f, 2.6f, 0});
        round->AddComponent<eng::CircleCollider2D>(0.3f);
        others.push_back(round);
        others.push_back(&Ball({6.5f, 6.5f}, 0.25f, kPlayer, "Body")->gameObject());
    }

    // Hundreds of rays, box casts and point probes; the same ones on every call.
    std::vector<Answer> Probe() {
        std::mt19937 keep = rng;
        rng.seed(77);
        const std::uint32_t masks[] = {Physics2D::kAllLayers, Physics2D::kDefaultRaycastLayers, layers::Bit(kWalls),
                                       layers::Bit(kControls) | layers::Bit(kIgnoreRaycast), 0u};
        const Vec2 axes[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {0, 0}};
        std::vector<Answer> out;
        auto anywhere = [&] { return Vec2{Uniform(-1.5f, n + 0.5f), Uniform(-1.5f, n + 0.5f)}; };
        // Exactly on a grid line: along wall edges, through corners and seams.
        auto gridLine = [&] { return Pick(n + 2) - 1.5f + 0.05f * (Pick(3) - 1); };
        auto onLines = [&] { return Vec2{gridLine(), gridLine()}; };
        auto inWall = [&] { return walls[Pick(static_cast<int>(walls.size()))]->transform().position().xy(); };
        auto origin = [&] {
            switch (Pick(3)) {
                case 0: return anywhere();
                case 1: return onLines();
                default: return inWall();
            }
        };
        auto direction = [&] {
            if (Pick(2)) return axes[Pick(6)];
            float a = Uniform(0, 6.2831853f);
            return Vec2{std::cos(a), std::sin(a)};
        };
        auto length = [&] {
            const float lengths[] = {0, 0.5f, 3, 30, 20000};
            return Pick(3) ? Uniform(0, 8) : lengths[Pick(5)];
        };
        for (int i = 0; i < 400; ++i) {
            Physics2D::SetQueriesStartInColliders(i % 5 != 0);
            out.push_back(From(Physics2D::Raycast(origin(), direction(), length(), masks[Pick(5)])));
        }
        Physics2D::SetQueriesStartInColliders(true);
        for (int i = 0; i < 300; ++i) {
            Vec2 size = Pick(6) ? Vec2{Uniform(0.05f, 0.6f), Uniform(0.05f, 0.6f)} : Vec2{0, Uniform(0, 0.4f)};
            float angle = Pick(2) ? 0.0f : Uniform(0, 90);
            out.push_back(From(Physics2D::BoxCast(origin(), size, angle, direction(), length(), masks[Pick(5)])));
        }
        for (int i = 0; i < 400; ++i) {
            Answer a;
            a.collider = Physics2D::OverlapPoint(Pick(2) ? onLines() : origin(), masks[Pick(5)]);
            out.push_back(a);
        }
        rng = keep;
        return out;
    }

    // Probes with the walls indexed, then as fixtures, and holds every answer equal.
    void ExpectSameBothWays(const char* stage) {
        SCOPED_TRACE(stage);
        physics_->SetIndexedWalls(true);
        std::vector<Answer> indexed = Probe();
        physics_->SetIndexedWalls(false);
        std::vector<Answer> fixtures = Probe();
        physics_->SetIndexedWalls(true);
        ASSERT_EQ(indexed.size(), fixtures.size());
        int differ = 0, hits = 0;
        for (size_t i = 0; i < indexed.size(); ++i) {
            hits += fixtures[i].collider != nullptr;
            if (indexed[i] == fixtures[i]) continue;
            if (++differ <= 5)
                ADD_FAILURE() << "query " << i << ": indexed " << Describe(indexed[i]) << ", fixtures "
                              << Describe(fixtures[i]);
        }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(hits, static_cast<int>(indexed.size()) / 3) << "the probes should mostly meet something";
    }

    std::vector<eng::GameObject*> walls, others;
    int n = 12;  // cells a side
};

// 12 cells a side; 24 (about 800 walls) are taken in all at once, as a level is.
class WallIndexSizes : public WallIndexTest, public testing::WithParamInterface<int> {};

TEST_P(WallIndexSizes, QueriesAnswerAsPerWallFixturesWouldAlsoAfterWallsChange) {
    n = GetParam();
    BuildLayout();
    Steps(1);
    ExpectSameBothWays("as built");

    // Moved once (a level part put in place), moved on and on (it leaves the index for a
    // carrier), disabled, destroyed, re-layered, made a trigger, resized: the index
    // follows each.
    for (size_t i = 0; i < walls.size(); ++i) {
        eng::GameObject* w = walls[i];
        Vec2 p = w->transform().position().xy();
        switch (i % 7) {
            case 0: w->transform().SetPosition({p.x + 0.5f, p.y + 0.25f, 0}); break;
            case 1:
                for (int k = 1; k <= 3; ++k) {
                    w->transform().SetPosition({p.x, p.y + 0.1f * k, 0});
                    Physics2D::OverlapPoint(p);  // each move seen by a flush
                }
                break;
            case 2: w->GetComponent<eng::BoxCollider2D>()->SetEnabled(false); break;
            case 3:
                eng::Engine::Destroy(w);
                walls[i] = nullptr;  // no probe starts in it any more
                break;
            case 4: w->layer = w->layer == kWalls ? kControls : kWalls; break;
            case 5: w->GetComponent<eng::BoxCollider2D>()->SetIsTrigger(true); break;  // a fixture now
            default: w->GetComponent<eng::BoxCollider2D>()->SetSize({0.3f, 0.3f}); break;
        }
    }
    std::erase(walls, nullptr);
    Steps(2);
    ExpectSameBothWays("after the changes");
}

INSTANTIATE_TEST_SUITE_P(Grids, WallIndexSizes, testing::Values(12, 24));

std::vector<std::string> g_entries;

// Logs each trigger entry of its object as "object<-other".
class EntryLog : public eng::Behaviour {
    TW_COMPONENT(EntryLog)
public:
    void OnTriggerEnter2D(eng::Collider2D& other) override {
        g_entries.push_back(gameObject().name + "<-" + other.gameObject().name);
    }
};

TEST_F(WallIndexTest, ASensorOnAMovingBodyEntersEachWallItCrossesAsWithFixtures) {
    std::vector<std::string> seen[2];
    for (int indexed = 0; indexed < 2; ++indexed) {
        SCOPED_TRACE(indexed ? "indexed" : "fixtures");
        physics_->SetIndexedWalls(indexed == 1);
        g_entries.clear();
        // A row of per-cell walls, one on a layer the sensor ignores; the sensor body
        // crosses them and comes back through the last.
        std::vector<eng::GameObject*> row;
        for (int i = 0; i < 4; ++i)
            row.push_back(Wall({2.0f + i, 0}, {0.1f, 1.1f}, i == 2 ? kControls : kWalls, "Wall" + std::to_string(i)));
        Physics2D::IgnoreLayerCollision(kEnemy, kControls);
        auto* o = scene().CreateObject("Sensor");
        o->layer = kEnemy;
        auto* rb = o->AddComponent<eng::Rigidbody2D>();
        rb->SetDrag(0);
        o->AddComponent<eng::CircleCollider2D>(0.2f)->SetIsTrigger(true);
        o->AddComponent<EntryLog>();
        rb->SetVelocity({4, 0});
        Steps(75);  // 1.5 s: x from 0 to 6
        rb->SetVelocity({-4, 0});
        Steps(25);  // back to 4, through the third wall again
        EXPECT_NEAR(rb->position().x, 4, 0.1f);
        for (eng::GameObject* w : row) eng::Engine::Destroy(w);
        eng::Engine::Destroy(o);
        Steps(1);
        Physics2D::ResetSettings();
        seen[indexed] = g_entries;
    }
    const std::vector<std::string> expect = {"Sensor<-Wall0", "Sensor<-Wall1", "Sensor<-Wall3", "Sensor<-Wall3"};
    EXPECT_EQ(seen[0], expect);
    EXPECT_EQ(seen[1], seen[0]);
}

}  // namespace
