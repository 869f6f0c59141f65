#pragma once
// The shotgun's replacement models: mounted on the base of the gun with the gun's own meshes
// ("Group001") hidden, and with one part of the model moved onto the gun's fore-end bone so that
// it racks with the pump.
#include <optional>
#include <string>

#include "engine/Math.h"
#include "gameplay/WeaponCustomReskinner.h"

namespace Classes::Impl::Gameplay {

class WShotgunPartReskinner : public WeaponCustomReskinner {
public:
    static constexpr const char* BaseBone = "Hp_Shogun_Base_mesh";
    static constexpr const char* ForeEndBone = "Bn_Shogun_Fore-End_mesh";
    static constexpr const char* HiddenGroup = "Group001";

    /// Where the model sits on the base bone: a fixed pose, or none for the template's own.
    struct Placement {
        Engine::Vector3 localScale;
        Engine::Vector3 localPosition;
        Engine::Vector3 localEulerAngles;
    };

    WShotgunPartReskinner(WeaponReskinBehaviour behaviour, std::string modelPath, std::string cloneName,
                          std::string movingPart, std::optional<Placement> placement);

    WeaponReskinBehaviour ReskinBehaviour() const override { return behaviour; }
    void Reskin(Engine::GameObject& root, const WeaponSkinData& skin) override;
    void RevertReskin(Engine::GameObject& root, const WeaponSkinData& skin) override;

private:
    WeaponReskinBehaviour behaviour;
    std::string modelPath;
    std::string cloneName;
    std::string movingPart;
    std::optional<Placement> placement;
};

class WVoxelShotgunReskinner final : public WShotgunPartReskinner {
public:
    WVoxelShotgunReskinner();
};

class WTripleShotgunReskinner final : public WShotgunPartReskinner {
public:
    WTripleShotgunReskinner();
};

}  // namespace Classes::Impl::Gameplay
