#pragma once
// The house consent window of the scene: a question with a yes and a no button. The answer
// goes to the store through HousePrivacyConsent. A touch anywhere outside the window puts the
// question aside unanswered (it is asked again at the next launch, and from the settings), so
// the window never stands between the player and the game.
#include "engine/Component.h"

namespace Classes::Impl::SDK {

class HouseConsentPanel final : public Engine::Component {
    RAILSHOT_TYPE(HouseConsentPanel, "Classes.Impl.SDK.HouseConsentPanel")

public:
    /// Shown while the question is open.
    Engine::Ref<Engine::GameObject> Root;

    /// The panel of the loaded scenes, or null.
    static HouseConsentPanel* Current();
    /// Opens the panel of the scene, or the next one to wake when there is none yet.
    static void RequestOpen();
    void Open();
    bool IsOpen() const;
    void OnYesClick() { Close(true); }
    void OnNoClick() { Close(false); }

    void Visit(Engine::FieldVisitor& v) override { v("Root", Root); }
    bool InvokeMethod(std::string_view method) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Dismiss();
    void Close(bool consented);
};

}  // namespace Classes::Impl::SDK
