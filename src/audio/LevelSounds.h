#pragma once
#include <string_view>

#include <glm/glm.hpp>

#include "platform/audio/AudioTypes.h"

class SceneObject;

// What the level's sound objects share: the sounds switch as a level sees it, and the sound engine's
// global parameters (nothing happens without an engine: tests and tools may run silent).
namespace LevelSounds {
// The level's sound prompter says sounds are on; a level played without the core scene has no prompter
// and plays its sounds.
bool On(const SceneObject& object);
tw::ParameterId Find(std::string_view name);
void SetGlobal(tw::ParameterId id, float value);
void PlayOneShot(std::string_view path, const glm::vec3& position = glm::vec3(0.0f));
}  // namespace LevelSounds
