#pragma once
// The HUD's coin counter: the stored balance in displayed coins, counting smoothly toward it.
// When it is shown again it lands on the total at once.
#include "core/SingletonBehaviour.h"

#include "engine/ui/Text.h"

namespace Classes::Impl::UI {

class UICollectable final : public Core::SingletonBehaviour<UICollectable> {
    RAILSHOT_TYPE(UICollectable, "Classes.Impl.UI.UICollectable")

public:
    Engine::Ref<Engine::Text> Text;
    /// Smooth-damp time (scaled seconds) of the count.
    float Smooth = 0.4f;

    /// The number shown, -1 when none.
    int ShownAmount() const { return uiAmount; }

    void Visit(Engine::FieldVisitor& v) override;
    void Update() override;
    void OnDisable() override;

private:
    float velocity = 0;
    int uiAmount = -1;
};

}  // namespace Classes::Impl::UI
