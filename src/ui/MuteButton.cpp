/*
 * A button that pauses and resumes the audio system: each press flips between Mute and Unmute,
 * which set the flag, the label and the audio state together so the three agree.
 */
#include "ui/MuteButton.h"

#include "platform/audio/AudioSystem.h"
#include "platform/ui/Text.h"

namespace {
void PauseAllAudio(bool paused) {
    if (tw::AudioSystem* audio = tw::AudioSystem::Current()) audio->SetPaused(paused);
}
}  // namespace

void MuteButton::Init() {
    UIButton::Init();
    // Starting through Mute() rather than by setting the flag also pauses the audio and writes the
    // first label.
    Mute();
}

void MuteButton::DoThing() {
    UIButton::DoThing();
    Toggle();
}

void MuteButton::Mute() {
    Muted = true;
    if (tw::Text* label = Text.Get()) label->SetText("UNMUTE");
    PauseAllAudio(true);
}

void MuteButton::Unmute() {
    Muted = false;
    if (tw::Text* label = Text.Get()) label->SetText("MUTE");
    PauseAllAudio(false);
}

void MuteButton::Toggle() {
    if (Muted)
        Unmute();
    else
        Mute();
}

void MuteButton::Reflect(tw::TypeBuilder<MuteButton>& type) {
    type.Base<UIButton>().Field("Text", &MuteButton::Text).Method("Toggle", &MuteButton::Toggle);
}

TW_REGISTER_COMPONENT(MuteButton)
