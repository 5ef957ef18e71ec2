#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace game {

// Stops and frees the player, whichever setup the level carries: Freeze switches off every
// movement, look and sprint component on the player's object and its children (the touch
// controller and its feeds, the keyboard movement with its sprint, crouch and footsteps, the touch crouch, the
// joystick variant, the look); Release switches back on just those Freeze switched off, so a
// part the level keeps off stays off. Freezing a frozen player, or releasing a free one, does
// nothing. The pause, the level clear and the end of a hunt freeze through FreezePlayer below;
// a scene may also call Freeze and Release on the player's component.
class PlayerFreeze : public engine::Component {
public:
    static constexpr const char* kType = "PlayerFreeze";
    std::string_view TypeName() const override { return kType; }
    void Describe(engine::Fields& f) override;

    void Freeze();
    void Release();

    bool frozen = false;

private:
    void FreezeIn(engine::Object& object);
    std::vector<engine::Ref<engine::Component>> mSwitchedOff;
};

// Freezes (`frozen`) or releases the player object through its PlayerFreeze, which it adds to
// the player the first time when the level carries none.
void FreezePlayer(engine::Object& player, bool frozen);

}  // namespace game
