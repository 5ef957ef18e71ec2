#include "engine/nav/NavBlocker.h"

#include "engine/core/World.h"
#include "engine/nav/NavWorld.h"

namespace engine {

void NavBlocker::Describe(Fields& f) {
    f.Designer("radius", radius).Above(0);
    f.Designer("height", height).Above(0);
    f.Designer("center", center);
}

void NavBlocker::OnEnabled() { GetWorld().Nav().AddBlocker(*this); }

void NavBlocker::OnDisabled() {
    if (GetWorld().HasNav()) GetWorld().Nav().RemoveBlocker(*this);
}

}  // namespace engine
