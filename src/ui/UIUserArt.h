#pragma once
// The palette of the paint scene: one button per colour, made from a template; the button of
// the paint colour stands out by its scale. Its buttons open and close the paint scene.
#include <vector>

#include "core/SingletonBehaviour.h"
#include "engine/Math.h"

namespace Engine {
class Image;
}

namespace Classes::Impl::UI {

class UIUserArt final : public Core::SingletonBehaviour<UIUserArt> {
    RAILSHOT_TYPE(UIUserArt, "Classes.Impl.UI.UIUserArt")

public:
    std::vector<Engine::Color> Colors;
    /// One palette button (an image with a button), placed where the buttons go.
    Engine::Ref<Engine::GameObject> ColorButtonTemplate;
    float DefaultColorScale = 1;
    float SelectedColorScale = 1.3f;
    /// The palette is laid out in rows of Columns buttons from the template's place, each
    /// ButtonSpacing.x to the right of the one before and each row ButtonSpacing.y higher.
    Engine::Vector2 ButtonSpacing{80, -80};
    int Columns = 1;

    void Show();
    void Hide();
    void OnColorClick(Engine::Color color);
    void OnShowClick() { Show(); }
    void OnHideClick() { Hide(); }
    /// The palette buttons in palette order.
    const std::vector<Engine::Ref<Engine::Image>>& ColorButtons() const { return colorButtons; }

    void Visit(Engine::FieldVisitor& v) override;
    bool InvokeMethod(std::string_view method) override;
    void Awake() override;
    void Update() override;

private:
    void CreateColorButtons();
    /// Scales the button of the paint colour up and the others to the default.
    void Refresh();

    std::vector<Engine::Ref<Engine::Image>> colorButtons;
};

}  // namespace Classes::Impl::UI
