#pragma once
// State that belongs to the running game rather than to the process: each runtime has its own
// value, made on first use and destroyed with the runtime, so that a new runtime starts afresh.
//   static Engine::PerRuntime<std::vector<Entry>> entries;   ...   entries.Get().push_back(e);
// The value lives in a runtime service, in the slot the PerRuntime object draws on first use, so
// give each one static storage (a function-local static, a namespace-scope or static member
// variable): reading a value is then an array read.
#include <atomic>
#include <memory>
#include <vector>

#include "engine/Runtime.h"

namespace Engine {

class PerRuntimeValues;

namespace PerRuntimeDetail {
// The runtime asked for last and its values: lookups ask for the same one many times a frame.
// Cleared when those values close, so a new runtime at the same address is never mistaken.
inline const Runtime* lastRuntime = nullptr;
inline PerRuntimeValues* lastValues = nullptr;
// The next free slot. Slots only name PerRuntime objects, the same in every runtime.
inline std::atomic<int> nextSlot{0};
}  // namespace PerRuntimeDetail

/// The values of every PerRuntime object of one runtime.
class PerRuntimeValues final : public RuntimeService {
public:
    explicit PerRuntimeValues(Runtime&) {}
    ~PerRuntimeValues() override {
        if (PerRuntimeDetail::lastValues == this) {
            PerRuntimeDetail::lastValues = nullptr;
            PerRuntimeDetail::lastRuntime = nullptr;
        }
        // Newest first, like the services themselves.
        // A value's destructor may still reach other values, so each leaves the table first.
        while (!order.empty()) {
            std::unique_ptr<HolderBase> value = std::move(values[static_cast<size_t>(order.back())]);
            order.pop_back();
            value.reset();
        }
    }

    template <typename T>
    T& Get(int slot) {
        if (T* found = Find<T>(slot)) return *found;
        if (static_cast<size_t>(slot) >= values.size()) values.resize(static_cast<size_t>(slot) + 1);
        auto holder = std::make_unique<Holder<T>>();
        T& value = holder->value;
        values[static_cast<size_t>(slot)] = std::move(holder);
        order.push_back(slot);
        return value;
    }
    template <typename T>
    T* Find(int slot) {
        if (static_cast<size_t>(slot) >= values.size() || !values[static_cast<size_t>(slot)]) return nullptr;
        return &static_cast<Holder<T>&>(*values[static_cast<size_t>(slot)]).value;
    }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <typename T>
    struct Holder final : HolderBase {
        T value{};
    };
    std::vector<std::unique_ptr<HolderBase>> values;  // by slot
    std::vector<int> order;                           // slots in the order their values were made
};

template <typename T>
class PerRuntime {
public:
    constexpr PerRuntime() = default;
    PerRuntime(const PerRuntime&) = delete;
    PerRuntime& operator=(const PerRuntime&) = delete;

    /// The current runtime's value (value-initialised on first use).
    T& Get() const { return ValuesOf(Runtime::Current()).template Get<T>(Slot()); }
    /// The current runtime's value, or `fallback` when it has made none (or there is no runtime);
    /// makes nothing.
    T ValueOr(T fallback = T{}) const {
        const T* value = Find();
        return value ? *value : fallback;
    }
    /// Stores `value` in the current runtime. Storing the initial value where none was made (or
    /// with no runtime, as a release after the runtime has gone) makes nothing.
    void Set(T value) const {
        if (T* existing = Find()) *existing = std::move(value);
        else if (!(value == T{})) Get() = std::move(value);
    }
    /// The current runtime's value if it has made one; null with no runtime.
    T* Find() const {
        if (!Runtime::HasCurrent()) return nullptr;
        PerRuntimeValues* values = FindValuesOf(Runtime::Current());
        return values ? values->template Find<T>(Slot()) : nullptr;
    }

private:
    int Slot() const {
        int known = slot.load(std::memory_order_acquire);
        if (known >= 0) return known;
        int drawn = PerRuntimeDetail::nextSlot.fetch_add(1);
        // Another thread may have drawn one first; its slot holds (the drawn one stays unused).
        if (slot.compare_exchange_strong(known, drawn, std::memory_order_acq_rel)) return drawn;
        return known;
    }

    static PerRuntimeValues& ValuesOf(Runtime& runtime) {
        if (PerRuntimeValues* known = FindValuesOf(runtime)) return *known;
        return Remember(runtime, &runtime.Service<PerRuntimeValues>());
    }
    static PerRuntimeValues* FindValuesOf(Runtime& runtime) {
        if (&runtime == PerRuntimeDetail::lastRuntime) return PerRuntimeDetail::lastValues;
        PerRuntimeValues* values = runtime.FindService<PerRuntimeValues>();
        return values ? &Remember(runtime, values) : nullptr;
    }
    static PerRuntimeValues& Remember(const Runtime& runtime, PerRuntimeValues* values) {
        PerRuntimeDetail::lastRuntime = &runtime;
        PerRuntimeDetail::lastValues = values;
        return *values;
    }

    mutable std::atomic<int> slot{-1};
};

/// The implementation of a platform interface that the current runtime uses: `Default` until
/// something else is set (setting null goes back to a new `Default`).
template <typename Interface, typename Default>
class PerRuntimeImplementation {
public:
    constexpr PerRuntimeImplementation() = default;

    Interface& Current() const { return *Slot(); }
    void Set(std::shared_ptr<Interface> implementation) const {
        Slot() = implementation ? std::move(implementation) : std::make_shared<Default>();
    }

private:
    std::shared_ptr<Interface>& Slot() const {
        std::shared_ptr<Interface>& slot = slots.Get();
        if (!slot) slot = std::make_shared<Default>();
        return slot;
    }
    PerRuntime<std::shared_ptr<Interface>> slots;
};

}  // namespace Engine
