// libcurl multi transport: each transfer an easy handle, advanced by curl_multi_perform.
#include "engine/sdl/CurlHttpBackend.h"

#include <curl/curl.h>

#include <algorithm>

namespace eng {

// Runs downloads without blocking: Start configures an easy handle and hands it to the shared
// multi handle, and Poll moves the transfers on and turns the ended ones into results. This code
// drives the network only inside Poll, so replies and timeouts reach the caller only while it
// keeps polling. A Transfer holds the reply body and the error text, and curl keeps raw pointers
// to it, so it must outlive its easy handle. Cancel frees the two in that order, after a normal
// end as well.
struct CurlHttpBackend::Transfer {
    CURL* easy = nullptr;
    std::uint64_t id = 0;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    std::string body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<CurlHttpBackend::Transfer*>(user);
    std::size_t n = size * count;
    // The limit counts what is already held plus this piece: with maxBytes 1000 and 900 stored,
    // 100 more bytes fit but 101 end the transfer. This covers replies whose length was not known
    // up front.
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes curl end the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

struct GlobalInit {
    GlobalInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

CurlHttpBackend::CurlHttpBackend() {
    // A function-local static, so the global setup runs once, before the first multi handle,
    // however many backends are made.
    static GlobalInit init;
    multi_ = curl_multi_init();
}

CurlHttpBackend::~CurlHttpBackend() {
    while (!transfers_.empty()) Cancel(transfers_.begin()->first);
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlHttpBackend::Start(std::uint64_t id, const std::string& url, const HttpLimits& limits) {
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->maxBytes = limits.maxBytes;
    t->easy = curl_easy_init();
    if (!t->easy) {
        // Start returns nothing, so the failure is queued and reaches the caller through Poll like
        // any other result.
        failedAtStart_.push_back({id, HttpResult{false, 0, "cannot start a transfer", {}}});
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    // Only the schemes the game uses; no redirects, so a reply comes from the address asked.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    // Lets Poll get from the easy handle in a curl message back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Tarnwhistle");
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        curl_easy_cleanup(e);
        failedAtStart_.push_back({id, HttpResult{false, 0, "cannot start a transfer", {}}});
        return;
    }
    transfers_[id] = std::move(t);
}

void CurlHttpBackend::Cancel(std::uint64_t id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) {
        // An id that is not running may still wait as a failed start; dropping it keeps Poll from
        // reporting a cancelled request.
        failedAtStart_.erase(std::remove_if(failedAtStart_.begin(), failedAtStart_.end(),
                                            [id](const auto& f) { return f.first == id; }),
                             failedAtStart_.end());
        return;
    }
    // The handle leaves the multi before it is freed, and the Transfer goes last because the
    // handle points into it.
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    curl_easy_cleanup(it->second->easy);
    transfers_.erase(it);
}

void CurlHttpBackend::Poll(std::vector<std::pair<std::uint64_t, HttpResult>>& finished) {
    for (auto& f : failedAtStart_) finished.push_back(std::move(f));
    failedAtStart_.clear();
    if (transfers_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        HttpResult r;
        CURLcode code = msg->data.result;
        if (code == CURLE_OK) {
            r.ok = true;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
            r.body = std::move(t->body);
        } else if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "reply larger than " + std::to_string(t->maxBytes) + " bytes";
        } else {
            r.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
        }
        // Copied out first, because Cancel destroys the Transfer that t points to.
        std::uint64_t id = t->id;
        finished.push_back({id, std::move(r)});
        Cancel(id);  // removes the handle from the multi and frees it
    }
}

}  // namespace eng
