/*
 * Plays one named clip at a time on an object, driven by the world's frame time. Play stores the
 * clip's name in `playing`, resets the clock and the event cursor and applies the first pose.
 * OnFrame then finds the clip by that name, advances the clock, fires the events now due and
 * applies the pose. Events call nothing until OnBegin has bound them. An empty `playing` means the
 * player is idle.
 */
#include "engine/anim/ClipPlayer.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"

namespace engine {

void ClipDef::Describe(Fields& f) {
    f.Designer("name", name);
    f.Designer("length", length).Min(0);
    f.Designer("fade", fade);
    f.Designer("alphaFrom", alphaFrom).Range(0, 1);
    f.Designer("alphaTo", alphaTo).Range(0, 1);
    f.Designer("slide", slide);
    f.Designer("offsetFrom", offsetFrom);
    f.Designer("offsetTo", offsetTo);
    f.Designer("events", events);
}

void ClipPlayer::Describe(Fields& f) {
    f.Designer("clips", clips);
    f.Designer("autoPlay", autoPlay);
    f.RunTime("playing", playing);
    f.RunTime("clipTime", clipTime);
    f.RunTime("timesPlayed", timesPlayed);
    f.Operation<std::string>("Play", &ClipPlayer::Play);
}

void ClipPlayer::OnBegin() {
    for (auto& c : clips)
        for (auto& e : c.events) e.Bind(GetObject());
}

bool ClipPlayer::Validate(std::string& field, std::string& error) const {
    bool autoPlayFound = autoPlay.empty();
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name.empty()) {
            field = "clips[" + std::to_string(i) + "].name";
            error = "a clip needs a name";
            return false;
        }
        if (clips[i].name == autoPlay) autoPlayFound = true;
        for (std::size_t e = 0; e < clips[i].events.size(); ++e)
            if (!clips[i].events[e].Check(GetObject(), error)) {
                field = "clips[" + std::to_string(i) + "].events[" + std::to_string(e) + "].operation";
                return false;
            }
    }
    if (autoPlayFound) return true;
    field = "autoPlay";
    error = "no clip named \"" + autoPlay + "\"";
    return false;
}

bool ClipPlayer::Play(std::string_view clipName) {
    for (auto& c : clips) {
        if (c.name != clipName) continue;
        playing = c.name;
        clipTime = 0;
        mNextEvent = 0;
        // The count tells OnFrame that an event started a clip, even the same one again, which the
        // name would not show.
        ++timesPlayed;
        Apply(c, 0);
        return true;
    }
    return false;
}

void ClipPlayer::OnFrame() {
    if (playing.empty()) return;
    const ClipDef* clip = nullptr;
    for (auto& c : clips)
        if (c.name == playing) clip = &c;
    // `playing` and `clips` are public, so the name may match no clip; the player then goes idle.
    if (!clip) {
        playing.clear();
        return;
    }
    clipTime += static_cast<float>(GetWorld().FrameTime());
    // Events fire in time order; an event may start another clip, which ends this walk.
    const int started = timesPlayed;  // a copy of the name would allocate for long names
    // With events at 0.2 and 0.5, a frame that moves the time from 0.1 to 0.6 fires both.
    while (mNextEvent < clip->events.size() && clip->events[mNextEvent].time <= clipTime) {
        clip->events[mNextEvent++].Fire();
        // Play has already reset the time and posed the new clip; going on would put the old
        // clip's pose over it.
        if (timesPlayed != started) return;
    }
    Apply(*clip, clipTime);
    // Cleared after the pose, so that the end values are applied even when a frame overshoots the
    // length.
    if (clipTime >= clip->length) playing.clear();
}

void ClipPlayer::Apply(const ClipDef& c, float t) {
    // Progress from 0 to 1: 0.5 s into a 2 s clip gives 0.25. A clip of no length goes straight to
    // its end values instead of dividing by zero.
    float k = c.length > 0 ? Clamp01(t / c.length) : 1.0f;
    if (c.fade)
        if (auto* g = GetObject().Get<Group>()) g->alpha = Lerp(c.alphaFrom, c.alphaTo, k);
    if (c.slide)
        if (auto* r = GetObject().Get<UiRect>()) r->position = c.offsetFrom + (c.offsetTo - c.offsetFrom) * k;
}

}  // namespace engine
