#pragma once
// Draws a world: each camera's view of the scene (into the window or its target texture), then
// the UI over it. The OpenGL backend needs a current OpenGL 3.3 core context; headless runs have
// no renderer at all (the world's draw hook stays empty), so they draw nothing.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Image.h"

namespace engine {

class World;

struct RenderSettings {
    std::string fontFile;  // TrueType font of the UI; without one, texts are not drawn
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws a frame into the current window's back buffer of `width` × `height` pixels.
    virtual void Draw(World& world, int width, int height) = 0;
    // Where the mouse pointer is for the UI's hover look (reference pixels, as the input gives it),
    // from the next Draw on; the caller that reads the input sets it. (0, 0) until then.
    virtual void SetUiPointer(Vec2 position) { (void)position; }
    // What the last Draw left in the back buffer, rows from the top; false when there is none.
    virtual bool ReadPixels(Picture& out) = 0;
    // Compiles and draws each shader variant of the 3D passes once, so that the first frame of a
    // level costs what its later frames cost; the app calls it after its first frame, while the
    // splash shows. (The UI warms its own shaders in its second frame.)
    virtual void WarmUpShaders(int width, int height) {
        (void)width;
        (void)height;
    }
    // Makes what a freshly loaded scene will draw (its pictures, its cameras' textures) before its
    // first frame: the app calls it once a scene has loaded, so that first frame costs what later
    // ones do.
    virtual void Prepare(World& world) { (void)world; }
    // Waits until the drawing is done (benchmarks).
    virtual void Finish() {}
};

// The OpenGL 3.3 core backend; nullptr and why when the context lacks what it needs.
std::unique_ptr<Renderer> CreateGlRenderer(const RenderSettings& settings, std::string& error);

}  // namespace engine
