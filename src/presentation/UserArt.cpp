/*
 * Loads, hands out and saves the one painted picture. Readers go through LoadFileIfNeeded, which
 * fills the paintable texture from disk at most once; ShowScene does the same before painting and
 * HideScene saves afterwards. Two flags tie loading and saving together: isFileLoaded stops
 * further reads, and keepUnreadableFile holds back a save that would replace an unreadable file
 * with an unpainted picture.
 */
#include "presentation/UserArt.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/FileReplace.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/PaintableTexture.h"

namespace Classes::Impl::Presentation {

namespace {

std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An empty file gives an empty vector; only a failed open or a read error gives nullopt.
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

void UserArt::Visit(Engine::FieldVisitor& v) {
    v("Texture", Texture);
    v("PaintSphere", PaintSphere);
    v("PaintScene", PaintScene);
}

std::filesystem::path UserArt::FilePath() const {
    const std::filesystem::path& folder = Engine::Runtime::Current().Options().dataDirectory;
    return folder.empty() ? std::filesystem::path{} : folder / FileName;
}

bool UserArt::FileExist() const {
    std::error_code ec;
    const std::filesystem::path file = FilePath();
    // The error code overload reports a failing file query as false instead of throwing.
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

Engine::Color UserArt::PaintColor() const {
    const Engine::PaintableTexture* texture = Texture.Get();
    return texture ? texture->BrushColor : Engine::Color::Black();
}

void UserArt::SetPaintColor(Engine::Color color) {
    if (Engine::PaintableTexture* texture = Texture.Get()) texture->BrushColor = color;
    if (Engine::Image* sphere = PaintSphere.Get()) sphere->Color = color;
}

std::string UserArt::GetCurrentTexture() {
    LoadFileIfNeeded();
    Engine::PaintableTexture* texture = Texture.Get();
    if (!texture) return {};
    texture->CurrentImage();  // made before anything draws it
    return texture->TextureName;
}

float UserArt::CurrentAspect() {
    LoadFileIfNeeded();
    Engine::PaintableTexture* texture = Texture.Get();
    // 0.5625 is 9 / 16, used when there is no texture or its image has no height, which also
    // avoids dividing by zero.
    if (!texture) return 0.5625f;
    const Engine::PixelImage& image = texture->CurrentImage();
    return image.height > 0 ? float(image.width) / float(image.height) : 0.5625f;
}

void UserArt::LoadFileIfNeeded() {
    if (isFileLoaded || !FileExist()) return;
    Engine::PaintableTexture* texture = Texture.Get();
    if (!texture) return;
    // Set before the read, so a broken file is tried and logged once rather than at each request.
    // With no file or no texture the flag stays false and a later call tries again.
    isFileLoaded = true;
    const std::filesystem::path file = FilePath();
    auto bytes = ReadBytes(file);
    if (!bytes) Engine::Log::Error("{}: cannot be read; the blank picture is shown", file.string());
    if (!bytes || !texture->LoadImageData(*bytes, file.string())) {
        keepUnreadableFile = true;
        Engine::Log::Error("{}: kept as it is until something is painted", file.string());
    }
}

bool UserArt::SaveFile() {
    Engine::PaintableTexture* texture = Texture.Get();
    const std::filesystem::path file = FilePath();
    if (!texture || file.empty()) return false;
    if (keepUnreadableFile && texture->Strokes() == 0) return false;
    const std::vector<uint8_t> png = texture->GetPngData();
    const std::string error = Engine::ReplaceFileDurably(
        file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    if (!error.empty()) {
        Engine::Log::Error("The painted picture was not saved: {}", error);
        return false;
    }
    // The flags change only after a successful write, so a failed one leaves the old file's
    // protection in place.
    keepUnreadableFile = false;
    isFileLoaded = true;  // what is in the file is what is shown
    return true;
}

void UserArt::ShowScene() {
    if (Engine::GameObject* scene = PaintScene.Get()) scene->SetActive(true);
    LoadFileIfNeeded();
}

void UserArt::HideScene() {
    SaveFile();
    if (Engine::GameObject* scene = PaintScene.Get()) scene->SetActive(false);
}

bool UserArt::IsPainting() {
    if (!IsExist()) return false;
    const Engine::GameObject* scene = Instance()->PaintScene.Get();
    // A scene under an inactive parent does not count as painting.
    return scene && scene->activeInHierarchy();
}

}  // namespace Classes::Impl::Presentation
