#pragma once
// A hostage look: the male or female model, the model parts it shows (all others are hidden)
// and the materials of named parts.
#include <memory>
#include <string>
#include <vector>

#include "gameplay/HostageModel.h"
#include "ui/shop/ShopItem.h"

namespace Engine {
class Material;
}

namespace Classes::Impl::UI::Shop {

struct ObjectMaterial {
    std::string ObjectName;
    std::vector<std::shared_ptr<Engine::Material>> Materials;
    void Visit(Engine::FieldVisitor& v);
};

class HostageShopItem final : public ShopItem {
    RAILSHOT_TYPE(HostageShopItem, "Classes.Impl.UI.Shop.HostageShopItem")

public:
    static constexpr const char* PreviewAnimationState = "TTG_wave";

    Gameplay::HostageGender Gender = Gameplay::HostageGender::Male;
    std::vector<std::string> ActiveObjects;
    std::vector<ObjectMaterial> ObjectsMaterials;
    bool UnlockedByDefault = false;

    void Visit(Engine::FieldVisitor& v) override;
    /// Waves, in this look, when the preview model carries a HostageShopPreview.
    void PreparePreview(Engine::GameObject& instance) override;
    /// The level restarts when the shop closes; hostages read the selected look at set-up.
    void Select() override;

    bool IsActiveObject(const std::string& name) const;
    /// The materials authored for the part of that name, or null.
    const ObjectMaterial* MaterialsOf(const std::string& name) const;
};

}  // namespace Classes::Impl::UI::Shop
