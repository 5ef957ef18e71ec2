#pragma once
// Land of kilometres streamed in square tiles around a focus (the player). Every tile is drawn
// from the start at a coarse resolution (`farResolution`); tiles near the focus are made whole on
// worker threads (height field, collider, props) and put in the world within a budget a frame,
// and released again behind him. A tile within `readyDistance` is always whole: when its work is
// not done yet it is finished at once on the frame's thread, so no ground he can reach is missing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/WorkerPool.h"
#include "engine/terrain/LandRecipe.h"

namespace engine {

class Terrain;

class Land : public Component {
public:
    static constexpr const char* kType = "Land";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    Land();
    ~Land() override;
    Land(const Land&) = delete;
    Land& operator=(const Land&) = delete;
    void OnCreate() override;
    void OnFrame() override;
    void OnRemove() override;

    LandRecipe recipe;  // its seed is `seed`
    int seed = 1;
    float tileSize = 128;         // world units per tile side
    int nearResolution = 65;      // samples per side of a whole tile, 3..513
    int farResolution = 9;        // samples per side of a far tile, 2..nearResolution
    int partsPerSide = 2;         // a whole tile's ground is put in the world in parts², one a frame
    float readyDistance = 48;     // world units: tiles this close to the focus are always whole
    float loadDistance = 200;     // world units: tiles this close are begun on the workers
    float releaseDistance = 300;  // world units: whole tiles farther are released
    int tilesPerFrame = 1;        // ground parts put in the world a frame (beyond those needed at once)
    int propsPerFrame = 48;       // props put in the world a frame (beyond those needed at once)
    int jobsInFlight = 6;         // tiles made on the workers at once
    Ref<Object> focus;            // empty: the world's viewpoint (the main camera)
    TemplateRef tree, pine, bush, rock;
    Color grass{0.33f, 0.5f, 0.22f, 1};
    Color stone{0.45f, 0.42f, 0.38f, 1};

    // --- run time ---
    int heldTiles = 0;       // whole tiles in the world
    int loadingTiles = 0;    // tiles being made on the workers
    int heldProps = 0;       // props in the world
    int finishedAtOnce = 0;  // tiles needed before their work was done, finished on the frame's thread
    int madeTiles = 0;       // whole tiles made since the scene began
    int releasedTiles = 0;

    const LandShape& Shape() const { return *mShape; }
    // The same, for work that may outlive the component.
    std::shared_ptr<const LandShape> SharedShape() const { return mShape; }
    int TilesAcross() const { return mAcross; }
    // Tile (i, j) under a world position; false outside the land.
    bool TileAt(Vec3 world, int& i, int& j) const;
    // Whether tile (i, j) is whole in the world (ground, collider and every prop).
    bool TileWhole(int i, int j) const;
    // World height of the recipe's ground under a world position.
    float GroundHeight(Vec3 world) const;
    // World corner (lowest x and z) of tile (i, j).
    Vec3 TileCorner(int i, int j) const;
    // Where the focus stands (world).
    Vec3 FocusPosition() const;
    // Streams around a world position now (the frame calls it with the focus).
    void StreamAround(Vec3 world);

private:
    struct TileWork;
    struct Tile;
    void Begin(Tile& t);
    void Make(Tile& t);
    void MakePart(Tile& t);
    int MakeProps(Tile& t, int budget);
    void Release(Tile& t);
    Object* NewTerrainObject(std::string name, Object& parent, Vec3 center, float size, int resolution,
                             std::vector<float> heights, bool collide);

    std::shared_ptr<const LandShape> mShape;
    std::vector<Tile> mTiles;
    int mAcross = 0;
    float mCell = 2;
    bool mWarnedCollider = false;
};

}  // namespace engine
