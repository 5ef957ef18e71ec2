/*
 * Keeps the component entered in the world's NavWorld while it is enabled.
 */
#include "engine/nav/NavBlocker.h"

#include "engine/core/World.h"
#include "engine/nav/NavWorld.h"

namespace engine {

void NavBlocker::Describe(Fields& f) {
    f.Designer("radius", radius).Above(0);
    f.Designer("height", height).Above(0);
    f.Designer("center", center);
}

void NavBlocker::OnEnabled() { GetWorld().Module<engine::NavWorld>().AddBlocker(*this); }

// Looks for the module first, so nothing happens when the world has none.
void NavBlocker::OnDisabled() {
    if (GetWorld().FindModule<engine::NavWorld>()) GetWorld().Module<engine::NavWorld>().RemoveBlocker(*this);
}

}  // namespace engine
