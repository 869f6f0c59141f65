#pragma once
// Recolours blood for the whole game: in GreenColor mode blood effects swap their materials for
// the green ones listed; in RandomColors mode each blood effect gets one colour pair, picked at
// random the first time it asks, for all its pieces (droplets and pool).
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/CVarDeclarations.h"
#include "core/SingletonBehaviour.h"
#include "engine/EnumNames.h"
#include "engine/render/Material.h"

namespace Classes::Impl::Presentation {

class BloodEffect;

enum class ReplacementMode { None = 0, GreenColor = 1, RandomColors = 2 };

class BloodFXReplacement final : public Core::SingletonBehaviour<BloodFXReplacement> {
    RAILSHOT_TYPE(BloodFXReplacement, "Classes.Impl.Presentation.BloodFXReplacement")

public:
    struct BloodCustomColor {
        Engine::Color BloodColor = Engine::Color::White();
        Engine::Color DecalColor = Engine::Color::White();
        void Visit(Engine::FieldVisitor& v);
    };
    struct MaterialReplacement {
        std::shared_ptr<Engine::Material> OriginalMaterial;
        std::shared_ptr<Engine::Material> NewMaterial;
        void Visit(Engine::FieldVisitor& v);
    };

    ReplacementMode Mode = ReplacementMode::None;
    std::vector<BloodCustomColor> RandomColors;
    std::vector<MaterialReplacement> MaterialReplacements;

    /// In GreenColor mode the listed replacement of `material`; otherwise `material` itself.
    std::shared_ptr<Engine::Material> GetReplacementForMaterial(const std::shared_ptr<Engine::Material>& material) const;
    /// In RandomColors mode the colour the renderers of effect `id` drawing `material` take:
    /// the pair's decal colour for a decal material (its name says so), else its blood colour.
    std::optional<Engine::Color> GetMPBForMaterial(const Engine::Material& material, uint64_t id);

    /// Recolours a blood effect's particles as the mode says (pools are recoloured as they
    /// are laid, with `ReplaceDecal`).
    void ApplyTo(BloodEffect& effect);
    /// The pool's material and tint for effect `id`.
    void ReplaceDecal(std::shared_ptr<Engine::Material>& material, Engine::Color& tint, uint64_t id);

    void Visit(Engine::FieldVisitor& v) override;
    static void DeclareTuning(Core::CVarDeclarations<BloodFXReplacement>& d);

private:
    std::map<uint64_t, size_t> chosen;  // effect identity -> index into RandomColors
};

}  // namespace Classes::Impl::Presentation

RAILSHOT_ENUM_NAMES(Classes::Impl::Presentation::ReplacementMode, "None", "GreenColor", "RandomColors");
