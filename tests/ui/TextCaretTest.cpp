// The name label's caret: shown 0.4 s and hidden 0.4 s, turning at 0.2 s and 0.6 s of every
// 0.8 s on the game clock.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "support/TestEngine.h"
#include "ui/TextCaret.h"

namespace {

class TextCaretTest : public testing_support::EngineTest {};

TEST_F(TextCaretTest, ShowsInTheMiddleOfEachBlinkAndHidesAroundItsTurns) {
    eng::GameObject* caret = scene().CreateObject("Caret");
    caret->AddComponent<eng::UIRect>();
    auto* image = caret->AddComponent<eng::UIImage>();
    caret->AddComponent<TextCaret>();
    engine().StartScene();
    struct Case {
        int frame;  // at 60 frames a second
        bool shown;
    } cases[] = {{6, false}, {11, false}, {13, true}, {24, true}, {35, true}, {37, false}, {47, false},
                 {59, false}, {61, true},
                 {83, true}, {85, false}};
    int at = 0;
    for (const Case& c : cases) {
        Frames(c.frame - at);
        at = c.frame;
        const double t = eng::Time::timeAsDouble();
        EXPECT_EQ(image->color.a, c.shown ? TextCaret::kOpacity : 0.0f) << "at " << t << " s";
    }
}

}  // namespace
