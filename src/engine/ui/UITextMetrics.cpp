// The installed text metrics and the estimate used without fonts.
#include "engine/ui/UITextMetrics.h"

#include "engine/render/text/Utf8.h"

namespace eng {
namespace {

// Holds one shared metrics object for the process, which Set replaces and Get hands out by
// reference. Until a caller installs one, an estimate from character classes answers.
class EstimatedMetrics : public UITextMetrics {
public:
    float LineWidth(std::string_view utf8, FontFace, float size) const override {
        return EstimateLineWidth(utf8, size);
    }
};

std::shared_ptr<const UITextMetrics>& Installed() {
    static std::shared_ptr<const UITextMetrics> m = std::make_shared<EstimatedMetrics>();
    return m;
}

}  // namespace

float UITextMetrics::EstimateLineWidth(std::string_view utf8, float size) {
    float em = 0;
    for (char32_t c : Utf8::Decode(utf8)) {
        // For "ab c" at size 20: three times 0.55 plus 0.33 is 1.98 em, so 39.6.
        if (c == U' ') em += 0.33f;
        else if (TextItemizer::NeedsCjkFace(c)) em += 1.0f;
        else em += 0.55f;
    }
    return em * size;
}

const UITextMetrics& UITextMetrics::Get() { return *Installed(); }

void UITextMetrics::Set(std::shared_ptr<const UITextMetrics> metrics) {
    // Null brings the estimate back, so Get has an object to dereference.
    Installed() = metrics ? std::move(metrics) : std::make_shared<EstimatedMetrics>();
}

}  // namespace eng
