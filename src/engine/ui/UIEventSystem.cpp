/*
 * Turns finger input into button presses, clicks and scroll drags. Each frame, RunPhase feeds
 * every finger through down, move and up in that order, and each press that began on a button or
 * scroll view is kept in presses until it is lifted, cancelled or its finger disappears. A press
 * starts as a possible click and becomes a drag once it travels DragThreshold, which gives up the
 * button. Button and scroll calls may change the widget tree or the presses, so entries are taken
 * out of the list, or no longer touched, before such calls.
 */
#include "engine/ui/UIEventSystem.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Engine {
namespace {

/// The nearest active and enabled T at or above the object.
template <typename T>
T* NearestHandler(const GameObject& object) {
    // A disabled handler does not end the search; the next one further up can still take the
    // touch.
    for (const GameObject* o = &object; o; o = o->Parent()) {
        std::vector<T*> found;
        o->GetComponents(found);
        for (T* t : found)
            if (t->IsActiveAndEnabled()) return t;
    }
    return nullptr;
}

// Every canvas above must be enabled, and every scroll view above must have the point inside
// its viewport.
bool CanvasesAndViewportsAllow(const GameObject& object, Vector2 screenPosition) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && !canvas->IsEnabled()) return false;
        // A disabled scroll view does not restrict touches.
        if (const ScrollRect* scroll = o->GetComponent<ScrollRect>(); scroll && scroll->IsEnabled()) {
            const RectTransform* view = scroll->ViewRect();
            if (view && !view->ContainsScreenPoint(screenPosition)) return false;
        }
    }
    return true;
}

// Writes sortOrder only on a hit. Graphics outside a screen-space canvas cannot be hit.
bool IsHit(const Graphic& graphic, Vector2 screenPosition, int& sortOrder) {
    if (!graphic.RaycastTarget || !graphic.IsActiveAndEnabled()) return false;
    const RectTransform* rect = graphic.GetRectTransform();
    const Canvas* canvas = Canvas::RootCanvasOf(graphic.gameObject());
    if (!rect || !canvas || !canvas->IsScreenSpace()) return false;
    if (!CanvasGroup::BlocksRaycastsAt(graphic.gameObject())) return false;
    if (!rect->ContainsScreenPoint(screenPosition)) return false;
    if (!CanvasesAndViewportsAllow(graphic.gameObject(), screenPosition)) return false;
    sortOrder = canvas->SortOrder;
    return true;
}

}  // namespace

UIEventSystem::UIEventSystem(Runtime& runtime_) : runtime(runtime_) {
    runtime.AddSystem(FramePhase::Input, this);
    // The callback holds this object's address, so the destructor has to clear it.
    runtime.GetInput().IsOverGui = [this](Vector2 p) { return IsPointerOverWidget(p); };
}

UIEventSystem::~UIEventSystem() {
    runtime.RemoveSystem(this);
    runtime.GetInput().IsOverGui = nullptr;
}

UIEventSystem& UIEventSystem::Get() { return Runtime::Current().Service<UIEventSystem>(); }

Graphic* UIEventSystem::Raycast(Vector2 screenPosition) const {
    if (!inputEnabled) return nullptr;
    std::vector<Graphic*> graphics;  // hierarchy order: later is drawn on top
    SceneManager& scenes = runtime.Scenes();
    for (size_t s = 0; s < scenes.SceneCount(); ++s)
        for (auto& root : scenes.GetSceneAt(s)->Roots()) root->GetComponentsInChildren(graphics, false);
    Graphic* best = nullptr;
    int bestOrder = 0;
    for (Graphic* graphic : graphics) {
        int order = 0;
        // On equal order the later graphic wins, matching what is drawn on top: orders 1, 2, 2
        // select the third.
        if (IsHit(*graphic, screenPosition, order) && (!best || order >= bestOrder)) {
            best = graphic;
            bestOrder = order;
        }
    }
    return best;
}

bool UIEventSystem::IsPointerOverWidget(Vector2 screenPosition) const { return Raycast(screenPosition) != nullptr; }

void UIEventSystem::SetInputEnabled(bool enabled) {
    if (inputEnabled == enabled) return;
    // Set before cancelling, so that Raycast already finds nothing while buttons are being
    // released.
    inputEnabled = enabled;
    if (!enabled) CancelAll();
}

void UIEventSystem::RunPhase(FramePhase phase, Runtime&) {
    if (phase != FramePhase::Input) return;
    // Copies: handlers may queue input or change the widget tree.
    const std::vector<Finger> fingers = runtime.GetInput().Fingers();
    for (const Finger& finger : fingers) {
        // Checked for each finger, because handling the previous one may have switched input off.
        if (!inputEnabled) break;
        // Down and up can both be set in one frame; this order lets such a short tap still click.
        if (finger.Down) FingerDown(finger);
        FingerMoved(finger.Index, finger.ScreenPosition, finger.ScreenDelta());
        if (finger.Up) FingerUp(finger.Index, finger.ScreenPosition);
    }
    // A press whose finger is gone (the input was reset) ends without a click.
    std::vector<int> stale;
    // Collected first, since TakePress erases from the list being walked.
    for (const Press& p : presses)
        if (std::none_of(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.Index == p.finger; }))
            stale.push_back(p.finger);
    for (int finger : stale) {
        Press p = TakePress(finger);
        if (Button* button = p.button.Get()) button->Release();
        if (ScrollRect* scroll = p.scroll.Get(); scroll && p.dragging) scroll->EndDrag();
    }
}

UIEventSystem::Press* UIEventSystem::FindPress(int finger) {
    for (Press& p : presses)
        if (p.finger == finger) return &p;
    return nullptr;
}

// Returns an empty Press when the finger has none, so callers find null references and do nothing.
UIEventSystem::Press UIEventSystem::TakePress(int finger) {
    Press taken;
    for (auto it = presses.begin(); it != presses.end(); ++it) {
        if (it->finger != finger) continue;
        taken = std::move(*it);
        presses.erase(it);
        break;
    }
    return taken;
}

void UIEventSystem::FingerDown(const Finger& finger) {
    // Ending the old press first keeps at most one entry per finger.
    if (FindPress(finger.Index)) FingerUp(finger.Index, finger.ScreenPosition);
    // Where it touched: it may have moved since within the same frame.
    Graphic* hit = Raycast(finger.StartScreenPosition);
    if (!hit) return;
    Press press;
    press.finger = finger.Index;
    press.start = finger.StartScreenPosition;
    press.scroll = NearestHandler<ScrollRect>(hit->gameObject());
    Button* button = NearestHandler<Button>(hit->gameObject());
    // A button that is not interactable gets no press, but the scroll view around it can still be
    // dragged.
    if (button && button->IsInteractable()) press.button = button;
    if (!press.button && !press.scroll) return;
    // Stored before Press is called, so a CancelAll set off by it would find this entry and
    // release the button.
    presses.push_back(press);
    if (button && press.button) button->Press();
}

void UIEventSystem::FingerMoved(int finger, Vector2 position, Vector2 delta) {
    Press* press = FindPress(finger);
    if (!press) return;
    ScrollRect* scroll = press->scroll.Get();
    if (!scroll) return;
    if (press->dragging) {
        if (delta != Vector2(0, 0)) scroll->Drag(delta);
        return;
    }
    if (glm::length(position - press->start) < DragThreshold) return;
    press->dragging = true;
    // The press is updated and its button copied out first: Release may alter the list and leave
    // the press pointer dangling, so it is not used after that call.
    Ref<Button> cancelled = press->button;
    press->button.Reset();
    Vector2 offset = position - press->start;
    if (Button* button = cancelled.Get()) button->Release();
    // Releasing the button may have disabled or hidden the scroll view.
    if (!scroll->IsActiveAndEnabled()) return;
    // The content follows the finger from where it touched down.
    scroll->BeginDrag();
    scroll->Drag(offset);
}

void UIEventSystem::FingerUp(int finger, Vector2 position) {
    if (!FindPress(finger)) return;
    // Matters when FingerDown ends an old press: no move has run for the new position yet, and a
    // long jump must count as a drag, not a click.
    FingerMoved(finger, position, Vector2(0, 0));
    Press press = TakePress(finger);
    if (ScrollRect* scroll = press.scroll.Get(); scroll && press.dragging) scroll->EndDrag();
    Button* button = press.button.Get();
    if (!button) return;
    Graphic* hit = Raycast(position);
    // A click needs the finger to lift over the same button it pressed. This is decided before
    // Release, which might change what lies under the finger.
    bool over = hit && NearestHandler<Button>(hit->gameObject()) == button && button->IsInteractable();
    button->Release();
    // Release may have destroyed the button.
    if (over && IsAlive(button)) button->Click();
}

void UIEventSystem::CancelAll() {
    // Walking a local list keeps the loop valid if a release changes presses; clear is needed
    // because a moved-from vector has no guaranteed content.
    std::vector<Press> cancelled = std::move(presses);
    presses.clear();
    for (Press& p : cancelled) {
        if (Button* button = p.button.Get()) button->Release();
        if (ScrollRect* scroll = p.scroll.Get(); scroll && p.dragging) scroll->EndDrag();
    }
}

}  // namespace Engine
