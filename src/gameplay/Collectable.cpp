/*
 * Handles a coin from the shot to the flying halves, and keeps the stored balance. A hit reaches
 * OnClick, which marks the coin, counts it and raises the event; Flash then brightens the outline
 * and Burst hides the coin and launches the pieces. The later steps run from tweens and scheduled
 * calls, so they hold weak references and do nothing once their object is gone.
 */
#include "gameplay/Collectable.h"

#include "core/CrossSessionValue.h"
#include "core/GameScheduler.h"
#include "engine/Clock.h"
#include "engine/DebugConsoleOptions.h"
#include "engine/FeedbackPlayer.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "engine/tween/TweenManager.h"
#include "gameplay/Events.h"
#include "gameplay/maps/MapSessionObject.h"

namespace Classes::Impl::Gameplay {
namespace {
Core::CrossSessionValue<int32_t>& StoredAmount() {
    // Created on first use and shared by all the balance functions.
    static Core::CrossSessionValue<int32_t> value(Collectable::AmountName, 0);
    return value;
}
}  // namespace

void Collectable::Visit(Engine::FieldVisitor& v) {
    MapObject::Visit(v);
    v("ClickFeedbacks", ClickFeedbacks);
    v("FadeTween", FadeTween);
    v("LeftPiece", LeftPiece);
    v("RightPiece", RightPiece);
    v("PieceForce", PieceForce);
    v("PieceRadius", PieceRadius);
}

int Collectable::Amount() { return StoredAmount().Value(); }

void Collectable::SetAmount(int value) { StoredAmount().SetValue(value); }

void Collectable::IncreaseAmount(int value) {
    SetAmount(Amount() + value);
    amountCollectedInThisRun.Get() += value;
}

void Collectable::Startup(Engine::IDebugConsoleOptions* console) {
    amountCollectedInThisRun.Get() = 0;
    StoredAmount().ForgetWrittenValue();
    // Removing first keeps a repeated Startup from leaving the handler on the event twice.
    Events::MapWillLoad.Remove(&OnMapWillLoad);
    Events::MapWillLoad.Add(&OnMapWillLoad);
    if (console)
        console->AddSwitch(ConsoleCategory, "DestroyOnStart", 0, [] { return DestroyOnStart.ValueOr(false); },
                           [](bool value) { DestroyOnStart.Get() = value; });
}

void Collectable::Start() {
    if (DestroyOnStart.ValueOr(false)) Engine::Destroy(&gameObject());
}

void Collectable::Update() { FaceCamera(); }

void Collectable::FaceCamera() {
    const Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    Engine::Vector3 eye = camera->transform().position();
    Engine::Vector3 position = transform().position();
    // Levelling the eye with the coin makes it turn about the vertical axis only.
    eye.y = position.y;
    Engine::Vector3 toCamera = eye - position;
    // A camera straight above or below leaves no direction to look in, so the coin keeps its
    // rotation.
    if (Engine::Vec::SqrMagnitude(toCamera) < 1e-8f) return;
    transform().SetRotation(Engine::Rotation::LookRotation(toCamera));
}

bool Collectable::IsValidWeaponHit(const Engine::RaycastHit&, const std::vector<Engine::RaycastHit>&,
                                   const std::vector<IWeaponHitReceiver*>&, int) {
    // Once collected, a coin that is still flashing no longer takes hits.
    return !isClicked;
}

bool Collectable::OnWeaponHit(Weapon&, const Engine::RaycastHit&, bool& blockFutherHits, int) {
    OnClick();
    blockFutherHits = false;
    return true;
}

void Collectable::OnClick() {
    if (isClicked) return;
    // Set before the feedback, the count and the event, so a click arriving from one of them
    // cannot count the coin again.
    isClicked = true;
    if (ClickFeedbacks) ClickFeedbacks->Play();
    IncreaseAmount(1);
    Events::OnCollectableClicked(this);
    Flash();
}

void Collectable::Flash() {
    Engine::Ref<Collectable> self(this);
    auto burst = [self] {
        if (Collectable* coin = self.Get()) coin->Burst();
    };
    Engine::Outline* outline = gameObject().GetComponentInChildren<Engine::Outline>(true);
    // Without an outline there is nothing to brighten, but the burst still waits the same
    // FadeTween time.
    if (!outline) {
        Core::GameScheduler::Schedule(FadeTween.Time, burst, true);
        return;
    }
    Engine::Ref<Engine::Outline> glow(outline);
    Engine::Runtime::Current()
        .Tweens()
        .To([glow] { return glow ? glow->GlowColor.a : 0.0f; },
            [glow](float a) {
                if (glow) glow->GlowColor.a = a;
            },
            1.0f, FadeTween.Time)
        .SetEase(FadeTween.Ease)
        .SetUpdate(true)
        .SetTarget(outline)
        .OnComplete(burst);
}

void Collectable::Burst() {
    // Both halves are pushed from this one point, the coin's own position.
    const Engine::Vector3 centre = transform().position();
    gameObject().SetActive(false);
    for (Engine::Rigidbody* piece : {LeftPiece.Get(), RightPiece.Get()})
        if (piece) Launch(*piece, centre);
}

void Collectable::Launch(Engine::Rigidbody& piece, Engine::Vector3 from) {
    Engine::GameObject& object = piece.gameObject();
    if (!object.GetComponent<Maps::MapSessionObject>()) object.AddComponent<Maps::MapSessionObject>();
    // The coin has just been deactivated, and a half still parented to it would stay inactive too.
    object.SetParent(nullptr, true);
    object.SetActive(true);
    piece.AddExplosionForce(PieceRadius, from, PieceRadius);
    Engine::Ref<Engine::Rigidbody> body(&piece);
    // Copied so that the second push needs only the piece and not the coin.
    const float force = PieceForce, radius = PieceRadius;
    Core::GameScheduler::Schedule(
        SecondPushDelay,
        [body, from, force, radius] {
            if (body) body->AddExplosionForce(force, from, radius);
        },
        true);
    // The piece may already be gone when its lifetime ends, for example if something else
    // destroyed it.
    Engine::Ref<Engine::GameObject> launched(&object);
    Core::GameScheduler::Schedule(
        PieceLifetime,
        [launched] {
            if (launched) Engine::Destroy(launched.Get());
        },
        false);
}

}  // namespace Classes::Impl::Gameplay
