// Copies of object trees: fields copied, inner references remapped, outer ones kept.
#include <gtest/gtest.h>

#include "engine/Instantiate.h"
#include "support/RuntimeFixture.h"

using namespace Engine;

namespace {

// A plain struct, not a component: it is copied by the visitor descending into its own Visit,
// which covers nested values and a vector of numbers.
struct Settings {
    float speed = 1;
    std::vector<int> steps;
    void Visit(FieldVisitor& v) {
        v("speed", speed);
        v("steps", steps);
    }
};

enum class Mode { Idle, Run };

// The component under test, with one field for each kind of value a copy has to handle: number,
// enum, nested struct, single references and a list of references. The woken counter is left out
// of Visit on purpose of the checks: it counts the Awake calls of its own instance and is not
// carried over to a copy.
class Linked : public Component {
    RAILSHOT_TYPE(Linked, "Tests.Linked")
public:
    int woken = 0;
    int value = 0;
    Mode mode = Mode::Idle;
    Settings settings;
    Ref<GameObject> target;
    Ref<Linked> peer;
    std::vector<Ref<Transform>> points;
    void Awake() override { ++woken; }
    void Visit(FieldVisitor& v) override {
        v("value", value);
        v("mode", mode);
        v("settings", settings);
        v("target", target);
        v("peer", peer);
        v("points", points);
    }
};

}  // namespace

// Stands at global scope, so the unnamed namespace is closed before it and opened again after it.
// The names follow the order of the enumerators.
RAILSHOT_ENUM_NAMES(Mode, "Idle", "Run");

namespace {

using InstantiateTest = Railshot::Testing::RuntimeFixture;

TEST_F(InstantiateTest, CopiesFieldsAndRemapsInnerReferences) {
    GameObject* outside = Create("outside");
    GameObject* root = Create("root");
    GameObject* child = Create("child");
    child->SetParent(root, false);
    child->transform().SetLocalPosition({1, 2, 3});
    auto* a = root->AddComponent<Linked>();
    auto* b = child->AddComponent<Linked>();
    a->value = 7;
    a->mode = Mode::Run;
    a->settings = {2.5f, {1, 2, 3}};
    a->target = outside;
    // Together with the line setting b's peer this forms a cycle between parent and child, so a
    // reference can point at an object that comes later in the tree as well as at an earlier one.
    a->peer = b;
    // One list mixes an inner and an outer reference, so each element has to be decided
    // separately.
    a->points = {&child->transform(), &outside->transform()};
    b->peer = a;

    GameObject* copy = Instantiate(*root);
    EXPECT_EQ(copy->Name(), "root(Clone)");
    auto* ca = copy->GetComponent<Linked>();
    GameObject* cchild = copy->FindChild("child");
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cchild, nullptr);
    auto* cb = cchild->GetComponent<Linked>();
    EXPECT_EQ(ca->value, 7);
    EXPECT_EQ(ca->mode, Mode::Run);
    EXPECT_EQ(ca->settings.speed, 2.5f);
    EXPECT_EQ(ca->settings.steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ca->target.Get(), outside);       // outside the tree: kept
    EXPECT_EQ(ca->peer.Get(), cb);              // inside: remapped
    EXPECT_EQ(cb->peer.Get(), ca);
    EXPECT_EQ(ca->points[0].Get(), &cchild->transform());
    EXPECT_EQ(ca->points[1].Get(), &outside->transform());
    EXPECT_TRUE(Vec::Equal(cchild->transform().localPosition(), {1, 2, 3}));
    // Exactly one Awake on each copy; had the source's count been copied as well, this would be 2.
    EXPECT_EQ(ca->woken, 1);
    EXPECT_EQ(cb->woken, 1);
}

// A tree far larger than one table's first size, its references chained through it, one to an
// object destroyed before the copy (its handle's slot may be in use again by then).
TEST_F(InstantiateTest, LargeTreesRemapEveryInnerReferenceAndKeepDeadOnesDead) {
    constexpr int Count = 700;
    GameObject* gone = Create("gone");
    Ref<GameObject> dead(gone);
    // From here on the reference is dead, while its handle still carries the old slot.
    DestroyImmediate(gone);
    GameObject* reused = Create("reused");  // may take the freed slot
    GameObject* root = Create("root");
    std::vector<Linked*> links;
    for (int i = 0; i < Count; ++i) {
        GameObject* child = Create("child");
        child->SetParent(root, false);
        Linked* link = child->AddComponent<Linked>();
        link->value = i;
        // Odd children hold the dead reference and even ones the live object outside the tree. If
        // a copy looked only at the slot, an odd child could come out pointing at the reused
        // object.
        link->target = i % 2 ? dead : Ref<GameObject>(reused);
        if (!links.empty()) link->peer = links.back();
        links.push_back(link);
    }

    GameObject* copy = Instantiate(*root);
    // Stops here on a wrong count, because the loop below indexes the children up to Count.
    ASSERT_EQ(copy->ChildCount(), size_t(Count));
    for (int i = 0; i < Count; ++i) {
        SCOPED_TRACE(i);
        auto* link = copy->Child(size_t(i))->GetComponent<Linked>();
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->value, i);
        EXPECT_EQ(link->target.Get(), i % 2 ? nullptr : reused);
        // Child 0 had no predecessor when the chain was built, so its copy has a null peer; child
        // 5 must point at the copied child 4, not at the original.
        Linked* expectedPeer = i ? copy->Child(size_t(i - 1))->GetComponent<Linked>() : nullptr;
        EXPECT_EQ(link->peer.Get(), expectedPeer);
    }
}

TEST_F(InstantiateTest, AnInactiveSourceGivesAnInactiveCopyThatWakesWhenActivated) {
    GameObject* root = Create("root");
    auto* a = root->AddComponent<Linked>();
    // Switched off only after the component was added, so the source has already had its one
    // Awake, which the check on a relies on.
    root->SetActive(false);
    GameObject* copy = Instantiate(*root, {5, 0, 0}, QuatIdentity());
    auto* ca = copy->GetComponent<Linked>();
    // Making the copy must not wake it; Awake waits for the activation below.
    EXPECT_EQ(ca->woken, 0);
    copy->SetActive(true);
    EXPECT_EQ(ca->woken, 1);
    EXPECT_EQ(a->woken, 1);
    EXPECT_TRUE(Vec::Equal(copy->transform().position(), {5, 0, 0}));
}

}  // namespace
