/*
 * Changes the material or colour of blood pieces according to the current mode. ApplyTo walks the
 * particle systems and mesh renderers of a whole effect, while ReplaceDecal handles a single
 * material and tint passed in by reference. Both ask GetReplacementForMaterial first and then
 * GetMPBForMaterial, and each of those checks the mode itself, so at most one of them changes
 * anything. The chosen map ties an effect id to a colour index, so pieces that pass the same id
 * get the same pair.
 */
#include "presentation/BloodFXReplacement.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "presentation/BloodEffect.h"

namespace Classes::Impl::Presentation {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

/// Our materials have no shader of their own: a decal material says so in its name.
bool IsDecalMaterial(const Engine::Material& material) {
    // The whole path is searched, so a folder called "Decals" is enough to match. The name counts
    // only when the path is empty.
    return Lower(material.Path().empty() ? material.Name() : material.Path()).find("decal") != std::string::npos;
}

}  // namespace

void BloodFXReplacement::BloodCustomColor::Visit(Engine::FieldVisitor& v) {
    v("BloodColor", BloodColor);
    v("DecalColor", DecalColor);
}

void BloodFXReplacement::MaterialReplacement::Visit(Engine::FieldVisitor& v) {
    v("OriginalMaterial", OriginalMaterial);
    v("NewMaterial", NewMaterial);
}

void BloodFXReplacement::Visit(Engine::FieldVisitor& v) {
    v("Mode", Mode);
    v("RandomColors", RandomColors);
    v("MaterialReplacements", MaterialReplacements);
}

void BloodFXReplacement::DeclareTuning(Core::CVarDeclarations<BloodFXReplacement>& d) {
    d.Variable("BloodFXMode", &BloodFXReplacement::Mode);
}

std::shared_ptr<Engine::Material> BloodFXReplacement::GetReplacementForMaterial(
    const std::shared_ptr<Engine::Material>& material) const {
    if (Mode != ReplacementMode::GreenColor || !material) return material;
    for (const MaterialReplacement& entry : MaterialReplacements) {
        // Entries match by pointer, so a copy of a listed material is not recognised.
        if (entry.OriginalMaterial != material) continue;
        // The first matching entry decides: if its NewMaterial is null the original stays, and
        // later duplicates are not looked at.
        return entry.NewMaterial ? entry.NewMaterial : material;
    }
    return material;
}

std::optional<Engine::Color> BloodFXReplacement::GetMPBForMaterial(const Engine::Material& material, uint64_t id) {
    // An empty result tells callers to leave their colour alone. The check for an empty list also
    // keeps size() - 1 below from wrapping around.
    if (Mode != ReplacementMode::RandomColors || RandomColors.empty()) return std::nullopt;
    auto it = chosen.find(id);
    if (it == chosen.end()) it = chosen.emplace(id, size_t(Engine::Random::Range(0, int(RandomColors.size())))).first;
    // The list may have become shorter since the index was stored: index 4 with three pairs left
    // gives min(4, 2) = 2.
    const BloodCustomColor& pair = RandomColors[std::min(it->second, RandomColors.size() - 1)];
    return IsDecalMaterial(material) ? pair.DecalColor : pair.BloodColor;
}

void BloodFXReplacement::ApplyTo(BloodEffect& effect) {
    Engine::GameObject& root = effect.gameObject();
    std::vector<Engine::ParticleSystem*> systems;
    root.GetComponentsInChildren(systems, true);
    std::vector<Engine::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers, true);
    // Effects of another mess (named so) keep the colours they were made with.
    if (Lower(root.Name()).find("shit") != std::string::npos) {
        // This comes before the mode check, so these tints turn white even in mode None. Materials
        // and particle colours are not touched.
        for (Engine::MeshRenderer* r : renderers) r->Tint = Engine::Color::White();
        return;
    }
    if (!effect.CanBeReplaced || Mode == ReplacementMode::None) return;
    // The root's id stands for the whole effect; a pool must be passed the same id to ReplaceDecal
    // to get the matching pair.
    const uint64_t id = root.InstanceId();
    for (Engine::ParticleSystem* system : systems) {
        // In GreenColor mode this line does the work and the colour lookup below returns nothing;
        // in RandomColors mode it is the other way round.
        system->SharedMaterial = GetReplacementForMaterial(system->SharedMaterial);
        if (!system->SharedMaterial) continue;
        if (auto colour = GetMPBForMaterial(*system->SharedMaterial, id)) system->StartColor = *colour;
    }
    for (Engine::MeshRenderer* r : renderers) {
        r->SharedMaterial = GetReplacementForMaterial(r->SharedMaterial);
        if (r->SharedMaterial)
            if (auto colour = GetMPBForMaterial(*r->SharedMaterial, id)) r->Tint = *colour;
    }
}

// Both references are in and out: material and tint keep their values when the mode, the list or a
// null material gives nothing to apply.
void BloodFXReplacement::ReplaceDecal(std::shared_ptr<Engine::Material>& material, Engine::Color& tint, uint64_t id) {
    if (Mode == ReplacementMode::None) return;
    material = GetReplacementForMaterial(material);
    if (material)
        if (auto colour = GetMPBForMaterial(*material, id)) tint = *colour;
}

}  // namespace Classes::Impl::Presentation
