/*
 * Makes a randomly named folder under the system's temp path and deletes it on destruction.
 */
#include "app/TemporaryFolder.h"

#include <random>
#include <string>

namespace Classes::App {

TemporaryFolder::TemporaryFolder(std::string_view prefix) {
    std::random_device random;
    path = std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(random()));
    std::filesystem::create_directories(path);
}

TemporaryFolder::~TemporaryFolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

}  // namespace Classes::App
