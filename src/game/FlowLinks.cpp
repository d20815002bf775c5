// The registry of late-registering parts the flow controller talks to.
#include "game/FlowLinks.h"

MenuOverlay* FlowLinks::menu = nullptr;
AdFront* FlowLinks::promo = nullptr;
std::function<void()> FlowLinks::moreGame;
std::function<void()> FlowLinks::rateGame;

void FlowLinks::Reset() {
    menu = nullptr;
    promo = nullptr;
    moreGame = nullptr;
    rateGame = nullptr;
}
