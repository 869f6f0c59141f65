#pragma once
// Whether the game runs as the authoring tool (the recording mode of the program) rather than
// as the shipped game. The mode that starts the tool sets it once at start-up.
namespace Classes::Impl::Gameplay {

class AuthoringMode {
public:
    static bool IsActive() { return active; }
    static void SetActive(bool value) { active = value; }

private:
    static inline bool active = false;
};

}  // namespace Classes::Impl::Gameplay
