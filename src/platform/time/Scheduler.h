#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/time/Routine.h"

namespace tw {

class Clock;

// Runs the timed sequences of one world. A sequence runs synchronously up to its first wait when started;
// afterwards the world resumes it in the frame pass (seconds, next frame, condition) or the end-of-frame
// pass; a parent waiting on a child resumes as soon as the child finishes. Stopping a sequence destroys
// its coroutine frame (its locals' destructors run), its child's first. A sequence may stop itself, its
// parent or its owner while it runs: it then ends at its next wait, and no stopped sequence is resumed.
// An exception that leaves a sequence ends it (and reaches its parent's co_await); one that leaves a
// top-level sequence is logged as an error. The passes allocate nothing.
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
    // True from Start until the sequence finishes or is stopped (false at once after Stop, even while
    // the sequence runs on to its next wait).
    bool IsRunning(CoroutineHandle handle) const;
    // Sequences running, children included.
    size_t RunningCount() const;

    void ResumeFramePass();
    void ResumeEndOfFramePass();

private:
    friend struct Routine::promise_type;
    struct Entry {
        Routine::Handle handle;
        ObjectId owner;
        uint32_t serial = 0;  // 0 = free
        CoroutineHandle parent;
        CoroutineHandle child;
        bool running = false;
        bool stopRequested = false;
    };

    CoroutineHandle Add(Routine::Handle h, ObjectId owner, CoroutineHandle parent);
    CoroutineHandle StartChild(Routine routine, uint32_t parentEntry);
    void Resume(uint32_t index);
    void AfterRun(uint32_t index);
    void Destroy(uint32_t index);
    bool Alive(CoroutineHandle h) const {
        return h.serial != 0 && h.index < entries_.size() && entries_[h.index].serial == h.serial;
    }
    bool Ready(uint32_t index, bool endOfFramePass);
    void RunPass(bool endOfFramePass);
    Routine::promise_type& Promise(uint32_t index) { return entries_[index].handle.promise(); }

    const Clock& clock_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    uint32_t nextSerial_ = 1;
    bool inEndOfFramePass_ = false;
};

}  // namespace tw
