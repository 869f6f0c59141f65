// The shipped sounds: every clip the content refers to decodes through the engine as a short,
// audible, unclipped mono sound without a click at either end; no sound file lies unused; and
// every authored sound slot of the shipped weapons, enemies, doors and player is filled.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/FeedbackPlayer.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "gameplay/Door.h"
#include "gameplay/Enemy.h"
#include "gameplay/EnemyArmor.h"
#include "gameplay/GameFixture.h"
#include "gameplay/Player.h"
#include "gameplay/Weapon.h"

using namespace Classes::Impl::Gameplay;
namespace fs = std::filesystem;

namespace {

// Checks the shipped sounds in both directions: from the content's JSON to the clips, and from the
// files in the sounds folder back to the JSON. A recursive search gathers resource names into a
// set; one test decodes and measures each named clip, another looks each file up in that set.
// Separately, a table pairs prefabs with check functions that inspect their sound fields. All of
// it needs the runtime started by the fixture's constructor.
constexpr const char* SoundsFolder = "Sounds/";

/// Every string under `node` that names a resource in the sounds folder.
void CollectSoundPaths(const nlohmann::json& node, std::set<std::string>& out) {
    if (node.is_string()) {
        const auto& s = node.get_ref<const std::string&>();
        if (s.starts_with(SoundsFolder)) out.insert(s);
    } else if (node.is_structured()) {
        // Iterating a JSON object yields its values, so a sound name used as a key is not
        // collected.
        for (const auto& child : node) CollectSoundPaths(child, out);
    }
}

class SoundContentTest : public GameplayTests::GameFixture {
protected:
    SoundContentTest() { StartRuntime(); }

    fs::path ContentDir() const { return runtime->GetResources().ContentDirectory(); }

    /// The sound resources named anywhere in the content's JSON, outside the sounds folder.
    std::set<std::string> ReferencedSounds() const {
        std::set<std::string> paths;
        const fs::path sounds = ContentDir() / "Resources" / "Sounds";
        for (const auto& entry : fs::recursive_directory_iterator(ContentDir())) {
            // JSON lying directly in the sounds folder is passed over, so a file there cannot
            // count as a use of its own sound.
            if (entry.path().extension() != ".json" || entry.path().parent_path() == sounds) continue;
            std::ifstream in(entry.path());
            // With exceptions off, malformed JSON gives a discarded value, which is neither a
            // string nor structured and so adds no names.
            CollectSoundPaths(nlohmann::json::parse(in, nullptr, false), paths);
        }
        return paths;
    }
};

struct Levels {
    float peak = 0;
    size_t atFullScale = 0;
};

// Works on magnitudes, so negative peaks count too: {0.2, -1.0, 0.5} gives a peak of 1 and one
// sample at full scale. An empty vector gives zeros.
Levels Measure(const std::vector<float>& samples) {
    Levels l;
    for (float x : samples) {
        l.peak = std::max(l.peak, std::abs(x));
        l.atFullScale += std::abs(x) >= 0.999f;
    }
    return l;
}

// A clip that fails to load or decode ends the whole test, since the measurements need its
// samples; the other expectations only record a failure and go on.
TEST_F(SoundContentTest, EveryReferencedClipIsAShortAudibleUnclippedSound) {
    const std::set<std::string> paths = ReferencedSounds();
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        auto clip = runtime->GetResources().LoadAsset<Engine::AudioClip>(path);
        ASSERT_TRUE(clip);
        ASSERT_TRUE(clip->LoadAudioData());
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_TRUE(clip->Frequency() == 22050 || clip->Frequency() == 44100) << clip->Frequency();
        EXPECT_GT(clip->Length(), 0.02f);
        EXPECT_LE(clip->Length(), 0.8f);
        const std::vector<float>& s = clip->Samples();
        // Must come before front() and back(), which are undefined on an empty vector.
        ASSERT_FALSE(s.empty());
        const Levels levels = Measure(s);
        EXPECT_GT(levels.peak, 0.5f) << "too quiet";
        EXPECT_EQ(levels.atFullScale, 0u) << "clipped";
        // Faded at both ends: no step from or to silence.
        EXPECT_LT(std::abs(s.front()), 0.01f);
        EXPECT_LT(std::abs(s.back()), 0.01f);
    }
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Error, ""), 0);
}

TEST_F(SoundContentTest, EverySoundFileIsUsedAndTheyStaySmall) {
    const std::set<std::string> referenced = ReferencedSounds();
    uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(ContentDir() / "Resources" / "Sounds")) {
        bytes += entry.file_size();
        // Dropping the extension gives the form the content uses, e.g. shot.wav becomes
        // Sounds/shot; files that differ only in extension share one reference.
        const std::string path = SoundsFolder + entry.path().stem().string();
        EXPECT_TRUE(referenced.count(path)) << entry.path().filename() << " is not used by the content";
    }
    // 2u << 20 is 2,097,152 bytes, a limit on the folder's total and not on a single file.
    EXPECT_LT(bytes, 2u << 20);
}

// ---- the authored sound slots of the shipped templates -------------------------------------

bool Plays(const Engine::AudioSource* source) { return source && source->Clip && !source->PlayOnAwake; }
// A null player, or one without audio, counts as not playing, so callers can pass what they find
// unchecked.
bool Plays(const Engine::FeedbackPlayer* feedbacks) { return feedbacks && Plays(feedbacks->Audio.Get()); }

template <typename T>
std::vector<T*> ComponentsOf(const Engine::Prefab& prefab) {
    std::vector<T*> out;
    prefab.Root()->GetComponentsInChildren(out, true);
    return out;
}

struct SlotCase {
    const char* prefab;
    std::function<void(const Engine::Prefab&)> check;
};

void CheckWeapon(const Engine::Prefab& p) {
    const Weapon* w = p.GetComponent<Weapon>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->FireSound);
    EXPECT_TRUE(w->ShowSound);
    // The list is checked only when the weapon has random fire sounds turned on, and then it needs
    // at least two to vary.
    if (w->RandomFireSounds) {
        EXPECT_GE(w->RandomFireSoundsList.size(), 2u);
        for (const auto& clip : w->RandomFireSoundsList) EXPECT_TRUE(clip);
    }
}

// The kill shot's result is compared with shoots for equality, so an enemy that does not shoot
// fails if that slot has a playable sound.
void CheckEnemy(const Engine::Prefab& p, bool shoots) {
    const Enemy* e = p.GetComponent<Enemy>();
    ASSERT_NE(e, nullptr);
    EXPECT_GE(e->HitBloodSounds.size(), 2u);
    for (const auto& clip : e->HitBloodSounds) EXPECT_TRUE(clip);
    // The hit source gets its clip at each hit.
    ASSERT_TRUE(e->HitBloodSource);
    EXPECT_FALSE(e->HitBloodSource->PlayOnAwake);
    EXPECT_EQ(Plays(e->KillShotFeedbacks.Get()), shoots);
}

void CheckMap(const Engine::Prefab& p) {
    const std::vector<Door*> doors = ComponentsOf<Door>(p);
    // Without a door the loop would pass with nothing checked.
    ASSERT_FALSE(doors.empty());
    for (const Door* d : doors) EXPECT_TRUE(Plays(d->PushAudioSource.Get())) << d->gameObject().Name();
}

// A fatal assertion inside a check function returns from that function only, so the loop goes on
// to the next prefab; a prefab that fails to load ends the test.
TEST_F(SoundContentTest, EveryAuthoredSoundSlotIsFilled) {
    const SlotCase cases[] = {
        {"Weapons/Shotgun/Shotgun", CheckWeapon},
        {"Weapons/AssaultRifle03/AssaultRifle03", CheckWeapon},
        {"Weapons/Crossbow/Crossbow", CheckWeapon},
        {"Weapons/FirePistol/FirePistol", CheckWeapon},
        {"Weapons/GrenadeGun/GrenadeGun", CheckWeapon},
        {"Enemies/Gunman", [](const Engine::Prefab& p) { CheckEnemy(p, true); }},
        {"Enemies/ArmouredGunman",
         [](const Engine::Prefab& p) {
             CheckEnemy(p, true);
             const auto armour = ComponentsOf<EnemyArmor>(p);
             ASSERT_FALSE(armour.empty());
             for (const EnemyArmor* a : armour) EXPECT_TRUE(Plays(a->GetComponent<Engine::FeedbackPlayer>()));
         }},
        {"Enemies/Bomber", [](const Engine::Prefab& p) { CheckEnemy(p, false); }},
        {"Enemies/Hostage", [](const Engine::Prefab& p) { CheckEnemy(p, false); }},
        {"Player/Player",
         [](const Engine::Prefab& p) {
             const Player* player = p.GetComponent<Player>();
             ASSERT_NE(player, nullptr);
             EXPECT_TRUE(Plays(player->DeathBulletFeedbacks.Get()));
         }},
        {"BuildMaps/map01", CheckMap},
        {"BuildMaps/map02", CheckMap},
        {"BuildMaps/map03", CheckMap},
        {"BuildMaps/map04", CheckMap},
        {"BuildMaps/map05", CheckMap},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(c.prefab);
        std::shared_ptr<Engine::Prefab> prefab = runtime->GetResources().LoadPrefab(c.prefab);
        ASSERT_TRUE(prefab);
        c.check(*prefab);
    }
}

}  // namespace
