#pragma once
// Enemies of the damage fixture with a health bar above them: a canvas group with the bar
// component, a label and the two filled bars; slow motion to show it in.
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/EnemyDamageFixture.h"
#include "gameplay/EnemyHealthManager.h"
#include "gameplay/Slowmotion.h"
#include "ui/UIHealthBar.h"

namespace GameplayTests {

class HealthBarFixture : public EnemyDamageFixture {
protected:
    using UIHealthBar = Classes::Impl::UI::UIHealthBar;
    using Slowmotion = Classes::Impl::Gameplay::Slowmotion;

    void SetUp() override {
        EnemyDamageFixture::SetUp();
        slowmo = scene->CreateGameObject("slowmo")->AddComponent<Slowmotion>();
    }

    /// A bar with a label and two bars under `parent`, as the enemy templates carry it.
    UIHealthBar* MakeBar(Engine::GameObject* parent) {
        Engine::GameObject* root = scene->CreateGameObject("Healthbar");
        root->SetActive(false);
        root->SetParent(parent, false);
        root->transform().SetLocalPosition({0, 2, 0});
        auto* group = root->AddComponent<Engine::CanvasGroup>();
        auto* bar = root->AddComponent<UIHealthBar>();
        bar->CG = group;
        bar->UnscaledDeltaTime = true;
        bar->UIHealthAmount = Child(root, "Amount")->AddComponent<Engine::Text>();
        bar->UIMainBar = Child(root, "Main")->AddComponent<Engine::Image>();
        bar->UISecondaryBar = Child(root, "Secondary")->AddComponent<Engine::Image>();
        bar->MainBarSmooth = 0.05f;
        bar->SecondaryBarSmooth = 0.5f;
        return bar;
    }

    /// An enemy of health `tier` with a bar, set up as a map load sets it up.
    Enemy* MakeEnemyWithBar(const std::string& name, float x, Classes::Impl::Gameplay::HealthTier tier,
                            bool hostage = false) {
        Enemy* enemy = MakeEnemy(name, x, 5, hostage);
        enemy->Healthbar = MakeBar(&enemy->gameObject());
        enemy->HealthData.Tier = tier;
        enemy->Setup(Classes::Impl::Gameplay::Maps::MapLoadMode::Instantiated);
        return enemy;
    }

    Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name) {
        Engine::GameObject* child = scene->CreateGameObject(name);
        child->SetParent(parent, false);
        return child;
    }

    Slowmotion* slowmo = nullptr;
};

}  // namespace GameplayTests
