#pragma once
// Sound: clips of PCM samples, sources on objects, and the mixer with a backend. The silent
// backend records what played, for tests and headless runs.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class World;

class AudioClip {
public:
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    double Length() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

// The clips of the game by name; they live for the whole run.
class ClipLibrary {
public:
    static ClipLibrary& Get();
    const AudioClip* Find(std::string_view name) const;
    const AudioClip& Add(AudioClip clip);

private:
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> mClips;
};

class AudioSource : public Component {
public:
    static constexpr const char* kType = "AudioSource";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnDisabled() override { Stop(); }

    // Plays `clip` from its start (replacing what this source played).
    void Play();
    // Plays a clip over whatever the source plays, at volume × scale.
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);
    void Stop();
    bool IsPlaying() const;

    const AudioClip* clip = nullptr;
    float volume = 1;          // 0..1
    bool loop = false;
    bool playOnAwake = false;  // play when created
    bool spatial = false;      // fades with distance from the listener

private:
    double mEndsAt = -1;       // real time at which the clip ends; < 0: stopped
};

class Audio {
public:
    struct Played {
        double time;             // real time of the start
        std::string source;      // path of the source's object
        std::string clip;
        bool oneShot;
        float volume;
    };
    // A sound starts now (the backend mixes it; the silent one only records it).
    void Start(const AudioSource& source, const AudioClip& clip, float volume, bool oneShot, double now);
    void StopSource(const AudioSource& source);
    // Recent starts, oldest first (at most a few thousand are kept).
    const std::vector<Played>& Log() const { return mLog; }
    void ClearLog() { mLog.clear(); }
    float masterVolume = 1;

private:
    std::vector<Played> mLog;
};

}  // namespace engine
