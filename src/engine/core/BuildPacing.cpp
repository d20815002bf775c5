// The building mark, kept as the frame it was last set in.
#include "engine/core/BuildPacing.h"

#include "engine/core/Time.h"

namespace eng {
namespace {
long g_markedFrame = -2;
}

void BuildPacing::MarkBuilding() { g_markedFrame = Time::frameCount(); }

bool BuildPacing::building() {
    const long now = Time::frameCount();
    return g_markedFrame <= now && now - g_markedFrame <= 1;
}

void BuildPacing::Reset() { g_markedFrame = -2; }

}  // namespace eng
