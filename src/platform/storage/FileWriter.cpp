#include "platform/storage/FileWriter.h"

#include <algorithm>

namespace tw {

FileWriter::~FileWriter() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();  // the worker empties the queue before it leaves
}

uint64_t FileWriter::Write(FileStore& store, std::string_view name, std::string text,
                           FailureHandler onFailure) {
    uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = ++lastTicket_;
        uint64_t oldest = ticket;
        // The queued older text of this file is dropped and the new one goes last, so the writes that do
        // happen keep the order they were asked in.
        auto queued = std::find_if(queue_.begin(), queue_.end(),
                                   [&](const Job& j) { return j.store == &store && j.name == name; });
        if (queued != queue_.end()) {
            oldest = queued->oldestTicket;
            queue_.erase(queued);
        }
        queue_.push_back({&store, std::string(name), std::move(text), std::move(onFailure), oldest});
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
    return ticket;
}

bool FileWriter::Written(uint64_t ticket) {
    std::lock_guard lock(mutex_);
    // Jobs may finish out of ticket order (a replaced text moves to the back), so this waits for every
    // older ticket too: never early, at worst a write late.
    if (writing_ && writingTicket_ <= ticket) return false;
    return std::none_of(queue_.begin(), queue_.end(),
                        [ticket](const Job& j) { return j.oldestTicket <= ticket; });
}

void FileWriter::Flush() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void FileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left to write
        Job job = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        writingTicket_ = job.oldestTicket;
        lock.unlock();
        std::string error;
        if (!job.store->Write(job.name, job.text, &error) && job.onFailure) job.onFailure(error);
        lock.lock();
        writing_ = false;
        if (queue_.empty()) settled_.notify_all();
    }
}

}  // namespace tw
