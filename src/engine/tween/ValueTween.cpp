/*
 * Supplies the start and the drawn value of a tween: Begin settles the start, then Render blends
 * it towards the end and passes the result to the setter.
 */
#include "engine/tween/ValueTween.h"

namespace Engine {
namespace {

// Written as a·(1−t) + b·t so that t = 0 and t = 1 give a and b exactly; t may leave [0, 1].
template <typename V>
V Blend(const V& a, const V& b, float t) {
    return a * (1 - t) + b * t;
}

float Interpolate(float a, float b, float t) { return Blend(a, b, t); }
Vector2 Interpolate(Vector2 a, Vector2 b, float t) { return Blend(a, b, t); }
Vector3 Interpolate(Vector3 a, Vector3 b, float t) { return Blend(a, b, t); }
Vector4 Interpolate(Vector4 a, Vector4 b, float t) { return Blend(a, b, t); }
Color Interpolate(Color a, Color b, float t) {
    return {Blend(a.r, b.r, t), Blend(a.g, b.g, t), Blend(a.b, b.b, t), Blend(a.a, b.a, t)};
}
Quaternion Interpolate(Quaternion a, Quaternion b, float t) {
    // Returning the ends directly keeps them exact; slerp may negate one to take the shorter arc.
    if (t == 0) return a;
    if (t == 1) return b;
    return glm::slerp(a, b, t);
}

}  // namespace

template <typename T>
void ValueTween<T>::Begin() {
    // Without a getter, the constructor's start stays.
    if (getter) start = getter();
}

template <typename T>
void ValueTween<T>::Render(long, double time) {
    setter(Interpolate(start, end, EasedProgress(time)));
}

// The header declares these extern, so a new value type needs a line here and an Interpolate
// overload.
template class ValueTween<float>;
template class ValueTween<Vector2>;
template class ValueTween<Vector3>;
template class ValueTween<Vector4>;
template class ValueTween<Color>;
template class ValueTween<Quaternion>;

}  // namespace Engine
