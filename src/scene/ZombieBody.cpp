// The zombie's rigid body and round collider.
#include "scene/ZombieBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "scene/ZombieTemplate.h"

namespace scene {

void AddZombieBody(eng::GameObject& zombie) {
    using T = ZombieTunables;
    auto* body = zombie.AddComponent<eng::Rigidbody2D>();
    body->SetMass(T::kMass);
    body->SetDrag(T::kDrag);
    // Turned only by its own will (the steering turns it every step), never spun by a
    // glancing contact.
    body->SetFreezeRotation(true);
    zombie.AddComponent<eng::CircleCollider2D>(T::kRadius);
}

void SetupZombieCollisions() {
    const int enemy = eng::Layers::NameToLayer("Enemy");
    if (enemy < 0) {
        eng::Log::Error("zombie collisions: the layer \"Enemy\" has no name yet");
        return;
    }
    eng::Physics2D::IgnoreLayerCollision(enemy, enemy);
}

}  // namespace scene
