#pragma once
// How a shot tells a creature which zone it hit, for the trophy its death may make.
#include <string_view>

namespace engine {
class Object;
}

namespace game {

// The next hit on `creature` (the object holding its controller, or a child of it) lands in
// `zone` ("head", "vitals", "body", "legs"); call it just before the damage. A hit that nobody
// reports is a body hit.
void ReportHitZone(engine::Object& creature, std::string_view zone);

}  // namespace game
