#include <algorithm>
#include <filesystem>
#include <fstream>

#include "SceneFixture.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavStream.h"
#include "engine/physics/Physics.h"
#include "engine/terrain/Land.h"

namespace {

using engine::Land;
using engine::LandKind;
using engine::NavStream;
using engine::Vec3;

constexpr std::uint32_t kAllButPlayer = ~(1u << 8);

// A dry place near `p` (searched eastwards), on the ground.
Vec3 DryGround(const Land& land, Vec3 p) {
    while (land.Shape().Kind(p.x, p.z) == LandKind::Water) p.x += 8;
    p.y = land.GroundHeight(p);
    return p;
}

}  // namespace

TEST(Reserve, AWalkAcrossHasGroundUnderThePlayerAndReleasesTheTilesBehind) {
    SceneFixture s;
    ASSERT_TRUE(s.world.LoadSceneNow("Reserve"));
    s.Frames(1);
    Land* land = s.world.FindComponent<Land>();
    NavStream* nav = s.world.FindComponent<NavStream>();
    engine::Object* player = s.world.Find("PLAYER");
    ASSERT_TRUE(land && nav && player);
    EXPECT_EQ(land->TilesAcross(), 16);

    // Creatures: one ahead of the walk, one far off across the land.
    const Vec3 nearSpot = DryGround(*land, {-300, 0, 40});
    const Vec3 farSpot = DryGround(*land, {700, 0, 700});
    for (Vec3 at : {nearSpot, farSpot}) {
        engine::Object& deer = s.world.Create("Deer");
        deer.SetPosition(at);
        deer.Add<engine::NavAgent>();
    }
    int startI = 0, startJ = 0;
    ASSERT_TRUE(land->TileAt(player->Position(), startI, startJ));
    EXPECT_TRUE(land->TileWhole(startI, startJ));

    // East from the lodge at a run (10 m/s), 30 frames a second, for 900 m.
    auto& physics = s.world.Module<engine::PhysicsWorld>();
    const Vec3 start = player->Position();
    int mostHeld = 0, missing = 0;
    for (int frame = 0; frame < 2700; ++frame) {
        Vec3 at = start + Vec3{float(frame) / 3, 0, 0};
        at.y = land->GroundHeight(at) + 0.05f;
        player->SetPosition(at);
        s.world.Frame(1.0 / 30);
        int i = 0, j = 0;
        ASSERT_TRUE(land->TileAt(at, i, j));
        missing += !land->TileWhole(i, j);
        engine::RaycastHit hit;
        if (!physics.Raycast(at + Vec3{0, 3, 0}, {0, -1, 0}, hit, 10, kAllButPlayer)) ++missing;
        // The recipe's height against its 2 m samples: within a metre and a half on rough rock.
        else EXPECT_GT(hit.point.y, at.y - 1.5f) << "frame " << frame;
        mostHeld = std::max(mostHeld, land->heldTiles);
    }
    EXPECT_EQ(missing, 0);
    // What is held stays around him: about the tiles within 300 m, never the land's 256.
    EXPECT_LE(mostHeld, 24);
    EXPECT_GT(land->releasedTiles, 4);
    EXPECT_FALSE(land->TileWhole(startI, startJ));
    EXPECT_EQ(land->heldTiles, land->madeTiles - land->releasedTiles);

    // The navigation is there where the creatures are, near him or not.
    for (Vec3 at : {nearSpot, farSpot}) {
        EXPECT_TRUE(nav->HeldAt(at)) << at.x << " " << at.z;
        Vec3 onMesh;
        EXPECT_TRUE(s.world.Module<engine::NavWorld>().SamplePosition(at, 3, onMesh)) << at.x << " " << at.z;
    }
    EXPECT_FALSE(nav->HeldAt(start));
}

TEST(Reserve, ADamagedNavigationCacheFileIsRefusedAndBakedAgain) {
    SceneFixture s;
    ASSERT_TRUE(s.world.LoadSceneNow("Reserve"));
    s.Frames(2);
    NavStream* first = s.world.FindComponent<NavStream>();
    ASSERT_TRUE(first);
    const int baked = first->bakedBlocks;
    EXPECT_GT(baked, 0);
    EXPECT_EQ(first->cachedBlocks, 0);

    // Warm: the same tiles come from the cache; then every file is cut short.
    ASSERT_TRUE(s.world.LoadSceneNow("Reserve"));
    s.Frames(2);
    EXPECT_EQ(s.world.FindComponent<NavStream>()->bakedBlocks, 0);
    EXPECT_EQ(s.world.FindComponent<NavStream>()->cachedBlocks, baked);
    for (const auto& e : std::filesystem::directory_iterator(s.folder / "navcache"))
        std::filesystem::resize_file(e.path(), 100);
    engine::ClearLog();
    ASSERT_TRUE(s.world.LoadSceneNow("Reserve"));
    s.Frames(2);
    NavStream* again = s.world.FindComponent<NavStream>();
    EXPECT_EQ(again->bakedBlocks, baked);
    EXPECT_EQ(again->cachedBlocks, 0);
    EXPECT_GT(again->tiles, 0);
    bool refused = false;
    for (const std::string& line : engine::LoggedLines()) refused |= line.find("refused") != std::string::npos;
    EXPECT_TRUE(refused);
}

TEST(Reserve, ThePlayerWadesIntoALakeNoDeeperThanOnOtherGround) {
    SceneFixture s;
    ASSERT_TRUE(s.world.LoadSceneNow("Reserve"));
    s.Frames(1);
    Land* land = s.world.FindComponent<Land>();
    engine::Object* player = s.world.Find("PLAYER");
    ASSERT_TRUE(land && player && !land->Shape().Lakes().empty());
    // From the bank, facing the lake's middle, walking on for 20 s.
    const auto lake = land->Shape().Lakes().front();
    Vec3 bank{lake.x - lake.radius * 1.6f, 0, lake.z};
    bank.y = land->GroundHeight(bank) + 0.1f;
    player->SetPosition(bank);
    player->SetRotation(engine::Quat::Euler(0, 90, 0));
    s.Frames(2);
    s.world.Module<engine::Input>().SetKey(engine::Key::W, true);
    float deepest = 0;
    for (int i = 0; i < 1200; ++i) {
        s.Frames(1);
        deepest = std::max(deepest, land->recipe.waterLevel - land->GroundHeight(player->Position()));
    }
    EXPECT_GT(player->Position().x, bank.x + 10);  // he walked in
    EXPECT_LT(deepest, 1.6f);
}
