#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>

#include "platform/audio/AudioFixture.h"
#include "platform/audio/AudioMixer.h"

namespace tw::test {
namespace {

struct Context {
    std::atomic<int> beats{0};
};

AudioResult CountBeats(AudioCallbackType type, EventInstance instance, void*) {
    void* data = nullptr;
    if (type == CallbackTimelineBeat && instance.GetUserData(&data) == AudioResult::Ok && data)
        static_cast<Context*>(data)->beats.fetch_add(1);
    return AudioResult::Ok;
}

// The SDL device with its dummy driver mixes on a real audio thread while the main thread works the API
// as the game does. Under ThreadSanitizer this is the race check between the two threads (docs/audio.md).
TEST(AudioThread, MainThreadCallsWhileTheDeviceThreadMixes) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem::Settings s;
    s.bufferFrames = 256;
    AudioSystem audio(ShippedBank(), s);
    audio.OpenDeviceInBackground();
    audio.WaitUntilReady();
    if (!audio.HasSoundDevice()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    EventInstance music = audio.CreateInstance("event:/Music/Music");
    auto context = std::make_shared<Context>();
    music.SetUserData(context.get());
    music.SetCallback(CountBeats, CallbackTimelineBeat);
    audio.SetGlobalParameterByName("MusicLevelSelect", 10);  // 132 BPM
    music.Start();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    for (int frame = 0; std::chrono::steady_clock::now() < until; ++frame) {
        audio.PlayOneShot("event:/SFX/Ball/BallImpact", glm::vec3(0.1f * (frame % 10), 0, 0));
        audio.SetGlobalParameterByName("BallImpactVelocity", static_cast<float>(frame % 30) / 10.0f);
        audio.SetGlobalParameterByName("GameboyFilter", static_cast<float>(frame % 2));
        if (frame % 20 == 0) {
            // Swap the timeline context the way the beat system does, retiring the old one.
            auto next = std::make_shared<Context>();
            next->beats.store(context->beats.load());
            music.SetUserData(next.get());
            audio.RetireAfterMix(context);
            context = next;
        }
        PlaybackState state;
        music.GetPlaybackState(&state);
        audio.Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    EXPECT_GT(context->beats.load(), 1);
    EXPECT_GT(audio.MixedFrames(), 48000u / 2);
}

// Opened in the background, the sound card (or its absence) is adopted without a frame waiting for it; the
// sounds asked for meanwhile are mixed once it plays. Without any card the game goes on silent, on the
// manual device.
TEST(AudioThread, TheSoundCardOpensBesideTheFramesAndIsAdoptedWhenItAnswers) {
    for (const char* driver : {"no-such-driver", "dummy"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        AudioSystem::Settings s;
        s.bufferFrames = 256;
        AudioSystem audio(ShippedBank(), s);
        audio.OpenDeviceInBackground();
        audio.PlayOneShot("event:/SFX/Ball/BallImpact", glm::vec3(0));
        audio.Flush();
        audio.WaitUntilReady();
        if (std::string_view(driver) != "dummy") {
            EXPECT_FALSE(audio.HasSoundDevice());
            EXPECT_TRUE(audio.IsManual());
            continue;
        }
        if (!audio.HasSoundDevice()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
        EXPECT_FALSE(audio.IsManual());
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (audio.MixedFrames() == 0 && std::chrono::steady_clock::now() < until) {
            audio.Flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_GT(audio.MixedFrames(), 0u);
    }
}

}  // namespace
}  // namespace tw::test
