#pragma once
// A tween of one value reached through a getter and a setter: float, vectors, colours, and
// rotations (slerp). Without an explicit start it reads the getter when its delay ends.
#include "engine/Math.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace Engine {

template <typename T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter get, Setter set, T endValue, float duration)
        : Tween(duration), getter(std::move(get)), setter(std::move(set)), end(endValue) {}
    ValueTween(Setter set, T startValue, T endValue, float duration)
        : Tween(duration), setter(std::move(set)), start(startValue), end(endValue) {}

protected:
    void Begin() override;
    void Render(long loop, double time) override;

private:
    Getter getter;
    Setter setter;
    T start{};
    T end{};
};

extern template class ValueTween<float>;
extern template class ValueTween<Vector2>;
extern template class ValueTween<Vector3>;
extern template class ValueTween<Vector4>;
extern template class ValueTween<Color>;
extern template class ValueTween<Quaternion>;

}  // namespace Engine
