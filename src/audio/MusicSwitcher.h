#pragma once
#include "core/LiveCoreObject.h"
#include "platform/audio/AudioTypes.h"

class StateController;
class SceneCoreFinder;
class MusicPlayer;
class SoundPrompter;
class TrackPlaylist;
class Scroller;

// Follows the carousel and the level in play with the music's global parameters: the track of the nearest
// level, the "gameboy" filter on while a level plays, the menu parameter while the settings are open.
class MusicSwitcher : public LiveCoreObject {
public:
    tw::Ref<::StateController> StateController;  // authored
    tw::Ref<::SceneCoreFinder> SceneCoreFinder;  // authored
    tw::Ref<::MusicPlayer> MusicPlayer;          // authored
    tw::Ref<::SoundPrompter> SoundPrompter;      // authored
    tw::Ref<TrackPlaylist> Playlist;             // authored
    tw::Ref<::Scroller> Scroller;                // authored

    void Init() override;
    void Finish() override;
    void Begin() override;

    void SwitchTrack(int level);
    void PlayStaticSound();
    void Clarify();
    void Declarify();
    void CheckState();

    static void Reflect(tw::TypeBuilder<MusicSwitcher>& type);

private:
    void Set(tw::ParameterId id, float value) const;

    tw::ParameterId _musicTrackID;
    tw::ParameterId _gameboyID;
    tw::ParameterId _menuID;
};
