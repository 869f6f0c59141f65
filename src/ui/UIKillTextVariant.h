#pragma once
// The kinds of kill text: each has its formats (one is picked at random), an optional display
// time of its own, a first level and a switch, and decides for which killed enemy it applies
// and how much it outranks the others.
#include <string>
#include <vector>

#include "engine/FieldVisitor.h"

namespace Classes::Impl::Gameplay {
class Enemy;
}

namespace Classes::Impl::UI {

class UIKillText;

class UIKillTextVariant {
public:
    virtual ~UIKillTextVariant() = default;

    /// The owner; set when the owner wakes.
    UIKillText* Owner = nullptr;
    std::vector<std::string> TextFormats;
    /// Display time in real seconds; used when above 0.1.
    float CustomShowDuration = 0;
    bool Enabled = true;
    /// First (0-based) level at which this text may show.
    int MinLevel = 0;

    /// A uniformly random entry of TextFormats (empty when there is none).
    virtual std::string GetText() const;
    virtual bool IsImmutable() const { return false; }
    virtual int Priority() const { return 0; }
    virtual bool ShouldShowForKilledEnemy(const Gameplay::Enemy&) const { return false; }

    virtual void Visit(Engine::FieldVisitor& v);
};

class DefaultTextVariant final : public UIKillTextVariant {
public:
    bool ShouldShowForKilledEnemy(const Gameplay::Enemy&) const override { return true; }
};

/// The first kill of the level.
class FirstBloodTextVariant final : public UIKillTextVariant {
public:
    int Priority() const override { return 1; }
    bool ShouldShowForKilledEnemy(const Gameplay::Enemy& enemy) const override;
};

/// A headshot, with the count of the current headshot streak.
class HeadshotTextVariant final : public UIKillTextVariant {
public:
    /// Size of the streak marks relative to the label's font size.
    float XMlp = 0.8f;

    /// The format for the streak's length n (the last one once n exceeds the list), with
    /// "{0}" becoming "<size=s>x</size>n" and "{1}" becoming "<size=s>/5</size>", s = the
    /// label's font size × XMlp.
    std::string GetText() const override;
    int Priority() const override { return 3; }
    bool ShouldShowForKilledEnemy(const Gameplay::Enemy& enemy) const override;
    void Visit(Engine::FieldVisitor& v) override;

    /// GetText for a given streak length and font size.
    std::string Format(int streak, int fontSize) const;
};

/// A kill by an explosion; it may not be replaced at once.
class ExplosionTextVariant final : public UIKillTextVariant {
public:
    bool IsImmutable() const override { return true; }
    int Priority() const override { return 4; }
    bool ShouldShowForKilledEnemy(const Gameplay::Enemy& enemy) const override;
};

}  // namespace Classes::Impl::UI
