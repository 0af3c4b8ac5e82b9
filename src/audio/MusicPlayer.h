#pragma once
#include <string>

#include "core/CoreObject.h"
#include "platform/audio/EventInstance.h"
#include "platform/event/Event.h"

class SoundPrompter;
namespace tw {
class Scene;
}

// The one long music event, running from the first TurnOn for as long as the game runs; the music switch
// only changes its volume. Losing the application's focus pauses every sound; regaining it resumes.
class MusicPlayer : public CoreObject {
public:
    bool IsEnabled = true;
    std::string MusicEvent = "event:/Music/Music";
    tw::EventInstance Instance;  // attached to this node; the beat system listens to its timeline
    tw::Event<> TurnedOn;

    void PreInit() override;
    void TurnOn();
    void Mute(bool mute);
    void SetPaused(bool paused);
    void SavePrefs();
    // The player of a scene (the core scene's, or a level's own when it is played alone), or null.
    static MusicPlayer* InScene(const tw::Scene* scene);
    // Application focus (true: gained).
    void OnApplicationFocus(bool focused);

    static void Reflect(tw::TypeBuilder<MusicPlayer>& type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ::SoundPrompter* Prompter() const;
};
