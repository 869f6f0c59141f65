#include "app/App.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace Classes::App {

int Main(int, char**) {
    Engine::Runtime runtime;
    runtime.RunFrames(1);
    return 0;
}

}  // namespace Classes::App
