// The bot's loop: menu, wait for the level, walk the planned path, shoot what stands in
// line, take the dialogs' ways on, and report each level.
#include "autoplay/AutoPlayer.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "actors/Control2D.h"
#include "actors/Facing.h"
#include "autoplay/AutoPlayerTunables.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/automation/ScreenLocator.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UIButton.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "profile/Counter.h"
#include "game/DialogRules.h"
#include "game/MainControl.h"
#include "maze/MazeGenerator2d.h"
#include "ui/Menu2D.h"

namespace {

using T = AutoPlayerTunables;

// The angle is rounded to whole degrees and brought into 0..359 before it is matched, so -90 and
// 270 name the same side. From the player's forward (0, -1), 90 gives (1, 0) and 180 gives (0, 1).
// An angle off the quarter turns, such as 45, falls back to (0, -1).
eng::Vec2 FacingOf(float angle) { return facing::AxisAt(angle, facing::kPlayerForward); }

// The horizontal part is judged first, so a pair with both parts set moves sideways. A zero pair
// ends at "ButtonDown", so callers should pass a real step.
std::string ButtonFor(int dx, int dy) {
    if (dx > 0) return "ButtonRight";
    if (dx < 0) return "ButtonLeft";
    if (dy > 0) return "ButtonUp";
    return "ButtonDown";
}

// A copy of an item template: "Item...(Clone)".
bool IsItemName(const std::string& n) {
    // The length test must come before the subtraction: size() is unsigned, and a shorter name
    // would wrap round to a huge offset. "ItemKey(Clone)" has 14 characters, so the last 7 are
    // compared from position 7.
    return n.rfind("Item", 0) == 0 && n.size() > 7 && n.compare(n.size() - 7, 7, "(Clone)") == 0;
}

// An item still lying there: picked-up items keep their sparkle a moment longer, but
// their trigger is off.
bool IsItem(const eng::GameObject& o) {
    if (!IsItemName(o.name)) return false;
    auto* trigger = o.GetComponent<eng::Collider2D>();
    return trigger && trigger->isActiveAndEnabled();
}

}  // namespace

// The text is cut at 255 characters, as snprintf keeps the last byte of the buffer for the
// terminator.
std::string AutoPlayer::LevelRecord::Line() const {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "autoplay: level %d size %d zombies %d items %d/%d gold %d stars %d seconds %.1f outcome %s", level,
                  size, zombies, itemsCollected, itemsPlaced, gold, stars, seconds, outcome.c_str());
    return buf;
}

// The three components are looked up again only while one of the handles is empty. Until all three
// are found on the main camera, Update does nothing at all.
bool AutoPlayer::Gather() {
    if (flow_ && control_ && maze_) return true;
    eng::GameObject* cam = eng::Engine::current()->scene().FindWithTag("MainCamera");
    if (!cam) return false;
    flow_ = cam->GetComponent<MainControl>();
    control_ = cam->GetComponent<Control2D>();
    maze_ = cam->GetComponent<MazeGenerator2d>();
    return flow_ && control_ && maze_;
}

std::optional<eng::Vec2> AutoPlayer::ScreenPointOf(const std::string& name) const {
    eng::Engine* e = eng::Engine::current();
    return eng::ScreenLocator::LocateNamed(e->scene(), name, e->screenWidth(), e->screenHeight());
}

// Presses now and queues the lift, which the next Update with its components at hand sends before
// anything else. When the control can't be located nothing is pressed or queued, and the caller
// isn't told; the phases cope by waiting and trying again.
void AutoPlayer::Tap(const std::string& name, int finger) {
    auto* input = eng::InputSystem::active();
    auto p = ScreenPointOf(name);
    if (!input || !p) return;
    input->FingerDown(finger, *p);
    pendingLifts_.push_back(finger);
}

// Finger 0 belongs to the pad and stays down between calls, so a change of direction slides it
// from one button to the next. Calling this each frame with the same button costs nothing.
void AutoPlayer::HoldPad(const std::string& button) {
    auto* input = eng::InputSystem::active();
    if (!input) return;
    if (fingerDown_ && padButton_ == button) return;
    // The pad's buttons are found once: a search by name walks the whole maze.
    eng::Engine* e = eng::Engine::current();
    // A reference into the map: the first use of a button creates an empty handle, and the search
    // below stores its find through it.
    eng::Handle<eng::GameObject>& known = padObjects_[button];
    std::optional<eng::Vec2> p;
    if (eng::GameObject* o = known.get(); o && o->activeInHierarchy()) {
        p = eng::ScreenLocator::Locate(*o);
        if (p && !eng::ScreenLocator::OnScreen(*p, e->screenWidth(), e->screenHeight())) p.reset();
    }
    // Reached when the button was not known yet, is gone or inactive, or lies off the screen; the
    // search then replaces the remembered object.
    if (!p) {
        eng::GameObject* o = eng::ScreenLocator::FindNamed(e->scene(), button, e->screenWidth(), e->screenHeight());
        known = o;
        if (o) p = eng::ScreenLocator::Locate(*o);
    }
    // Without a point the finger and padButton_ stay as they were, so the next call tries again.
    if (!p) return;
    if (fingerDown_) input->FingerMove(0, *p);
    else input->FingerDown(0, *p);
    fingerDown_ = true;
    padButton_ = button;
}

// Forgetting the button name matters as much as the lift: HoldPad then starts with a fresh press,
// even on the same button.
void AutoPlayer::ReleasePad() {
    if (!fingerDown_) return;
    if (auto* input = eng::InputSystem::active()) input->FingerUp(0);
    fingerDown_ = false;
    padButton_.clear();
}

// Runs in a fixed order: due lifts, an open ad, the timers, then the current phase. Each of the
// first two ends the frame when it has work, so no phase acts between a press and its lift or
// under an ad.
void AutoPlayer::Update() {
    if (!Gather()) return;
    auto* input = eng::InputSystem::active();
    // A tap is a press this frame and a lift the next.
    if (!pendingLifts_.empty()) {
        for (int f : pendingLifts_)
            if (input) input->FingerUp(f);
        pendingLifts_.clear();
        return;
    }
    if (CloseFullScreenAd()) return;
    float dt = eng::Time::deltaTime();
    // Both timers run on below zero and are tested against it, so they need no clamping. They
    // stand still in frames that ended above.
    shootCooldown_ -= dt;
    waitIn_ -= dt;

    // All four conditions are needed: a level may have its player while the flow is still in
    // another mode, and `final` marks one that is already over.
    bool inPlay = control_->isActiveAndEnabled() && control_->player && !control_->final &&
                  flow_->mode() == FlowMode::Play;
    // The usual round is Menu, Building, Playing, Ended and back to Building. A timeout goes from
    // Playing through Leaving to Menu instead.
    switch (phase_) {
        case Phase::Menu:
            // A level that is already running is joined without a tap.
            if (inPlay) {
                BeginLevel();
            } else if (Menu2D::Instance && Menu2D::Instance->menuState == static_cast<int>(MenuType::RateMenu)) {
                // The rate prompt holds the menu until answered; a player in a hurry says later.
                if (waitIn_ <= 0) {
                    Tap("ButtonRateLater");
                    waitIn_ = T::kRatePromptWait;
                }
            } else if (IsMenu(flow_->mode()) && !control_->player && waitIn_ <= 0) {
                Tap("ButtonPlay");
                phase_ = Phase::Building;
                waitIn_ = T::kBuildWait;
            }
            break;
        case Phase::Building:
            if (inPlay) BeginLevel();
            else if (waitIn_ <= 0 && !control_->player) phase_ = Phase::Menu;
            break;
        case Phase::Playing:
            // `final` covers both the exit and a death; which of the two it was is read from the
            // open dialog in Ended.
            if (control_->final) {
                ReleasePad();
                phase_ = Phase::Ended;
                waitIn_ = T::kEndedWait;
            } else if (eng::Time::time() - levelStart_ > levelTimeout) {
                // The record is taken before the menu is opened, because EndLevel reads the live
                // counts of the controller and the flow.
                EndLevel("timeout");
                ReleasePad();
                Tap("ButtonOpenMenu");
                phase_ = Phase::Leaving;
                waitIn_ = T::kPauseWait;
            } else {
                Play();
            }
            break;
        case Phase::Ended:
            // After the wait, a frame with neither dialog open changes nothing, and the next one
            // looks again.
            if (waitIn_ > 0) break;
            if (MainControl::IsOpen(flow_->finalDialog)) {
                EndLevel("exit");
                // Moves the saved progress on by the step less one: a step of 5 adds 4, a step of
                // 1 leaves it alone. It is written before the tap on the next-level button.
                if (levelStep > 1)
                    eng::Prefs::SetInt("ProgressLevel", Counter::Add(eng::Prefs::GetInt("ProgressLevel"), levelStep - 1));
                // Zero or less sets no limit. Every record counts towards the number wanted,
                // deaths and timeouts included.
                if (levelsWanted > 0 && static_cast<int>(records_.size()) >= levelsWanted) {
                    eng::Application::Quit();
                    break;
                }
                Tap("ButtonNextLevel");
                phase_ = Phase::Building;
                waitIn_ = T::kNextLevelWait;
            } else if (MainControl::IsOpen(flow_->deathDialog)) {
                EndLevel("death");
                if (levelsWanted > 0 && static_cast<int>(records_.size()) >= levelsWanted) {
                    eng::Application::Quit();
                    break;
                }
                Tap("ButtonReplay");
                phase_ = Phase::Building;
                waitIn_ = T::kNextLevelWait;
            }
            break;
        case Phase::Leaving:
            if (waitIn_ > 0) break;
            // Leaving takes two stages: the question dialog is answered first, then the phase
            // waits until the player object is gone. The limit on levels is tested at that point
            // for a level that timed out.
            if (MainControl::IsOpen(flow_->questionDialog)) {
                Tap("ButtonMenu");
                waitIn_ = T::kMenuWait;
            } else if (!control_->player) {
                if (levelsWanted > 0 && static_cast<int>(records_.size()) >= levelsWanted) eng::Application::Quit();
                phase_ = Phase::Menu;
                waitIn_ = T::kBackInMenuWait;
            }
            break;
    }
}

// Returns true as long as the ad is showing, even if its button can't be pressed yet, so that
// Update goes no further.
bool AutoPlayer::CloseFullScreenAd() {
    eng::Scene& scene = eng::Engine::current()->scene();
    // Found once, hidden or not: a look by name each frame walked every tile of a level.
    // Looked for again by frames, not game time, which stands still while an ad is open.
    if (!ad_ && eng::Time::frameCount() >= nextAdLook_) {
        std::vector<eng::GameObject*> ads = scene.FindAll("AdInterstitial", true);
        ad_ = eng::Handle<eng::GameObject>(ads.empty() ? nullptr : ads.front());
        nextAdLook_ = eng::Time::frameCount() + T::kAdLookFrames;
    }
    eng::GameObject* ad = ad_.get();
    if (!ad || !ad->activeInHierarchy()) return false;
    // Like a player: wait for the close button to wake, then press it.
    eng::GameObject* close = scene.Find("ButtonAdClose");
    auto* button = close ? close->GetComponent<eng::UIButton>() : nullptr;
    // The lift of this press isn't held up by the ad, since Update sends due lifts before it calls
    // this method.
    if (button && button->IsInteractable()) Tap("ButtonAdClose");
    return true;
}

// Everything tied to one maze is renewed here: the planner with its walls, the path, the stuck
// watch and the item list. A path kept from the last level would lead through walls that have
// moved.
void AutoPlayer::BeginLevel() {
    phase_ = Phase::Playing;
    levelStart_ = eng::Time::time();
    planner_ = std::make_shared<MazePlanner>(maze_->size, maze_->wallsVert(), maze_->wallsHoriz());
    path_.clear();
    replanIn_ = 0;
    stuck_.Reset();
    wiggleFor_ = 0;
    // The level's items are all placed by now; a look for goals then walks only them.
    items_.clear();
    // Gathers by name alone; whether an item can still be picked up changes during play, so
    // ChooseGoal tests that each time.
    eng::Engine::current()->scene().ForEach([&](eng::GameObject& o) {
        if (IsItemName(o.name)) items_.emplace_back(&o);
    });
}

// Picks the nearest item within kDetourSteps, else the key at any reachable distance, else the
// exit cell. Distances are steps through the maze, so an item just behind a wall can count as far
// away. Returns false when no path leads to the choice.
bool AutoPlayer::ChooseGoal(MazePlanner::Cell from) {
    // One sweep from the player's cell serves every item; a negative entry marks a cell that can't
    // be reached.
    std::vector<int> dist = planner_->Distances(from);
    auto stepsTo = [&](eng::Vec2 w) { return dist[static_cast<size_t>(planner_->Index(planner_->CellAt(w)))]; };
    eng::GameObject* best = nullptr;
    int bestSteps = 1 << 30;
    eng::GameObject* key = nullptr;
    for (const eng::Handle<eng::GameObject>& item : items_) {
        eng::GameObject* o = item.get();
        if (!o || !IsItem(*o) || !o->activeInHierarchy() || o->destroyPending()) continue;
        int s = stepsTo(o->transform().position().xy());
        if (s < 0) continue;
        // The key is noted before the detour limit is applied, so a distant one remains as the
        // second choice. A near key also competes as an ordinary item.
        if (o->name == "ItemKey(Clone)") key = o;
        if (s <= T::kDetourSteps && s < bestSteps) {
            best = o;
            bestSteps = s;
        }
    }
    MazePlanner::Cell goal{maze_->size - 1, 0};
    goalName_ = "exit";
    if (best) {
        goal = planner_->CellAt(best->transform().position().xy());
        goalName_ = best->name;
    } else if (key) {
        goal = planner_->CellAt(key->transform().position().xy());
        goalName_ = key->name;
    }
    path_ = planner_->Path(from, goal);
    return !path_.empty();
}

void AutoPlayer::Play() {
    eng::GameObject* player = control_->player.get();
    if (!player || !planner_) return;
    eng::Vec2 p = player->transform().position().xy();
    Defend(p);
    replanIn_ -= eng::Time::deltaTime();
    MazePlanner::Cell here = planner_->CellAt(p);
    // Between two centres the player may stand in either of the first two cells, so both count as
    // on the path. In any other cell the path is stale and is planned anew from where the player
    // is.
    if (path_.empty() || replanIn_ <= 0 || !(path_.front() == here || (path_.size() > 1 && path_[1] == here))) {
        ChooseGoal(here);
        replanIn_ = T::kReplanPeriod;
    }
    Navigate(p);
}

// path_[0] is the cell being left and path_[1] the one being entered. Reached cells are dropped
// first, then one pad button is held towards the next centre.
void AutoPlayer::Navigate(eng::Vec2 p) {
    // Drop the cells already reached.
    while (path_.size() > 1) {
        MazePlanner::Cell a = path_[0], b = path_[1];
        eng::Vec2 cb = planner_->CentreOf(b);
        // Compares this step with the one after it: from (2, 3) to (3, 3) and on to (3, 4) the x
        // step changes from 1 to 0, so a turn follows.
        bool turnAfter = path_.size() > 2 && (path_[2].x - b.x != b.x - a.x || path_[2].y - b.y != b.y - a.y);
        bool last = path_.size() == 2;
        // Only the distance along the direction of travel counts; an offset to the side doesn't
        // keep a cell from being dropped.
        float along = (b.x != a.x) ? std::fabs(p.x - cb.x) : std::fabs(p.y - cb.y);
        float tolerance = (turnAfter || last) ? T::kTurnTolerance : T::kStraightTolerance;
        if (planner_->CellAt(p) == b && along < tolerance) {
            path_.erase(path_.begin());
        } else {
            break;
        }
    }
    if (path_.size() < 2) {
        // At the goal cell: stand on it until the pickup or the exit test happens.
        ReleasePad();
        // The minimum brings the next plan forward but can't push it back, so the countdown still
        // runs out though this line is reached every frame.
        replanIn_ = std::min(replanIn_, T::kGoalReplan);
        return;
    }
    MazePlanner::Cell a = path_[0], b = path_[1];
    eng::Vec2 target = planner_->CentreOf(b);
    float d = eng::Vec2::Distance(p, target);
    stuck_.HeadFor(b);
    const bool stuck = stuck_.Stuck(d, eng::Time::deltaTime());
    // A sidestep in progress overrides the path until its time is up.
    if (wiggleFor_ > 0) {
        wiggleFor_ -= eng::Time::deltaTime();
        HoldPad(wiggleButton_);
        return;
    }
    if (stuck) {
        // Caught on a corner: step sideways towards the corridor's middle for a moment.
        eng::Vec2 ca = planner_->CentreOf(a);
        // Moves across the direction of travel: on a step in x, a player below the middle of the
        // cell presses up, one above it presses down.
        if (b.x != a.x) wiggleButton_ = ButtonFor(0, p.y < ca.y ? 1 : -1);
        else wiggleButton_ = ButtonFor(p.x < ca.x ? 1 : -1, 0);
        wiggleFor_ = T::kWiggleSeconds;
        return;
    }
    HoldPad(ButtonFor(b.x - a.x, b.y - a.y));
}

// Shoots only along the current facing and doesn't turn the player, so steering stays with
// Navigate.
void AutoPlayer::Defend(eng::Vec2 p) {
    if (shootCooldown_ > 0 || control_->ammoCount <= 0 || control_->frozen()) return;
    eng::Vec2 facing = FacingOf(control_->angle);
    auto& scene = eng::Engine::current()->scene();
    for (eng::GameObject* z : scene.FindGameObjectsWithTag("Enemy")) {
        eng::Vec2 rel = z->transform().position().xy() - p;
        // Splits the offset into a part along the facing and a part across it. Facing (1, 0) with
        // the zombie at (2, 0.1) from the player gives 2 ahead and 0.1 to the side.
        float ahead = eng::Vec2::Dot(rel, facing);
        float lateral = std::fabs(rel.x * facing.y - rel.y * facing.x);
        if (ahead < T::kShootMin || ahead > T::kShootRange || lateral > T::kLineHalfWidth) continue;
        std::uint32_t mask = eng::Layers::GetMask({"Walls", "Enemy"});
        // Walls are in the mask so that one in between is hit first and rules the shot out.
        // Another zombie in the way is as good a target, as only the tag is checked.
        auto hit = eng::Physics2D::Raycast(p + facing * T::kMuzzleOffset, facing, ahead, mask);
        if (!hit || !hit.collider->gameObject().CompareTag("Enemy")) continue;
        // While finger 0 holds the pad a second finger fires, so the walk isn't interrupted.
        Tap("ButtonShoot", fingerDown_ ? 1 : 0);
        shootCooldown_ = T::kShootCooldown;
        return;
    }
}

// Call this while the level's objects still hold their counts, before the tap that leaves it. Each
// call adds one record, and the number of records is what levelsWanted is measured against.
void AutoPlayer::EndLevel(const std::string& outcome) {
    LevelRecord r;
    r.level = Counter::Next(control_->curLevel);
    r.size = control_->mazeSize;
    r.zombies = control_->zombieCount;
    r.itemsPlaced = flow_->itemsOnLevel;
    r.itemsCollected = control_->itemsCollected;
    // Only a finished level adds its gold to the total.
    r.gold = outcome == "exit" ? control_->goldCollected : 0;
    if (outcome == "exit") {
        auto stars = DialogRules::StarAction(r.itemsCollected, r.itemsPlaced);
        // No star action means 0 stars; a name other than "OneStar" or "TwoStar" counts as 3.
        r.stars = !stars ? 0 : *stars == "OneStar" ? 1 : *stars == "TwoStar" ? 2 : 3;
    }
    r.seconds = eng::Time::time() - levelStart_;
    r.outcome = outcome;
    records_.push_back(r);
    std::printf("%s\n", r.Line().c_str());
    // Flushed at once, so that a program reading the output gets each level as it ends, even when
    // stdout is buffered.
    std::fflush(stdout);
    eng::Log::Write(r.Line());
}

void AutoPlayer::Dump(nlohmann::json& out) const {
    out["levels"] = records_.size();
    out["goal"] = goalName_;
    out["pad"] = padButton_;
}
