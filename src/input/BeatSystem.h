#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "platform/audio/EventInstance.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

// Takes the music's timeline reports on the mixer's thread and publishes the latest in-bar beat number
// (an atomic 32-bit value) and marker name for the main thread, which reads them once per physics step.
class BeatSystem : public tw::Component {
public:
    // The context handed to the sound engine with the callback. Written on the mixer's thread only.
    struct TimelineInfo {
        std::atomic<int> currentMusicBeat{0};
        std::atomic<const char*> lastMarker{""};  // points into the loaded bank
    };

    TimelineInfo* timelineInfo = nullptr;
    // Keeps timelineInfo at a fixed address while the engine may call back with it.
    std::shared_ptr<TimelineInfo> timelineHandle;
    tw::AudioEventCallback beatCallback = nullptr;

    static std::atomic<int32_t> beat;
    static std::atomic<const char*> marker;

    static int Beat() { return beat.load(std::memory_order_acquire); }
    static std::string Marker() { return marker.load(std::memory_order_acquire); }

    // Attaches a fresh context to a playing music instance and listens to its beats and markers.
    void AssignBeatEvent(tw::EventInstance instance);
    static tw::AudioResult BeatEventCallback(tw::AudioCallbackType type, tw::EventInstance instance,
                                             void* parameters);
    // Detaches, stops the instance letting it fade, releases it and frees the context.
    void StopAndClear(tw::EventInstance instance);

    static void Reflect(tw::TypeBuilder<BeatSystem>& type);

protected:
    void OnDestroy() override;

private:
    void Retire();
    tw::EventInstance _instance;
};
