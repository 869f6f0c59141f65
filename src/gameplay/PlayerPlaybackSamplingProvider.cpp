/*
 * Measures a point against every few frames of a recorded route to decide whether it matters,
 * taking the run from a given playback controller or from the first one found in the loaded
 * scenes.
 */
#include "gameplay/PlayerPlaybackSamplingProvider.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "gameplay/PlayerPlaybackController.h"
#include "gameplay/RecordAsset.h"

namespace Classes::Impl::Gameplay {
namespace {
const PlayerPlaybackController* FindController() {
    Engine::SceneManager& scenes = Engine::Runtime::Current().Scenes();
    const PlayerPlaybackController* found = nullptr;
    for (size_t i = 0; i < scenes.SceneCount() && !found; ++i)
        scenes.GetSceneAt(i)->ForEachObject(
            [&](Engine::GameObject& o) {
                // Ends no scan by itself: ForEachObject goes on through the scene, so this test
                // keeps the first match, and the outer loop then skips the other scenes.
                if (!found) found = o.GetComponent<PlayerPlaybackController>();
            },
            true);
    return found;
}
}  // namespace

bool PlayerPlaybackSamplingProvider::IsSampleRelevant(Engine::Vector3 position,
                                                      const PlayerPlaybackController* controller) const {
    if (!controller || !controller->RecordAsset) return true;
    const auto& frames = controller->RecordAsset->Timeline.Frames;
    if (frames.size() < 2) return false;
    // An interval of 0 or less becomes 1, as a step of 0 would never end the loop.
    const size_t step = static_cast<size_t>(std::max(1, FrameInterval));
    // With 11 frames and a step of 5, frames 0 and 5 are measured.
    for (size_t i = 0; i + 1 < frames.size(); i += step)
        if (Engine::Vec::Distance(frames[i].Position, position) <= CheckRadius) return true;
    return false;
}

bool PlayerPlaybackSamplingProvider::IsSampleRelevant(Engine::Vector3 position) const {
    return IsSampleRelevant(position, FindController());
}

}  // namespace Classes::Impl::Gameplay
