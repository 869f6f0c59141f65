// The burning hands: from a headshot streak of BurnFXMinHeadshots the gloves burn, until the
// streak ends; the flames show only in fever mode with burn effects allowed.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "gameplay/ABTestFever.h"
#include "gameplay/EnemyDamageFixture.h"
#include "presentation/MeshFireEffect.h"
#include "presentation/Performance.h"
#include "services/sdk/RemoteConfig.h"
#include "ui/UIKillText.h"

namespace GameplayTests {
namespace {

using Classes::Impl::Gameplay::ABTestFever;
using Classes::Impl::Presentation::MeshFireEffect;
using Classes::Impl::SDK::RemoteConfig;
using Classes::Impl::UI::UIKillText;

// The weapon gets four burnable details in a fixed order that the tests index: glove 0, sleeve 1,
// hidden glove 2 and bare arm 3.
class WeaponBurningTest : public EnemyDamageFixture {
protected:
    // The prefab is written in the constructor because GoogleTest runs it before SetUp(), where
    // the prefab is loaded.
    WeaponBurningTest() {
        WriteResource("Effects/HandsFire", R"({"object": {"name": "HandsFire", "components": [
                          {"type": "MeshFireEffect"}, {"type": "ParticleSystem", "fields": {"Looping": true}}]}})");
    }

    void SetUp() override {
        // The streak is static and outlives a fixture, so it is reset before and after each test;
        // otherwise kills from one test would count in the next.
        UIKillText::ResetHeadshotSequence();
        EnemyDamageFixture::SetUp();
        RemoteConfig::SetValue(ABTestFever::RemoteKey, "on");
        scene->CreateGameObject("fever")->AddComponent<ABTestFever>();
        Engine::GameObject* text = scene->CreateGameObject("KillText");
        text->AddComponent<Engine::CanvasGroup>();
        killText = text->AddComponent<UIKillText>();
        // The streak lasts as long as the text is shown. One second keeps it alive over the 0.3
        // second pause between kills and ends it within the later 1.2 second wait.
        killText->ShownDuration = 1;
        killText->HeadshotText.TextFormats = {"HEADSHOT {0}"};

        fire = runtime->GetResources().LoadPrefab("Effects/HandsFire");
        glove = AddHandsPart("Glove");
        sleeve = AddHandsPart("Sleeve");
        hiddenGlove = AddHandsPart("GloveLeft");
        hiddenGlove->SetActive(false);
        Engine::GameObject* bare = scene->CreateGameObject("ArmBare");  // no mesh
        // Added by hand because AddHandsPart() would give it a mesh.
        bare->SetParent(&weapon->gameObject(), false);
        weapon->BurnableDetails.push_back({bare, fire->Root(), {}});
        weapon->BurnFXMinHeadshots = 2;
    }
    void TearDown() override {
        UIKillText::ResetHeadshotSequence();
        EnemyDamageFixture::TearDown();
    }

    Engine::GameObject* AddHandsPart(const std::string& name) {
        Engine::GameObject* part = scene->CreateGameObject(name);
        part->AddComponent<Engine::MeshRenderer>()->Primitive = Engine::PrimitiveType::Sphere;
        part->SetParent(&weapon->gameObject(), false);
        weapon->BurnableDetails.push_back({part, fire->Root(), {}});
        return part;
    }
    // The counter gives each victim its own name and place: the first is e1 with 3, the second e2
    // with 6.
    void HeadshotKill() {
        ++made;
        Enemy* enemy = MakeEnemy("e" + std::to_string(made), static_cast<float>(made) * 3, 5);
        Shoot({HeadHit(enemy, 5)});
    }
    /// The objects the flames are fitted onto.
    std::vector<Engine::GameObject*> Burning() const {
        // Collects the targets from the live effects in the scene, not from the weapon's own list,
        // so a leftover flame would show up here.
        std::vector<Engine::GameObject*> targets;
        for (MeshFireEffect* f : Engine::FindObjectsOfType<MeshFireEffect>()) targets.push_back(f->Target());
        return targets;
    }

    int made = 0;
    UIKillText* killText = nullptr;
    // Keeps the prefab alive while the weapon's details point to its root.
    std::shared_ptr<Engine::Prefab> fire;
    Engine::GameObject* glove = nullptr;
    Engine::GameObject* sleeve = nullptr;
    Engine::GameObject* hiddenGlove = nullptr;
};

TEST_F(WeaponBurningTest, TheGlovesBurnFromTheStreakOnAndStopWhenItEnds) {
    HeadshotKill();
    Step();
    // One headshot is below the minimum of 2.
    EXPECT_FALSE(weapon->IsBurning());
    StepSeconds(0.3f);
    HeadshotKill();
    Step();
    ASSERT_TRUE(weapon->IsBurning());
    // Only the active glove: no default skin lets the sleeve burn, the hidden glove and the
    // part without a mesh are skipped.
    EXPECT_EQ(Burning(), std::vector<Engine::GameObject*>{glove});
    // The flame hangs under the weapon itself, not under the glove it is fitted onto.
    EXPECT_EQ(weapon->BurnableDetails[0].Instance->transform().parent(), &weapon->transform());

    StepSeconds(1.2f);  // the kill text expires: the streak ends
    EXPECT_EQ(UIKillText::CurrentHeadshotSequence(), 0);
    EXPECT_FALSE(weapon->IsBurning());
    // The burning state has ended already; the flame objects are checked only after another frame.
    Step();
    EXPECT_TRUE(Burning().empty());
    EXPECT_FALSE(weapon->BurnableDetails[0].Instance);
}

// Separates two things: the weapon's burning state, which depends on the streak, and the flame
// objects, which also need both settings. With fever off, IsBurning() is true and yet no flame
// exists.
TEST_F(WeaponBurningTest, FlamesNeedFeverModeAndBurnEffectsButTheHandsBurnRegardless) {
    struct Case {
        const char* name;
        bool fever, noBurnFX, flames;
    };
    const Case cases[] = {{"fever", true, false, true}, {"fever off", false, false, false},
                          {"no burn effects", true, true, false}};
    auto* performance = scene->CreateGameObject("Performance")->AddComponent<Classes::Impl::Presentation::Performance>();
    weapon->BurnFXMinHeadshots = 0;  // burning whatever the streak
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoteConfig::SetValue(ABTestFever::RemoteKey, c.fever ? "on" : "off");
        performance->NoBurnFX = c.noBurnFX;
        // Called directly, so the state changes at once without a kill.
        weapon->UpdateBurning();
        EXPECT_TRUE(weapon->IsBurning());
        Step();
        EXPECT_EQ(Burning().size(), c.flames ? 1u : 0u);
        // Out and in again for the next case.
        weapon->BurnFXMinHeadshots = 1;
        // A minimum of 1 against a streak of 0 ends the burning. Without this the weapon would
        // still be burning in the next case, and its new settings would not be tested on a fresh
        // start.
        weapon->UpdateBurning();
        Step();
        weapon->BurnFXMinHeadshots = 0;
    }
}

}  // namespace
}  // namespace GameplayTests
