// Weapon skins on the shipped weapons: every skin goes on and comes off again leaving the model
// exactly as it was; replacement models are mounted once, named as they are found again, on the
// player's layer for the held weapon and on the preview's own layer otherwise; the voxel
// crossbow plays its fire animation on every shot; a missing model leaves the weapon as it was.
#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/GameFixture.h"
#include "gameplay/GameLayers.h"
#include "gameplay/Weapon.h"
#include "gameplay/WeaponSkinData.h"
#include "gameplay/WeaponSkinner.h"

using namespace Classes::Impl::Gameplay;
using Engine::GameObject;

namespace {

// Puts skins on live copies of the shipped weapons and compares the object tree before and after.
// Held supplies a started weapon with its animator off, Snapshot turns the tree into comparable
// text, and FindPart locates mounted models by the names the skins give them. Removed models are
// freed only at the end of a frame, so the tests step once before they compare or count. The last
// fixture swaps the shipped content for a tiny pistol of its own, to see what happens when a
// replacement model cannot be loaded.
constexpr WeaponType AllTypes[] = {WeaponType::Shotgun, WeaponType::AssaultRifle03, WeaponType::Crossbow,
                                   WeaponType::FirePistol, WeaponType::GrenadeGun};

/// Everything a skin may change, object by object: activity, layer, pose, mesh and material.
std::vector<std::string> Snapshot(GameObject& root) {
    // Walks the tree with an explicit stack. Siblings come out in reverse order, but in the same
    // order each time, so two snapshots of an unchanged tree are equal line by line.
    std::vector<std::string> lines;
    std::vector<std::pair<GameObject*, std::string>> stack{{&root, root.Name()}};
    while (!stack.empty()) {
        auto [object, path] = stack.back();
        stack.pop_back();
        const Engine::Transform& t = object->transform();
        // Five decimals keep tiny rounding differences in the pose from counting as a change.
        std::string line = fmt::format("{} active={} layer={} p=({:.5f},{:.5f},{:.5f}) r=({:.5f},{:.5f},{:.5f},{:.5f}) "
                                       "s=({:.5f},{:.5f},{:.5f})",
                                       path, object->activeSelf(), object->Layer(), t.localPosition().x,
                                       t.localPosition().y, t.localPosition().z, t.localRotation().x,
                                       t.localRotation().y, t.localRotation().z, t.localRotation().w,
                                       t.localScale().x, t.localScale().y, t.localScale().z);
        // The material is written as its address, so a skin must give back the very same material
        // object; an equal copy would show up as a difference.
        if (auto* r = object->GetComponent<Engine::MeshRenderer>())
            line += fmt::format(" mesh={}{} material={}", static_cast<int>(r->Primitive), r->MeshFile,
                                static_cast<const void*>(r->SharedMaterial.get()));
        lines.push_back(line);
        // The path holds the parent names, so moving an object to another parent changes its line
        // even if its local pose stays the same.
        for (const auto& child : object->Children()) stack.push_back({child.get(), path + "/" + child->Name()});
    }
    return lines;
}

int CountNamed(GameObject& root, const std::string& name) {
    int count = 0;
    root.ForEachInHierarchy([&](GameObject& o) { count += o.Name() == name; }, true);
    return count;
}

/// The clone name a special skin's model is mounted under, by behaviour.
std::string CloneName(WeaponReskinBehaviour behaviour) {
    // The names do not always follow the behaviour: the voxel crossbow's model is mounted as
    // "VoxelShotgunInstance". The default branch serves both the pistol and the rifle skins.
    // Callers leave out the Default behaviour, which mounts nothing.
    switch (behaviour) {
        case WeaponReskinBehaviour::VoxelShotgun: return "VoxelShotgun(Clone)";
        case WeaponReskinBehaviour::TripleShotgun: return "TripleShotgun(Clone)";
        case WeaponReskinBehaviour::VoxelCrossbow: return "VoxelShotgunInstance";
        case WeaponReskinBehaviour::CustomModel: return "PrefabInstance";
        default: return "PistolReskinInstance";
    }
}

class WeaponSkinnerTest : public GameplayTests::GameFixture {
protected:
    WeaponSkinnerTest() { StartRuntime(); }

    // Returns a weapon that lives in the scene. Tests that loop over several destroy each one
    // before asking for the next.
    Weapon& Held(WeaponType type) {
        const std::string name(Engine::EnumName(type));
        auto prefab = runtime->GetResources().LoadPrefab("Weapons/" + name + "/" + name);
        EXPECT_TRUE(prefab);
        GameObject* copy = Engine::Instantiate(*prefab->Root());
        copy->SetActive(true);
        Step();  // started: the stored (default) skin is on
        // Held still, so that only skins change the model.
        copy->GetComponent<Engine::Animator>()->SetEnabled(false);
        return *copy->GetComponent<Weapon>();
    }
};

TEST_F(WeaponSkinnerTest, EverySkinOfEveryWeaponComesOffLeavingTheModelAsItWas) {
    for (WeaponType type : AllTypes) {
        Weapon& weapon = Held(type);
        WeaponSkinner& skinner = *weapon.Skinner();
        ASSERT_GE(weapon.Skins.size(), 3u) << Engine::EnumName(type);
        const std::shared_ptr<WeaponSkinData> standard = weapon.Skins.front();
        ASSERT_TRUE(standard->IsDefault);
        // The baseline is taken with the default skin already applied, since that is the state
        // each skin must return to.
        const std::vector<std::string> own = Snapshot(weapon.gameObject());
        for (const auto& skin : weapon.Skins) {
            SCOPED_TRACE(skin->Name());
            skinner.ApplySkin(skin);
            EXPECT_EQ(skinner.AppliedSkin(), skin);
            // Plain skins only change the look of the own meshes, so there is no mounted model to
            // look for.
            if (skin->ReskinBehaviour != WeaponReskinBehaviour::Default) {
                const std::string clone = CloneName(skin->ReskinBehaviour);
                GameObject* mounted = WeaponCustomReskinner::FindPart(weapon.gameObject(), clone);
                ASSERT_NE(mounted, nullptr) << clone;
                EXPECT_EQ(mounted->Layer(), GameLayers::Player) << "the held weapon's camera draws it";
                std::vector<Engine::MeshRenderer*> meshes;
                mounted->GetComponentsInChildren<Engine::MeshRenderer>(meshes, true);
                EXPECT_GE(meshes.size(), 3u);
            }
            // Goes back through the default skin after each one, so every skin starts from the
            // baseline and a leftover is reported under the skin that caused it.
            skinner.ApplySkin(standard);
            Step();  // removed models are freed at the end of the frame
            EXPECT_EQ(Snapshot(weapon.gameObject()), own);
        }
        // A skin whose model failed to load would log an error, so this also shows that the
        // shipped skins are complete.
        EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, ""), 0);
        Engine::DestroyImmediate(&weapon.gameObject());
    }
}

TEST_F(WeaponSkinnerTest, SpecialSkinsHideTheirPartsAndNeverPileUp) {
    struct Case {
        WeaponType type;
        std::string skin;
        std::string clone;
        std::vector<std::string> hidden;  // objects switched off by the skin
        std::vector<std::string> shown;   // objects of the weapon that stay on
    };
    const std::vector<Case> cases = {
        {WeaponType::Shotgun, "ShotgunVoxel", "VoxelShotgun(Clone)", {"Group001"}, {"Bn_Shogun_Fore-End_mesh"}},
        {WeaponType::Shotgun, "ShotgunTriple", "TripleShotgun(Clone)", {"Group001"}, {"Hp_Shogun_Base_mesh"}},
        {WeaponType::FirePistol, "PistolNes", "PistolReskinInstance", {"Gun_03_Slide", "Gun_03_Grip"}, {"Muzzle"}},
        {WeaponType::AssaultRifle03, "RifleVoxel", "PistolReskinInstance",
         {"Rifle_Body_Mesh", "Handguard", "Sight_Glasses_05_Mesh"}, {"Rifle_Detail_01_Mesh"}},
        {WeaponType::Crossbow, "CrossbowVoxel", "VoxelShotgunInstance", {"Stock", "Shaft"}, {"Bolt"}},
        {WeaponType::GrenadeGun, "GrenadeGunToy", "PrefabInstance", {"Drum", "Frame"}, {"GrenadeGun_Body"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        Weapon& weapon = Held(c.type);
        GameObject& root = weapon.gameObject();
        // The result is dereferenced without a check, so the name must be that of a skin in the
        // weapon's list.
        auto skin = *std::find_if(weapon.Skins.begin(), weapon.Skins.end(), [&](auto& s) { return s->Name() == c.skin; });
        weapon.Skinner()->ApplySkin(skin);
        // Applying the same skin again must replace or keep the first model, not add a second; the
        // count of one below checks this.
        weapon.Skinner()->ApplySkin(skin);
        Step();
        EXPECT_EQ(CountNamed(root, c.clone), 1);
        // Hidden parts must be switched off themselves, which activeSelf shows. Shown parts are
        // checked through the hierarchy, because a part under a disabled parent would not be seen
        // even if it were on itself.
        for (const std::string& name : c.hidden)
            EXPECT_FALSE(WeaponCustomReskinner::FindPart(root, name)->activeSelf()) << name;
        for (const std::string& name : c.shown)
            EXPECT_TRUE(WeaponCustomReskinner::FindPart(root, name)->activeInHierarchy()) << name;
        Engine::DestroyImmediate(&root);
    }
}

TEST_F(WeaponSkinnerTest, TheShotgunsMovingPartRacksWithTheForeEnd) {
    for (const char* name : {"ShotgunVoxel", "ShotgunTriple"}) {
        Weapon& weapon = Held(WeaponType::Shotgun);
        auto skin = *std::find_if(weapon.Skins.begin(), weapon.Skins.end(), [&](auto& s) { return s->Name() == name; });
        weapon.Skinner()->ApplySkin(skin);
        GameObject* foreEnd = WeaponCustomReskinner::FindPart(weapon.gameObject(), "Bn_Shogun_Fore-End_mesh");
        // The moving part keeps the name it has in its own model, which differs between the two
        // skins.
        const std::string part = std::string(name) == "ShotgunVoxel" ? "voxgun_part" : "KBZ";
        // The part hangs under the weapon's own fore-end instead of inside the mounted clone, so
        // it moves along when the fore-end is animated. Exactly one child means that nothing else
        // was left there.
        ASSERT_EQ(foreEnd->ChildCount(), 1u) << name;
        EXPECT_EQ(foreEnd->Child(0)->Name(), part);
        Engine::DestroyImmediate(&weapon.gameObject());
    }
}

TEST_F(WeaponSkinnerTest, APlainSkinAfterASpecialOneShowsTheOwnMeshesInItsMaterial) {
    Weapon& weapon = Held(WeaponType::FirePistol);
    // The special skin goes first because it switches the weapon's own meshes off; the plain skin
    // that follows has to switch them on again.
    weapon.Skinner()->ApplySkin(weapon.Skins[2]);  // the zapper
    const std::shared_ptr<WeaponSkinData> gold = weapon.Skins[1];
    // Without this check, a skin lacking a material could let the comparison below pass with null
    // on both sides.
    ASSERT_TRUE(gold->Material);
    weapon.Skinner()->ApplySkin(gold);
    // The zapper's model is still in the tree until the frame ends, so counting earlier could find
    // it.
    Step();
    EXPECT_EQ(CountNamed(weapon.gameObject(), "PistolReskinInstance"), 0);
    for (const auto& target : weapon.Skinner()->SkinTargets) {
        EXPECT_TRUE(target->gameObject().activeInHierarchy()) << target->gameObject().Name();
        EXPECT_EQ(target->SharedMaterial, gold->Material);
    }
}

TEST_F(WeaponSkinnerTest, APreviewModelKeepsItsMountedModelOnItsOwnLayer) {
    Weapon& weapon = Held(WeaponType::Shotgun);
    GameObject& model = weapon.gameObject();
    // Only the component goes; the object stays. The model reference is taken beforehand, as
    // weapon must not be used after this.
    Engine::DestroyImmediate(&weapon);  // a preview model carries no Weapon
    constexpr int PreviewLayer = 17;
    // Set before the skin is applied, since the mounted model takes its layer from the object at
    // that time.
    model.SetLayer(PreviewLayer);
    auto& skinner = *model.GetComponent<WeaponSkinner>();
    // The skins now come from the prefab, because the copy no longer has a Weapon to list them.
    auto prefab = runtime->GetResources().LoadPrefab("Weapons/Shotgun/Shotgun");
    skinner.ApplySkin(prefab->GetComponent<Weapon>()->Skins[2]);
    GameObject* clone = WeaponCustomReskinner::FindPart(model, "VoxelShotgun(Clone)");
    ASSERT_NE(clone, nullptr);
    clone->ForEachInHierarchy([&](GameObject& o) { EXPECT_EQ(o.Layer(), PreviewLayer) << o.Name(); }, true);
    // Checked separately: this part is mounted under the fore-end, outside the clone, so the walk
    // above does not reach it.
    EXPECT_EQ(WeaponCustomReskinner::FindPart(model, "voxgun_part")->Layer(), PreviewLayer);
}

TEST_F(WeaponSkinnerTest, EveryShotWithTheVoxelCrossbowPlaysItsFireAnimation) {
    Weapon& weapon = Held(WeaponType::Crossbow);
    // Held switches the animator off for the snapshot tests; here the weapon is to run as in play.
    weapon.gameObject().GetComponent<Engine::Animator>()->SetEnabled(true);
    weapon.Skinner()->ApplySkin(weapon.Skins[2]);
    Step();
    GameObject* model = WeaponCustomReskinner::FindPart(weapon.gameObject(), "VoxelShotgunInstance");
    ASSERT_NE(model, nullptr);
    Engine::Animator* animator = model->GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The second round shows that the animation starts again after returning to rest, not just on
    // the first shot.
    for (int shot = 0; shot < 2; ++shot) {
        StepSeconds(0.5f);  // back to rest
        EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fire"));
        // An empty hit list is enough, since the animation depends on the shot and not on what it
        // strikes. The state is read with no frame in between, so Fire must start the animation at
        // once.
        weapon.Fire({}, 0);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fire")) << shot;
    }
}

// ---- bad input ---------------------------------------------------------------------------------

class WeaponSkinnerContentTest : public GameplayTests::GameFixture {
protected:
    WeaponSkinnerContentTest() {
        // The smallest pistol that can take a skin: one target mesh, linked by its id, under the
        // bone that the second skin names as its parent.
        WriteResource("Pistol", R"({"object": {"name": "Pistol", "components": [{"type": "WeaponSkinner", "fields": {
            "SkinTargets": [{"ref": "slide", "type": "MeshRenderer"}]}}], "children": [
            {"name": "Hp_Gun_03_Body", "children": [{"name": "Gun_03_Slide", "id": "slide",
                "components": [{"type": "Engine.MeshRenderer", "fields": {"Primitive": "Cube"}}]}]}]}})");
        // Neither skin has a model in this content folder: the first relies on a fixed path, and
        // the second sets no model at all.
        WriteResource("Skins/Zapper", R"({"asset": "WeaponSkinData", "fields": {"ReskinBehaviour": "NesGun"}})");
        WriteResource("Skins/Own", R"({"asset": "WeaponSkinData", "fields": {"ReskinBehaviour": "CustomModel",
                                       "ReskinParentBone": "Hp_Gun_03_Body"}})");
        // Comes after the resources are written, so that the runtime starts on a complete folder.
        StartRuntime(content.Path());
        model = Engine::Instantiate(*runtime->GetResources().LoadPrefab("Pistol")->Root());
        model->SetActive(true);
    }
    GameObject* model = nullptr;
};

TEST_F(WeaponSkinnerContentTest, AMissingModelIsNamedOnceAndTheWeaponKeepsItsOwnModel) {
    struct Case {
        const char* skin;
        // Text the error must contain: the missing model's path for the first skin, and the skin's
        // own name for the second, which has no path to report.
        const char* named;
    };
    for (const Case c : {Case{"Skins/Zapper", "Skins/Custom/nes_gun/NesGun"}, Case{"Skins/Own", "Own"}}) {
        SCOPED_TRACE(c.skin);
        // Taken anew for each case, so the second is compared with the model as the first left it.
        const std::vector<std::string> own = Snapshot(*model);
        // Drops earlier messages, so that the counts cover this one skin only.
        capture.Sink().Clear();
        auto skin = runtime->GetResources().LoadAsset<WeaponSkinData>(c.skin);
        ASSERT_TRUE(skin);
        model->GetComponent<WeaponSkinner>()->ApplySkin(skin);
        EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, ""), 1);
        // Together with the total above, this means that the single error logged is the one naming
        // the missing model.
        EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, c.named), 1);
        EXPECT_EQ(Snapshot(*model), own);
        // The skin counts as applied although its model is missing; only the model's appearance
        // stays as it was.
        EXPECT_EQ(model->GetComponent<WeaponSkinner>()->AppliedSkin(), skin);
    }
}

}  // namespace
