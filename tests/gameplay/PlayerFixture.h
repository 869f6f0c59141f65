#pragma once
// A player character built in code on a headless runtime: the playback controller, a camera
// pivot with the virtual camera, and a run made of frames and events given by each test.
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/KinematicCharacterMotor.h"
#include "gameplay/CameraBobber.h"
#include "gameplay/GameFixture.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/PlayerRealtimeController.h"
#include "gameplay/RecordAsset.h"
#include "gameplay/Slowmotion.h"

namespace GameplayTests {

class PlayerFixture : public GameFixture {
protected:
    using Player = Classes::Impl::Gameplay::Player;
    using Playback = Classes::Impl::Gameplay::PlayerPlaybackController;
    using RecordAsset = Classes::Impl::Gameplay::RecordAsset;
    using RecordFrame = Classes::Impl::Gameplay::RecordFrame;
    using RecordEvent = Classes::Impl::Gameplay::RecordEvent;
    using RecordEventType = Classes::Impl::Gameplay::RecordEventType;

    PlayerFixture() {
        StartRuntime();
        slowmotion = scene->CreateGameObject("Slowmotion")->AddComponent<Classes::Impl::Gameplay::Slowmotion>();
    }

    /// A frame at `time` standing at (0, 0, z) and looking along +z turned by `yaw` degrees.
    static RecordFrame Frame(int index, float time, float z, float yaw = 0) {
        RecordFrame f;
        f.Index = index;
        f.Time = time;
        f.Position = {0, 0, z};
        f.Rotation = Engine::Rotation::Euler(0, yaw, 0);
        f.CameraRotation = Engine::Rotation::Euler(0, yaw, 0);
        f.CameraOffset = {0, 1.6f, 0};
        return f;
    }
    static RecordEvent Event(float time, RecordEventType type, std::vector<float> data = {}, std::string payload = {}) {
        RecordEvent e;
        e.Time = time;
        e.Type = type;
        if (!data.empty()) e.Data = std::move(data);
        if (!payload.empty()) e.PayloadId = std::move(payload);
        return e;
    }
    /// A run with frames at the given times (frame i at z = i) and the given events.
    static std::shared_ptr<RecordAsset> Run(const std::vector<float>& times, std::vector<RecordEvent> events = {}) {
        auto run = std::make_shared<RecordAsset>();
        for (size_t i = 0; i < times.size(); ++i)
            run->Timeline.Frames.push_back(Frame(static_cast<int>(i), times[i], static_cast<float>(i)));
        run->Timeline.Events = std::move(events);
        run->Timeline.HasStartWeapon = true;
        run->Timeline.Version = 1;
        return run;
    }

    /// The character with `run`, woken and set up as a map load does; `withMotor` gives it the
    /// kinematic motor and capsule of the built characters.
    Player* MakePlayer(std::shared_ptr<RecordAsset> run, bool withMotor = false) {
        Engine::GameObject* go = scene->CreateGameObject("Player");
        go->SetActive(false);
        if (withMotor) {
            go->AddComponent<Engine::KinematicCharacterMotor>();
            auto* capsule = go->AddComponent<Engine::CapsuleCollider>();
            capsule->SetCenter({0, 0.9f, 0});
            capsule->SetRadius(0.3f);
            capsule->SetHeight(1.8f);
        }
        playback = go->AddComponent<Playback>();
        playback->RecordAsset = std::move(run);
        playback->PositionSmooth = playback->RotationSmooth = playback->CameraRotationSmooth = 0.1f;
        go->AddComponent<Classes::Impl::Gameplay::PlayerRealtimeController>();
        Engine::GameObject* pivot = scene->CreateGameObject("CameraPivot");
        pivot->SetParent(go, false);
        pivot->transform().SetLocalPosition({0, 1.6f, 0});
        Engine::GameObject* bobber = scene->CreateGameObject("Bobber");
        bobber->SetParent(pivot, false);
        Engine::GameObject* camera = scene->CreateGameObject("VirtualCamera");
        camera->SetParent(bobber, false);
        player = go->AddComponent<Player>();
        player->CameraPivot = &pivot->transform();
        player->CameraBobber = bobber->AddComponent<Classes::Impl::Gameplay::CameraBobber>();
        player->VirtualCamera = camera->AddComponent<Engine::VirtualCamera>();
        go->SetActive(true);
        player->OnMapLoaded(Classes::Impl::Gameplay::Maps::MapLoadMode::Instantiated);
        return player;
    }

    Classes::Impl::Gameplay::Slowmotion* slowmotion = nullptr;
    Player* player = nullptr;
    Playback* playback = nullptr;
};

}  // namespace GameplayTests
