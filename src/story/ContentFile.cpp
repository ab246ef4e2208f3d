/*
 * Replaces the text of an existing content file in one step, so a reader sees either the old text
 * or the new. The path is resolved and split, its folders are opened one inside the other, and the
 * text goes to a temp file in the target's folder, which is then renamed over the target. Later
 * calls work relative to the open folder handle, not to a path. Failures up to and including the
 * rename fill `error` and leave the old file in place.
 */
#include "story/ContentFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "platform/engine/Assets.h"

namespace story {
namespace {

// Closes a file descriptor when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Closes the descriptor held so far and empties the source, so each descriptor has one owner.
    // The folder walk relies on this to drop the parent's handle at each step.
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// A single write may take only part of the text, so the rest is sent again until nothing is left.
// An interrupted call is retried; a result of 0 counts as failure, which keeps the loop from
// spinning.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool IsTempOf(std::string_view entry, std::string_view name) {
    // ".NAME.XXXXXX"
    return entry.size() == name.size() + 8 && entry[0] == '.' &&
           entry.substr(1, name.size()) == name && entry[name.size() + 1] == '.';
}

// Temp files of writes that were killed before their rename.
void RemoveStaleTemps(int dir, const std::string& name) {
    // closedir closes the descriptor it was given, so the listing gets a duplicate and the
    // caller's `dir` stays open.
    Fd copy(::dup(dir));
    if (copy.get() < 0) return;
    DIR* listing = ::fdopendir(copy.get());
    if (!listing) return;
    // The listing owns the descriptor from here on; keeping it in `copy` would close it twice.
    copy.release();
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(listing)) {
        if (IsTempOf(e->d_name, name)) stale.emplace_back(e->d_name);
    }
    ::closedir(listing);
    // Deleted after the listing is closed, so the folder does not change while it is being read.
    for (const std::string& s : stale) {
        struct stat st {};
        if (::fstatat(dir, s.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(dir, s.c_str(), 0);
    }
}

std::string TempName(const std::string& name) {
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random{std::random_device{}()};
    // The range includes its upper end and sizeof counts the terminating zero: 62 characters give
    // sizeof 63 and a last index of 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    std::string temp = "." + name + ".";
    for (int i = 0; i < 6; ++i) temp += kChars[pick(random)];
    return temp;
}

}  // namespace

bool ReplaceContentFile(const std::filesystem::path& contentRoot, const std::string& assetPath,
                        std::string_view text, std::string& error) {
    const std::filesystem::path file = engine::ResolveAsset(contentRoot, assetPath);
    if (file.empty()) {
        error = "\"" + assetPath + "\" is outside the content folder";
        return false;
    }
    std::vector<std::string> parts;
    for (const auto& part : std::filesystem::path(assetPath).lexically_normal()) {
        if (!part.empty() && part != ".") parts.push_back(part.string());
    }
    if (parts.empty()) {
        error = "\"" + assetPath + "\" names no file";
        return false;
    }
    const std::string name = parts.back();
    parts.pop_back();

    // Down from content/ one folder handle at a time, never through a link: a folder swapped
    // for a link while this runs makes the write fail instead of landing elsewhere.
    Fd dir(::open(contentRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        error = "cannot open the content folder: " + std::string(std::strerror(errno));
        return false;
    }
    for (const std::string& part : parts) {
        Fd next(::openat(dir.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0) {
            error = "\"" + assetPath + "\" is not reached through folders of the content folder (" +
                    part + ": " + std::strerror(errno) + ")";
            return false;
        }
        dir = std::move(next);
    }
    struct stat original {};
    // Only an existing regular file can be replaced, never a link or a folder. Its mode is kept
    // for the new file.
    if (::fstatat(dir.get(), name.c_str(), &original, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(original.st_mode)) {
        error = "\"" + assetPath + "\" is not an existing file of the content folder";
        return false;
    }

    RemoveStaleTemps(dir.get(), name);
    std::string temp;
    Fd out;
    // O_EXCL refuses a name that is taken, and only then is another one tried; other errors end
    // the loop at once.
    for (int attempt = 0; attempt < 100 && out.get() < 0; ++attempt) {
        temp = TempName(name);
        out = Fd(::openat(dir.get(), temp.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (out.get() < 0 && errno != EEXIST) break;
    }
    if (out.get() < 0) {
        error = "cannot write beside \"" + assetPath + "\": " + std::strerror(errno);
        return false;
    }
    // The temp file starts as 0600, so it is given the original's permission bits. The fsync comes
    // before the rename, so that the name does not come to point at text that has not reached the
    // disk.
    bool ok = WriteAll(out.get(), text) && ::fchmod(out.get(), original.st_mode & 07777) == 0 &&
              ::fsync(out.get()) == 0;
    // Saved now because close may overwrite the errno of a failed write.
    int saved = errno;
    // close stands on the left so that it runs even after a failure, and its own failure also
    // prevents the rename.
    ok = ::close(out.release()) == 0 && ok;
    if (ok && ::renameat(dir.get(), temp.c_str(), dir.get(), name.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        error = "cannot write \"" + assetPath + "\": " + std::strerror(saved);
        ::unlinkat(dir.get(), temp.c_str(), 0);
        return false;
    }
    // The rename itself is made durable with the folder.
    ::fsync(dir.get());
    return true;
}

}  // namespace story
