#pragma once
// Sound: clips of PCM samples, sources on objects, and the mixer with a backend. The silent
// backend records what played, for tests and headless runs; with a mixer attached (the window's
// sound device) the sources are heard too.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/WorldModule.h"

namespace engine {

class World;
class Mixer;

class AudioClip {
public:
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    double Length() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

template <>
struct ModuleFieldKind<const AudioClip*> {
    static constexpr bool known = true;
    static constexpr FieldKind kind = FieldKind::Clip;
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
    AudioSource();
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    void OnCreate() override;
    void OnDisabled() override { Stop(); }
    void OnRemove() override;

    // Plays `clip` from its start (replacing what this source played).
    void Play();
    // Plays a clip over whatever the source plays, at volume × scale.
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);
    // Ends the source's sounds, its one-shots too.
    void Stop();
    bool IsPlaying() const;

    const AudioClip* clip = nullptr;
    float volume = 1;  // 0..1
    bool loop = false;
    bool playOnAwake = false;  // play when created
    bool spatial = false;      // fades with distance from the listener
    float minDistance = 1;     // units within which a spatial source plays at full volume
    float maxDistance = 500;   // units beyond which it is silent
    bool music = false;        // at the music volume rather than the effects volume

    // A number of its own for the whole run: the mixer knows the source by it.
    std::uint64_t Key() const { return mKey; }

private:
    double mEndsAt = -1;  // real time at which the clip ends; < 0: stopped
    std::uint64_t mKey;
};

class Audio : public WorldModule {
public:
    struct Played {
        double time;             // real time of the start
        std::uint64_t sourceId;  // id of the source's object
        std::string_view clip;   // the clip's name (clips live for the whole run)
        bool oneShot;
        float volume;
    };
    Audio() { mLog.reserve(kLogSize); }
    // A sound of `source` starts now at the source's volume × `volumeScale`.
    void Start(const AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot, double now);
    void StopSource(const AudioSource& source);
    // Recent starts, oldest first (at most a few thousand are kept).
    const std::vector<Played>& Log() const { return mLog; }
    void ClearLog() { mLog.clear(); }
    float masterVolume = 1;   // 0..1, scales everything
    float effectsVolume = 1;  // 0..1, scales the sources that are not music
    float musicVolume = 1;    // 0..1, scales the music sources
    // What a source's sounds are scaled by besides its own volume: its kind's and the master volume.
    float VolumeOf(const AudioSource& source) const {
        return (source.music ? musicVolume : effectsVolume) * masterVolume;
    }

    // The mixer that plays the sounds (the window's sound device); nullptr: silent.
    void AttachMixer(Mixer* mixer);
    Mixer* AttachedMixer() const { return mMixer; }
    // Where the sounds are heard from (the main camera), once a frame; without one, spatial
    // sources play at full volume in the middle.
    void SetListener(Vec3 position, Vec3 right);
    void ClearListener() { mHasListener = false; }
    // Brings the playing sounds' levels up to date: volumes, distance, master volume.
    void UpdateLevels();

    // Sources known to the mixer, from their creation to their removal.
    void Register(AudioSource& source);
    void Forget(AudioSource& source);
    // Loudness of a spatial source `distance` units away: 1 within `minDistance`, then falling
    // as minDistance / distance, silent from `maxDistance`.
    static float DistanceGain(float distance, float minDistance, float maxDistance);

private:
    void Level(const AudioSource& source, float& gain, float& pan) const;
    static constexpr std::size_t kLogSize = 4096;
    std::vector<Played> mLog;  // reserved once: recording a sound allocates nothing
    Mixer* mMixer = nullptr;
    std::vector<AudioSource*> mSources;  // by key
    Vec3 mListener, mListenerRight{1, 0, 0};
    bool mHasListener = false;
};

}  // namespace engine
