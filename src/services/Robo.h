#pragma once
// The test-lab driver: when the test lab's game-loop request launched the app it plays the
// game by itself, tapping through the screens between runs and shooting the enemies of each
// slow-motion phase with a simulated finger. Other parts ask `Robo::IsEnabled()` to skip what
// would wait for a person (ads, prompts).
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "core/CVarDeclarations.h"
#include "core/SingletonBehaviour.h"
#include "engine/Math.h"

namespace Engine {
class Transform;
}
namespace Classes::Impl::Gameplay {
class Enemy;
class Weapon;
class WeaponSkinData;
enum class WeaponType;
}

namespace Classes::Impl::SDK {

class Robo final : public Core::SingletonBehaviour<Robo> {
    RAILSHOT_TYPE(Robo, "Classes.Impl.SDK.Robo")

public:
    enum class TestLabScenario { Default = 1, Performance = 2, HighLeves = 3 };

    /// Where a simulated touch lands: on a scene object, projected by the main camera, or at a
    /// fixed screen position (pixels, bottom-left origin) when there is no object.
    struct TouchTarget {
        Engine::Ref<Engine::Transform> Transform;
        Engine::Vector2 ScreenPosition{0, 0};

        /// The head bone of the enemy's humanoid skeleton.
        static TouchTarget Enemy(const Gameplay::Enemy& enemy);
        /// The screen corner (10, 10), clear of the widgets.
        static TouchTarget Click();
        /// The object's projection now; the fixed position without an object, or once it is
        /// gone, or with no main camera.
        Engine::Vector2 CurrentScreenPosition() const;
    };

    static constexpr std::string_view ScenarioExtra = "scenario";
    static constexpr int SimulatedFingerIndex = -1;
    /// The zero-based level the HighLeves scenario starts at.
    static constexpr int HighLevelsLevelNumber = 15;
    /// Real seconds after a state change before a screen outside play is tapped.
    static constexpr float ScreenTapWait = 2;
    static constexpr float TapDuration = 0.1f;
    /// A burst weapon fires while held: longer touches, more often.
    static constexpr float BurstTouchDuration = 0.4f;
    static constexpr float BurstShotIntervalMlp = 0.3f;

    bool Enabled = false;
    /// Also taps through the screens between runs.
    bool FullLoop = true;
    /// Looks for the test lab's launch request when created.
    bool EnableForTestLab = true;
    /// Real seconds between two decisions.
    float ThinkInterval = 0.3f;
    /// Real seconds between two shots.
    float ShotInterval = 0;
    /// Real seconds after the start of a slow-motion phase before the first shot.
    float ShotDelay = 0;

    /// Whether the scene's driver is playing; false without one (none is created here).
    static bool IsEnabled();

    bool IsSimulatingTouch() const { return isSimulatingTouch; }
    TestLabScenario TLScenario() const { return tlScenario; }
    bool IsOnTLDevice() const { return isOnTLDevice; }

    void Visit(Engine::FieldVisitor& v) override;
    static void DeclareTuning(Core::CVarDeclarations<Robo>& d) {
        d.Variable("Enabled", &Robo::Enabled).Variable("FullLoop", &Robo::FullLoop);
    }
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetupTestLab();
    void ApplyScenario();
    void Think();
    /// While a quick-time event waits: taps it once the arrow is over the target; false without one.
    bool TapQuickTimeEvent();
    /// While the branch screen waits: after ScreenTapWait takes the other run at every other
    /// fork (so both sides get played) and keeps playing at the rest; false without the screen.
    bool ChooseBranchSide(float now);
    /// While the end-of-run question waits: after ScreenTapWait clicks the answers in turn, one
    /// a question; false without the screen.
    bool AnswerQuestion(float now);
    /// Whether a choice screen up since `choiceScreenSince` is still being read.
    bool IsReadingChoice(float now);
    void ShootInSlowmo(float now, float phaseStart);
    /// The living, acting non-hostage with the most health (the first of equals), or null.
    static Gameplay::Enemy* ChooseTarget();
    void SimulateTouch(TouchTarget target, float duration);
    void OnPollFingers();
    /// Each level the player's weapon wears another of its skins.
    void OnMapWasLoaded();
    using SkinList = std::vector<std::shared_ptr<Gameplay::WeaponSkinData>>;
    /// One list per weapon type, taken from its template once: the non-recurring picks go
    /// through it across levels.
    std::shared_ptr<const SkinList> SkinsOf(const Gameplay::Weapon& weapon);

    bool isSimulatingTouch = false;
    float touchStartTime = 0;  // real time
    float touchDuration = 0;
    TouchTarget touchTarget;
    TestLabScenario tlScenario = TestLabScenario::Default;
    bool isOnTLDevice = false;
    float prevThinkTime = 0;  // real time
    float prevShotTime = 0;   // real time
    float choiceScreenSince = -1;  // real time; -1 while no choice screen is up
    int branchesChosen = 0;
    int questionsAnswered = 0;
    std::map<Gameplay::WeaponType, std::shared_ptr<const SkinList>> skinLists;
};

}  // namespace Classes::Impl::SDK
