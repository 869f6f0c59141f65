#pragma once
// Selects the difficulty tier named by the remote value "ab_diff".
#include <optional>
#include <string>
#include <vector>

#include "core/SingletonBehaviour.h"
#include "gameplay/DifficultyTier.h"

namespace Classes::Impl::Gameplay {

class DifficultyBalancing final : public Core::SingletonBehaviour<DifficultyBalancing> {
    RAILSHOT_TYPE(DifficultyBalancing, "Classes.Impl.Gameplay.DifficultyBalancing")

public:
    static constexpr const char* DefaultTierName = "Dlft";

    std::string TestTierHealth;
    std::vector<DifficultyTier> Tiers;

    /// The tier in force; selects one on first use.
    const DifficultyTier& CurrentTier();
    void UpdateCurrentTiler();

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    std::optional<DifficultyTier> currentTier;
};

}  // namespace Classes::Impl::Gameplay
