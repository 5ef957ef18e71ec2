#pragma once
// Draws the UI model over the 3D view: rectangles, images with colour and fill, raw images with
// their texture window, text, faded groups, and buttons that show being pressed or locked.
// The frame's UI is built by UiBatch into one vertex buffer and drawn in few calls.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/gl/GlCommon.h"
#include "engine/render/RuntimePictures.h"
#include "engine/render/UiBatch.h"

namespace engine {
class World;
}

namespace engine::gl {

// Textures that raw images name: the cameras' render targets.
class TextureLookup {
public:
    virtual ~TextureLookup() = default;
    virtual GLuint TargetTexture(std::string_view name) const = 0;
};

class UiPainter : private UiTextureSource {
public:
    // Without a usable font the UI is drawn without its texts (the reason is logged). The font's
    // atlas comes from the font cache folder when it was built there before.
    bool Init(const std::string& fontFile, std::string& error);
    void Release();
    void Draw(World& world, int width, int height, Vec2 pointer, const TextureLookup& targets);
    // Makes the pictures the world's images and raw images name.
    void Prepare(World& world, const TextureLookup& targets);
    // The calls of the last Draw (benchmarks, tests).
    const UiBatch& LastBatch() const { return mBatch; }

private:
    UiTexture Picture(std::string_view name) override;
    UiTexture Target(std::string_view name) override;
    UiTexture Runtime(std::string_view name, const engine::Picture& pic, int revision);
    UiTexture FontAtlas() override { return {mFontTexture.id, false}; }
    // Draws one quad of every kind, blended and not, so that the driver compiles the UI's shader
    // variants during the splash rather than in the first frame of a level that shows them.
    void WarmUp(int width, int height);
    void Flush(const UiBatch& batch, int width, int height);

    struct Pass {
        Program program;
        GLint proj = -1, tex = -1;
    };
    Pass mSolid, mPicture, mText;  // by UiMode: plain colour, pictures, text
    GLuint mVao = 0, mVbo = 0;
    std::size_t mVboBytes = 0;
    Font mFont;
    Texture mFontTexture;
    Texture mWarmTarget;  // WarmUp's stand-in for a camera's picture
    std::map<std::string, UiTexture, std::less<>> mPictures;
    std::vector<Texture> mOwned;
    std::vector<std::string> mWarned;
    const TextureLookup* mTargets = nullptr;
    World* mWorld = nullptr;
    struct RuntimeTexture {
        Texture texture;
        UiTexture ui;
        int revision = -1;
    };
    std::map<std::string, RuntimeTexture, std::less<>> mRuntime;  // the world's RuntimePictures
    UiBatch mBatch, mWarmBatch;
    int mFramesDrawn = 0;
};

}  // namespace engine::gl
