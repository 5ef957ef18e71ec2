/*
 * Copies a staged object tree in two passes. The first walks from parent to children, makes each
 * object with its components, and records which copy stands for which original. The second copies
 * the designer fields with those two maps complete, so a reference may lead to an object made
 * later in the walk. If a field cannot be copied, the whole new tree is discarded and the caller
 * gets nullptr.
 */
#include "engine/content/Copy.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Calls.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/content/FieldKinds.h"

namespace engine {

namespace {

struct Copier {
    World& world;
    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> components;
    std::vector<std::pair<Component*, Component*>> pending;  // prototype, copy: fields to copy

    Object& CopyObject(const Object& p, Object* parent) {
        Object& o = world.CreateStaged(p.name, parent);
        o.tag = p.tag;
        o.layer = p.layer;
        o.localPosition = p.localPosition;
        o.localRotation = p.localRotation;
        o.localScale = p.localScale;
        o.SetShown(p.ShownSelf());
        objects[&p] = &o;
        for (auto& pc : p.Components()) {
            auto c = Registry::Get().Create(pc->TypeName());
            if (!c) continue;  // only registered types reach a prototype
            c->SetEnabled(pc->Enabled());
            // Both notes are taken before Attach, since the move empties `c`.
            components[pc.get()] = c.get();
            pending.push_back({pc.get(), c.get()});
            o.Attach(std::move(c));
        }
        for (const Object* child : p.Children()) CopyObject(*child, &o);
        return o;
    }
};

}  // namespace

Object* CopyTree(const Object& prototype, World& world, Object* parent, std::string& error) {
    Copier copier{world, {}, {}, {}};
    Object& root = copier.CopyObject(prototype, parent);
    CopyRefs refs;
    refs.object = [&](Object* o) -> Object* {
        auto it = copier.objects.find(o);
        // A pointer that is not in the map, null included, leads outside the tree and is kept as
        // it is.
        return it == copier.objects.end() ? o : it->second;
    };
    refs.component = [&](Component* c) -> Component* {
        auto it = copier.components.find(c);
        return it == copier.components.end() ? c : it->second;
    };
    for (auto [from, to] : copier.pending) {
        const TypeInfo& type = TypeInfo::Of(*from);
        for (const FieldInfo& f : type.fields) {
            if (!f.designer || f.shared) continue;
            if (!CopyField(TypeInfo::At(f, *from), TypeInfo::At(f, *to), refs, error)) {
                // The message is built before the discard because it reads the path from the copy.
                error = "copy of \"" + to->GetObject().Path() + "\": " + std::string(to->TypeName()) + "." +
                        std::string(f.name) + ": " + error;
                world.Discard(root);
                return nullptr;
            }
        }
    }
    return &root;
}

}  // namespace engine
