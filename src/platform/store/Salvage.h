#pragma once

#include <filesystem>
#include <string>

// Getting back what a damaged prefs.db still holds, and clearing what killed runs left.
namespace store::detail {

struct Salvaged {
    long kept = 0;
    long lost = 0;
    // Damaged pages whose rows could not even be counted.
    bool uncounted = false;
};

// How the file looked before SQLite opened it, when that explains a loss: empty, or shorter
// than its own header says. Empty when the file is absent or looks whole.
std::string DescribeShape(const std::filesystem::path& db);

// Copies every row of the damaged `source` (and its log) that can still be read into a fresh
// database at `fresh`, after letting SQLite rebuild the indexes of a copy. The damaged file
// itself is never written. False when no fresh file could be made.
bool Salvage(const std::filesystem::path& source, const std::filesystem::path& fresh,
             Salvaged& count);

// The name a finished salvage of `db` has between being made and replacing it.
std::filesystem::path FinishedSalvage(const std::filesystem::path& db);

// For a missing `db`: moves aside the "-wal" and "-shm" files it left (a log replayed into
// another file would damage it), then puts a finished salvage in its place, as a run stopped
// between moving the damaged file aside and renaming the salvage in leaves it. True when a
// salvage was put in place.
bool UseFinishedSalvage(const std::filesystem::path& db);

// Removes what killed runs left behind: "prefs.key.new-<pid>", "prefs.db.new-<pid>" and the
// unfinished salvage files "prefs.db.salvage-<pid>..." of processes that no longer run (a running
// one may be linking its file in right now).
void RemoveStaleTemps(const std::filesystem::path& dir);

}  // namespace store::detail
