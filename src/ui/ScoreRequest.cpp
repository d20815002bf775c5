// ScoreRequest: the score server's GETs on the engine's client and their waits.
#include "ui/ScoreRequest.h"

#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"

namespace ScoreRequest {

std::shared_ptr<eng::HttpTransfer> Fetch(const std::string& url) {
    eng::HttpClient* client = eng::HttpClient::Current();
    return client ? client->Get(url) : nullptr;
}

bool StillWaiting(const std::shared_ptr<eng::HttpTransfer>& t, float deadline,
                  const eng::Handle<eng::GameObject>& wheel) {
    const bool waiting = t && !t->done() && eng::Time::realtimeSinceStartup() < deadline;
    if (wheel && wheel->activeSelf() != waiting) wheel->SetActive(waiting);
    return waiting;
}

}  // namespace ScoreRequest
