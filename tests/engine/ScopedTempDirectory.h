#pragma once
// A fresh folder under the system's temp folder, removed with everything in it at scope end.
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace EngineTests {

class ScopedTempDirectory {
public:
    ScopedTempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "railshot-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path = pattern;
    }
    ~ScopedTempDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScopedTempDirectory(const ScopedTempDirectory&) = delete;
    ScopedTempDirectory& operator=(const ScopedTempDirectory&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }

private:
    std::filesystem::path path;
};

}  // namespace EngineTests
