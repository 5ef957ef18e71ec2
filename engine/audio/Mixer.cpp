/*
 * Mixes a set of voices into interleaved stereo samples. Play gives a clip to a voice, the level
 * calls adjust voices by their source's key, and Mix adds up the active ones and frees those that
 * reach their end. A voice with a null clip is free. The methods here lock one mutex, so voices
 * can be changed on one thread while another mixes.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"

namespace engine {

void Mixer::Play(std::uint64_t source, const AudioClip& clip, float volume, bool loop, bool oneShot) {
    // Mix reads samples and wraps loops by the clip's length, so an empty clip must not get a
    // voice.
    if (clip.samples.empty() || clip.sampleRate <= 0) return;
    std::lock_guard lock(mMutex);
    Voice* slot = nullptr;
    float gain = 1, pan = 0;
    for (Voice& v : mVoices) {
        if (v.clip && v.source == source) {
            // A new sound takes over the level of the source's playing voices rather than starting
            // at full gain.
            gain = v.gain;
            pan = v.pan;
        }
        // Only the source's main voice is replaced; its one-shots play on, and a new one-shot gets
        // another voice.
        if (!oneShot && v.clip && v.source == source && !v.oneShot) slot = &v;
    }
    if (!slot)
        for (Voice& v : mVoices)
            if (!v.clip) {
                slot = &v;
                break;
            }
    // With no voice free, the one started earliest gives way, whichever source it belongs to and
    // even if it loops.
    if (!slot)
        slot = &*std::min_element(mVoices.begin(), mVoices.end(),
                                  [](const Voice& a, const Voice& b) { return a.started < b.started; });
    *slot = {&clip, source, 0.0, std::max(volume, 0.0f), gain, pan, loop && !oneShot, oneShot, ++mStarts};
}

void Mixer::StopSource(std::uint64_t source) {
    std::lock_guard lock(mMutex);
    for (Voice& v : mVoices)
        if (v.source == source) v.clip = nullptr;
}

void Mixer::StopAll() {
    std::lock_guard lock(mMutex);
    for (Voice& v : mVoices) v.clip = nullptr;
}

void Mixer::SetSourceLevel(std::uint64_t source, float gain, float pan) {
    std::lock_guard lock(mMutex);
    for (Voice& v : mVoices)
        if (v.clip && v.source == source) {
            v.gain = std::max(gain, 0.0f);
            v.pan = std::clamp(pan, -1.0f, 1.0f);
        }
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mMutex);
    mMaster = std::clamp(volume, 0.0f, 1.0f);
}

int Mixer::PlayingVoices() const {
    std::lock_guard lock(mMutex);
    return int(std::count_if(mVoices.begin(), mVoices.end(), [](const Voice& v) { return v.clip != nullptr; }));
}

void Mixer::Mix(float* out, int frames) {
    std::fill(out, out + std::size_t(std::max(frames, 0)) * 2, 0.0f);
    std::lock_guard lock(mMutex);
    for (Voice& v : mVoices) {
        if (!v.clip) continue;
        const std::vector<float>& s = v.clip->samples;
        const double n = double(s.size());
        // Clip samples per output frame: a 22050 Hz clip mixed at 44100 Hz moves on by 0.5.
        const double step = double(v.clip->sampleRate) / mSampleRate;
        const float k = v.volume * v.gain * mMaster;
        // Pan lowers the far side and leaves the near one alone: 0.5 gives factors of 0.5 left and
        // 1 right.
        const float left = k * std::min(1.0f, 1 - v.pan), right = k * std::min(1.0f, 1 + v.pan);
        for (int f = 0; f < frames; ++f) {
            if (v.position >= n) {
                if (!v.loop) {
                    v.clip = nullptr;
                    break;
                }
                // Keeps the fraction past the end so that a loop stays in time: 100.5 in a clip of
                // 100 samples becomes 0.5.
                v.position = std::fmod(v.position, n);
            }
            // Linear between neighbouring samples: clips are made at a lower rate than the device's.
            auto i = std::size_t(v.position);
            float t = float(v.position - double(i));
            // After the last sample a loop blends towards its first and other sounds towards
            // silence, so nothing is read past the end.
            float a = s[i], b = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
            float x = a + (b - a) * t;
            out[2 * f] += x * left;
            out[2 * f + 1] += x * right;
            v.position += step;
        }
    }
    // Voices can add up past full scale, so the sum is limited once all are in: 0.8 + 0.7 goes out
    // as 1.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
