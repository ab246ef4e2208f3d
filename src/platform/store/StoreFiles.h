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

}  // namespace store::detail
