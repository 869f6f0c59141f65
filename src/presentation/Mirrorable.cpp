/*
 * Decides once per map load whether the picture is mirrored, then has each instance apply that
 * shared decision every frame. InitializeMirroring must run before a load for the decision to be
 * made; until then ShouldMirror gives false.
 */
#include "presentation/Mirrorable.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "gameplay/Events.h"
#include "gameplay/Game.h"
#include "gameplay/MapProvider.h"
#include "gameplay/World.h"
#include "gameplay/maps/Map.h"

namespace Classes::Impl::Presentation {

using Gameplay::Events;

void Mirrorable::InitializeMirroring() {
    // Removed before it is added, so a repeated call does not leave the handler subscribed twice.
    Events::MapWillLoad.Remove(&Mirrorable::OnMapWillLoad);
    Events::MapWillLoad.Add(&Mirrorable::OnMapWillLoad);
}

bool Mirrorable::ShouldMirrorEntry(const Gameplay::Maps::Map* loading, int levelNumber) {
    if (!loading || !loading->MirrorEvery2ndEntry || !Gameplay::Game::IsExist()) return false;
    const auto& provider = Gameplay::Game::Instance()->BuiltInMapProvider;
    return provider && provider->GetMapEntriesAmountForLevelNumber(levelNumber, *loading) % 2 == 0;
}

void Mirrorable::OnMapWillLoad(Gameplay::Maps::MapLoadMode) {
    // Cleared first, so the early return below cannot keep the decision of the previous map.
    shouldMirror.Get() = false;
    if (!Gameplay::World::IsExist() || !Gameplay::Game::IsExist()) return;
    shouldMirror.Get() =
        ShouldMirrorEntry(Gameplay::World::Instance()->LoadedMapTemplate(), Gameplay::Game::Instance()->LevelNumber());
}

void Mirrorable::Visit(Engine::FieldVisitor& v) { v("FlipTransform", FlipTransform); }

void Mirrorable::Start() {
    camera = gameObject().GetComponent<Engine::Camera>();
    canvas = gameObject().GetComponent<Engine::Canvas>();
    LateUpdate();
}

void Mirrorable::SetHorizontalScale(Engine::Transform& t, bool mirrored) {
    Engine::Vector3 scale = t.localScale();
    // Built from the absolute value because this runs every frame: a scale of 2 becomes -2 and
    // stays -2, where a plain sign change would flip it back on the next frame.
    scale.x = mirrored ? -std::abs(scale.x) : std::abs(scale.x);
    t.SetLocalScale(scale);
}

void Mirrorable::LateUpdate() {
    const bool mirrored = ShouldMirror();
    if (Engine::Camera* c = camera.Get()) c->Mirrored = mirrored;
    Engine::Canvas* c = canvas.Get();
    if (c && c->RenderMode == Engine::CanvasRenderMode::WorldSpace) SetHorizontalScale(c->transform(), mirrored);
    if (FlipTransform) SetHorizontalScale(transform(), mirrored);
}

}  // namespace Classes::Impl::Presentation
