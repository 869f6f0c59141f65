#pragma once
// The desktop platform: an SDL window with an OpenGL context, the renderer drawing into it,
// SDL input feeding the engine's input, the debug console overlay (backquote key), PNG
// screenshots and a wall-clock frame loop. Headless runs never create one.
//
//     std::string error;
//     auto* window = Engine::DesktopWindow::Open(runtime, {}, error);   // owned by the runtime
//     if (!window) { print error; exit 1 }
//     window->RequestScreenshot("out.png", 120);                        // optional
//     window->Run(120);                                                 // -1: until closed
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/FrameSystem.h"
#include "engine/Math.h"
#include "engine/Runtime.h"

namespace Engine {

class Renderer;
class SdlInput;
class ConsoleOverlay;

struct WindowOptions {
    std::string title = "Railshot";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool hidden = false;  // tests draw without showing a window
    bool vsync = false;
};

class DesktopWindow final : public RuntimeService, public FrameSystem {
public:
    /// Opens the window and adds it, its renderer and its console overlay to the runtime's
    /// services. Null, with `error` saying why (no display, no OpenGL 3.3), on failure.
    static DesktopWindow* Open(Runtime& runtime, const WindowOptions& options, std::string& error);
    ~DesktopWindow() override;

    /// Runs frames on the wall clock until the window closes, the game quits, or `maxFrames`
    /// frames have run (< 0: no limit). Returns the number of frames run. With `fixedStep`, every
    /// frame lasts the runtime's own frame time instead (as headless), however long it takes.
    int Run(int maxFrames = -1, bool fixedStep = false);
    /// Saves what the window shows after frame `frame` (the frame count of the clock).
    void RequestScreenshot(std::filesystem::path file, int frame);
    /// Whether the last requested screenshot was written; the error line otherwise.
    bool ScreenshotSaved() const { return screenshotSaved; }
    bool CloseRequested() const { return closeRequested; }

    Vector2 DrawableSize() const;
    Renderer& GetRenderer() { return *renderer; }
    bool ConsoleOpen() const;
    void SetConsoleOpen(bool open);

    void RunPhase(FramePhase phase, Runtime& runtime) override;

    struct Handles;
    DesktopWindow(Runtime& runtime, std::unique_ptr<Handles> handles);

private:
    void PollEvents();
    void Present();
    void UpdateSizes();
    /// Captures or frees the mouse as the input asks (relative mouse mode).
    void ApplyCursorLock();

    class Presenter;
    Runtime& runtime;
    std::unique_ptr<Handles> handles;
    std::unique_ptr<SdlInput> input;
    std::unique_ptr<Presenter> presenter;
    std::unique_ptr<ConsoleOverlay> console;
    Renderer* renderer = nullptr;
    std::optional<std::filesystem::path> screenshotFile;
    int screenshotFrame = -1;
    bool screenshotSaved = false;
    bool closeRequested = false;
    bool cursorLocked = false;
};

}  // namespace Engine
