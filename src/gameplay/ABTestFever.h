#pragma once
// The fever variant: burning enemies and hands, and kill texts, are shown only while the remote
// value "ab_fever" is "on". Read when the component wakes (if the remote configuration is
// ready then) and every time new remote values arrive.
#include "core/SingletonBehaviour.h"

namespace Classes::Impl::Gameplay {

class ABTestFever final : public Core::SingletonBehaviour<ABTestFever> {
    RAILSHOT_TYPE(ABTestFever, "Classes.Impl.Gameplay.ABTestFever")

public:
    static constexpr const char* RemoteKey = "ab_fever";

    bool FeverOn = false;

    /// Fever mode of the scene's ABTestFever; off without one.
    static bool IsFeverOn() { return IsExist() && Instance()->FeverOn; }
    void ReadRemoteValue();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Classes::Impl::Gameplay
