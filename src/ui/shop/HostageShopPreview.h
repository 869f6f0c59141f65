#pragma once
// Marks a hostage preview model in the shop and holds the parts of its two looks.
#include "engine/Component.h"
#include "gameplay/HostageModel.h"

namespace Classes::Impl::UI::Shop {

class HostageShopPreview final : public Engine::Component {
    RAILSHOT_TYPE(HostageShopPreview, "Classes.Impl.UI.Shop.HostageShopPreview")

public:
    Gameplay::HostageModels Models;

    void Visit(Engine::FieldVisitor& v) override { v("Models", Models); }
};

}  // namespace Classes::Impl::UI::Shop
