#include "engine/console/ConsoleOverlay.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstring>

#include "engine/console/DebugConsole.h"

namespace Engine {
namespace {

template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

void DrawOption(const ConsoleOption& option) {
    ImGui::PushID(&option);
    const char* label = option.name.c_str();
    std::visit(Overloaded{
                   [&](const OptionAccess<bool>& a) {
                       bool v = a.get();
                       if (ImGui::Checkbox(label, &v)) a.set(v);
                   },
                   [&](const OptionAccess<int>& a) {
                       int v = a.get();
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
    ready = ImGui_ImplSDL2_InitForOpenGL(window, glContext) &&
            ImGui_ImplOpenGL3_Init(nullptr);
}

ConsoleOverlay::~ConsoleOverlay() {
    if (ready) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
}

bool ConsoleOverlay::HandleEvent(const SDL_Event& event) {
    if (!ready || !console.IsOpen()) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    ImGuiIO& io = ImGui::GetIO();
    bool mouse = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEMOTION ||
                 event.type == SDL_MOUSEWHEEL;
    bool keys = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

void ConsoleOverlay::Draw() {
    if (!ready || !console.IsOpen()) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    DrawContent();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void ConsoleOverlay::DrawContent() {
    ImGui::SetNextWindowPos(ImVec2(20, 20), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 520), ImGuiCond_FirstUseEver);
    bool open = true;
    if (ImGui::Begin("Debug Console", &open)) {
        auto keepAlive = console.Groups();  // a button may withdraw groups while we draw
        auto categories = console.Categories();
        if (categories.empty()) ImGui::TextDisabled("Nothing is published.");
        for (auto& category : categories) {
            if (!ImGui::CollapsingHeader(category.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            for (const ConsoleOption* option : category.options) DrawOption(*option);
        }
    }
    ImGui::End();
    if (!open) console.SetOpen(false);
}

}  // namespace Engine
