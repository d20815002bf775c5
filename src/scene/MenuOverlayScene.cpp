// The overlay screens: stone panels, gold titles and plate buttons in the dialogs' style.
#include "scene/MenuOverlayScene.h"

#include <cmath>
#include <map>
#include <tuple>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UICanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIInputDispatcher.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIOutline.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScrollList.h"
#include "scene/FlowArt.h"
#include "scene/FlowWidgets.h"
#include "profile/LeaderBoard.h"
#include "profile/LeaderBoardItem.h"
#include "profile/ScoreLabelUpdater.h"
#include "scene/KeyboardScene.h"
#include "text/Lang.h"
#include "engine/ui/UIContentSizeFitter.h"
#include "ui/Button2D.h"
#include "ui/Button2DVector.h"
#include "ui/LocLabel.h"
#include "ui/Menu2D.h"
#include "ui/InteractableLook.h"
#include "ui/Keyboard.h"
#include "ui/NameLabelUpdater.h"
#include "ui/TextCaret.h"
#include "ui/ScreenRatio.h"
#include "ui/UiElement.h"
#include "ui/LabelFit.h"
#include "ui/PressLook.h"
#include "ui/LoadIndicator.h"
#include "ui/UploadWindow.h"
#include "ui/VkHider.h"
#include "util/ScoreWire.h"

namespace scene {
namespace {

using eng::GameObject;
using eng::UITextAlign;
using eng::Vec2;

// Default anchor of Rect, so positions in the builders below are offsets from the middle of the
// parent, y upward, unless an anchor is passed.
constexpr Vec2 kCentre{0.5f, 0.5f};
// The art is painted at one texture pixel per canvas unit (720 reference lines): the
// dialogs' density, and a start-up cost that stays small.
constexpr float kUnitsPerArtUnit = kMenuPixelsPerUnit;
// Everything slides in from below, as the dialogs rise into view.
constexpr Vec2 kFromBelow{0, -1};
// Dims the main screen behind an overlay, as the dialogs' shade does.
constexpr eng::Color kShade{0, 0, 0, 0.6f};
// Text sizes in canvas units.
constexpr float kTitleSize = 40;
constexpr float kTextSize = 30;
constexpr float kButtonTextSize = 28;
constexpr float kSmallTextSize = 22;
// Leaderboard rows.
constexpr int kRows = 20;
// Twenty rows of 40 make a table 800 units tall, more than the 380 of its window, which is why the
// rows sit in a scroll list.
constexpr float kRowHeight = 40;

// Canvas units to the painters' units. Layout code keeps canvas units throughout and converts only
// when it asks for art, so a plate and its rect take the same `size`.
Vec2 ArtSize(Vec2 canvasUnits) { return canvasUnits / kUnitsPerArtUnit; }

// Plates of one size and look are painted once per build and shared.
std::shared_ptr<eng::Sprite> Plate(Vec2 size, PlateStyle style) {
    // Weak pointers, so the cache never keeps a plate alive by itself: once the last holder lets
    // go, lock() fails and the next request paints it again into the same entry.
    static std::map<std::tuple<float, float, int>, std::weak_ptr<eng::Sprite>> painted;
    // The floats are compared exactly. That works because callers pass the same literal sizes; a
    // size computed with a tiny difference would be painted as a plate of its own.
    auto key = std::make_tuple(size.x, size.y, static_cast<int>(style));
    if (auto s = painted[key].lock()) return s;
    auto s = ButtonPlate(ArtSize(size), style);
    painted[key] = s;
    return s;
}

GameObject* Rect(GameObject& parent, const std::string& name, Vec2 size, Vec2 pos, Vec2 anchor = kCentre) {
    GameObject* o = parent.scene().CreateObject(name, &parent.transform());
    o->AddComponent<eng::UIRect>()->Anchor(anchor, size, pos);
    return o;
}

GameObject* Stretched(GameObject& parent, const std::string& name) {
    GameObject* o = parent.scene().CreateObject(name, &parent.transform());
    o->AddComponent<eng::UIRect>()->Stretch();
    return o;
}

// An empty `locId` adds no LocLabel, which leaves the text to whoever fills the label in at run
// time, as with scores, names and the share letters.
eng::UILabel* Label(GameObject& o, const std::string& locId, float size, eng::Color color,
                    UITextAlign align = UITextAlign::MiddleCenter) {
    auto* l = o.AddComponent<eng::UILabel>();
    l->fontSize = size;
    l->color = color;
    l->alignment = align;
    if (!locId.empty()) o.AddComponent<LocLabel>()->locID = locId;
    return l;
}

eng::UILabel* LabelAt(GameObject& parent, const std::string& name, const std::string& locId, Vec2 size, Vec2 pos,
                      float fontSize, eng::Color color, UITextAlign align = UITextAlign::MiddleCenter) {
    return Label(*Rect(parent, name, size, pos), locId, fontSize, color, align);
}

// A busy wheel that turns on the real-time clock, off until a request is out.
GameObject* Wheel(GameObject& parent, Vec2 pos, float size) {
    GameObject* w = Rect(parent, "BusyWheel", {size, size}, pos);
    auto* image = w->AddComponent<eng::UIImage>();
    image->sprite = BusyWheel(1.0f);
    image->raycastTarget = false;
    w->AddComponent<LoadIndicator>()->realClock = true;
    w->SetActive(false);
    return w;
}

// A direction marker below its parent's origin.
eng::UIRect* Marker(GameObject& parent) {
    GameObject* v = Rect(parent, "Vector", {1, 1}, kFromBelow);
    v->AddComponent<Button2DVector>();
    return v->GetComponent<eng::UIRect>();
}

// A screen: full canvas, faded as a group, switched off until shown, with its shade.
UiElement* Screen(GameObject& root, const std::string& name) {
    // The root of the screen gets the group and the element, so the fade covers whatever the
    // builders later add beneath it. It starts both transparent and inactive.
    GameObject* s = Stretched(root, name);
    s->AddComponent<eng::UICanvasGroup>()->alpha = 0;
    auto* e = s->AddComponent<UiElement>();
    // Past the screen's edges: the 4:3 fit shrinks the screen with everything on it.
    GameObject* shade = s->scene().CreateObject("Shade", &s->transform());
    // The anchors span the parent and the negative insets move each edge another 400 units
    // outward.
    shade->AddComponent<eng::UIRect>()->Stretch({0, 0}, {1, 1}, {-400, -400}, {-400, -400});
    shade->AddComponent<eng::UIImage>()->color = kShade;
    // The shade has an element of its own but, unlike a panel, no marker.
    shade->AddComponent<UiElement>();
    s->SetActive(false);
    return e;
}

// The widest quad a panel is drawn with, in canvas units: the software renderer tears
// textured quads much wider than about 800 pixels, so wider panels are drawn in strips.
constexpr float kWidestStrip = 500;

// A stone panel that slides in from below with its screen.
GameObject* Panel(GameObject& screen, const std::string& name, Vec2 size, Vec2 pos = {}) {
    GameObject* p = Rect(screen, name, size, pos);
    std::shared_ptr<eng::Sprite> art = DialogPanel(ArtSize(size));
    // Rounded up, so no strip exceeds the limit by more than a texel's rounding: 500 units give
    // one image, 600 or 1000 give two.
    const int strips = static_cast<int>(std::ceil(size.x / kWidestStrip));
    if (strips <= 1) {
        p->AddComponent<eng::UIImage>()->sprite = art;
    } else {
        const int texW = art->rect.w;
        for (int i = 0; i < strips; ++i) {
            // Multiplying before dividing makes each strip end on the texel where the next begins
            // and the last end at `texW`. A texture 601 wide in two strips is cut 0..300 and
            // 300..601, with no texel lost or doubled.
            int x0 = texW * i / strips, x1 = texW * (i + 1) / strips;
            // Place and width come from the texel cuts, not from size.x / strips, so unequal
            // strips keep the same scale and the picture is not distorted at the seam.
            float left = size.x * static_cast<float>(x0) / static_cast<float>(texW);
            float width = size.x * static_cast<float>(x1 - x0) / static_cast<float>(texW);
            // Rect wants the strip's centre measured from the panel's centre. With a 1000-unit
            // panel cut in equal halves, the centres are 0 + 250 - 500 = -250 and 500 + 250 - 500
            // = 250.
            GameObject* part = Rect(*p, "PanelStrip", {width, size.y}, {left + width / 2 - size.x / 2, 0});
            auto* image = part->AddComponent<eng::UIImage>();
            // A window into the texture already painted. The art's own rect origin is added
            // because the sprite need not start at the texture's corner.
            image->sprite = eng::Sprite::Create(art->texture, {art->rect.x + x0, art->rect.y, x1 - x0, art->rect.h});
            // Strips only draw; they are not targets for the pointer.
            image->raycastTarget = false;
        }
    }
    // The element sits on the parent of the strips, so they move as one panel.
    auto* e = p->AddComponent<UiElement>();
    e->vector = Marker(*p);
    return p;
}

// A plate button: the plate (with its caption) is what slides and grows; the gold plate
// is its selected look.
GameObject* Button(GameObject& parent, const std::string& name, const std::string& locId, Vec2 size, Vec2 pos,
                   PlateStyle style, std::function<void()> onClick, float textSize = kButtonTextSize) {
    GameObject* b = Rect(parent, name, size, pos);
    auto* button = b->AddComponent<eng::UIButton>();
    if (onClick) button->onClick.AddListener(std::move(onClick));
    GameObject* plate = Rect(*b, "Plate", size, {});
    auto* image = plate->AddComponent<eng::UIImage>();
    image->sprite = Plate(size, style);
    GameObject* text = Stretched(*plate, "Text");
    Label(*text, locId, textSize, style == PlateStyle::Gold ? kTextDark : kTextLight)->wrap = false;
    // A caption longer in some language than the plate shrinks to fit it.
    text->AddComponent<LabelFit>()->margin = 12;
    auto* b2 = b->AddComponent<Button2D>();
    b2->uiImage = image;
    b2->normalSpr = image->sprite;
    b2->pressedSpr = Plate(size, PlateStyle::Gold);
    // Plates are opaque art; the dim normal look of a bare sprite would show the panel through.
    b2->normalAlpha = 1.0f;
    b2->vector = Marker(*b);
    return b;
}

// Calls `f` on the registered menu controller, if it is still there.
std::function<void()> OnMenu(eng::Handle<Menu2D> menu, void (*f)(Menu2D&)) {
    // `f` is a plain function pointer, so only lambdas without captures fit; whatever they need
    // must be reached through the Menu2D they are given.
    return [menu, f] {
        if (Menu2D* m = menu.get()) f(*m);
    };
}

void BuildQuitScreen(GameObject& root, Menu2D& menu) {
    UiElement* scr = Screen(root, "QuitScreen");
    menu.m_Quit = scr;
    GameObject& s = scr->gameObject();
    GameObject* panel = Panel(s, "QuitPanel", {600, 320});
    LabelAt(*panel, "QuitMessage", "quit_text", {540, 140}, {0, 55}, kTitleSize, kTextTitle);
    eng::Handle<Menu2D> m = &menu;
    // The buttons are children of the screen, not of the panel, so each moves by its own marker.
    // Both are centred on the same point, so offsets still read as panel offsets: 135 - 115 leaves
    // 20 units on each side of the middle.
    Button(s, "ButtonQuitYes", "quit_yes", {230, 80}, {-135, -85}, PlateStyle::Stone, OnMenu(m, [](Menu2D& x) { x.Quit(); }));
    Button(s, "ButtonQuitNo", "quit_no", {230, 80}, {135, -85}, PlateStyle::Gold,
           OnMenu(m, [](Menu2D& x) { x.HideScreen(x.m_Quit.get()); }));
}

void BuildRateScreen(GameObject& root, Menu2D& menu) {
    UiElement* scr = Screen(root, "RateScreen");
    menu.m_RateGame = scr;
    GameObject& s = scr->gameObject();
    GameObject* panel = Panel(s, "RatePanel", {680, 420});
    LabelAt(*panel, "RateMessage", "rate_text", {600, 160}, {0, 105}, kTextSize, kTextTitle);
    eng::Handle<Menu2D> m = &menu;
    // Each choice closes the prompt as well.
    struct Choice {
        const char* name;
        const char* locId;
        Vec2 size, pos;
        PlateStyle style;
        void (Menu2D::*choose)();
    };
    // The handlers are member pointers, which lets one loop build three buttons that differ only
    // in data.
    const Choice choices[] = {
        {"ButtonRateNow", "rate_now", {320, 80}, {0, -25}, PlateStyle::Gold, &Menu2D::RateThis_Rate},
        {"ButtonRateLater", "rate_later", {300, 70}, {-160, -130}, PlateStyle::Stone, &Menu2D::RateThis_Later},
        {"ButtonRateNever", "rate_never", {300, 70}, {160, -130}, PlateStyle::Stone, &Menu2D::RateThis_Never},
    };
    for (const Choice& c : choices) {
        // Copied out of the array because the click comes long after `choices` has gone out of
        // scope; capturing `c` by reference would dangle.
        auto choose = c.choose;
        Button(s, c.name, c.locId, c.size, c.pos, c.style, [m, choose] {
            if (Menu2D* x = m.get()) {
                (x->*choose)();
                x->ShowElements(1);
            }
        });
    }
}

LeaderBoard* BuildScoreRows(GameObject& panel, Menu2D& menu) {
    // Room below for the player's own place.
    GameObject* list = Rect(panel, "ScoreList", {600, 344}, {-150, -12});
    list->AddComponent<eng::UIImage>()->color = eng::Color{0, 0, 0, 0.35f};
    auto* scroll = list->AddComponent<eng::UIScrollList>();
    GameObject* content = Rect(*list, "Content", {600, kRows * kRowHeight}, {0, 0}, {0.5f, 1.0f});
    content->GetComponent<eng::UIRect>()->pivot = {0.5f, 1.0f};
    scroll->content = content->GetComponent<eng::UIRect>();
    auto* board = content->AddComponent<LeaderBoard>();
    for (int i = 0; i < kRows; ++i) {
        // Pivot at the row's top edge, as its anchor: row i starts i rows down.
        GameObject* row = Rect(*content, "Row" + std::to_string(i + 1), {600, kRowHeight},
                               {0, -kRowHeight * static_cast<float>(i)}, {0.5f, 1.0f});
        // Every other row a shade lighter, so a long table reads across.
        row->AddComponent<eng::UIImage>()->color = eng::Color{1, 1, 1, i % 2 ? 0.0f : 0.05f};
        auto* item = row->AddComponent<LeaderBoardItem>();
        // Rank, name and score each in a label of its own, so a name in another script
        // never moves the rank, and the widest name a player can type shrinks to fit.
        item->Name = LabelAt(*row, "Name", "", {356, kRowHeight}, {-27, 0}, kSmallTextSize + 2, kTextLight,
                             UITextAlign::MiddleLeft);
        item->Score = LabelAt(*row, "Score", "", {130, kRowHeight}, {215, 0}, kSmallTextSize + 2, kTextTitle,
                              UITextAlign::MiddleRight);
        item->Rank = LabelAt(*row, "Rank", "", {90, kRowHeight}, {-250, 0}, kSmallTextSize + 2, kTextLight,
                             UITextAlign::MiddleLeft);
        item->Name->wrap = false;
        item->Score->wrap = false;
        item->Rank->wrap = false;
        item->Name->gameObject().AddComponent<LabelFit>()->margin = 2;
        board->items.push_back(item);
    }
    // The list's second child: "loading" and errors over the rows they replace.
    eng::UILabel* info = LabelAt(*list, "LeaderboardInfo", "", {540, 110}, {0, 0}, kTextSize, LeaderboardScreen::kInfoNormal);
    info->wrap = true;
    menu.board.boardWheel = Wheel(*list, {0, -80}, 56);
    // The player's place when their row is not among those shown.
    eng::UILabel* own = LabelAt(panel, "OwnRank", "", {600, 36}, {-150, -206}, kSmallTextSize + 2, kTextTitle,
                                UITextAlign::MiddleLeft);
    own->wrap = false;
    own->gameObject().SetActive(false);
    menu.board.ownRank = own;
    menu.leaderboard = content;
    return board;
}

void BuildScoreScreen(GameObject& root, Menu2D& menu) {
    UiElement* scr = Screen(root, "ScoreScreen");
    menu.m_Score = scr;
    GameObject& s = scr->gameObject();
    GameObject* panel = Panel(s, "ScorePanel", {1000, 640}, {0, 0});
    LabelAt(*panel, "ScoreTitle", "lb_title", {600, 60}, {0, 275}, kTitleSize, kTextTitle);
    // Period buttons: the scene binds them to the score client once it is there.
    eng::Handle<Menu2D> m = &menu;
    LeaderBoard* board = BuildScoreRows(*panel, menu);
    // The period buttons, marked while their table is on show.
    namespace wire = g::utils::score_wire;
    const char* periods[][3] = {{"ButtonToday", "lb_today", wire::kToday},
                                {"ButtonMonth", "lb_month", wire::kLast30Days},
                                {"ButtonAllTime", "lb_alltime", wire::kAllTime}};
    const Vec2 periodSize{190, 56};
    board->periodPlain = Plate(periodSize, PlateStyle::Stone);
    board->periodMarked = Plate(periodSize, PlateStyle::Gold);
    board->captionPlain = kTextLight;
    board->captionMarked = kTextDark;
    for (int i = 0; i < 3; ++i) {
        std::string period = periods[i][2];
        GameObject* b = Button(*panel, periods[i][0], periods[i][1], periodSize,
                               {-350 + 200.0f * static_cast<float>(i), 208}, PlateStyle::Stone, [m, period] {
                                   if (Menu2D* x = m.get()) x->GetScoresDataUI(period);
                               }, kSmallTextSize + 2);
        board->periodButtons.push_back({b, b->GetComponentInChildren<eng::UILabel>(true)});
    }
    // Scene text until the best score first changes.
    eng::UILabel* best = LabelAt(*panel, "BestScore", "", {300, 70}, {320, 150}, kTextSize, kTextTitle);
    best->SetText("0");
    best->gameObject().AddComponent<ScoreLabelUpdater>();
    // The name: a tap opens the keyboard; the caret blinks at its right end.
    eng::UILabel* name = LabelAt(*panel, "NameLabel", "", {300, 50}, {320, 75}, kTextSize, kTextLight);
    name->wrap = false;
    GameObject& nameObject = name->gameObject();
    nameObject.AddComponent<eng::UIContentSizeFitter>();
    nameObject.AddComponent<NameLabelUpdater>();
    nameObject.AddComponent<eng::UIButton>()->onClick.AddListener([m] {
        Menu2D* x = m.get();
        if (!x || (x->keyboard && x->keyboard->gameObject().activeSelf() && x->keyboard->keyboard &&
                   x->keyboard->keyboard->activeSelf()))
            return;
        x->SetMenuState(static_cast<int>(MenuType::KeyboardMenu));
        x->ShowKeyboard();
    });
    GameObject* caret = Rect(nameObject, "Caret", {3, 36}, {6, 0}, {1.0f, 0.5f});
    caret->AddComponent<eng::UIImage>()->color = kTextLight;
    caret->AddComponent<TextCaret>();
    GameObject* send = Button(*panel, "ButtonSend", "lb_send", {310, 72}, {320, -10}, PlateStyle::Gold,
                              OnMenu(m, [](Menu2D& x) { x.PostScoresDataUI(); }));
    menu.btnSend = send->GetComponent<eng::UIButton>();
    menu.btnSend->interactable = false;
    send->AddComponent<eng::UICanvasGroup>();
    send->AddComponent<InteractableLook>();
    // Round plates in each service's own colour with its letter mark, drawn by us; a
    // press darkens and sinks the plate so the tap shows.
    struct Share {
        const char* name;
        const char* letters;  // brand letters, the same in every language
        eng::Color colour;
        void (Menu2D::*share)();
    };
    const Share shares[] = {{"ButtonShareFacebook", "f", eng::Color::FromBytes(24, 119, 242), &Menu2D::ShareFacebook},
                            {"ButtonShareTwitter", "t", eng::Color::FromBytes(29, 161, 242), &Menu2D::ShareTwitter},
                            {"ButtonShareVk", "vk", eng::Color::FromBytes(76, 117, 163), &Menu2D::ShareVk}};
    for (int i = 0; i < 3; ++i) {
        auto share = shares[i].share;
        GameObject* b = Button(*panel, shares[i].name, "", {76, 76}, {230 + 90.0f * static_cast<float>(i), -110},
                               PlateStyle::Stone, [m, share] {
                                   if (Menu2D* x = m.get()) (x->*share)();
                               });
        auto* b2 = b->GetComponent<Button2D>();
        b2->normalSpr = b2->pressedSpr = SharePlate(ArtSize({76, 76}).x, shares[i].colour);
        b2->uiImage->sprite = b2->normalSpr;
        eng::UILabel* mark = b->GetComponentInChildren<eng::UILabel>(true);
        mark->SetText(shares[i].letters);
        mark->color = eng::Color{1, 1, 1, 1};
        mark->fontSize = kTitleSize;
        auto* look = b->AddComponent<PressLook>();
        look->plate = b2->uiImage;
        look->Attach(*b->GetComponent<eng::UIButton>());
        if (i == 2) b->AddComponent<VkHider>();
    }
    Button(s, "ButtonScoreClose", "btn_close", {220, 64}, {0, -275}, PlateStyle::Stone,
           OnMenu(m, [](Menu2D& x) { x.HideScore(); }));
}

void BuildMoreGameScreen(GameObject& root, Menu2D& menu) {
    UiElement* scr = Screen(root, "MoreGameScreen");
    menu.m_MoreGame = scr;
    GameObject& s = scr->gameObject();
    GameObject* panel = Panel(s, "MoreGamePanel", {900, 600});
    LabelAt(*panel, "MoreGameTitle", "more_title", {600, 60}, {0, 245}, kTitleSize, kTextTitle);
    // Slots 120 high, 10 apart, below the title: the close button keeps clear of the last
    // slot and of the panel's frame.
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = Rect(*panel, "GameSlot" + std::to_string(i + 1), {820, 120},
                                {0, 135 - 130.0f * static_cast<float>(i)});
        slot->AddComponent<eng::UIImage>()->color = eng::Color{0, 0, 0, 0.3f};
        Rect(*slot, "Icon", {110, 110}, {-345, 0})->AddComponent<eng::UIImage>()->color = eng::Color{1, 1, 1, 0.15f};
        // The texts start a short gap right of the icon (which ends at -290).
        // One line: a long title shrinks rather than run into the description.
        eng::UILabel* title = LabelAt(*slot, "Title", "", {660, 44}, {63, 35}, kTextSize, kTextTitle, UITextAlign::MiddleLeft);
        title->wrap = false;
        title->gameObject().AddComponent<LabelFit>()->margin = 0;
        // The catalogue's description: a long one shrinks until its lines stay in the slot.
        eng::UILabel* desc = LabelAt(*slot, "Desc", "", {660, 70}, {63, -22}, kSmallTextSize, kTextLight, UITextAlign::UpperLeft);
        desc->wrap = true;
        auto* fitDesc = desc->gameObject().AddComponent<LabelFit>();
        fitDesc->margin = 0;
        fitDesc->lines = true;
    }
    eng::Handle<Menu2D> m = &menu;
    Button(s, "ButtonMoreGameClose", "btn_close", {220, 64}, {0, -248}, PlateStyle::Stone,
           OnMenu(m, [](Menu2D& x) { x.HideScreen(x.m_MoreGame.get()); }));
}

// Between the leaderboard's period tabs and the top of the keys: the prompt, the name as
// it is typed, the reason a name was refused, and the two ways out.
void BuildNameConfirm(GameObject& root, Menu2D& menu) {
    const Vec2 size{820, 150};
    GameObject* p = Rect(root, "NameConfirmPanel", size, {0, 105});
    p->AddComponent<eng::UICanvasGroup>()->alpha = 0;
    p->AddComponent<eng::UIImage>()->sprite = DialogPanel(ArtSize(size));
    menu.nameConfirmPanel = p->AddComponent<UiElement>();
    LabelAt(*p, "NamePrompt", "name_prompt", {460, 40}, {-155, 45}, kSmallTextSize + 2, kTextTitle);
    GameObject* field = Rect(*p, "NameField", {460, 60}, {-155, -4});
    auto* shade = field->AddComponent<eng::UIImage>();
    shade->color = eng::Color{0, 0, 0, 0.45f};
    shade->raycastTarget = false;
    eng::UILabel* typed = LabelAt(*field, "NameEntryText", "", {440, 56}, {}, kTextSize, kTextLight);
    typed->wrap = false;
    typed->gameObject().AddComponent<LabelFit>()->margin = 4;
    auto* shows = typed->gameObject().AddComponent<NameLabelUpdater>();
    shows->updateKeyboard = false;
    // Under the buttons, where a tall screen's keys leave it in sight.
    eng::UILabel* reason = LabelAt(*p, "NameReason", "", {310, 30}, {256, -14}, kSmallTextSize, LeaderboardScreen::kInfoError);
    reason->gameObject().AddComponent<LabelFit>()->margin = 0;
    reason->gameObject().SetActive(false);
    menu.nameEntry.nameReason = reason;
    eng::Handle<Menu2D> m = &menu;
    // Side by side in the panel's upper half: a tall screen's keys come up over its lower half.
    Button(*p, "ButtonNameOk", "name_ok", {150, 58}, {178, 32}, PlateStyle::Gold,
           OnMenu(m, [](Menu2D& x) { x.KeyboardEnter(); }), kSmallTextSize + 2);
    Button(*p, "ButtonNameCancel", "name_cancel", {150, 58}, {334, 32}, PlateStyle::Stone,
           OnMenu(m, [](Menu2D& x) { x.Back(); }), kSmallTextSize + 2);
    p->SetActive(false);
}

// Its first child is the panel; the panel's children are the message, the progress
// element and the finish element, in that order.
void BuildUploadWindow(GameObject& root, Menu2D& menu) {
    GameObject* w = Stretched(root, "UploadWindow");
    auto* uw = w->AddComponent<UploadWindow>();
    menu.uploadWindow = uw;
    GameObject* panel = Rect(*w, "UploadPanel", {560, 280}, {});
    panel->AddComponent<eng::UIImage>()->sprite = DialogPanel(ArtSize({560, 280}));
    uw->scalableObjects.push_back(panel->GetComponent<eng::UIRect>());
    LabelAt(*panel, "UploadMessage", "upl_ing", {500, 110}, {0, 55}, kTextSize, kTextTitle)->wrap = true;
    GameObject& progress =
        LabelAt(*panel, "UploadProgress", "loading", {500, 50}, {0, -60}, kSmallTextSize, kTextLight)->gameObject();
    menu.upload.uploadWheel = Wheel(progress, {0, -40}, 48);
    GameObject* finish = Rect(*panel, "UploadFinish", {500, 90}, {0, -70});
    eng::Handle<Menu2D> m = &menu;
    Button(*finish, "ButtonUploadClose", "btn_close", {220, 64}, {}, PlateStyle::Stone,
           OnMenu(m, [](Menu2D& x) { x.UploadConfirmHide(); }));
    finish->SetActive(false);
    w->SetActive(false);
}

// The line that tells of an upload that ended after its window was closed.
void BuildNotice(GameObject& root, Menu2D& menu) {
    GameObject* n = Rect(root, "Notice", {720, 70}, {0, -60}, {0.5f, 1.0f});
    auto* plate = n->AddComponent<eng::UIImage>();
    plate->color = eng::Color{0, 0, 0, 0.7f};
    plate->raycastTarget = false;
    menu.upload.notice = LabelAt(*n, "NoticeText", "", {680, 60}, {}, kTextSize, kTextTitle);
    menu.upload.noticePanel = n;
    n->SetActive(false);
}

}  // namespace

MenuOverlayParts BuildMenuOverlays(GameObject& menuObject) {
    eng::Scene& scene = menuObject.scene();
    MenuOverlayParts parts;
    Menu2D* menu = menuObject.AddComponent<Menu2D>();
    parts.menu = menu;

    GameObject* canvas = scene.CreateObject("MenuCanvas");
    canvas->AddComponent<eng::UICanvas>()->sortOrder = 10;
    parts.canvas = canvas;
    GameObject* root = Stretched(*canvas, "MenuRoot");
    root->AddComponent<ScreenRatio>();

    BuildScoreScreen(*root, *menu);
    BuildMoreGameScreen(*root, *menu);
    BuildRateScreen(*root, *menu);
    BuildQuitScreen(*root, *menu);
    BuildNameConfirm(*root, *menu);
    BuildKeyboard(*root, *menu);
    BuildUploadWindow(*root, *menu);
    BuildNotice(*root, *menu);
    // Fills the score server's status texts in the chosen language.
    canvas->AddComponent<Lang>();

    GameObject* events = scene.CreateObject("EventSystem");
    events->AddComponent<eng::UIInputDispatcher>();
    menu->m_EventSystem = events;
    return parts;
}

}  // namespace scene
