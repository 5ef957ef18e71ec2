/*
 * Keeps clips by name, lets sources start and stop them, and passes the sounds to a mixer when one
 * is attached. A source registers with its world's Audio when created; its sounds go through
 * Start, which logs them and hands them to the mixer under the source's key. UpdateLevels later
 * turns those keys back into sources to refresh gain and pan. Without a mixer the log and the
 * sources' end times still work, so IsPlaying does not depend on a sound device.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <atomic>

#include "engine/audio/Mixer.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {


namespace {
// Shared by all worlds and only counted up, so keys are unique and follow the order of
// construction.
std::atomic<std::uint64_t> gNextSourceKey{1};
}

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

AudioSource::AudioSource() : mKey(gNextSourceKey.fetch_add(1)) {}

void AudioSource::Describe(Fields& f) {
    f.Designer("clip", clip);
    f.Designer("volume", volume).Min(0);
    f.Designer("loop", loop);
    f.Designer("playOnAwake", playOnAwake);
    f.Designer("spatial", spatial);
    f.Designer("minDistance", minDistance).Above(0);
    f.Designer("maxDistance", maxDistance).Above(0);
    f.Designer("music", music);
    f.Operation("Play", &AudioSource::Play);
    f.Operation("Stop", &AudioSource::Stop);
}

void AudioSource::OnCreate() {
    // Registered before playing, so that UpdateLevels can find the source of a sound started here.
    GetWorld().Module<engine::Audio>().Register(*this);
    if (playOnAwake) Play();
}

void AudioSource::OnRemove() { GetWorld().Module<engine::Audio>().Forget(*this); }

void AudioSource::Play() {
    if (!clip) return;
    World& w = GetWorld();
    w.Module<engine::Audio>().Start(*this, *clip, 1, false, w.RealTime());
    // A loop gets an end out of reach and lasts until Stop; a 2 s clip started at real time 10
    // ends at 12.
    mEndsAt = loop ? 1e300 : w.RealTime() + clip->Length();
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot) return;
    World& w = GetWorld();
    // mEndsAt is left alone, so IsPlaying does not count one-shots.
    w.Module<engine::Audio>().Start(*this, *oneShot, volumeScale, true, w.RealTime());
}

void AudioSource::Stop() {
    mEndsAt = -1;
    GetWorld().Module<engine::Audio>().StopSource(*this);
}

bool AudioSource::IsPlaying() const { return mEndsAt >= 0 && GetWorld().RealTime() < mEndsAt; }

void Audio::Start(const AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot, double now) {
    // A full log drops its oldest quarter, 1024 of 4096 entries, so the rest is moved once in 1024
    // starts and the reserved memory is enough.
    if (mLog.size() >= kLogSize) mLog.erase(mLog.begin(), mLog.begin() + kLogSize / 4);
    mLog.push_back({now, source.GetObject().Id(), clip.name, oneShot, source.volume * volumeScale * VolumeOf(source)});
    if (!mMixer) return;
    float gain, pan;
    Level(source, gain, pan);
    mMixer->Play(source.Key(), clip, volumeScale, source.loop, oneShot);
    // Comes after Play because the mixer can only set the level of voices that exist.
    mMixer->SetSourceLevel(source.Key(), gain, pan);
}

void Audio::StopSource(const AudioSource& source) {
    if (mMixer) mMixer->StopSource(source.Key());
}

void Audio::AttachMixer(Mixer* mixer) {
    // The old mixer is silenced before it is let go, as later stops go to the new one. Attaching
    // the same mixer again leaves its sounds playing.
    if (mMixer && mMixer != mixer) mMixer->StopAll();
    mMixer = mixer;
}

void Audio::SetListener(Vec3 position, Vec3 right) {
    mListener = position;
    mListenerRight = right.Normalized();
    mHasListener = true;
}

float Audio::DistanceGain(float distance, float minDistance, float maxDistance) {
    // Without this floor, a minimum of 0 would silence the source at any distance above 0.
    minDistance = std::max(minDistance, 0.01f);
    if (distance >= maxDistance) return 0;
    float gain = distance <= minDistance ? 1.0f : minDistance / distance;
    // The last tenth of the range fades to nothing, so that a sound does not stop with a click.
    float fadeFrom = maxDistance * 0.9f;
    // With a range of 1 to 100, distance 95 gives 1/95 × (100 - 95) / (100 - 90), about 0.005.
    if (distance > fadeFrom) gain *= (maxDistance - distance) / (maxDistance - fadeFrom);
    return gain;
}

void Audio::Level(const AudioSource& source, float& gain, float& pan) const {
    // The master volume is the mixer's own; the kind's volume goes with the source.
    gain = std::clamp(source.volume, 0.0f, 1.0f) * std::clamp(source.music ? musicVolume : effectsVolume, 0.0f, 1.0f);
    pan = 0;
    if (!source.spatial || !mHasListener) return;
    Vec3 to = source.GetObject().Position() - mListener;
    float d = to.Length();
    gain *= DistanceGain(d, source.minDistance, source.maxDistance);
    // Heard a little more on the side it is on; never wholly in one ear.
    if (d > 1e-3f) pan = 0.7f * Dot(to / d, mListenerRight);
}

void Audio::UpdateLevels() {
    if (!mMixer) return;
    mMixer->SetMasterVolume(masterVolume);
    mMixer->UpdateLevels([this](std::uint64_t key, float& gain, float& pan) {
        // The search needs the key order that Register keeps. A key with no source leaves gain and
        // pan as they were passed in.
        auto it = std::lower_bound(mSources.begin(), mSources.end(), key,
                                   [](const AudioSource* s, std::uint64_t k) { return s->Key() < k; });
        if (it != mSources.end() && (*it)->Key() == key) Level(**it, gain, pan);
    });
}

void Audio::Register(AudioSource& source) {
    auto it = std::lower_bound(mSources.begin(), mSources.end(), source.Key(),
                               [](const AudioSource* s, std::uint64_t k) { return s->Key() < k; });
    if (it == mSources.end() || *it != &source) mSources.insert(it, &source);
}

void Audio::Forget(AudioSource& source) {
    // The list holds plain pointers, so a source must leave it before it is destroyed.
    std::erase(mSources, &source);
    StopSource(source);
}

}  // namespace engine
