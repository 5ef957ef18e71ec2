/*
 * Checks a weapon's ammunition: loading its counts, shooting, reloading, the labels that show
 * them, and what survives a switch to another weapon. The live counts, the reload flag, the damage
 * and the scope flag are statics of WeaponHandler shared by all weapons, so a test builds a scene,
 * runs a frame for the weapon to load them, and then reads or overwrites them. The animators
 * mostly have no states, so a fired trigger stays set until Took() reads and clears it.
 */
#include <limits>
#include <string>

#include "WeaponScenes.h"
#include "engine/core/Log.h"
#include "game/weapons/WeaponSwitch.h"

using game::WeaponHandler;
using namespace weapon_test;

namespace {

// Writes the shared counts directly, leaving the labels as they were. Call it after the first
// frame, since a weapon loads its own counts over these when it is first shown.
void SetCounts(int current, int perMag, int reserve) {
    WeaponHandler::static_currentBullet = current;
    WeaponHandler::static_bulletPerMag = perMag;
    WeaponHandler::static_bulletRemaining = reserve;
}

}  // namespace

TEST(WeaponHandler, ANewWeaponLoadsItsCountsAndShowsThem) {
    WeaponContent content;
    SceneFixture s(content.Path());
    s.Build(Scene({}));
    s.Frames(1);
    Armed a(s);
    // The scene gives the pistol no counts, so 7, 7 and 14 are the handler's own defaults.
    EXPECT_EQ(WeaponHandler::static_currentBullet, 7);
    EXPECT_EQ(WeaponHandler::static_bulletPerMag, 7);
    EXPECT_EQ(WeaponHandler::static_bulletRemaining, 14);
    EXPECT_EQ(a.Label("ammo"), "7");
    EXPECT_EQ(a.Label("magazine"), "14");
    EXPECT_EQ(WeaponHandler::shootPoint.get(), &a.Object("Player/Pistol/Muzzle"));
    EXPECT_TRUE(engine::LoggedLines().empty());
}

TEST(WeaponHandler, ShootAnimationSpendsABulletOrDryClicks) {
    struct Case {
        int current;
        bool shoot, empty;
        int after;
        const char* label;
    };
    // One bullet still fires and leaves 0; exactly 0 gives the dry click and stays 0; below 0
    // neither trigger is fired and the count is not touched.
    for (auto c : {Case{7, true, false, 6, "6"},
                   {1, true, false, 0, "0"},
                   {0, false, true, 0, "0"},
                   {-1, false, false, -1, "7"}}) {
        WeaponContent content;
        SceneFixture s(content.Path());
        s.Build(Scene({}));
        s.Frames(1);
        Armed a(s);
        // Set behind the label's back: the label still reads the 7 loaded in the first frame,
        // which is what the -1 row expects to find.
        WeaponHandler::static_currentBullet = c.current;
        a.Handler("Pistol").ShootAnimation();
        EXPECT_EQ(a.Took("Pistol", "Shoot"), c.shoot) << c.current;
        EXPECT_EQ(a.Took("Pistol", "Empty"), c.empty) << c.current;
        EXPECT_EQ(WeaponHandler::static_currentBullet, c.after) << c.current;
        EXPECT_EQ(a.Label("ammo"), c.label) << c.current << ": a negative count leaves the label alone";
    }
}

TEST(WeaponHandler, ReloadMovesWhatFitsFromTheReserve) {
    struct Case {
        int current, perMag, reserve, current2, reserve2;
    };
    // With these limits the room in the magazine, perMag - current, does not fit an int. For
    // kLeast and a magazine of 0 the room is 2^31, one more than the reserve of 2^31 - 1, so the
    // whole reserve moves and leaves -1 and 0. For kMost and kLeast the magazine is already over
    // full and nothing moves.
    constexpr int kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
    // The last three: counts at the ends of an int (a script's `set`, a designer's value).
    for (auto c : {Case{6, 7, 14, 7, 13},
                   {3, 7, 2, 5, 0},
                   {0, 7, 3, 3, 0},
                   {7, 7, 5, 7, 5},
                   {9, 7, 5, 9, 5},
                   {-5, kMost, 10, 5, 0},
                   {kLeast, 0, kMost, -1, 0},
                   {kMost, kLeast, 5, kMost, 5}}) {
        WeaponContent content;
        SceneFixture s(content.Path());
        s.Build(Scene({}));
        s.Frames(1);
        Armed a(s);
        SetCounts(c.current, c.perMag, c.reserve);
        a.Handler("Pistol").DoReload();
        EXPECT_EQ(WeaponHandler::static_currentBullet, c.current2) << c.current << "/" << c.reserve;
        EXPECT_EQ(WeaponHandler::static_bulletRemaining, c.reserve2) << c.current << "/" << c.reserve;
        EXPECT_EQ(a.Label("ammo"), std::to_string(c.current2));
        EXPECT_EQ(a.Label("magazine"), std::to_string(c.reserve2));
    }
}

TEST(WeaponHandler, ReloadAnimationRefusesAFullMagazineARunningReloadAndAnEmptyReserve) {
    struct Case {
        int current, reserve;
        bool reloading;
        bool reload, empty;
        const char* what;
    };
    const Case cases[] = {
        {6, 14, false, true, false, "a bullet short"},
        {7, 14, false, false, false, "full: nothing"},
        {3, 14, true, false, false, "during a reload: nothing"},
        {3, 0, false, false, true, "no reserve: the dry click"},
        {3, 0, true, false, false, "no reserve during a reload: nothing"},
    };
    for (const Case& c : cases) {
        WeaponContent content;
        SceneFixture s(content.Path());
        s.Build(Scene({}));
        s.Frames(1);
        Armed a(s);
        SetCounts(c.current, 7, c.reserve);
        // The flag is set by hand to stand for a reload in progress, as no clip runs here.
        WeaponHandler::is_Reloading = c.reloading;
        a.Handler("Pistol").ReloadAnimation();
        EXPECT_EQ(a.Took("Pistol", "Reload"), c.reload) << c.what;
        EXPECT_EQ(a.Took("Pistol", "Empty"), c.empty) << c.what;
        // Asking for the animation moves no bullets; that is left to DoReload, which a clip event
        // calls.
        EXPECT_EQ(WeaponHandler::static_currentBullet, c.current) << c.what;
    }
}

// The reload clip, as a weapon's controller plays it: the flag early, the magazine in the
// middle, the flag off at the end; the player's attack cannot shoot in between.
TEST(WeaponHandler, AReloadClipRaisesTheFlagMovesTheBulletsAndLowersIt) {
    WeaponContent content;
    SceneFixture s(content.Path());
    // The states and transitions are appended to the animator's parameters, hence the leading
    // comma. Unlike in the other tests, the Reload trigger is consumed by a transition here and
    // the events run on the clip's own time.
    const std::string clip = R"(, "states": [{"name": "Idle", "loop": true},
        {"name": "Reload", "length": 1, "events": [{"time": 0.1, "operation": "ReloadIsTrue"},
          {"time": 0.2, "operation": "Play_ReloadSound"},
          {"time": 0.5, "operation": "DoReload"}, {"time": 0.9, "operation": "ReloadIsFalse"}]}],
        "transitions": [{"from": "Any", "to": "Reload", "conditions": [{"parameter": "Reload"}]},
                        {"from": "Reload", "to": "Idle", "hasExitTime": true, "exitTime": 1}])";
    Loadout setup;
    setup.weapons = {Weapon("Pistol", "", true, clip)};
    s.Build(Scene(setup));
    s.Frames(1);
    Armed a(s);
    WeaponHandler::static_currentBullet = 2;
    a.reload.Pressed = true;
    // Past the flag at 0.1 s but short of DoReload at 0.5 s: the reload is running and the two
    // bullets are unchanged.
    s.Seconds(0.3);
    EXPECT_TRUE(WeaponHandler::is_Reloading);
    EXPECT_EQ(WeaponHandler::static_currentBullet, 2);
    a.fire.Pressed = true;
    // About 0.7 s in, DoReload has moved five bullets, 2 to 7 and 14 to 9, while the flag is still
    // up.
    s.Seconds(0.4);
    EXPECT_EQ(WeaponHandler::static_currentBullet, 7);
    EXPECT_EQ(WeaponHandler::static_bulletRemaining, 9);
    EXPECT_TRUE(a.fire.Pressed) << "the shot waits for the end of the reload";
    // About 1.1 s in, the flag went down at 0.9 s and the waiting press has spent one of the seven
    // bullets.
    s.Seconds(0.4);
    EXPECT_FALSE(WeaponHandler::is_Reloading);
    EXPECT_FALSE(a.fire.Pressed) << "the held press fires once the reload is over";
    EXPECT_EQ(WeaponHandler::static_currentBullet, 6);
}

TEST(WeaponHandler, EachWeaponKeepsItsOwnCountsAcrossASwitch) {
    WeaponContent content;
    SceneFixture s(content.Path());
    Loadout setup;
    // The rifle starts hidden, so its counts must not reach the statics until the first switch
    // shows it. Its numbers all differ from the pistol's, so a mix-up would be noticed.
    setup.weapons = {Weapon("Pistol"),
                     Weapon("Rifle", R"(, "currentBullet": 2, "bulletPerMag": 5, "bulletRemaining": 4)", false)};
    setup.manager = R"("weapons": ["Player/Pistol", "Player/Rifle"])";
    setup.playerComponents = R"(, {"type": "WeaponSwitch", "weapons": ["Player/Pistol", "Player/Rifle"],
        "ChangeWeaponButton": "Canvas/Switch"})";
    s.Build(Scene(setup));
    s.Frames(1);
    Armed a(s);
    a.Handler("Pistol").ShootAnimation();
    a.Handler("Pistol").ShootAnimation();
    ASSERT_EQ(WeaponHandler::static_currentBullet, 5);

    a.change.Pressed = true;
    s.Frames(1);
    EXPECT_EQ(WeaponHandler::static_currentBullet, 2) << "the rifle's first showing loads its counts";
    EXPECT_EQ(WeaponHandler::static_bulletPerMag, 5);
    EXPECT_EQ(WeaponHandler::static_bulletRemaining, 4);
    EXPECT_EQ(a.Label("ammo"), "2");

    // Spends one of the rifle's two bullets, so that the last switch can tell a kept count, 1,
    // from a freshly loaded one, 2.
    a.Handler("Rifle").ShootAnimation();

    a.change.Pressed = true;
    s.Frames(1);
    EXPECT_TRUE(a.Shown("Player/Pistol"));
    EXPECT_EQ(WeaponHandler::static_currentBullet, 5) << "the pistol, shown again, has what it left";
    EXPECT_EQ(WeaponHandler::static_bulletPerMag, 7);
    EXPECT_EQ(WeaponHandler::static_bulletRemaining, 14);
    EXPECT_EQ(a.Label("ammo"), "5");
    EXPECT_EQ(a.Label("magazine"), "14");

    a.change.Pressed = true;
    s.Frames(1);
    EXPECT_EQ(WeaponHandler::static_currentBullet, 1) << "and so has the rifle: a switch fills nothing";
    EXPECT_EQ(WeaponHandler::static_bulletPerMag, 5);
    EXPECT_EQ(WeaponHandler::static_bulletRemaining, 4);
}

TEST(WeaponHandler, DamageAndScopeFollowTheWeaponOnShowFromTheNextStep) {
    WeaponContent content;
    SceneFixture s(content.Path());
    Loadout setup;
    setup.weapons = {Weapon("Pistol", R"(, "damage": 25)"),
                     Weapon("Sniper", R"(, "damage": 100, "isScoped": true)", false)};
    setup.manager = R"("weapons": ["Player/Pistol", "Player/Sniper"])";
    setup.playerComponents = R"(, {"type": "WeaponSwitch", "weapons": ["Player/Pistol", "Player/Sniper"],
        "ChangeWeaponButton": "Canvas/Switch"})";
    s.Build(Scene(setup));
    // Damage and scope reach the statics in a step after the weapon is shown, not at once, so a
    // few frames run before they are read, here and after the switch.
    s.Frames(3);
    Armed a(s);
    EXPECT_FLOAT_EQ(WeaponHandler::damagestatic, 25);
    EXPECT_FALSE(WeaponHandler::isScopedstatic);
    a.change.Pressed = true;
    s.Frames(3);
    EXPECT_FLOAT_EQ(WeaponHandler::damagestatic, 100);
    EXPECT_TRUE(WeaponHandler::isScopedstatic);
}

TEST(WeaponHandler, AMissingLabelIsLoggedOnceWithTheWeaponsName) {
    WeaponContent content;
    SceneFixture s(content.Path());
    // A lone weapon with no HUD at all, so neither label can be found.
    s.Build(R"({"objects": [{"name": "Pistol", "components": [{"type": "WeaponHandler"}]}]})");
    s.Frames(3);
    WeaponHandler& w = *s.world.FindComponent<WeaponHandler>();
    w.ShootAnimation();
    w.DoReload();
    // Loading, the shot and the reload each have counts to show, yet every missing label is
    // reported just once: two labels, two lines, ammo first.
    ASSERT_EQ(engine::LoggedLines().size(), 2u);
    EXPECT_NE(engine::LoggedLines()[0].find("Pistol"), std::string::npos);
    EXPECT_NE(engine::LoggedLines()[0].find("\"ammo\""), std::string::npos);
    EXPECT_NE(engine::LoggedLines()[1].find("\"magazine\""), std::string::npos);
    // The counts work without labels: the shot takes 7 to 6 and the reload brings it back to 7.
    EXPECT_EQ(WeaponHandler::static_currentBullet, 7);
}

// The HUD listed after the player is found all the same, before the first frame.
TEST(WeaponHandler, FindsLabelsListedAfterTheWeapon) {
    WeaponContent content;
    SceneFixture s(content.Path());
    // A reserve of 3 instead of the default 14 shows that the label gets this weapon's own value.
    s.Build(R"({"objects": [{"name": "Pistol", "components": [{"type": "WeaponHandler", "bulletRemaining": 3}]},
        {"name": "ammo", "components": [{"type": "Text"}]}, {"name": "magazine", "components": [{"type": "Text"}]}]})");
    s.Frames(1);
    EXPECT_TRUE(engine::LoggedLines().empty());
    EXPECT_EQ(s.world.Find("magazine")->Get<engine::Text>()->text, "3");
}

TEST(WeaponHandler, ClipEventsWorkTheWeaponsParts) {
    WeaponContent content;
    SceneFixture s(content.Path());
    Loadout setup;
    setup.weapons = {Weapon("Pistol", R"(, "muzzleFlash": "Player/Pistol/Flash", "audioZone": "Player/Pistol/Zone",
        "attack_Point": "Player/Pistol/Butt", "ShellParticle": "Player/Pistol/Shells")")};
    // The weapon's parts, beside its muzzle.
    std::string& w = setup.weapons[0];
    // The last "]}" closes the weapon's list of children, so the text goes in just before it and
    // the new parts become siblings of the muzzle.
    w.insert(w.rfind("]}"), R"(, {"name": "Flash", "shown": false}, {"name": "Zone", "shown": false},
        {"name": "Butt", "shown": false}, {"name": "Shells", "components": [{"type": "ParticleEmitter", "playOnAwake": false}]})");
    s.Build(Scene(setup));
    s.Frames(1);
    Armed a(s);
    WeaponHandler& h = a.Handler("Pistol");
    h.Turn_On_MuzzleFlash();
    h.Turn_On_AudioZone();
    h.Turn_On_AttackPoint();
    h.EmitShell();
    h.Play_BoltSound();  // unset: nothing
    EXPECT_TRUE(a.Shown("Player/Pistol/Flash"));
    EXPECT_TRUE(a.Shown("Player/Pistol/Zone"));
    EXPECT_TRUE(a.Shown("Player/Pistol/Butt"));
    // The emitter does not play on awake, so the single particle comes from EmitShell.
    EXPECT_EQ(a.Object("Player/Pistol/Shells").Get<engine::ParticleEmitter>()->ParticleCount(), 1);
    h.Turn_Off_MuzzleFlash();
    h.Turn_Off_AudioZone();
    h.Turn_Off_AttackPoint();
    EXPECT_FALSE(a.Shown("Player/Pistol/Flash"));
    EXPECT_FALSE(a.Shown("Player/Pistol/Zone"));
    EXPECT_FALSE(a.Shown("Player/Pistol/Butt"));
}
