/*
 * Feeds SDL events to ImGui, decides which of them the game may still see, and draws the console's
 * options as widgets. Draw records the rectangles of the console window and its open popups;
 * HandleEvent tests later presses against them, so hit tests follow the last drawn frame. A mouse
 * press or touch keeps its owner until release. With the console closed or the backends not ready,
 * events pass through to the game and nothing is drawn.
 */
#include "engine/console/ConsoleOverlay.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstring>
#include <functional>

#include "engine/console/DebugConsole.h"

namespace Engine {
namespace {

// Joins lambdas into one visitor, so std::visit picks the one that matches the option's type.
template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

void DrawOption(const ConsoleOption& option, const std::function<void()>& notePopup) {
    // The option's address keeps ImGui ids apart when two options share a name; the PopID at the
    // end must match it.
    ImGui::PushID(&option);
    const char* label = option.name.c_str();
    std::visit(Overloaded{
                   [&](const OptionAccess<bool>& a) {
                       bool v = a.get();
                       if (ImGui::Checkbox(label, &v)) a.set(v);
                   },
                   [&](const OptionAccess<int>& a) {
                       int v = a.get();
                       // Enter commits a typed number, so typing 12 does not set 1 on the way.
                       if (ImGui::InputInt(label, &v, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue)) a.set(v);
                   },
                   [&](const OptionAccess<float>& a) {
                       float v = a.get();
                       if (ImGui::InputFloat(label, &v, 0, 0, "%.3f", ImGuiInputTextFlags_EnterReturnsTrue)) a.set(v);
                   },
                   [&](const OptionAccess<double>& a) {
                       double v = a.get();
                       if (ImGui::InputDouble(label, &v, 0, 0, "%.6f", ImGuiInputTextFlags_EnterReturnsTrue)) a.set(v);
                   },
                   [&](const OptionAccess<std::string>& a) {
                       char buffer[256];
                       std::string v = a.get();
                       std::strncpy(buffer, v.c_str(), sizeof buffer - 1);
                       buffer[sizeof buffer - 1] = 0;
                       if (ImGui::InputText(label, buffer, sizeof buffer, ImGuiInputTextFlags_EnterReturnsTrue))
                           a.set(buffer);
                   },
                   [&](const ChoiceAccess& a) {
                       int current = a.get();
                       const char* preview = current >= 0 && size_t(current) < a.names.size() ? a.names[size_t(current)].c_str() : "?";
                       if (ImGui::BeginCombo(label, preview)) {
                           // The open list is a window of its own and can reach past the console,
                           // so its rectangle is noted too.
                           notePopup();
                           for (size_t i = 0; i < a.names.size(); ++i)
                               if (ImGui::Selectable(a.names[i].c_str(), int(i) == current)) a.set(int(i));
                           ImGui::EndCombo();
                       }
                   },
                   [&](const ButtonAction& b) {
                       if (ImGui::Button(label) && b.press) b.press();
                   },
               },
               option.access);
    ImGui::PopID();
}

}  // namespace

ConsoleOverlay::ConsoleOverlay(SDL_Window* window, void* glContext, DebugConsole& c) : console(c) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    // If a backend fails to start, ready stays false, and HandleEvent and Draw return before they
    // touch ImGui.
    ready = ImGui_ImplSDL2_InitForOpenGL(window, glContext) &&
            ImGui_ImplOpenGL3_Init(nullptr);
}

ConsoleOverlay::~ConsoleOverlay() {
    if (ready) {
        // The backends shut down in reverse order of their start, while the ImGui context still
        // exists.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
}

bool ConsoleOverlay::HandleEvent(const SDL_Event& event) {
    if (!ready || !console.IsOpen()) {
        // Ownership must not outlive a closed console, or a release missed meanwhile would leave
        // the mouse with an old owner on reopening.
        windows.clear();
        mouseOwner = Owner::None;
        buttonsHeld = 0;
        consoleFingers.clear();
        return false;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            return MouseEvent(event);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return FingerEvent(event);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return ImGui::GetIO().WantCaptureKeyboard;
        default:
            return false;
    }
}

bool ConsoleOverlay::IsOverConsole(float x, float y) const {
    for (const Rect& r : windows)
        if (r.Contains(x, y)) return true;
    return false;
}

// ImGui decides whether it wants the mouse only when a frame starts, from where the mouse was
// then: a click right after moving onto the console would still reach the game. The press is
// judged by where it lands instead, and what follows it by where it went.
bool ConsoleOverlay::MouseEvent(const SDL_Event& event) {
    if (event.type == SDL_MOUSEWHEEL) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        return ImGui::GetIO().WantCaptureMouse || IsOverConsole(float(x), float(y));
    }
    if (event.type == SDL_MOUSEMOTION) {
        // A drag stays with the side that got the press, even when it crosses the console's edge.
        if (mouseOwner != Owner::None) return mouseOwner == Owner::Console;
        return IsOverConsole(float(event.motion.x), float(event.motion.y));
    }
    // One bit per button: left (1) gives 2 and right (3) gives 8.
    const uint32_t button = 1u << (event.button.button & 31u);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // The first button down picks the owner, and further buttons join it.
        if (mouseOwner == Owner::None) {
            const bool onConsole =
                ImGui::GetIO().WantCaptureMouse || IsOverConsole(float(event.button.x), float(event.button.y));
            mouseOwner = onConsole ? Owner::Console : Owner::Game;
        }
        buttonsHeld |= button;
        return mouseOwner == Owner::Console;
    }
    // Worked out before the owner is cleared below. With left and right held the bits are 10;
    // releasing left leaves 8 and the owner stays, then releasing right leaves 0 and frees the
    // mouse.
    const bool toConsole = mouseOwner == Owner::Console ||
                           (mouseOwner == Owner::None && IsOverConsole(float(event.button.x), float(event.button.y)));
    buttonsHeld &= ~button;
    if (buttonsHeld == 0) mouseOwner = Owner::None;
    return toConsole;
}

bool ConsoleOverlay::FingerEvent(const SDL_Event& event) {
    const auto& touch = event.tfinger;
    const int64_t id = static_cast<int64_t>(touch.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        // SDL gives touch positions as fractions of the window: 0.5 across a display 1280 wide is
        // 640.
        const ImVec2 size = ImGui::GetIO().DisplaySize;
        if (!IsOverConsole(touch.x * size.x, touch.y * size.y)) return false;
        consoleFingers.insert(id);
        return true;
    }
    // Looked up before the erase, so the release itself still goes to the console.
    const bool onConsole = consoleFingers.count(id) > 0;
    if (event.type == SDL_FINGERUP) consoleFingers.erase(id);
    return onConsole;
}

void ConsoleOverlay::NoteWindow() {
    const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    windows.push_back({pos.x, pos.y, size.x, size.y});
}

void ConsoleOverlay::Draw() {
    if (!ready || !console.IsOpen()) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Cleared here and not after drawing, so the rectangles stay for the events that come before
    // the next frame.
    windows.clear();
    DrawContent();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void ConsoleOverlay::DrawContent() {
    ImGui::SetNextWindowPos(ImVec2(20, 20), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 520), ImGuiCond_FirstUseEver);
    bool open = true;
    const bool expanded = ImGui::Begin("Debug Console", &open);
    NoteWindow();  // collapsed, its title bar still takes clicks
    if (expanded) {
        auto keepAlive = console.Groups();  // a button may withdraw groups while we draw
        auto categories = console.Categories();
        if (categories.empty()) ImGui::TextDisabled("Nothing is published.");
        for (auto& category : categories) {
            if (!ImGui::CollapsingHeader(category.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            for (const ConsoleOption* option : category.options) DrawOption(*option, [this] { NoteWindow(); });
        }
    }
    // ImGui wants an End for each Begin, even when Begin returned false for a collapsed window.
    ImGui::End();
    // Begin clears the flag when the close button is clicked; the console is closed once this
    // frame's content is done.
    if (!open) console.SetOpen(false);
}

}  // namespace Engine
