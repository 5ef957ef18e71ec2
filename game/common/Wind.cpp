/*
 * Lets the scene's wind drift over game time and tells whether a scent reaches a nose. An enabled
 * Wind enters the world's WindInScene slot, where ActiveWind finds it if the hunt rules blow one.
 * OnBegin settles the starting wind; OnFrame then counts toward a shift, DrawShift picks its
 * target, and the easing moves direction and speed there, which Carries reads through Toward and
 * ScentReach.
 */
#include "game/common/Wind.h"

#include <algorithm>
#include <cmath>

#include "game/common/HuntRules.h"

namespace game {

namespace {
// The signed turn from `from` to `to`, degrees in (-180, 180].
float Turn(float from, float to) {
    // fmod leaves d strictly between -360 and 360, so one correction is enough: from 350 to 10
    // gives -340, then 20.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

float Wrapped(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360 : d;
}
}  // namespace

void Wind::Describe(engine::Fields& f) {
    f.Designer("direction", direction);
    f.Designer("speed", speed).Min(0);
    f.Designer("drawAtStart", drawAtStart);
    f.Designer("speedMin", speedMin).Min(0);
    f.Designer("speedMax", speedMax).Min(0);
    f.Designer("shiftDegrees", shiftDegrees).Range(0, 180);
    f.Designer("shiftSeconds", shiftSeconds).Above(0);
    f.Designer("easeSeconds", easeSeconds).Above(0);
    f.Designer("coneDegrees", coneDegrees).Range(0, 360);
    f.Designer("scentReach", scentReach).Min(0);
    f.Designer("scentPerSpeed", scentPerSpeed).Min(0);
    f.Designer("scentAround", scentAround).Min(0);
    f.RunTime("targetDirection", targetDirection);
    f.RunTime("targetSpeed", targetSpeed);
    f.RunTime("shiftTimer", shiftTimer);
}

void Wind::OnEnabled() { GetWorld().Module<WindInScene>().wind = this; }

void Wind::OnDisabled() {
    auto& in = GetWorld().Module<WindInScene>();
    // A Wind enabled later may have taken the slot; only the holder may empty it.
    if (in.wind == this) in.wind = nullptr;
}

void Wind::OnBegin() {
    if (drawAtStart) {
        engine::Random& random = GetWorld().Rand();
        direction = random.Range(0.0f, 360.0f);
        speed = random.Range(speedMin, std::max(speedMin, speedMax));
    }
    direction = Wrapped(direction);
    // With start and target equal, the easing changes nothing until the first shift.
    targetDirection = mFromDirection = direction;
    targetSpeed = mFromSpeed = speed;
    shiftTimer = 0;
}

void Wind::OnFrame() {
    if (shiftDegrees <= 0) return;
    shiftTimer += float(GetWorld().FrameTime());
    if (shiftTimer >= shiftSeconds) {
        shiftTimer = 0;
        DrawShift();
    }
    // Eased in from where the last shift found it: no gust turns it at once.
    const float t = std::min(1.0f, shiftTimer / easeSeconds);
    const float s = t * t * (3 - 2 * t);
    direction = Wrapped(mFromDirection + Turn(mFromDirection, targetDirection) * s);
    speed = mFromSpeed + (targetSpeed - mFromSpeed) * s;
}

void Wind::DrawShift() {
    engine::Random& random = GetWorld().Rand();
    mFromDirection = direction;
    mFromSpeed = speed;
    targetDirection = Wrapped(direction + random.Range(-shiftDegrees, shiftDegrees));
    // A shift moves the speed by at most 1.5 m/s: from 2, with limits 0.5 and 5, it draws between
    // 0.5 and 3.5. A speed set above the limits, say 10, makes lo 8.5 and hi 5, and steps down to
    // 8.5.
    const float lo = std::max(speedMin, speed - 1.5f), hi = std::min(std::max(speedMin, speedMax), speed + 1.5f);
    targetSpeed = random.Range(lo, std::max(lo, hi));
}

engine::Vec3 Wind::Toward() const {
    const float r = direction * engine::kDegToRad;
    return {engine::Sin(r), 0, engine::Cos(r)};
}

bool Wind::Carries(engine::Vec3 body, engine::Vec3 nose) const {
    engine::Vec3 d = nose - body;
    d.y = 0;
    const float sq = d.SqrLength();
    if (sq <= scentAround * scentAround) return true;
    const float reach = ScentReach();
    if (sq > reach * reach) return false;
    const float cosHalf = engine::Cos(0.5f * coneDegrees * engine::kDegToRad);
    // The dot product is the distance times the cosine of the angle off the wind, so d needs no
    // normalizing. A 50 degree cone allows 25 to either side.
    return engine::Dot(d, Toward()) >= cosHalf * std::sqrt(sq);
}

const Wind* ActiveWind(const engine::World& world) {
    const HuntRules* rules = ActiveHuntRules(world);
    if (!rules || !rules->wind) return nullptr;
    const auto* in = world.FindModule<WindInScene>();
    return in ? in->wind : nullptr;
}

}  // namespace game
