/*
 * Cameras enter the scene's list when enabled and leave it when disabled, and turn their fields
 * into view and projection matrices. WorldToScreenPoint uses those same matrices, so its pixels
 * agree with the drawn picture. The RenderScene methods at the end pick the main camera out of
 * that list and keep the terrain tile cache in step with the terrains.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Drawn.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {


namespace {
constexpr const char* kClearNames[] = {"Skybox", "SolidColor", "Depth", "Nothing"};
}

void Camera::Describe(Fields& f) {
    f.Designer("fieldOfView", fieldOfView).Range(1, 179);
    f.Designer("nearClipPlane", nearClipPlane).Above(0);
    f.Designer("farClipPlane", farClipPlane).Above(0);
    f.Designer("depth", depth);
    f.Designer("clearFlags", clearFlags, kClearNames);
    f.Designer("backgroundColor", backgroundColor);
    f.Designer("cullingMask", cullingMask);
    f.Designer("ignoreFog", ignoreFog);
    f.Designer("targetTexture", targetTexture);
    f.Designer("targetWidth", targetWidth).Range(1, 8192);
    f.Designer("targetHeight", targetHeight).Range(1, 8192);
    f.Designer("targetInterval", targetInterval).Min(1);
}

void Camera::OnEnabled() {
    mDrawnFrame = -1;
    GetWorld().Module<engine::RenderScene>().Add(*this);
}

// A true answer records the frame, so ask once per frame. With an interval of 3 and a picture
// drawn in frame 10, frames 11 and 12 give false and 13 gives true. A frame number lower than the
// recorded one also draws.
bool Camera::DueToDraw(long frame) {
    if (mDrawnFrame >= 0 && frame >= mDrawnFrame && frame - mDrawnFrame < std::max(targetInterval, 1)) return false;
    mDrawnFrame = frame;
    return true;
}
void Camera::OnDisabled() { GetWorld().Module<engine::RenderScene>().Remove(*this); }

Camera* Camera::Main(World& world) { return world.Module<engine::RenderScene>().MainCamera(); }

Mat4 Camera::ViewMatrix() const {
    const Object& o = GetObject();
    return Mat4::View(DrawnPosition(o), DrawnRotation(o));
}

float Camera::DrawnFieldOfView() const {
    float fov = fieldOfView;
    if (targetTexture.empty() && GetObject().tag == "MainCamera")
        fov *= GetWorld().Module<engine::RenderScene>().fieldOfViewScale;
    return std::clamp(fov, 1.0f, 179.0f);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    float fov = DrawnFieldOfView();
    // Fields set from code may break the editor's limits, so near stays positive and far stays
    // beyond it.
    float nearZ = std::max(nearClipPlane, 0.001f);
    float farZ = std::max(farClipPlane, nearZ * 1.01f);
    return Mat4::Perspective(fov, aspect > 0 ? aspect : 1, nearZ, farZ);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, float width, float height) const {
    Vec3 v = ViewMatrix().TransformPoint(world);
    // A point in the eye's own plane would divide by almost zero; it gets the picture's centre.
    if (v.z <= 1e-6f && v.z >= -1e-6f) return {width / 2, height / 2, v.z};
    Mat4 p = ProjectionMatrix(width / height);
    float x = p.At(0, 0) * v.x / v.z, y = p.At(1, 1) * v.y / v.z;
    return {(x * 0.5f + 0.5f) * width, (0.5f - y * 0.5f) * height, v.z};
}

void RenderScene::Update(double) {
    for (Terrain* t : Terrains()) mTerrainTiles.For(*t);
}

void RenderScene::ObjectsRemoved() {
    for (std::uint64_t id : mWorld.Module<TerrainSet>().TakeRemoved()) mTerrainTiles.Forget(id);
}

Camera* RenderScene::MainCamera() const {
    for (Camera* c : mCameras)
        if (c->GetObject().tag == "MainCamera") return c;
    return nullptr;
}

bool RenderScene::Viewpoint(Vec3& eye) const {
    const Camera* camera = MainCamera();
    if (!camera) return false;
    eye = camera->GetObject().Position();
    return true;
}

}  // namespace engine
