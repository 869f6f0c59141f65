/*
 * Runs a clock from the moment of use and raises a quick-time event for each marker whose time has
 * come. Use sorts the markers and restarts the clock, Update advances it, and both pass on to
 * SignalDueMarkers, which ends playback after the last marker. The tap's verdict comes back
 * through a callback and runs one of the two authored call lists.
 */
#include "gameplay/Cutscene.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Classes::Impl::Gameplay {

void Cutscene::Visit(Engine::FieldVisitor& v) {
    Usable::Visit(v);
    v("Markers", Markers);
    v("OnQTESuccess", OnQTESuccess);
    v("OnQTEFail", OnQTEFail);
}

void Cutscene::Use(Engine::GameObject* user) {
    std::stable_sort(Markers.begin(), Markers.end(),
                     [](const QTESignalEmitter& a, const QTESignalEmitter& b) { return a.Time < b.Time; });
    playing = true;
    elapsed = 0;
    nextMarker = 0;
    Usable::Use(user);
    SignalDueMarkers();
}

void Cutscene::Update() {
    if (!playing) return;
    elapsed += Engine::Time::deltaTime();
    SignalDueMarkers();
}

// One long frame can pass several markers: a step from 0.9 s to 1.3 s signals those at 1.0 and
// 1.2, in that order.
void Cutscene::SignalDueMarkers() {
    while (nextMarker < Markers.size() && Markers[nextMarker].Time <= elapsed) Signal(Markers[nextMarker++]);
    if (nextMarker >= Markers.size()) playing = false;
}

void Cutscene::Signal(const QTESignalEmitter& marker) {
    if (!UI::QTE::IsExist()) {
        Engine::Log::Error("Cutscene '{}': no quick-time event in the scene; its marker at {} s is skipped",
                           gameObject().Name(), marker.Time);
        return;
    }
    // The verdict can arrive after this cutscene is gone, so the callback holds a Ref and checks
    // it.
    Engine::Ref<Cutscene> self(this);
    UI::QTE::Instance()->Show(marker.Setup, [self](bool success) {
        if (Cutscene* cutscene = self.Get()) cutscene->OnVerdict(success);
    });
}

void Cutscene::OnVerdict(bool success) {
    Engine::ButtonCall::InvokeAll(success ? OnQTESuccess : OnQTEFail, fmt::format("Cutscene '{}'", gameObject().Name()),
                                  success ? "OnQTESuccess" : "OnQTEFail");
}

}  // namespace Classes::Impl::Gameplay
