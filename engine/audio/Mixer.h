#pragma once
// Mixes the playing sounds into stereo output. The game's thread starts, stops and turns voices
// up or down; the sound device's thread pulls mixed samples. Voices live in a fixed array, so
// neither side allocates once the mixer exists.
#include <array>
#include <cstdint>
#include <mutex>

namespace engine {

class AudioClip;

class Mixer {
public:
    static constexpr int kVoices = 64;

    explicit Mixer(int sampleRate = 48000) : mSampleRate(sampleRate > 0 ? sampleRate : 48000) {}
    int SampleRate() const { return mSampleRate; }

    // A sound of `source` starts. The source's main sound (not a one-shot) replaces the one it
    // had. With every voice busy, the one that has played longest gives way.
    void Play(std::uint64_t source, const AudioClip& clip, float volume, bool loop, bool oneShot);
    // Ends every sound of the source, its one-shots too.
    void StopSource(std::uint64_t source);
    void StopAll();
    // Loudness of the source's sounds from now on: its volume times the fade with distance, and
    // its place from left (-1) to right (1).
    void SetSourceLevel(std::uint64_t source, float gain, float pan);
    void SetMasterVolume(float volume);
    // Calls levelOf(source, gain&, pan&) for each playing voice, to set its level afresh.
    template <class Fn>
    void UpdateLevels(Fn&& levelOf) {
        std::lock_guard lock(mMutex);
        for (Voice& v : mVoices)
            if (v.clip) levelOf(v.source, v.gain, v.pan);
    }

    // Fills `frames` interleaved stereo frames (left, right), each in -1..1.
    void Mix(float* out, int frames);
    int PlayingVoices() const;

private:
    struct Voice {
        const AudioClip* clip = nullptr;  // nullptr: free
        std::uint64_t source = 0;
        double position = 0;      // in the clip's samples
        float volume = 1;         // the play's own volume (a one-shot's scale)
        float gain = 1, pan = 0;  // the source's level
        bool loop = false, oneShot = false;
        std::uint64_t started = 0;
    };
    mutable std::mutex mMutex;
    std::array<Voice, kVoices> mVoices{};
    int mSampleRate;
    float mMaster = 1;
    std::uint64_t mStarts = 0;
};

}  // namespace engine
