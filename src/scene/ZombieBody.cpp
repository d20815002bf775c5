// The zombie's rigid body and round collider.
#include "scene/ZombieBody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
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

}  // namespace scene
