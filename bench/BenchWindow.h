#pragma once
// The window a drawing benchmark runs in.
#include <cstdio>
#include <string>

#include "engine/platform/DesktopWindow.h"

/// Opens a `width` x `height` window titled after the benchmark `name`; none when the display
/// refuses, with the reason on stderr.
inline Engine::DesktopWindow* OpenBenchWindow(Engine::Runtime& runtime, const char* name, int width, int height) {
    Engine::WindowOptions window;
    window.title = std::string("Railshot ") + name + " benchmark";
    window.width = width;
    window.height = height;
    std::string error;
    Engine::DesktopWindow* desktop = Engine::DesktopWindow::Open(runtime, window, error);
    if (!desktop) std::fprintf(stderr, "%s benchmark: %s\n", name, error.c_str());
    return desktop;
}
