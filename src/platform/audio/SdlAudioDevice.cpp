/*
 * Opens the sound card through SDL and lets SDL's audio thread pull samples from the mixer. Start
 * brings up the audio subsystem, opens the device and unpauses it; Callback then hands each buffer
 * to the mixer until Stop closes the device.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "platform/audio/AudioMixer.h"
#include "platform/os/Log.h"

namespace tw {

SdlAudioDevice::~SdlAudioDevice() {
    Stop();
}

void SdlAudioDevice::Callback(void* user, uint8_t* stream, int bytes) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    // A stereo float frame takes 8 bytes, so 4096 bytes ask for 512 frames.
    self->mixer_->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

bool SdlAudioDevice::Start(AudioMixer& mixer) {
    // Set before the device opens, because Callback uses it unchecked.
    mixer_ = &mixer;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    initialised_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = rate_;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(frames_);
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    // SDL may change the buffer length only, so Callback counts frames from the bytes it gets.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0) {
        Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); the game runs silent");
        Stop();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::ReleaseThreadState() {
    SDL_TLSCleanup();
}

void SdlAudioDevice::Stop() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for the audio thread
    device_ = 0;
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initialised_ = false;
}

}  // namespace tw
