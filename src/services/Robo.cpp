/*
 * Plays the game through a loop of decisions and simulated touches. Update first serves a
 * quick-time event, then calls Think at most once per ThinkInterval; Think taps screens outside
 * play, answers choice screens, or shoots during slow motion. A touch is only stored by
 * SimulateTouch; the input system's OnPollFingers event then feeds it in as a finger until its
 * duration ends. While a touch lasts Update decides nothing, so touches never overlap. Timing uses
 * real time, so slow motion does not stretch it.
 */
#include "services/Robo.h"

#include "core/CrossSession.h"
#include "core/ListRandomExtensions.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/render/Camera.h"
#include "gameplay/Enemy.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/Slowmotion.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponSkinData.h"
#include "gameplay/World.h"
#include "presentation/Performance.h"
#include "services/sdk/LaunchRequest.h"
#include "ui/QTE.h"
#include "ui/UIBranch.h"
#include "ui/UIRecordAnswer.h"
#include "ui/UIRecordQuestion.h"

namespace Classes::Impl::SDK {

using Gameplay::Enemy;
using Gameplay::Game;
using Gameplay::GameState;

// ---- touch targets --------------------------------------------------------------------------

Robo::TouchTarget Robo::TouchTarget::Enemy(const Gameplay::Enemy& enemy) {
    // Without an Animator the target keeps no object, and CurrentScreenPosition falls back to the
    // default (0, 0).
    TouchTarget target;
    if (auto* animator = enemy.gameObject().GetComponentInChildren<Engine::Animator>())
        target.Transform = animator->GetBoneTransform(Engine::HumanBodyBones::Head);
    return target;
}

Robo::TouchTarget Robo::TouchTarget::Click() {
    TouchTarget target;
    target.ScreenPosition = {10, 10};
    return target;
}

// Worked out anew at each poll, so a held touch follows a moving head instead of staying where it
// began.
Engine::Vector2 Robo::TouchTarget::CurrentScreenPosition() const {
    Engine::Transform* object = Transform.Get();
    Engine::Camera* camera = object ? Engine::Camera::main() : nullptr;
    if (!camera) return ScreenPosition;
    const Engine::Vector3 screen = camera->WorldToScreenPoint(object->position());
    return {screen.x, screen.y};
}

// ---- lifecycle ------------------------------------------------------------------------------

bool Robo::IsEnabled() { return IsExist() && Instance()->Enabled; }

void Robo::Visit(Engine::FieldVisitor& v) {
    v("Enabled", Enabled);
    v("FullLoop", FullLoop);
    v("EnableForTestLab", EnableForTestLab);
    v("ThinkInterval", ThinkInterval);
    v("ShotInterval", ShotInterval);
    v("ShotDelay", ShotDelay);
}

void Robo::Awake() {
    // The handlers are added even while Enabled is false, because Enabled is also a tuning
    // variable and can be switched on later; each handler checks for itself whether it has work.
    Engine::Runtime::Current().GetInput().OnPollFingers.Add(this, &Robo::OnPollFingers);
    if (EnableForTestLab) SetupTestLab();
    Gameplay::Events::MapWasLoaded.Add(this, &Robo::OnMapWasLoaded);
}

void Robo::OnDestroy() {
    Engine::Runtime::Current().GetInput().OnPollFingers.Remove(this, &Robo::OnPollFingers);
    Gameplay::Events::MapWasLoaded.Remove(this, &Robo::OnMapWasLoaded);
}

// The reference points into the map, so filling `list` also fills the cache. Without a world or a
// template the weapon's own skins are used, and that list is then kept for the type as well.
std::shared_ptr<const Robo::SkinList> Robo::SkinsOf(const Gameplay::Weapon& weapon) {
    std::shared_ptr<const SkinList>& list = skinLists[weapon.Type];
    if (!list) {
        const Gameplay::Weapon* source =
            Gameplay::World::IsExist() ? Gameplay::World::Instance()->GetWeaponTemplate(weapon.Type) : nullptr;
        list = std::make_shared<const SkinList>(source ? source->Skins : weapon.Skins);
    }
    return list;
}

void Robo::OnMapWasLoaded() {
    if (!Enabled || !Gameplay::Player::IsExist()) return;
    Gameplay::Weapon* weapon = Gameplay::Player::Instance()->GetWeapon();
    if (!weapon) return;
    // Stored as the current skin too, so that the weapon puts the same one on when it starts.
    if (auto skin = Core::ListRandomExtensions::NonRecurringRandom(SkinsOf(*weapon))) weapon->ApplySkin(*skin, true);
}

void Robo::SetupTestLab() {
    const LaunchRequest& request = LaunchRequest::Current();
    Engine::Log::Info("SetupTestLab: checking action {}", request.Action());
    // Any other launch leaves Enabled and the scenario as they were.
    if (request.Action() != LaunchRequest::TestLoopAction) return;
    Engine::Log::Info("SetupTestLab: detected test lab device");
    Enabled = true;
    isOnTLDevice = true;
    // A number outside the enum matches no case in ApplyScenario and so changes no settings.
    tlScenario = static_cast<TestLabScenario>(request.GetIntExtra(ScenarioExtra, int(TestLabScenario::Default)));
    ApplyScenario();
}

void Robo::ApplyScenario() {
    switch (tlScenario) {
        case TestLabScenario::HighLeves:
            // Level numbers are zero-based here, so 15 is the sixteenth level.
            Core::CrossSession::LevelNumber().SetValue(HighLevelsLevelNumber);
            break;
        case TestLabScenario::Performance: {
            Presentation::Performance* performance = Presentation::Performance::Instance();
            performance->NoBlood = true;
            performance->NoFXAA = true;
            performance->NoHighlight = true;
            performance->NoBurnFX = true;
            break;
        }
        case TestLabScenario::Default:
            break;
    }
}

// ---- deciding -------------------------------------------------------------------------------

void Robo::Update() {
    // Waiting for the current touch to end gives the input a release before the next press.
    if (!Enabled || isSimulatingTouch) return;
    if (TapQuickTimeEvent()) return;
    if (Engine::Time::realtimeSinceStartup() - prevThinkTime >= ThinkInterval) Think();
}

// Returns true for as long as the event is up, even when no tap is due yet, which holds back Think
// and keeps stray taps from hitting the event. Once it is about to hide, normal decisions resume.
bool Robo::TapQuickTimeEvent() {
    if (!UI::QTE::IsExist()) return false;
    const UI::QTE& qte = *UI::QTE::Instance();
    if (!qte.IsShown() || qte.IsGoingToHide()) return false;
    // Watched every frame, so the tap lands early in the target.
    if (qte.AcceptsTaps() && qte.IsArrowCurrenlyAboveTarget()) SimulateTouch(TouchTarget::Click(), TapDuration);
    return true;
}

void Robo::Think() {
    const float now = Engine::Time::realtimeSinceStartup();
    // Set before the early returns, so that a decision without result also waits a full
    // ThinkInterval.
    prevThinkTime = now;
    if (!Game::IsExist()) return;
    const Game& game = *Game::Instance();
    if (game.State() != GameState::Playing) {
        // The tap repeats at later decisions until the state changes, so one that had no effect is
        // not the last.
        if (FullLoop && now - game.StateChangeTime() > ScreenTapWait) SimulateTouch(TouchTarget::Click(), TapDuration);
        return;
    }
    if (ChooseBranchSide(now) || AnswerQuestion(now)) return;
    // No choice screen is up at this point; clearing the timer gives the next one its full reading
    // time.
    choiceScreenSince = -1;
    if (Gameplay::Slowmotion::IsExist() && Gameplay::Slowmotion::Instance()->IsInSlowmo())
        ShootInSlowmo(now, Gameplay::Slowmotion::Instance()->InRealTime());
}

// The first call starts the timer: a screen first seen at 50 s is left alone until 52 s. When the
// wait is over the timer is cleared, so if the choice does not close the screen, the next attempt
// comes after another full wait.
bool Robo::IsReadingChoice(float now) {
    if (choiceScreenSince < 0) choiceScreenSince = now;
    if (now - choiceScreenSince < ScreenTapWait) return true;
    choiceScreenSince = -1;
    return false;
}

// The screens' own buttons take the choice, as a press on them would.
bool Robo::ChooseBranchSide(float now) {
    if (!UI::UIBranch::IsExist() || !UI::UIBranch::Instance()->IsShown()) return false;
    if (IsReadingChoice(now)) return true;
    UI::UIBranch* screen = UI::UIBranch::Instance();
    // The counter is tested before it is incremented: forks 0, 2 and 4 take NewRecord, forks 1 and
    // 3 KeepPlaying.
    if (branchesChosen++ % 2 == 0)
        screen->NewRecord();
    else
        screen->KeepPlaying();
    return true;
}

bool Robo::AnswerQuestion(float now) {
    if (!UI::UIRecordQuestion::IsExist() || !UI::UIRecordQuestion::Instance()->IsShown()) return false;
    if (IsReadingChoice(now)) return true;
    const auto& views = UI::UIRecordQuestion::Instance()->AnswerViews();
    // Still counts as handled, so no shooting starts behind an open question.
    if (views.empty()) return true;
    // With three answers the picks go 0, 1, 2, 0. The counter advances even if the view is gone,
    // so the next try moves on to another answer.
    UI::UIRecordAnswer* chosen = views[static_cast<size_t>(questionsAnswered++) % views.size()].Get();
    if (chosen) chosen->OnClick();
    return true;
}

void Robo::ShootInSlowmo(float now, float phaseStart) {
    if (now - phaseStart < ShotDelay) return;
    Enemy* target = ChooseTarget();
    Gameplay::Weapon* weapon = Gameplay::Player::IsExist() ? Gameplay::Player::Instance()->GetWeapon() : nullptr;
    if (!target || !weapon) return;
    const bool burst = weapon->IsBurstFire;
    // A ShotInterval of 1 s means 0.3 s for a burst weapon. With the default of 0 the pace comes
    // from ThinkInterval and the length of the touch instead.
    if (now - prevShotTime <= ShotInterval * (burst ? BurstShotIntervalMlp : 1.0f)) return;
    SimulateTouch(TouchTarget::Enemy(*target), burst ? BurstTouchDuration : TapDuration);
    prevShotTime = now;
}

// Compares maximum, not remaining, health, so a wounded enemy stays the choice until it dies or a
// stronger one begins to act. With 100, 300 and 300 the second is chosen.
Enemy* Robo::ChooseTarget() {
    Enemy* best = nullptr;
    for (Enemy* enemy : Enemy::Instances()) {
        if (enemy->IsDead() || enemy->IsGoingToBeExecuted() || enemy->IsHostage || !enemy->IsActionStarted()) continue;
        if (!best || enemy->MaxHealth() > best->MaxHealth()) best = enemy;
    }
    return best;
}

// ---- the simulated finger -------------------------------------------------------------------

void Robo::SimulateTouch(TouchTarget target, float duration) {
    isSimulatingTouch = true;
    touchTarget = std::move(target);
    touchStartTime = Engine::Time::realtimeSinceStartup();
    touchDuration = duration;
}

void Robo::OnPollFingers() {
    if (!isSimulatingTouch) return;
    const bool held = Engine::Time::realtimeSinceStartup() - touchStartTime < touchDuration;
    Engine::Runtime::Current().GetInput().AddFinger(SimulatedFingerIndex, touchTarget.CurrentScreenPosition(), 1.0f,
                                                    held);
    // Cleared only after the finger was added with `held` false, so that the input sees the
    // release.
    if (!held) isSimulatingTouch = false;
}

}  // namespace Classes::Impl::SDK
