/*
 * Fills the single Registry with the engine's own component types, from UI and audio to rendering,
 * physics and navigation. RegisterEngineComponents makes one Add call for each type and keeps no
 * state of its own; what it adds stays in the Registry that Registry::Get returns.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavBlocker.h"
#include "engine/nav/NavStream.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Sky.h"
#include "engine/content/Content.h"
#include "engine/terrain/Land.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Ui.h"
#include "engine/ui/VirtualButton.h"

namespace engine {


// Add takes its type as a template argument, so each class must be fully declared here, which is
// why the headers of all these systems are included. An engine component joins the list with its
// header above and one more Add line.
void RegisterEngineComponents() {
    Registry& r = Registry::Get();
    r.Add<Canvas>();
    r.Add<UiRect>();
    r.Add<Image>();
    r.Add<RawImage>();
    r.Add<Text>();
    r.Add<Group>();
    r.Add<Button>();
    r.Add<AudioSource>();
    r.Add<ClipPlayer>();
    r.Add<Animator>();
    r.Add<Terrain>();
    r.Add<Land>();
    r.Add<Camera>();
    r.Add<MeshRenderer>();
    r.Add<Light>();
    r.Add<Sky>();
    r.Add<LineRenderer>();
    r.Add<ParticleEmitter>();
    r.Add<BoxCollider>();
    r.Add<SphereCollider>();
    r.Add<CapsuleCollider>();
    r.Add<TerrainCollider>();
    r.Add<MeshCollider>();
    r.Add<RigidBody>();
    r.Add<CharacterController>();
    r.Add<FixedJoystick>();
    r.Add<VariableJoystick>();
    r.Add<VirtualButton>();
    r.Add<NavSurface>();
    r.Add<NavStream>();
    r.Add<NavAgent>();
    r.Add<NavBlocker>();
}

}  // namespace engine
