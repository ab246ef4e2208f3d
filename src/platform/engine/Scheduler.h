#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace engine {

struct Clock;

// Owner-bound timed calls and routines of one world. A call or routine whose owner has been
// destroyed is dropped without running.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    void Invoke(const Object& owner, double due, bool realtime, std::function<void()> fn);
    void CancelInvokes(const Object& owner);

    RoutineId Start(const Object& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Object& owner);

    // Fires the calls that are due and resumes the routines that are ready. Calls and routines
    // added while this runs wait for the next frame.
    void Run(const Clock& clock);

    std::size_t PendingCalls() const { return calls_.size(); }

private:
    struct Call {
        std::shared_ptr<ObjectHandle> owner;
        double due;
        bool realtime;
        std::uint64_t seq;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct Running {
        RoutineId id;
        std::shared_ptr<ObjectHandle> owner;
        Routine::Handle handle;
    };

    bool Ready(const Running& r, const Clock& clock) const;
    void Drop(Running& r);

    std::vector<Call> calls_;
    std::vector<Call>* firing_ = nullptr;  // the due calls while they fire
    RoutineId resuming_ = 0;               // a routine cannot be destroyed while it runs
    bool stopResuming_ = false;
    std::vector<Running> routines_;
    std::uint64_t nextSeq_ = 0;
    RoutineId nextRoutine_ = 0;
};

}  // namespace engine
