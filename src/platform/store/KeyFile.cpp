#include "platform/store/KeyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/store/StoreFiles.h"

namespace store::detail {
namespace fs = std::filesystem;

namespace {

enum class KeyRead { Ok, Missing, Bad, Failed };

// A prefs.key that is a symbolic link is used only when it leads to a regular file of the
// right size that this user owns and no one else can read; anything else is refused with one
// line, and nothing is moved or made in its place: the key may be kept elsewhere on purpose.
KeyRead ReadLinkedKey(const fs::path& path, SecretKey& key) {
    const std::string name = path.filename().string();
    std::error_code ec;
    const fs::path target = fs::read_symlink(path, ec);
    const std::string to = ec ? std::string("a file") : target.string();
    // Non-blocking, so that a link to a pipe cannot hold the start up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        LogError(name + " is a link to " + to + " that cannot be read (" + std::strerror(errno) +
                 "); protected values are not opened this run");
        return KeyRead::Failed;
    }
    struct stat st {};
    std::string wrong;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        wrong = "not a regular file";
    else if (st.st_uid != ::geteuid())
        wrong = "owned by another user";
    else if ((st.st_mode & 077) != 0)
        wrong = "readable by others";
    else if (static_cast<size_t>(st.st_size) != key.size())
        wrong = "of the wrong size";
    else if (!ReadAll(fd, key.data(), key.size()))
        wrong = "unreadable";
    ::close(fd);
    if (wrong.empty()) return KeyRead::Ok;
    sodium_memzero(key.data(), key.size());
    LogError(name + " is a link to " + to + ", which is " + wrong +
             "; protected values are not opened this run");
    return KeyRead::Failed;
}

// On Bad, `why` says what is wrong; the caller logs it once it knows what became of the file.
KeyRead ReadKeyFile(const fs::path& path, SecretKey& key, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return KeyRead::Missing;
        if (errno == ELOOP) return ReadLinkedKey(path, key);
        LogError("could not read " + path.filename().string() + ": " + std::strerror(errno));
        return KeyRead::Failed;
    }
    struct stat st {};
    KeyRead result = KeyRead::Ok;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<size_t>(st.st_size) != key.size()) {
        why = "has the wrong size (" + std::to_string(static_cast<long long>(st.st_size)) +
              " bytes, expected " + std::to_string(key.size()) + ")";
        result = KeyRead::Bad;
    } else if (!ReadAll(fd, key.data(), key.size())) {
        LogError("could not read " + path.filename().string());
        result = KeyRead::Failed;
    } else if ((st.st_mode & 077) != 0) {
        // Whoever widened it, the secret is for this user only.
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    }
    ::close(fd);
    return result;
}

enum class KeyWrite { Ok, Exists, Failed };

// Writes a fresh key to a private temporary file and links it into place, so prefs.key is
// either absent or whole, and an existing one is never replaced.
KeyWrite CreateKeyFile(const fs::path& path, SecretKey& key) {
    randombytes_buf(key.data(), key.size());
    const fs::path temp = path.string() + ".new-" + std::to_string(::getpid());
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    S_IRUSR | S_IWUSR);
    if (fd < 0) {
        LogError("could not create " + path.filename().string() + ": " + std::strerror(errno));
        return KeyWrite::Failed;
    }
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, key.data(), key.size()) &&
              ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        LogError("could not write " + path.filename().string() + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return KeyWrite::Failed;
    }
    int linkErrno = 0;
    const int rc = LinkIntoPlace(temp, path, linkErrno);
    ::unlink(temp.c_str());
    if (rc != 0) {
        if (linkErrno == EEXIST) return KeyWrite::Exists;
        LogError("could not create " + path.filename().string() + ": " + std::strerror(linkErrno));
        return KeyWrite::Failed;
    }
    SyncDirectory(path.parent_path());
    return KeyWrite::Ok;
}

}  // namespace

std::optional<SecretKey> LoadOrCreateKey(const fs::path& path) {
    SecretKey key{};
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string why;
        switch (ReadKeyFile(path, key, why)) {
            case KeyRead::Ok:
                return key;
            case KeyRead::Failed:
                sodium_memzero(key.data(), key.size());
                return std::nullopt;
            case KeyRead::Bad: {
                // Kept, not overwritten: values sealed under it stay recoverable by hand.
                auto aside = MoveAside(path, "bad", false);
                if (!aside) return std::nullopt;
                LogError(path.filename().string() + " " + why + "; moved aside to " +
                         aside->filename().string() + ", protected values start empty");
                break;
            }
            case KeyRead::Missing:
                break;
        }
        switch (CreateKeyFile(path, key)) {
            case KeyWrite::Ok:
                return key;
            case KeyWrite::Exists:
                continue;  // created meanwhile by another process: use that one
            case KeyWrite::Failed:
                sodium_memzero(key.data(), key.size());
                return std::nullopt;
        }
    }
    LogError("could not settle on a key file");
    return std::nullopt;
}

}  // namespace store::detail
