// Scripted taps aim at the centre of an object's collider on the screen.
#include <gtest/gtest.h>

#include "engine/automation/ScreenLocator.h"
#include "engine/render/Camera.h"
#include "PhysicsTestSupport.h"

namespace {

using physics_test::PhysicsTest;
using eng::Vec2;

TEST_F(PhysicsTest, LocatorAnswersTheScreenPointOfTheColliderCentre) {
    auto* camObject = scene().CreateObject("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform().SetPosition({1, 0, -10});
    camObject->AddComponent<eng::Camera>()->orthographicSize = 5;

    auto* button = Wall({2, 1}, {1, 1}, physics_test::kControls, "ButtonShoot");
    button->GetComponent<eng::BoxCollider2D>()->SetOffset({0.5f, -0.5f});
    auto where = eng::ScreenLocator::Locate(*button);
    ASSERT_TRUE(where);
    // 720 pixels show 10 units: 72 pixels a unit, the camera's x at the screen centre.
    EXPECT_NEAR(where->x, 640 + (2.5f - 1) * 72, 1e-2f);
    EXPECT_NEAR(where->y, 360 + 0.5f * 72, 1e-2f);

    // A disabled collider does not answer, so the next locator (if any) may.
    button->GetComponent<eng::BoxCollider2D>()->SetEnabled(false);
    auto* plain = scene().CreateObject("NoCollider");
    for (eng::GameObject* o : {button, plain}) {
        auto other = eng::ScreenLocator::Locate(*o);
        if (other) {
            EXPECT_NE(*other, *where);
        }
    }
}

}  // namespace
