/*
 * Holds the first save failure of the run and whether it was told, and forwards commits to an
 * optional callback. Reset clears the failure state but leaves the commit listener in place.
 */
#include "platform/store/SaveStatus.h"

namespace store {
namespace {

struct Status {
    bool failed = false;
    std::string first;
    bool told = false;
};

SaveStatus::CommitListener commitListener = nullptr;

Status& State() {
    static Status status;
    return status;
}

}  // namespace

void SaveStatus::ReportFailure(std::string_view why) {
    Status& s = State();
    if (s.failed) return;
    s.failed = true;
    // An empty reason is replaced, so FirstFailure has text whenever Failed is true.
    s.first = why.empty() ? "unknown reason" : std::string(why);
}

bool SaveStatus::Failed() {
    return State().failed;
}

const std::string& SaveStatus::FirstFailure() {
    return State().first;
}

bool SaveStatus::Told() {
    return State().told;
}

void SaveStatus::MarkTold() {
    State().told = true;
}

void SaveStatus::Reset() {
    State() = Status{};
}

void SaveStatus::SetCommitListener(CommitListener listener) {
    commitListener = listener;
}

void SaveStatus::ReportCommitted() {
    if (commitListener) commitListener();
}

}  // namespace store
