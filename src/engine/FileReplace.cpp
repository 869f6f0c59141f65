/*
 * Writes the contents to a temporary file, syncs it, renames it over the target and syncs the
 * folder. The order matters: renaming before the data is synced could leave the target incomplete
 * after a crash. Helpers return an error text, empty on success.
 */
#include "engine/FileReplace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {

namespace {

std::string ErrnoText() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view data) {
    // One write may take only part of the data: if 4 of 10 bytes go out, the loop continues with
    // the other 6.
    while (!data.empty()) {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data.remove_prefix(size_t(written));
    }
    return true;
}

/// Writes the file and forces it to the device; an empty string means success.
std::string WriteDurably(const std::filesystem::path& path, std::string_view data) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + path.string() + ": " + ErrnoText();
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    std::string error = ok ? "" : "cannot write " + path.string() + ": " + ErrnoText();
    // A close error is reported only if nothing failed earlier, so the first cause is kept.
    if (::close(fd) != 0 && ok) error = "cannot close " + path.string() + ": " + ErrnoText();
    return error;
}

/// Makes a rename inside the folder durable.
std::string SyncDirectory(const std::filesystem::path& directory) {
    // A bare file name has an empty parent path, meaning the current folder.
    int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return "cannot open folder " + directory.string() + ": " + ErrnoText();
    std::string error = ::fsync(fd) == 0 ? "" : "cannot sync folder " + directory.string() + ": " + ErrnoText();
    ::close(fd);
    return error;
}

}  // namespace

std::filesystem::path ReplacementFile(const std::filesystem::path& file) {
    // Stays in the target's folder because rename cannot cross file systems: a.json becomes
    // a.json.tmp.
    std::filesystem::path temp = file;
    temp += ".tmp";
    return temp;
}

std::string ReplaceFileDurably(const std::filesystem::path& file, std::string_view data) {
    const std::filesystem::path temp = ReplacementFile(file);
    std::string error = WriteDurably(temp, data);
    std::error_code ec;
    if (error.empty()) {
        std::filesystem::rename(temp, file, ec);
        if (ec) error = "cannot replace " + file.string() + ": " + ec.message();
    }
    if (!error.empty()) {
        // The rename's message is already in the error text, so ec can be overwritten.
        std::filesystem::remove(temp, ec);
        return error;
    }
    return SyncDirectory(file.parent_path());
}

}  // namespace Engine
