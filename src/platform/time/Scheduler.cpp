#include "platform/time/Scheduler.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/os/Format.h"
#include "platform/os/Log.h"
#include "platform/time/Clock.h"

namespace tw {

namespace {
// Frame times are floats summed in double; a wait of exactly N frames must not slip to N + 1.
constexpr double kTimeTolerance = 1e-6;

std::string Describe(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}
}  // namespace

void Routine::promise_type::BeginWait(WaitKind kind) {
    wait = kind;
    suspendFrame = scheduler->clock_.FrameCount();
    suspendedInEndPass = scheduler->inEndOfFramePass_;
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Seconds w) {
    BeginWait(WaitKind::Seconds);
    // A NaN duration (0 / 0 somewhere) would never be reached; it waits no time instead.
    resumeAt = scheduler->clock_.Time() + (std::isnan(w.seconds) ? 0.0 : static_cast<double>(w.seconds));
    return {this, false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
    BeginWait(WaitKind::NextFrame);
    return {this, false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(EndOfFrame) {
    BeginWait(WaitKind::EndOfFrame);
    return {this, false};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine routine) {
    Scheduler* s = scheduler;
    const uint32_t self = entry;
    // A stopped sequence runs on only to its next wait; it must not start anything there.
    if (s->entries_[self].stopRequested) return {this, false};
    BeginWait(WaitKind::Routine);
    const CoroutineHandle c = s->StartChild(std::move(routine), self);
    if (s->entries_[self].stopRequested) return {this, false};  // the child stopped us
    if (!s->Alive(c)) {
        wait = WaitKind::None;
        return {this, true};  // finished (or failed) without waiting
    }
    return {this, false};
}

Scheduler::~Scheduler() {
    StopAll();
}

CoroutineHandle Scheduler::Add(Routine::Handle h, ObjectId owner, CoroutineHandle parent) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.push_back({});
    }
    const uint32_t serial = nextSerial_++;
    if (nextSerial_ == 0) nextSerial_ = 1;
    entries_[index] = Entry{h, owner, serial, parent, {}, false, false};
    h.promise().scheduler = this;
    h.promise().entry = index;
    return {index, serial};
}

CoroutineHandle Scheduler::Start(Routine routine, ObjectId owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const CoroutineHandle handle = Add(h, owner, {});
    Resume(handle.index);
    return handle;
}

CoroutineHandle Scheduler::StartChild(Routine routine, uint32_t parentEntry) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const CoroutineHandle parent{parentEntry, entries_[parentEntry].serial};
    const CoroutineHandle child = Add(h, entries_[parentEntry].owner, parent);
    // Linked before the child first runs, so that stopping the parent from inside the child stops both.
    entries_[parentEntry].child = child;
    Resume(child.index);
    return child;
}

void Scheduler::Resume(uint32_t index) {
    entries_[index].running = true;
    Routine::Handle h = entries_[index].handle;
    h.promise().wait = WaitKind::None;
    h.resume();
    AfterRun(index);
}

void Scheduler::AfterRun(uint32_t index) {
    Entry& e = entries_[index];  // the vector may have grown while the sequence ran
    e.running = false;
    if (e.stopRequested) {
        Destroy(index);
        return;
    }
    if (!e.handle.done()) return;

    std::exception_ptr failure = std::exchange(e.handle.promise().exception, {});
    const CoroutineHandle parent = e.parent;
    Destroy(index);
    if (Alive(parent) && !entries_[parent.index].stopRequested) {
        Entry& p = entries_[parent.index];
        p.child = {};
        Promise(parent.index).pendingException = std::move(failure);
        // A parent still inside its co_await (the child never waited) carries on by itself.
        if (!p.running) Resume(parent.index);
    } else if (failure) {
        Log::Error(Format("A timed sequence stopped with an exception: {0}", Describe(failure)));
    }
}

void Scheduler::Destroy(uint32_t index) {
    Entry& e = entries_[index];
    if (e.serial == 0) return;
    const CoroutineHandle child = e.child;
    if (e.running) {
        e.stopRequested = true;
        if (Alive(child)) Destroy(child.index);
        return;
    }
    Routine::Handle h = e.handle;
    e = Entry{};
    free_.push_back(index);
    // Inner sequences go first, as a call stack unwinds: a child may refer to its parent's locals.
    if (Alive(child)) Destroy(child.index);
    h.destroy();
}

void Scheduler::Stop(CoroutineHandle handle) {
    if (IsRunning(handle)) Destroy(handle.index);
}

void Scheduler::StopAllOwnedBy(ObjectId owner) {
    if (free_.size() == entries_.size()) return;  // nothing running: the common case on destruction
    for (uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].serial != 0 && entries_[i].owner == owner) Stop({i, entries_[i].serial});
}

void Scheduler::StopAll() {
    for (uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].serial != 0) Stop({i, entries_[i].serial});
}

bool Scheduler::IsRunning(CoroutineHandle handle) const {
    return Alive(handle) && !entries_[handle.index].stopRequested;
}

size_t Scheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& e : entries_)
        n += (e.serial != 0 && !e.stopRequested) ? 1 : 0;
    return n;
}

bool Scheduler::Ready(uint32_t index, bool endOfFramePass) {
    Routine::promise_type& p = Promise(index);
    const uint64_t frame = clock_.FrameCount();
    switch (p.wait) {
        case WaitKind::EndOfFrame:
            return endOfFramePass && (frame > p.suspendFrame || !p.suspendedInEndPass);
        case WaitKind::Seconds:
            return !endOfFramePass && frame > p.suspendFrame && clock_.Time() + kTimeTolerance >= p.resumeAt;
        case WaitKind::NextFrame:
            return !endOfFramePass && frame > p.suspendFrame;
        case WaitKind::Until: {
            if (endOfFramePass || frame <= p.suspendFrame || !p.test) return false;
            // Marked as running, so that a condition that stops this sequence (or destroys its owner) does
            // not free the frame the condition lives in while it is being called.
            entries_[index].running = true;
            bool met;
            try {
                met = p.test(p.condition);
            } catch (...) {
                p.pendingException = std::current_exception();
                met = true;  // rethrown in the sequence, which may handle it
            }
            entries_[index].running = false;
            if (entries_[index].stopRequested) {
                Destroy(index);
                return false;
            }
            return met;
        }
        case WaitKind::Routine:  // resumed by the child when it finishes
        case WaitKind::None:
            return false;
    }
    return false;
}

void Scheduler::RunPass(bool endOfFramePass) {
    inEndOfFramePass_ = endOfFramePass;
    // Sequences started during the pass land beyond `count` or in freed slots; either way they wait
    // for a later pass, because their waits began in this frame.
    const size_t count = entries_.size();
    for (uint32_t i = 0; i < count; ++i) {
        const Entry& e = entries_[i];
        if (e.serial == 0 || e.running || e.stopRequested) continue;
        if (Ready(i, endOfFramePass)) Resume(i);
    }
    inEndOfFramePass_ = false;
}

void Scheduler::ResumeFramePass() {
    RunPass(false);
}

void Scheduler::ResumeEndOfFramePass() {
    RunPass(true);
}

}  // namespace tw
