// The direction marker of a button or element: where it slides and leans.
#pragma once

#include "engine/core/Behaviour.h"

// Only its anchored position matters. The line to the parent that the development views
// draw is left out: this engine has no such views, and the player never sees it.
class Button2DVector : public eng::Behaviour {
    TW_COMPONENT(Button2DVector)
};
