#include "platform/time/Scheduler.h"

#include "platform/time/Clock.h"

namespace tw {

namespace {
// Frame times are floats summed in double; a wait of exactly N frames must not slip to N + 1.
constexpr double kTimeTolerance = 1e-6;
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Seconds w) {
    wait = WaitKind::Seconds;
    resumeAt = scheduler->clock_.Time() + static_cast<double>(w.seconds);
    suspendFrame = scheduler->clock_.FrameCount();
    scheduler->entries_[entry].suspendedInEndPass = scheduler->inEndOfFramePass_;
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    suspendFrame = scheduler->clock_.FrameCount();
    scheduler->entries_[entry].suspendedInEndPass = scheduler->inEndOfFramePass_;
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(EndOfFrame) {
    wait = WaitKind::EndOfFrame;
    suspendFrame = scheduler->clock_.FrameCount();
    scheduler->entries_[entry].suspendedInEndPass = scheduler->inEndOfFramePass_;
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Until w) {
    wait = WaitKind::Until;
    condition = std::move(w.condition);
    suspendFrame = scheduler->clock_.FrameCount();
    scheduler->entries_[entry].suspendedInEndPass = scheduler->inEndOfFramePass_;
    return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine routine) {
    Scheduler* s = scheduler;
    const uint32_t self = entry;
    CoroutineHandle c = s->StartChild(std::move(routine), self);
    if (!s->IsRunning(c)) return {true};  // finished without waiting
    // `this` may have moved with the entries vector? No: the promise lives in the coroutine frame.
    wait = WaitKind::Routine;
    child = c;
    return {};
}

Scheduler::~Scheduler() {
    for (auto& e : entries_)
        if (e.serial != 0 && e.handle) e.handle.destroy();
}

CoroutineHandle Scheduler::Start(Routine routine, ObjectId owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.push_back({});
    }
    uint32_t serial = nextSerial_++;
    if (nextSerial_ == 0) nextSerial_ = 1;
    entries_[index] = Entry{h, owner, serial, UINT32_MAX, false, false, false};
    h.promise().scheduler = this;
    h.promise().entry = index;
    Resume(index);
    return {index, serial};
}

CoroutineHandle Scheduler::StartChild(Routine routine, uint32_t parentEntry) {
    const ObjectId owner = entries_[parentEntry].owner;
    // Register the parent link before the child first runs, so stopping the parent from inside the child
    // also stops the child.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.push_back({});
    }
    uint32_t serial = nextSerial_++;
    if (nextSerial_ == 0) nextSerial_ = 1;
    entries_[index] = Entry{h, owner, serial, parentEntry, false, false, false};
    h.promise().scheduler = this;
    h.promise().entry = index;
    Resume(index);
    return {index, serial};
}

void Scheduler::Resume(uint32_t index) {
    entries_[index].running = true;
    Routine::Handle h = entries_[index].handle;
    h.promise().wait = WaitKind::None;
    h.resume();
    Entry& e = entries_[index];  // the vector may have grown while the routine ran
    e.running = false;
    if (e.serial != 0 && (h.done() || e.stopRequested)) Destroy(index);
}

void Scheduler::Destroy(uint32_t index) {
    const uint32_t serial = entries_[index].serial;
    if (serial == 0) return;
    for (uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].serial != 0 && entries_[i].parent == index) Stop({i, entries_[i].serial});
    Entry& e = entries_[index];
    if (e.serial != serial) return;  // a child's destruction already freed it
    if (e.running) {
        e.stopRequested = true;
        return;
    }
    Routine::Handle h = e.handle;
    e = Entry{};
    free_.push_back(index);
    h.destroy();
}

void Scheduler::Stop(CoroutineHandle handle) {
    if (!IsRunning(handle)) return;
    Entry& e = entries_[handle.index];
    if (e.running) {
        e.stopRequested = true;
        for (uint32_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].serial != 0 && entries_[i].parent == handle.index) Stop({i, entries_[i].serial});
        return;
    }
    Destroy(handle.index);
}

void Scheduler::StopAllOwnedBy(ObjectId owner) {
    for (uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].serial != 0 && entries_[i].owner == owner) Stop({i, entries_[i].serial});
}

void Scheduler::StopAll() {
    for (uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].serial != 0) Stop({i, entries_[i].serial});
}

bool Scheduler::IsRunning(CoroutineHandle handle) const {
    return handle.serial != 0 && handle.index < entries_.size() && entries_[handle.index].serial == handle.serial &&
           !entries_[handle.index].stopRequested;
}

size_t Scheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& e : entries_) n += (e.serial != 0 && !e.stopRequested) ? 1 : 0;
    return n;
}

bool Scheduler::Ready(const Entry& e, bool endOfFramePass) const {
    const auto& p = e.handle.promise();
    const uint64_t frame = clock_.FrameCount();
    const bool laterFrame = frame > p.suspendFrame || (!e.suspendedInEndPass && endOfFramePass);
    switch (p.wait) {
        case WaitKind::EndOfFrame: return endOfFramePass && (frame > p.suspendFrame || !e.suspendedInEndPass);
        case WaitKind::Seconds:
            return !endOfFramePass && frame > p.suspendFrame && clock_.Time() + kTimeTolerance >= p.resumeAt;
        case WaitKind::NextFrame: return !endOfFramePass && frame > p.suspendFrame;
        case WaitKind::Until: return !endOfFramePass && frame > p.suspendFrame && p.condition && p.condition();
        case WaitKind::Routine: return !endOfFramePass && laterFrame && !IsRunning(p.child);
        case WaitKind::None: return false;
    }
    return false;
}

void Scheduler::ResumeFramePass() {
    const size_t count = entries_.size();
    for (uint32_t i = 0; i < count; ++i) {
        const Entry& e = entries_[i];
        if (e.serial == 0 || e.running || e.stopRequested) continue;
        if (Ready(e, false)) Resume(i);
    }
}

void Scheduler::ResumeEndOfFramePass() {
    inEndOfFramePass_ = true;
    const size_t count = entries_.size();
    for (uint32_t i = 0; i < count; ++i) {
        const Entry& e = entries_[i];
        if (e.serial == 0 || e.running || e.stopRequested) continue;
        if (Ready(e, true)) Resume(i);
    }
    inEndOfFramePass_ = false;
}

}  // namespace tw
