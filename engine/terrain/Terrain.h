#pragma once
// The ground of a level: a height field made from its settings when the object is created, read
// by the renderer (to draw it) and the physics layer (to collide with it).
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/WorldModule.h"
#include "engine/math/HeightField.h"

namespace engine {

class Terrain : public Component {
public:
    static constexpr const char* kType = "Terrain";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    void OnCreate() override {
        if (!mGiven) Build();
    }
    void OnEnabled() override;
    void OnDisabled() override;
    void OnRemove() override;

    // Makes the field again from the settings (also at creation).
    void Build();
    // Puts a field made elsewhere in place of the settings' (a streamed tile's); kept from then on.
    void SetField(HeightField field);
    // The settings the field is made from.
    HeightFieldSettings Settings() const;
    const HeightField& Field() const { return mField; }
    // Grows each time the field is made again (the renderer rebuilds its mesh then).
    int Revision() const { return mRevision; }
    // World height of the ground under a world position (x, z).
    float GroundHeight(Vec3 world) const;

    int resolution = 129;
    float size = 256;
    float height = 12;
    float featureSize = 48;
    int octaves = 4;
    float flatRadius = 12;
    int seed = 1;
    float waterLevel = -1000;  // world height of the water surface; far below: no water
    Color grass{0.33f, 0.5f, 0.22f, 1};
    Color rock{0.45f, 0.42f, 0.38f, 1};

private:
    HeightField mField;
    int mRevision = 0;
    bool mGiven = false;
};

// The world's terrains that are switched on and shown, in creation order, and those removed since
// a reader last asked: what draws, collides or walks on the ground finds it here.
class TerrainSet : public WorldModule {
public:
    const std::vector<Terrain*>& On() const { return mOn; }
    // The finest terrain whose square holds the world position (x, z), or nullptr.
    const Terrain* Under(Vec3 world) const;
    // Ids of the objects of the terrains removed since the last call.
    std::vector<std::uint64_t> TakeRemoved() { return std::exchange(mRemoved, {}); }

private:
    friend class Terrain;
    std::vector<Terrain*> mOn;
    std::vector<std::uint64_t> mRemoved;
};

}  // namespace engine
