/*
 * Keeps timed calls and coroutines tied to an owner object and advances both once per frame. Run
 * first moves the due calls into a local list and fires them, then resumes the routines whose wait
 * is over. Code it runs may start, stop or cancel work on the same scheduler, so removal during
 * the pass only marks an entry or empties its handle, and the vectors are compacted at set points
 * in Run.
 */
#include "platform/engine/Scheduler.h"

#include <algorithm>

#include "platform/engine/Time.h"

namespace engine {

Scheduler::~Scheduler() {
    for (Running& r : routines_) {
        if (r.handle) r.handle.destroy();
    }
}

void Scheduler::Invoke(const Object& owner, double due, bool realtime, std::function<void()> fn) {
    calls_.push_back({owner.Handle(), due, realtime, nextSeq_++, std::move(fn)});
}

void Scheduler::CancelInvokes(const Object& owner) {
    for (Call& c : calls_) {
        if (c.owner == owner.Handle()) c.cancelled = true;
    }
    // Calls already moved out of calls_ by the current Run can only be reached through firing_.
    if (firing_) {
        for (Call& c : *firing_) {
            if (c.owner == owner.Handle()) c.cancelled = true;
        }
    }
}

RoutineId Scheduler::Start(const Object& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    // Ids count up from 1, so 0 can mean both "nothing started" here and "nothing resuming" in
    // resuming_.
    if (!h) return 0;
    const RoutineId id = ++nextRoutine_;
    h.resume();  // runs at once up to its first wait
    if (h.done()) {
        h.destroy();
        return id;
    }
    routines_.push_back({id, owner.Handle(), h});
    return id;
}

void Scheduler::Drop(Running& r) {
    if (!r.handle) return;
    // A coroutine frame may only be destroyed while suspended, so a routine that stops itself is
    // left for Run to destroy after resume returns.
    if (r.id == resuming_) {
        stopResuming_ = true;  // destroyed once it has suspended
        return;
    }
    r.handle.destroy();
    // The emptied entry stays in place because Run may be indexing routines_; Run erases it at its
    // end.
    r.handle = {};
}

void Scheduler::Stop(RoutineId id) {
    for (Running& r : routines_) {
        if (r.id == id) Drop(r);
    }
}

void Scheduler::StopAll(const Object& owner) {
    for (Running& r : routines_) {
        if (r.owner == owner.Handle()) Drop(r);
    }
}

bool Scheduler::Ready(const Running& r, const Clock& clock) const {
    const RoutineWait& w = r.handle.promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::ScaledUntil:
            return clock.time >= w.until;
        case RoutineWait::Kind::RealUntil:
            return clock.unscaledTime >= w.until;
        case RoutineWait::Kind::Predicate:
            return w.predicate();
    }
    return true;
}

void Scheduler::Run(const Clock& clock) {
    // Due calls fire in order of due time, then of scheduling.
    std::vector<Call> due;
    for (Call& c : calls_) {
        const double now = c.realtime ? clock.unscaledTime : clock.time;
        if (!c.cancelled && c.due <= now) {
            // The flag is set after the move, so the copy in due stays uncancelled while the shell
            // left in calls_ is erased below.
            due.push_back(std::move(c));
            c.cancelled = true;
        }
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
    std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    firing_ = &due;
    for (std::size_t i = 0; i < due.size(); ++i) {
        // A call may cancel its owner's other calls; the ones still to come honour that.
        if (due[i].cancelled || !due[i].owner->target) continue;
        auto fn = std::move(due[i].fn);
        fn();
    }
    firing_ = nullptr;

    // Routines started from here on land past count and are first looked at next frame.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& r = routines_[i];
        if (!r.handle) continue;
        if (!r.owner->target) {
            r.handle.destroy();
            r.handle = {};
            continue;
        }
        if (!Ready(r, clock)) continue;
        // The handle is copied because a Start inside the resume can reallocate routines_ and
        // leave r dangling.
        Routine::Handle h = r.handle;
        resuming_ = r.id;
        stopResuming_ = false;
        h.resume();
        resuming_ = 0;
        // routines_ may have grown during the resume; index again.
        Running& after = routines_[i];
        if (after.handle && (after.handle.done() || stopResuming_)) {
            after.handle.destroy();
            after.handle = {};
        }
    }
    std::erase_if(routines_, [](const Running& r) { return !r.handle; });
}

}  // namespace engine
