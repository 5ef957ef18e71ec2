#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class RawImage;
class Text;
}  // namespace engine

namespace game {

class ObjectiveMarker;

// The HUD compass: a strip of one full turn that scrolls with the player's heading, a heading
// label rounded to 5 degrees, and the objective markers placed along the strip by their bearing.
// Markers register themselves (ObjectiveMarker); the compass drops those that are gone.
class Compass : public engine::Component {
public:
    static constexpr const char* kType = "Compass";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;

    void Register(ObjectiveMarker& marker);
    void Unregister(const ObjectiveMarker& marker);
    // Markers listed now (some may have been removed since and read as null).
    const std::vector<engine::Ref<ObjectiveMarker>>& Markers() const { return objectiveMarkers; }

    // A heading in degrees rounded to a multiple of 5, halves to even (2.5 -> 0, 7.5 -> 10).
    static int RoundedHeading(float degrees);
    // The label of a rounded heading: a point of the compass or the number.
    static void HeadingLabel(int rounded, char (&out)[8]);
    // Heading of a direction's flat part, degrees in [0, 360): 0 along +z, 90 along +x.
    static float FlatHeading(engine::Vec3 direction);

    engine::Ref<engine::RawImage> CompassImage;
    engine::Ref<engine::Object> Player;  // unset: the object tagged "Player"
    engine::Ref<engine::Text> CompassDirectionText;
    float compassUnit = 0;  // strip width per degree, UI pixels

private:
    engine::Vec2 GetPosOnCompass(const ObjectiveMarker& marker) const;
    void PlaceMarkers();
    std::vector<engine::Ref<ObjectiveMarker>> objectiveMarkers;
    float mHalfWidth = 0;  // half the strip's width, UI pixels
};

}  // namespace game
