#pragma once
// Copies of staged object trees: a template's prototype is built once from its file, and every
// copy is made from it, field by field, without reading the file again.
#include <string>

namespace engine {

class Object;
class World;

// A staged copy of the staged tree `prototype` in `world`, under `parent` (staged, or nullptr):
// names, tags, layers, shown flags, transforms, components with their designer fields and
// switched-on flags. References into the tree lead to the copies; references out of it, and
// templates, are shared. False, and why, when a button call of the copy cannot be bound.
Object* CopyTree(const Object& prototype, World& world, Object* parent, std::string& error);

}  // namespace engine
