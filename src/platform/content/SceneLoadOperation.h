#pragma once
#include <string>

#include "platform/event/Event.h"

namespace tw {

class Scene;
class World;

// One scene load requested from tw::SceneLoading. Main thread only. It is done once the main thread has
// polled the finished build (in a later frame's BeginFrame): then it has either attached the scene
// (Succeeded), logged why it could not (Error), or dropped it because the scene was unloaded while it
// was still loading (Cancelled).
class SceneLoadOperation {
public:
    SceneLoadOperation(int buildIndex, std::string path) : buildIndex_(buildIndex), path_(std::move(path)) {}
    SceneLoadOperation(const SceneLoadOperation&) = delete;
    SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;

    int BuildIndex() const { return buildIndex_; }
    const std::string& Path() const { return path_; }

    bool IsDone() const { return state_ != State::Loading; }
    bool Succeeded() const { return state_ == State::Attached; }
    bool Cancelled() const { return state_ == State::Cancelled; }
    // The logged error line of a failed load.
    const std::string& Error() const { return error_; }
    // The attached scene while it stays loaded; null before, after it is unloaded, or on failure.
    Scene* GetScene() const;

    // Raised once, on the main thread, when the operation becomes done. Loads finish in a later frame
    // than they are requested, so subscribing right after the request is always in time.
    Event<SceneLoadOperation&> Completed;

private:
    friend class SceneLoading;
    enum class State { Loading, Attached, Failed, Cancelled };
    void Finish(State state, Scene* scene, World* world, std::string error);

    int buildIndex_;
    std::string path_;
    State state_ = State::Loading;
    Scene* scene_ = nullptr;
    World* world_ = nullptr;
    std::string error_;
};

}  // namespace tw
