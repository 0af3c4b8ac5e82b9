#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/storage/FileStore.h"

namespace tw {

// Writes whole files behind the main thread, so that a save never stalls a frame on the disk's fsyncs.
// Write queues the text and returns at once (the cost of moving a string into a queue); one worker thread
// replaces the files through their FileStore, in the order they were asked for, so every replace is still
// atomic and a kill at any moment leaves the old or the new text. A newer text for a file whose write has
// not begun replaces the queued one (and joins the back of the queue): a burst of saves costs one write,
// never a backlog.
//
// Delete queues the removal of a file (and its kept previous version) in the same order: a write asked for
// before it never brings the file back, one asked for after it writes the file anew. The folder's fsync
// for it is the worker's too.
//
// Flush waits until everything queued is on disk; the destructor flushes. Read a file through its
// FileStore only after a Flush. Write and Flush from one thread (the main thread); a failed write calls its
// handler on the worker thread, before Written says so. The thread starts with the first write.
//
// Write returns a ticket; Written(ticket) tells without waiting whether that write (or the newer text that
// replaced it) has been done, for callers that answer once the file is on disk.
class FileWriter {
public:
    using FailureHandler = std::function<void(const std::string& error)>;

    FileWriter() = default;
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    uint64_t Write(FileStore& store, std::string_view name, std::string text, FailureHandler onFailure = {});
    uint64_t Delete(FileStore& store, std::string_view name, FailureHandler onFailure = {});
    bool Written(uint64_t ticket);
    void Flush();

private:
    struct Job {
        FileStore* store;
        std::string name;
        std::string text;
        bool remove;  // a delete rather than a write
        FailureHandler onFailure;
        uint64_t oldestTicket;  // its own, or that of the older jobs it replaced
    };
    uint64_t Queue(Job job);
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, settled_;
    std::deque<Job> queue_;
    bool writing_ = false;
    uint64_t writingTicket_ = 0;  // oldestTicket of the job being written
    uint64_t lastTicket_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tw
