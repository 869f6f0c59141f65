#pragma once
// Confetti over a finished level: every piece under Root is thrown up from the bottom edge in
// a fan, spins and falls back through the screen, then the burst hides itself. It plays when a
// level is finished (and on Play); the pieces move on unscaled time, so slow motion does not
// hold them. Their throws come from a generator of their own, leaving the game's random picks
// as they were.
#include <random>
#include <vector>

#include "core/SingletonBehaviour.h"
#include "engine/Math.h"

namespace Classes::Impl::UI {

class UIConfetti final : public Core::SingletonBehaviour<UIConfetti> {
    RAILSHOT_TYPE(UIConfetti, "Classes.Impl.UI.UIConfetti")

public:
    /// Holds the pieces (each with a RectTransform); active while a burst flies.
    Engine::Ref<Engine::GameObject> Root;
    /// Seconds a burst lasts.
    float Duration = 2.5f;
    /// Canvas units per second squared pulling the pieces down.
    float Gravity = 1400;
    /// Throw speed range, canvas units per second.
    float MinSpeed = 900;
    float MaxSpeed = 1500;

    void Visit(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Play();
    bool IsPlaying() const { return playTime >= 0; }

private:
    struct Piece {
        Engine::Ref<Engine::GameObject> object;
        Engine::Vector2 position;
        Engine::Vector2 velocity;
        float spin = 0;
    };
    void OnStateChanged();
    void Stop();

    std::vector<Piece> pieces;
    std::minstd_rand random{12345};
    float playTime = -1;
};

}  // namespace Classes::Impl::UI
