// A GET to the score server and the wait for its answer, with a deadline and a busy wheel.
#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace eng {
class HttpTransfer;
}

namespace ScoreRequest {

// Starts a GET on the engine's client; nothing when the engine has none.
std::shared_ptr<eng::HttpTransfer> Fetch(const std::string& url);

// True while `t` is out and `deadline` (real time) is ahead; `wheel` turns meanwhile and
// goes once the wait is over.
bool StillWaiting(const std::shared_ptr<eng::HttpTransfer>& t, float deadline,
                  const eng::Handle<eng::GameObject>& wheel);

}  // namespace ScoreRequest
