#pragma once
// A coin in a map, and the player's coin balance. A shot collects a coin (and goes on to what
// lies behind it): the coin flashes, then breaks into two halves that fly apart. The balance
// counts coins in units of one; every display shows units × GlobalMultiplier.
#include "core/TweenData.h"
#include "engine/PerRuntime.h"
#include "gameplay/IWeaponHitReceiver.h"
#include "gameplay/maps/MapObject.h"

namespace Engine {
class FeedbackPlayer;
class IDebugConsoleOptions;
class Rigidbody;
}  // namespace Engine

namespace Classes::Impl::Gameplay {

class Collectable final : public Maps::MapObject, public IWeaponHitReceiver {
    RAILSHOT_TYPE(Collectable, "Classes.Impl.Gameplay.Collectable")

public:
    static constexpr int GlobalMultiplier = 10;
    static constexpr const char* AmountName = "CoinsAmount";
    static constexpr const char* ConsoleCategory = "Coins";
    /// Real seconds between the two pushes on a flying half, and its life after the launch.
    static constexpr float SecondPushDelay = 0.01f;
    static constexpr float PieceLifetime = 5;

    Engine::Ref<Engine::FeedbackPlayer> ClickFeedbacks;
    Core::TweenData FadeTween{0.15f, Engine::Ease::OutQuad};
    Engine::Ref<Engine::Rigidbody> LeftPiece;
    Engine::Ref<Engine::Rigidbody> RightPiece;
    float PieceForce = 3;
    float PieceRadius = 1;

    /// The stored balance in coin units.
    static int Amount();
    static void SetAmount(int value);
    /// Adds to the balance and to this run's count.
    static void IncreaseAmount(int value);
    /// Coin units gained since the current map started loading.
    static int AmountCollectedInThisRun() { return amountCollectedInThisRun.ValueOr(0); }
    /// Debug option (of the current runtime): every coin removes itself when it starts.
    static inline constinit const Engine::PerRuntime<bool> DestroyOnStart{};

    /// Once per runtime: resets the run's count on every map load and publishes the debug option.
    static void Startup(Engine::IDebugConsoleOptions* console);

    bool IsClicked() const { return isClicked; }
    /// Collects the coin (only the first time).
    void OnClick();

    bool IsValidWeaponHit(const Engine::RaycastHit& hit, const std::vector<Engine::RaycastHit>& allHits,
                          const std::vector<IWeaponHitReceiver*>& receivedReceivers, int raycastNumber) override;
    bool OnWeaponHit(Weapon& weapon, const Engine::RaycastHit& hit, bool& blockFutherHits, int raycastNumber) override;

    void Visit(Engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    static void OnMapWillLoad(Maps::MapLoadMode) { amountCollectedInThisRun.Get() = 0; }
    void FaceCamera();
    void Flash();
    void Burst();
    void Launch(Engine::Rigidbody& piece, Engine::Vector3 from);

    static inline constinit const Engine::PerRuntime<int> amountCollectedInThisRun{};
    bool isClicked = false;
};

}  // namespace Classes::Impl::Gameplay
