#pragma once
// A multicast event: an ordered list of handlers, each with an identity so that it can be removed.
// Every change replaces the whole list (copy on write, published with a compare-and-swap), so a
// raise walks the list as it was when the raise began and allocates nothing; a handler may add or
// remove handlers of the same event, which then takes effect from the next raise.
//
// Handler kinds and when two handlers are equal:
//   Add(object, &Class::Method)   same object (as a Class) and same member function
//   Add(&FreeFunction)            same function
//   Add(owner, callable)          same owner token; Remove(owner) takes the last one of that owner
// Adding an equal handler again makes it run once more per raise; Remove takes the last occurrence.
#include <atomic>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

namespace EventDetail {

template <typename M>
struct MemberClass;
template <typename R, typename C>
struct MemberClass<R C::*> {
    using Type = C;
};

/// The bytes of a function or member-function pointer, compared only as the type stored.
struct Target {
    alignas(std::max_align_t) unsigned char bytes[2 * sizeof(void*)] = {};

    template <typename P>
    static Target From(P pointer) {
        static_assert(sizeof(P) <= sizeof(bytes), "pointer type too large for a handler identity");
        Target target;
        std::memcpy(target.bytes, &pointer, sizeof(P));
        return target;
    }
    template <typename P>
    P As() const {
        P pointer;
        std::memcpy(&pointer, bytes, sizeof(P));
        return pointer;
    }
};

/// One per stored pointer type; its address tells the kinds apart.
struct Kind {
    bool (*equal)(const Target&, const Target&);
};

template <typename P>
struct KindOf {
    static bool Equal(const Target& a, const Target& b) { return a.As<P>() == b.As<P>(); }
    static constexpr Kind kind{&Equal};
};

struct OwnerKind {
    static bool Equal(const Target&, const Target&) { return true; }
    static constexpr Kind kind{&Equal};
};

struct Identity {
    const void* owner = nullptr;
    const Kind* kind = nullptr;
    Target target;

    bool operator==(const Identity& other) const {
        return owner == other.owner && kind == other.kind && kind->equal(target, other.target);
    }
};

}  // namespace EventDetail

template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using Function = void (*)(Args...);

    constexpr Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Calls `(object->*method)(args...)`; a null object is not added.
    template <typename C, typename M>
        requires std::is_member_function_pointer_v<M>
    void Add(C* object, M method) {
        auto* bound = AsMethodClass(object, method);
        if (!bound) return;
        Append({[bound, method](Args... args) { (bound->*method)(std::forward<Args>(args)...); },
                MethodIdentity(bound, method)});
    }
    template <typename C, typename M>
        requires std::is_member_function_pointer_v<M>
    bool Remove(C* object, M method) {
        return RemoveLast(MethodIdentity(AsMethodClass(object, method), method));
    }

    /// A null function is not added.
    void Add(Function function) {
        if (!function) return;
        Append({function, FunctionIdentity(function)});
    }
    bool Remove(Function function) { return RemoveLast(FunctionIdentity(function)); }

    /// A callable removable through its owner token (any address the caller controls, usually
    /// `this`); an empty callable is not added.
    void Add(const void* owner, Callback callback) {
        if (!callback) return;
        Append({std::move(callback), {owner, &EventDetail::OwnerKind::kind, {}}});
    }
    /// Removes the last callable added with this owner token.
    bool Remove(const void* owner) { return RemoveLast({owner, &EventDetail::OwnerKind::kind, {}}); }

    /// Calls every handler in order. An exception of a handler leaves at once; the handlers
    /// behind it are not called.
    void Raise(Args... args) const {
        const std::shared_ptr<const List> list = handlers.load(std::memory_order_acquire);
        if (!list) return;
        for (const Handler& handler : *list) handler.call(args...);
    }

    size_t Count() const {
        const std::shared_ptr<const List> list = handlers.load(std::memory_order_acquire);
        return list ? list->size() : 0;
    }
    bool Empty() const { return Count() == 0; }
    void Clear() { handlers.store(nullptr, std::memory_order_release); }

private:
    struct Handler {
        Callback call;
        EventDetail::Identity identity;
    };
    using List = std::vector<Handler>;

    // The object as the class that declares the method, so that the identity does not depend on
    // the pointer type the caller happens to hold.
    template <typename C, typename M>
    static auto* AsMethodClass(C* object, M) {
        using Declaring = typename EventDetail::MemberClass<M>::Type;
        using Bound = std::conditional_t<std::is_const_v<C>, const Declaring, Declaring>;
        static_assert(std::is_invocable_v<M, Bound*, Args...>,
                      "the member function does not take the event's arguments");
        return static_cast<Bound*>(object);
    }
    template <typename B, typename M>
    static EventDetail::Identity MethodIdentity(B* bound, M method) {
        return {static_cast<const void*>(bound), &EventDetail::KindOf<M>::kind,
                EventDetail::Target::From(method)};
    }
    static EventDetail::Identity FunctionIdentity(Function function) {
        return {nullptr, &EventDetail::KindOf<Function>::kind, EventDetail::Target::From(function)};
    }

    void Append(const Handler& handler) {
        Update([&](const List& current) -> std::optional<List> {
            List next = current;
            next.push_back(handler);
            return next;
        });
    }

    bool RemoveLast(const EventDetail::Identity& identity) {
        return Update([&](const List& current) -> std::optional<List> {
            for (size_t i = current.size(); i-- > 0;) {
                if (!(current[i].identity == identity)) continue;
                List next = current;
                next.erase(next.begin() + static_cast<std::ptrdiff_t>(i));
                return next;
            }
            return std::nullopt;
        });
    }

    // Builds the changed list from the current one and publishes it unless another change came
    // first, in which case it starts over. `change` gives nullopt for "nothing to change".
    template <typename Change>
    bool Update(Change&& change) {
        const List none;
        std::shared_ptr<const List> current = handlers.load(std::memory_order_acquire);
        for (;;) {
            std::optional<List> changed = change(current ? *current : none);
            if (!changed) return false;
            std::shared_ptr<const List> next;
            if (!changed->empty()) next = std::make_shared<const List>(std::move(*changed));
            if (handlers.compare_exchange_weak(current, std::move(next), std::memory_order_acq_rel,
                                               std::memory_order_acquire))
                return true;
        }
    }

    // Empty lists are stored as null, so a raise without handlers touches no reference count.
    std::atomic<std::shared_ptr<const List>> handlers;
};

}  // namespace Engine
