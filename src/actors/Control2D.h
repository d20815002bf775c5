// The player controller: input, movement, camera, actions, controls, pickups, exit and death.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "actors/Control2DWiring.h"
#include "actors/PlayerTunables.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

struct LevelStartDef;
class LevelFlow;

namespace eng {
class Animation;
class AudioSource;
class Collider2D;
class ParticleSystem;
class Rigidbody2D;
class TextMesh;
}  // namespace eng

// The wiring (templates, controls, sounds) is a private base, so the controller reads its
// members by their own names and nothing outside writes them but `Wire`.
class Control2D : public eng::Behaviour, private Control2DWiring {
    TW_COMPONENT(Control2D)
public:
    // The scene builder's wiring, handed over as a whole; read-only from outside.
    void Wire(const Control2DWiring& wiring);
    const Control2DWiring& wiring() const { return *this; }

    // Tunables (set by the scene builder) and the state of play.
    float cameraSmooth = 0;                         // camera follow factor per second
    float speed = 0;                                // force per physics step at full input
    eng::Handle<eng::GameObject> player;            // the current player; empty between levels
    eng::Handle<eng::ParticleSystem> shootEffect;   // muzzle flash, found by tag
    eng::Handle<eng::GameObject> bullet;            // bullet spawn carried by the player
    eng::Handle<eng::TextMesh> ammoText;
    eng::Handle<eng::TextMesh> lightCountText;
    eng::Handle<eng::TextMesh> markCountText;
    int ammoCount = 0;
    int lightRocketCount = 0;
    int markCount = 0;
    int mazeSize = 0;
    eng::Vec2 exitPos;
    int goldCollected = 0;
    int itemsCollected = 0;
    bool handMade = false;
    eng::Handle<eng::Rigidbody2D> playerBody;
    float recalc = PlayerTunables::kExitCheckPeriod;  // seconds between exit tests
    float recalcCounter = 0;
    int startMarks = 0;
    bool key = false;
    std::vector<eng::Vec2> markPos;
    eng::Handle<eng::Animation> lastButtonPlay;
    int zombieCount = 0;
    bool isTouch = false;
    bool isKeyNeeded = false;
    // The level has ended (exit or death): movement and actions stay blocked.
    bool freeze = false;
    // Blocked: ended, or paused by the flow (whose mode alone holds the pause).
    bool frozen() const;
    eng::Vec2 fingerPos1;
    eng::Vec2 fingerPos;
    bool final = false;
    int curLevel = 0;
    bool controlButtons = false;
    bool bubleOn = false;
    float angle = 0;
    eng::Vec3 moveDir;

    // The doors of a level. The flow starts a built level with one definition: the player
    // standing at the entrance, the exit, the size, what kind of level it is (a hand-made one
    // brings its own flares and marks) and where to report; `EnterLevel` lays out the
    // controls and starts play. `EndLevel` is the flow's clearing of a level, with the
    // controls hidden when the main screen follows.
    eng::GameObject* EnterLevel(const LevelStartDef& def);
    void EndLevel(bool toMainScreen);
    // The flow leaves the level in play for good (a replay or the main screen from the
    // pause): nothing moves or acts until the level is cleared.
    void Halt() { freeze = true; }
    // The menu music, started when the game comes up.
    void PlayMenuMusic();

    // Level start, movement and input.
    void Initial();
    eng::Vec2 CalcMoveDir(eng::Vec2 inputPos);
    void CalcAngle();
    void PlayBtAnim(eng::Animation* anim);

    // Actions and control layout.
    void CastRay(eng::Vec2 pos);
    void Shoot();
    void LightShot();
    void PlaceMark();
    void PlaceControlGUI(bool placeIn);

    // Pickups, exit, death and hint bubbles.
    void EnterInTrigger(eng::Collider2D& coll);
    void CalcExitDistance();
    void Final();
    void PlayerAttacked();
    void ShowStartBuble();
    void ShowHandmadeBuble();
    void ShowDeathBuble();

    // The gold a find is worth for a draw `r`, before it is added: the maze area, the
    // crowd factor of big hordes, the key bonus and the marks the level granted.
    int GoldAmount(int r, int crowdFactor) const;
    // The centre of the cell holding world point `at` (rounding halves to even).
    static eng::Vec2 MarkCell(eng::Vec2 at);

    void Update() override;
    void FixedUpdate() override;
    // A level in play is dark: the controller turns the scene's darkness (a Lighting2D
    // beside it) on while it runs and off when the game flow disables it.
    void OnEnable() override;
    void OnDisable() override;
    // Going to the background pauses a level in play and silences music and ambience.
    void OnApplicationPause(bool paused) override;
    bool Call(std::string_view operation) override;
    void RemapReferences(const eng::CloneMap& map) override;
    void Dump(nlohmann::json& out) const override;

private:
    // Where this level reports (handed over with it), or nullptr.
    LevelFlow* Flow() const;
    void ReadTouches();
    void FollowCamera(float dt);
    void SteerByTilt();
    void SteerByButtons();
    // What a finger at a screen point would do to the steering, found without changing
    // anything: nothing (not a steering control), a pad direction, or a walk in place.
    struct PadProbe {
        bool steers = false;
        eng::Vec2 dir;
        bool padButton = false;
        eng::Animation* button = nullptr;
    };
    PadProbe ProbePad(eng::Vec2 inputPos) const;
    // Applies one probe: the walk, the footsteps, the lit pad button, `moveDir` and the facing.
    eng::Vec2 ApplySteering(const PadProbe& probe);
    // The control collider under a screen point (probe against the controls layer).
    eng::Collider2D* ControlUnder(eng::Vec2 screenPos, float distance) const;
    // The pause button pressed (a tap, the back key, going to the background): its click,
    // and the report; the flow pauses or resumes.
    void PressPause(eng::GameObject& button);
    void PressPauseKey();
    void GainGold(eng::GameObject& item, int amount);
    void ShowBuble(const std::string& text);
    // The level's first bubble, a moment after the start: hand-made or the level's number.
    eng::Routine ShowLevelBuble();
    // The key icon: shown on key levels, lit once the key is held.
    void ShowKeyIcon();
    // The struck player tips over, shrinks and darkens, then vanishes over a splat.
    eng::Routine DeathFall(eng::Handle<eng::GameObject> who);

    // What sounded when the application went to the background, to bring it back.
    bool resumeMusic = false;
    bool resumeAmbient = false;
    // The flow of the level in play (a component implementing LevelFlow).
    eng::Handle<eng::Component> flow_;
};
