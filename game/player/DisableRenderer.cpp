#include "game/player/DisableRenderer.h"

#include "engine/core/Object.h"

namespace game {

void DisableRenderer::OnBegin() {
    // Renderers are the components whose type name ends in "Renderer" (MeshRenderer,
    // LineRenderer, ...); the first one is switched off.
    constexpr std::string_view kSuffix = "Renderer";
    for (auto& c : GetObject().Components()) {
        if (c.get() == this) continue;  // its own name ends that way too
        std::string_view type = c->TypeName();
        if (type.size() >= kSuffix.size() && type.substr(type.size() - kSuffix.size()) == kSuffix) {
            c->SetEnabled(false);
            return;
        }
    }
}

}  // namespace game
