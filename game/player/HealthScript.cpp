#include "game/player/HealthScript.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/common/Damage.h"
#include "game/common/Names.h"
#include "game/common/Refs.h"

namespace game {

bool HealthScript::playerIsAlive = false;
bool HealthScript::gameIsEnded = false;

namespace {
constexpr float kFullHealth = 100;
constexpr float kHitAlpha = 0.5f;
constexpr float kFadePerSecond = 0.15f;
constexpr double kDeathScreenDelay = 1;  // seconds of game time
}  // namespace

void HealthScript::Describe(engine::Fields& f) {
    f.Designer("health", health).Above(0);
    f.Designer("is_Player", is_Player);
    f.Designer("hurtScreen", hurtScreen);
    f.Designer("hurtScreenAlpha", hurtScreenAlpha);
    f.Designer("UIScreen", UIScreen);
    f.Designer("deathScreen", deathScreen);
    f.Designer("deathCam", deathCam);
    f.RunTime("hitFrom", hitFrom);
    f.RunTime("hitsFrom", hitsFrom);
    f.Operation<float>("ApplyDamage", &HealthScript::ApplyDamage);
    f.Operation("TurnOffUI", &HealthScript::TurnOffUI);
    f.Operation("RegenerateHealth", &HealthScript::RegenerateHealth);
}

void HealthScript::OnCreate() {
    // The player's component starts the game afresh; an enemy spawned later must not revive a
    // dead player or let a second kill begin.
    if (!IsPlayer()) return;
    playerIsAlive = true;
    gameIsEnded = false;
}

void HealthScript::OnFrame() { RegenerateHealth(); }

void HealthScript::ApplyDamage(float damage) {
    // An enemy's blow goes to its creature, which takes it off this health as well and dies
    // its own death (fall, cry, removal) rather than the player's.
    if (!IsPlayer()) {
        if (auto* creature = GetObject().Get<TakesOwnDamage>()) {
            creature->ApplyDamage(damage);
            return;
        }
    }
    if (!TakesDamage()) return;
    health -= damage;
    hurtScreenAlpha += kHitAlpha;                                                // the next frame clamps it
    if (IsPlayer()) GetWorld().Module<engine::Input>().Rumble(0.8f, 0.4f, 0.3);  // the pad feels the hit
    if (health > 0) return;
    // Only the player's own death clears the flag; anything else just dies.
    PlayerDied();
}

void HealthScript::ApplyDamageFrom(float damage, engine::Vec3 source) {
    if (IsPlayer() && TakesDamage()) {
        hitFrom = source;
        ++hitsFrom;
    }
    ApplyDamage(damage);
}

void HealthScript::TurnOffUI() { ShowIfSet(UIScreen, false); }

void HealthScript::RegenerateHealth() {
    if (TakesDamage() && health < kFullHealth && hurtScreen) {
        hurtScreenAlpha -= kFadePerSecond * static_cast<float>(GetWorld().FrameTime());
        hurtScreen->color.a = hurtScreenAlpha;
    }
    if (hurtScreenAlpha > 1) {
        hurtScreenAlpha = 1;
    } else if (hurtScreenAlpha < 0) {
        hurtScreenAlpha = 0;
        // Recovery is all at once, when the overlay has faded out; a dead object stays dead.
        if (IsPlayer() || health > 0) health = kFullHealth;
    }
    if (health > kFullHealth) health = kFullHealth;
    else if (health < 0) health = 0;
}

bool HealthScript::IsPlayer() const { return GetObject().tag == Tags::PLAYER_TAG; }

bool HealthScript::TakesDamage() const { return IsPlayer() ? playerIsAlive : health > 0; }

void HealthScript::PlayerDied() {
    if (!IsPlayer()) return;
    playerIsAlive = false;
    Begin(Death(), "Death");
    ShowIfSet(deathCam, true);
    TurnOffUI();
    if (engine::Object* mainCamera = GetWorld().FindWithTag(tag::kMainCamera)) mainCamera->SetShown(false);
}

engine::Sequence HealthScript::Death() {
    co_await engine::Seconds(kDeathScreenDelay);
    ShowIfSet(deathScreen, true);
}

}  // namespace game
