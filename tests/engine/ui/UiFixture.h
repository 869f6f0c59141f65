#pragma once
// A runtime with a 1280 x 720 screen and helpers to build widget trees and touch them.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"
#include "support/RuntimeFixture.h"

namespace EngineTests {

inline void ExpectRect(const Engine::Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

class UiFixture : public Railshot::Testing::RuntimeFixture {
protected:
    UiFixture() { runtime().GetInput().SetScreenSize({1280, 720}); }

    Engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        Engine::GameObject* object = Create(name);
        object->AddComponent<Engine::RectTransform>();
        auto* canvas = object->AddComponent<Engine::Canvas>();
        canvas->SortOrder = sortOrder;
        return canvas;
    }

    /// A child rectangle with point anchors at the parent's bottom left: `rect` in the parent's
    /// own rectangle measured from its bottom left corner.
    Engine::RectTransform* MakeRect(Engine::Component& parent, const std::string& name, Engine::Rect rect) {
        Engine::GameObject* object = Create(name);
        object->SetParent(&parent.gameObject(), false);
        auto* r = object->AddComponent<Engine::RectTransform>();
        r->AnchorMin = r->AnchorMax = {0, 0};
        r->Pivot = {0, 0};
        r->AnchoredPosition = {rect.x, rect.y};
        r->SizeDelta = {rect.width, rect.height};
        return r;
    }

    Engine::Image* MakeImage(Engine::Component& parent, const std::string& name, Engine::Rect rect) {
        return MakeRect(parent, name, rect)->gameObject().AddComponent<Engine::Image>();
    }

    Engine::UIEventSystem& Events() { return Engine::UIEventSystem::Get(); }

    void Queue(Engine::InputEvent::Kind kind, Engine::Vector2 position, int finger = 0) {
        runtime().GetInput().Queue({kind, finger, position, {}, 0});
    }
    void Down(Engine::Vector2 p, int finger = 0) { Queue(Engine::InputEvent::Kind::FingerDown, p, finger); }
    void Move(Engine::Vector2 p, int finger = 0) { Queue(Engine::InputEvent::Kind::FingerMove, p, finger); }
    void Up(Engine::Vector2 p, int finger = 0) { Queue(Engine::InputEvent::Kind::FingerUp, p, finger); }
    /// Down in one frame, up in the next.
    void Tap(Engine::Vector2 p) {
        Down(p);
        Step();
        Up(p);
        Step();
    }
};

}  // namespace EngineTests
