#pragma once
// A number or word floating up from a point of the world (a world-space canvas template with a
// text): shown with a text or a colour, it rises, fades out over its lifetime in real time
// (slow motion does not hold it) and destroys itself.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

namespace Classes::Impl::Presentation {

class DamageNumber final : public Engine::Component {
    RAILSHOT_TYPE(DamageNumber, "Classes.Impl.Presentation.DamageNumber")

public:
    float Lifetime = 1;
    /// Units per second, world up.
    float RiseSpeed = 0.6f;

    /// A copy of `templateRoot` at `position` showing `text` (the template's own text when
    /// empty) in `color` (the template's own colour when none). Null without a DamageNumber on
    /// the template.
    static DamageNumber* Spawn(const Engine::GameObject& templateRoot, Engine::Vector3 position,
                               const std::string& text, std::optional<Engine::Color> color);

    void SetText(const std::string& text);
    void SetColor(Engine::Color color);
    /// The text widget below it, or null.
    Engine::Text* Label() const;
    float Age() const { return age; }

    void Visit(Engine::FieldVisitor& v) override;
    void Update() override;

private:
    float age = 0;
    float startAlpha = -1;
};

}  // namespace Classes::Impl::Presentation
