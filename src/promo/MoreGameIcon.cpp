// The more-games badge's refresh flag.
#include "promo/MoreGameIcon.h"

bool& MoreGameIcon::shouldUpdate = StoreLinkBadges::moreGameIconUpdate;
