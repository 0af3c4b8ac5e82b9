#pragma once
#include <condition_variable>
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
// Flush waits until everything queued is on disk; the destructor flushes. Read a file through its
// FileStore only after a Flush. Write and Flush from one thread (the main thread); a failed write calls its
// handler on the worker thread. The thread starts with the first write.
class FileWriter {
public:
    using FailureHandler = std::function<void(const std::string& error)>;

    FileWriter() = default;
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    void Write(FileStore& store, std::string_view name, std::string text, FailureHandler onFailure = {});
    void Flush();

private:
    struct Job {
        FileStore* store;
        std::string name;
        std::string text;
        FailureHandler onFailure;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, settled_;
    std::deque<Job> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tw
