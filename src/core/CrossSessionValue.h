#pragma once
// A value the game remembers between launches: a name, a default, and its text under
// "CSV_<name>" in the engine's key-value store. Reads consult the store until the value is first
// written in this run; from then on the in-memory copy wins, whatever the store says. A run is a
// runtime: the written copies live in it (CrossSessionRunState), not in the value.
#include "core/CrossSessionRunState.h"
#include "engine/EnumNames.h"
#include "engine/KeyValueStore.h"

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Classes::Core {

/// The types a CrossSessionValue keeps in the store. A value of any other type lives in memory
/// for the run only and reads its default after a restart.
template <typename T>
concept CrossSessionValidType = std::same_as<T, int32_t> || std::same_as<T, float> || std::same_as<T, bool> ||
                                std::same_as<T, std::string> || std::is_enum_v<T>;

/// Culture-independent text forms: decimal integers, shortest round-trip floats, "True"/"False".
namespace CrossSessionText {
std::string Write(int32_t value);
std::string Write(float value);
std::string Write(bool value);
std::optional<int32_t> ReadInt(std::string_view text);
std::optional<float> ReadFloat(std::string_view text);
/// "true" or "false" in any letter case.
std::optional<bool> ReadBool(std::string_view text);
/// Logs one error naming the key, the stored text and what it should have been.
void ReportUnreadable(std::string_view key, std::string_view text, std::string_view expected);
/// Logs one error: the key holds a number instead of text.
void ReportNotText(std::string_view key);
/// Logs one error: the stored number lies outside the value's bounds and reads as `used`.
void ReportOutOfBounds(std::string_view key, std::string_view text, std::string_view used);
/// Logs one warning: a write outside the value's bounds keeps `used` instead.
void ReportWriteOutOfBounds(std::string_view key, std::string_view written, std::string_view used);

/// An enumeration member is written by name; values without a name by number.
template <typename E>
std::string WriteEnum(E value) {
    if constexpr (Engine::NamedEnum<E>) {
        if (auto name = Engine::EnumName(value); !name.empty()) return std::string(name);
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

/// A member name (exact case) or any number of the enumeration's underlying type.
template <typename E>
std::optional<E> ReadEnum(std::string_view text) {
    if constexpr (Engine::NamedEnum<E>) {
        if (auto named = Engine::EnumFromName<E>(text)) return named;
    }
    std::underlying_type_t<E> number{};
    auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return static_cast<E>(number);
}
}  // namespace CrossSessionText

/// Types that may carry inclusive bounds.
template <typename T>
concept CrossSessionBoundedType = std::same_as<T, int32_t> || std::same_as<T, float>;

template <typename T>
class CrossSessionValue {
public:
    static constexpr std::string_view StoreKeyPrefix = "CSV_";
    static constexpr bool IsValidType = CrossSessionValidType<T>;

    CrossSessionValue(std::string_view name, T defaultValue)
        : storeKey(std::string(StoreKeyPrefix) + std::string(name)),
          entryKey(CrossSessionRunState::EntryKey<T>(storeKey)),
          defaultValue(std::move(defaultValue)) {}
    /// A number kept within [minValue, maxValue]: stored text outside them reads as the nearer
    /// bound (reported once a run), and a write outside them keeps the nearer bound (reported).
    CrossSessionValue(std::string_view name, T defaultValue, T minValue, T maxValue)
        requires CrossSessionBoundedType<T>
        : CrossSessionValue(name, defaultValue) {
        bounds = Bounds{minValue, maxValue};
    }

    const std::string& StoreKey() const { return storeKey; }
    const T& DefaultValue() const { return defaultValue; }
    bool IsValid() const { return IsValidType; }
    /// Whether the current store holds this value's key (false for types that are never stored).
    bool IsSavedToStore() const {
        auto* store = Engine::KeyValueStore::Current();
        return IsValidType && store && store->HasKey(storeKey);
    }

    /// Never writes to the store; unreadable stored text is logged (once for the same text) and
    /// reads as the default.
    T Value() const {
        if (auto* state = CrossSessionRunState::Current())
            if (const auto& written = state->Of<T>(entryKey).written) return *written;
        if constexpr (IsValidType) {
            if (IsSavedToStore())
                if (auto stored = ReadStored(*Engine::KeyValueStore::Current())) return *stored;
        }
        return defaultValue;
    }
    operator T() const { return Value(); }

    /// Forgets this run's written copy, as a restart would.
    void ForgetWrittenValue() {
        if (auto* state = CrossSessionRunState::Current()) state->Forget(entryKey);
    }

    /// The value brought within the bounds (unchanged without bounds).
    T Clamped(T value) const
        requires CrossSessionBoundedType<T>
    {
        if (!bounds) return value;
        if (value < bounds->min) return bounds->min;
        if (value > bounds->max) return bounds->max;
        return value;
    }
    bool HasBounds() const { return bounds.has_value(); }

    /// Keeps the value for the rest of the run and puts its text in the store (when there is one;
    /// the engine decides when the store reaches the device).
    void SetValue(T value) {
        if constexpr (CrossSessionBoundedType<T>) {
            if (T kept = Clamped(value); bounds && kept != value) {
                CrossSessionText::ReportWriteOutOfBounds(storeKey, ToText(value), ToText(kept));
                value = kept;
            }
        }
        if constexpr (IsValidType) {
            if (auto* store = Engine::KeyValueStore::Current()) store->SetString(storeKey, ToText(value));
        }
        CrossSessionRunState::OfCurrentRuntime().Of<T>(entryKey).written = std::move(value);
    }

private:
    static std::string ToText(const T& value) {
        if constexpr (std::is_enum_v<T>) return CrossSessionText::WriteEnum(value);
        else if constexpr (std::same_as<T, std::string>) return value;
        else return CrossSessionText::Write(value);
    }

    static std::optional<T> FromText(std::string_view text) {
        if constexpr (std::is_enum_v<T>) return CrossSessionText::ReadEnum<T>(text);
        else if constexpr (std::same_as<T, int32_t>) return CrossSessionText::ReadInt(text);
        else if constexpr (std::same_as<T, float>) return CrossSessionText::ReadFloat(text);
        else if constexpr (std::same_as<T, bool>) return CrossSessionText::ReadBool(text);
        else return std::string(text);
    }

    static std::string_view ExpectedForm() {
        if constexpr (std::is_enum_v<T>) return "an enumeration member's name or number";
        else if constexpr (std::same_as<T, int32_t>) return "a 32-bit decimal integer";
        else if constexpr (std::same_as<T, float>) return "a decimal number";
        else if constexpr (std::same_as<T, bool>) return "true or false";
        else return "text";
    }

    std::optional<T> ReadStored(const Engine::KeyValueStore& store) const {
        if (store.TypeOf(storeKey) != Engine::KeyValueStore::ValueType::String) {
            CrossSessionText::ReportNotText(storeKey);
            return std::nullopt;
        }
        std::string text = store.GetString(storeKey);
        auto value = FromText(text);
        CrossSessionRunState* state = CrossSessionRunState::Current();
        auto* reported = state ? &state->Of<T>(entryKey) : nullptr;
        if (!value && (!reported || reported->reportedText != text)) {
            CrossSessionText::ReportUnreadable(storeKey, text, ExpectedForm());
            if (reported) reported->reportedText = text;
        }
        if constexpr (CrossSessionBoundedType<T>) {
            if (value && bounds && Clamped(*value) != *value) {
                // Once a run: reads consult the store until the next write, and some are made
                // every frame.
                if (!reported || !reported->boundsReported)
                    CrossSessionText::ReportOutOfBounds(storeKey, text, ToText(Clamped(*value)));
                if (reported) reported->boundsReported = true;
                value = Clamped(*value);
            }
        }
        return value;
    }

    struct Bounds {
        T min, max;
    };

    std::string storeKey;
    std::string entryKey;  // of this run's entry
    T defaultValue;
    std::optional<Bounds> bounds;
};

}  // namespace Classes::Core
