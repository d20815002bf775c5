// A zombie: wanders the corridors, growls and chases the player on sight, strikes when close.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {
class Animation;
class AudioClip;
class AudioSource;
class Rigidbody2D;
class Sprite;
class SpriteRenderer;
}  // namespace eng

// The zombie looks along its local +y axis; facing angles are degrees about the depth
// axis, counter-clockwise: 0 up, -90 right, 90 left, 180 down. Decisions use 2D physics
// queries against the layers "Walls" and "Player" only, so the zombie never sees itself
// or its fellows.
class Enemy : public eng::Behaviour {
    TW_COMPONENT(Enemy)
public:
    // Scene data (the template sets them; nothing is set here).
    float speed = 0;           // force per physics step while wandering
    float agressiveSpeed = 0;  // force per physics step while chasing
    float attackDistance = 0;  // units: at or below this the zombie stops and strikes
    float checkTime = 0;       // seconds between decisions; randomised once at creation
    std::shared_ptr<const eng::AudioClip> zombieAttack;  // growl: on sighting and at every blow
    std::shared_ptr<const eng::AudioClip> zombieNormal;  // idle moan
    eng::Handle<eng::AudioSource> au;                    // the zombie's own source
    eng::Handle<eng::SpriteRenderer> handRenderer;
    eng::Handle<eng::SpriteRenderer> headRenderer;
    std::vector<std::shared_ptr<eng::Sprite>> handSprites;
    std::vector<std::shared_ptr<eng::Sprite>> headSprites;
    // State.
    eng::Vec2 moveDir;                  // (1, 0), (-1, 0), (0, 1), (0, -1); zero before the first decision
    eng::Handle<eng::GameObject> player;  // set while chasing
    float soundCounter = 0;             // seconds to the next moan
    float counter = 0;                  // seconds to the next decision
    float angle = 0;                    // target facing angle, degrees

    // The numbers of its senses, steering and voice are ZombieTunables.

    // The four probe directions in the order they are cast and judged.
    static constexpr std::array<eng::Vec2, 4> kDirections{
        eng::Vec2{1, 0}, eng::Vec2{-1, 0}, eng::Vec2{0, 1}, eng::Vec2{0, -1}};

    // One decision: while chasing, keep or lose the line of sight; while wandering, probe
    // the four directions, pick a way on and look for the player.
    void ChooseDirection();
    // The blow, run by the "ZombieAttack" clip at the moment of the strike.
    void Attack();

    // Facing angle of an axis direction: right -90, left 90, up 0, down 180.
    static float AngleOf(eng::Vec2 direction, float unchanged);
    bool chasing() const { return static_cast<bool>(player); }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    bool Call(std::string_view operation) override;
    void RemapReferences(const eng::CloneMap& map) override;
    void Dump(nlohmann::json& out) const override;

private:
    void KeepOrLoseSight(eng::Vec2 p, std::uint32_t mask);
    void Wander(eng::Vec2 p, std::uint32_t mask);
    // Turns and pushes the body one physics step.
    void Steer(eng::Rigidbody2D& body, float step);
    void Strike();
    void PlayOnce(const std::shared_ptr<const eng::AudioClip>& clip);
    eng::Vec2 planarPosition() const;
    float DistanceToPlayer() const;

    eng::Handle<eng::Rigidbody2D> body_;
    eng::Handle<eng::Animation> anim_;
};
