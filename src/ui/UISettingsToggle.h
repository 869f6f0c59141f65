#pragma once
// A settings switch of the before-run screen: music, sound or haptics. Its image and text show
// the stored switch; a click flips it.
#include <string>

#include "engine/Component.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Classes::Impl::UI {

enum class SettingsToggleType { Music = 0, Sound = 1, Haptic = 2 };

}  // namespace Classes::Impl::UI

RAILSHOT_ENUM_NAMES(Classes::Impl::UI::SettingsToggleType, "Music", "Sound", "Haptic");

namespace Classes::Impl::UI {

class UISettingsToggle final : public Engine::Component {
    RAILSHOT_TYPE(UISettingsToggle, "Classes.Impl.UI.UISettingsToggle")

public:
    SettingsToggleType Type = SettingsToggleType::Music;
    std::string ONSprite;
    std::string OFFSprite;
    std::string ONText = "ON";
    std::string OFFText = "OFF";
    Engine::Ref<Engine::Image> Image;
    Engine::Ref<Engine::Text> Text;

    bool IsOn() const;
    void SetIsOn(bool on);
    void OnClick() { SetIsOn(!IsOn()); }

    void Visit(Engine::FieldVisitor& v) override;
    bool InvokeMethod(std::string_view method) override;
    void OnEnable() override { Refresh(); }

private:
    void Refresh();
};

}  // namespace Classes::Impl::UI
