#pragma once
// A marker on a cutscene's timeline that starts the quick-time event with its setup.
#include "engine/FieldVisitor.h"
#include "ui/QTE.h"

namespace Classes::Impl::Gameplay {

struct QTESignalEmitter {
    /// Seconds of the cutscene's clock.
    float Time = 0;
    UI::QTESetup Setup{0.2f, 0.5f, 66};

    void Visit(Engine::FieldVisitor& v) {
        v("Time", Time);
        v("Setup", Setup);
    }
};

}  // namespace Classes::Impl::Gameplay
