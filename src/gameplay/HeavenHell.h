#pragma once
// A staged set piece: every use plays the next stage. The gates close, the floor gives way and
// the sky changes, the fall lands, and a closing title types itself onto the screen.
#include <memory>

#include "core/TweenData.h"
#include "engine/EnumNames.h"
#include "engine/Object.h"
#include "gameplay/Usable.h"
#include "ui/UIBlinker.h"

namespace Engine {
class AudioSource;
class CanvasGroup;
class FeedbackPlayer;
class Material;
class Text;
class Transform;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class HeavenHell final : public Usable {
    RAILSHOT_TYPE(HeavenHell, "Classes.Impl.Gameplay.HeavenHell")

public:
    enum class HHStage { None = 0, CloseGate = 1, Fall = 2, Land = 3, Finish = 4 };

    /// Seconds of real time from the fall until the sky changes.
    static constexpr float SkyChangeDelay = 2;
    static constexpr float FinishFadeTime = 0.3f;

    HHStage CurrentStage = HHStage::None;
    Engine::Ref<Engine::Transform> LeftGate;
    Engine::Ref<Engine::Transform> RightGate;
    Engine::Ref<Engine::AudioSource> GateCloseSound;
    float GateCloseSoundDelay = 0;
    Core::TweenData GateCloseTween{1.0f, Engine::Ease::OutQuad};
    float LeftGateClosedAngle = 0;
    float RightGateClosedAngle = 0;
    Engine::Ref<Engine::FeedbackPlayer> GateClosedFbs;
    Engine::Ref<Engine::FeedbackPlayer> FallStartFbs;
    Engine::Ref<Engine::GameObject> HeavenFloor;
    std::shared_ptr<Engine::Material> FallSetSkybox;
    Engine::Ref<Engine::GameObject> LandFX;
    bool PlayLandBlink = true;
    UI::UIBlinker::BlinkInfo LandBlink;
    Engine::Ref<Engine::CanvasGroup> FinishUI;
    Engine::Ref<Engine::Text> FinishText;
    Core::TweenData FinishTextTween{1.0f, Engine::Ease::Linear};
    float FinishTextDelay = 0;

    void Use(Engine::GameObject* user) override;
    void Setup(Maps::MapLoadMode loadMode) override;
    void OnDestroy() override;
    void Visit(Engine::FieldVisitor& v) override;

private:
    void CloseGates();
    void Fall();
    void Land();
    void Finish();
    void TweenGate(Engine::Transform& gate, float closedAngle, std::function<void()> onClosed);
    void TypeFinishText(Engine::Text& text);
};

}  // namespace Classes::Impl::Gameplay

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::HeavenHell::HHStage, "None", "CloseGate", "Fall", "Land", "Finish");
