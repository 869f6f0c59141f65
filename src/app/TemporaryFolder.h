#pragma once
// A data folder of its own under the system's temp folder, removed with everything in it at the
// end of its scope (tools and replays that must not touch the player's data).
#include <filesystem>
#include <string_view>

namespace Classes::App {

class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

}  // namespace Classes::App
