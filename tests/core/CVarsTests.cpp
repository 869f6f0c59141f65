// Tuning containers publishing their variables and buttons to the debug console.
#include <gtest/gtest.h>

#include "core/CVars.h"
#include "core/GameScheduler.h"
#include "engine/console/DebugConsole.h"
#include "support/RuntimeFixture.h"

namespace TuningTest {

enum class Quality { Low, Medium, High };

}  // namespace TuningTest

// Names follow the order of the enumerators, so the two lists must change together. The macro
// stands at global scope with the full type name, which is why the namespace closes before it and
// opens again after it.
RAILSHOT_ENUM_NAMES(TuningTest::Quality, "Low", "Medium", "High");

namespace TuningTest {

using Classes::Core::CButton;
using Classes::Core::CVarDeclarations;
using Classes::Core::CVars;

// A container with one member for each kind the console can show and two it cannot: Position,
// whose type it does not display, and Jump, which needs an argument. Of ten declarations eight are
// published, the number the tests below count on.
class Box final : public Classes::Core::SingletonBehaviour<Box> {
    RAILSHOT_TYPE(Box, "TuningTest.Box")

public:
    int LevelNumber = 3;
    bool CanDeath = true;
    float Speed = 1.5f;
    double Ratio = 0.25;
    std::string Label = "box";
    Quality Mode = Quality::Medium;
    Engine::Vector3 Position{0, 0, 0};  // a type the console does not show
    int presses = 0;
    bool sawFlag = false;

    float Gain() const { return gain; }
    void SetGain(float value) { gain = value; }
    // Notes the flag during the call itself, so a test can tell that it was raised before the
    // button's method ran and not just afterwards. The flag may hold no value yet, hence ValueOr.
    void PlayMap() {
        ++presses;
        sawFlag = CButton::IsExecutingCButton.ValueOr(false);
    }
    void Jump(int) {}

    // The order of these calls is the order of the options in the console, which a test compares
    // name by name. Gain goes through its getter and setter because the field behind it is
    // private.
    static void DeclareTuning(CVarDeclarations<Box>& d) {
        d.Variable("LevelNumber", &Box::LevelNumber)
            .Variable("CanDeath", &Box::CanDeath)
            .Variable("Speed", &Box::Speed)
            .Variable("Ratio", &Box::Ratio)
            .Variable("Label", &Box::Label)
            .Variable("Mode", &Box::Mode)
            .Variable("Position", &Box::Position)
            .Property("Gain", &Box::Gain, &Box::SetGain)
            .Button("PlayMap", &Box::PlayMap)
            .Button("Jump", &Box::Jump);
    }

private:
    float gain = 2;
};

class TuningFixture : public Railshot::Testing::RuntimeFixture {
protected:
    // The console and the registry both exist before a test adds a Box, so the Box can publish
    // itself as soon as it is enabled.
    TuningFixture() {
        CVars::RegisterContainer<Box>();
        console = &runtime().Service<Engine::DebugConsole>();
        Create("CVars")->AddComponent<CVars>();
    }
    // Gives the option names of a category in console order, or an empty list when the category is
    // not there, which is how the tests see that a group was withdrawn.
    std::vector<std::string> Names(std::string_view category) {
        std::vector<std::string> names;
        for (auto& c : console->Categories())
            if (c.name == category)
                for (auto* o : c.options) names.push_back(o->name);
        return names;
    }
    const Engine::ConsoleOption& Option(const char* name) {
        const Engine::ConsoleOption* o = console->FindOption("Box", name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    Engine::DebugConsole* console;
};

TEST_F(TuningFixture, EnabledContainerPublishesItsOptionsAndButtonsByName) {
    Box* box = Create("Box")->AddComponent<Box>();
    EXPECT_TRUE(CVars::IsContainerObject(box));
    EXPECT_EQ(Names("Box"), (std::vector<std::string>{"LevelNumber", "CanDeath", "Speed", "Ratio", "Label", "Mode",
                                                       "Gain", "PlayMap"}));
    EXPECT_EQ(CVars::Instance()->Containers.size(), 1u);
    EXPECT_EQ(CVars::Instance()->Containers[0].CVars.size(), 8u);  // Position is declared but not shown
}

TEST_F(TuningFixture, OptionsReadAndWriteTheLiveObject) {
    Box* box = Create("Box")->AddComponent<Box>();
    // Values are given as console text, so each row covers both directions: the member shown as
    // text, and text parsed back into the member's type.
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    } cases[] = {{"LevelNumber", "3", "12"}, {"CanDeath", "true", "false"}, {"Speed", "1.5", "0.75"},
                 {"Ratio", "0.25", "0.125"}, {"Label", "box", "crate"},     {"Mode", "Medium", "High"},
                 {"Gain", "2", "4"}};
    for (auto& c : cases) {
        EXPECT_EQ(Option(c.name).ValueText(), c.before) << c.name;
        EXPECT_TRUE(Option(c.name).SetFromText(c.after)) << c.name;
        EXPECT_EQ(Option(c.name).ValueText(), c.after) << c.name;
    }
    // Read from the object itself, to prove that the options hold no copies of their own.
    EXPECT_EQ(box->LevelNumber, 12);
    EXPECT_FALSE(box->CanDeath);
    EXPECT_EQ(box->Mode, Quality::High);
    EXPECT_FLOAT_EQ(box->Gain(), 4);
    box->LevelNumber = 7;  // the console shows what the object holds now
    EXPECT_EQ(Option("LevelNumber").ValueText(), "7");
    // A fraction is no int and "Ultra" is no name of Quality. Refused text must leave the member
    // as it was, so LevelNumber is still 7 below.
    EXPECT_FALSE(Option("LevelNumber").SetFromText("1.5"));
    EXPECT_FALSE(Option("Mode").SetFromText("Ultra"));
    EXPECT_EQ(box->LevelNumber, 7);
}

TEST_F(TuningFixture, DisablingWithdrawsTheGroupAndEnablingPublishesItAgain) {
    Box* box = Create("Box")->AddComponent<Box>();
    // Deactivating the object disables its components, which must take the Box out of both places:
    // the console's group and the registry's container.
    box->gameObject().SetActive(false);
    EXPECT_TRUE(Names("Box").empty());
    EXPECT_TRUE(CVars::Instance()->Containers.empty());
    box->gameObject().SetActive(true);
    EXPECT_EQ(Names("Box").size(), 8u);
    // One group, not two: the earlier one must not linger beside the one published again.
    EXPECT_EQ(console->GroupCount(), 1u);
}

TEST_F(TuningFixture, ButtonsRaiseTheExecutingFlagForTwoFrames) {
    Box* box = Create("Box")->AddComponent<Box>();
    EXPECT_TRUE(Option("PlayMap").Press());
    EXPECT_EQ(box->presses, 1);
    EXPECT_TRUE(box->sawFlag);
    // The flag outlasts the press: it is still up after the first step and falls with the second,
    // so code that runs in the next frame can still see that a button caused the change.
    EXPECT_TRUE(CButton::IsExecutingCButton.ValueOr(false));
    Step();
    EXPECT_TRUE(CButton::IsExecutingCButton.ValueOr(false));
    Step();
    EXPECT_FALSE(CButton::IsExecutingCButton.ValueOr(false));
    EXPECT_EQ(console->FindOption("Box", "Jump"), nullptr);  // has a parameter
}

TEST_F(TuningFixture, TwoRegistrationsMakeTwoGroupsAndOneRemoveWithdrawsTheFirst) {
    Box* box = Create("Box")->AddComponent<Box>();
    // The same object a second time under another category. The two containers share the object,
    // so the object alone does not tell them apart.
    CVars::Add(box, "Extra");
    EXPECT_EQ(console->GroupCount(), 2u);
    EXPECT_EQ(Names("Extra").size(), 8u);
    // Takes just the first container of this object, the "Box" one made when it was enabled;
    // "Extra" moves up to index 0.
    CVars::Remove(box);
    EXPECT_EQ(console->GroupCount(), 1u);
    EXPECT_TRUE(Names("Box").empty());
    EXPECT_EQ(Names("Extra").size(), 8u);
    EXPECT_EQ(CVars::Instance()->Containers[0].Category(), "Extra");
}

TEST_F(TuningFixture, WithoutRegistryOrConsoleNothingIsPublished) {
    // Destroyed at once, so the registry is already gone when the Box is enabled. The log is
    // cleared after that, so the error count covers only what the Box does.
    Engine::DestroyImmediate(&CVars::Instance()->gameObject());
    log().Clear();
    Box* box = Create("Box")->AddComponent<Box>();
    EXPECT_FALSE(CVars::IsExist());
    EXPECT_EQ(console->GroupCount(), 0u);
    box->gameObject().SetActive(false);  // Remove without a registry does nothing
    EXPECT_EQ(log().Count(Engine::LogLevel::Error, ""), 0);
}

TEST(TuningWithoutConsole, ContainersRegisterWithoutPublishing) {
    Engine::Runtime runtime;
    Engine::Scene* scene = runtime.Scenes().CreateScene("Test");
    // The given category takes the place of the type's name, "Box".
    CVars::RegisterContainer<Box>({"Custom"});
    auto* registry = scene->CreateGameObject("CVars")->AddComponent<CVars>();
    scene->CreateGameObject("Box")->AddComponent<Box>();
    ASSERT_EQ(registry->Containers.size(), 1u);
    EXPECT_EQ(registry->Containers[0].Category(), "Custom");
    // Without a console the group is still built with all its options; it is just not shown
    // anywhere.
    ASSERT_NE(registry->Containers[0].Group, nullptr);
    EXPECT_EQ(registry->Containers[0].Group->Options().size(), 8u);
    EXPECT_EQ(runtime.FindService<Engine::DebugConsole>(), nullptr);
    // Registers Box again without a category, so that "Custom" is not the registration left
    // behind.
    CVars::RegisterContainer<Box>();
}

}  // namespace TuningTest
