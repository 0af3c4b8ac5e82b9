/*
 * The game thread's side of the sound: it hands out instance handles, keeps its own record of each
 * slot and turns calls into commands for the mixer. The soundfont loads on a thread of its own,
 * and the device is opened later, in the background or in WaitUntilReady, once that load is
 * finished. EndFrame flushes waiting commands to the mixer, pumps a manual device and takes in the
 * replies that free slots. A slot returns to the free list only when the mixer reports that it is
 * done with it.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/FluidSynthPlayer.h"
#include "platform/audio/ManualAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/WavWriter.h"
#include "platform/os/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace tw {

namespace {
AudioSystem* g_current = nullptr;

std::shared_ptr<const AudioBank> LoadBank(const std::filesystem::path& file) {
    auto bank = std::make_shared<AudioBank>();
    if (!file.empty()) bank->Load(file);
    return bank;
}
}  // namespace

AudioSystem::AudioSystem(const Settings& settings) : AudioSystem(LoadBank(settings.bankFile), settings) {}

// A null bank is replaced by an empty one, so bank_ can be used without a test everywhere else.
AudioSystem::AudioSystem(std::shared_ptr<const AudioBank> bank, const Settings& settings)
    : settings_(settings), bank_(bank ? std::move(bank) : std::make_shared<AudioBank>()) {
    Init();
    previous_ = g_current;
    // The newest system becomes the current one; its destructor hands the role back to the one
    // before.
    g_current = this;
}

void AudioSystem::Init() {
    const float rate = static_cast<float>(settings_.sampleRate);
    // The synth and its soundfont are loaded only if some event is music or uses instruments.
    // Otherwise synth_ stays null.
    bool needsSynth = false;
    for (const auto& e : bank_->events)
        needsSynth = needsSynth || e.IsMusic() || e.UsesInstruments();
    if (needsSynth) {
        // The loader thread works through a raw pointer, so synth_ has to stay alive until that
        // thread has been joined.
        synth_ = std::make_unique<FluidSynthPlayer>();
        const auto font = !settings_.soundFont.empty() ? settings_.soundFont
                                                       : FluidSynthPlayer::FindSoundFont(bank_->soundFont);
        // Most of the engine's start-up: it runs beside the rest of the boot until WaitUntilReady.
        soundFontLoader_ = std::thread([synth = synth_.get(), rate, font] { synth->Create(rate, font); });
    }
    // Built without the synth, which the loader may still be filling; AttachSynth hands it over
    // after the join.
    mixer_ = std::make_unique<AudioMixer>(*bank_, rate, nullptr, this);
    slots_.resize(kMaxInstances);
    free_.reserve(kMaxInstances);
    // Filled from the highest slot down, so that pop_back gives out slot 0 first.
    for (uint32_t i = kMaxInstances; i-- > 0;)
        free_.push_back(i);
    pending_.reserve(4096);
    retired_.reserve(64);
    globals_.resize(bank_->parameters.size());
    for (size_t i = 0; i < globals_.size(); ++i)
        globals_[i] = bank_->parameters[i].value;
}

void AudioSystem::WaitUntilReady() {
    // Tested before ready_, because OpenDeviceInBackground sets that flag as soon as it starts the
    // thread. The thread's card is taken over here, on the caller's thread.
    if (deviceOpener_.joinable()) {
        deviceOpener_.join();
        UseDevice(std::move(openedCard_));
        return;
    }
    if (ready_) return;
    ready_ = true;
    // The load has to be finished before AttachSynth asks the synth whether it is ready.
    if (soundFontLoader_.joinable()) soundFontLoader_.join();
    if (synth_) mixer_->AttachSynth(synth_.get());  // before the device's thread first runs the mixer
    StartDevice();
}

// Moves the rest of the start-up to a thread, which takes over the soundfont loader and so waits
// for it in the caller's place. It does nothing for a manual device or once the start-up has
// begun.
void AudioSystem::OpenDeviceInBackground() {
    if (ready_ || settings_.manualDevice) return;
    ready_ = true;
    deviceOpener_ = std::thread([this, loader = std::move(soundFontLoader_)]() mutable {
        if (loader.joinable()) loader.join();
        if (synth_) mixer_->AttachSynth(synth_.get());
        openedCard_ = OpenSoundCard();
        SdlAudioDevice::ReleaseThreadState();
        // Set last, so that when Ready sees it the card is in place and the join in WaitUntilReady
        // has next to nothing left to wait for.
        deviceOpened_.store(true, std::memory_order_release);
    });
}

// Does not block while the background opener is at work. If no opener was started, WaitUntilReady
// does the whole start-up here and blocks until it is done.
bool AudioSystem::Ready() {
    if (deviceOpener_.joinable() && !deviceOpened_.load(std::memory_order_acquire)) return false;
    WaitUntilReady();
    return true;
}

void AudioSystem::BeginFrame(World&) {
    Ready();
}

// Gives null if the card does not start, and UseDevice then falls back to the manual device. A
// started card may call the mixer at once, so the synth must be attached before.
std::unique_ptr<AudioDevice> AudioSystem::OpenSoundCard() {
    auto card = std::make_unique<SdlAudioDevice>(settings_.sampleRate, settings_.bufferFrames);
    if (!card->Start(*mixer_)) return nullptr;
    return card;
}

void AudioSystem::StartDevice() {
    UseDevice(settings_.manualDevice ? nullptr : OpenSoundCard());
}

void AudioSystem::UseDevice(std::unique_ptr<AudioDevice> card) {
    hasDevice_ = card != nullptr;
    device_ = std::move(card);
    if (!device_) {
        auto manual = std::make_unique<ManualAudioDevice>(settings_.sampleRate, settings_.bufferFrames);
        // device_ owns the device; this plain pointer also serves as the mark that Pump has to
        // drive the mixer.
        manual_ = manual.get();
        device_ = std::move(manual);
        device_->Start(*mixer_);
        if (!settings_.wavOut.empty()) {
            wav_ = std::make_unique<WavWriter>();
            if (!wav_->Open(settings_.wavOut, settings_.sampleRate, wavError_)) {
                Log::Error("Audio: " + wavError_ + "; no sound file is made");
                wav_.reset();
            }
        }
        // The writer and the tap are looked up for each buffer, so recording can end while the
        // device goes on.
        manual_->SetSink([this](const float* samples, int frames) {
            if (wav_) wav_->Write(samples, frames);
            if (tap_) tap_(samples, frames);
        });
    }
}

AudioSystem::~AudioSystem() {
    // Takes over the card that the background thread opened, so that it is stopped below like any
    // other.
    if (deviceOpener_.joinable()) WaitUntilReady();
    if (soundFontLoader_.joinable()) soundFontLoader_.join();
    // The device has to stop before the recording is closed and the mixer and synth are destroyed,
    // since it is what calls them.
    if (device_) device_->Stop();
    device_.reset();
    std::string error;
    FinishRecording(error);
    if (g_current == this) g_current = previous_;
}

// Can be called again: the writer is gone by then, but wavError_ still holds the outcome,
// including a failure to open the file. With no recording asked for, it returns true.
bool AudioSystem::FinishRecording(std::string& error) {
    if (wav_) {
        if (!wav_->Close()) {
            wavError_ = wav_->Error();
            Log::Error("Audio: " + wavError_ + "; the sound file is not made");
        }
        wav_.reset();
    }
    error = wavError_;
    return wavError_.empty();
}

AudioSystem* AudioSystem::Current() {
    return g_current;
}

bool AudioSystem::IsManual() const {
    return manual_ != nullptr;
}

uint64_t AudioSystem::MixedFrames() const {
    return mixer_->SamplePosition();
}

// ---------------------------------------------------------------- instances

AudioSystem::Slot* AudioSystem::Lookup(const EventInstance& e) {
    // A handle counts only for the system that made it, and only while its slot is in use under
    // the same generation. A handle kept after its slot was freed is refused, even when the slot
    // has a new user.
    if (e.System() != this || e.Slot() >= slots_.size()) return nullptr;
    Slot& s = slots_[e.Slot()];
    return s.inUse && s.generation == e.Generation() ? &s : nullptr;
}
const AudioSystem::Slot* AudioSystem::Lookup(const EventInstance& e) const {
    // Casting const away does no harm, as Lookup changes nothing itself.
    return const_cast<AudioSystem*>(this)->Lookup(e);
}

bool AudioSystem::IsValid(const EventInstance& e) const {
    return Lookup(e) != nullptr;
}

AudioResult AudioSystem::CreateInstance(std::string_view path, EventInstance* out) {
    *out = {};
    const int index = bank_->FindEventIndex(path);
    if (index < 0) {
        // insert reports true only the first time, so each missing path is logged once, however
        // often it is played.
        if (missingEvents_.insert(std::string(path)).second)
            Log::Warning("Audio: no event \"" + std::string(path) + "\" in the bank; it stays silent");
        return AudioResult::EventNotFound;
    }
    if (free_.empty()) {
        if (!instancesExhaustedLogged_)
            Log::Warning("Audio: every sound instance is in use; release instances that are done with");
        instancesExhaustedLogged_ = true;
        return AudioResult::OutOfInstances;
    }
    const uint32_t slot = free_.back();
    free_.pop_back();
    Slot& s = slots_[slot];
    // When the counter wraps it goes from 4294967295 to 1, so generation 0 is not given to an
    // instance.
    const uint32_t generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    s = Slot{};
    s.inUse = true;
    s.generation = generation;
    s.event = index;
    const EventDescription& d = bank_->events[static_cast<size_t>(index)];
    for (size_t i = 0; i < d.localDefaults.size(); ++i)
        s.locals[i] = d.localDefaults[i];
    AudioSharedSlot& shared = mixer_->shared[slot];
    // The last user's data and callback are cleared before the new generation is published, so a
    // reader that accepts the new generation cannot pick up the old pointer.
    shared.userData.store(nullptr);
    shared.callback.store(nullptr);
    shared.callbackMask.store(0);
    shared.generation.store(generation, std::memory_order_release);
    AudioCommand c;
    c.type = AudioCommand::Type::Create;
    c.slot = slot;
    c.generation = generation;
    c.index = static_cast<int16_t>(index);
    Send(c);
    *out = EventInstance(this, slot, generation);
    return AudioResult::Ok;
}

EventInstance AudioSystem::CreateInstance(std::string_view path) {
    EventInstance e;
    CreateInstance(path, &e);
    return e;
}

AudioResult AudioSystem::PlayOneShot(std::string_view path, const glm::vec3& position) {
    EventInstance e;
    if (AudioResult r = CreateInstance(path, &e); r != AudioResult::Ok) return r;
    // Position goes first, so that the sound starts in its place, and Release last, as the mixer
    // refuses to start a released instance. Once released, it plays to its end and frees its own
    // slot. A looping event would go on with no handle left to stop it.
    SetPosition(e, position);
    Start(e);
    return Release(e);
}

static AudioCommand For(AudioCommand::Type type, const EventInstance& e) {
    AudioCommand c;
    c.type = type;
    c.slot = e.Slot();
    c.generation = e.Generation();
    return c;
}

AudioResult AudioSystem::Start(const EventInstance& e) {
    Slot* s = Lookup(e);
    if (!s) return AudioResult::InvalidHandle;
    AudioCommand c = For(AudioCommand::Type::Start, e);
    // Until the mixer has applied this serial, GetPlaybackState answers with `expected`, so a
    // caller sees Starting right after this call.
    c.serial = ++s->requestSerial;
    s->expected = PlaybackState::Starting;
    Send(c);
    return AudioResult::Ok;
}

AudioResult AudioSystem::Stop(const EventInstance& e, StopMode mode) {
    Slot* s = Lookup(e);
    if (!s) return AudioResult::InvalidHandle;
    PlaybackState now = PlaybackState::Stopped;
    // Read before the serial is raised, since a new serial would make GetPlaybackState answer from
    // `expected`.
    GetPlaybackState(e, &now);
    AudioCommand c = For(AudioCommand::Type::Stop, e);
    c.mode = static_cast<uint8_t>(mode);
    c.serial = ++s->requestSerial;
    // Foretells what the mixer will do: an immediate stop, or one before the first sound, ends in
    // Stopped, and any other goes through Stopping.
    s->expected =
        now == PlaybackState::Stopped || mode == StopMode::Immediate || now == PlaybackState::Starting
            ? PlaybackState::Stopped
            : PlaybackState::Stopping;
    Send(c);
    return AudioResult::Ok;
}

// The handle stays valid until the mixer has finished with the sound, so it can still be moved or
// stopped. A second call sends nothing and also returns Ok.
AudioResult AudioSystem::Release(const EventInstance& e) {
    Slot* s = Lookup(e);
    if (!s) return AudioResult::InvalidHandle;
    if (!s->released) Send(For(AudioCommand::Type::Release, e));
    s->released = true;
    return AudioResult::Ok;
}

AudioResult AudioSystem::GetPlaybackState(const EventInstance& e, PlaybackState* state) const {
    const Slot* s = Lookup(e);
    if (!s) return AudioResult::InvalidHandle;
    const AudioSharedSlot& shared = mixer_->shared[e.Slot()];
    // If serial 2 was asked for and the mixer has applied 1, its state is out of date and the
    // expected one is given. The serial is read before the state, the reverse of the order in
    // which the mixer writes them.
    if (shared.appliedSerial.load(std::memory_order_acquire) != s->requestSerial)
        *state = s->expected;
    else
        *state = static_cast<PlaybackState>(shared.state.load(std::memory_order_acquire));
    return AudioResult::Ok;
}

AudioResult AudioSystem::SetVolume(const EventInstance& e, float volume) {
    Slot* s = Lookup(e);
    if (!s) return AudioResult::InvalidHandle;
    // Kept here as well, so that GetVolume can answer without asking the mixer.
    s->volume = volume;
    AudioCommand c = For(AudioCommand::Type::SetVolume, e);
    c.v[0] = volume;
    Send(c);
    return AudioResult::Ok;
}

AudioResult AudioSystem::GetVolume(const EventInstance& e, float* volume) const {
    const Slot* s = Lookup(e);
    if (!s) return AudioResult::InvalidHandle;
    *volume = s->volume;
    return AudioResult::Ok;
}

const EventDescription* AudioSystem::Description(const EventInstance& e) const {
    const Slot* s = Lookup(e);
    return s ? &bank_->events[static_cast<size_t>(s->event)] : nullptr;
}

AudioResult AudioSystem::SetLocalParameter(const EventInstance& e, std::string_view name, float value) {
    Slot* s = Lookup(e);
    if (!s) return AudioResult::InvalidHandle;
    const int index = bank_->events[static_cast<size_t>(s->event)].FindLocal(name);
    if (index < 0) return AudioResult::ParameterNotFound;
    s->locals[index] = value;
    AudioCommand c = For(AudioCommand::Type::SetLocal, e);
    c.index = static_cast<int16_t>(index);
    c.v[0] = value;
    Send(c);
    return AudioResult::Ok;
}

AudioResult AudioSystem::GetLocalParameter(const EventInstance& e, std::string_view name,
                                           float* value) const {
    const Slot* s = Lookup(e);
    if (!s) return AudioResult::InvalidHandle;
    const int index = bank_->events[static_cast<size_t>(s->event)].FindLocal(name);
    if (index < 0) return AudioResult::ParameterNotFound;
    *value = s->locals[index];
    return AudioResult::Ok;
}

AudioResult AudioSystem::SetPosition(const EventInstance& e, const glm::vec3& position) {
    Slot* s = Lookup(e);
    if (!s) return AudioResult::InvalidHandle;
    // Remembered so that Flush sends an attached node's position only when it has changed.
    s->sentPosition = position;
    AudioCommand c = For(AudioCommand::Type::SetPosition, e);
    c.v[0] = position.x, c.v[1] = position.y, c.v[2] = position.z;
    Send(c);
    return AudioResult::Ok;
}

AudioResult AudioSystem::AttachToNode(const EventInstance& e, const Node* node) {
    Slot* s = Lookup(e);
    if (!s) return AudioResult::InvalidHandle;
    s->attached.Bind(node);
    // Tells a sound that was never attached from one whose node is gone, as both have no object. A
    // null node detaches and leaves the sound at its last position.
    s->hasAttachment = node != nullptr;
    if (node) SetPosition(e, node->Position());
    return AudioResult::Ok;
}

AudioResult AudioSystem::SetUserData(const EventInstance& e, void* data) {
    if (!Lookup(e)) return AudioResult::InvalidHandle;
    mixer_->shared[e.Slot()].userData.store(data);
    return AudioResult::Ok;
}

// Runs on the mixer's thread too: reads nothing but the shared atomics.
AudioResult AudioSystem::GetUserData(const EventInstance& e, void** data) const {
    if (e.System() != this || e.Slot() >= kMaxInstances) return AudioResult::InvalidHandle;
    const AudioSharedSlot& s = mixer_->shared[e.Slot()];
    // slots_ belongs to the main thread, hence the check against the atomic. A freed slot keeps
    // its generation until it is reused, so a handle can pass here that Lookup already refuses.
    if (s.generation.load(std::memory_order_acquire) != e.Generation()) return AudioResult::InvalidHandle;
    *data = s.userData.load();
    return AudioResult::Ok;
}

AudioResult AudioSystem::SetCallback(const EventInstance& e, AudioEventCallback callback, uint32_t mask) {
    if (!Lookup(e)) return AudioResult::InvalidHandle;
    AudioSharedSlot& s = mixer_->shared[e.Slot()];
    // The mask is stored before the callback and the mixer loads the callback first, so a mixer
    // that sees the new callback also sees its mask.
    s.callbackMask.store(callback ? mask : 0, std::memory_order_release);
    s.callback.store(callback, std::memory_order_release);
    return AudioResult::Ok;
}

size_t AudioSystem::LiveInstances() const {
    // Counts released instances too, until the mixer's reply has put their slots back.
    return slots_.size() - free_.size();
}

// ---------------------------------------------------------------- globals, pause

AudioResult AudioSystem::SetGlobalParameter(ParameterId id, float value) {
    if (!id.IsValid() || static_cast<size_t>(id.index) >= globals_.size())
        return AudioResult::ParameterNotFound;
    const GlobalParameterDesc& d = bank_->parameters[static_cast<size_t>(id.index)];
    // The clamped value is both kept and sent: with a range of 0 to 1, setting 1.7 makes
    // GetGlobalParameter return 1.
    value = std::clamp(value, d.min, d.max);
    globals_[static_cast<size_t>(id.index)] = value;
    AudioCommand c;
    c.type = AudioCommand::Type::SetGlobal;
    c.index = id.index;
    c.v[0] = value;
    Send(c);
    return AudioResult::Ok;
}

AudioResult AudioSystem::GetGlobalParameter(ParameterId id, float* value) const {
    if (!id.IsValid() || static_cast<size_t>(id.index) >= globals_.size())
        return AudioResult::ParameterNotFound;
    *value = globals_[static_cast<size_t>(id.index)];
    return AudioResult::Ok;
}

AudioResult AudioSystem::SetGlobalParameterByName(std::string_view name, float value) {
    return SetGlobalParameter(FindParameter(name), value);
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    AudioCommand c;
    c.type = AudioCommand::Type::Suspend;
    c.mode = paused ? 1 : 0;
    Send(c);
}

// ---------------------------------------------------------------- frame

void AudioSystem::RetireAfterMix(std::shared_ptr<void> data) {
    // Holds the data until every mix begun so far has completed. With 10 started and 9 completed,
    // it goes once 10 are completed; with none running, at the next Flush. The caller must first
    // put the data out of the mixer's reach, or a later mix could still use it.
    if (data) retired_.emplace_back(mixer_->MixesStarted(), std::move(data));
}

// Only the pointer to the text travels, so the text must live until DrainReplies logs it, as a
// string literal does.
void AudioSystem::ReportFromMixer(const char* text, AudioResult result) {
    AudioReply r;
    r.type = AudioReply::Type::Log;
    r.text = text;
    r.result = result;
    mixer_->replies.TryPush(r);
}

void AudioSystem::SendListener() {
    const AudioListener* listener = AudioListener::Active();
    // With no listener these defaults apply: the origin, with right along +x, the same as the
    // mixer starts with.
    glm::vec3 att(0.0f), pos(0.0f), right(1.0f, 0.0f, 0.0f);
    if (listener) {
        att = listener->AttenuationPosition();
        pos = listener->GetNode()->Position();
        right = listener->GetNode()->Right();
    }
    // Sent apart from the listener's frame, and only on a change, because an AttenuationObject can
    // move while the ears stay still.
    if (att != sentAttenuation_) {
        AudioCommand c;
        c.type = AudioCommand::Type::SetListener;
        c.v[0] = att.x, c.v[1] = att.y, c.v[2] = att.z;
        Send(c);
        sentAttenuation_ = att;
    }
    if (pos != sentListener_ || right != sentRight_) {
        AudioCommand c;
        c.type = AudioCommand::Type::ListenerFrame;
        c.v[0] = pos.x, c.v[1] = pos.y, c.v[2] = pos.z;
        c.v[3] = right.x, c.v[4] = right.y, c.v[5] = right.z;
        Send(c);
        sentListener_ = pos;
        sentRight_ = right;
    }
}

void AudioSystem::Flush() {
    // Before the sound card is open, commands queue here and in the mixer's queue (read by the card only).
    Ready();
    for (uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.inUse || !s.hasAttachment) continue;
        const Node* node = static_cast<const Node*>(s.attached.GetObject());
        // The node is gone, so the sound plays on from the last position sent.
        if (!node) {
            s.hasAttachment = false;
            continue;
        }
        const glm::vec3 p = node->Position();
        if (p != s.sentPosition) SetPosition(EventInstance(this, i, s.generation), p);
    }
    SendListener();
    // What does not fit waits for the next frame, in order.
    size_t sent = 0;
    while (sent < pending_.size() && mixer_->commands.TryPush(pending_[sent]))
        ++sent;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(sent));

    DrainReplies();
    // Read once, so that all retired entries are judged by the same count.
    const uint64_t completed = mixer_->MixesCompleted();
    std::erase_if(retired_, [completed](const auto& p) { return completed >= p.first; });
}

void AudioSystem::Pump(double seconds) {
    WaitUntilReady();
    // With a sound card there is nothing to do, since the card drives the mixer.
    if (manual_) manual_->Advance(seconds);
}

void AudioSystem::DrainReplies() {
    AudioReply r;
    while (mixer_->replies.TryPop(r)) {
        if (r.type == AudioReply::Type::Log) {
            Log::Error(std::string(r.text ? r.text : "") + std::string(AudioResultName(r.result)));
        } else if (r.slot < slots_.size() && slots_[r.slot].inUse &&
                   slots_[r.slot].generation == r.generation) {
            // The slot was kept off the free list until this reply, as the mixer could still be
            // using it. The tests on use and generation keep a slot from entering the list twice.
            slots_[r.slot].inUse = false;
            slots_[r.slot].hasAttachment = false;
            free_.push_back(r.slot);
        }
    }
}

void AudioSystem::EndFrame(World& world) {
    // Flushed before the pump, so that this frame's commands are heard in the mix made for it.
    Flush();
    Pump(world.Time().DeltaTime());
    // With a manual device this frame's mix has just run: instances that ended free their slots now.
    if (manual_) DrainReplies();
}

}  // namespace tw
