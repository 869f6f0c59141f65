#pragma once
// The 32 named collision layers and the layer matrix that decides which pairs of layers
// collide. Start-up code (before any runtime) sets the project's layers; each runtime starts
// from a copy of them, and changes made while it runs stay in it. The physics world re-reads the
// matrix when its version changes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class PhysicsLayers {
public:
    static constexpr int Count = 32;

    /// The layer's name; empty when unnamed or out of range.
    static const std::string& Name(int layer);
    /// Names a layer (0..31); an empty name removes it.
    static void SetName(int layer, std::string name);
    /// The layer named `name`, or -1.
    static int FromName(std::string_view name);

    static bool Collide(int a, int b);
    /// Makes layers `a` and `b` collide or not (symmetric).
    static void SetCollide(int a, int b, bool collide);
    /// The layers that collide with `layer`, one bit each.
    static uint32_t CollisionMask(int layer);
    /// Grows with every change of the matrix.
    static uint64_t MatrixVersion();

    /// Back to the built-in names and a matrix where everything collides (the current runtime's
    /// table, or the start-up one with no runtime).
    static void Reset();

    static bool IsValid(int layer) { return layer >= 0 && layer < Count; }
};

}  // namespace Engine
