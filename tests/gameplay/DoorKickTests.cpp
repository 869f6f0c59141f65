// Which door a kick opens, and what a kick does to it: the push about the hinge by physics
// with the motion recorded, or the replay of the run's baked motion.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/DoorFixture.h"
#include "gameplay/Events.h"
#include "gameplay/IKickHitReceiver.h"
#include "gameplay/KickResolver.h"

using namespace Classes::Impl::Gameplay;

namespace {

/// Counts the kicks that land on its object.
class KickCounter final : public Engine::Component, public IKickHitReceiver {
    RAILSHOT_TYPE(KickCounter, "Tests.KickCounter")
public:
    void OnKickHit(IKick&) override { ++kicks; }
    int kicks = 0;
};

class DoorKickTest : public GameplayTests::DoorFixture {
protected:
    DoorKickTest() {
        Engine::TypeRegistry::Register(Engine::TypeInfoOf<KickCounter>());
        // The handler is registered under this fixture's address and captures it, so the
        // destructor has to remove it or a later kick would call into a dead object. A null door
        // is stored as "null" and so shows up in the comparisons.
        Events::DoorKicked.Add(this, [this](Door* door) { kicked.push_back(door ? door->Guid() : "null"); });
    }
    ~DoorKickTest() override { Events::DoorKicked.Remove(this); }

    /// A playback run holding `motions`, with its clock started.
    std::shared_ptr<RecordAsset> RunWith(std::vector<DoorBakedMotion> motions) {
        auto run = Run({0, 30});
        run->Timeline.DoorsMotions = std::move(motions);
        return run;
    }
    /// Where the hinge pin of a door kicked along +z stands: on the leaf's far face (half its
    /// thickness from the Hinge child).
    static Engine::Vector3 PinPoint(const Door& door) {
        // The leaf is 0.12 thick and centred on the hinge's z, hence 0.06. The result is a world
        // point, so values taken before and after a swing can be compared.
        return door.gameObject().FindChild(Door::HingeName)->transform().TransformPoint({0, 0, 0.06f});
    }

    std::vector<std::string> kicked;
};

TEST_F(DoorKickTest, TheSearchReachDependsOnTheAttemptOnDoorsBehindAndOnTheMapsDrunkness) {
    // The player stands at the origin looking along +z; the kick reaches 1 unit. Doors are
    // listed in scene order; results are indices into them (-1: none).
    const struct {
        const char* what;
        std::vector<Engine::Vector3> doors;
        // At 0.2 one reach serves both attempts and both directions: a door at 0.85 is found and
        // one at 0.9 is not, and one 0.8 behind is found too. At 0.1 the ordinary rules still
        // hold, so a door at 1.5 is found.
        float drunkness;
        // With false, a search that finds nothing within the plain radius goes on to the wider
        // one, so a lone door at 1.5 gives 0 in both columns. With a second door at (0.5, 0, 0.7),
        // about 0.86 away, the plain radius already yields door 1, while starting with the wider
        // reach yields door 0.
        int first;   // GetKickDoor(kick, false): first attempt, then the second
        int second;  // GetKickDoor(kick, true)
    } cases[] = {
        {"within the radius", {{0, 0, 0.9f}}, 0, 0, 0},
        {"1.5x only on the second attempt: the nearer door wins the first", {{0, 0, 1.5f}, {0.5f, 0, 0.7f}}, 0, 1, 0},
        {"1.5x alone is found by the retry", {{0, 0, 1.5f}}, 0, 0, 0},
        {"2.5x never", {{0, 0, 2.5f}}, 0, -1, -1},
        {"behind within 0.2x", {{0, 0, -0.15f}}, 0, 0, 0},
        {"behind beyond 0.2x on both attempts", {{0, 0, -0.3f}}, 0, -1, -1},
        {"drunk: within 0.867x", {{0, 0, 0.85f}}, 0.2f, 0, 0},
        {"drunk: beyond 0.867x on both attempts", {{0, 0, 0.9f}}, 0.2f, -1, -1},
        {"drunk: behind is searched as far", {{0, 0, -0.8f}}, 0.2f, 0, 0},
        {"slightly drunk maps search as usual", {{0, 0, 1.5f}}, 0.1f, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> names;
        for (size_t i = 0; i < c.doors.size(); ++i) {
            names.push_back("Door" + std::to_string(i));
            AddDoor(names.back(), c.doors[i]);
        }
        Load();
        // Set after Load, because the search runs on the loaded copy of the map and not on the
        // template.
        Map::Loaded()->Drunkness = c.drunkness;
        auto index = [&](Door* found) {
            for (size_t i = 0; i < names.size(); ++i)
                if (found == LoadedDoor(names[i])) return static_cast<int>(i);
            // 99 stands for a door that is none of this case's, which no case expects, so it fails
            // the comparison instead of passing for "none".
            return found ? 99 : -1;
        };
        EXPECT_EQ(index(Door::GetKickDoor(*kick, false)), c.first);
        EXPECT_EQ(index(Door::GetKickDoor(*kick, true)), c.second);
        // The template and the scene outlive a case. Load makes a new player each time, and doors
        // left in the template would be copied into the next case's map and found there.
        Engine::DestroyImmediate(&player->gameObject());
        for (const std::string& name : names) Engine::DestroyImmediate(templateRoot->FindChild(name));
    }
}

TEST_F(DoorKickTest, InPlaybackTheBakedMotionNamesTheDoorAtAnyDistance) {
    AddDoor("Near", {0, 0, 0.5f});
    AddDoor("Far", {0, 0, 40});
    // Far is 40 units away with a kick radius of 1, and Near is well inside it at 0.5, so only the
    // motion's DoorId can lead to Far.
    Load(RunWith({Motion("guid-Far", {0, 0, 40}, 10, 5)}));
    const DoorBakedMotion* motion = playback->RecordAsset->Timeline.FindDoorMotion("guid-Far");
    kick->DoKick(motion);
    EXPECT_EQ(kicked, (std::vector<std::string>{"guid-Far"}));
    EXPECT_FALSE(LoadedDoor("Near")->IsKicked());
    ASSERT_NE(LoadedDoor("Far")->Read(), nullptr);
    // A door either replays or records: with a motion to read there is nothing to write, and the
    // leaf stays kinematic so that physics does not push it off the baked poses.
    EXPECT_EQ(LoadedDoor("Far")->Write(), nullptr);
    EXPECT_TRUE(LoadedDoor("Far")->LeafBody()->isKinematic());
}

TEST_F(DoorKickTest, AMotionNamingNoDoorFindsNoneAndTheKickHitsTheReceiversAroundTheFoot) {
    AddDoor("Near", {0, 0, 0.5f});
    Engine::GameObject* barrel = scene->CreateGameObject("Barrel");
    // About 0.42 from the player, inside the radius of 1. The barrel is created in the scene and
    // not in the template, so the counter pointer is the live object and not the source of a copy.
    barrel->transform().SetPosition({0.3f, 0, 0.3f});
    barrel->AddComponent<Engine::BoxCollider>();
    auto* counter = barrel->AddComponent<KickCounter>();
    Load(RunWith({Motion("guid-elsewhere", {0, 0, 0}, 3, 1)}));
    // A motion whose door is not in the map does not fall back to the search by distance: Near
    // stays closed although it is in reach, and the kick goes to the receivers instead.
    kick->DoKick(&playback->RecordAsset->Timeline.DoorsMotions.front());
    EXPECT_TRUE(kicked.empty());
    EXPECT_FALSE(LoadedDoor("Near")->IsKicked());
    EXPECT_EQ(counter->kicks, 1);

    kick->DoKick(nullptr);  // an ordinary kick opens the near door and spares the barrel
    EXPECT_EQ(kicked, (std::vector<std::string>{"guid-Near"}));
    EXPECT_EQ(counter->kicks, 1);
}

TEST_F(DoorKickTest, AKickedDoorSwingsAboutItsHingeAwayFromTheKickerAndIsRecorded) {
    AddRoomAround(1.2f);
    AddDoor("Door", {0, 0, 1.2f});
    Load(nullptr, 1.6f);
    Door* door = LoadedDoor("Door");
    // Taken before the kick, since the door's own origin moves as it swings and only the pin
    // should stay in place.
    const Engine::Vector3 pin = PinPoint(*door);
    kick->DoKick(nullptr);
    ASSERT_NE(door->Write(), nullptr);
    EXPECT_EQ(door->Write()->DoorId, "guid-Door");
    EXPECT_EQ(door->Read(), nullptr);
    EXPECT_FALSE(door->LeafBody()->isKinematic());
    EXPECT_TRUE(door->gameObject().CompareTag(Door::KickedTag));
    EXPECT_TRUE(door->gameObject().FindChild("Hinge/Leaf")->CompareTag(Door::KickedTag));
    StepSeconds(1);
    // AddDoor leaves the door unrotated, so the angle from the identity is the angle it has
    // opened.
    const float opened = Engine::Rotation::Angle(door->transform().rotation(), Engine::QuatIdentity());
    EXPECT_GT(opened, 80) << "the push turns the leaf";
    EXPECT_LT(opened, door->HingeLimit + 1) << "up to the limit";
    EXPECT_LT(Engine::Vec::Distance(PinPoint(*door), pin), 0.02f) << "about the hinge";
    // The free edge has moved away from the player (along +z).
    const Engine::Vector3 freeEdge = door->gameObject().FindChild("Hinge/Leaf")->transform().TransformPoint({0.5f, 0, 0});
    // Local x 0.5 is the leaf's edge away from the hinge. Closed, it lies at z 1.2, so passing 1.7
    // means it has moved more than half a unit away from the player.
    EXPECT_GT(freeEdge.z, 1.2f + 0.5f);
    const auto& frames = door->Write()->Frames;
    ASSERT_GT(frames.size(), 30u);
    for (size_t i = 1; i < frames.size(); ++i) ASSERT_GT(frames[i].Time, frames[i - 1].Time);
    // The last frame equals the current pose exactly, which shows that after one second the door
    // is still recording and stores the pose it ends each step with.
    EXPECT_EQ(frames.back().Position, door->transform().position());
    EXPECT_EQ(frames.back().Rotation, door->transform().rotation());
}

TEST_F(DoorKickTest, RecordingStopsAfterFiveSecondsOrWhenTheLeafFallsAsleep) {
    AddDoor("Long", {0, 0, 0.5f});
    AddDoor("Sleepy", {0, 0, 20});
    Load();
    Door* longDoor = LoadedDoor("Long");
    Door* sleepy = LoadedDoor("Sleepy");
    // Without angular drag this leaf is not damped to rest early, so the time limit and not sleep
    // should end its recording.
    longDoor->LeafAngularDrag = 0;
    kick->DoKick(nullptr);
    // The leg is a child of the player and moves along with it, which puts Sleepy 0.5 in front of
    // the second kick and leaves Long far behind.
    player->transform().SetPosition({0, 0, 19.5f});
    kick->DoKick(nullptr);
    ASSERT_TRUE(sleepy->IsKicked());
    StepSeconds(0.5f);
    sleepy->LeafBody()->Sleep();
    // Counted right after the leaf is put to sleep; another half second must not add a frame.
    const size_t asleepAt = sleepy->Write()->Frames.size();
    StepSeconds(0.5f);
    EXPECT_EQ(sleepy->Write()->Frames.size(), asleepAt);
    // Seven seconds have now passed since the first kick, well beyond the limit. The last frame
    // must lie less than 0.05 seconds before RecordTime, so recording neither overran nor stopped
    // early.
    StepSeconds(6);
    const auto& frames = longDoor->Write()->Frames;
    ASSERT_FALSE(frames.empty());
    EXPECT_LT(frames.back().Time, Door::RecordTime);
    EXPECT_GT(frames.back().Time, Door::RecordTime - 0.05f);
}

TEST_F(DoorKickTest, TheFinalDoorIsPushedByPhysicsEvenWithABakedMotionInPlayback) {
    AddDoor("Exit", {0, 0, 30}, true);
    Load(RunWith({Motion("guid-Exit", {0, 0, 30}, 10, 5)}));
    Door* exit = LoadedDoor("Exit");
    kick->DoKick(&playback->RecordAsset->Timeline.DoorsMotions.front());
    EXPECT_EQ(kicked, (std::vector<std::string>{"guid-Exit"}));
    EXPECT_EQ(exit->Read(), nullptr);
    ASSERT_NE(exit->Write(), nullptr);
    EXPECT_FALSE(exit->LeafBody()->isKinematic());
    StepSeconds(0.5f);
    // The baked motion would itself end at 45 degrees (frame 9 times 5), so this angle only shows
    // that the door moved. The null Read and the leaf that is not kinematic tell physics from a
    // replay.
    EXPECT_GT(Engine::Rotation::Angle(exit->transform().rotation(), Engine::QuatIdentity()), 10);
}

TEST_F(DoorKickTest, TheConnectedLeafReplaysItsOwnMotionSilently) {
    AddDoor("Left", {-0.8f, 0, 20});
    AddDoor("Right", {0.8f, 0, 20});
    Load(RunWith({Motion("guid-Left", {-0.8f, 0, 20}, 10, 5), Motion("guid-Right", {0.8f, 0, 20}, 10, -5)}));
    Door* left = LoadedDoor("Left");
    Door* right = LoadedDoor("Right");
    // The link is set on the left door only. Kicking Left also opens Right, which is announced
    // second and takes the motion with its own guid, turning the other way.
    left->ConnectedDoor = right;
    // One second of sound (44100 samples at 44100 a second), so it is still playing when checked
    // right after the kick.
    auto sound = Engine::AudioClip::FromSamples(std::vector<float>(44100, 0.1f), 1, 44100);
    for (Door* d : {left, right}) {
        auto* source = d->gameObject().AddComponent<Engine::AudioSource>();
        source->Clip = sound;
        // Without this a source could be playing for a reason other than the kick.
        source->PlayOnAwake = false;
        d->PushAudioSource = source;
    }
    kick->DoKick(&playback->RecordAsset->Timeline.DoorsMotions.front());
    EXPECT_EQ(kicked, (std::vector<std::string>{"guid-Left", "guid-Right"}));
    ASSERT_NE(right->Read(), nullptr);
    EXPECT_EQ(right->Read()->DoorId, "guid-Right");
    EXPECT_TRUE(left->PushAudioSource->isPlaying());
    EXPECT_FALSE(right->PushAudioSource->isPlaying());
    StepSeconds(0.5f);
    // Ten frames end at 9/60 = 0.15 seconds, so after half a second the replay has run out and the
    // door rests on its last frame.
    EXPECT_EQ(right->transform().rotation(), right->Read()->Frames.back().Rotation);
}

TEST_F(DoorKickTest, AFakeKickAnnouncesTheDoorWithoutOpeningIt) {
    AddDoor("Door", {0, 0, 0.5f});
    Load();
    Door* door = LoadedDoor("Door");
    door->InvokeFakeKickEvent();
    EXPECT_EQ(kicked, (std::vector<std::string>{"guid-Door"}));
    EXPECT_FALSE(door->IsKicked());
    EXPECT_TRUE(door->LeafBody()->isKinematic());
}

TEST_F(DoorKickTest, ASetUpClosesAKickedDoorAgain) {
    AddDoor("Door", {0, 0, 0.5f});
    Load();
    Door* door = LoadedDoor("Door");
    const Engine::Vector3 position = door->transform().position();
    kick->DoKick(nullptr);
    StepSeconds(0.5f);
    ASSERT_GT(Engine::Rotation::Angle(door->transform().rotation(), Engine::QuatIdentity()), 10);
    // Called straight on the open door. It must also drop the recorded motion, or the door would
    // still count as having one from the earlier attempt.
    door->OnMapLoaded(Maps::MapLoadMode::Restarted);
    EXPECT_TRUE(door->LeafBody()->isKinematic());
    EXPECT_EQ(door->Write(), nullptr);
    EXPECT_FALSE(door->IsKicked());
    EXPECT_EQ(door->transform().position(), position);
    // The angle is checked only after more steps, so that speed left over from the swing would
    // show as a door drifting open again.
    StepSeconds(0.2f);
    EXPECT_LT(Engine::Rotation::Angle(door->transform().rotation(), Engine::QuatIdentity()), 0.01f);
    EXPECT_EQ(Door::GetKickDoor(*kick, false), door) << "closed doors can be kicked again";
}

TEST_F(DoorKickTest, TheLeafIgnoresItsParentsCollidersAndTheListedOnes) {
    Engine::GameObject* frame = scene->CreateGameObject("Frame");
    frame->SetParent(templateRoot, false);
    frame->AddComponent<Engine::BoxCollider>();
    AddDoor("Door", {0, 0, 0.5f})->SetParent(frame, false);
    Engine::GameObject* post = Box(templateRoot, "Post", {-1, 1, 0.5f}, {0.2f, 2, 0.2f});
    Box(templateRoot, "Other", {1, 1, 0.5f}, {0.2f, 2, 0.2f});
    // The settings are changed on the template's door, because every Load makes a fresh copy from
    // it.
    Door* authored = frame->FindChild("Door")->GetComponent<Door>();
    // The list names the template's post, yet the checks look at the loaded Post, so copying the
    // map has to turn the reference to the copied collider.
    authored->IgnoreCollisionColliders = {post->GetComponent<Engine::BoxCollider>()};
    const struct {
        bool keepParent, custom;
        // Whether each collider is expected to be ignored. The two switches are independent: the
        // frame is ignored unless keepParent is set, and the post only when custom is set.
        bool frame, post;
    } cases[] = {{false, false, true, false}, {true, true, false, true}, {false, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "keep parent " << c.keepParent << ", custom " << c.custom);
        authored->KeepParentCollisions = c.keepParent;
        authored->CustomIgnoreCollisionColliders = c.custom;
        Load();
        Engine::GameObject& map = Map::Loaded()->gameObject();
        auto collider = [&](const char* path) { return map.FindChild(path)->GetComponent<Engine::Collider>(); };
        Engine::Collider* leaf = collider("Frame/Door/Hinge/Leaf");
        EXPECT_EQ(Engine::Physics::GetIgnoreCollision(*leaf, *collider("Frame")), c.frame);
        EXPECT_EQ(Engine::Physics::GetIgnoreCollision(*leaf, *collider("Post")), c.post);
        EXPECT_FALSE(Engine::Physics::GetIgnoreCollision(*leaf, *collider("Other")));
        Engine::DestroyImmediate(&player->gameObject());
    }
}

}  // namespace
