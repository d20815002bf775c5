// The analytics session: started once per process, ended when its object goes.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

class TalkingDataScript : public eng::Behaviour {
    TW_COMPONENT(TalkingDataScript)
public:
    static constexpr const char* kChannel = "TapTap";

    // The game's id at the analytics service (scene data).
    std::string productId;
    // This is the live analytics object and ends the session when destroyed.
    bool canDestory = false;
    static TalkingDataScript* Instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Dump(nlohmann::json& out) const override;
};
