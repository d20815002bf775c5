// Adding the game's systems in their frame order.
#include "scene/GameSystems.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsSystem2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"

namespace scene {

// Adds the engine systems one by one and returns pointers to them. The order of the calls is the
// frame order, so moving a line changes which system runs first. The devices are moved out of the
// struct into their systems.
GameSystems AddGameSystems(eng::Engine& engine, GameDevices devices) {
    GameSystems s;
    // An input system added earlier is reused, and then keeps its earlier place in the order.
    s.input = engine.GetSystem<eng::InputSystem>();
    if (!s.input) s.input = engine.AddSystem<eng::InputSystem>();
    s.physics = engine.AddSystem<eng::PhysicsSystem2D>();
    s.animation = engine.AddSystem<eng::AnimationSystem>();
    s.audio = engine.AddSystem<eng::AudioSystem>(std::move(devices.audio));
    if (devices.ui) s.ui = engine.AddSystem<eng::UISystem>();
    if (devices.http) {
        // A decoder given without an HTTP back end is never used.
        auto pictures = devices.pictures ? std::move(devices.pictures) : std::make_unique<eng::NullPictureDecoder>();
        s.http = engine.AddSystem<eng::HttpClient>(std::move(devices.http), std::move(pictures));
    }
    if (devices.render) s.render = engine.AddSystem<eng::RenderSystem>(std::move(devices.render));
    return s;
}

}  // namespace scene
