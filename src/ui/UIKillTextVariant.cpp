/*
 * Builds the words of a kill text and tests which kills each variant accepts. The base picks a
 * random format, while the headshot variant indexes its formats by streak length and fills in
 * size-tagged marks, using the owner's label for the font size.
 */
#include "ui/UIKillTextVariant.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Random.h"
#include "engine/ui/Text.h"
#include "gameplay/Enemy.h"
#include "gameplay/Explosion.h"
#include "gameplay/Player.h"
#include "ui/UIKillText.h"

namespace Classes::Impl::UI {
namespace {
void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // mark cannot cause an endless loop.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

bool IsExplosionHitSource(const Engine::Object* source) { return Gameplay::Explosion::IsExplosion(source); }
}  // namespace

std::string UIKillTextVariant::GetText() const {
    if (TextFormats.empty()) return {};
    // The index relies on Range leaving out its upper bound, as an index equal to the size would
    // be past the end.
    return TextFormats[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(TextFormats.size())))];
}

void UIKillTextVariant::Visit(Engine::FieldVisitor& v) {
    v("TextFormats", TextFormats);
    v("CustomShowDuration", CustomShowDuration);
    v("Enabled", Enabled);
    v("MinLevel", MinLevel);
}

bool FirstBloodTextVariant::ShouldShowForKilledEnemy(const Gameplay::Enemy&) const {
    // The count must already include this kill when the event arrives, as it is compared with 1.
    return Gameplay::Player::IsExist() && Gameplay::Player::Instance()->KillCount() == 1;
}

bool HeadshotTextVariant::ShouldShowForKilledEnemy(const Gameplay::Enemy& enemy) const {
    return enemy.IsDeadWithHeadshot();
}

void HeadshotTextVariant::Visit(Engine::FieldVisitor& v) {
    UIKillTextVariant::Visit(v);
    v("XMlp", XMlp);
}

std::string HeadshotTextVariant::GetText() const {
    const Engine::Text* label = Owner ? Owner->TextAnimator.Get() : nullptr;
    return Format(UIKillText::CurrentHeadshotSequence(), label ? label->FontSize : 0);
}

std::string HeadshotTextVariant::Format(int streak, int fontSize) const {
    if (TextFormats.empty()) return {};
    const int last = static_cast<int>(TextFormats.size()) - 1;
    // With three formats, streaks 1, 2 and 3 take entries 0, 1 and 2, and streak 5 stays at entry
    // 2; streak 0 is clamped to entry 0.
    std::string text = TextFormats[static_cast<size_t>(std::clamp(streak - 1, 0, last))];
    // A font size of 50 with the default factor 0.8 gives marks of size 40.
    const float size = static_cast<float>(fontSize) * XMlp;
    const std::string streakMark = fmt::format("<size={}>x</size>{}", size, streak);
    const std::string outOfMark = fmt::format("<size={}>/5</size>", size);
    ReplaceAll(text, "{0}", streakMark);
    ReplaceAll(text, "{1}", outOfMark);
    return text;
}

bool ExplosionTextVariant::ShouldShowForKilledEnemy(const Gameplay::Enemy& enemy) const {
    return IsExplosionHitSource(enemy.HitSource());
}

}  // namespace Classes::Impl::UI
