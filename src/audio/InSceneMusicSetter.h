#pragma once
#include "level/SceneObject.h"
#include "platform/audio/AudioTypes.h"

// Picks the level's own track when a level scene is played: "MusicLevelSelect" = the level's index.
class InSceneMusicSetter : public SceneObject {
public:
    void Prepare() override;

    static void Reflect(tw::TypeBuilder<InSceneMusicSetter>& type);

private:
    tw::ParameterId _musicTrackID;
};
