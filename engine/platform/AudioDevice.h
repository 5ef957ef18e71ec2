#pragma once
// The sound device on SDL2: pulls the mixer's output on SDL's audio thread. Where no device
// opens (a machine without sound, a virtual display) SDL's dummy driver takes the sound and the
// game goes on silently.
#include <memory>
#include <string>

namespace engine {

class Audio;
class Mixer;

class AudioDevice {
public:
    explicit AudioDevice(Audio& audio);
    ~AudioDevice();  // closes the device and detaches the mixer
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // False and why only when not even the dummy driver opens.
    bool Open(std::string& error);
    // The driver in use ("pulseaudio", "alsa", "dummy").
    const std::string& Driver() const { return mDriver; }

private:
    Audio& mAudio;
    std::unique_ptr<Mixer> mMixer;
    unsigned mDevice = 0;
    std::string mDriver;
    bool mInit = false;
};

}  // namespace engine
