#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/time/Routine.h"

namespace tw {

class Clock;

// Runs the timed sequences of one world. A sequence runs synchronously up to its first wait when started;
// afterwards the world resumes it in the frame pass (seconds, next frame, condition, child) or the
// end-of-frame pass. Stopping a sequence destroys its coroutine frame, its children's too; a sequence may
// stop itself or its owner while running. The passes allocate nothing.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    CoroutineHandle Start(Routine routine, ObjectId owner);
    void Stop(CoroutineHandle handle);
    void StopAllOwnedBy(ObjectId owner);
    void StopAll();
    bool IsRunning(CoroutineHandle handle) const;
    size_t RunningCount() const;

    void ResumeFramePass();
    void ResumeEndOfFramePass();

private:
    friend struct Routine::promise_type;
    struct Entry {
        Routine::Handle handle;
        ObjectId owner;
        uint32_t serial = 0;  // 0 = free
        uint32_t parent = UINT32_MAX;
        bool running = false;
        bool stopRequested = false;
        bool suspendedInEndPass = false;
    };

    CoroutineHandle StartChild(Routine routine, uint32_t parentEntry);
    void Resume(uint32_t index);
    void Destroy(uint32_t index);
    bool Ready(const Entry& e, bool endOfFramePass) const;
    Routine::promise_type& Promise(uint32_t index) { return entries_[index].handle.promise(); }

    const Clock& clock_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    uint32_t nextSerial_ = 1;
    bool inEndOfFramePass_ = false;
};

}  // namespace tw
