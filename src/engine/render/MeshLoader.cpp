/*
 * Turns Wavefront OBJ text into an indexed mesh and keeps the result for each path in the current
 * runtime. LoadFile answers from the cache or reads the whole file and passes it to ParseObj,
 * which goes line by line, cutting tokens off the front of views into the text. Faces can only
 * name data read before them, and each distinct corner becomes one vertex. A malformed line logs
 * an error and gives up the whole mesh.
 */
#include "engine/render/MeshLoader.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/Log.h"
#include "engine/PerRuntime.h"

namespace Engine {
namespace {

// Cuts the next token off the front of the line, which the caller sees shortened; an empty result
// means the line is used up. Carriage returns count as blanks, so files with Windows line ends
// parse alike.
std::string_view NextToken(std::string_view& line) {
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    size_t end = line.find_first_of(" \t\r", start);
    std::string_view token = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    line = end == std::string_view::npos ? std::string_view{} : line.substr(end);
    return token;
}

bool ParseFloats(std::string_view& line, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        std::string_view t = NextToken(line);
        // from_chars ignores the locale, so the decimal separator is a point on every machine.
        auto r = std::from_chars(t.data(), t.data() + t.size(), out[i]);
        if (t.empty() || r.ec != std::errc()) return false;
    }
    return true;
}

/// "v", "v/vt", "v//vn", "v/vt/vn" with 1-based or negative indices; 0 marks "absent".
bool ParseCorner(std::string_view token, const size_t counts[3], int out[3]) {
    out[0] = out[1] = out[2] = 0;
    for (int k = 0; k < 3; ++k) {
        size_t slash = token.find('/');
        std::string_view part = token.substr(0, slash);
        if (!part.empty()) {
            int value = 0;
            auto r = std::from_chars(part.data(), part.data() + part.size(), value);
            if (r.ec != std::errc() || value == 0) return false;
            // Negative indices count back from the newest element: with 8 vertices read, -1
            // becomes 8 and -8 becomes 1, while -9 becomes 0 and is refused below.
            long resolved = value > 0 ? value : long(counts[k]) + value + 1;
            if (resolved < 1 || size_t(resolved) > counts[k]) return false;
            out[k] = int(resolved);
        } else if (k == 0) {
            return false;
        }
        // Fields not written keep their 0: "3" gives 3, 0, 0 and "3//7" gives 3, 0, 7.
        if (slash == std::string_view::npos) break;
        token = token.substr(slash + 1);
    }
    return true;
}

}  // namespace

std::shared_ptr<Mesh> MeshLoader::ParseObj(std::string_view text, const std::string& label) {
    std::vector<Vector3> v, vn;
    std::vector<Vector2> vt;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = label;
    // Maps a resolved position, texture coordinate and normal triple to its vertex in the mesh.
    // Relative indices are resolved first, so -1 and 8 share a vertex when they mean the same
    // element.
    std::map<std::tuple<int, int, int>, uint32_t> corners;
    bool anyNormals = false;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNumber;
        // Blank lines, comments and kinds not handled below are skipped without a message.
        std::string_view kind = NextToken(line);
        auto fail = [&](const char* what) {
            Log::Error("{}: line {}: {}", label, lineNumber, what);
            return nullptr;
        };
        float f[3];
        if (kind == "v") {
            if (!ParseFloats(line, f, 3)) return fail("expected three coordinates");
            // Mirrors x to get from the file's right-handed frame to the left-handed one used
            // here. Normals are mirrored the same way, and the winding has to be reversed along
            // with it.
            v.push_back({-f[0], f[1], f[2]});
        } else if (kind == "vn") {
            if (!ParseFloats(line, f, 3)) return fail("expected three normal components");
            vn.push_back({-f[0], f[1], f[2]});
        } else if (kind == "vt") {
            // Further numbers on the line, such as a third texture coordinate, are left unread.
            if (!ParseFloats(line, f, 2)) return fail("expected two texture coordinates");
            vt.push_back({f[0], f[1]});
        } else if (kind == "f") {
            std::vector<uint32_t> polygon;
            const size_t counts[3] = {v.size(), vt.size(), vn.size()};
            for (std::string_view t = NextToken(line); !t.empty(); t = NextToken(line)) {
                int c[3];
                if (!ParseCorner(t, counts, c)) return fail("face refers to a missing vertex");
                auto key = std::make_tuple(c[0], c[1], c[2]);
                auto it = corners.find(key);
                if (it == corners.end()) {
                    // A position used with two texture coordinates, as in 5/1 and 5/2 at a seam,
                    // becomes two vertices; a repeated 5/1 reuses the first.
                    mesh->positions.push_back(v[c[0] - 1]);
                    mesh->uvs.push_back(c[1] ? vt[c[1] - 1] : Vector2(0));
                    mesh->normals.push_back(c[2] ? vn[c[2] - 1] : Vector3(0));
                    anyNormals |= c[2] != 0;
                    it = corners.emplace(key, uint32_t(mesh->positions.size() - 1)).first;
                }
                polygon.push_back(it->second);
            }
            // The fan below starts each triangle at corner 0, which suits convex polygons: a quad
            // 0 1 2 3 becomes 0 2 1 and 0 3 2.
            if (polygon.size() < 3) return fail("face with fewer than three corners");
            // Files wind front faces counter-clockwise; ours are clockwise.
            for (size_t i = 1; i + 1 < polygon.size(); ++i)
                mesh->indices.insert(mesh->indices.end(), {polygon[0], polygon[i + 1], polygon[i]});
        }
    }
    // Runs only when no corner named a normal, because it overwrites them all.
    if (!anyNormals) mesh->RecalculateNormals();
    std::string problem;
    // Vertices come from face corners alone, so text without faces ends here with "no vertices".
    if (!mesh->IsValid(&problem)) {
        Log::Error("{}: {}", label, problem);
        return nullptr;
    }
    mesh->RecalculateBounds();
    return mesh;
}

namespace {
using MeshCache = std::map<std::string, std::shared_ptr<const Mesh>>;
// The files read by the current runtime: another runtime may have other content under the
// same path.
constinit const PerRuntime<MeshCache> loadedMeshes{};
}  // namespace

std::shared_ptr<const Mesh> MeshLoader::LoadFile(const std::filesystem::path& file) {
    MeshCache uncached;
    // With no runtime current, the local map serves this one call and is dropped, so the file is
    // read again next time.
    MeshCache& cache = Runtime::HasCurrent() ? loadedMeshes.Get() : uncached;
    std::string key = file.string();
    // The entry may be null, from an earlier failure; a file changed on disk is not read again
    // while its entry stays.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::shared_ptr<const Mesh> mesh;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("{}: mesh file cannot be read", key);
    } else if (file.extension() != ".obj") {
        // The comparison is case-sensitive, so ".OBJ" is refused.
        Log::Error("{}: unsupported mesh format (expected .obj)", key);
    } else {
        std::stringstream buffer;
        buffer << in.rdbuf();
        // Parsing under the full path puts it in the error lines; afterwards "props/crate.obj" is
        // named "crate".
        auto parsed = ParseObj(buffer.str(), key);
        if (parsed) parsed->name = file.stem().string();  // named like its file, as authors know it
        mesh = parsed;
    }
    cache[key] = mesh;  // failures too: one error line per file
    return mesh;
}

}  // namespace Engine
