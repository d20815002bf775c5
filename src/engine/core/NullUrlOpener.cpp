// Finding the recording opener when it is the one installed.
#include "engine/core/NullUrlOpener.h"

namespace eng {

NullUrlOpener* NullUrlOpener::Installed() { return dynamic_cast<NullUrlOpener*>(&UrlOpener::Current()); }

}  // namespace eng
