#include "engine/audio/Audio.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

ClipLibrary& ClipLibrary::Get() {
    static ClipLibrary library;
    return library;
}

const AudioClip* ClipLibrary::Find(std::string_view name) const {
    auto it = mClips.find(name);
    return it == mClips.end() ? nullptr : it->second.get();
}

const AudioClip& ClipLibrary::Add(AudioClip clip) {
    // A clip added again is replaced in place: sources that point at it stay valid.
    auto& slot = mClips[clip.name];
    if (slot) *slot = std::move(clip);
    else slot = std::make_unique<AudioClip>(std::move(clip));
    return *slot;
}

void AudioSource::Describe(Fields& f) {
    f.Designer("clip", clip);
    f.Designer("volume", volume);
    f.Designer("loop", loop);
    f.Designer("playOnAwake", playOnAwake);
    f.Designer("spatial", spatial);
    f.Operation("Play", [this] { Play(); });
    f.Operation("Stop", [this] { Stop(); });
}

void AudioSource::OnCreate() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    if (!clip) return;
    World& w = GetWorld();
    w.GetAudio().Start(*this, *clip, volume, false, w.RealTime());
    mEndsAt = loop ? 1e300 : w.RealTime() + clip->Length();
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot) return;
    World& w = GetWorld();
    w.GetAudio().Start(*this, *oneShot, volume * volumeScale, true, w.RealTime());
}

void AudioSource::Stop() {
    if (mEndsAt < 0) return;
    mEndsAt = -1;
    GetWorld().GetAudio().StopSource(*this);
}

bool AudioSource::IsPlaying() const { return mEndsAt >= 0 && GetWorld().RealTime() < mEndsAt; }

void Audio::Start(const AudioSource& source, const AudioClip& clip, float volume, bool oneShot, double now) {
    if (mLog.size() >= 4096) mLog.erase(mLog.begin(), mLog.begin() + 1024);
    mLog.push_back({now, source.GetObject().Path(), clip.name, oneShot, volume * masterVolume});
}

void Audio::StopSource(const AudioSource&) {}

}  // namespace engine
