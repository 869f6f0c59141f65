/*
 * Opens an SDL window with an OpenGL context and drives the engine's frames in it. Open builds the
 * context, hands the window and then the renderer to the runtime, and registers the presenter
 * last. In each frame the Input phase drains SDL's events into the console or the input
 * translator, and the presenter later draws the console over the picture, takes a due screenshot
 * and swaps. The window, its presenter and its console share one set of SDL handles, which must
 * outlive the console because the console is torn down with the context current.
 */
#include "engine/platform/DesktopWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:kms_swrast_dri.so\nleak:libgallium\nleak:libEGL_mesa.so\nleak:libGLX_mesa.so\n"
           "leak:libLLVM\nleak:libglapi.so\nleak:libX11.so\nleak:libdbus-1.so\n";
}
#endif

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/console/ConsoleOverlay.h"
#include "engine/console/DebugConsole.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/Renderer.h"

namespace Engine {

struct DesktopWindow::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The context goes before the window it was made for. Null checks let a half-built set be
    // destroyed after a failure. The subsystem is quit in every case, so each Handles object must
    // be matched by one successful SDL_InitSubSystem call.
    ~Handles() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

/// Runs after the renderer in the Render phase: console, screenshot, swap.
class DesktopWindow::Presenter final : public FrameSystem {
public:
    explicit Presenter(DesktopWindow& w) : window(w) {}
    void RunPhase(FramePhase, Runtime&) override { window.Present(); }

private:
    DesktopWindow& window;
};

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Mesa's drivers keep allocations until the process ends and are unloaded before the leak
// check runs, which then cannot name them. Sanitized builds keep them loaded and skip them.
void PinDriverLibraries() {
    // The returned handles are dropped on purpose: RTLD_NODELETE keeps a library mapped whatever
    // happens to its handle, and a library that is not installed just fails to load.
    for (const char* lib : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLX.so.0", "libGLX_mesa.so.0", "libGLdispatch.so.0",
                            "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                            "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
        dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
}
#else
void PinDriverLibraries() {}
#endif

std::unique_ptr<DesktopWindow::Handles> CreateContext(const WindowOptions& options, bool es, std::string& error) {
    auto h = std::make_unique<DesktopWindow::Handles>();
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both. The profile is either core 3.3 or ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    h->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                 options.height, flags);
    if (!h->window) {
        error = std::string("the window cannot be created: ") + SDL_GetError();
        // Returning here destroys h, which also gives back the caller's hold on the video
        // subsystem.
        return nullptr;
    }
    h->context = SDL_GL_CreateContext(h->window);
    if (!h->context) {
        error = std::string("no OpenGL ") + (es ? "ES 3.0" : "3.3") + " context: " + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(h->window, h->context);
    // The swap interval applies to the current context, hence after SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return h;
}

}  // namespace

DesktopWindow* DesktopWindow::Open(Runtime& runtime, const WindowOptions& options, std::string& error) {
    PinDriverLibraries();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Handles> handles = CreateContext(options, false, error);
    if (!handles) {
        // The failed attempt released the video subsystem; try OpenGL ES 3.0 next.
        std::string desktopError = error;
        // A fresh initialization pairs with the one the second Handles object will quit.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) handles = CreateContext(options, true, error);
        if (!handles) {
            // When both attempts fail, the caller is told why desktop OpenGL failed, not ES.
            error = desktopError;
            return nullptr;
        }
    }
    // The runtime owns the window from here on. The renderer is created after it, when the context
    // is already current.
    auto& window = runtime.AddService(std::make_unique<DesktopWindow>(runtime, std::move(handles)));
    window.renderer = &runtime.AddService(std::make_unique<Renderer>(runtime));
    // Not fatal: the window is still returned, and its loop and input keep working.
    if (!window.renderer->IsReady()) Log::Error("the renderer could not be set up; the window stays empty");
    runtime.AddSystem(FramePhase::Render, window.presenter.get());
    return &window;
}

// Handles are moved in before the body uses them for the overlay. The presenter only stores a
// reference to this object, so it can be built early; Open registers it once the renderer exists.
// Only the input side is registered here.
DesktopWindow::DesktopWindow(Runtime& rt, std::unique_ptr<Handles> h)
    : runtime(rt), handles(std::move(h)), input(std::make_unique<SdlInput>(rt.GetInput())),
      presenter(std::make_unique<Presenter>(*this)) {
    DebugConsole& model = runtime.Service<DebugConsole>();
    console = std::make_unique<ConsoleOverlay>(handles->window, handles->context, model);
    runtime.AddSystem(FramePhase::Input, this);
    UpdateSizes();
}

// Both systems are unregistered first so that the runtime holds no pointer to them. The context is
// made current before the overlay is released, and the handles are destroyed after this body, when
// the members go.
DesktopWindow::~DesktopWindow() {
    runtime.RemoveSystem(this);
    runtime.RemoveSystem(presenter.get());
    SDL_GL_MakeCurrent(handles->window, handles->context);
    console.reset();
}

Vector2 DesktopWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(handles->window, &w, &h);
    return {float(w), float(h)};
}

// Passes on both sizes because they differ on high-DPI displays: a 1280x720 window at scale 2 has
// 2560x1440 pixels. The engine's screen size is the pixel one.
void DesktopWindow::UpdateSizes() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(handles->window, &ww, &wh);
    Vector2 pixels = DrawableSize();
    input->SetSizes({float(ww), float(wh)}, pixels);
    runtime.GetInput().SetScreenSize(pixels);
}

bool DesktopWindow::ConsoleOpen() const {
    auto* model = runtime.FindService<DebugConsole>();
    // Without a console service the console counts as closed.
    return model && model->IsOpen();
}

void DesktopWindow::SetConsoleOpen(bool open) {
    // Held keys and buttons are released only on the change from closed to open, since the overlay
    // may take their later release events and leave them stuck down.
    if (open && !ConsoleOpen()) input->ReleaseAll();
    runtime.Service<DebugConsole>().SetOpen(open);
}

void DesktopWindow::RunPhase(FramePhase phase, Runtime&) {
    if (phase == FramePhase::Input) PollEvents();
}

void DesktopWindow::PollEvents() {
    SDL_Event e;
    // Events are offered in a fixed order: quit, window changes, the console key, the overlay,
    // then the game. The first taker ends the event's path.
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            closeRequested = true;
            runtime.RequestQuit();
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSizes();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input->ReleaseAll();
            continue;
        }
        // Tested before the overlay sees the event, so the same key also closes the console.
        // Repeats are ignored, or holding the key would toggle it over and over.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKQUOTE && !e.key.repeat) {
            SetConsoleOpen(!ConsoleOpen());
            continue;
        }
        if (console->HandleEvent(e)) continue;
        input->Handle(e);
    }
    // Runs once the queue is empty, so the axes reflect the whole frame's events.
    input->EndOfEvents();
    ApplyCursorLock();
}

void DesktopWindow::ApplyCursorLock() {
    // An open console frees the mouse even while the game asks for a lock; closing it captures the
    // mouse again on the next poll.
    const bool locked = runtime.GetInput().CursorLocked() && !ConsoleOpen();
    if (locked == cursorLocked) return;
    // Relative mode hides the cursor and keeps reporting motion at the window's edges.
    if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0)
        Log::Warning("the mouse cannot be captured: {}", SDL_GetError());
    // Stored even when the call failed, so the warning appears once per change and not every
    // frame.
    cursorLocked = locked;
}

// The order matters: the console is drawn first so that it appears in screenshots, and pixels are
// read before the swap, after which the back buffer's contents are undefined.
void DesktopWindow::Present() {
    console->Draw();
    // With >=, a request for a frame already past is served at the next present.
    if (screenshotFile && runtime.GetClock().frameCount() >= screenshotFrame) {
        Vector2 size = DrawableSize();
        PixelImage image = renderer->ReadPixels(int(size.x), int(size.y));
        std::string error;
        screenshotSaved = image.SavePng(*screenshotFile, error);
        if (screenshotSaved) Log::Info("screenshot saved to {}", screenshotFile->string());
        else Log::Error("screenshot: {}", error);
        // Cleared whether or not saving worked, so a failed screenshot is not retried.
        screenshotFile.reset();
    }
    SDL_GL_SwapWindow(handles->window);
}

void DesktopWindow::RequestScreenshot(std::filesystem::path file, int frame) {
    // Replaces a request still waiting; only one is held at a time.
    screenshotFile = std::move(file);
    screenshotFrame = frame;
    screenshotSaved = false;
}

int DesktopWindow::Run(int maxFrames, bool fixedStep) {
    using SteadyClock = std::chrono::steady_clock;
    auto last = SteadyClock::now();
    int frames = 0;
    while ((maxFrames < 0 || frames < maxFrames) && !runtime.QuitRequested()) {
        auto now = SteadyClock::now();
        float delta = std::chrono::duration<float>(now - last).count();
        last = now;
        // Passing -1 selects the runtime's own frame time. Otherwise the measured time is capped,
        // so a long stall does not become one huge step.
        runtime.Frame(fixedStep ? -1.0f : std::min(delta, Clock::MaxFrameDelta));
        ++frames;
    }
    return frames;
}

}  // namespace Engine
