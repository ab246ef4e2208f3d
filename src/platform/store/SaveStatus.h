#pragma once

#include <string>
#include <string_view>

namespace store {

// Whether saving works this run. The stores note every write they could not keep (a read-only
// or full disk, a lock held too long) and the app notes a run without any store; the game
// reads the first failure to tell the player, once, that progress is not being kept.
class SaveStatus {
public:
    static void ReportFailure(std::string_view why);
    static bool Failed();
    // The reason of the first failure of the run; empty while saving works.
    static const std::string& FirstFailure();
    // Whether the player has been told of it this run.
    static bool Told();
    static void MarkTold();
    static void Reset();

    // Where the data folder is not durable by itself (the browser's file system, kept in
    // IndexedDB), the app listens for every committed write so that it can flush it there.
    using CommitListener = void (*)();
    static void SetCommitListener(CommitListener listener);
    static void ReportCommitted();
};

}  // namespace store
