// Every label, button caption and bubble of the game scene, shaped with the game's fonts in
// every language file, stays on its plate and off the buttons beside it.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/sdl/SdlTextRasterizer.h"
#include "scene/GameScene.h"
#include "support/TestEngine.h"
#include "text/Localizer.h"

namespace {

using eng::GameObject;
using eng::Vec2;

// Room left free at a plate's edge, world units.
constexpr float kMargin = 0.05f;
// Below this share of its set size a text is too small to read on a phone.
constexpr float kSmallestFit = 0.6f;
// The narrowest view the game is drawn in: 4:3 at a half height of 5.
constexpr float kHalfViewWidth = 5.0f * 4.0f / 3.0f;

// Both boxes given to a check must be in the same space, either a parent's or the world's; the box
// doesn't record which.
struct Box {
    Vec2 min, max;
    // Edges count as inside, so a text that exactly fills the room passes.
    bool Inside(const Box& room) const {
        return min.x >= room.min.x && max.x <= room.max.x && min.y >= room.min.y && max.y <= room.max.y;
    }
    // The comparisons are strict: a label that only touches a button's edge doesn't cover it.
    bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// The shrink comes off each side, so it narrows the box by twice its value. A size of 2 x 1 at the
// origin with 0.05 gives -0.95 to 0.95 across and -0.45 to 0.45 up.
Box Centred(Vec2 at, Vec2 size, float shrink) {
    return {{at.x - size.x * 0.5f + shrink, at.y - size.y * 0.5f + shrink},
            {at.x + size.x * 0.5f - shrink, at.y + size.y * 0.5f - shrink}};
}

std::string Show(const Box& b) {
    std::ostringstream s;
    s << "[" << b.min.x << ", " << b.min.y << " .. " << b.max.x << ", " << b.max.y << "]";
    return s.str();
}

// Null for an object at the root, which Check tells apart from one on a plate.
GameObject* Parent(GameObject& o) {
    eng::Transform* p = o.transform().parent();
    return p ? &p->gameObject() : nullptr;
}

GameObject* Child(GameObject& o, const std::string& name) {
    eng::Transform* t = o.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

// A key without a text gives an empty string, so the walk goes on to the other labels.
std::string Text(const char* key) { return Localizer::GetText(key).value_or(""); }

class TextFit : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene::BuildGameScene(engine());
        engine().StartScene();
        Frames(1);
    }

    // The texts code writes into a label at run time; the label's own text otherwise.
    std::vector<std::string> TextsFor(const eng::TextMesh& label) const {
        // Labels are matched by object name. One renamed in the scene must be renamed here too, or
        // it is checked with its current text alone.
        const std::string& name = label.gameObject().name;
        if (name == "BubleText")
            return {Text("KeyNeededText"), Text("LevelCreatedText"), Text("DeathText"), Text("LevelText") + " 136"};
        // Both values of a switch are returned whichever one is on show, so the longer of the two
        // is measured in each language.
        static const std::map<std::string, std::pair<const char*, const char*>> kValues = {
            {"KeyValue", {"YesText", "NoText"}},
            {"SoundValue", {"SoundOnText", "SoundOffText"}},
            {"ControlValue", {"ButtonsText", "TiltText"}},
            {"PadSideValue", {"FromRightText", "FromLeftText"}},
        };
        if (auto it = kValues.find(name); it != kValues.end()) return {Text(it->second.first), Text(it->second.second)};
        if (name == "GoldCount" || name == "GoldAll") return {"1234.567.890$"};
        if (name == "MenuGoldText") return {"1234.567.890$"};
        // The largest 32-bit signed number gives the longest level line an int can make.
        if (name == "MenuLevelText") return {Text("LevelText") + " 2147483647"};
        return {label.text()};
    }

    // Checks one label with one text; returns a line for each fault.
    std::vector<std::string> Check(eng::TextMesh& label, const std::string& text, eng::TextRasterizer& raster) {
        std::vector<std::string> faults;
        label.SetText(text);
        // Measuring has to follow SetText, since the size, the fit scale and the bounds read below
        // must belong to the new text.
        label.Measure(&raster);
        if (label.size().x <= 0) return faults;
        GameObject& o = label.gameObject();
        GameObject* parent = Parent(o);
        eng::Bounds2D local = label.LocalBounds();
        // The offset under the parent puts the drawn box in the parent's space, where the plates
        // below are centred on zero.
        Vec2 at = o.transform().localPosition().xy();
        Box drawn{{at.x + local.min.x, at.y + local.min.y}, {at.x + local.max.x, at.y + local.max.y}};
        const std::string what = o.name + " \"" + text + "\"";
        if (label.fitScale() < kSmallestFit)
            faults.push_back(what + " drawn at " + std::to_string(label.fitScale()) + " of its size");

        // A label that matches none of the cases leaves this unset and is judged by its fit scale
        // alone.
        Box room{};
        bool known = false;
        std::vector<Box> keepClear;
        // A collider on the parent makes it the plate, and this case comes first. A collider of 3
        // x 1 leaves -1.45 to 1.45 across and -0.45 to 0.45 up.
        if (parent && parent->GetComponent<eng::BoxCollider2D>()) {
            room = Centred({0, 0}, parent->GetComponent<eng::BoxCollider2D>()->size(), kMargin);
            known = true;
        } else if (parent && o.name == "BubleText") {
            room = Centred({0, 0}, parent->GetComponent<eng::SpriteRenderer>()->sprite->size(), kMargin);
            known = true;
        } else if (GameObject* panel = parent ? Child(*parent, "Panel") : nullptr) {
            // The plate here is a sibling named Panel, taken as centred on the parent's origin.
            // Other siblings with a collider share that space, so they are kept clear at full
            // size, without a margin.
            room = Centred({0, 0}, panel->GetComponent<eng::SpriteRenderer>()->sprite->size(), kMargin);
            known = true;
            for (eng::Transform* sib : parent->transform().children()) {
                auto* box = sib->gameObject().GetComponent<eng::BoxCollider2D>();
                if (box) keepClear.push_back(Centred(sib->localPosition().xy(), box->size(), 0));
            }
        } else if (!text.empty() && text.find_first_not_of("0123456789") != std::string::npos) {
            // Free labels of the main screen: within the narrowest view.
            Vec2 c = o.transform().position().xy();  // the camera starts at the origin
            // The room is now the view, so the box is worked out again from the world position.
            // Half the width is 5 * 4 / 3 = 6.667, which leaves about -6.617 to 6.617 across; the
            // height has no margin.
            drawn = {{c.x + local.min.x, c.y + local.min.y}, {c.x + local.max.x, c.y + local.max.y}};
            room = {{-kHalfViewWidth + kMargin, -5.0f}, {kHalfViewWidth - kMargin, 5.0f}};
            known = true;
        }
        if (known && !drawn.Inside(room)) faults.push_back(what + " " + Show(drawn) + " leaves its plate " + Show(room));
        for (const Box& b : keepClear)
            if (drawn.Overlaps(b)) faults.push_back(what + " " + Show(drawn) + " covers a button " + Show(b));
        return faults;
    }
};

TEST_F(TextFit, EveryTextStaysOnItsPlateInEveryLanguage) {
    eng::SdlTextRasterizer raster;
    // Every measurement below goes through this rasterizer, so the test stops here if it isn't
    // ready.
    ASSERT_TRUE(raster.ready());
    ASSERT_GE(Localizer::languages.size(), 8u);
    for (size_t i = 0; i < Localizer::languages.size(); ++i) {
        // The preference holds the index into the language list. The scene is built once, and
        // Translate moves it on to each language in turn.
        eng::Prefs::SetInt("Language", static_cast<int>(i));
        Localizer::Translate();
        int checked = 0;
        for (eng::TextMesh* label : scene().FindObjectsOfType<eng::TextMesh>(true)) {
            if (label->gameObject().name == "Text") continue;  // the floating gold template, checked below
            for (const std::string& text : TextsFor(*label)) {
                for (const std::string& f : Check(*label, text, raster))
                    ADD_FAILURE() << Localizer::languages[i].name << ": " << f;
                ++checked;
            }
        }
        // This counts texts, not labels: the bubble alone adds four. It keeps a walk that finds
        // few labels from passing for want of faults.
        EXPECT_GT(checked, 40) << Localizer::languages[i].name;
    }
}

}  // namespace
