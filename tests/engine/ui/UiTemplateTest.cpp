// Every authored widget field loads from a template file, and the loaded screen works.
#include <fstream>

#include "engine/EngineTypes.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Instantiate.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ScopedTempDirectory.h"
#include "UiFixture.h"
#include "engine/Scene.h"

namespace EngineTests {
namespace {

// Counts how often an authored button call reaches it. The registered name is the one the template
// below uses, so the two must stay the same.
class ClickCounter final : public Engine::Component {
    RAILSHOT_TYPE(ClickCounter, "EngineTests.ClickCounter")

public:
    int Clicks = 0;
    // Returning false means the method is not known here, which is different from having run it.
    // The name has to match the "Method" text in the template exactly.
    bool InvokeMethod(std::string_view method) override {
        if (method != "OnPlayClick") return false;
        ++Clicks;
        return true;
    }
};

// An "id" names an object and a "ref" elsewhere points to it. The references go in several
// directions: the button points up to the root, the slider and the list point to children that
// appear later in the text, and the list names itself as its viewport. Loading therefore cannot
// resolve them while reading from top to bottom. The reference resolution is half the test screen,
// which makes the canvas scale 2.
constexpr const char* ScreenJson = R"({"object": {
  "name": "Screen", "id": "screen",
  "components": [
    {"type": "Engine.RectTransform"},
    {"type": "Engine.Canvas", "fields": {"RenderMode": "ScreenSpaceOverlay", "ScaleMode": "ScaleWithScreenSize",
      "ReferenceResolution": [640, 360], "MatchWidthOrHeight": 1, "ScaleFactor": 1, "SortOrder": 3}},
    {"type": "Engine.CanvasGroup", "fields": {"Alpha": 0.5, "Interactable": true, "BlocksRaycasts": true,
      "IgnoreParentGroups": false}},
    {"type": "EngineTests.ClickCounter"}
  ],
  "children": [
    {"name": "Play", "components": [
      {"type": "Engine.RectTransform", "fields": {"AnchorMin": [0, 0], "AnchorMax": [0, 0], "Pivot": [0, 0],
        "AnchoredPosition": [10, 20], "SizeDelta": [100, 50]}},
      {"type": "Engine.Image", "fields": {"Color": [1, 0, 0, 0.5], "RaycastTarget": true, "Sprite": "UI/Play",
        "FillAmount": 0.5, "FillMethod": "Radial360", "FillOrigin": 2, "FillClockwise": false}},
      {"type": "Engine.Button", "fields": {"Interactable": true,
        "OnClickCalls": [{"Target": {"ref": "screen"}, "Method": "OnPlayClick"}]}}
    ], "children": [
      {"name": "Label", "components": [
        {"type": "Engine.RectTransform", "fields": {"AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]}},
        {"type": "Engine.Text", "fields": {"Content": "Play <size=20>now</size>", "Font": "Main", "FontSize": 32,
          "Alignment": "MiddleCenter", "UpperCase": true, "Color": [1, 1, 1, 1], "RaycastTarget": true}}
      ]}
    ]},
    {"name": "Preview", "components": [
      {"type": "Engine.RectTransform"},
      {"type": "Engine.RawImage", "fields": {"Texture": "WeaponRTPreview", "UvRect": [0, 0, 0.5, 1]}}
    ]},
    {"name": "Progress", "components": [
      {"type": "Engine.RectTransform"},
      {"type": "Engine.Slider", "fields": {"MinValue": 0, "MaxValue": 2, "Value": 1, "Direction": "BottomToTop",
        "FillRect": {"ref": "fill"}}}
    ], "children": [{"name": "Fill", "id": "fill", "components": [{"type": "Engine.RectTransform"}]}]},
    {"name": "List", "id": "list", "components": [
      {"type": "Engine.RectTransform"},
      {"type": "Engine.ScrollRect", "fields": {"Content": {"ref": "content"}, "Viewport": {"ref": "list"},
        "Horizontal": false, "Vertical": true, "MovementType": "Unrestricted", "Inertia": false,
        "DecelerationRate": 0.5}}
    ], "children": [{"name": "Content", "id": "content", "components": [{"type": "Engine.RectTransform"}]}]}
  ]
}})";

TEST(UiTemplateTest, AScreenWithAButtonLoadsFromContentAndClicks) {
    Engine::RegisterEngineTypes();
    // The template names this type, so it has to be registered before the prefab is loaded.
    Engine::TypeRegistry::Register(Engine::TypeInfoOf<ClickCounter>());
    // Declared before the runtime, so it is destroyed after it and the content directory exists
    // for as long as the runtime does.
    ScopedTempDirectory content;
    std::filesystem::create_directories(content / "Resources/UI");
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before anything reads it.
    std::ofstream(content / "Resources/UI/Screen.json") << ScreenJson;

    // Starts before the runtime so that messages from loading are kept; the first one is shown if
    // the prefab fails to load.
    Engine::ScopedLogCapture capture;
    Engine::RuntimeOptions options;
    options.contentDirectory = content.Path();
    Engine::Runtime runtime(options);
    runtime.Scenes().CreateScene("Test");
    runtime.GetInput().SetScreenSize({1280, 720});
    auto prefab = runtime.GetResources().LoadPrefab("UI/Screen");
    ASSERT_TRUE(prefab) << (capture.Sink().Lines().empty() ? "" : capture.Sink().Lines().front().message);
    Engine::GameObject* screen = Engine::Instantiate(*prefab->Root());
    ASSERT_NE(screen, nullptr);

    auto* canvas = screen->GetComponent<Engine::Canvas>();
    EXPECT_EQ(canvas->SortOrder, 3);
    // Height 720 over the authored 360 gives 2.
    EXPECT_FLOAT_EQ(canvas->Scale(), 2);
    EXPECT_FLOAT_EQ(screen->GetComponent<Engine::CanvasGroup>()->Alpha, 0.5f);

    Engine::GameObject* play = screen->FindChild("Play");
    auto* image = play->GetComponent<Engine::Image>();
    EXPECT_EQ(image->Sprite, "UI/Play");
    EXPECT_EQ(image->FillMethod, Engine::ImageFillMethod::Radial360);
    EXPECT_EQ(image->FillOrigin, 2);
    EXPECT_FALSE(image->FillClockwise);
    // The image's authored alpha of 0.5 is multiplied by the 0.5 of the group on the root.
    EXPECT_FLOAT_EQ(image->EffectiveAlpha(), 0.25f);
    // The result is in canvas units, so the authored numbers come back unchanged despite the scale
    // of 2.
    ExpectRect(play->GetComponent<Engine::RectTransform>()->GetRect(), 10, 20, 100, 50);

    auto* label = screen->FindChild("Play/Label")->GetComponent<Engine::Text>();
    // Upper casing applies to the visible words only; the markup between the angle brackets keeps
    // its case.
    EXPECT_EQ(label->DisplayedText(), "PLAY <size=20>NOW</size>");
    EXPECT_EQ(label->FontSize, 32);
    EXPECT_EQ(label->Font, "Main");
    EXPECT_EQ(label->Alignment, Engine::TextAlignment::MiddleCenter);

    auto* raw = screen->FindChild("Preview")->GetComponent<Engine::RawImage>();
    EXPECT_EQ(raw->Texture, "WeaponRTPreview");
    EXPECT_FLOAT_EQ(raw->UvRect.z, 0.5f);

    auto* slider = screen->FindChild("Progress")->GetComponent<Engine::Slider>();
    // The value 1 lies halfway between 0 and 2.
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.5f);
    ASSERT_TRUE(slider->FillRect);
    // The reference must lead to the copy's own fill object. One that still led to the prefab
    // would resize the template instead of this screen.
    EXPECT_EQ(&slider->FillRect->gameObject(), screen->FindChild("Progress/Fill"));
    // The slider runs from bottom to top, so its normalized value sets the y anchor. No frame has
    // run yet, so the fill is already in place once the screen is instantiated.
    EXPECT_FLOAT_EQ(slider->FillRect->AnchorMax.y, 0.5f);

    auto* scroll = screen->FindChild("List")->GetComponent<Engine::ScrollRect>();
    EXPECT_EQ(&scroll->Content->gameObject(), screen->FindChild("List/Content"));
    // The viewport was authored as the list itself, so this is the rectangle on the same object as
    // the scroll view.
    EXPECT_EQ(scroll->ViewRect(), screen->FindChild("List")->GetComponent<Engine::RectTransform>());
    EXPECT_EQ(scroll->MovementType, Engine::ScrollMovement::Unrestricted);
    EXPECT_FALSE(scroll->Horizontal);
    EXPECT_FALSE(scroll->Inertia);
    EXPECT_FLOAT_EQ(scroll->DecelerationRate, 0.5f);

    // A tap on the label (in screen pixels: the canvas is scaled by 2) clicks the copy's button,
    // whose authored call reaches the copy's counter.
    runtime.GetInput().Queue({Engine::InputEvent::Kind::FingerDown, 0, {60, 80}, {}, 0});
    // The press needs a frame of its own before the lift is queued. Pixel (60, 80) is (30, 40) in
    // canvas units, inside the button's x 10 to 110 and y 20 to 70.
    runtime.Frame();
    runtime.GetInput().Queue({Engine::InputEvent::Kind::FingerUp, 0, {60, 80}, {}, 0});
    runtime.Frame();
    EXPECT_EQ(screen->GetComponent<ClickCounter>()->Clicks, 1);
    // The prefab carries a counter of its own, and a call target not moved over to the copy would
    // have counted here.
    EXPECT_EQ(prefab->Root()->GetComponent<ClickCounter>()->Clicks, 0);
}

// Calls the button directly, so no canvas, screen or touch is needed. A call that cannot be
// carried out is expected to end in a warning, not a failure.
TEST(UiTemplateTest, AButtonCallThatNothingHandlesIsReported) {
    Engine::ScopedLogCapture capture;
    Engine::Runtime runtime;
    Engine::Scene* scene = runtime.Scenes().CreateScene("Test");
    Engine::GameObject* object = scene->CreateGameObject("Button");
    auto* button = object->AddComponent<Engine::Button>();
    // The two entries fail in different ways: the first has a target but no component that knows
    // the method, the second has no target at all.
    button->OnClickCalls.push_back({object, "Missing"});
    button->OnClickCalls.push_back({nullptr, "Gone"});
    button->Click();
    // Both warnings are expected exactly once from the single click, so the first failing call
    // must not keep the second from being tried.
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Warning, "nothing on 'Button' handles OnClick 'Missing'"), 1);
    EXPECT_EQ(capture.Sink().Count(Engine::LogLevel::Warning, "the target of OnClick 'Gone' is missing"), 1);
}

}  // namespace
}  // namespace EngineTests
