/*
 * Looks up a mesh by name in the MeshLibrary when asked and keeps the pointer until the name
 * changes; while enabled, the renderer is listed in its world's RenderScene.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderScene.h"

namespace engine {

void MeshRenderer::Describe(Fields& f) {
    f.Designer("mesh", mesh);
    f.Designer("color", color);
}

bool MeshRenderer::Validate(std::string& field, std::string& error) const {
    // An empty name is valid and resolves to null.
    if (mesh.empty() || MeshLibrary::Get().Find(mesh)) return true;
    field = "mesh";
    error = "no mesh named \"" + mesh + "\" in meshes.json";
    return false;
}

void MeshRenderer::OnEnabled() { GetWorld().Module<engine::RenderScene>().Add(*this); }
void MeshRenderer::OnDisabled() { GetWorld().Module<engine::RenderScene>().Remove(*this); }

const Mesh* MeshRenderer::Resolved() {
    if (mesh != mResolvedName) Resolve();
    return mMesh;
}

void MeshRenderer::Resolve() {
    // Recorded before the lookup, so a missing name is not searched for again on each call.
    mResolvedName = mesh;
    // Replacing a mesh keeps this pointer good, as Add overwrites the same object.
    mMesh = mesh.empty() ? nullptr : MeshLibrary::Get().Find(mesh);
    if (mMesh || mesh.empty() || mWarned) return;
    // Once per renderer: a scene naming a mesh that the library lacks draws nothing there.
    mWarned = true;
    Log("render: object \"" + GetObject().Path() + "\": no mesh named \"" + mesh + "\"");
}

}  // namespace engine
