/*
 * Drives the heading strip, its label and the markers along it. OnBegin measures the strip to get
 * pixels per degree, and each OnFrame scrolls the strip, places the registered markers and writes
 * the label. Headings run from 0 along +z to 90 along +x; a marker's bearing is instead signed and
 * relative to the player's forward, so straight ahead gives position 0.
 */
#include "game/aids/Compass.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"
#include "game/aids/ObjectiveMarker.h"
#include "game/common/Names.h"

namespace game {

namespace {
constexpr std::size_t kMarkersReserved = 32;

// The unsigned angle between two flat directions, degrees 0..180; 0 when either is zero.
float AngleBetween(engine::Vec2 a, engine::Vec2 b) {
    const float cross = a.x * b.y - a.y * b.x, dot = a.x * b.x + a.y * b.y;
    if (cross == 0 && dot == 0) return 0;
    return engine::Atan2(std::fabs(cross), dot) * engine::kRadToDeg;
}
}  // namespace

void Compass::Describe(engine::Fields& f) {
    f.Designer("CompassImage", CompassImage);
    f.Designer("Player", Player);
    f.Designer("CompassDirectionText", CompassDirectionText);
    f.RunTime("compassUnit", compassUnit);
    f.RunTime("objectiveMarkers", objectiveMarkers);
}

void Compass::OnCreate() { objectiveMarkers.reserve(kMarkersReserved); }

void Compass::OnBegin() {
    if (!Player) Player = GetWorld().FindWithTag(Tags::PLAYER_TAG);
    if (!CompassImage) return;
    const auto* rect = CompassImage->GetObject().Get<engine::UiRect>();
    const float width = rect ? rect->ScreenRect().width : 0;
    // A strip 720 pixels wide gives 2 pixels per degree and a half width of 360.
    compassUnit = width / 360.0f;
    mHalfWidth = width * 0.5f;
}

void Compass::OnFrame() {
    if (!Player) return;
    if (CompassImage) {
        // The strip turns with the player's own heading, relative to its parent.
        const float heading = Player->localRotation.EulerAngles().y;
        CompassImage->uvPosition = {heading / 360.0f, 0};
        CompassImage->uvSize = {1, 1};
    }
    PlaceMarkers();
    if (!CompassDirectionText) return;
    char label[8];
    HeadingLabel(RoundedHeading(FlatHeading(Player->Forward())), label);
    CompassDirectionText->text.assign(label);
}

void Compass::Register(ObjectiveMarker& marker) {
    // Registering twice must not list a marker twice.
    for (auto& m : objectiveMarkers)
        if (m.get() == &marker) return;
    objectiveMarkers.emplace_back(&marker);
}

void Compass::Unregister(const ObjectiveMarker& marker) {
    std::erase_if(objectiveMarkers, [&](const engine::Ref<ObjectiveMarker>& m) { return m.get() == &marker; });
}

int Compass::RoundedHeading(float degrees) {
    // For 7.5, q is 1.5: the fraction is exactly half and 1 is odd, so r becomes 2 and the result
    // 10. A heading of 358 gives 71.6, then 72, hence 360, which HeadingLabel also reads as N.
    const double q = double(degrees) / 5.0;
    double r = std::floor(q);
    const double frac = q - r;
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
    return 5 * int(r);
}

void Compass::HeadingLabel(int v, char (&out)[8]) {
    const char* point = nullptr;
    switch (v) {
        case 0:
        case 360: point = "N"; break;
        case 45: point = "NE"; break;
        case 90: point = "E"; break;
        case 135: point = "SE"; break;
        case 180: point = "S"; break;
        case 225: point = "SW"; break;
        case 270: point = "W"; break;
        default: break;  // 315 has no point of its own: it shows the number
    }
    if (point) {
        std::strcpy(out, point);
        return;
    }
    // to_chars writes no terminator, so one byte is held back for it.
    auto [end, ec] = std::to_chars(out, out + sizeof(out) - 1, v);
    *(ec == std::errc() ? end : out) = '\0';
}

float Compass::FlatHeading(engine::Vec3 d) {
    if (d.x == 0 && d.z == 0) return 0;
    // With x as the first argument, the angle grows from +z towards +x, as on a compass.
    float h = engine::Atan2(d.x, d.z) * engine::kRadToDeg;
    if (h < 0) h += 360;
    // A tiny negative angle plus 360 can round to 360 exactly, outside the promised range.
    return h >= 360 ? 0 : h;
}

engine::Vec2 Compass::GetPosOnCompass(const ObjectiveMarker& marker) const {
    const engine::Vec3 p = Player->Position(), f = Player->Forward();
    const engine::Vec2 d = marker.position() - engine::Vec2{p.x, p.z};
    const engine::Vec2 forward{f.x, f.z};
    // AngleBetween has no sign; the cross product below supplies it. With forward (0, 1) and a
    // marker at (-1, 0) from the player, the product is -1 and 90 becomes -90.
    float angle = AngleBetween(d, forward);
    // Right of the player (or straight ahead or behind) is positive.
    if (d.x * forward.y - d.y * forward.x < 0) angle = -angle;
    return {angle * compassUnit, 0};
}

void Compass::PlaceMarkers() {
    // Null references go first, since the loop dereferences each one unchecked.
    std::erase_if(objectiveMarkers, [](const engine::Ref<ObjectiveMarker>& m) { return !m; });
    for (auto& ref : objectiveMarkers) {
        ObjectiveMarker& marker = *ref;
        if (!marker.image) continue;
        auto* rect = marker.image->GetObject().Get<engine::UiRect>();
        if (!rect) continue;
        rect->position = GetPosOnCompass(marker);
        marker.image->GetObject().SetShown(std::fabs(rect->position.x) <= mHalfWidth);
    }
}

}  // namespace game
