/*
 * Raises and lowers a magnified view, and while it is up names the creature in the centre of it.
 * OnFrame turns a key or button press into Toggle, which goes through Raise; Raise alone changes
 * the camera, the shared BinocularsView flag and what is shown, so the two directions stay mirror
 * images. While up, Look runs each frame, casting a ray and filling species, distance and the
 * readout.
 */
#include "game/aids/Binoculars.h"

#include <cctype>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/common/HuntRules.h"
#include "game/common/NumberText.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/DinosaursController.h"
#include "game/player/HealthScript.h"
#include "game/weapons/BinocularsView.h"

namespace game {

namespace {

// The species as a template names its creature: "Deer", "Raptor (3)" -> "RAPTOR".
std::string SpeciesOf(const engine::Object& creature) {
    // Only the text before the first space or bracket survives, so a name of two words keeps its
    // first.
    std::string name = creature.name;
    if (auto cut = name.find_first_of("( "); cut != std::string::npos) name.resize(cut);
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The creature a collider belongs to, or nullptr.
const engine::Object* CreatureOf(const engine::Object& struck) {
    if (auto* a = struck.GetInParent<AnimalsController>()) return &a->GetObject();
    if (auto* d = struck.GetInParent<DinosaursController>()) return &d->GetObject();
    // The tag test keeps the player from being read as a creature when the ray meets a
    // HealthScript of his.
    if (auto* h = struck.GetInParent<HealthScript>(); h && h->GetObject().tag != "Player") return &h->GetObject();
    return nullptr;
}

}  // namespace

void Binoculars::Describe(engine::Fields& f) {
    f.Designer("zoom", zoom).Range(1, 50);
    f.Designer("reach", reach).Above(0);
    f.Designer("button", button);
    f.Designer("overlay", overlay);
    f.Designer("readout", readout);
    f.Designer("weaponCamera", weaponCamera);
    f.Designer("hideWhileUp", hideWhileUp);
    f.RunTime("up", up);
    f.RunTime("normalFOV", normalFOV);
    f.RunTime("species", species);
    f.RunTime("distance", distance);
    f.Operation("Toggle", &Binoculars::Toggle);
}

// The button's own template sits on the HUD, apart from this one's: it is found by its name.
void Binoculars::OnBegin() {
    if (button) return;
    if (engine::Object* o = GetWorld().Find("BinocularsButton")) button = o->Get<FixedButton>();
}

void Binoculars::OnFrame() {
    const HuntRules* rules = ActiveHuntRules(GetWorld());
    if (!rules || !rules->binoculars) {
        // Losing permission while they are up must still restore the camera and the hidden
        // objects.
        if (up) Raise(false);
        return;
    }
    bool pressed = GetWorld().Module<engine::Input>().GetActionDown(engine::Action::Binoculars);
    if (button && button->Pressed) {
        // Cleared here so that one press toggles once, not again next frame.
        button->Pressed = false;
        pressed = true;
    }
    if (pressed) Toggle();
    if (up) Look();
}

void Binoculars::OnDisabled() {
    if (up) Raise(false);
}

void Binoculars::Toggle() { Raise(!up); }

void Binoculars::Raise(bool raise) {
    engine::World& world = GetWorld();
    if (!weaponCamera) weaponCamera = world.Find("WeaponCamera");
    if (raise) {
        mCamera = engine::Camera::Main(world);
        if (!mCamera) return;
        // Raising happens only from the lowered state; otherwise the narrowed view would be saved
        // here as the normal one.
        normalFOV = mCamera->fieldOfView;
        // Magnification narrows the tangent of the half view, not the angle.
        const float half = normalFOV * 0.5f * engine::kDegToRad;
        // With a 60 degree view and zoom 8, the tangent of 30 degrees is 0.577, an eighth of it
        // 0.072, and the arc tangent of that 4.13 degrees, so the view becomes about 8.26 degrees,
        // not 7.5.
        mCamera->fieldOfView = 2 * std::atan(engine::Tan(half) / zoom) * engine::kRadToDeg;
    } else if (mCamera) {
        mCamera->fieldOfView = normalFOV;
    }
    up = raise;
    world.Module<BinocularsView>().up = raise;
    if (overlay) overlay->SetShown(raise);
    if (weaponCamera) weaponCamera->SetShown(!raise);
    for (engine::Object* o : hideWhileUp)
        if (o) o->SetShown(!raise);
    if (readout) readout->text.clear();
    species.clear();
    distance = 0;
}

void Binoculars::Look() {
    engine::World& world = GetWorld();
    species.clear();
    distance = 0;
    auto* physics = world.FindModule<engine::PhysicsWorld>();
    if (mCamera && physics) {
        const engine::Object& eye = mCamera->GetObject();
        engine::RaycastHit ray;
        if (physics->Raycast(eye.Position(), eye.Forward(), ray, reach))
            if (const engine::Object* creature = CreatureOf(ray.collider->GetObject())) {
                species = SpeciesOf(*creature);
                distance = ray.distance;
            }
    }
    if (!readout) return;
    if (species.empty()) {
        readout->text.clear();
        return;
    }
    SetNumberText(readout, species, int(std::lround(distance)), " m");
    // Puts the gap between name and number, giving DEER, two spaces, then 142 m.
    readout->text.insert(species.size(), "  ");
}

}  // namespace game
