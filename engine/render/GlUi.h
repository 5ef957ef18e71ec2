#pragma once
// Draws the UI model over the 3D view: rectangles, images with colour and fill, raw images with
// their texture window, text, faded groups, and buttons that show being pressed or locked.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/GlCommon.h"
#include "engine/render/ScreenFit.h"

namespace engine {
class Object;
class World;
}

namespace engine::gl {

// Textures that raw images name: the cameras' render targets.
class TextureLookup {
public:
    virtual ~TextureLookup() = default;
    virtual GLuint TargetTexture(std::string_view name) const = 0;
};

class UiPainter {
public:
    // Without a usable font the UI is drawn without its texts (the reason is logged).
    bool Init(const std::string& fontFile, std::string& error);
    void Release();
    void Draw(World& world, int width, int height, const TextureLookup& targets);

private:
    struct Vertex { float x, y, u, v; std::uint32_t color; };
    struct Batch { GLuint texture; int mode; GLsizei first, count; };
    struct Look { float alpha; Color childTint; };

    void Walk(Object& o, Look look, Vec2 mouse);
    void DrawElement(Object& o, const Look& look, Color ownTint);
    void Quad(const Rect& r, Vec2 uvTopLeft, Vec2 uvBottomRight, Color c, GLuint texture, int mode);
    GLuint PictureTexture(std::string_view name);
    void Flush(int width, int height);

    Program mProgram;
    GLint mProj = -1, mTex = -1, mMode = -1;
    GLuint mVao = 0, mVbo = 0;
    std::size_t mVboBytes = 0;
    Font mFont;
    Texture mFontTexture;
    std::map<std::string, Texture, std::less<>> mPictures;
    std::vector<std::string> mWarned;
    GLuint mWhite = 0;

    // Per-frame state, kept to reuse the storage.
    World* mWorld = nullptr;
    const TextureLookup* mTargets = nullptr;
    ScreenFit mFit;
    std::vector<Vertex> mVertices;
    std::vector<Batch> mBatches;
    std::vector<Font::Quad> mGlyphs;
    std::vector<Object*> mCanvases;
};

}  // namespace engine::gl
