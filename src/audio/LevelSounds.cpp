/*
 * Small helpers that let level objects use sound without checking for an audio system themselves:
 * with none running, Find returns a default id and the other audio calls do nothing.
 */
#include "audio/LevelSounds.h"

#include "audio/SoundPrompter.h"
#include "level/SceneCore.h"
#include "level/SceneObject.h"
#include "platform/audio/AudioSystem.h"

namespace LevelSounds {

bool On(const SceneObject& object) {
    const ::SceneCore* hub = object.SceneCore.Get();
    const ::SoundPrompter* prompter = hub ? hub->SoundPrompter.Get() : nullptr;
    // Sounds are off just when a prompter exists and is disabled.
    return !prompter || prompter->IsEnabled;
}

tw::ParameterId Find(std::string_view name) {
    const tw::AudioSystem* audio = tw::AudioSystem::Current();
    return audio ? audio->FindParameter(name) : tw::ParameterId{};
}

void SetGlobal(tw::ParameterId id, float value) {
    // The validity test lets callers pass on an id that Find could not resolve.
    if (tw::AudioSystem* audio = tw::AudioSystem::Current(); audio && id.IsValid())
        audio->SetGlobalParameter(id, value);
}

void PlayOneShot(std::string_view path, const glm::vec3& position) {
    if (tw::AudioSystem* audio = tw::AudioSystem::Current()) audio->PlayOneShot(path, position);
}

}  // namespace LevelSounds
