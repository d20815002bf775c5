// Trigger callbacks: once per entry, to both sides, nothing for disabled colliders, and
// bodies made or removed inside a callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "PhysicsTestSupport.h"

namespace {

using physics_test::PhysicsTest;
using eng::Vec2;

std::vector<std::string> g_calls;

// Logs every trigger entry as "object<-other".
class TriggerLog : public eng::Behaviour {
    TW_COMPONENT(TriggerLog)
public:
    bool disableOther = false;
    bool spawn = false;
    void OnTriggerEnter2D(eng::Collider2D& other) override {
        g_calls.push_back(gameObject().name + "<-" + other.gameObject().name);
        if (disableOther) other.SetEnabled(false);
        if (spawn) {
            // A structural change inside a physics callback: made now, simulated next step.
            auto* o = gameObject().scene().CreateObject("Spawned");
            o->transform().SetPosition(other.transform().position());
            o->AddComponent<eng::Rigidbody2D>();
            o->AddComponent<eng::CircleCollider2D>(0.1f);
            eng::Engine::Destroy(&other.gameObject());
        }
    }
};

class TriggerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        g_calls.clear();
        player = Ball({0, 0}, 0.3f, physics_test::kPlayer, "Player");
        player->SetDrag(0);
        player->gameObject().AddComponent<TriggerLog>();
        item = Wall({2, 0}, {0.5f, 0.5f}, 0, "ItemGold(Clone)");
        item->GetComponent<eng::BoxCollider2D>()->SetIsTrigger(true);
    }
    int Count(const std::string& call) { return static_cast<int>(std::count(g_calls.begin(), g_calls.end(), call)); }
    eng::Rigidbody2D* player;
    eng::GameObject* item;
};

TEST_F(TriggerTest, EnteringATriggerCallsBackOncePerEntryAndDoesNotBlock) {
    item->AddComponent<TriggerLog>();
    player->SetVelocity({2, 0});
    Steps(40);  // 0.8 s: inside the item
    EXPECT_EQ(Count("Player<-ItemGold(Clone)"), 1);
    EXPECT_EQ(Count("ItemGold(Clone)<-Player"), 1);
    Steps(50);  // through and out the other side: a trigger blocks nothing
    EXPECT_GT(player->position().x, 2.9f);
    EXPECT_EQ(g_calls.size(), 2u);
    player->SetVelocity({-2, 0});
    Steps(50);  // back in: a second entry
    EXPECT_EQ(Count("Player<-ItemGold(Clone)"), 2);
}

TEST_F(TriggerTest, CallbacksArriveAfterTheStepWithTheWorldFreeToChange) {
    player->gameObject().GetComponent<TriggerLog>()->spawn = true;
    player->SetVelocity({2, 0});
    Steps(40);
    EXPECT_EQ(Count("Player<-ItemGold(Clone)"), 1);
    Frames(1);  // the destroyed item goes at the end of the frame
    EXPECT_EQ(scene().Find("ItemGold(Clone)"), nullptr);
    auto* spawned = scene().Find("Spawned");
    ASSERT_NE(spawned, nullptr);
    Steps(1);
    EXPECT_EQ(physics_->bodyCount(), 2);
    EXPECT_EQ(eng::Physics2D::OverlapPoint({2, 0}), spawned->GetComponent<eng::Collider2D>());
}

TEST_F(TriggerTest, ADisabledColliderRaisesNoContacts) {
    // The pickup disables the item's collider: a second pass calls nothing.
    player->gameObject().GetComponent<TriggerLog>()->disableOther = true;
    player->SetVelocity({2, 0});
    Steps(75);
    player->SetVelocity({-2, 0});
    Steps(75);
    EXPECT_EQ(Count("Player<-ItemGold(Clone)"), 1);

    // A disabled player collider finds nothing either, even on a fresh item.
    auto* fresh = Wall({player->position().x - 1, 0}, {0.5f, 0.5f}, 0, "ItemAmmo(Clone)");
    fresh->GetComponent<eng::BoxCollider2D>()->SetIsTrigger(true);
    player->gameObject().GetComponent<eng::Collider2D>()->SetEnabled(false);
    Steps(50);
    EXPECT_EQ(Count("Player<-ItemAmmo(Clone)"), 0);
}

TEST_F(TriggerTest, TwoTriggersEnteredInOneStepBothCallBack) {
    auto* ammo = Wall({2, 0.2f}, {0.5f, 0.5f}, 0, "ItemAmmo(Clone)");
    ammo->GetComponent<eng::BoxCollider2D>()->SetIsTrigger(true);
    player->SetVelocity({2, 0});
    Steps(40);
    EXPECT_EQ(Count("Player<-ItemGold(Clone)"), 1);
    EXPECT_EQ(Count("Player<-ItemAmmo(Clone)"), 1);
}

TEST_F(TriggerTest, ATriggerOnABodyChildReportsToTheBodyObjectToo) {
    // Pickup radius on a child of the zombie: the behaviour sits on the zombie root.
    eng::Rigidbody2D* zombie = Ball({0, 3}, 0.3f, physics_test::kEnemy, "Zombie");
    zombie->SetDrag(0);
    zombie->gameObject().AddComponent<TriggerLog>();
    auto* sense = scene().CreateObject("Sense", &zombie->transform());
    sense->AddComponent<eng::CircleCollider2D>(0.2f)->SetIsTrigger(true);
    Steps(1);
    zombie->transform().SetPosition({2, 0, 0});  // moved by code onto the gold
    Steps(2);
    EXPECT_EQ(Count("Zombie<-ItemGold(Clone)"), 2);  // the solid circle and the child sensor
}

}  // namespace
