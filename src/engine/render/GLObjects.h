#pragma once
// OpenGL objects with RAII, for the renderer's own files only (this header pulls in GL).
// Every object needs the renderer's context to be current when made and destroyed.
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace Engine::GL {

/// A linked vertex + fragment program. Sources are written for GLSL ES 3.0 and desktop GLSL
/// 3.30 alike; the version line and `defines` are prepended here.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    /// False after one error line naming `label` and the compiler's message.
    bool Build(std::string_view label, std::string_view vertex, std::string_view fragment,
               std::string_view defines = {});
    bool IsValid() const { return id != 0; }
    void Use() const { glUseProgram(id); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id, name); }
    GLuint Id() const { return id; }

private:
    GLuint id = 0;
};

/// Vertex layout of every mesh: 0 position, 1 normal, 2 uv, 3..6 instance model matrix,
/// 7 instance colour, 8 bone indices, 9 bone weights.
enum Attribute : GLuint { Position = 0, Normal = 1, TexCoord = 2, InstanceModel = 3, InstanceColor = 7, Bones = 8, Weights = 9 };

struct InstanceData {
    float model[16];
    float color[4];
};

class MeshBuffers {
public:
    explicit MeshBuffers(const Mesh& mesh, GLuint instanceBuffer);
    ~MeshBuffers();
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;
    void Bind() const { glBindVertexArray(vao); }
    /// Points the bound vertex array's per-instance attributes at `offset` bytes into `buffer`.
    void PointInstances(GLuint buffer, size_t offset) const;
    GLsizei IndexCount() const { return indexCount; }
    uint64_t version;

private:
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
};

/// Writes `bytes` into a buffer, growing it only when it is too small: reallocating large
/// buffers every frame costs page faults in software drivers.
void WriteBuffer(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes);

/// A vertex already in world space, with its own colour (merged meshes).
struct WorldVertex {
    float position[3], normal[3], uv[2], color[4];
};

/// Triangles of world-space vertices, rewritten from the CPU.
class WorldMesh {
public:
    WorldMesh();
    ~WorldMesh();
    WorldMesh(const WorldMesh&) = delete;
    WorldMesh& operator=(const WorldMesh&) = delete;
    void Write(const std::vector<WorldVertex>& vertices, const std::vector<uint32_t>& indices);
    /// Replaces the index list only (the vertices stay).
    void WriteIndices(const uint32_t* indices, size_t count);
    void Bind() const { glBindVertexArray(vao); }
    GLsizei IndexCount() const { return indexCount; }

private:
    GLuint vao = 0, vbo = 0, ebo = 0;
    size_t vertexCapacity = 0, indexCapacity = 0;  // bytes
    GLsizei indexCount = 0;
};

class Texture2D {
public:
    Texture2D(int width, int height, const unsigned char* rgba, bool mipmaps, bool smooth = true);
    /// A mipmapped texture from its levels, made by the caller: level i is (width >> i) x
    /// (height >> i), at least 1 x 1, RGBA.
    Texture2D(int width, int height, const std::vector<std::vector<unsigned char>>& rgbaLevels);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;
    GLuint Id() const { return id; }
    int width, height;

private:
    GLuint id = 0;
};

/// A colour texture with a depth buffer to draw into.
class Framebuffer {
public:
    Framebuffer(int width, int height);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;
    bool IsComplete() const { return complete; }
    void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo); }
    GLuint ColorTexture() const { return color; }
    GLuint Id() const { return fbo; }
    int width, height;

private:
    GLuint fbo = 0, color = 0, depth = 0;
    bool complete = false;
};

/// A square depth texture to draw shadow casters into, read with depth comparison and linear
/// filtering (each lookup blends four comparisons); outside it everything is lit.
class DepthTarget {
public:
    explicit DepthTarget(int size);
    ~DepthTarget();
    DepthTarget(const DepthTarget&) = delete;
    DepthTarget& operator=(const DepthTarget&) = delete;
    bool IsComplete() const { return complete; }
    void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo); }
    GLuint DepthTexture() const { return depth; }
    int size;

private:
    GLuint fbo = 0, depth = 0;
    bool complete = false;
};

/// Multisampled colour and depth buffers; Resolve averages the samples into another framebuffer.
class MultisampleFramebuffer {
public:
    MultisampleFramebuffer(int width, int height, int samples);
    ~MultisampleFramebuffer();
    MultisampleFramebuffer(const MultisampleFramebuffer&) = delete;
    MultisampleFramebuffer& operator=(const MultisampleFramebuffer&) = delete;
    bool IsComplete() const { return complete; }
    void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo); }
    /// Into framebuffer `target` (0: the window) of the same size.
    void Resolve(GLuint target) const;
    int width, height, samples;

private:
    GLuint fbo = 0, color = 0, depth = 0;
    bool complete = false;
};

}  // namespace Engine::GL
