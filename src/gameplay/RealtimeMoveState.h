#pragma once
// A special move of the recording character (a slide, a wall run, an authored custom move),
// entered and left through map triggers. While it is current it changes the walking speed,
// gravity, camera offset, roll, bobbing and noise; `PlayerRealtimeController::SpecialState`
// names this type.
#include "engine/EnumNames.h"
#include "engine/FieldVisitor.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "gameplay/CameraBobberParams.h"
#include "gameplay/CameraNoiseParams.h"
#include "gameplay/Usable.h"

namespace Classes::Impl::Gameplay {

enum class SpecialStateType { Slide = 0, WallRunLeft = 1, WallRunRight = 2, Custom = 3 };

struct RealtimeMoveState {
    /// Smoothing times in seconds; the rotation time applies to the roll.
    struct Smoothing {
        float PositionSmooth = 0;
        float RotationSmooth = 0;
        float SpeedMlpSmooth = 0;

        void Visit(Engine::FieldVisitor& v) {
            v("PositionSmooth", PositionSmooth);
            v("RotationSmooth", RotationSmooth);
            v("SpeedMlpSmooth", SpeedMlpSmooth);
        }
    };

    SpecialStateType Type = SpecialStateType::Slide;
    /// Input still steers; otherwise the input and the heading of the moment of entry stay.
    bool CanControl = false;
    Engine::Vector3 CameraPositionOffset{0, 0, 0};
    /// Degrees of roll added to the camera.
    float CameraDutch = 0;
    /// Factor on the walking speed.
    float SpeedMlp = 1;
    bool HasCustomBobbing = false;
    CameraBobberParams CustomBobbing;
    bool HasCustomNoise = false;
    CameraNoiseParams CustomNoise;
    /// Moves as if grounded while in the air.
    bool NoGravity = false;
    /// On entry the camera pivot turns to face this transform's forward.
    bool HasCustomCameraDirection = false;
    Engine::Ref<Engine::Transform> CustomCameraDirection;
    /// Hides the weapon on entry and shows it on exit.
    bool HideWeapon = false;
    /// Custom states: used on entry.
    Engine::Ref<Usable> UseOnEnter;
    Smoothing InSmoothing;
    Smoothing OutSmoothing;

    bool IsCustom() const { return Type == SpecialStateType::Custom; }

    void Visit(Engine::FieldVisitor& v) {
        v("Type", Type);
        v("CanControl", CanControl);
        v("CameraPositionOffset", CameraPositionOffset);
        v("CameraDutch", CameraDutch);
        v("SpeedMlp", SpeedMlp);
        v("HasCustomBobbing", HasCustomBobbing);
        v("CustomBobbing", CustomBobbing);
        v("HasCustomNoise", HasCustomNoise);
        v("CustomNoise", CustomNoise);
        v("NoGravity", NoGravity);
        v("HasCustomCameraDirection", HasCustomCameraDirection);
        v("CustomCameraDirection", CustomCameraDirection);
        v("HideWeapon", HideWeapon);
        v("UseOnEnter", UseOnEnter);
        v("InSmoothing", InSmoothing);
        v("OutSmoothing", OutSmoothing);
    }
};

}  // namespace Classes::Impl::Gameplay

RAILSHOT_ENUM_NAMES(Classes::Impl::Gameplay::SpecialStateType, "Slide", "WallRunLeft", "WallRunRight", "Custom");
