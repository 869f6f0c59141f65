/*
 * Plays a four-part scene, one part for each Use, with CurrentStage remembering the last part
 * played. Most effects outlast the call that starts them, as tweens or scheduled callbacks. The
 * tweens have this object as their target, so OnDestroy can stop them together. Scheduled
 * callbacks are not stopped there; they hold their own references and check what they need when
 * they run.
 */
#include "gameplay/HeavenHell.h"

#include "core/GameScheduler.h"
#include "engine/FeedbackPlayer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "presentation/Env.h"

namespace Classes::Impl::Gameplay {

void HeavenHell::Visit(Engine::FieldVisitor& v) {
    Usable::Visit(v);
    // The stage is a visited field, so loaded data can start the scene part-way: with Fall stored,
    // the first use plays Land.
    v("CurrentStage", CurrentStage);
    v("LeftGate", LeftGate);
    v("RightGate", RightGate);
    v("GateCloseSound", GateCloseSound);
    v("GateCloseSoundDelay", GateCloseSoundDelay);
    v("GateCloseTween", GateCloseTween);
    v("LeftGateClosedAngle", LeftGateClosedAngle);
    v("RightGateClosedAngle", RightGateClosedAngle);
    v("GateClosedFbs", GateClosedFbs);
    v("FallStartFbs", FallStartFbs);
    v("HeavenFloor", HeavenFloor);
    v("FallSetSkybox", FallSetSkybox);
    v("LandFX", LandFX);
    v("PlayLandBlink", PlayLandBlink);
    v("LandBlink", LandBlink);
    v("FinishUI", FinishUI);
    v("FinishText", FinishText);
    v("FinishTextTween", FinishTextTween);
    v("FinishTextDelay", FinishTextDelay);
}

void HeavenHell::Setup(Maps::MapLoadMode) {
    // Missing parts are only reported. The stages test each reference again and skip what is
    // absent.
    if (!LeftGate || !RightGate)
        Engine::Log::Error("HeavenHell '{}': a gate is missing; that gate stays open", gameObject().Name());
    if (!HeavenFloor) Engine::Log::Error("HeavenHell '{}': no floor to give way", gameObject().Name());
}

void HeavenHell::OnDestroy() { Engine::Runtime::Current().Tweens().Kill(this); }

// The cases name the stage already reached, not the one to play: at None the gates close and the
// stage becomes CloseGate. The fourth use plays Finish, and later ones only reach the base class.
void HeavenHell::Use(Engine::GameObject* user) {
    switch (CurrentStage) {
        case HHStage::None: CloseGates(); break;
        case HHStage::CloseGate: Fall(); break;
        case HHStage::Fall: Land(); break;
        case HHStage::Land: Finish(); break;
        case HHStage::Finish: break;
    }
    // The step relies on the stages being numbered 0 to 4 without gaps; the test keeps the value
    // from passing Finish.
    if (CurrentStage != HHStage::Finish) CurrentStage = static_cast<HHStage>(static_cast<int>(CurrentStage) + 1);
    Usable::Use(user);
}

void HeavenHell::TweenGate(Engine::Transform& gate, float closedAngle, std::function<void()> onClosed) {
    Engine::Ref<Engine::Transform> target(&gate);
    // Only the y angle changes; x and z keep the values read here, so a gate tilted in the scene
    // stays tilted.
    const Engine::Vector3 from = gate.localEulerAngles();
    Engine::Runtime::Current()
        .Tweens()
        .To([target] { return target ? target->localEulerAngles() : Engine::Vector3(0); },
            [target](Engine::Vector3 e) {
                if (Engine::Transform* t = target.Get()) t->SetLocalEulerAngles(e);
            },
            Engine::Vector3(from.x, closedAngle, from.z), GateCloseTween.Time)
        .SetEase(GateCloseTween.Ease)
        .SetTarget(this)
        .OnComplete(std::move(onClosed));
}

void HeavenHell::CloseGates() {
    if (Engine::Transform* left = LeftGate.Get()) TweenGate(*left, LeftGateClosedAngle, nullptr);
    if (Engine::Transform* right = RightGate.Get()) {
        Engine::Ref<Engine::FeedbackPlayer> closed = GateClosedFbs;
        // The added full turn makes the gate swing upwards in angle: from 270 with a closed angle
        // of 0 it turns 90 degrees to 360, not 270 degrees back to 0. The closing feedback hangs
        // on this gate alone, so it plays once for the pair, and not at all without a right gate.
        TweenGate(*right, RightGateClosedAngle + 360, [closed] {
            if (Engine::FeedbackPlayer* f = closed.Get()) f->Play();
        });
    }
    // The sound has its own delay and does not wait for the tweens. Its source is tested again
    // when the delay ends, as it may be destroyed by then.
    if (Engine::AudioSource* sound = GateCloseSound.Get()) {
        Engine::Ref<Engine::AudioSource> source(sound);
        Core::GameScheduler::Schedule(
            GateCloseSoundDelay,
            [source] {
                if (Engine::AudioSource* s = source.Get()) s->Play();
            },
            false);
    }
}

void HeavenHell::Fall() {
    if (Engine::GameObject* floor = HeavenFloor.Get()) floor->SetActive(false);
    if (Engine::FeedbackPlayer* f = FallStartFbs.Get()) f->Play();
    if (!FallSetSkybox) return;
    // The copy of the shared pointer keeps the material alive until the timer fires, even if this
    // object is gone.
    std::shared_ptr<Engine::Material> sky = FallSetSkybox;
    Core::GameScheduler::Schedule(
        SkyChangeDelay,
        [sky] {
            if (!Presentation::Env::IsExist()) return;
            if (Engine::RenderSettings* settings = Presentation::Env::Instance()->Settings()) settings->SkyMaterial = sky;
        },
        true);
}

void HeavenHell::Land() {
    if (Engine::GameObject* fx = LandFX.Get()) fx->SetActive(true);
    if (PlayLandBlink && UI::UIBlinker::IsExist()) UI::UIBlinker::Instance()->StartBlink(LandBlink, nullptr, nullptr, true);
}

void HeavenHell::Finish() {
    if (Engine::CanvasGroup* ui = FinishUI.Get()) {
        // The group is made transparent in the same call that shows it, so the fade starts from
        // nothing instead of flashing at full strength.
        ui->gameObject().SetActive(true);
        ui->Alpha = 0;
        Engine::Ref<Engine::CanvasGroup> group(ui);
        Engine::Runtime::Current()
            .Tweens()
            .FromTo(
                [group](float a) {
                    if (Engine::CanvasGroup* g = group.Get()) g->Alpha = a;
                },
                0.0f, 1.0f, FinishFadeTime)
            .SetUpdate(true)
            .SetTarget(this);
    }
    // The title does not depend on the group above, so it is typed even when FinishUI is missing.
    if (Engine::Text* text = FinishText.Get()) TypeFinishText(*text);
}

// The text is copied and then cleared at once, so the title stays blank during FinishTextDelay.
// The tween's value from 0 to 1 then sets how much of the copy shows, rounded to the nearest
// count: for a text of length 5, a value of 0.5 gives 2.5 + 0.5 = 3, and 1 gives 5.5, cut to the
// full 5.
void HeavenHell::TypeFinishText(Engine::Text& text) {
    const std::string full = text.Content;
    text.Content.clear();
    Engine::Ref<Engine::Text> target(&text);
    Engine::Runtime::Current()
        .Tweens()
        .FromTo(
            [target, full](float shown) {
                if (Engine::Text* t = target.Get())
                    t->Content = full.substr(0, static_cast<size_t>(shown * static_cast<float>(full.size()) + 0.5f));
            },
            0.0f, 1.0f, FinishTextTween.Time)
        .SetEase(FinishTextTween.Ease)
        .SetDelay(FinishTextDelay)
        .SetTarget(this);
}

}  // namespace Classes::Impl::Gameplay
