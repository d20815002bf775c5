// Fuzz target: the ad-configuration service's reply.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "services/AdConfigReply.h"

// Parses the whole input as one reply and checks that the fields of the result agree with its
// kind. A valid reply has code 0, no problem text and values that survive being written out and
// parsed again; a refused one has a nonzero code; a broken one gives a reason. A failed check
// aborts, so the fuzzer keeps the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const AdConfigReply r = AdConfigReply::Parse(text);
    switch (r.kind) {
        case AdConfigReply::Kind::Valid: {
            fuzz::Check(r.code == 0 && r.problem.empty(), "a valid reply with a code or a problem");
            // All three values came from the reply: writing them back reads the same.
            const std::string again = "{\"code\":0,\"data\":{\"showAdBar\":" + std::to_string(r.showAdBar) +
                                      ",\"showInterstitial\":" + std::to_string(r.showInterstitial) +
                                      ",\"noAdCount\":" + std::to_string(r.noAdCount) + "}}";
            // With 70, 90 and 2 the text is
            // {"code":0,"data":{"showAdBar":70,"showInterstitial":90,"noAdCount":2}}, and the
            // second parse must give the same three numbers.
            const AdConfigReply back = AdConfigReply::Parse(again);
            fuzz::Check(back.kind == AdConfigReply::Kind::Valid && back.showAdBar == r.showAdBar &&
                            back.showInterstitial == r.showInterstitial && back.noAdCount == r.noAdCount,
                        "a valid reply that does not read back");
            break;
        }
        case AdConfigReply::Kind::Refused:
            fuzz::Check(r.code != 0, "a refused reply with code 0");
            break;
        case AdConfigReply::Kind::Broken:
            fuzz::Check(!r.problem.empty(), "a broken reply without a reason");
            break;
    }
    return 0;
}
