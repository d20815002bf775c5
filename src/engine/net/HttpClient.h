// The engine's HTTP client: asynchronous GETs advanced once per frame, no threads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/System.h"
#include "engine/net/HttpBackend.h"
#include "engine/net/HttpTransfer.h"
#include "engine/net/PictureDecoder.h"

namespace eng {

// Owns the transport; every frame (OnUpdate, before the routines' time pass) it advances
// the transfers and hands finished ones to their HttpTransfer. A transfer nobody holds
// any more is cancelled and freed on the next poll.
class HttpClient : public System {
public:
    explicit HttpClient(std::unique_ptr<HttpBackend> backend,
                        std::unique_ptr<PictureDecoder> decoder = std::make_unique<NullPictureDecoder>());
    ~HttpClient() override;
    const char* Name() const override { return "HttpClient"; }

    // The client of the running engine, or nothing when it has none.
    static HttpClient* Current();

    // Starts a GET of an http(s):// or file:// address. Keep the result and wait for it
    // with `co_await WaitForTransfer{t}`.
    std::shared_ptr<HttpTransfer> Get(const std::string& url);

    // Limits for transfers started from now on (tests shorten the time-outs).
    void SetLimits(const HttpLimits& limits) { limits_ = limits; }
    const HttpLimits& limits() const { return limits_; }

    // Advances the transfers now; the frame does this once.
    void Poll();
    // Transfers the transport still holds.
    std::size_t ActiveCount() const { return backend_->ActiveCount(); }

    void OnUpdate(Engine& engine, float dt) override { Poll(); }

private:
    std::unique_ptr<HttpBackend> backend_;
    std::unique_ptr<PictureDecoder> decoder_;
    HttpLimits limits_;
    std::uint64_t nextId_ = 1;
    std::unordered_map<std::uint64_t, std::weak_ptr<HttpTransfer>> transfers_;
    std::vector<std::pair<std::uint64_t, HttpResult>> finished_;
};

}  // namespace eng
