/*
 * A fire event from a weapon that can fire records the finger's index and the time. Update then
 * keeps the marker due until Duration has passed and moves it to wherever that finger is now. The
 * marker's own group does the fading, so this code sets just its ShouldBeVisible flag, active
 * state and position.
 */
#include "ui/UIFireFinger.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/Events.h"
#include "gameplay/Weapon.h"
#include "ui/UIGameplayGroup.h"

namespace Classes::Impl::UI {

void UIFireFinger::Visit(Engine::FieldVisitor& v) {
    v("Enabled", Enabled);
    v("Duration", Duration);
    v("Finger", Finger);
}

void UIFireFinger::Awake() { Gameplay::Events::FireInput.Add(this, &UIFireFinger::OnFireInput); }

void UIFireFinger::OnDestroy() { Gameplay::Events::FireInput.Remove(this, &UIFireFinger::OnFireInput); }

void UIFireFinger::OnFireInput(Gameplay::Weapon* weapon, const Engine::Finger& finger) {
    if (!Enabled || !weapon || !weapon->CanFire()) return;
    prevShowFinger = finger.Index;
    prevShowTime = Engine::Time::realtimeSinceStartup();
}

void UIFireFinger::Update() {
    UIGameplayGroup* marker = Finger.Get();
    if (!marker) return;
    // prevShowTime starts at -1, so the first test keeps the marker hidden until a shot is
    // recorded, whatever Duration is. With 0.3, a shot at 10.0 shows it until 10.3.
    const bool visible = prevShowTime > 0 && Engine::Time::realtimeSinceStartup() - prevShowTime < Duration;
    marker->ShouldBeVisible = visible;
    // The object stays active above an alpha of 0.02, so the fade-out can still be seen after the
    // marker is no longer due.
    marker->gameObject().SetActive(marker->Alpha() > 0.02f || visible);
    if (!visible) return;
    const auto& fingers = Engine::Runtime::Current().GetInput().Fingers();
    auto it = std::find_if(fingers.begin(), fingers.end(), [this](const Engine::Finger& f) { return f.Index == prevShowFinger; });
    const Engine::Finger* finger = it != fingers.end() ? &*it : nullptr;
    auto* rect = marker->gameObject().GetComponent<Engine::RectTransform>();
    const Engine::Canvas* canvas = Engine::Canvas::RootCanvasOf(marker->gameObject());
    // Screen pixels become canvas units: at scale 2 a finger at (400, 600) puts the marker at
    // (200, 300). Once the finger is gone from the list, the marker keeps its last place while it
    // fades.
    if (finger && rect && canvas) rect->AnchoredPosition = finger->ScreenPosition / canvas->Scale();
}

}  // namespace Classes::Impl::UI
