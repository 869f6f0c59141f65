#pragma once
// The game's rendering budget. The first time one is created in the process it remembers the
// screen's size as the native size and sets the render resolution; every time, it switches the
// expensive engine features as its quality level says. Low is the phone budget: the scene drawn
// at CustomResMlp of the screen's size each side, no shadows, no anti-aliasing. High (desktops)
// draws at the native size with shadows and anti-aliasing.
#include "core/CVarDeclarations.h"
#include "core/SingletonBehaviour.h"

namespace Classes::Impl::Presentation {

class QualitySetup final : public Core::SingletonBehaviour<QualitySetup> {
    RAILSHOT_TYPE(QualitySetup, "Classes.Impl.Presentation.QualitySetup")

public:
    float CustomResMlp = 0.5f;
    bool HighQuality = true;

    struct Resolution {
        int width = 0, height = 0;
        bool operator==(const Resolution&) const = default;
    };
    /// The screen size found by the first setup of the current runtime (0 x 0 before).
    static Resolution NativeResolution() { return State().native; }
    /// The native size times `factor`, each side truncated.
    static Resolution ScaledResolution(int width, int height, float factor);
    /// The resolution the game draws at now.
    static Resolution CurrentResolution() { return State().current; }

    void SetNativeResolution();
    void SetGameResolution();
    void Set1080x1350Resolution();

    void Visit(Engine::FieldVisitor& v) override;
    static void DeclareTuning(Core::CVarDeclarations<QualitySetup>& d);
    void Awake() override;

    /// Forgets the native size, as a new runtime would.
    static void ResetForNewProcess();

private:
    /// The screen cameras draw at `resolution` (scaled up to the screen).
    static void SetResolution(Resolution resolution);
    /// Shadows and anti-aliasing as the level says.
    void ApplyFeatures() const;

    struct Resolutions {
        Resolution native;
        bool nativeFound = false;
        Resolution current;
        bool operator==(const Resolutions&) const = default;
    };
    static Resolutions& State() { return resolutions.Get(); }
    static inline constinit const Engine::PerRuntime<Resolutions> resolutions{};  // of the current runtime
};

}  // namespace Classes::Impl::Presentation
