#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class Image;
}

namespace game {

class Compass;
class DinosaursController;

// Shows its object on the scene's compass while it is shown and its creature lives. It joins the
// compass when shown (or, if the compass came later, before its first frame) and leaves it when
// hidden, removed or when the creature on its object or a parent dies (then its "MapMark" child,
// the mini map's mark, is hidden too). Without an `image` it makes one, an `icon` sprite under
// the compass strip, and removes it with itself.
class ObjectiveMarker : public engine::Component {
public:
    static constexpr const char* kType = "ObjectiveMarker";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;
    void OnCreate() override;
    void OnEnabled() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnDisabled() override;
    void OnRemove() override;

    // The ground position of the object: world (x, z).
    engine::Vec2 position() const;
    bool OnCompass() const { return mCompass.get() != nullptr; }

    std::string icon = "circle";  // sprite of the image it makes
    engine::Ref<engine::Image> image;

private:
    void Join();
    void Leave();
    bool CreatureDead() const;
    engine::Ref<Compass> mCompass;
    engine::Ref<DinosaursController> mCreature;
    engine::Ref<engine::Object> mMadeImage;
};

}  // namespace game
