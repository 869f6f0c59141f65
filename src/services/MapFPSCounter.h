#pragma once
// The frame rate and playing time of the last level played, for its end-of-level records.
namespace Classes::Impl::SDK {

class MapFPSCounter {
public:
    MapFPSCounter() = delete;

    /// Frames per second of the last finished or failed level.
    static float LoadedMapAverageFPS;
    /// Unscaled seconds from entering Playing to leaving it.
    static float LoadedMapPlayingDuration;

    /// Subscribes to the current runtime's state changes; once per runtime (calling it again
    /// changes nothing).
    static void Initialize();

private:
    static void OnStateChanged();
    static float playStartTime;
};

}  // namespace Classes::Impl::SDK
