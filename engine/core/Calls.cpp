/*
 * Finds operations by name on an object's components and calls them. Bind resolves a stored call
 * once and Invoke then runs it with no lookup, while InvokeOn looks up and calls in one go. All of
 * them end in BoundCall, which checks that its component still exists.
 */
#include "engine/core/Calls.h"

#include "engine/core/Object.h"

namespace engine {

bool BoundCall::operator()(const ArgValue& arg) const {
    Component* c = component.get();
    if (!c || !op) return false;
    op->call(*c, arg);
    return true;
}

bool Bind(CallBinding& call, std::string& error) {
    // Cleared first, so that a failed Bind leaves the call unbound and Invoke returns false
    // instead of running an old binding.
    call.component = nullptr;
    call.op = nullptr;
    Object* target = call.target.get();
    if (!target) {
        error = "no target object";
        return false;
    }
    Component* comp = target->GetByType(call.type);
    if (!comp) {
        error = "object \"" + target->Path() + "\" has no " + call.type;
        return false;
    }
    const TypeInfo& type = TypeInfo::Of(*comp);
    ArgKind kind = KindOf(call.arg);
    const OperationInfo* op = type.FindOperation(call.operation, kind);
    // Retried as a float only when no int version exists: 5 becomes 5.0f in the call itself, so
    // Invoke passes the type the operation expects.
    if (!op && kind == ArgKind::Int && (op = type.FindOperation(call.operation, ArgKind::Float)))
        call.arg = static_cast<float>(std::get<int>(call.arg));
    if (!op) {
        error = call.type + " has no operation \"" + call.operation + "\" taking " +
                (kind == ArgKind::None ? "no argument" : "that argument");
        return false;
    }
    call.component = comp;
    call.op = op;
    return true;
}

bool Invoke(const CallBinding& call) { return BoundCall{call.component, call.op}(call.arg); }

void BindOn(Object& object, std::string_view operation, ArgKind arg, bool allComponents, std::vector<BoundCall>& out) {
    for (auto& c : object.Components()) {
        const OperationInfo* op = TypeInfo::Of(*c).FindOperation(operation, arg);
        if (!op) continue;
        out.push_back({c.get(), op});
        if (!allComponents) return;
    }
}

bool HasOperation(const Object& object, std::string_view operation, ArgKind arg) {
    for (auto& c : object.Components())
        if (TypeInfo::Of(*c).FindOperation(operation, arg)) return true;
    return false;
}

bool InvokeOn(Object& object, std::string_view operation, const ArgValue& arg, bool allComponents) {
    // Bound first: an operation may add components.
    std::vector<BoundCall> calls;
    BindOn(object, operation, KindOf(arg), allComponents, calls);
    // Each call checks its component again, so one that an earlier call destroyed is skipped; the
    // result stays true.
    for (auto& call : calls) call(arg);
    return !calls.empty();
}

}  // namespace engine
