#include "story/ContentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/engine/Assets.h"

namespace story {
namespace {

bool Inside(const std::filesystem::path& file, const std::filesystem::path& root) {
    auto f = file.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++f) {
        if (r->empty()) continue;  // a trailing separator
        if (f == file.end() || *f != *r) return false;
    }
    return true;
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool ReplaceContentFile(const std::filesystem::path& contentRoot, const std::string& assetPath,
                        std::string_view text, std::string& error) {
    const std::filesystem::path file = engine::ResolveAsset(contentRoot, assetPath);
    if (file.empty()) {
        error = "\"" + assetPath + "\" is outside the content folder";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::canonical(contentRoot, ec);
    const std::filesystem::path real =
        ec ? std::filesystem::path() : std::filesystem::canonical(file, ec);
    if (ec || !std::filesystem::is_regular_file(real, ec)) {
        error = "\"" + assetPath + "\" is not an existing file of the content folder";
        return false;
    }
    if (!Inside(real, root)) {
        error = "\"" + assetPath + "\" leads outside the content folder";
        return false;
    }

    struct stat original {};
    if (::stat(real.c_str(), &original) != 0) {
        error = "cannot read \"" + assetPath + "\": " + std::strerror(errno);
        return false;
    }
    std::string temp = (real.parent_path() / ("." + real.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot write beside \"" + assetPath + "\": " + std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fchmod(fd, original.st_mode & 07777) == 0 && ::fsync(fd) == 0;
    const int saved = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), real.c_str()) != 0) {
        error = "cannot write \"" + assetPath + "\": " + std::strerror(ok ? errno : saved);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is made durable with the folder.
    if (const int dir = ::open(real.parent_path().c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace story
