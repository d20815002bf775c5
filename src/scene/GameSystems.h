// The engine systems the game runs on, added in one place for the game, its tests and tools.
#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/net/HttpBackend.h"
#include "engine/net/PictureDecoder.h"
#include "engine/render/RenderDevice.h"

namespace eng {
class AnimationSystem;
class AudioSystem;
class Engine;
class HttpClient;
class InputSystem;
class PhysicsSystem2D;
class RenderSystem;
class UISystem;
}  // namespace eng

namespace scene {

// The devices behind the systems. The back ends (SDL, OpenAL) are made by the caller, so
// the scene never needs their headers.
struct GameDevices {
    std::unique_ptr<eng::AudioDevice> audio;       // none: the silent null device
    std::unique_ptr<eng::HttpBackend> http;        // none: no HTTP client at all
    std::unique_ptr<eng::PictureDecoder> pictures;  // with http; none: pictures are not decoded
    std::unique_ptr<eng::RenderDevice> render;     // none: no drawing system at all
    bool ui = true;                                // the UI toolkit's input, layout and drawing
};

// What was added; ui, http and render are null when not asked for.
struct GameSystems {
    eng::InputSystem* input = nullptr;
    eng::PhysicsSystem2D* physics = nullptr;
    eng::AnimationSystem* animation = nullptr;
    eng::AudioSystem* audio = nullptr;
    eng::UISystem* ui = nullptr;
    eng::HttpClient* http = nullptr;
    eng::RenderSystem* render = nullptr;
};

// Adds input (unless the engine has it already), physics, animation, audio, the UI, the
// HTTP client and drawing, in that order: systems run their hooks in the order they
// were added.
GameSystems AddGameSystems(eng::Engine& engine, GameDevices devices = {});

}  // namespace scene
