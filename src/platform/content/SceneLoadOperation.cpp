#include "platform/content/SceneLoadOperation.h"

#include "platform/scene/World.h"

namespace tw {

Scene* SceneLoadOperation::GetScene() const {
    if (!scene_ || !world_) return nullptr;
    // The scene may have been unloaded since: hand it out only while the world still holds it.
    for (const auto& s : world_->Scenes())
        if (s.get() == scene_) return scene_;
    return nullptr;
}

void SceneLoadOperation::Finish(State state, Scene* scene, World* world, std::string error) {
    state_ = state;
    scene_ = scene;
    world_ = world;
    error_ = std::move(error);
    Completed.Raise(*this);
}

}  // namespace tw
