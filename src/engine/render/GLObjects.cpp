/*
 * Wraps OpenGL programs, meshes, textures and render targets in classes that delete their GL
 * objects when destroyed, so a context must be current for both ends of their lives. Programs bind
 * attribute names to fixed slots before linking, and the vertex arrays fill those same slots,
 * which lets meshes and shaders be paired without lookups. Buffers rewritten over time go through
 * one growing upload helper. Render targets record whether they are complete instead of failing,
 * and leave the default framebuffer bound after construction.
 */
#include "engine/render/GLObjects.h"

#include <algorithm>
#include <cstddef>

#include "engine/Log.h"

namespace Engine::GL {
namespace {

// Asks the current context, so it cannot be called before one exists.
bool IsEs() { return !epoxy_is_desktop_gl(); }

// The version line must come first in GLSL, so the sources must not bring their own. Defines go
// before the #line directive, which keeps line numbers in error messages equal to those of the
// source. Returns 0 after logging a failure.
GLuint Compile(GLenum kind, std::string_view label, std::string_view source, std::string_view defines) {
    std::string text = IsEs() ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    text += defines;
    text += "\n#line 1\n";
    text += source;
    GLuint shader = glCreateShader(kind);
    const char* ptr = text.c_str();
    glShaderSource(shader, 1, &ptr, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char logText[1024] = {};
        glGetShaderInfoLog(shader, sizeof logText, nullptr, logText);
        Log::Error("{}: {} shader does not compile: {}", label, kind == GL_VERTEX_SHADER ? "vertex" : "fragment", logText);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

/// Points vertex attribute `index` at `count` floats, `offset` bytes into each vertex of the
/// bound array buffer.
template <typename VertexType>
void FloatAttribute(GLuint index, int count, size_t offset) {
    glEnableVertexAttribArray(index);
    // The pointer records whichever array buffer is bound at this moment, so the right one must be
    // bound before the call.
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(VertexType), reinterpret_cast<void*>(offset));
}

}  // namespace

Program::~Program() {
    if (id) glDeleteProgram(id);
}

// Builds the new program completely before touching the old one: when a stage does not compile or
// link, it returns false and the previous program stays usable.
bool Program::Build(std::string_view label, std::string_view vertex, std::string_view fragment, std::string_view defines) {
    GLuint vs = Compile(GL_VERTEX_SHADER, label, vertex, defines);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, label, fragment, defines) : 0;
    if (!vs || !fs) {
        // The fragment stage is only tried after the vertex stage compiled, so a vertex shader is
        // the only thing that can be left over here.
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Slot bindings take effect at link time and so must precede glLinkProgram. Names a shader
    // does not use do no harm. The matrix aModel takes four consecutive slots from InstanceModel
    // on.
    glBindAttribLocation(program, Position, "aPosition");
    glBindAttribLocation(program, Normal, "aNormal");
    glBindAttribLocation(program, TexCoord, "aTexCoord");
    glBindAttribLocation(program, InstanceModel, "aModel");
    glBindAttribLocation(program, InstanceColor, "aColor");
    glBindAttribLocation(program, Bones, "aBones");
    glBindAttribLocation(program, Weights, "aWeights");
    glLinkProgram(program);
    // GL keeps a deleted shader alive while it is attached, so these go away together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char logText[1024] = {};
        glGetProgramInfoLog(program, sizeof logText, nullptr, logText);
        Log::Error("{}: shader program does not link: {}", label, logText);
        glDeleteProgram(program);
        return false;
    }
    if (id) glDeleteProgram(id);
    id = program;
    return true;
}

// Interleaves the mesh into one static vertex buffer and keeps the version it was built from.
// Missing normals become straight up and missing texture coordinates zero. The instance buffer is
// only pointed at and stays the caller's.
MeshBuffers::MeshBuffers(const Mesh& mesh, GLuint instanceBuffer) : version(mesh.Version()) {
    struct Vertex {
        float p[3], n[3], uv[2], bones[4], weights[4];
    };
    std::vector<Vertex> vertices(mesh.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        Vector3 p = mesh.positions[i];
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
        Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2(0);
        // A vertex without bone data gets full weight on bone 0, so its weights still add up to
        // one.
        v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {0, 0, 0, 0}, {1, 0, 0, 0}};
        // Both bone arrays are read under this one test, so boneWeights must be at least as long
        // as boneIndices.
        if (i < mesh.boneIndices.size()) {
            for (int k = 0; k < 4; ++k) {
                v.bones[k] = mesh.boneIndices[i][k];
                v.weights[k] = mesh.boneWeights[i][k];
            }
        }
    }
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    // Bound first because the attribute pointers and the element buffer binding set below are
    // stored in the vertex array.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    auto attrib = FloatAttribute<Vertex>;
    attrib(Position, 3, offsetof(Vertex, p));
    attrib(Normal, 3, offsetof(Vertex, n));
    attrib(TexCoord, 2, offsetof(Vertex, uv));
    attrib(Bones, 4, offsetof(Vertex, bones));
    attrib(Weights, 4, offsetof(Vertex, weights));
    PointInstances(instanceBuffer, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    indexCount = GLsizei(mesh.indices.size());
    glBindVertexArray(0);
}

// Needs the mesh's vertex array bound. The offset is in bytes and chooses the first instance to
// read: 2 * sizeof(InstanceData) starts at the third.
void MeshBuffers::PointInstances(GLuint buffer, size_t offset) const {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(InstanceModel + c);
        // A matrix attribute is set up as four columns of four floats: column c = 2 goes to slot
        // InstanceModel + 2 and starts 32 bytes into the model.
        glVertexAttribPointer(InstanceModel + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(offset + offsetof(InstanceData, model) + c * 16));
        // Divisor 1 moves on once per instance instead of once per vertex.
        glVertexAttribDivisor(InstanceModel + c, 1);
    }
    glEnableVertexAttribArray(InstanceColor);
    glVertexAttribPointer(InstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(offset + offsetof(InstanceData, color)));
    glVertexAttribDivisor(InstanceColor, 1);
}

MeshBuffers::~MeshBuffers() {
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
    glDeleteVertexArrays(1, &vao);
}

// Rewrites the buffer from its start and reallocates only when the data outgrows it, with half as
// much again to spare: 1000 bytes into a capacity of 800 allocates 1500, and a later 1400 then
// fits. Capacity is in bytes, must belong to this one buffer and never shrinks.
void WriteBuffer(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        capacity = bytes + bytes / 2;
        glBufferData(target, GLsizeiptr(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(target, 0, GLsizeiptr(bytes), data);
}

// Sets up the layout before the buffers have storage. The pointers refer to the buffer object, so
// they stay valid when WriteBuffer reallocates it.
WorldMesh::WorldMesh() {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    auto attrib = FloatAttribute<WorldVertex>;
    attrib(Position, 3, offsetof(WorldVertex, position));
    attrib(Normal, 3, offsetof(WorldVertex, normal));
    attrib(TexCoord, 2, offsetof(WorldVertex, uv));
    // Uses the slot that holds the instance colour elsewhere, but without a divisor, so here the
    // colour changes per vertex.
    attrib(InstanceColor, 4, offsetof(WorldVertex, color));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBindVertexArray(0);
}

WorldMesh::~WorldMesh() {
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
    glDeleteVertexArrays(1, &vao);
}

void WorldMesh::Write(const std::vector<WorldVertex>& vertices, const std::vector<uint32_t>& indices) {
    // The element buffer binding belongs to the bound vertex array; without this line the upload
    // would rebind the index buffer of whichever array was bound before.
    glBindVertexArray(vao);
    WriteBuffer(GL_ARRAY_BUFFER, vbo, vertexCapacity, vertices.data(), vertices.size() * sizeof(WorldVertex));
    WriteBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo, indexCapacity, indices.data(), indices.size() * sizeof(uint32_t));
    glBindVertexArray(0);
    indexCount = GLsizei(indices.size());
}

// Replaces the indices alone, so they must refer to vertices from the last Write.
void WorldMesh::WriteIndices(const uint32_t* indices, size_t count) {
    glBindVertexArray(vao);
    WriteBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo, indexCapacity, indices, count * sizeof(uint32_t));
    glBindVertexArray(0);
    indexCount = GLsizei(count);
}

Texture2D::Texture2D(int w, int h, const unsigned char* rgba, bool mipmaps, bool smooth) : width(w), height(h) {
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are read without padding. This is context state, not texture state, and stays at 1
    // afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint mag = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    // A mipmap filter on a texture with a single level would leave it incomplete, so the plain
    // filter is used when no mipmaps are made.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

// Uploads ready-made levels, largest first. Each must hold width * height * 4 bytes for its own
// size.
Texture2D::Texture2D(int w, int h, const std::vector<std::vector<unsigned char>>& rgbaLevels) : width(w), height(h) {
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t level = 0; level < rgbaLevels.size(); ++level) {
        // Each level halves the size but stops at 1: 8 x 2 goes to 4 x 1, 2 x 1 and 1 x 1.
        const int lw = std::max(1, w >> level), lh = std::max(1, h >> level);
        glTexImage2D(GL_TEXTURE_2D, GLint(level), GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgbaLevels[level].data());
    }
    // Ends the chain at the last level given, so a list that stops before 1 x 1 is still a
    // complete texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(rgbaLevels.size()) - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

Texture2D::~Texture2D() { glDeleteTextures(1, &id); }

// Colour is a texture so that it can be sampled later; depth and stencil share a renderbuffer,
// which can only be drawn against.
Framebuffer::Framebuffer(int w, int h) : width(w), height(h) {
    glGenFramebuffers(1, &fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has none.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Framebuffer::~Framebuffer() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &depth);
    glDeleteTextures(1, &color);
}

DepthTarget::DepthTarget(int s) : size(s) {
    glGenFramebuffers(1, &fbo);
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s, s, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Shadow lookups return the result of comparing a reference depth with the stored one, 1 when
    // it is not farther, instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // Clamped to the edge texels, which the caster pass leaves at the far plane (lit).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    // There is no colour attachment, so drawing to and reading from colour are switched off.
    glDrawBuffers(0, nullptr);
    glReadBuffer(GL_NONE);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

DepthTarget::~DepthTarget() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &depth);
}

// Both attachments must have the same sample count for the framebuffer to be complete. They are
// renderbuffers, so shaders cannot sample them; Resolve copies the colour out.
MultisampleFramebuffer::MultisampleFramebuffer(int w, int h, int s) : width(w), height(h), samples(s) {
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

MultisampleFramebuffer::~MultisampleFramebuffer() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
}

// Averages the samples into the target, colour only, so depth stays behind. A multisampled source
// allows no scaling, hence equal rectangles. The target remains bound for both reading and
// drawing.
void MultisampleFramebuffer::Resolve(GLuint target) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace Engine::GL
