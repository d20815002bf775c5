// The playtest bot: plays the game from the main screen through the same touch path a
// finger uses, and prints one line per level.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "autoplay/AutoPlayerTunables.h"
#include "autoplay/MazePlanner.h"
#include "autoplay/StuckWatch.h"
#include "engine/core/Behaviour.h"

class Control2D;
class MainControl;
class MazeGenerator2d;

class AutoPlayer : public eng::Behaviour {
    TW_COMPONENT(AutoPlayer)
public:
    // Levels to play before quitting; 0 plays on for ever.
    int levelsWanted = 0;
    // Levels the counter advances per exit (the game itself adds one); a soak uses more
    // to reach the large mazes quickly.
    int levelStep = 1;
    // Game seconds after which a level is given up through the pause menu.
    float levelTimeout = AutoPlayerTunables::kLevelTimeout;

    struct LevelRecord {
        int level = 0, size = 0, zombies = 0, itemsPlaced = 0, itemsCollected = 0, gold = 0, stars = 0;
        float seconds = 0;
        std::string outcome;  // "exit", "death" or "timeout"
        std::string Line() const;
    };
    const std::vector<LevelRecord>& records() const { return records_; }

    void Update() override;
    void Dump(nlohmann::json& out) const override;

private:
    enum class Phase { Menu, Building, Playing, Ended, Leaving };

    bool Gather();
    // While a full-screen ad is up: presses its close button once it takes presses.
    bool CloseFullScreenAd();
    void Tap(const std::string& name, int finger = 0);
    void HoldPad(const std::string& button);
    void ReleasePad();
    void BeginLevel();
    void Play();
    void Navigate(eng::Vec2 p);
    bool ChooseGoal(MazePlanner::Cell from);
    void Defend(eng::Vec2 p);
    void EndLevel(const std::string& outcome);
    std::optional<eng::Vec2> ScreenPointOf(const std::string& name) const;

    MainControl* flow_ = nullptr;
    Control2D* control_ = nullptr;
    MazeGenerator2d* maze_ = nullptr;

    Phase phase_ = Phase::Menu;
    std::shared_ptr<MazePlanner> planner_;
    std::vector<MazePlanner::Cell> path_;
    std::string goalName_;
    std::string padButton_;
    std::unordered_map<std::string, eng::Handle<eng::GameObject>> padObjects_;
    std::vector<eng::Handle<eng::GameObject>> items_;  // the level's items, in scene order
    bool fingerDown_ = false;
    std::vector<int> pendingLifts_;
    float levelStart_ = 0;
    float replanIn_ = 0;
    float shootCooldown_ = 0;
    float waitIn_ = 0;
    StuckWatch stuck_;
    eng::Handle<eng::GameObject> ad_;  // the full-screen ad, once found
    long nextAdLook_ = 0;              // frame of the next look while it is not
    float wiggleFor_ = 0;
    std::string wiggleButton_;
    std::vector<LevelRecord> records_;
};
