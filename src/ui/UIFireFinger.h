#pragma once
// The fire-finger marker: for a moment after a finger fires, a marker follows that finger.
#include "core/CVarDeclarations.h"
#include "core/SingletonBehaviour.h"

namespace Engine {
class Finger;
}

namespace Classes::Impl::Gameplay {
class Weapon;
}

namespace Classes::Impl::UI {

class UIGameplayGroup;

class UIFireFinger final : public Core::SingletonBehaviour<UIFireFinger> {
    RAILSHOT_TYPE(UIFireFinger, "Classes.Impl.UI.UIFireFinger")

public:
    bool Enabled = true;
    /// Real seconds the marker stays after a shot.
    float Duration = 0.3f;
    /// The marker's group; its object sits in a full-screen parent and is moved to the finger.
    Engine::Ref<UIGameplayGroup> Finger;

    static void DeclareTuning(Core::CVarDeclarations<UIFireFinger>& d) { d.Variable("Enabled", &UIFireFinger::Enabled); }

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void OnFireInput(Gameplay::Weapon* weapon, const Engine::Finger& finger);
    float prevShowTime = -1;
    int prevShowFinger = 0;
};

}  // namespace Classes::Impl::UI
