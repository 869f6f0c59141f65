#pragma once
// Breaks a pane (a scaled cube drawn by the object's mesh renderer) into a grid of shards that
// fly away from the impact point along the impact direction. The shards are loose bodies that
// end with the map, or earlier after their lifetime.
#include "engine/Component.h"
#include "engine/Math.h"

namespace Classes::Impl::Presentation {

class GlassShatter final : public Engine::Component {
    RAILSHOT_TYPE(GlassShatter, "Classes.Impl.Presentation.GlassShatter")

public:
    int Columns = 4;
    int Rows = 3;
    /// Speed of a shard along the impact direction, and away from the impact point.
    float Speed = 3;
    float Spread = 1.5f;
    /// Game seconds a shard stays.
    float PieceLifetime = 4;

    bool IsShattered() const { return shattered; }
    /// Hides the pane and throws its shards; only the first call acts.
    void Shatter(Engine::Vector3 point, Engine::Vector3 direction);

    void Visit(Engine::FieldVisitor& v) override;

private:
    bool shattered = false;
};

}  // namespace Classes::Impl::Presentation
