/*
 * Takes one look at the world per call and turns it into a Sight, then answers ray questions about
 * what a shot would strike. See has to come first, since InLine and BulletZone start from the eye,
 * forward, muzzle speed and gravity it stored. Between looks only creature ids and positions are
 * kept, and velocity is the difference between two looks. The ray questions compare the id of the
 * struck collider's root object, so a hit on a child part counts for the whole creature.
 */
#include "game/bot/BotEyes.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Ui.h"
#include "game/common/HuntRules.h"
#include "game/common/Names.h"
#include "game/common/Wind.h"
#include "game/creatures/AnimalsController.h"
#include "game/creatures/DinosaursController.h"
#include "game/creatures/HitZone.h"
#include "game/creatures/Wounds.h"
#include "game/player/HealthScript.h"
#include "game/player/PlayerCrouch.h"
#include "game/player/PlayerSprintAndCrouch.h"
#include "game/weapons/WeaponHandler.h"
#include "game/weapons/WeaponManager.h"

namespace game::bot {

using engine::Vec3;

namespace {

// Tags are tested before names, so an object with the animals tag stays an Animal even if its name
// contains "Target". Whatever matches nothing falls through to Herbivore.
Kind KindOf(const engine::Object& o) {
    const std::string_view name = o.name;
    if (o.tag == Tags::ANIMALS_TAG) return Kind::Animal;
    if (o.tag == Tags::ENEMY_TAG) return Kind::Brute;
    if (name.find("Target") != std::string_view::npos) return Kind::Objective;
    if (name.find("Trex") != std::string_view::npos) return Kind::Tyrant;
    if (name.find("Raptor") != std::string_view::npos) return Kind::Raptor;
    return Kind::Herbivore;
}

// The middle of the body: the centre of its solid box, else a metre up.
Vec3 AimPointOf(const engine::Object& o) {
    // The box's centre is in the object's own frame, so it is turned by the rotation before the
    // position is added. Trigger boxes are passed over.
    if (auto* box = o.Get<engine::BoxCollider>(); box && !box->isTrigger)
        return o.Position() + o.Rotation() * box->center;
    return o.Position() + Vec3{0, 1, 0};
}

// An animal at this health or less lies where it fell.
constexpr float kDownHealth = 50;
// The step a bullet's flight is foreseen in (seconds), and the longest flight foreseen.
constexpr float kFlightStep = 1.0f / 60.0f;
// At 60 steps a second this comes to about 90 rays for a shot that meets nothing.
constexpr float kLongestFlight = 1.5f;

// The middle of the creature's vitals, where its body has a vitals zone.
bool VitalsOf(const engine::Object& o, Vec3& out) {
    // The first child with both a vitals zone and a box wins; `out` is left untouched when there
    // is none.
    for (const engine::Object* part : o.Children()) {
        const auto* zone = part->Get<HitZone>();
        const auto* box = part->Get<engine::BoxCollider>();
        if (!zone || !box || zone->zone != Zone::vitals) continue;
        out = part->Position() + part->Rotation() * box->center;
        return true;
    }
    return false;
}

// Reads the leading digits only: "12/30" gives 12. A missing object, a missing text, a leading
// space or a number too big for int all give -1.
int NumberOn(engine::World& world, const char* name) {
    engine::Object* o = world.Find(name);
    if (!o) return -1;
    auto* text = o->Get<engine::Text>();
    if (!text) return -1;
    int value = -1;
    const std::string& s = text->text;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() ? value : -1;
}

}  // namespace

engine::Vec2 YawPitchOf(Vec3 d) {
    const Vec3 n = d.Normalized();
    const float yaw = engine::Atan2(n.x, n.z) * engine::kRadToDeg;
    // Rounding can leave n.y just past 1, where the arcsine has no value, hence the clamp. The
    // minus makes down positive: direction (0, -1, 1) gives pitch 45.
    const float pitch = -engine::Asin(engine::Clamp(n.y, -1.0f, 1.0f)) * engine::kRadToDeg;
    return {yaw, pitch};
}

void BotEyes::See(engine::World& world, Sight& sight, double frameSeconds) {
    sight.creatures.clear();
    engine::Object* player = world.FindWithTag(Tags::PLAYER_TAG);
    sight.player = player != nullptr;
    // With no player, the feet, eye, angles and health keep their values from the last look, so
    // `player` must be checked before they are used.
    if (player) {
        sight.feet = player->Position();
        sight.health = 100;  // a player without health cannot be hurt
        if (auto* health = player->Get<HealthScript>()) sight.health = health->health;
        engine::Object* eye = player;
        if (auto* cam = player->GetInChildren<engine::Camera>()) eye = &cam->GetObject();
        sight.eye = eye->Position();
        sight.forward = eye->Forward();
        const engine::Vec2 yp = YawPitchOf(sight.forward);
        sight.yaw = yp.x;
        sight.pitch = yp.y;
    }
    sight.magazine = NumberOn(world, objectName::kAmmo);
    sight.reserve = NumberOn(world, objectName::kMagazine);
    sight.stamina = 1;
    if (engine::Object* bar = world.Find(objectName::kStaminaBarL))
        if (auto* image = bar->Get<engine::Image>()) sight.stamina = image->fillAmount;

    // The same Sight is filled again and again, so these go back to their defaults before anything
    // sets them.
    sight.crouched = false;
    sight.muzzleSpeed = 0;
    sight.windBlows = false;
    if (player) {
        if (auto* stance = player->Get<PlayerSprintAndCrouch>()) sight.crouched = stance->IsCrouching();
        if (auto* stance = player->Get<PlayerCrouch>()) sight.crouched = stance->IsCrouching();
    }
    const HuntRules* rules = ActiveHuntRules(world);
    // The speed stays 0 unless the rules have bullets fly, and BulletZone takes 0 as a single
    // straight ray.
    if (rules && rules->ballistics)
        if (auto* manager = world.FindComponent<WeaponManager>())
            if (const WeaponHandler* weapon = manager->GetCurrentSelectedWeapon())
                sight.muzzleSpeed = weapon->muzzleSpeed;
    if (auto* physics = world.FindModule<engine::PhysicsWorld>()) sight.gravity = physics->Gravity();
    if (const Wind* wind = ActiveWind(world)) {
        sight.windBlows = true;
        sight.windToward = wind->Toward();
        sight.scentReach = wind->ScentReach();
    }

    mNow.clear();
    world.EachObject([&](engine::Object& o) {
        // Roots only, so a tagged child part is not listed as a second creature.
        if (!o.Shown() || o.Parent()) return;
        const bool dinosaur = o.tag == Tags::DINOSAUR_TAG, animal = o.tag == Tags::ANIMALS_TAG,
                   enemy = o.tag == Tags::ENEMY_TAG;
        if (!dinosaur && !animal && !enemy) return;
        Creature c;
        c.id = o.Id();
        c.position = o.Position();
        c.aimPoint = AimPointOf(o);
        c.kind = KindOf(o);
        // Kept apart from `kind`, which a tag or "Target" in the name can decide before "Trex" is
        // looked for.
        c.killer = std::string_view(o.name).find("Trex") != std::string_view::npos;
        // Lying on its side is plain to see.
        if (auto* d = o.Get<DinosaursController>()) c.dead = d->is_Dead;
        if (auto* a = o.Get<AnimalsController>()) c.dead = a->is_Dead;
        // Comes last, so where a HealthScript is present it overrules the controllers' flags.
        if (auto* h = o.Get<HealthScript>()) c.dead = h->health <= 0;
        if (rules) {
            c.hasVitals = VitalsOf(o, c.vitals);
            // Needs `dead` settled above: a living animal at 50 health is down, a dead one is not.
            if (auto* a = o.Get<AnimalsController>()) c.down = !c.dead && a->health <= kDownHealth;
            if (auto* w = o.Get<Wounds>()) {
                c.wounded = w->wounded;
                c.bedded = w->bedded;
                c.bed = w->bedPosition;
            }
        }
        // Moving 0.5 m in 0.02 s gives 25 m/s. A creature absent from the last look, or a look
        // with no time passed, gets no velocity here.
        for (const auto& [id, was] : mLast)
            if (id == c.id && frameSeconds > 0) c.velocity = (c.position - was) / float(frameSeconds);
        mNow.emplace_back(c.id, c.position);
        sight.creatures.push_back(c);
    });
    // This look becomes the next one's past, and the old list's storage is reused.
    std::swap(mLast, mNow);
}

bool BotEyes::InLine(engine::World& world, const Sight& sight, std::uint64_t id) const {
    if (!world.FindModule<engine::PhysicsWorld>()) return false;
    engine::RaycastHit hit;
    if (!world.Module<engine::PhysicsWorld>().Raycast(sight.eye, sight.forward, hit)) return false;
    return hit.collider && hit.collider->GetObject().Root().Id() == id;
}

// The first thing struck settles the answer: another object in the way gives -1, and a part of the
// creature without a HitZone counts as body.
int BotEyes::BulletZone(engine::World& world, const Sight& sight, std::uint64_t id) const {
    auto* physics = world.FindModule<engine::PhysicsWorld>();
    if (!physics) return -1;
    auto zoneOf = [&](const engine::RaycastHit& hit) {
        if (!hit.collider) return -1;
        engine::Object& struck = hit.collider->GetObject();
        if (struck.Root().Id() != id) return -1;
        const auto* zone = struck.Get<HitZone>();
        return zone ? int(zone->zone) : int(Zone::body);
    };
    engine::RaycastHit hit;
    if (sight.muzzleSpeed <= 0) return physics->Raycast(sight.eye, sight.forward, hit) ? zoneOf(hit) : -1;
    // Flown as the bullet flies: each step's velocity takes the gravity, then a ray along the step.
    Vec3 at = sight.eye, velocity = sight.forward * sight.muzzleSpeed;
    // Each ray is only as long as its step, so nothing is struck before the bullet gets there: at
    // 300 m/s a step is about 5 m.
    for (float t = 0; t < kLongestFlight; t += kFlightStep) {
        velocity = velocity + sight.gravity * kFlightStep;
        const Vec3 step = velocity * kFlightStep;
        const float length = step.Length();
        if (physics->Raycast(at, step / length, hit, length)) return zoneOf(hit);
        at = at + step;
    }
    return -1;
}

bool BotEyes::ClearLine(engine::World& world, Vec3 eye, Vec3 point, std::uint64_t id) const {
    if (!world.FindModule<engine::PhysicsWorld>()) return false;
    const Vec3 toward = point - eye;
    engine::RaycastHit hit;
    // The ray runs 2 m past the point, so a collider lying slightly behind it is still reached.
    // Striking nothing counts as not clear.
    if (!world.Module<engine::PhysicsWorld>().Raycast(eye, toward.Normalized(), hit, toward.Length() + 2)) return false;
    return hit.collider && hit.collider->GetObject().Root().Id() == id;
}

}  // namespace game::bot
