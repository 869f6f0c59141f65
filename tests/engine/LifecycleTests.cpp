// Component lifecycle, activation, execution order and deferred destroy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Instantiate.h"
#include "support/RuntimeFixture.h"

using namespace Engine;

namespace {

// Points at the events list of the running LifecycleTest, or is null when no such fixture exists.
// The recorders are created by the runtime and have no link to the fixture, so they report through
// this global.
std::vector<std::string>* journal = nullptr;

class Recorder : public Component {
    RAILSHOT_TYPE(Recorder, "Tests.Recorder")
public:
    // Add() sets this after AddComponent returns. On an active object Awake and OnEnable are
    // therefore journalled as "r.", and the custom label shows from Start onwards.
    std::string label = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) {
        if (journal) journal->push_back(label + "." + what);
    }
};

class Early : public Recorder {
    RAILSHOT_TYPE(Early, "Tests.Early")
public:
    // Lower values update earlier, so -100 puts this ahead of a plain Recorder whatever the order
    // of creation.
    static constexpr int ExecutionOrder = -100;
};

class Passive : public Component {
    RAILSHOT_TYPE(Passive, "Tests.Passive")
};

struct Spawner : Component {
    RAILSHOT_TYPE(Spawner, "Tests.Spawner")
public:
    int spawned = 0;
    void Update() override {
        // The post-increment makes the first Update create the object and later ones just count.
        // Without the guard a new recorder would join every frame and spoil the expected journal.
        if (spawned++ == 0) {
            auto* r = Runtime::Current().Scenes().CreateGameObject("spawned")->AddComponent<Recorder>();
            r->label = "s";
        }
    }
};

struct Killer : Component {
    RAILSHOT_TYPE(Killer, "Tests.Killer")
public:
    static constexpr int ExecutionOrder = -10;
    // A Ref tests false once its target is destroyed, so the Updates after the kill do nothing.
    Ref<Component> victim;
    void Update() override {
        if (victim) Runtime::Current().DestroyImmediate(victim.Get());
    }
};

/// Notes how often freed memory had been given back when it was destroyed.
struct ReturnsAtDestroy : Component {
    RAILSHOT_TYPE(ReturnsAtDestroy, "Tests.ReturnsAtDestroy")
public:
    // Must be set before the component is destroyed and must outlive it, because OnDestroy writes
    // through it without a null check.
    int* seen = nullptr;
    void OnDestroy() override { *seen = Runtime::Current().FreedMemoryReturns(); }
};

class LifecycleTest : public Railshot::Testing::RuntimeFixture {
protected:
    LifecycleTest() { journal = &events; }
    // Runs before events is destroyed and before the base fixture is torn down. A callback fired
    // during that teardown finds null and skips the journal instead of writing to a dead vector.
    ~LifecycleTest() override { journal = nullptr; }
    Recorder* Add(GameObject* o, const std::string& label) {
        auto* r = o->AddComponent<Recorder>();
        r->label = label;
        return r;
    }
    std::vector<std::string> events;
};

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
    // Awake runs inside AddComponent, before the label is set.
    auto* r = Create()->AddComponent<Recorder>();
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    events.clear();
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    EXPECT_TRUE(r->HasStarted());
}

TEST_F(LifecycleTest, InactiveObjectsAreNotWokenUntilActivated) {
    GameObject* parent = Create("parent");
    parent->SetActive(false);
    GameObject* child = Create("child");
    child->SetParent(parent);
    // The component is added after the reparenting on purpose: by then the child is inactive
    // through its parent, so Awake is held back. Added earlier, it would have woken at once. The
    // delay also means the label is already "c" when Awake runs.
    Add(child, "c");
    Step();
    EXPECT_TRUE(events.empty());
    parent->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    events.clear();
    parent->SetActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag stays true throughout; only the combined state follows the parent.
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(LifecycleTest, ExecutionOrderDecidesUpdateOrder) {
    // Created first, so plain creation order would give the opposite of the expected result.
    Add(Create(), "late");
    auto* e = Create()->AddComponent<Early>();
    e->label = "early";
    events.clear();
    Step();
    std::vector<std::string> updates;
    // The dot in the pattern matters: "late.LateUpdate" contains "Update" but not ".Update", so
    // LateUpdate entries are left out.
    for (auto& s : events)
        if (s.find(".Update") != std::string::npos) updates.push_back(s);
    EXPECT_EQ(updates, (std::vector<std::string>{"early.Update", "late.Update"}));
}

TEST_F(LifecycleTest, DisabledComponentIsNotUpdatedAndStartsWhenEnabled) {
    auto* r = Add(Create(), "r");
    // Disabled before the first frame, so Start is still owed. It runs in the first Step after
    // enabling, while OnEnable fires first.
    r->SetEnabled(false);
    events.clear();
    Step();
    EXPECT_TRUE(events.empty());
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* o = Create();
    Add(o, "r");
    Ref<GameObject> ref(o);
    Step();
    events.clear();
    runtime().Destroy(o);
    EXPECT_TRUE(ref);  // still alive within this frame
    EXPECT_TRUE(o->IsDestroyPending());
    // A pending destroy does not stop the frame: the object gets its Update and LateUpdate, and
    // then OnDisable and OnDestroy.
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(events, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, ObjectsAddedDuringUpdateJoinFromTheNextFrame) {
    Create()->AddComponent<Spawner>();
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));  // no LateUpdate before its Start
    events.clear();
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"s.Start", "s.Update", "s.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAnotherDuringUpdateSkipsIt) {
    auto* victim = Add(Create(), "v");
    // Lets the victim run its Start first, so that the later journal can hold nothing but its
    // removal.
    Step();
    // The killer is created after the victim, yet its order of -10 places it earlier in the frame.
    Create()->AddComponent<Killer>()->victim = victim;
    events.clear();
    Step();  // the killer starts and runs first: the victim never updates again
    EXPECT_EQ(events, (std::vector<std::string>{"v.OnDisable", "v.OnDestroy"}));
}

TEST_F(LifecycleTest, ReferencesDieWithTheirObject) {
    GameObject* o = Create();
    auto* p = o->AddComponent<Passive>();
    Ref<Passive> component(p);
    Ref<Component> base = component;
    EXPECT_TRUE(base);
    EXPECT_EQ(RefCast<Passive>(base).Get(), p);
    // A cast to a type the object does not have gives an empty reference rather than a wrongly
    // typed one.
    EXPECT_FALSE(RefCast<Recorder>(base));
    runtime().DestroyImmediate(o);
    EXPECT_FALSE(component);
    EXPECT_FALSE(base);
    // A new object in the same slot does not revive old references.
    GameObject* other = Create();
    other->AddComponent<Passive>();
    EXPECT_FALSE(component);
}

TEST_F(LifecycleTest, UnloadingASceneDestroysItsObjectsWithCallbacks) {
    Add(Create(), "r");
    // Taken before the unload. It observes the object without keeping it alive, which is what lets
    // it turn false below.
    Ref<GameObject> o(scene().Roots().front().get());
    events.clear();
    runtime().Scenes().UnloadSceneAsync("Test");
    Step();
    EXPECT_FALSE(o);
    // Just the last entry is checked, so the test does not depend on whether the object still
    // updates in the frame of the unload.
    EXPECT_EQ(events.back(), "r.OnDestroy");
    EXPECT_EQ(runtime().Scenes().GetSceneByName("Test"), nullptr);
}

TEST_F(LifecycleTest, EndOfFrameActionsRunAfterLateUpdateAndCanWaitFrames) {
    Add(Create(), "r");
    Step();
    events.clear();
    // A count of 1 means the end of the next Step, and 2 means the end of the one after it.
    runtime().AtEndOfFrame([&] { events.push_back("end1"); }, 1);
    runtime().AtEndOfFrame([&] { events.push_back("end2"); }, 2);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"r.Update", "r.LateUpdate", "end1"}));
    events.clear();
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"r.Update", "r.LateUpdate", "end2"}));
}

TEST_F(LifecycleTest, FreedMemoryGoesBackOnceAFrameAfterItsDestroys) {
    // Starts at -1 so that an OnDestroy that never ran cannot pass for a count of 0.
    int seenAtDestroy = -1;
    GameObject* doomed = Create();
    doomed->AddComponent<ReturnsAtDestroy>()->seen = &seenAtDestroy;
    Step();
    runtime().Destroy(doomed);
    // Asked for twice on purpose: both requests are merged into one return at the end of the
    // frame.
    runtime().ReturnFreedMemoryAtEndOfFrame();
    runtime().ReturnFreedMemoryAtEndOfFrame();
    Step();
    EXPECT_EQ(seenAtDestroy, 0);  // the object was freed first
    EXPECT_EQ(runtime().FreedMemoryReturns(), 1);
    Step();
    EXPECT_EQ(runtime().FreedMemoryReturns(), 1);  // only when asked for
}

TEST_F(LifecycleTest, EndOfFrameActionOfADestroyedOwnerIsDropped) {
    GameObject* owner = Create();
    bool ran = false;
    // The wait of 2 frames outlasts the owner, which dies at the end of the first. Step(3) then
    // goes past the due frame, so a false flag means dropped and not merely late.
    runtime().AtEndOfFrame([&] { ran = true; }, 2, owner);
    runtime().Destroy(owner);
    Step(3);
    EXPECT_FALSE(ran);
}

TEST_F(LifecycleTest, ClockScalesGameTimeOnly) {
    runtime().GetClock().SetTimeScale(0.5f);
    // 60 steps make one unscaled second, so each is 1/60 s, and the scale of 0.5 turns them into
    // half a second of game time. At scale 0 game time stands still while frames go on counting,
    // 60 + 10 = 70.
    Step(60);
    EXPECT_NEAR(runtime().GetClock().time(), 0.5f, 1e-4f);
    EXPECT_NEAR(runtime().GetClock().unscaledTime(), 1.0f, 1e-4f);
    EXPECT_NEAR(runtime().GetClock().realtimeSinceStartup(), 1.0f, 1e-4f);
    runtime().GetClock().SetTimeScale(0);
    Step(10);
    EXPECT_NEAR(runtime().GetClock().time(), 0.5f, 1e-4f);
    EXPECT_EQ(runtime().GetClock().frameCount(), 70);
}

TEST_F(LifecycleTest, ReparentingKeepsOrResetsTheWorldPose) {
    GameObject* parent = Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Rotation::Euler(0, 90, 0));
    GameObject* a = Create("a");
    a->transform().SetPosition({0, 0, 5});
    a->SetParent(parent, true);
    EXPECT_TRUE(Vec::Equal(a->transform().position(), {0, 0, 5}));
    GameObject* b = Create("b");
    b->transform().SetPosition({0, 0, 5});
    // Without keeping the world pose, the old position is reread as local to the parent: (0,0,5)
    // yawed by 90 is (5,0,0), plus the parent's x of 10 gives 15.
    b->SetParent(parent, false);
    EXPECT_NEAR(b->transform().position().x, 15.0f, 1e-4f);  // local (0,0,5) turned to +x
    EXPECT_EQ(parent->FindChild("b"), b);
    // Moving the parent moves the children.
    parent->transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(b->transform().position().x, 5.0f, 1e-4f);
}

TEST_F(LifecycleTest, AnObjectCannotBecomeItsOwnDescendant) {
    GameObject* parent = Create("parent");
    GameObject* child = Create("child");
    child->SetParent(parent);
    // The call is refused and logged as one error, leaving the hierarchy as it was. Accepting it
    // would close a loop between the two objects.
    parent->SetParent(child);
    EXPECT_EQ(parent->Parent(), nullptr);
    EXPECT_EQ(log().Count(LogLevel::Error, "own descendant"), 1);
}

}  // namespace
