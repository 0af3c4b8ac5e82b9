#include "input/BeatSystem.h"

#include "platform/audio/AudioSystem.h"

std::atomic<int32_t> BeatSystem::beat{0};
std::atomic<const char*> BeatSystem::marker{""};

void BeatSystem::Retire() {
    // The mixer may be inside a callback with the old context: it is freed only once that mix is over.
    if (!timelineHandle) return;
    if (tw::AudioSystem* audio = _instance.System() ? _instance.System() : tw::AudioSystem::Current())
        audio->RetireAfterMix(std::move(timelineHandle));
    timelineHandle.reset();
    timelineInfo = nullptr;
}

void BeatSystem::AssignBeatEvent(tw::EventInstance instance) {
    Retire();
    timelineHandle = std::make_shared<TimelineInfo>();
    timelineInfo = timelineHandle.get();
    beatCallback = &BeatSystem::BeatEventCallback;
    _instance = instance;
    instance.SetUserData(timelineInfo);
    instance.SetCallback(beatCallback, tw::CallbackTimelineMarker | tw::CallbackTimelineBeat);
}

tw::AudioResult BeatSystem::BeatEventCallback(tw::AudioCallbackType type, tw::EventInstance instance,
                                              void* parameters) {
    void* data = nullptr;
    const tw::AudioResult result = instance.GetUserData(&data);
    if (result != tw::AudioResult::Ok) {
        // This runs on the mixer's thread, which never logs: the line is written on the main thread.
        if (tw::AudioSystem* audio = instance.System())
            audio->ReportFromMixer("Timeline Callback error: ", result);
        return tw::AudioResult::Ok;
    }
    if (!data || !parameters) return tw::AudioResult::Ok;
    auto* info = static_cast<TimelineInfo*>(data);
    if (type == tw::CallbackTimelineMarker) {
        const char* name = static_cast<const tw::TimelineMarkerProperties*>(parameters)->name;
        info->lastMarker.store(name, std::memory_order_release);
        marker.store(name, std::memory_order_release);
    } else if (type == tw::CallbackTimelineBeat) {
        const int b = static_cast<const tw::TimelineBeatProperties*>(parameters)->beat;
        info->currentMusicBeat.store(b, std::memory_order_release);
        beat.store(b, std::memory_order_release);
    }
    return tw::AudioResult::Ok;
}

void BeatSystem::StopAndClear(tw::EventInstance instance) {
    instance.SetUserData(nullptr);
    instance.Stop(tw::StopMode::AllowFadeOut);
    instance.Release();
    Retire();
}

void BeatSystem::OnDestroy() {
    // The instance outlives this node (the core music player owns it): it must not call back into a
    // freed context.
    if (_instance.IsValid() && timelineInfo) {
        void* data = nullptr;
        if (_instance.GetUserData(&data) == tw::AudioResult::Ok && data == timelineInfo)
            _instance.SetUserData(nullptr);
    }
    Retire();
}

void BeatSystem::Reflect(tw::TypeBuilder<BeatSystem>&) {}

TW_REGISTER_COMPONENT(BeatSystem)
