// The HTTP transport of a machine without a network: every transfer fails at the next poll.
#pragma once

#include "engine/net/HttpBackend.h"

namespace eng {

class NullHttpBackend : public HttpBackend {
public:
    void Start(std::uint64_t id, const std::string& url, const HttpLimits& limits) override;
    void Cancel(std::uint64_t id) override;
    void Poll(std::vector<std::pair<std::uint64_t, HttpResult>>& finished) override;
    std::size_t ActiveCount() const override { return pending_.size(); }

private:
    std::vector<std::uint64_t> pending_;
};

}  // namespace eng
