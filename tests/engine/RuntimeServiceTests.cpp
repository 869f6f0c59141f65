// Services: created once on first use, found by their own type and by a base type.
#include <gtest/gtest.h>

#include "support/RuntimeFixture.h"

using namespace Engine;

namespace {

// The count is not read; the tests compare addresses, which tell a found service from a newly made
// one.
struct Counter : RuntimeService {
    explicit Counter(Runtime&) {}
    int count = 0;
};

// Adds nothing but a type of its own, so a lookup by Counter can match it as a derived service.
struct LoudCounter final : Counter {
    explicit LoudCounter(Runtime& runtime) : Counter(runtime) {}
};

using RuntimeServiceTest = Railshot::Testing::RuntimeFixture;

TEST_F(RuntimeServiceTest, AServiceIsMadeOnceAndFoundByItsOwnType) {
    Runtime& r = runtime();
    // FindService just looks and gives null, while Service makes what is missing.
    EXPECT_EQ(r.FindService<Counter>(), nullptr);
    Counter& first = r.Service<Counter>();
    EXPECT_EQ(&r.Service<Counter>(), &first);
    // The search does not go downwards: a plain Counter is no answer to a request for LoudCounter.
    EXPECT_EQ(r.FindService<LoudCounter>(), nullptr);
    LoudCounter& loud = r.AddService(std::make_unique<LoudCounter>(r));
    EXPECT_EQ(r.FindService<LoudCounter>(), &loud);
    EXPECT_EQ(r.FindService<Counter>(), &first) << "its own type wins over a derived one";
}

TEST_F(RuntimeServiceTest, ABaseTypeFindsAServiceAddedAsADerivedOne) {
    Runtime& r = runtime();
    // The runtime takes ownership; the returned reference keeps the derived type.
    LoudCounter& loud = r.AddService(std::make_unique<LoudCounter>(r));
    EXPECT_EQ(r.FindService<Counter>(), &loud);
    EXPECT_EQ(&r.Service<Counter>(), &loud) << "found, so none is made";
}

}  // namespace
