#pragma once
// A level label: on every loaded map it shows its authored text with "{0}" replaced by the
// map's 1-based level number.
#include "engine/Component.h"

#include "engine/ui/Text.h"

namespace Classes::Impl::UI {

class UILevel final : public Engine::Component {
    RAILSHOT_TYPE(UILevel, "Classes.Impl.UI.UILevel")

public:
    Engine::Ref<Engine::Text> Text;

    void Visit(Engine::FieldVisitor& v) override { v("Text", Text); }
    void Awake() override;
    void Start() override { Refresh(); }
    void OnDestroy() override;

private:
    void Refresh();
    std::string format;
};

}  // namespace Classes::Impl::UI
