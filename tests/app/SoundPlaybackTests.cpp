// Listening to the test-lab driver playing the first level by itself: the tap that starts the run
// clicks, every shot starts the held weapon's fire sound, every kicked door its kick sound, every
// enemy that dies was heard being hit, spent cases clink, and the weapon is heard being shown.
#include <algorithm>
#include <set>
#include <utility>

#include "app/SessionFixture.h"
#include "engine/FeedbackPlayer.h"
#include "engine/Find.h"
#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "gameplay/Door.h"
#include "gameplay/Enemy.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/Player.h"
#include "gameplay/Weapon.h"
#include "gameplay/maps/Map.h"
#include "presentation/Sfx.h"
#include "ui/UIReactiveButton.h"

using namespace Classes::Impl;
using Gameplay::Events;
using Gameplay::GameState;

namespace {

// Ten minutes at 60 frames a second, 36000 frames, so a level that never ends fails the test
// instead of hanging it.
constexpr int FrameLimit = 60 * 600;

// A weapon may have one fire sound, a list to pick from, or both, so either counts. The null check
// comes first because a weapon without a FireSound would otherwise match a source without a clip.
bool IsFireClipOf(const Gameplay::Weapon& weapon, const Engine::AudioClip* clip) {
    if (!clip) return false;
    if (weapon.FireSound.get() == clip) return true;
    return std::any_of(weapon.RandomFireSoundsList.begin(), weapon.RandomFireSoundsList.end(),
                       [clip](const auto& c) { return c.get() == clip; });
}

class SoundPlaybackTest : public AppTests::SessionFixture {
protected:
    // The handlers capture this, so they are removed before the members they write to are gone,
    // also when an assertion ends the test early. The base destructor closes the session only
    // after this one.
    ~SoundPlaybackTest() override {
        Events::Fire.Remove(this);
        Events::DoorKicked.Remove(this);
        Events::EnemyKill.Remove(this);
        Events::WeaponTrigger.Remove(this);
        Events::PlaybackStarted.Remove(this);
    }
    void Listen() {
        // The main scene's listeners subscribe after these, so what they start is checked at the
        // end of the frame.
        Events::Fire.Add(this, [this](Gameplay::Weapon* weapon, const std::vector<Gameplay::IWeaponHitReceiver*>&) {
            ++shots;
            // Only noted here; NoteFrame judges the shot once the frame is over.
            shotThisFrame = weapon;
        });
        Events::DoorKicked.Add(this, [this](Gameplay::Door* door) {
            ++kicks;
            // Checked inside the handler, so the door's source must already be playing when the
            // event is raised.
            if (const Engine::AudioSource* s = door->PushAudioSource.Get(); s && s->isPlaying()) ++kicksHeard;
        });
        Events::EnemyKill.Add(this, [this](Gameplay::Enemy* enemy) { killed.insert(enemy->Guid()); });
        Events::PlaybackStarted.Add(this, [this] {
            const Engine::FeedbackPlayer* click = UI::UIReactiveButton::DefaultClickFeedbacks();
            startClickHeard = click && click->Audio && click->Audio->isPlaying();
        });
        Events::WeaponTrigger.Add(this, [this](Gameplay::Weapon* weapon, Gameplay::WeaponTriggers trigger) {
            // Weapons without a show sound are left out, as there would be nothing to hear.
            if (trigger != Gameplay::WeaponTriggers::Show || !weapon->ShowSound) return;
            ++shows;
            showThisFrame = true;
        });
    }
    void NoteFrame() {
        // The exchange takes the weapon and clears the note in one step, so a shot is judged in
        // its own frame only.
        if (Gameplay::Weapon* weapon = std::exchange(shotThisFrame, nullptr)) {
            const Engine::AudioSource* source = Presentation::Sfx::Instance()->WeaponSource.Get();
            // The right clip alone is not enough, since it could be left over from the shot
            // before. A position under 0.05 s, three frames at 60 a second, means it has just
            // started.
            if (source && source->isPlaying() && source->time() < 0.05f && IsFireClipOf(*weapon, source->Clip.get()))
                ++shotsHeard;
        }
        // The largest number of voices in any frame where a weapon was shown; it stays 0 if each
        // of those frames was silent.
        if (std::exchange(showThisFrame, false)) showVoices = std::max(showVoices, Engine::AudioService::Get().VoiceCount());
        NoteHitSounds();
        NoteCasings();
    }
    /// Spent cases thrown by the held weapon: each clinks from the moment it appears.
    void NoteCasings() {
        const Gameplay::Weapon* held =
            Gameplay::Player::IsExist() ? Gameplay::Player::Instance()->GetWeapon() : nullptr;
        const Engine::GameObject* casing = held ? held->CasingTemplate.Get() : nullptr;
        if (!casing) return;
        // Cases are recognised by a name that begins with the template's name. The set counts a
        // source once however many frames it plays, and its pointers serve as identities only, so
        // it does not matter if a case is destroyed later.
        for (const Engine::AudioSource* s : Engine::FindObjectsOfType<Engine::AudioSource>())
            if (s->gameObject().Name().starts_with(casing->Name()) && s->isPlaying()) clinking.insert(s);
    }
    /// Enemies of the loaded map whose hit source is playing now.
    void NoteHitSounds() {
        Gameplay::Maps::Map* map = Gameplay::Maps::Map::Loaded();
        if (!map) return;
        std::vector<Gameplay::Enemy*> enemies;
        map->gameObject().GetComponentsInChildren(enemies, true);
        // Guids are stored rather than pointers, so they can still be matched against the killed
        // enemies after the level is over.
        for (const Gameplay::Enemy* e : enemies)
            if (const Engine::AudioSource* s = e->HitBloodSource.Get(); s && s->isPlaying()) hitHeard.insert(e->Guid());
    }

    int shots = 0, shotsHeard = 0, kicks = 0, kicksHeard = 0, shows = 0;
    size_t showVoices = 0;
    Gameplay::Weapon* shotThisFrame = nullptr;
    bool showThisFrame = false;
    bool startClickHeard = false;
    std::set<std::string> killed, hitHeard;
    std::set<const Engine::AudioSource*> clinking;
};

TEST_F(SoundPlaybackTest, TheDriversLevelIsHeardShotByShotDoorByDoorAndHitByHit) {
    Classes::App::CommandLine commandLine;
    commandLine.testLoop = true;
    Start(commandLine);
    // Comes after Start and before the first frame, so the tap that starts the run is not missed.
    Listen();
    // Failing counts as an end too: the test is about what was heard, not about winning.
    auto ended = [] {
        if (!Gameplay::Game::IsExist()) return false;
        const GameState s = Gameplay::Game::Instance()->State();
        return s == GameState::Finished || s == GameState::Failed;
    };
    while (!ended() && session->FrameCount() < FrameLimit) {
        session->Frame();
        NoteFrame();
    }
    ASSERT_TRUE(ended());
    EXPECT_TRUE(startClickHeard);
    // Without this check a level with no shots would pass the next line as 0 == 0; the kicks below
    // are guarded the same way.
    EXPECT_GT(shots, 0);
    EXPECT_EQ(shotsHeard, shots);
    EXPECT_GT(kicks, 0);
    EXPECT_EQ(kicksHeard, kicks);
    ASSERT_FALSE(killed.empty());
    // One way only: an enemy that was hit and lived may be in hitHeard without being in killed.
    for (const std::string& guid : killed) EXPECT_TRUE(hitHeard.count(guid)) << guid << " died unheard";
    EXPECT_GT(shows, 0);
    EXPECT_FALSE(clinking.empty());
    EXPECT_GT(showVoices, 0u);
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error, "sound"), 0);
}

}  // namespace
