#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/content/BuildList.h"
#include "platform/content/ContentPaths.h"
#include "platform/content/SceneBuilder.h"
#include "platform/content/SceneLoadOperation.h"
#include "platform/scene/WorldSystem.h"

namespace tw {

class Scene;
class World;

// Additive scene loading and unloading, by build index or content path. A load reads and builds the
// scene detached on one worker thread (which touches neither the world nor the object registry); the
// main thread attaches finished builds when it polls, in BeginFrame, and the world wakes them within its
// per-frame budget (World::AttachSceneGradually), so a load never blocks a frame. A load is done once
// its scene is wholly awake; loads complete in the order they were requested. Unloads happen at the next
// poll; a scene unloaded while it is still loading is built, then dropped instead of attached. Errors in
// scene files are logged (one line each) at the poll that completes the load. Made once at start-up: reads
// the layer names of the content folder's physics.json and adds itself to the world's systems. Must not
// outlive the world.
class SceneLoading final : public WorldSystem {
public:
    SceneLoading(World& world, ContentPaths paths, BuildList builds);
    ~SceneLoading() override;
    SceneLoading(const SceneLoading&) = delete;
    SceneLoading& operator=(const SceneLoading&) = delete;

    // The loader that game objects use (the most recently made one that still exists), or null.
    static SceneLoading* Current();

    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
    // A scene by content path; it gets its build index when the build list has it, else -1.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view path);
    // Unloads every loaded scene of that build index at the next poll, and cancels its loads in flight.
    void UnloadSceneAsync(int buildIndex);

    // Builds and attaches at once on the calling (main) thread: the core scene at boot, tests, tools.
    // Returns null after logging the error, which is also copied to `error` when given.
    Scene* LoadSceneNow(int buildIndex, std::string* error = nullptr);
    Scene* LoadSceneNow(std::string_view path, std::string* error = nullptr);
    // Starts building the scene a later LoadSceneNow of the same path will attach, on a thread of its own,
    // so that the boot opens the window meanwhile. A build nobody attaches is dropped.
    void PrebuildNow(std::string_view path);

    // Blocks until the worker has built every load requested so far (they still attach at the next
    // poll). For tests and tools; the game never waits.
    void WaitUntilBuilt();

    // For tests: every load attaches no sooner than `frames` polls after it was requested, as on a slow
    // disk, however fast the worker built it. Frames, not seconds, so such a test is reproducible.
    void HoldLoadsFor(int frames) { holdFrames_ = frames; }

    bool IsLoading(int buildIndex) const;
    // Loads requested and not yet done.
    size_t PendingCount() const { return requests_.size() + finishing_.size(); }

    const ContentPaths& Paths() const { return paths_; }
    const BuildList& Builds() const { return builds_; }

    void BeginFrame(World& world) override;

private:
    // What the worker sees of a request. `scene`, `error`, `cancelled` and `done` are guarded by mutex_.
    struct Job {
        int buildIndex;
        std::string path;
        std::string error;  // set before queueing when the request itself is bad
        std::atomic<bool> cancel{false};
        std::unique_ptr<Scene> scene;
        bool cancelled = false;
        bool done = false;
    };
    struct Request {
        std::shared_ptr<SceneLoadOperation> operation;
        std::shared_ptr<Job> job;
        int polls = 0;  // polls seen while first in line
    };
    // A load taken off the worker's line, waiting for its scene to wake and for the loads before it.
    struct Finishing {
        std::shared_ptr<SceneLoadOperation> operation;
        int buildIndex;
        Scene* scene = nullptr;  // while it wakes
        bool settled = false;    // awake, failed or dropped
        SceneLoadOperation::State state = SceneLoadOperation::State::Loading;
        std::string error;
    };

    std::shared_ptr<SceneLoadOperation> Enqueue(int buildIndex, std::string path, std::string error);
    Scene* AttachNow(int buildIndex, std::string_view path, std::string* error);
    // Completes the settled loads at the front of the line.
    void FinishSettled();
    void WorkerLoop(std::stop_token stop);

    World& world_;
    SceneLoading* previousCurrent_ = nullptr;
    ContentPaths paths_;
    BuildList builds_;

    std::deque<Request> requests_;                             // main thread, in request order
    std::deque<std::shared_ptr<Finishing>> finishing_;         // main thread, in request order
    std::vector<int> pendingUnloads_;                          // main thread
    int holdFrames_ = 0;                                       // main thread
    std::vector<std::weak_ptr<SceneLoadOperation>> attached_;  // told when the world goes

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable built_;
    std::deque<std::shared_ptr<Job>> queue_;  // guarded by mutex_
    std::jthread worker_;
    std::string prebuiltPath_;          // main thread
    std::future<SceneBuild> prebuilt_;  // its build, or invalid
};

}  // namespace tw
