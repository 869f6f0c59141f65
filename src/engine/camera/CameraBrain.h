#pragma once
// Drives the camera on its object from the live virtual camera, after LateUpdate: it cuts or
// blends (ease in and out over DefaultBlendTime) when the live camera changes, and cuts when
// the live camera's previous state is not valid. With IgnoreTimeScale, blends and noise run
// on the real-time clock. Every update method runs in the frame's camera-brain phase; the
// setting is kept for game code that switches it.
#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/FrameSystem.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/camera/CameraState.h"

namespace Engine {

class VirtualCamera;

enum class BrainUpdateMethod { FixedUpdate, LateUpdate, SmartUpdate };
enum class CameraBlendStyle { Cut, EaseInOut, Linear };

class CameraBrain final : public Component {
    RAILSHOT_TYPE(CameraBrain, "Engine.CameraBrain")

public:
    BrainUpdateMethod UpdateMethod = BrainUpdateMethod::LateUpdate;
    bool IgnoreTimeScale = false;
    CameraBlendStyle DefaultBlend = CameraBlendStyle::EaseInOut;
    float DefaultBlendTime = 2;

    void Visit(FieldVisitor& v) override;

    VirtualCamera* ActiveVirtualCamera() const { return live.Get(); }
    bool IsBlending() const { return blendTime > 0 && blendElapsed < blendTime; }
    const CameraState& Output() const { return output; }

    /// One update with `deltaTime` seconds (the frame's brain phase calls this).
    void ManualUpdate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();
    Ref<VirtualCamera> live;
    CameraState output, blendFrom;
    float blendTime = 0, blendElapsed = 0;
    bool hasOutput = false;
};

/// Runs every enabled brain in the camera-brain phase (created by the first brain).
class CameraBrainSystem final : public RuntimeService, public FrameSystem {
public:
    explicit CameraBrainSystem(Runtime& runtime);
    ~CameraBrainSystem() override;
    void RunPhase(FramePhase phase, Runtime& runtime) override;

private:
    Runtime& runtime;
};

}  // namespace Engine

RAILSHOT_ENUM_NAMES(Engine::BrainUpdateMethod, "FixedUpdate", "LateUpdate", "SmartUpdate");
RAILSHOT_ENUM_NAMES(Engine::CameraBlendStyle, "Cut", "EaseInOut", "Linear");
