// Finding components by type: the quick path for final types that name their own type info, and
// the general one for bases, interfaces and final types that inherit their type info.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "support/RuntimeFixture.h"

using namespace Engine;

namespace {

struct Plain : Component {
    RAILSHOT_TYPE(Plain, "Tests.Lookup.Plain")
};

struct Sealed final : Component {
    RAILSHOT_TYPE(Sealed, "Tests.Lookup.Sealed")
};

// Final, but its type info is its base's: only the general path may answer for it.
struct SealedPlain final : Plain {};

static_assert(Detail::OwnTypeFinal<Sealed>);
static_assert(!Detail::OwnTypeFinal<Plain>);
static_assert(!Detail::OwnTypeFinal<SealedPlain>);

using ComponentLookupTest = Railshot::Testing::RuntimeFixture;

TEST_F(ComponentLookupTest, EachTypeFindsExactlyItsOwnComponents) {
    GameObject* a = Create();
    auto* plain = a->AddComponent<Plain>();
    auto* sealed = a->AddComponent<Sealed>();
    GameObject* b = Create();
    auto* sealedPlain = b->AddComponent<SealedPlain>();

    EXPECT_EQ(a->GetComponent<Sealed>(), sealed);
    EXPECT_EQ(a->GetComponent<Plain>(), plain);
    EXPECT_EQ(a->GetComponent<SealedPlain>(), nullptr);
    EXPECT_EQ(b->GetComponent<SealedPlain>(), sealedPlain);
    EXPECT_EQ(b->GetComponent<Plain>(), sealedPlain);
    EXPECT_EQ(b->GetComponent<Sealed>(), nullptr);
    std::vector<Sealed*> sealedOnes;
    a->GetComponents(sealedOnes);
    b->GetComponents(sealedOnes);
    EXPECT_EQ(sealedOnes, std::vector<Sealed*>{sealed});
}

}  // namespace
