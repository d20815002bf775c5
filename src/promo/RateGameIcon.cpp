// The rate badge's refresh flag.
#include "promo/RateGameIcon.h"

bool& RateGameIcon::shouldUpdate = StoreLinkBadges::rateGameIconUpdate;
