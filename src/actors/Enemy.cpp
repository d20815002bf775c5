// Zombie behaviour: decision timer, moans, probes, steering, chase and the blow.
#include "actors/Enemy.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "actors/Control2D.h"
#include "actors/Facing.h"
#include "actors/ZombieTunables.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/NamedOperations.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using T = ZombieTunables;

// Walls are in the mask so that they block the view: a cast reports the nearest thing it meets, so
// a wall standing before the player is returned in the player's place.
std::uint32_t SightMask() { return eng::Layers::GetMask({"Walls", "Player"}); }

// The object whose collider a cast met.
eng::GameObject* HitObject(const eng::RaycastHit2D& hit) {
    eng::Transform* t = hit.transform();
    // Null when the cast met nothing; Wander reads that as an open way, KeepOrLoseSight as a lost
    // player.
    return t ? &t->gameObject() : nullptr;
}


// A random element as a pointer into the caller's vector, good only while that vector is
// unchanged, or null when it is empty. The template's T hides the tunables alias of the same name
// here.
template <class T>
const T* PickOne(const std::vector<T>& items) {
    if (items.empty()) return nullptr;
    return &items[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(items.size())))];
}

}  // namespace

void Enemy::Awake() {
    body_ = gameObject().GetComponent<eng::Rigidbody2D>();
    anim_ = gameObject().GetComponent<eng::Animation>();
    // Spread the zombies' decisions over time and give each its own voice and look.
    checkTime = eng::Random::Range(checkTime, T::kPeriodSpread * checkTime);
    const float pitch = eng::Random::Range(T::kPitchMin, T::kPitchMax);
    if (au) au->pitch = pitch;
    // The upper end of the integer Range is exclusive, so the + 1 lets kMoanMax itself be drawn.
    soundCounter = static_cast<float>(eng::Random::Range(T::kMoanMin, T::kMoanMax + 1));
    const auto* hands = PickOne(handSprites);
    if (hands && handRenderer) handRenderer->sprite = *hands;
    const auto* head = PickOne(headSprites);
    if (head && headRenderer) headRenderer->sprite = *head;
}

void Enemy::Update() {
    const float dt = eng::Time::deltaTime();
    counter -= dt;
    // With counter at its default of 0 the first Update decides at once. A late frame still brings
    // a single decision, because the counter is set afresh rather than topped up.
    if (counter <= 0) {
        ChooseDirection();
        counter = checkTime;
    }
    soundCounter -= dt;
    if (soundCounter <= 0) {
        PlayOnce(zombieNormal);
        soundCounter = static_cast<float>(eng::Random::Range(T::kMoanMin, T::kMoanMax + 1));
    }
}

void Enemy::FixedUpdate() {
    if (eng::Rigidbody2D* body = body_.get()) Steer(*body, eng::Time::fixedDeltaTime());
}

void Enemy::Steer(eng::Rigidbody2D& body, float step) {
    // Each step covers a share of the turn still left, so the zombie swings quickly at first and
    // settles gently on the angle of its last wandering decision.
    body.MoveRotation(eng::LerpAngle(body.rotation(), angle, T::kTurnRate * step));
    if (!player) {
        body.AddForce(moveDir * speed);
        return;
    }
    const eng::Vec2 toPlayer = player->transform().position().xy() - planarPosition();
    // Two bodies on the same spot give no direction. The zero test below then skips the turn,
    // since AngleTowards would answer 0 and snap the zombie to face up.
    const eng::Vec2 u = toPlayer.Normalized();
    if (toPlayer.Length() > attackDistance) {
        body.AddForce(u * agressiveSpeed);
    } else {
        Strike();
    }
    // A chasing zombie faces the player at once, also while it strikes: the queued turn
    // replaces the gradual one above. Its line of sight is cast along its facing, so
    // turning back to the old wandering angle would lose a player within arm's reach.
    if (u != eng::Vec2{}) body.MoveRotation(facing::AngleTowards(u, facing::kZombieForward));
}

// Runs on every physics step within reach, so a clip already playing must not be restarted, or it
// would never get to the moment that calls Attack. Nothing is dealt here; the harm is done in
// Attack.
void Enemy::Strike() {
    eng::Animation* anim = anim_.get();
    if (!anim || anim->IsPlaying("ZombieAttack")) return;
    anim->Play("ZombieAttack");
    anim->PlayQueued("ZombieWalk");
}

void Enemy::ChooseDirection() {
    const eng::Vec2 p = planarPosition();
    const std::uint32_t mask = SightMask();
    if (player) KeepOrLoseSight(p, mask);
    else Wander(p, mask);
}

// A single ray along the facing decides, with no memory of where the player was: a wall in
// between, or a distance beyond kChaseRay, ends the chase. moveDir and angle stay as the last
// wandering decision left them, and the zombie follows them until the next decision calls Wander.
void Enemy::KeepOrLoseSight(eng::Vec2 p, std::uint32_t mask) {
    const eng::Vec2 up = transform().up().xy();
    eng::RaycastHit2D hit = eng::Physics2D::Raycast(p, up, T::kChaseRay, mask);
    eng::GameObject* seen = HitObject(hit);
    if (!seen || !seen->CompareTag("Player")) player.reset();
}

void Enemy::Wander(eng::Vec2 p, std::uint32_t mask) {
    // Every probe first, then the judgement, so no result steers another cast.
    std::array<eng::RaycastHit2D, 4> hits;
    for (size_t i = 0; i < kDirections.size(); ++i)
        hits[i] = eng::Physics2D::BoxCast(p, T::kProbeBox, 0, kDirections[i], T::kProbeLength, mask);

    // The open ways, in probe order; a fixed list, so a decision allocates nothing.
    std::array<eng::Vec2, 4> candidates = kDirections;
    // Only the first count entries of candidates are valid.
    size_t count = candidates.size();
    auto remove = [&](eng::Vec2 d) {
        // std::remove closes the gap and keeps the order. Taking (-1, 0) out of the full list
        // leaves (1, 0), (0, 1), (0, -1) with count 3; the slot after them is stale and must not
        // be read.
        auto end = std::remove(candidates.begin(), candidates.begin() + count, d);
        count = static_cast<size_t>(end - candidates.begin());
    };
    bool seen = false;
    for (size_t i = 0; i < kDirections.size(); ++i) {
        eng::GameObject* hitObject = HitObject(hits[i]);
        if (!hitObject) continue;
        const bool isPlayer = hitObject->CompareTag("Player");
        // A wall at kBlockDistance or further does not close the way, so the zombie may still walk
        // up to it.
        if (!isPlayer && eng::Vec2::Distance(hits[i].point, p) < T::kBlockDistance) {
            remove(kDirections[i]);
        } else if (isPlayer) {
            // If several probes meet the player, the last in probe order sets the direction, while
            // the growl sounds only for the first.
            moveDir = kDirections[i];
            if (!player) PlayOnce(zombieAttack);
            player = hitObject;
            seen = true;
        }
    }
    if (!seen) {
        player.reset();
        // A zombie turns back only at a dead end.
        if (count > 1) remove(-moveDir);
        // Walking right in a corridor leaves (1, 0) and (-1, 0); the way back is dropped and the
        // zombie goes on. At the corridor's end only (-1, 0) is left, count is 1, and it turns
        // round. With no way open, moveDir keeps its value.
        const int pick = eng::Random::Range(0, static_cast<int>(count));
        if (count > 0) moveDir = candidates[static_cast<size_t>(pick)];
    }
    angle = AngleOf(moveDir, angle);
}

// The distance is measured again because the player may have stepped away since the swing began;
// the growl sounds even when the blow misses.
void Enemy::Attack() {
    PlayOnce(zombieAttack);
    if (!player || DistanceToPlayer() > attackDistance) return;
    eng::GameObject* cameraObject = gameObject().scene().FindWithTag("MainCamera");
    Control2D* control = cameraObject ? cameraObject->GetComponent<Control2D>() : nullptr;
    if (control) control->PlayerAttacked();
}

float Enemy::AngleOf(eng::Vec2 direction, float unchanged) {
    // Quarter turns from the zombie's forward; the turn to the right reads -90.
    const float a = facing::QuarterAngle(direction, facing::kZombieForward, -1);
    // -1 can stand for no match because real results are 0, 90, 180 or 270. A zero moveDir ends
    // here and keeps the old angle.
    if (a < 0) return unchanged;
    return a == 270 ? -90 : a;
}

void Enemy::PlayOnce(const std::shared_ptr<const eng::AudioClip>& clip) {
    if (au && clip) au->PlayOneShot(clip);
}

eng::Vec2 Enemy::planarPosition() const { return transform().position().xy(); }

// The player must be set; Attack tests that before it calls this.
float Enemy::DistanceToPlayer() const {
    return eng::Vec2::Distance(player->transform().position().xy(), planarPosition());
}

// These names are the strings that clips and other callers pass in, so renaming a method must
// leave them alone.
bool Enemy::Call(std::string_view operation) {
    static const NamedOperation<Enemy> kOperations[] = {
        {"Attack", RunMember<&Enemy::Attack>},
        {"ChooseDirection", RunMember<&Enemy::ChooseDirection>},
    };
    return RunNamed(kOperations, *this, operation);
}

// body_ and anim_ are not listed, as Awake takes them from the zombie's own object.
void Enemy::RemapReferences(const eng::CloneMap& map) {
    map.Fix(au);
    map.Fix(handRenderer);
    map.Fix(headRenderer);
    map.Fix(player);
}

void Enemy::Dump(nlohmann::json& out) const {
    out["speed"] = speed;
    out["agressiveSpeed"] = agressiveSpeed;
    out["attackDistance"] = attackDistance;
    out["checkTime"] = checkTime;
    out["moveDir"] = {moveDir.x, moveDir.y};
    out["player"] = player ? nlohmann::json(player->name) : nlohmann::json(nullptr);
    out["chasing"] = chasing();
    out["soundCounter"] = soundCounter;
    out["counter"] = counter;
    out["angle"] = angle;
}
