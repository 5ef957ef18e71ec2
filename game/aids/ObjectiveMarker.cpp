#include "game/aids/ObjectiveMarker.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"
#include "game/aids/Compass.h"
#include "game/creatures/DinosaursController.h"

namespace game {

namespace {
constexpr engine::Vec2 kImageSize{22, 22};  // UI pixels
constexpr engine::Color kImageColor{0.95f, 0.25f, 0.15f, 1};
constexpr const char* kMapMark = "MapMark";  // the creature's child that the mini map shows
}  // namespace

void ObjectiveMarker::Describe(engine::Fields& f) {
    f.Designer("icon", icon);
    f.Designer("image", image);
}

void ObjectiveMarker::OnCreate() { mCreature = GetObject().GetInParent<DinosaursController>(); }

void ObjectiveMarker::OnEnabled() { Join(); }

// The compass may come later in the scene than the creature.
void ObjectiveMarker::OnBegin() { Join(); }

void ObjectiveMarker::OnFrame() {
    if (!mCompass || !CreatureDead()) return;
    Leave();
    // Its mark on the mini map goes too.
    if (engine::Object* mark = GetObject().Child(kMapMark)) mark->SetShown(false);
}

void ObjectiveMarker::OnDisabled() { Leave(); }

void ObjectiveMarker::OnRemove() {
    Leave();
    if (mMadeImage) GetWorld().Remove(*mMadeImage);
}

engine::Vec2 ObjectiveMarker::position() const {
    const engine::Vec3 p = GetObject().Position();
    return {p.x, p.z};
}

bool ObjectiveMarker::CreatureDead() const {
    // A creature removed from under the marker takes the marker with it; one that is still
    // there but dead no longer counts.
    return mCreature && (mCreature->is_Dead || mCreature->health <= 0);
}

void ObjectiveMarker::Join() {
    if (mCompass || !Live() || CreatureDead()) return;
    Compass* compass = GetWorld().FindComponent<Compass>();
    if (!compass) return;
    if (!image && compass->CompassImage) {
        engine::Object& o = GetWorld().Create(GetObject().name + " Marker", &compass->CompassImage->GetObject());
        auto& rect = o.Add<engine::UiRect>();
        rect.size = kImageSize;
        auto& img = o.Add<engine::Image>();
        img.sprite = icon;
        img.color = kImageColor;
        img.raycastTarget = false;
        image = &img;
        mMadeImage = &o;
    }
    mCompass = compass;
    compass->Register(*this);
}

void ObjectiveMarker::Leave() {
    if (Compass* compass = mCompass) compass->Unregister(*this);
    mCompass = nullptr;
    if (image) image->GetObject().SetShown(false);
}

}  // namespace game
