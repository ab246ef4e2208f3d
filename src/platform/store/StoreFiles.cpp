/*
 * File-system helpers for the store: they create private files and folders, put a finished file
 * under its final name, move a damaged one aside and read or write whole buffers. They share no
 * state and report failure through their results; only the move aside also logs it.
 * SqlitePreferences::Open calls them in an order that matters: a new name is linked or renamed
 * first, then its directory is synced.
 */
#include "platform/store/StoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/engine/Log.h"

namespace store::detail {
namespace fs = std::filesystem;

namespace {

// UTC, so a change of time zone or daylight saving does not disturb the order of the names.
std::string Timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

void LogError(const std::string& text) {
    engine::Log::Error("Preferences: " + text);
}

std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

// Returns the new name, or nullopt with the file still in place. A second move within the same
// second finds the base name taken and gets "-1" appended.
std::optional<fs::path> MoveAside(const fs::path& file, const std::string& tag,
                                  bool withCompanions) {
    const std::string base = file.string() + "." + tag + "-" + Timestamp();
    std::error_code ec;
    for (int n = 0; n < 1000; ++n) {
        const std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        // The companion names must be free too, because rename would replace a file already there.
        if (fs::exists(name, ec) || fs::exists(name + "-wal", ec) || fs::exists(name + "-shm", ec))
            continue;
        fs::rename(file, name, ec);
        if (ec) {
            LogError("could not move " + file.string() + " aside: " + ec.message());
            return std::nullopt;
        }
        if (withCompanions) {
            for (const char* suffix : {"-wal", "-shm"}) {
                const fs::path companion = file.string() + suffix;
                if (!fs::exists(companion, ec)) continue;
                // A stale log beside a fresh file would be replayed into it.
                fs::rename(companion, name + suffix, ec);
                // The main file has already moved, so this is only logged and the caller still
                // gets its new name.
                if (ec)
                    LogError("could not move " + companion.string() + " aside: " + ec.message());
            }
        }
        return fs::path(name);
    }
    LogError("could not find a free name to move " + file.string() + " aside");
    return std::nullopt;
}

void SyncDirectory(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool ReadAll(int fd, unsigned char* out, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before `size` bytes, which counts as failure.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const unsigned char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// After a link `temp` still exists under its own name, after a rename it does not; CreateDatabase
// removes it either way. An existing `path` gives -1 with `err` set to EEXIST.
int LinkIntoPlace(const fs::path& temp, const fs::path& path, int& err) {
    if (::link(temp.c_str(), path.c_str()) == 0) return 0;
    err = errno;
    // These errors can mean that hard links are not available here, so a rename is tried instead.
    if (err != EMLINK && err != EPERM && err != ENOSYS && err != EOPNOTSUPP) return -1;
    struct stat existing {};
    // rename would replace an existing file, so look first; lstat also finds a dangling link.
    if (::lstat(path.c_str(), &existing) == 0) {
        err = EEXIST;
        return -1;
    }
    if (::rename(temp.c_str(), path.c_str()) == 0) return 0;
    err = errno;
    return -1;
}

bool MakeDataFolder(const fs::path& dir, std::string& why) {
    std::error_code ec;
    // A folder that already exists keeps its permissions.
    if (fs::is_directory(dir, ec)) return true;
    fs::path own = dir.lexically_normal();
    // A trailing slash leaves an empty last part: "a/b/" becomes "a/b".
    if (!own.has_filename()) own = own.parent_path();
    if (own.has_parent_path()) {
        fs::create_directories(own.parent_path(), ec);
        if (ec) {
            why = ec.message();
            return false;
        }
    }
    if (::mkdir(own.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        why = std::strerror(errno);
        return false;
    }
    // mkdir's mode passes through the umask; the folder is this user's alone either way.
    ::chmod(own.c_str(), S_IRWXU);
    return true;
}

bool CreatePrivateFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    // The umask may have taken bits from the mode given to open; this sets exactly 0600.
    const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    return ::close(fd) == 0 && ok;
}

void MakePrivate(const fs::path& file) {
    struct stat st {};
    // Only the owner's bits stay: 0644 becomes 0600, and 0444 becomes 0400, so a readonly file
    // stays readonly. Links and missing files are skipped.
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        ::chmod(file.c_str(), st.st_mode & S_IRWXU);
}

// Also false for a missing path, so Open checks that the database exists before asking.
bool CanWrite(const fs::path& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

}  // namespace store::detail
