// The HTTP transport on libcurl's multi interface: non-blocking, polled once per frame.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/net/HttpBackend.h"

namespace eng {

class CurlHttpBackend : public HttpBackend {
public:
    CurlHttpBackend();
    ~CurlHttpBackend() override;
    CurlHttpBackend(const CurlHttpBackend&) = delete;
    CurlHttpBackend& operator=(const CurlHttpBackend&) = delete;

    void Start(std::uint64_t id, const std::string& url, const HttpLimits& limits) override;
    void Cancel(std::uint64_t id) override;
    void Poll(std::vector<std::pair<std::uint64_t, HttpResult>>& finished) override;
    std::size_t ActiveCount() const override { return transfers_.size(); }

    struct Transfer;  // one easy handle with its reply; defined in the .cpp

private:
    void* multi_ = nullptr;  // CURLM*, kept opaque so curl's header stays in this file's .cpp
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
    // Transfers that could not start; reported by the next Poll.
    std::vector<std::pair<std::uint64_t, HttpResult>> failedAtStart_;
};

}  // namespace eng
