#pragma once
#include "level/SceneObject.h"
#include "platform/event/Event.h"

class MusicTrack;
class BeatSystem;

// Turns changes of the music's beat number into the level's game beats (DoBeat), each delayed by the
// track's offset so that the game's beat lines up with the audible one. One per level.
class BeatCounter : public SceneObject {
public:
    tw::Ref<MusicTrack> ReadTrack;
    int Beat = 0;
    int OffsetBeat = 0;      // DoBeat events raised so far
    int InitialCountIn = 0;  // beat changes ignored after the level is prepared
    float _delay = 0.0f;     // seconds; used when the level is played without the core scene
    tw::Event<> DoBeat;

    void Prepare() override;
    void Activate() override;
    void CommenceFixedUpdate() override;

    static void Reflect(tw::TypeBuilder<BeatCounter>& type);

private:
    tw::Routine DelayedBeat(float seconds);
    tw::Ref<BeatSystem> _bS;
    int _previousBeat = 0;
    int _countIn = 0;
};
