// Starting transfers, handing out their results and freeing the abandoned ones.
#include "engine/net/HttpClient.h"

#include "engine/core/Engine.h"

namespace eng {

// Each request lives under an id in a table of weak references, so its callers alone keep it
// alive. Get adds the entry and starts the transport under that id; Poll first cancels entries
// whose owners are gone, then hands every reported result to its transfer and drops the id.
HttpClient::HttpClient(std::unique_ptr<HttpBackend> backend, std::unique_ptr<PictureDecoder> decoder)
    : backend_(std::move(backend)), decoder_(decoder ? std::move(decoder) : std::make_unique<NullPictureDecoder>()) {}

HttpClient::~HttpClient() {
    for (auto& [id, t] : transfers_) backend_->Cancel(id);
}

HttpClient* HttpClient::Current() {
    auto* engine = Engine::current();
    return engine ? engine->GetSystem<HttpClient>() : nullptr;
}

std::shared_ptr<HttpTransfer> HttpClient::Get(const std::string& url) {
    auto t = std::make_shared<HttpTransfer>(url, decoder_.get());
    auto id = nextId_++;
    transfers_[id] = t;
    backend_->Start(id, url, limits_);
    return t;
}

void HttpClient::Poll() {
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        if (it->second.expired()) {
            backend_->Cancel(it->first);
            it = transfers_.erase(it);
        } else {
            ++it;
        }
    }
    if (transfers_.empty()) return;
    // The transport appends to this vector, so without the clear old results would pile up from
    // poll to poll.
    finished_.clear();
    backend_->Poll(finished_);
    for (auto& [id, result] : finished_) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;
        if (auto t = it->second.lock()) t->Finish(std::move(result));
        transfers_.erase(it);
    }
}

}  // namespace eng
