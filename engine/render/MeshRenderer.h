#pragma once
// Draws a mesh of the library at its object, lit by the sun and the sky, in the fog.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class Mesh;

class MeshRenderer : public Component {
public:
    static constexpr const char* kType = "MeshRenderer";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    bool Validate(std::string& field, std::string& error) const override;
    void OnCreate() override { Resolve(); }
    void OnEnabled() override;
    void OnDisabled() override;

    std::string mesh;         // name in the mesh library (content/meshes.json)
    Color color{1, 1, 1, 1};  // multiplies the mesh's colours; alpha below 1 is see-through

    // The mesh named by `mesh`, looked up again when the name changes; nullptr when unknown.
    const Mesh* Resolved();

private:
    void Resolve();
    const Mesh* mMesh = nullptr;
    std::string mResolvedName;
    bool mWarned = false;
};

}  // namespace engine
