#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The file work under the preference stores: their error lines, moving a file aside, whole
// reads and writes on a descriptor, and giving a finished file its name.
namespace store::detail {

void LogError(const std::string& text);
std::string Quoted(std::string_view key);

// Renames `file` to "<file>.<tag>-<timestamp>[-n]" and, if present, its "-wal" and "-shm"
// companions with the same new name, never replacing anything that exists.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               const std::string& tag, bool withCompanions);

// Makes the names given in `dir` durable.
void SyncDirectory(const std::filesystem::path& dir);

// Exactly `size` bytes, retrying short transfers; false on an error or an early end.
bool ReadAll(int fd, unsigned char* out, std::size_t size);
bool WriteAll(int fd, const unsigned char* data, std::size_t size);

// Gives the finished file `temp` the name `path` unless that name exists (EEXIST then): 0 or
// -1 with `err` set, like link(). On a file system without hard links (the browser's) it
// checks for the name and renames; only this program uses the folder there.
int LinkIntoPlace(const std::filesystem::path& temp, const std::filesystem::path& path, int& err);

// Makes the data folder `dir` if it is missing, private to this user (0700) whatever the
// umask; the folders above it get the usual mode. A folder that exists is left as it is.
bool MakeDataFolder(const std::filesystem::path& dir, std::string& why);

// Makes `file` as an empty file that only this user may read and write; false if it exists.
bool CreatePrivateFile(const std::filesystem::path& file);

// Takes group and other access away from a regular file that has any.
void MakePrivate(const std::filesystem::path& file);

// Whether this process may write `path` (a folder: make and rename files in it).
bool CanWrite(const std::filesystem::path& path);

}  // namespace store::detail
