#pragma once
// Meshes made in code: shapes put together from recipes (content/meshes.json) and the terrain
// from its height field. The same recipe gives the same mesh on every run.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/HeightField.h"
#include "engine/math/Math.h"

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    std::uint32_t color = 0xffffffffu;  // RGBA, 8 bits each, red in the lowest byte
};

class Mesh {
public:
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles; outward faces turn clockwise on screen
    Vec3 boundsMin, boundsMax;
    int revision = 0;  // stamped anew by the library each time it takes the mesh
    // Simpler variants for far away, by rising level, each with fewer triangles than the one
    // before. Recipe meshes get them from BuildMesh; an empty list draws this mesh at every level.
    std::vector<Mesh> lods;
    int level = 0;  // of a variant: the level of detail it is drawn from
    // Faceted (ShareCorners): each face is lit from its first corner's normal and colour, and
    // its other corners share vertices with the faces around; drawn flat.
    bool flat = false;
    bool prop = false;  // from its recipe: a far still one is drawn as a picture

    // The variant drawn at level `wanted` (0: this mesh): the last one from that level or below.
    const Mesh& Level(int wanted) const {
        const Mesh* drawn = this;
        for (const Mesh& lod : lods)
            if (lod.level <= wanted) drawn = &lod;
        return *drawn;
    }
    Vec3 Center() const { return (boundsMin + boundsMax) * 0.5f; }
    float Radius() const { return (boundsMax - boundsMin).Length() * 0.5f; }
    void ComputeBounds();
    // A hash of the vertex and index data (tests compare runs with it).
    std::uint64_t Hash() const;
};

enum class Shape { Box, Sphere, Cylinder, Cone, Plane };

// One shape of a recipe: a unit shape scaled by `size`, turned by `rotation` (pitch, heading,
// roll in degrees) and moved to `position`.
struct MeshPart {
    Shape shape = Shape::Box;
    Vec3 position;
    Vec3 rotation;
    Vec3 size{1, 1, 1};
    Color color;
    int segments = 8;  // around a sphere, cylinder or cone, 3..48
    float taper = 1;   // cylinders: top radius over bottom radius, 0..4
    float jitter = 0;  // moves corners by up to this share of the size (rocks), 0..0.5
    std::uint32_t seed = 1;
};

struct MeshRecipe {
    std::string name;
    std::vector<MeshPart> parts;
    bool prop = false;  // scenery that never animates: far away it may be drawn as a picture
};

// Levels of detail a recipe mesh can have, itself included.
constexpr int kMeshLevels = 4;

// Flat-shaded, faceted (ShareCorners). With its far variants (lods):
// level 1 has curved parts of eight segments or more at three quarters of them (six at least),
// level 2 every curved part at four segments at most, level 3 each curved part as a few triangles
// (a sphere an octahedron, a cylinder an open three-sided tube, a cone a pyramid). A rough part's
// simpler shapes keep their corners on its full surface. Faces inside another closed part of the
// recipe, never seen, are left out at every level.
Mesh BuildMesh(const MeshRecipe& recipe);
// Makes a mesh whose triangles each have three vertices of their own, all with the face's normal
// and colour, share its corners: each face keeps one vertex for itself, first in its triangle,
// and reuses any vertex at the same place for the others. Sets `flat`.
void ShareCorners(Mesh& mesh);
// The ground, centred on its object: grass on gentle slopes, rock on steep ones, sand near water.
Mesh BuildTerrainMesh(const HeightField& field, Color grass, Color rock, float waterHeight);
// The ground's vertex at sample (i, j) of its field; the whole mesh and its tiles share it.
MeshVertex TerrainVertex(const HeightField& field, int i, int j, Color grass, Color rock, float waterHeight);

std::uint32_t PackColor(Color c);
Color UnpackColor(std::uint32_t rgba);

// The meshes of the game by name; they live for the whole run.
class MeshLibrary {
public:
    static MeshLibrary& Get();
    const Mesh* Find(std::string_view name) const;
    // Adds a mesh, or replaces one of the same name in place (renderers keep pointing at it).
    const Mesh& Add(Mesh mesh);
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::unique_ptr<Mesh>, std::less<>> mMeshes;
};

}  // namespace engine
