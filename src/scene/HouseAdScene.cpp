// House ads of our own drawing, in a canvas of their own above every other.
#include "scene/HouseAdScene.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/render/art/ArtRandom.h"
#include "engine/render/art/Painter.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIInputDispatcher.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "platform/HouseAdDisplay.h"

namespace scene {
namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;

// Builds a banner and a full-screen ad on one canvas and returns the object that shows and hides
// them. BuildHouseAds creates everything hidden, hands the objects to HouseAdPanels and wires the
// buttons to whatever callbacks the latest Show call stored. Showing or hiding a panel ends in
// UpdateDispatcher, which switches the ads' event object to match. The pictures come from the
// Paint functions, run in the background.
constexpr Color kGold = Color::FromBytes(240, 196, 92);
constexpr Color kInk = Color::FromBytes(18, 20, 30);
// Serves both as the painted picture's pixels and as the poster's box on the canvas, so the fixed
// positions in PaintPoster and of the labels depend on it.
constexpr Vec2 kPosterSize{760, 440};
constexpr float kCloseSize = 64;
// The close button's look while it takes no presses yet.
constexpr float kCloseInactiveAlpha = 0.3f;

GameObject* Rect(eng::Scene& scene, const char* name, GameObject& parent) {
    GameObject* o = scene.CreateObject(name, &parent.transform());
    o->AddComponent<eng::UIRect>();
    return o;
}

// A label whose box has its pivot on the anchor point.
eng::UILabel* Label(eng::Scene& scene, const char* name, GameObject& parent, const std::string& text, float size,
                    Color color, Vec2 anchor, Vec2 box, Vec2 at) {
    GameObject* o = Rect(scene, name, parent);
    // The anchor is passed again as the pivot, so offsets count from the matching corner or edge:
    // {1, 1} with {-6, -4} puts the box's top right corner 6 left of and 4 below the parent's.
    o->GetComponent<eng::UIRect>()->Anchor(anchor, box, at, anchor);
    auto* l = o->AddComponent<eng::UILabel>();
    l->SetText(text);
    l->fontSize = size;
    l->color = color;
    l->face = eng::FontFace::SansBold;
    // Text must not catch presses, or a tap on a caption would miss the button beneath it.
    l->raycastTarget = false;
    return l;
}

// A small maze glyph: the game's own picture, drawn as corridors on a grid.
void PaintMaze(eng::art::Painter& p, float x, float y, float cell, int cells, Color wall, std::uint32_t seed) {
    // The fixed seed gives the same walls on every run. Each step takes two numbers in a set
    // order, so one more draw would change all the walls after it.
    eng::art::ArtRandom rng(seed);
    p.FillRoundedRect(x - 3, y - 3, cell * cells + 6, cell * cells + 6, 4, Color(0, 0, 0, 0.45f));
    // A grid has one more line than cells, hence the <=: 5 cells make 6 lines each way, 60
    // possible wall pieces.
    for (int i = 0; i <= cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            // About 55 in 100 pieces are drawn, each decided on its own. No way through is
            // ensured; this is only a picture.
            if (rng.Range(0.0f, 1.0f) < 0.55f)
                p.StrokeLine({x + i * cell, y + j * cell}, {x + i * cell, y + (j + 1) * cell}, cell * 0.18f, wall);
            if (rng.Range(0.0f, 1.0f) < 0.55f)
                p.StrokeLine({x + j * cell, y + i * cell}, {x + (j + 1) * cell, y + i * cell}, cell * 0.18f, wall);
        }
    }
    // The torch-lit exit in the far corner.
    p.RadialGradient({x + cell * (cells - 0.5f), y + cell * (cells - 0.5f)}, cell * 1.6f, Color(1, 0.8f, 0.35f, 0.9f),
                     Color(1, 0.8f, 0.35f, 0));
}

// Each picture is painted on a worker: none shows before an ad has loaded.
eng::art::Image PaintBanner() {
    eng::art::Image img(static_cast<int>(kAdBannerWidth), static_cast<int>(kAdBannerHeight));
    eng::art::Painter p(img);
    p.LinearGradient({0, 0}, {0, kAdBannerHeight}, Color::FromBytes(46, 54, 84), Color::FromBytes(22, 26, 42));
    p.FillRect(0, kAdBannerHeight - 3, kAdBannerWidth, 3, kGold);
    p.FillRect(kAdBannerWidth - 3, 0, 3, kAdBannerHeight, kGold * Color(1, 1, 1, 0.6f));
    // Five cells of 9.2 are 46 wide; with the 3-pixel margin the glyph's backing spans 6 to 58,
    // clear of the banner text that starts at 66.
    PaintMaze(p, 9, 7, 9.2f, 5, Color::FromBytes(200, 210, 230), 11);
    return img;
}

std::shared_ptr<eng::Texture> BannerArt() {
    // The size given here has to agree with the image PaintBanner makes, so both are cast from the
    // same constants.
    return eng::Texture::CreateInBackground(static_cast<int>(kAdBannerWidth), static_cast<int>(kAdBannerHeight),
                                            PaintBanner, "house banner");
}

eng::art::Image PaintPoster() {
    eng::art::Image img(static_cast<int>(kPosterSize.x), static_cast<int>(kPosterSize.y));
    eng::art::Painter p(img);
    p.LinearGradient({0, 0}, {0, kPosterSize.y}, Color::FromBytes(40, 48, 78), Color::FromBytes(12, 14, 24));
    p.RadialGradient({kPosterSize.x * 0.72f, kPosterSize.y * 0.55f}, 300, Color(1, 0.75f, 0.3f, 0.25f),
                     Color(1, 0.75f, 0.3f, 0));
    // Covers 430 to 702 across, over the glow painted just before. The labels on the left end at
    // 416 at the latest (36 + 380), short of the backing's edge at 427.
    PaintMaze(p, 430, 120, 34, 8, Color::FromBytes(190, 200, 225), 29);
    // A gold frame, inset like the dialogs' plates.
    for (float w : {6.0f}) {
        p.FillRect(0, 0, kPosterSize.x, w, kGold);
        p.FillRect(0, kPosterSize.y - w, kPosterSize.x, w, kGold);
        p.FillRect(0, 0, w, kPosterSize.y, kGold);
        p.FillRect(kPosterSize.x - w, 0, w, kPosterSize.y, kGold);
    }
    return img;
}

std::shared_ptr<eng::Texture> PosterArt() {
    return eng::Texture::CreateInBackground(static_cast<int>(kPosterSize.x), static_cast<int>(kPosterSize.y),
                                            PaintPoster, "house interstitial");
}

// The close button; asleep it is a faint outline that reads as "not yet".
eng::art::Image PaintClose(bool awake) {
    const int n = static_cast<int>(kCloseSize);
    eng::art::Image img(n, n);
    eng::art::Painter p(img);
    const float fade = awake ? 1.0f : kCloseInactiveAlpha;
    p.FillCircle({n / 2.0f, n / 2.0f}, n / 2.0f - 1, Color::FromBytes(235, 235, 240) * Color(1, 1, 1, fade));
    p.StrokeCircle({n / 2.0f, n / 2.0f}, n / 2.0f - 2, 3, kInk * Color(1, 1, 1, fade));
    const float a = n * 0.3f, b = n * 0.7f;
    // Asleep, the cross keeps 0.6 of its strength against 0.3 for the disc, so it can still be
    // made out.
    p.StrokeLine({a, a}, {b, b}, 6, kInk * Color(1, 1, 1, awake ? 1.0f : 0.6f));
    p.StrokeLine({a, b}, {b, a}, 6, kInk * Color(1, 1, 1, awake ? 1.0f : 0.6f));
    return img;
}

std::shared_ptr<eng::Texture> CloseArt(bool awake) {
    const int n = static_cast<int>(kCloseSize);
    return eng::Texture::CreateInBackground(n, n, [awake] { return PaintClose(awake); },
                                            awake ? "house ad close" : "house ad close, asleep");
}

// Switches the panels that BuildHouseAds made. Each handle is checked before use, so a call does
// nothing to a panel that is not there.
class HouseAdPanels : public platform::HouseAdDisplay {
public:
    eng::Handle<GameObject> events, banner, fullScreen, close;
    eng::Handle<eng::UILabel> caption;
    std::shared_ptr<eng::Texture> closeAwake, closeAsleep;
    // Replaced by each Show call and kept after hiding. An empty one is allowed: the button
    // listeners test before calling.
    std::function<void()> onBannerTap, onClose, onTapAd;

    void ShowBanner(bool shown, std::function<void()> onTap) override {
        // Stored even when the banner is being hidden, so a hiding call without a callback clears
        // the old one.
        onBannerTap = std::move(onTap);
        if (banner) banner->SetActive(shown);
        UpdateDispatcher();
    }
    void ShowFullScreen(const std::string& text, std::function<void()> closeCall,
                        std::function<void()> tapCall) override {
        onClose = std::move(closeCall);
        onTapAd = std::move(tapCall);
        // The text only picks between two captions and is not shown itself: "video" gives the
        // first, anything else, even an empty text, the second.
        if (caption) caption->SetText(text == "video" ? "Watch: the deepest dungeon yet" : "Deeper dungeons await");
        // Put to sleep before the panel appears, or a button left awake by the last ad could be
        // pressed at once. It stays asleep until SetCloseActive(true).
        SetCloseActive(false);
        if (fullScreen) fullScreen->SetActive(true);
        UpdateDispatcher();
    }
    void SetCloseActive(bool active) override {
        if (!close) return;
        close->GetComponent<eng::UIButton>()->interactable = active;
        // Two pictures rather than a tint: not every renderer fades a textured quad.
        close->GetComponent<eng::UIImage>()->texture = active ? closeAwake : closeAsleep;
    }
    void HideFullScreen() override {
        if (fullScreen) fullScreen->SetActive(false);
        UpdateDispatcher();
    }
    bool BannerCovers(float x, float y) const override {
        if (!banner || !banner->activeInHierarchy()) return false;
        return banner->GetComponent<eng::UIRect>()->ScreenBox().Contains({x, y});
    }

private:
    // Presses reach the ads only while one is on the screen.
    void UpdateDispatcher() {
        // Either panel is enough: closing the full-screen ad leaves presses working for a banner
        // that is still shown.
        bool any = (banner && banner->activeSelf()) || (fullScreen && fullScreen->activeSelf());
        if (events) events->SetActive(any);
    }
};

}  // namespace

std::unique_ptr<platform::HouseAdDisplay> BuildHouseAds(eng::Scene& scene) {
    auto panels = std::make_unique<HouseAdPanels>();
    // The listeners below capture this plain pointer. Returning the unique_ptr does not move the
    // object, so the pointer stays good, but only while the caller keeps the display alive.
    HouseAdPanels* view = panels.get();

    GameObject* canvas = scene.CreateObject("AdCanvas");
    canvas->AddComponent<eng::UICanvas>()->sortOrder = kAdCanvasOrder;

    GameObject* events = scene.CreateObject("AdEventSystem", &canvas->transform());
    events->AddComponent<eng::UIInputDispatcher>();
    // Matches the two panels, which also start hidden; the first Show call turns it on.
    events->SetActive(false);
    view->events = events;

    GameObject* banner = Rect(scene, "AdBanner", *canvas);
    banner->GetComponent<eng::UIRect>()->Anchor({0, 1}, {kAdBannerWidth, kAdBannerHeight}, {}, Vec2{0, 1});
    banner->AddComponent<eng::UIImage>()->texture = BannerArt();
    banner->AddComponent<eng::UIButton>()->onClick.AddListener([view] {
        if (view->onBannerTap) view->onBannerTap();
    });
    auto* line = Label(scene, "AdBannerText", *banner, "Tarnwhistle: go deeper!", 20, kGold, {0, 0.5f},
                       {290, 40}, {66, 0});
    line->alignment = eng::UITextAlign::MiddleLeft;
    line->wrap = false;
    Label(scene, "AdBannerTag", *banner, "Ad", 14, Color::FromBytes(200, 205, 220), {1, 1}, {26, 18}, {-6, -4});
    banner->SetActive(false);
    view->banner = banner;

    GameObject* full = Rect(scene, "AdInterstitial", *canvas);
    full->GetComponent<eng::UIRect>()->Stretch();
    // The shade takes every press that misses the poster and its button.
    full->AddComponent<eng::UIImage>()->color = Color(0.02f, 0.02f, 0.05f, 0.88f);
    GameObject* poster = Rect(scene, "AdPoster", *full);
    poster->GetComponent<eng::UIRect>()->Anchor({0.5f, 0.5f}, kPosterSize);
    poster->AddComponent<eng::UIImage>()->texture = PosterArt();
    poster->AddComponent<eng::UIButton>()->onClick.AddListener([view] {
        if (view->onTapAd) view->onTapAd();
    });
    // Left empty here, as ShowFullScreen writes the caption before it shows the panel.
    view->caption = Label(scene, "AdCaption", *poster, "", 34, kGold, {0, 0.5f}, {380, 100}, {36, 110});
    Label(scene, "AdTitle", *poster, "Tarnwhistle", 52, Color::FromBytes(245, 240, 225), {0, 0.5f}, {370, 80},
          {36, 10});
    Label(scene, "AdLine", *poster, "Sixty cells deep.\nFind the key.\nMind the zombies.", 22,
          Color::FromBytes(200, 205, 220), {0, 0.5f}, {370, 90}, {36, -100});
    Label(scene, "AdTag", *poster, "Advertisement", 16, Color::FromBytes(170, 175, 195), {0, 1}, {160, 24},
          {20, -16});

    // A child of the full-screen rect and not of the poster, whose corner it straddles: its centre
    // is at (388, 228) from the middle, the corner at (380, 220).
    GameObject* close = Rect(scene, "ButtonAdClose", *full);
    close->GetComponent<eng::UIRect>()->Anchor({0.5f, 0.5f}, {kCloseSize, kCloseSize},
                                               {kPosterSize.x / 2 + 8, kPosterSize.y / 2 + 8});
    view->closeAwake = CloseArt(true);
    view->closeAsleep = CloseArt(false);
    close->AddComponent<eng::UIImage>();
    close->AddComponent<eng::UIButton>()->onClick.AddListener([view] {
        if (view->onClose) view->onClose();
    });
    full->SetActive(false);
    view->fullScreen = full;
    view->close = close;
    // Has to follow the line that sets view->close, since it returns early without it. This call
    // also gives the close image its first texture.
    view->SetCloseActive(false);
    return panels;
}

}  // namespace scene
