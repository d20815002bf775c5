// Marks the VK share button, which the sharing code may hide for some languages.
#pragma once

#include "engine/core/Behaviour.h"

class VkHider : public eng::Behaviour {
    TW_COMPONENT(VkHider)
};
