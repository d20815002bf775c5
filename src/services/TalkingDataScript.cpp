// Analytics start and end, guarded so that a second object never touches the session.
#include "services/TalkingDataScript.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/AnalyticsService.h"

// Opens the analytics session in Start and closes it in OnDestroy, for the object that claimed
// Instance in Awake. A duplicate clears its canDestory and has its whole game object destroyed, so
// its own Start and OnDestroy return early.
TalkingDataScript* TalkingDataScript::Instance = nullptr;

void TalkingDataScript::Awake() {
    if (Instance) {
        canDestory = false;
        eng::Engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    canDestory = true;
}

void TalkingDataScript::Start() {
    if (!canDestory) return;
    eng::Log::Write("start...!!!!!!!!!!");
    auto& sdk = platform::AnalyticsService::Get();
    sdk.OnStart(productId, kChannel);
    sdk.SetAccount(sdk.DeviceId());
}

void TalkingDataScript::OnDestroy() {
    if (!canDestory) return;
    platform::AnalyticsService::Get().OnEnd();
    eng::Log::Write("onDestroy");
    // Frees the claim, so the Awake of a later object can take over and start a new session.
    if (Instance == this) Instance = nullptr;
}

void TalkingDataScript::Dump(nlohmann::json& out) const {
    out["productId"] = productId;
    out["canDestory"] = canDestory;
    out["Instance"] = Instance == this;
}
