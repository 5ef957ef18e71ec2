/*
 * Steps through short lessons, one at a time. After the first delay, StartLesson picks the next
 * lesson not yet stored as done, shows its text and records position, rotation and time as the
 * baseline. OnFrame then asks Learned to compare the present with that baseline, stores the lesson
 * and starts the next, until kDone hides the prompt.
 */
#include "game/aids/FirstRunPrompts.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "game/weapons/PlayerAttack.h"

namespace game {

void FirstRunPrompts::Describe(engine::Fields& f) {
    f.Designer("prompt", prompt);
    f.Designer("player", player);
    f.Designer("view", view);
    f.Designer("attack", attack);
    f.Designer("moveText", moveText);
    f.Designer("lookText", lookText);
    f.Designer("shootText", shootText);
    f.Designer("markerText", markerText);
    f.Designer("moveDistance", moveDistance).Min(0);
    f.Designer("lookAngle", lookAngle).Min(0);
    f.Designer("markerSeconds", markerSeconds).Min(0);
    f.Designer("firstDelay", firstDelay).Min(0);
    f.RunTime("lesson", lesson);
}

const char* FirstRunPrompts::PrefKey(int l) {
    switch (l) {
        case kMove: return "Tutorial.Move";
        case kLook: return "Tutorial.Look";
        case kShoot: return "Tutorial.Shoot";
        case kMarker: return "Tutorial.Marker";
        default: return "";
    }
}

void FirstRunPrompts::OnBegin() {
    mWaiting = true;
    mStartTime = GetWorld().Time();
    // Not judged while mWaiting is set; StartLesson picks the real first lesson after the delay.
    lesson = kMove;
    if (prompt) prompt->GetObject().SetShown(false);
}

void FirstRunPrompts::StartLesson(int from) {
    engine::Preferences& prefs = GetWorld().Module<engine::Preferences>();
    lesson = from;
    while (lesson < kDone && prefs.GetInt(PrefKey(lesson), 0) == 1) ++lesson;
    if (player) mStartPosition = player->Position();
    if (view) mStartRotation = view->Rotation();
    mStartTime = GetWorld().Time();
    if (!prompt) return;
    prompt->GetObject().SetShown(lesson < kDone);
    // In the order of the Lesson enum, which indexes it; kDone has no text.
    const std::string* texts[] = {&moveText, &lookText, &shootText, &markerText};
    if (lesson < kDone) prompt->text = *texts[lesson];
}

bool FirstRunPrompts::Learned() const {
    switch (lesson) {
        case kMove: {
            // Without an object to watch, the lesson counts as learned, so the sequence cannot
            // stall on it.
            if (!player) return true;
            engine::Vec3 walked = player->Position() - mStartPosition;
            // Height is left out, so a fall or a climb does not count as walking.
            walked.y = 0;
            return walked.Length() >= moveDistance;
        }
        case kLook: {
            if (!view) return true;
            // The angle between two turns is twice the arc cosine of their quaternions' dot.
            const float halfCosine = std::fabs(engine::Dot(view->Rotation(), mStartRotation));
            // For 25 degrees the limit is the cosine of 12.5, about 0.976; the dot falls as the
            // view turns away, so at or below it means far enough.
            return halfCosine <= engine::Cos(lookAngle * 0.5f * engine::kDegToRad);
        }
        case kShoot: return !attack || attack->is_Firing;
        case kMarker: return GetWorld().Time() - mStartTime >= markerSeconds;
        default: return false;
    }
}

void FirstRunPrompts::OnFrame() {
    if (mWaiting) {
        if (GetWorld().Time() - mStartTime < firstDelay) return;
        mWaiting = false;
        StartLesson(kMove);
        return;
    }
    if (lesson >= kDone || !Learned()) return;
    GetWorld().Module<engine::Preferences>().SetInt(PrefKey(lesson), 1);
    StartLesson(lesson + 1);
}

}  // namespace game
