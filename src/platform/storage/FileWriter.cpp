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
    return Queue({&store, std::string(name), std::move(text), false, std::move(onFailure), 0});
}

uint64_t FileWriter::Delete(FileStore& store, std::string_view name, FailureHandler onFailure) {
    return Queue({&store, std::string(name), {}, true, std::move(onFailure), 0});
}

uint64_t FileWriter::Queue(Job job) {
    uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = ++lastTicket_;
        job.oldestTicket = ticket;
        // What is still queued for this file and would be undone by the new job is dropped, and the new
        // job goes last, so the jobs that do happen keep the order they were asked in. A delete undoes
        // everything before it; a write undoes a write, but not a delete queued before it (the delete also
        // takes the kept previous version, which the write alone would keep).
        for (auto it = queue_.rbegin(); it != queue_.rend();) {
            if (it->store != job.store || it->name != job.name) {
                ++it;
                continue;
            }
            if (!job.remove && it->remove) break;
            job.oldestTicket = std::min(job.oldestTicket, it->oldestTicket);
            it = std::make_reverse_iterator(queue_.erase(std::next(it).base()));
            if (!job.remove) break;
        }
        queue_.push_back(std::move(job));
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
        const bool done =
            job.remove ? job.store->Delete(job.name, &error) : job.store->Write(job.name, job.text, &error);
        if (!done && job.onFailure) job.onFailure(error);
        lock.lock();
        writing_ = false;
        if (queue_.empty()) settled_.notify_all();
    }
}

}  // namespace tw
