#pragma once
// The skin rectangle: from a set level on, a live picture of a random skin the carried weapon
// does not have yet, offered for a rewarded video. It stays away while the skin offer is due
// and when no video is available, follows the weapon when it is reskinned, and offers afresh
// on every level.
#include <memory>
#include <optional>

#include "core/SingletonBehaviour.h"
#include "core/TweenData.h"
#include "gameplay/WeaponType.h"

namespace Engine {
class RawImage;
}

namespace Classes::Impl::Gameplay {
class Weapon;
class WeaponSkinData;
}  // namespace Classes::Impl::Gameplay

namespace Classes::Impl::UI {

class WeaponRTPreview;

class UISkinRect final : public Core::SingletonBehaviour<UISkinRect> {
    RAILSHOT_TYPE(UISkinRect, "Classes.Impl.UI.UISkinRect")

public:
    static constexpr const char* RewardedVideoContext = "SkinRect";
    static constexpr int PreviewSize = 256;
    static constexpr int FramesBeforeFirstShow = 4;

    struct Offer {
        Gameplay::Weapon* weapon = nullptr;
        std::shared_ptr<Gameplay::WeaponSkinData> skin;
    };

    Engine::Ref<Engine::GameObject> Root;
    Engine::Ref<Engine::RawImage> Preview;
    /// The first level (0-based) it appears on.
    int MinLevel = 2;
    float ShowDelay = 0.5f;
    Core::TweenData ShowTween;

    /// The held weapon and a random locked skin of it, or nothing.
    static Offer GetSkinData();
    void Invalidate(bool andShow);
    void OnClick();
    const std::shared_ptr<Gameplay::WeaponSkinData>& OfferedSkin() const { return offeredSkin; }
    WeaponRTPreview* LivePreview() const;
    bool IsInvalidated() const { return isInvalidated; }

    void Visit(Engine::FieldVisitor& v) override;
    bool InvokeMethod(std::string_view method) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnWeaponReskinned(Gameplay::Weapon* weapon);
    void OnMapWasLoaded();
    void ReplacePreview(const Offer& offer);
    void DestroyPreview();
    void GrowIn();

    Engine::Ref<WeaponRTPreview> livePreview;
    bool isInvalidated = false;
    std::optional<Gameplay::WeaponType> offeredType;
    std::shared_ptr<Gameplay::WeaponSkinData> offeredSkin;
};

}  // namespace Classes::Impl::UI
