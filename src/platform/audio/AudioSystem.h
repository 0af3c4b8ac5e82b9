#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioBank.h"
#include "platform/audio/AudioCommand.h"
#include "platform/audio/EventInstance.h"
#include "platform/scene/Object.h"
#include "platform/scene/WorldSystem.h"

namespace tw {

class AudioDevice;
class AudioMixer;
class FluidSynthPlayer;
class ManualAudioDevice;
class Node;
class WavWriter;

// The sound engine the game calls "the audio middleware": the event bank, event instances, one-shots,
// global parameters, pause and resume of everything, the listener and its attenuation point. Main thread
// only (the mixer runs on the device's thread). Calls made during a frame reach the mixer together at the
// end of the frame (EndFrame), so a parameter set just before a start applies to that start.
class AudioSystem final : public WorldSystem {
public:
    struct Settings {
        std::filesystem::path bankFile;  // content/audio/bank.json
        bool manualDevice = false;     // headless runs and tests: mixed with game time, in step with the loop
        std::filesystem::path wavOut;  // manual device only: writes what would be heard
        int sampleRate = 48000;
        int bufferFrames = 512;
        std::filesystem::path soundFont;  // empty: the bank's soundfont from the XDG data folders
    };

    explicit AudioSystem(const Settings& settings);
    // With a bank the caller has loaded (tests, tools).
    AudioSystem(std::shared_ptr<const AudioBank> bank, const Settings& settings);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The most recently created engine that still exists; null when the game runs without one.
    static AudioSystem* Current();

    const AudioBank& Bank() const { return *bank_; }
    // False when there is no sound card: the mix is then pumped by game time and dropped (every timing,
    // beats included, goes on). Known once the engine is ready (the first frame, or with
    // OpenDeviceInBackground the first frame after the card answered).
    bool HasSoundDevice() const { return hasDevice_; }
    // The soundfont loads on a thread of its own from construction on, beside the window and the first
    // scene; this waits for it and starts the sound device. The first frame, Flush and Pump call it.
    void WaitUntilReady();
    // Opens the sound card on that thread too, after the soundfont (a sound server may take a tenth of a
    // second to answer or to fail): the frames meanwhile queue their sounds and do not wait, and the
    // first frame after it opened adopts it. Call once SDL's other subsystems are started, and
    // WaitUntilReady before any is stopped: SDL starts and stops them on one thread at a time.
    void OpenDeviceInBackground();
    void BeginFrame(World& world) override;
    bool IsManual() const;

    // -- Events
    AudioResult CreateInstance(std::string_view path, EventInstance* out);
    EventInstance CreateInstance(std::string_view path);
    // Plays the event once at `position`; it releases itself when done.
    AudioResult PlayOneShot(std::string_view path, const glm::vec3& position = glm::vec3(0.0f));
    bool EventExists(std::string_view path) const { return bank_->FindEvent(path) != nullptr; }

    // -- Global parameters: resolve once, then set by id.
    ParameterId FindParameter(std::string_view name) const { return bank_->FindParameter(name); }
    AudioResult SetGlobalParameter(ParameterId id, float value);
    AudioResult GetGlobalParameter(ParameterId id, float* value) const;
    AudioResult SetGlobalParameterByName(std::string_view name, float value);

    // -- Everything at once
    // Pauses every event and suspends the mixer (output goes silent, timelines stand still).
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }

    // -- Manual devices: mix `seconds` more (called by EndFrame with the frame time).
    void Pump(double seconds);
    // Completes Settings::wavOut (the mixer writes nothing to it afterwards). False, with the reason, when
    // the file could not be made or something written to it was lost. Also done on destruction.
    bool FinishRecording(std::string& error);
    // Why Settings::wavOut could not be opened (empty when it was, or when none was asked for).
    const std::string& RecordingError() const { return wavError_; }
    // Output of the manual device, for tests (also written to Settings::wavOut).
    void SetOutputTap(std::function<void(const float*, int)> tap) { tap_ = std::move(tap); }
    uint64_t MixedFrames() const;
    float SampleRate() const { return static_cast<float>(settings_.sampleRate); }

    // Keeps `data` alive until the mixer can no longer be reading it (a context handed to a callback and
    // then replaced). Freed at a later EndFrame.
    void RetireAfterMix(std::shared_ptr<void> data);
    // Mixer thread only (a timeline callback): logs `text` (static storage) plus the result's name on the
    // main thread at the end of a frame.
    void ReportFromMixer(const char* text, AudioResult result);

    void EndFrame(World& world) override;
    // The frame's commands go to the mixer, replies come back, attached positions and the listener are sent.
    void Flush();

    // -- Used by EventInstance.
    bool IsValid(const EventInstance& e) const;
    AudioResult Start(const EventInstance& e);
    AudioResult Stop(const EventInstance& e, StopMode mode);
    AudioResult Release(const EventInstance& e);
    AudioResult GetPlaybackState(const EventInstance& e, PlaybackState* state) const;
    AudioResult SetVolume(const EventInstance& e, float volume);
    AudioResult GetVolume(const EventInstance& e, float* volume) const;
    AudioResult SetLocalParameter(const EventInstance& e, std::string_view name, float value);
    AudioResult GetLocalParameter(const EventInstance& e, std::string_view name, float* value) const;
    AudioResult SetPosition(const EventInstance& e, const glm::vec3& position);
    AudioResult AttachToNode(const EventInstance& e, const Node* node);
    AudioResult SetUserData(const EventInstance& e, void* data);
    AudioResult GetUserData(const EventInstance& e, void** data) const;
    AudioResult SetCallback(const EventInstance& e, AudioEventCallback callback, uint32_t mask);
    const EventDescription* Description(const EventInstance& e) const;
    size_t LiveInstances() const;
    // The mixer itself, for benchmarks: Render it directly only on a manual device.
    AudioMixer& Mixer() { return *mixer_; }

private:
    struct Slot {
        bool inUse = false;
        bool released = false;
        int event = -1;
        uint32_t generation = 0;
        float volume = 1.0f;
        float locals[kMaxLocalParameters] = {};
        RefBase attached;
        bool hasAttachment = false;
        glm::vec3 sentPosition{0.0f};
        uint32_t requestSerial = 0;
        PlaybackState expected = PlaybackState::Stopped;
    };

    void Init();
    void StartDevice();
    // The sound card's device, or null (and why, logged) when there is none.
    std::unique_ptr<AudioDevice> OpenSoundCard();
    // `card`, or the manual device in its place.
    void UseDevice(std::unique_ptr<AudioDevice> card);
    // Non-blocking while the sound card opens in the background.
    bool Ready();
    Slot* Lookup(const EventInstance& e);
    const Slot* Lookup(const EventInstance& e) const;
    void Send(const AudioCommand& c) { pending_.push_back(c); }
    void SendListener();
    void DrainReplies();

    Settings settings_;
    std::shared_ptr<const AudioBank> bank_;
    std::unique_ptr<FluidSynthPlayer> synth_;
    std::unique_ptr<AudioMixer> mixer_;
    std::thread soundFontLoader_;
    std::thread deviceOpener_;                 // joins the loader, then opens the sound card
    std::unique_ptr<AudioDevice> openedCard_;  // the opener's result, set before deviceOpened_
    std::atomic<bool> deviceOpened_{false};
    bool ready_ = false;
    std::unique_ptr<AudioDevice> device_;
    ManualAudioDevice* manual_ = nullptr;
    std::unique_ptr<WavWriter> wav_;
    std::string wavError_;
    std::function<void(const float*, int)> tap_;
    bool hasDevice_ = false;
    bool paused_ = false;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<AudioCommand> pending_;
    std::vector<float> globals_;
    std::vector<std::pair<uint64_t, std::shared_ptr<void>>> retired_;
    std::set<std::string, std::less<>> missingEvents_;
    glm::vec3 sentAttenuation_{NAN}, sentListener_{NAN}, sentRight_{NAN};
    bool instancesExhaustedLogged_ = false;
    AudioSystem* previous_ = nullptr;
};

}  // namespace tw
