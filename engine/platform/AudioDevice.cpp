#include "engine/platform/AudioDevice.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"

namespace engine {

namespace {

void Pull(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

}  // namespace

AudioDevice::AudioDevice(Audio& audio) : mAudio(audio) {}

AudioDevice::~AudioDevice() {
    if (mDevice) SDL_CloseAudioDevice(mDevice);
    mAudio.AttachMixer(nullptr);
    if (mInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::Open(std::string& error) {
    // The mixer runs at 48 kHz; SDL converts when the device wants another rate or format.
    mMixer = std::make_unique<Mixer>(48000);
    SDL_AudioSpec want{};
    want.freq = mMixer->SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Pull;
    want.userdata = mMixer.get();
    auto open = [&] {
        mInit = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!mInit) return false;
        // A driver that lists no output device has none to open: going straight to the dummy
        // driver spares a failed open (-1 means the driver cannot list; it may still open).
        const char* name = SDL_GetCurrentAudioDriver();
        const bool dummy = name && std::strcmp(name, "dummy") == 0;
        if (!dummy && SDL_GetNumAudioDevices(0) == 0) return false;
        mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        return mDevice != 0;
    };
    if (!open()) {
        if (mInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!open()) {
            error = std::string("no sound, not even SDL's dummy driver: ") + SDL_GetError();
            if (mInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
            mInit = false;
            mMixer.reset();
            return false;
        }
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    mDriver = driver ? driver : "";
    mAudio.AttachMixer(mMixer.get());
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

}  // namespace engine
