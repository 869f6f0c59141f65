/*
 * Lets fingers draw on a named runtime texture shown by a RawImage. Update turns each finger's
 * screen position into picture pixels and paints a stroke from its previous point. Access to the
 * pixels goes through Picture, which creates the texture when needed.
 */
#include "engine/ui/PaintableTexture.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/RuntimeTextures.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

/// `source` scaled to `width` x `height` by taking the nearest pixel.
PixelImage Resized(const PixelImage& source, int width, int height) {
    if (source.width == width && source.height == height) return source;
    PixelImage out;
    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer division stays inside the source: widening 2 pixels to 4 reads columns 0, 0,
            // 1, 1.
            const uint8_t* from = source.At(x * source.width / width, y * source.height / height);
            std::copy(from, from + 4, &out.pixels[(size_t(y) * width + x) * 4]);
        }
    return out;
}

}  // namespace

void PaintableTexture::Visit(FieldVisitor& v) {
    v("TextureName", TextureName);
    v("Width", Width);
    v("Height", Height);
    v("Background", Background);
    v("BrushColor", BrushColor);
    v("BrushRadius", BrushRadius);
}

void PaintableTexture::Awake() {
    // Creates the texture before the RawImage is given its name.
    Picture();
    if (auto* raw = gameObject().GetComponent<RawImage>()) raw->Texture = TextureName;
}

PixelImage& PaintableTexture::Picture() {
    RuntimeTextures& textures = Runtime::Current().Service<RuntimeTextures>();
    // Also recreates the picture, as plain background, when the store no longer has the name.
    if (!made || !textures.Find(TextureName)) {
        textures.Set(TextureName, PixelCanvas(std::max(Width, 1), std::max(Height, 1), Background).Image());
        made = true;
    }
    return *textures.Edit(TextureName);
}

const PixelImage& PaintableTexture::CurrentImage() {
    // Makes sure the texture exists, so the Find below has a result to dereference.
    Picture();
    return Runtime::Current().Service<RuntimeTextures>().Find(TextureName)->image;
}

bool PaintableTexture::LoadImageData(std::span<const uint8_t> bytes, const std::string& what) {
    auto decoded = PixelImage::Decode(bytes, what);
    // Bytes that fail to decode leave the picture and the stroke count as they were.
    if (!decoded) return false;
    Picture() = Resized(*decoded, std::max(Width, 1), std::max(Height, 1));
    strokes = 0;
    return true;
}

std::vector<uint8_t> PaintableTexture::GetPngData() { return CurrentImage().EncodePng(); }

void PaintableTexture::PaintStroke(Vector2 from, Vector2 to) {
    PixelImage& picture = Picture();
    // The pixels are moved out, so `picture` must not be read until it is assigned again below.
    PixelCanvas canvas(std::move(picture));
    canvas.DrawLine(from, to, BrushRadius * 2, BrushColor);
    picture = canvas.Image();
    ++strokes;
}

bool PaintableTexture::ScreenToPicture(Vector2 screenPoint, Vector2& pixel) const {
    const RectTransform* rect = gameObject().GetComponent<RectTransform>();
    Vector2 local;
    if (!rect || !rect->ScreenPointToLocal(screenPoint, local)) return false;
    const Rect bounds = rect->LocalRect();
    if (!bounds.Contains(local) || bounds.width <= 0 || bounds.height <= 0) return false;
    // In a rect 200 units wide, a point 50 from its left edge on a picture with Width 512 lands at
    // pixel 128.
    pixel = {(local.x - bounds.x) / bounds.width * float(Width), (local.y - bounds.y) / bounds.height * float(Height)};
    return true;
}

void PaintableTexture::Update() {
    for (const Finger& finger : Runtime::Current().GetInput().Fingers()) {
        Vector2 pixel;
        if (!finger.Set || !ScreenToPicture(finger.ScreenPosition, pixel)) {
            // Forgetting the point when the finger is not set or is outside the picture keeps a
            // later touch from being joined to it by a line.
            lastPoint.erase(finger.Index);
            continue;
        }
        auto last = lastPoint.find(finger.Index);
        // A finger with no previous point paints from its position to itself.
        PaintStroke(last == lastPoint.end() ? pixel : last->second, pixel);
        lastPoint[finger.Index] = pixel;
    }
}

}  // namespace Engine
