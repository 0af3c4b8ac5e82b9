/*
 * Carries a load through three stages. A request joins requests_ on the main thread and its job
 * goes to the worker's queue_; the worker builds outside the lock and writes the result back under
 * mutex_; BeginFrame then moves finished requests into finishing_, where FinishSettled completes
 * them from the front. requests_ and finishing_ are touched by the main thread alone, so mutex_
 * covers only queue_ and the job results. The LoadSceneNow calls bypass all of this and attach
 * before they return.
 */
#include "platform/content/SceneLoading.h"

#include <algorithm>

#include "platform/content/LayerNames.h"
#include "platform/content/SceneBuilder.h"
#include "platform/os/Log.h"
#include "platform/scene/Layers.h"
#include "platform/scene/World.h"

namespace tw {

namespace {
std::string NoSuchIndex(int buildIndex, const BuildList& builds) {
    return "no scene at build index " + std::to_string(buildIndex) + ": " + BuildList::FileName + " lists " +
           std::to_string(builds.Count()) + " scenes";
}
SceneLoading* current = nullptr;
}  // namespace

SceneLoading* SceneLoading::Current() {
    return current;
}

// previousCurrent_ takes the old value before the body replaces it, so loaders nest: destroying
// the newest makes the one before it current again.
SceneLoading::SceneLoading(World& world, ContentPaths paths, BuildList builds)
    : world_(world), previousCurrent_(current), paths_(std::move(paths)), builds_(std::move(builds)) {
    current = this;
    // Scene files may name layers, so their names must be known before the first load.
    LoadLayerNames(paths_.Root() / "physics.json");
    world_.AddSystem(this);
}

SceneLoading::~SceneLoading() {
    world_.RemoveSystem(this);
    if (current == this) current = previousCurrent_;
    // Cancelling must precede the join: it stops a running build early and lets the worker skip
    // through jobs still queued.
    for (auto& r : requests_)
        r.job->cancel.store(true);
    if (worker_.joinable()) {
        worker_.request_stop();
        wake_.notify_all();
        worker_.join();
    }
    // Loads still in flight never complete; finished ones stop handing out scenes of a world going away.
    for (auto& r : requests_)
        r.operation->state_ = SceneLoadOperation::State::Cancelled;
    for (auto& f : finishing_)
        f->operation->state_ = SceneLoadOperation::State::Cancelled;
    for (auto& weak : attached_)
        if (auto op = weak.lock()) {
            op->scene_ = nullptr;
            op->world_ = nullptr;
        }
}

std::shared_ptr<SceneLoadOperation> SceneLoading::LoadSceneAsync(int buildIndex) {
    if (!builds_.Contains(buildIndex)) return Enqueue(buildIndex, {}, NoSuchIndex(buildIndex, builds_));
    return Enqueue(buildIndex, std::string(builds_.PathOf(buildIndex)), {});
}

std::shared_ptr<SceneLoadOperation> SceneLoading::LoadSceneAsync(std::string_view path) {
    return Enqueue(builds_.IndexOf(path), std::string(path), {});
}

// Puts the request in line and, unless it already carries an error, hands its job to the worker.
// Request and queue share the job, so it stays alive whichever lets go first.
std::shared_ptr<SceneLoadOperation> SceneLoading::Enqueue(int buildIndex, std::string path,
                                                          std::string error) {
    auto job = std::make_shared<Job>();
    job->buildIndex = buildIndex;
    job->path = path;
    auto operation = std::make_shared<SceneLoadOperation>(buildIndex, std::move(path));
    requests_.push_back({operation, job});
    if (!error.empty()) {
        // Fails at the next poll like any other load, so completions keep request order.
        job->error = std::move(error);
        // No lock is needed here, because this job is never queued and the worker cannot see it.
        job->done = true;
        return operation;
    }
    // The thread starts with the first load that needs building and then serves all later ones.
    if (!worker_.joinable()) worker_ = std::jthread([this](std::stop_token stop) { WorkerLoop(stop); });
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(job);
    }
    wake_.notify_one();
    return operation;
}

void SceneLoading::WorkerLoop(std::stop_token stop) {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(mutex_);
            // After a stop request this returns false only once the queue is empty; until then the
            // loop keeps taking jobs.
            if (!wake_.wait(lock, stop, [&] { return !queue_.empty(); })) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        SceneBuild build;
        if (job->cancel.load())
            build.cancelled = true;  // unloaded before its turn: skip the work
        else
            build = SceneBuilder::Build(paths_, job->path, job->buildIndex, &job->cancel);
        {
            // The build ran without the lock, so a poll never waits for one; only handing over the
            // results excludes the main thread.
            std::lock_guard lock(mutex_);
            job->scene = std::move(build.scene);
            job->error = std::move(build.error);
            job->cancelled = build.cancelled;
            job->done = true;
        }
        built_.notify_all();
    }
}

// Call it on the main thread, as the test reads requests_. With no requests it returns at once.
void SceneLoading::WaitUntilBuilt() {
    std::unique_lock lock(mutex_);
    built_.wait(lock, [&] {
        return std::all_of(requests_.begin(), requests_.end(), [](const Request& r) { return r.job->done; });
    });
}

void SceneLoading::UnloadSceneAsync(int buildIndex) {
    if (buildIndex < 0) return;  // scenes outside the build (and scenes made in code) have no index to name
    // Only loads requested so far are flagged. Unloading index 3 and then loading it again in the
    // same frame therefore reloads it: the next poll removes the old scene before it attaches the
    // new one.
    for (auto& r : requests_)
        if (r.job->buildIndex == buildIndex) r.job->cancel.store(true);
    pendingUnloads_.push_back(buildIndex);
}

// A scene that is already awake still counts while an earlier load holds it back in finishing_; a
// cancelled request stops counting at once.
bool SceneLoading::IsLoading(int buildIndex) const {
    return std::any_of(
               requests_.begin(), requests_.end(),
               [&](const Request& r) { return r.job->buildIndex == buildIndex && !r.job->cancel.load(); }) ||
           std::any_of(finishing_.begin(), finishing_.end(), [&](const auto& f) {
               return f->buildIndex == buildIndex &&
                      (!f->settled || f->state == SceneLoadOperation::State::Attached);
           });
}

void SceneLoading::BeginFrame(World&) {
    if (!pendingUnloads_.empty()) {
        std::vector<int> unloads;
        // Swapping the list out means an unload requested during this loop waits for the next poll
        // instead of changing the vector being walked.
        unloads.swap(pendingUnloads_);
        // Several loaded scenes can share a build index, so each index is looked up until none is
        // left.
        for (int index : unloads)
            while (Scene* scene = world_.SceneByBuildIndex(index)) {
                // Forget it first: a later scene may be allocated at the same address.
                for (auto& weak : attached_)
                    if (auto op = weak.lock(); op && op->scene_ == scene) op->scene_ = nullptr;
                world_.UnloadScene(*scene);
            }
    }
    FinishSettled();  // scenes that finished waking at the start of this frame, or were unloaded

    while (!requests_.empty()) {
        std::unique_ptr<Scene> scene;
        std::string error;
        bool cancelled = false;
        {
            std::lock_guard lock(mutex_);
            Job& job = *requests_.front().job;
            // With holdFrames_ at 2, polls is 0 and then 1 on the first two polls, which stop
            // here; the third goes on. At 0 nothing is held.
            if (requests_.front().polls++ < holdFrames_) break;
            if (!job.done) break;  // later loads wait their turn: completions keep request order
            scene = std::move(job.scene);
            error = std::move(job.error);
            // The second test catches an unload requested after the build had already ended.
            cancelled = job.cancelled || job.cancel.load();
        }
        // Shared with the wake callback below, which may run in a later frame, when this function
        // has long returned.
        auto finishing = std::make_shared<Finishing>();
        finishing->operation = std::move(requests_.front().operation);
        finishing->buildIndex = finishing->operation->BuildIndex();
        requests_.pop_front();
        finishing_.push_back(finishing);
        if (cancelled) {
            scene.reset();
            finishing->state = SceneLoadOperation::State::Cancelled;
            finishing->settled = true;
        } else if (!scene) {
            Log::Error(error);
            finishing->state = SceneLoadOperation::State::Failed;
            finishing->error = std::move(error);
            finishing->settled = true;
        } else {
            // The callback only records the outcome; Completed is raised from FinishSettled, which
            // keeps the order.
            finishing->scene = &world_.AttachSceneGradually(std::move(scene), [finishing](bool awake) {
                finishing->state =
                    awake ? SceneLoadOperation::State::Attached : SceneLoadOperation::State::Cancelled;
                if (!awake) finishing->scene = nullptr;
                finishing->settled = true;
            });
        }
        FinishSettled();
    }
}

// Stops at the first unsettled load. If A is still waking and B behind it has failed, B completes
// only after A.
void SceneLoading::FinishSettled() {
    while (!finishing_.empty() && finishing_.front()->settled) {
        // Taken off the line before Finish runs, so a Completed handler that calls back into the
        // loader finds finishing_ consistent.
        const std::shared_ptr<Finishing> f = std::move(finishing_.front());
        finishing_.pop_front();
        if (f->state == SceneLoadOperation::State::Attached) {
            // Drops entries whose operation nobody holds any more, so the list does not grow with
            // every load.
            std::erase_if(attached_, [](const auto& weak) { return weak.expired(); });
            attached_.push_back(f->operation);
            f->operation->Finish(f->state, f->scene, &world_, {});
        } else {
            f->operation->Finish(f->state, nullptr, nullptr, std::move(f->error));
        }
    }
}

Scene* SceneLoading::LoadSceneNow(int buildIndex, std::string* error) {
    if (!builds_.Contains(buildIndex)) {
        const std::string message = NoSuchIndex(buildIndex, builds_);
        Log::Error(message);
        if (error) *error = message;
        return nullptr;
    }
    return AttachNow(buildIndex, builds_.PathOf(buildIndex), error);
}

Scene* SceneLoading::LoadSceneNow(std::string_view path, std::string* error) {
    return AttachNow(builds_.IndexOf(path), path, error);
}

void SceneLoading::PrebuildNow(std::string_view path) {
    prebuiltPath_ = path;
    // Paths, path and index are copied into the task, so it shares no members with the main
    // thread. Replacing an earlier unfinished prebuild blocks until that one ends, as futures from
    // std::async do.
    prebuilt_ =
        std::async(std::launch::async, [paths = paths_, path = prebuiltPath_, index = builds_.IndexOf(path)] {
            return SceneBuilder::Build(paths, path, index);
        });
}

Scene* SceneLoading::AttachNow(int buildIndex, std::string_view path, std::string* error) {
    // get() waits if the prebuild is still running and leaves the future invalid, so a second load
    // of the same path builds afresh. A different path leaves the prebuild untouched.
    const bool prebuilt = prebuilt_.valid() && path == prebuiltPath_;
    SceneBuild build = prebuilt ? prebuilt_.get() : SceneBuilder::Build(paths_, path, buildIndex);
    if (!build.scene) {
        Log::Error(build.error);
        if (error) *error = build.error;
        return nullptr;
    }
    return &world_.AttachScene(std::move(build.scene));
}

}  // namespace tw
