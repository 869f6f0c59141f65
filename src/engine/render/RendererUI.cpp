// The renderer's widget drawing: screen-space canvases over every camera, world-space
// canvases inside each camera's view.
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>

#include "engine/render/Font.h"
#include "engine/render/RendererImpl.h"
#include "engine/render/UIPainter.h"
#include "engine/ui/Canvas.h"

namespace Engine {

// A render texture takes precedence over a file of the same name, but until its target has a
// framebuffer the name is looked up as a file. When that fails too the result is 0, GL's name for
// no texture.
uint32_t Renderer::Impl::WidgetTexture(const std::string& name) {
    if (auto it = namedTargets.find(name); it != namedTargets.end()) {
        auto target = targets.find(it->second);
        if (target != targets.end() && target->second.framebuffer) return target->second.framebuffer->ColorTexture();
    }
    const GL::Texture2D* texture = TextureFile(name);
    return texture ? texture->Id() : 0;
}

namespace {

/// The atlas's mip chain, white with the coverage as alpha, each level the 2 x 2 average of the
/// one above: made here rather than by the driver, which on a software renderer takes longer
/// than the rest of the first frame.
std::vector<std::vector<uint8_t>> AtlasLevels(const std::vector<uint8_t>& coverage, int size) {
    // Expects size x size coverage bytes, with size a power of two so that each halving is exact
    // down to the 1 x 1 level that completes the chain.
    std::vector<std::vector<uint8_t>> levels;
    std::vector<uint8_t> alpha = coverage;
    for (int s = size;; s /= 2) {
        // All four channels start at 255 and only alpha is replaced, so filtering at a glyph's
        // edge mixes in no dark colour.
        std::vector<uint8_t>& rgba = levels.emplace_back(alpha.size() * 4, 255);
        for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
        if (s == 1) break;
        const int half = s / 2;
        std::vector<uint8_t> next(size_t(half) * half);
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < half; ++x) {
                const size_t at = size_t(2 * y) * s + 2 * x;
                // The bytes are summed as int, so nothing overflows, and the + 2 rounds to
                // nearest: 255, 255, 0, 0 gives 512 / 4 = 128.
                next[size_t(y) * half + x] = uint8_t((alpha[at] + alpha[at + 1] + alpha[at + s] + alpha[at + s + 1] + 2) / 4);
            }
        alpha = std::move(next);
    }
    return levels;
}

}  // namespace

uint32_t Renderer::Impl::FontTexture(const Font& font) {
    auto& atlas = fontAtlases[&font];
    if (!atlas)
        atlas = std::make_unique<GL::Texture2D>(Font::AtlasSize, Font::AtlasSize, AtlasLevels(font.Atlas(), Font::AtlasSize));
    return atlas->Id();
}

void Renderer::Impl::DrawUIList(const Matrix4& transform, Vector2 screenSize) {
    if (uiList.commands.empty()) return;
    glBindVertexArray(overlayVao);
    // The attribute pointers set below refer to whichever buffer is bound at that moment, so this
    // has to come before them.
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiList.vertices.size() * sizeof(UIVertex)), uiList.vertices.data(),
                 GL_STREAM_DRAW);
    auto attrib = [](GLuint index, int count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offset));
        // Divisor 0 steps the attribute per vertex, which matters for the colour because it uses
        // the slot named for instance colours.
        glVertexAttribDivisor(index, 0);
    };
    attrib(GL::Position, 3, offsetof(UIVertex, x));
    attrib(GL::TexCoord, 2, offsetof(UIVertex, u));
    attrib(GL::InstanceColor, 4, offsetof(UIVertex, r));
    overlay.Use();
    glUniformMatrix4fv(overlay.Uniform("uTransform"), 1, GL_FALSE, glm::value_ptr(transform));
    glUniform1i(overlay.Uniform("uTexture"), 0);
    glEnable(GL_BLEND);
    // Colour blends by source alpha, while the target's alpha builds up as coverage: 0.5 over 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would leave 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    for (const UIDrawCommand& command : uiList.commands) {
        if (command.clip) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(GLint(command.clip->x), GLint(command.clip->y), GLsizei(std::ceil(command.clip->width)),
                      GLsizei(std::ceil(command.clip->height)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, command.texture);
        glDrawArrays(GL_TRIANGLES, GLint(command.first), GLsizei(command.count));
        ++stats->drawCalls;
    }
    (void)screenSize;
    // A scissor left on would cut later clears and draws down to the last clip rectangle.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

namespace {
// The callbacks hold a reference to impl, so the painter must not outlive it, and impl.white has
// to exist already.
UIPainter MakePainter(Renderer::Impl& impl) {
    return UIPainter({[&impl](const std::string& name) { return impl.WidgetTexture(name); },
                      [&impl](const Font& font) { return impl.FontTexture(font); }, impl.white->Id()});
}
}  // namespace

void Renderer::Impl::DrawScreenCanvases(Vector2 size) {
    uiList.Clear();
    UIPainter painter = MakePainter(*this);
    for (Canvas* canvas : UIPainter::ScreenCanvases(frameCanvases)) painter.Paint(*canvas, uiList);
    // Without the depth test, list order alone decides what covers what, and the scene's depth
    // cannot hide a widget.
    glDisable(GL_DEPTH_TEST);
    DrawUIList(glm::ortho(0.0f, size.x, 0.0f, size.y, -1.0f, 1.0f), size);
    glEnable(GL_DEPTH_TEST);
}

void Renderer::Impl::DrawWorldCanvases(const View& view) {
    uiList.Clear();
    UIPainter painter = MakePainter(*this);
    for (Canvas* canvas : UIPainter::WorldCanvases(frameCanvases, view.cullingMask)) painter.Paint(*canvas, uiList);
    // With depth writes off, widgets in one plane do not reject each other. The mask is restored
    // because it also governs depth clears.
    glDepthMask(GL_FALSE);
    DrawUIList(view.viewProjection, view.size);
    glDepthMask(GL_TRUE);
}

}  // namespace Engine
