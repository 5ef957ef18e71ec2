#pragma once
// What there is to draw in a world. Cameras, renderers, lights and skies enter the lists while they are switched on and shown, and leave them when they stop being so; the lists
// keep the objects' creation order.
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/DebugLine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/core/WorldModule.h"
#include "engine/render/RenderStats.h"
#include "engine/render/TerrainTiles.h"
#include "engine/terrain/Terrain.h"

namespace engine {

class Camera;
class MeshRenderer;
class LineRenderer;
class ParticleEmitter;
class Light;
class Sky;
class World;

class RenderScene : public WorldModule {
public:
    explicit RenderScene(World& world) : mWorld(world) {}
    // Makes the tiles of terrains that came, and forgets those of terrains removed (headless
    // runs gather no draw list that would).
    void Update(double seconds) override;
    void ObjectsRemoved() override;
    void SceneChanged() override { ObjectsRemoved(); }
    // The main camera's position, when there is one.
    bool Viewpoint(Vec3& eye) const override;

    template <class T>
    void Add(T& item) {
        Insert(ListOf<T>(), &item);
    }
    template <class T>
    void Remove(T& item) {
        std::erase(ListOf<T>(), &item);
    }

    const std::vector<Camera*>& Cameras() const { return mCameras; }
    const std::vector<MeshRenderer*>& MeshRenderers() const { return mMeshRenderers; }
    const std::vector<LineRenderer*>& Lines() const { return mLines; }
    const std::vector<ParticleEmitter*>& Emitters() const { return mEmitters; }
    const std::vector<Light*>& Lights() const { return mLights; }
    const std::vector<Sky*>& Skies() const { return mSkies; }
    // The terrains, found in the world's set of them.
    const std::vector<Terrain*>& Terrains() const { return mWorld.Module<TerrainSet>().On(); }

    // Lines of the debug views (the navigation mesh's): the app hands them over each frame one is
    // shown, and clears them when none is. Headless runs fill it too; nothing draws it there.
    std::vector<DebugLine>& DebugLines() { return mDebugLines; }
    const std::vector<DebugLine>& DebugLines() const { return mDebugLines; }

    // What the last drawn (or counted) frame drew, per camera.
    FrameRenderStats& Stats() { return mStats; }
    const FrameRenderStats& Stats() const { return mStats; }
    // The terrains' tiles, kept between frames; the renderer and headless counts share them.
    engine::TerrainTileCache& TileCache() { return mTerrainTiles; }

    // The first switched-on camera on a shown object tagged "MainCamera", or nullptr.
    Camera* MainCamera() const;

    // Screen cameras tagged "MainCamera" draw with their fieldOfView times this (the player's
    // field of view setting over the design's 60°): aiming narrows it alike.
    float fieldOfViewScale = 1;

private:
    template <class T>
    std::vector<T*>& ListOf() {
        if constexpr (std::is_same_v<T, Camera>) return mCameras;
        else if constexpr (std::is_same_v<T, MeshRenderer>) return mMeshRenderers;
        else if constexpr (std::is_same_v<T, LineRenderer>) return mLines;
        else if constexpr (std::is_same_v<T, ParticleEmitter>) return mEmitters;
        else if constexpr (std::is_same_v<T, Light>) return mLights;
        else {
            static_assert(std::is_same_v<T, Sky>, "not a kind of thing that is drawn");
            return mSkies;
        }
    }
    // Object ids grow with creation, so sorting by them keeps creation order.
    template <class T>
    static void Insert(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) != list.end()) return;
        auto id = item->GetObject().Id();
        auto at = std::upper_bound(list.begin(), list.end(), id,
                                   [](std::uint64_t v, T* other) { return v < other->GetObject().Id(); });
        list.insert(at, item);
    }

    World& mWorld;
    std::vector<Camera*> mCameras;
    std::vector<MeshRenderer*> mMeshRenderers;
    std::vector<LineRenderer*> mLines;
    std::vector<ParticleEmitter*> mEmitters;
    std::vector<Light*> mLights;
    std::vector<Sky*> mSkies;
    std::vector<DebugLine> mDebugLines;
    FrameRenderStats mStats;
    engine::TerrainTileCache mTerrainTiles;
};

}  // namespace engine
