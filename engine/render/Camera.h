#pragma once
// A view of the world: drawn on the screen in order of `depth`, or into a named texture that a
// RawImage shows (the mini map, security cameras).
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Mat4.h"

namespace engine {

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    static constexpr const char* kType = "Camera";
    std::string_view TypeName() const override { return kType; }
    void Describe(Fields& f) override;
    void OnEnabled() override;
    void OnDisabled() override;

    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;  // units
    float farClipPlane = 1000;   // units
    int depth = 0;               // screen cameras draw from low to high: a weapon camera goes over
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    int cullingMask = -1;  // one bit a layer: the layers this camera draws
    // Draws the world clear of the sky's fog: a map camera high above the ground would see
    // nothing but fog.
    bool ignoreFog = false;
    std::string targetTexture;  // draw into this named texture instead of the screen
    int targetWidth = 256;      // pixels of the target texture
    int targetHeight = 256;
    // A texture camera redraws its picture every this many frames (1: every frame); between, the
    // texture keeps the last one. A mini map need not cost a full pass in every frame.
    int targetInterval = 1;
    // Whether a texture camera draws in `frame`, and notes that it did: its first frame after being
    // switched on always draws.
    bool DueToDraw(long frame);
    // Makes the next DueToDraw true, as after being switched on (a picture drawn ahead, unseen).
    void RedrawNext() { mDrawnFrame = -1; }

    // The main camera of the world: see RenderScene::MainCamera.
    static Camera* Main(World& world);

    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (unsigned(cullingMask) >> layer & 1u); }
    // From where the camera is drawn this frame, between physics steps (Drawn.h).
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // The vertical field of view it draws with, degrees (1 to 179): fieldOfView, widened or
    // narrowed for the player's view by RenderScene::fieldOfViewScale.
    float DrawnFieldOfView() const;
    // A world point in pixels of a `width` × `height` picture (y down); z is the distance in
    // front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 world, float width, float height) const;

private:
    long mDrawnFrame = -1;  // the last frame a texture camera drew; -1: none since enabled
};

}  // namespace engine
