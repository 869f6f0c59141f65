#pragma once
// A scripted moment of a level, used by the run: its clock runs on game time from the use, and
// each quick-time marker it reaches shows the quick-time event; the tap's verdict runs the
// authored success or failure calls.
#include <vector>

#include "engine/ui/ButtonCall.h"
#include "gameplay/QTESignalEmitter.h"
#include "gameplay/Usable.h"

namespace Classes::Impl::Gameplay {

class Cutscene final : public Usable {
    RAILSHOT_TYPE(Cutscene, "Classes.Impl.Gameplay.Cutscene")

public:
    std::vector<QTESignalEmitter> Markers;
    std::vector<Engine::ButtonCall> OnQTESuccess;
    std::vector<Engine::ButtonCall> OnQTEFail;

    bool IsPlaying() const { return playing; }
    float Elapsed() const { return elapsed; }

    void Use(Engine::GameObject* user) override;
    void Update() override;
    void Visit(Engine::FieldVisitor& v) override;

private:
    void SignalDueMarkers();
    void Signal(const QTESignalEmitter& marker);
    void OnVerdict(bool success);

    bool playing = false;
    float elapsed = 0;
    size_t nextMarker = 0;
};

}  // namespace Classes::Impl::Gameplay
