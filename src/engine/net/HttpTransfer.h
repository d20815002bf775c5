// One GET transfer of text, bytes or a picture, as the routine that waits for it sees it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/net/HttpBackend.h"

namespace eng {

class PictureDecoder;
class Texture;

// Made by HttpClient::Get. The client keeps only a weak reference: when the last owner
// (usually a stopped routine) lets go, the client cancels the transfer and frees it.
class HttpTransfer : public std::enable_shared_from_this<HttpTransfer> {
public:
    HttpTransfer(std::string url, const PictureDecoder* decoder) : url_(std::move(url)), decoder_(decoder) {}

    const std::string& url() const { return url_; }
    // The transfer has ended, well or not.
    bool done() const { return done_; }
    // Ended with a reply of status 2xx (or a file read): the body is the content.
    bool success() const { return done_ && result_.ok && (result_.status == 0 || (result_.status >= 200 && result_.status < 300)); }
    long status() const { return result_.status; }
    // Empty on success; otherwise what went wrong ("HTTP status 404", a transport error).
    const std::string& error() const { return error_; }
    const std::string& text() const { return result_.body; }
    const std::string& bytes() const { return result_.body; }
    // The body decoded as a picture, made once; nothing when it is not one or is refused
    // (see error(); a refusal is logged once, naming the address).
    std::shared_ptr<Texture> picture();

    // Called by the client when the transport reports the end.
    void Finish(HttpResult result);

private:
    std::string url_;
    const PictureDecoder* decoder_;
    bool done_ = false;
    HttpResult result_;
    std::string error_;
    std::shared_ptr<Texture> picture_;
    bool pictureTried_ = false;
};

// `co_await WaitForTransfer{t};` resumes the routine in the first frame after `t` ended.
// The awaiter holds a plain pointer on purpose: g++ 12 destroys a temporary awaiter of a
// co_await twice, which a shared_ptr member turns into a double free. The routine keeps
// the transfer alive through its own shared_ptr.
struct WaitForTransfer {
    HttpTransfer* transfer;
    WaitForTransfer(const std::shared_ptr<HttpTransfer>& t) : transfer(t.get()) {}
    bool await_ready() const { return !transfer || transfer->done(); }
    void await_suspend(Routine::Handle h) {
        std::weak_ptr<HttpTransfer> t = transfer->weak_from_this();
        h.promise().wait = WaitRequest{WaitKind::Condition, 0, 0, [t] {
                                           auto s = t.lock();
                                           return !s || s->done();
                                       }, {}};
    }
    void await_resume() const noexcept {}
};

}  // namespace eng
