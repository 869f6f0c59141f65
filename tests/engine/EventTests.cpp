/*
 * Exercises an event that calls member functions, free functions and callables added under an
 * owner token. The handlers write short texts to a common log, and comparing that log shows both
 * who was called and in which order. The tests settle what counts as the same handler when
 * removing, and what a raise does when handlers change the event or throw.
 */
#include "engine/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::Event;

// Set only between SetUp and TearDown of EventTest. FreeA and FreeB use it without a check, so
// they must not be called outside that span.
std::vector<std::string>* freeLog = nullptr;
void FreeA(int value) { freeLog->push_back("freeA" + std::to_string(value)); }
void FreeB(int value) { freeLog->push_back("freeB" + std::to_string(value)); }

struct Listener {
    std::string name;
    std::vector<std::string>* log;
    void OnFirst(int value) { log->push_back(name + ".first" + std::to_string(value)); }
    void OnSecond(int value) { log->push_back(name + ".second" + std::to_string(value)); }
    void OnConst(int value) const { log->push_back(name + ".const" + std::to_string(value)); }
};

// Puts Listener at a non-zero offset, so a Derived* and its Listener* are different addresses.
struct Padding {
    virtual ~Padding() = default;
    int unused = 0;
};
// Padding comes first among the bases, which is what moves Listener away from the start of the
// object.
struct Derived : Padding, Listener {};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { freeLog = &log; }
    void TearDown() override { freeLog = nullptr; }

    // Returns the entries and empties the log, so the next check sees just what was added since.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    Event<int> event;
    Listener a{"a", &log};
    Listener b{"b", &log};
};

TEST_F(EventTest, RaiseCallsEveryKindOfHandlerInOrderOfAddition) {
    event.Raise(0);  // no handlers: nothing happens
    // Only the address serves as the token; the value is not read.
    int token = 0;
    event.Add(&a, &Listener::OnFirst);
    event.Add(&FreeA);
    event.Add(&token, [this](int v) { log.push_back("lambda" + std::to_string(v)); });
    event.Add(&b, &Listener::OnConst);
    event.Raise(7);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.first7", "freeA7", "lambda7", "b.const7"}));
}

TEST_F(EventTest, RemoveMatchesOnlyAnEqualHandler) {
    int token = 0;
    int otherToken = 0;
    event.Add(&a, &Listener::OnFirst);
    event.Add(&FreeA);
    event.Add(&token, [](int) {});

    struct Case {
        const char* what;
        std::function<bool()> remove;
    };
    // Every case differs from the stored handlers in one respect. Each must return false and leave
    // the count at 3. The object case matters because &a was added with a method, and such a
    // handler is not found by the address alone.
    const Case notEqual[] = {
        {"same method, other object", [&] { return event.Remove(&b, &Listener::OnFirst); }},
        {"same object, other method", [&] { return event.Remove(&a, &Listener::OnSecond); }},
        {"other free function", [&] { return event.Remove(&FreeB); }},
        {"other owner token", [&] { return event.Remove(&otherToken); }},
        {"object as owner token", [&] { return event.Remove(&a); }},
        {"null object", [&] { return event.Remove(static_cast<Listener*>(nullptr), &Listener::OnFirst); }},
    };
    for (const Case& c : notEqual) {
        EXPECT_FALSE(c.remove()) << c.what;
        EXPECT_EQ(event.Count(), 3u) << c.what;
    }

    EXPECT_TRUE(event.Remove(&a, &Listener::OnFirst));
    EXPECT_TRUE(event.Remove(&FreeA));
    EXPECT_TRUE(event.Remove(&token));
    EXPECT_TRUE(event.Empty());
    EXPECT_FALSE(event.Remove(&FreeA)) << "removing from an empty event";
}

TEST_F(EventTest, DuplicatesRunOncePerAdditionAndRemoveTakesTheLastOccurrence) {
    event.Add(&a, &Listener::OnFirst);
    event.Add(&b, &Listener::OnFirst);
    event.Add(&a, &Listener::OnFirst);
    event.Raise(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.first1", "b.first1", "a.first1"}));

    // Taking the last occurrence leaves a before b. Removing the first one would have turned the
    // order into b, a.
    ASSERT_TRUE(event.Remove(&a, &Listener::OnFirst));
    event.Raise(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.first2", "b.first2"}));
}

TEST_F(EventTest, OwnerTokenRemovesItsLastCallableOnly) {
    event.Add(&a, &Listener::OnFirst);
    event.Add(&a, [this](int) { log.push_back("first lambda"); });
    event.Add(&a, [this](int) { log.push_back("second lambda"); });
    // The same address serves as method target and as token here. Remove with the address alone
    // passes over the method and takes the newer of the two callables.
    ASSERT_TRUE(event.Remove(&a));
    event.Raise(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.first1", "first lambda"}));
}

TEST_F(EventTest, MemberIdentityDoesNotDependOnThePointerTypeUsed) {
    Derived derived;
    derived.name = "d";
    derived.log = &log;
    Listener* asBase = &derived;
    // If the two addresses were equal, the rest of the test would prove nothing.
    ASSERT_NE(static_cast<void*>(&derived), static_cast<void*>(asBase));

    event.Add(&derived, &Listener::OnFirst);
    event.Raise(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"d.first1"}));
    // Added through a Derived pointer and removed through a Listener pointer, so a comparison of
    // the addresses as passed in would fail. The const pointer below checks the same for
    // constness.
    EXPECT_TRUE(event.Remove(asBase, &Listener::OnFirst));
    EXPECT_TRUE(event.Empty());

    const Listener* constA = &a;
    event.Add(constA, &Listener::OnConst);
    EXPECT_TRUE(event.Remove(&a, &Listener::OnConst));
}

TEST_F(EventTest, NullTargetsAreNotAdded) {
    event.Add(static_cast<Listener*>(nullptr), &Listener::OnFirst);
    event.Add(static_cast<Event<int>::Function>(nullptr));
    event.Add(&a, Event<int>::Callback{});
    EXPECT_TRUE(event.Empty());
    // Had one of the three null targets been stored, this would try to call it.
    event.Raise(1);
}

TEST_F(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    int selfToken = 0;
    int adderToken = 0;
    event.Add(&a, &Listener::OnFirst);
    event.Add(&selfToken, [&](int) {
        log.push_back("self");
        event.Remove(&selfToken);
    });
    event.Add(&adderToken, [&](int) {
        log.push_back("adder");
        event.Remove(&b, &Listener::OnFirst);  // behind this one: still called in this raise
        event.Add(&a, &Listener::OnSecond);    // not called in this raise
        event.Remove(&adderToken);
    });
    event.Add(&b, &Listener::OnFirst);

    // The raise works on the handlers present when it began: a, self, adder and b. By its end
    // self, adder and b are removed and a's second method is added, which gives exactly the two
    // entries of the next raise.
    event.Raise(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.first1", "self", "adder", "b.first1"}));
    event.Raise(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.first2", "a.second2"}));
}

TEST_F(EventTest, HandlerExceptionStopsTheRaiseAndReachesTheRaiser) {
    int thrower = 0;
    event.Add(&a, &Listener::OnFirst);
    event.Add(&thrower, [](int v) {
        if (v == 1) throw std::runtime_error("handler failed");
    });
    event.Add(&b, &Listener::OnFirst);

    // The exception passes through Raise to the caller, so b, which stands behind the thrower, is
    // not reached. With 2 the thrower does nothing and both listeners run, so no handler was lost.
    EXPECT_THROW(event.Raise(1), std::runtime_error);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.first1"}));
    event.Raise(2);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.first2", "b.first2"})) << "the list is intact";
}

TEST_F(EventTest, ClearRemovesEverything) {
    event.Add(&a, &Listener::OnFirst);
    event.Add(&FreeA);
    EXPECT_EQ(event.Count(), 2u);
    event.Clear();
    EXPECT_TRUE(event.Empty());
    // Raising after Clear checks the effect as well as the count: nothing may reach the log.
    event.Raise(1);
    EXPECT_TRUE(log.empty());
}

TEST(EventArguments, ReferencesReachHandlersUncopied) {
    Event<std::vector<int>&, const std::string&> event;
    int token = 0;
    const std::string* seen = nullptr;
    event.Add(&token, [&](std::vector<int>& list, const std::string& text) {
        list.push_back(1);
        seen = &text;
    });
    // A second callable under the same token is allowed and does not replace the first. It gets
    // the list already changed by that one, hence {1, 2}.
    event.Add(&token, [](std::vector<int>& list, const std::string&) { list.push_back(2); });
    std::vector<int> list;
    const std::string text = "x";
    event.Raise(list, text);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    // Equal addresses prove that the handler saw the caller's own string and not a copy with the
    // same text.
    EXPECT_EQ(seen, &text);
}

}  // namespace
