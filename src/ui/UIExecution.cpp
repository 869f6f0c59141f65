/*
 * Shows a tap target over an enemy's marker for as long as an execution's slow motion lasts. The
 * slow-motion-in event fixes the hit number and marker for the blow, LateUpdate keeps the target
 * on that marker, and the slow-motion-out event hides it. A tap passes the stored hit number back
 * to the player. Slow motions that aren't executions raise the same events and are filtered out by
 * IsExecutionSlowMotion.
 */
#include "ui/UIExecution.h"

#include "core/GameScheduler.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "gameplay/EnemyExecutionMarker.h"
#include "gameplay/Events.h"
#include "gameplay/ExecutionEntry.h"
#include "gameplay/Player.h"
#include "gameplay/Slowmotion.h"

namespace Classes::Impl::UI {
namespace {
Gameplay::Player* ThePlayer() { return Gameplay::Player::IsExist() ? Gameplay::Player::Instance() : nullptr; }
}  // namespace

void UIExecution::Visit(Engine::FieldVisitor& v) {
    v("CG", CG);
    v("TapIndicator", TapIndicator);
    v("Glow", Glow);
    v("GlowFrom", GlowFrom);
    v("GlowTo", GlowTo);
    v("GlowTween", GlowTween);
    v("ShowClip", ShowClip);
    v("ShowClipVolume", ShowClipVolume);
}

void UIExecution::Awake() {
    Gameplay::Events::SlowMotionIn.Add(this, &UIExecution::OnSlowMotionIn);
    Gameplay::Events::SlowMotionOut.Add(this, &UIExecution::OnSlowMotionOut);
}

void UIExecution::OnDestroy() {
    Gameplay::Events::SlowMotionIn.Remove(this, &UIExecution::OnSlowMotionIn);
    Gameplay::Events::SlowMotionOut.Remove(this, &UIExecution::OnSlowMotionOut);
    // The glow tween is looked up by the group it fades, as no handle to it is kept.
    if (Engine::CanvasGroup* glow = Glow.Get()) Engine::Runtime::Current().Tweens().Kill(glow);
}

Gameplay::EnemyExecutionMarker* UIExecution::CurrentMarker() const { return currentMarker.Get(); }

bool UIExecution::IsExecutionSlowMotion() {
    return Gameplay::Slowmotion::IsExist() && Gameplay::Slowmotion::Instance()->IsExecution();
}

bool UIExecution::IsTargetShown() const { return CG && CG->gameObject().activeSelf(); }

void UIExecution::OnSlowMotionIn() {
    Gameplay::Player* player = ThePlayer();
    if (!IsExecutionSlowMotion() || !player) return;
    // Kept for the whole slow motion, so a tap reports the blow the target was shown for.
    currentHitNumber = player->PrevExecutionHitNumber();
    const Gameplay::Enemy* enemy = player->CurrentExecutionEnemy();
    // With no current enemy the marker is empty, and PlaceTarget then leaves the target where it
    // is.
    currentMarker = enemy ? Gameplay::EnemyExecutionMarker::GetClickTargetForHitNumber(
                                *enemy, currentHitNumber, player->CurrentExecutionData().get())
                          : nullptr;
    if (Engine::CanvasGroup* cg = CG.Get()) cg->gameObject().SetActive(true);
    const Gameplay::ExecutionEntry* entry = player->CurrentExecutionEntry();
    if (Engine::GameObject* hint = TapIndicator.Get()) hint->SetActive(entry && entry->ShouldShowTapIndicator);
    if (Engine::CanvasGroup* glow = Glow.Get()) {
        glow->Alpha = GlowFrom;
        // Independent update lets the glow rise at its normal pace while game time is slowed.
        Engine::TweenAlpha(*glow, GlowTo, GlowTween.Time).SetEase(GlowTween.Ease).SetUpdate(true);
    }
    if (ShowClip) {
        // The sound plays later, so the lambda takes copies of the clip and volume instead of this
        // component, which may be gone by then. The camera is likewise looked up at the moment of
        // playing, and without one there is no sound.
        std::shared_ptr<Engine::AudioClip> clip = ShowClip;
        const float volume = ShowClipVolume;
        Core::GameScheduler::Schedule(
            ShowClipDelay,
            [clip, volume] {
                if (Engine::Camera* main = Engine::Camera::main())
                    Engine::AudioSource::PlayClipAtPoint(clip, main->transform().position(), volume);
            },
            true);
    }
    PlaceTarget();
}

void UIExecution::OnSlowMotionOut() {
    // Relies on Slowmotion still reporting an execution while this event is raised; if it cleared
    // that first, the target would stay on screen.
    if (!IsExecutionSlowMotion()) return;
    currentMarker.Reset();
    if (Engine::CanvasGroup* cg = CG.Get()) cg->gameObject().SetActive(false);
}

void UIExecution::LateUpdate() {
    // Runs after the frame's Update calls, so it follows movement made there. Once a tap has
    // emptied the marker, the target rests at its last place until the slow motion ends.
    if (IsTargetShown() && currentMarker) PlaceTarget();
}

void UIExecution::PlaceTarget() {
    const Gameplay::EnemyExecutionMarker* marker = currentMarker.Get();
    Engine::Camera* main = Engine::Camera::main();
    auto* rect = CG ? CG->gameObject().GetComponent<Engine::RectTransform>() : nullptr;
    const Engine::Canvas* canvas = rect ? rect->gameObject().GetComponentInParent<Engine::Canvas>() : nullptr;
    if (!marker || !main || !rect || !canvas) return;
    const Engine::Vector3 screen = main->WorldToScreenPoint(marker->transform().position());
    const float scale = canvas->RootCanvas().Scale();
    // The local origin is the rect's pivot, so this is where the pivot now lies in canvas units.
    const Engine::Vector4 pivot = rect->LocalToCanvas() * Engine::Vector4(0, 0, 0, 1);
    // Screen pixels are divided by the canvas scale to get canvas units, and the rect moves by the
    // difference. A marker at pixel (600, 900) with scale 2 is at (300, 450); a pivot at (280,
    // 400) moves by (20, 50).
    rect->MoveByCanvasDelta(Engine::Vector2(screen.x, screen.y) / scale - Engine::Vector2(pivot.x, pivot.y));
}

void UIExecution::OnClick() {
    Gameplay::Player* player = ThePlayer();
    const bool inSlowMotion = Gameplay::Slowmotion::IsExist() && Gameplay::Slowmotion::Instance()->IsInSlowmo();
    // Being an execution isn't enough: the slow motion must be running and the player still
    // executing, so a tap that comes too late lands nothing.
    if (!IsExecutionSlowMotion() || !inSlowMotion || !player || !player->IsExecuting()) return;
    // Emptied before the player is told, so a marker set during that call isn't wiped afterwards.
    currentMarker.Reset();
    player->OnExecutionHitSuccess(currentHitNumber);
}

bool UIExecution::InvokeMethod(std::string_view method) {
    if (method != "OnClick") return false;
    OnClick();
    return true;
}

}  // namespace Classes::Impl::UI
