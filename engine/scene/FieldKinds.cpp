/*
 * Copies one field's value from one instance to another, choosing the way by the field's kind.
 * Plain values are assigned, while references first pass through the caller's `refs` mapping.
 * Records and lists call CopyField again for their parts, so references deep inside them are
 * mapped too.
 */
#include "engine/scene/FieldKinds.h"

#include "engine/core/Calls.h"
#include "engine/core/Object.h"

namespace engine {

namespace {

// Nothing checks T against the field: the case that calls this must name the type both pointers
// really have.
template <class T>
void CopyValue(const FieldInfo& from, const FieldInfo& to) {
    *static_cast<T*>(to.ptr) = *static_cast<const T*>(from.ptr);
}

}  // namespace

bool CopyField(const FieldInfo& from, const FieldInfo& to, const CopyRefs& refs, std::string& error) {
    switch (from.kind) {
        case FieldKind::Bool:
        case FieldKind::BoolEntry: SetBool(to, GetBool(from)); return true;
        case FieldKind::Int:
        case FieldKind::Enum: CopyValue<int>(from, to); return true;
        case FieldKind::Float: CopyValue<float>(from, to); return true;
        case FieldKind::Text: CopyValue<std::string>(from, to); return true;
        case FieldKind::Vec2: CopyValue<Vec2>(from, to); return true;
        case FieldKind::Vec3: CopyValue<Vec3>(from, to); return true;
        case FieldKind::Color: CopyValue<Color>(from, to); return true;
        case FieldKind::Template: CopyValue<TemplateRef>(from, to); return true;
        case FieldKind::Clip: CopyValue<const AudioClip*>(from, to); return true;
        case FieldKind::Object: {
            Object* target = static_cast<const Ref<Object>*>(from.ptr)->get();
            *static_cast<Ref<Object>*>(to.ptr) = target ? refs.object(target) : nullptr;
            return true;
        }
        case FieldKind::Component: {
            Component* target = from.getRef(from.ptr);
            to.setRef(to.ptr, target ? refs.component(target) : nullptr);
            return true;
        }
        case FieldKind::Call: {
            auto& src = *static_cast<const CallBinding*>(from.ptr);
            auto& dst = *static_cast<CallBinding*>(to.ptr);
            dst.type = src.type;
            dst.operation = src.operation;
            dst.arg = src.arg;
            Object* target = src.target.get();
            dst.target = target ? refs.object(target) : nullptr;
            // Bind sees only `dst`, so everything above has to be filled in first. A call without
            // a target succeeds unbound.
            return !dst.target || Bind(dst, error);
        }
        case FieldKind::Record: {
            Fields a, b;
            from.describe(from.ptr, a);
            to.describe(to.ptr, b);
            // Parts are paired by position, which relies on both descriptions listing fields in
            // the same order.
            for (std::size_t i = 0; i < a.items.size() && i < b.items.size(); ++i)
                if (!CopyField(a.items[i], b.items[i], refs, error)) return false;
            return true;
        }
        case FieldKind::List: {
            const std::size_t n = from.listSize(from.ptr);
            // Resized first so that each to.Element(i) exists; a source of length 0 empties the
            // target.
            to.listResize(to.ptr, n);
            for (std::size_t i = 0; i < n; ++i)
                if (!CopyField(from.Element(i), to.Element(i), refs, error)) return false;
            return true;
        }
    }
    return true;
}

}  // namespace engine
