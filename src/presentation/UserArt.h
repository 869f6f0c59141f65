#pragma once
// The player's own picture: painted in the paint scene, kept as "UserArt_V1.png" in the data
// folder, shown on the posters that ask for it. The file is read once a run, the first time
// the picture is needed, and written whole (through a temporary file and a rename) each time
// the paint scene closes. A file that cannot be read leaves the blank picture and is kept as it
// is until the player paints again.
#include <filesystem>
#include <string>

#include "core/SingletonBehaviour.h"
#include "engine/Math.h"

namespace Engine {
class Image;
class PaintableTexture;
}  // namespace Engine

namespace Classes::Impl::Presentation {

class UserArt final : public Core::SingletonBehaviour<UserArt> {
    RAILSHOT_TYPE(UserArt, "Classes.Impl.Presentation.UserArt")

public:
    static constexpr const char* FileName = "UserArt_V1.png";

    Engine::Ref<Engine::PaintableTexture> Texture;
    /// The brush swatch: shows the paint colour.
    Engine::Ref<Engine::Image> PaintSphere;
    Engine::Ref<Engine::GameObject> PaintScene;

    /// Empty when the game keeps no data folder.
    std::filesystem::path FilePath() const;
    bool FileExist() const;
    Engine::Color PaintColor() const;
    void SetPaintColor(Engine::Color color);
    /// The texture name of the current picture (after reading the file if needed); empty
    /// without a paintable texture.
    std::string GetCurrentTexture();
    /// The current picture's width / height.
    float CurrentAspect();
    /// Writes the picture; false when it could not be written or was kept back.
    bool SaveFile();
    void LoadFileIfNeeded();
    void ShowScene();
    void HideScene();
    /// The paint scene exists and is active (screens hide, taps do not start a run).
    static bool IsPainting();
    bool IsFileLoaded() const { return isFileLoaded; }

    void Visit(Engine::FieldVisitor& v) override;

private:
    bool isFileLoaded = false;
    /// The file could not be read: it is not overwritten until something is painted.
    bool keepUnreadableFile = false;
};

}  // namespace Classes::Impl::Presentation
